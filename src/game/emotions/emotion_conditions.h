#pragma once

// Conditions that ask a character's controller. They serve skins as well as entries.

#include "game/emotions/forward.h"
#include "game/figures/conditions.h"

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

} // namespace dv::game
