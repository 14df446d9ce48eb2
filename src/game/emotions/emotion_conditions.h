#pragma once

// Conditions that ask a character's controller. They serve skins as well as entries.

#include "game/emotions/forward.h"
#include "game/figures/conditions.h"
#include "game/states/condition_records.h"

namespace dv::game {

class RoomEditorIsOpenCondition final : public TovoSpineConditions::ICondition {
public:
    std::string ToString() const override { return format("room editor is {}open", notIfNegated()); }

private:
    bool test(const TovoSpineConditions::Data& data, bool isForSkin) const override;
};

/// It never holds for a figure that is not a character, even when it is negated.
class HasEmotionCondition final : public TovoSpineConditions::ICondition {
public:
    static void describe(TypeBuilder<HasEmotionCondition>& type);

    std::string ToString() const override;

private:
    bool test(const TovoSpineConditions::Data& data, bool isForSkin) const override;

    Handle<TovoSpineCharacterEmotion> _emotion;
};

/// Whether the hand holds one of the named things, by the template it was made from, such as a crutch that a hand
/// lying in a bed lays along the body rather than holding it up. It never holds for a figure that is not a
/// character, even when it is negated.
class HoldsThingCondition final : public TovoSpineConditions::ICondition {
public:
    static void describe(TypeBuilder<HoldsThingCondition>& type);

    std::string ToString() const override;

private:
    bool test(const TovoSpineConditions::Data& data, bool isForSkin) const override;

    HoldingHandSpine_3 _hand = HoldingHandSpine_3::CloserHand_Right;
    /// As the things' ids begin, such as "clinic/crutch".
    std::vector<std::string> _things;
};

} // namespace dv::game
