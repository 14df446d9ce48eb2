#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/characters/forward.h"
#include "game/figures/names.h"

namespace dv::game {

/// Changes to a character's variables that last for a moment of its life, such as an open mouth. Whoever owns the
/// moment applies them forwards when it begins, and backwards when it ends.
class SpineCharacterVariablesChangeBase {
public:
    using ForceFacing = Facing;

    static void describe(TypeBuilder<SpineCharacterVariablesChangeBase>& type);

    SpineCharacterVariablesChangeBase() = default;
    /// Of two values for one bool, the later holds.
    SpineCharacterVariablesChangeBase(std::span<const std::pair<TovoSpineBoolSerialized, bool>> b,
                                      std::vector<TovoSpineEnumCase> e, Option<Facing> forceFacing);

    /// Triggers fire only forwards, and not `isImmediately`. Backwards, bools get the opposite value, an enum goes to
    /// its default unless something else has changed it meanwhile, and the facing stays.
    void Invoke(SpineCharacter& spineCharacter, bool forwards, bool isImmediately) const;

    bool hasAny() const;
    Option<Facing> forceFacing() const { return _forceFacing; }
    std::span<const TovoSpineEnumCase> setEnum() const { return _setEnum; }
    void setEnum(std::vector<TovoSpineEnumCase> cases) { _setEnum = std::move(cases); }

    std::string ToString() const;

private:
    std::vector<TovoAnimationTrigger> _triggers;
    SerializableDictionary<TovoSpineBoolSerialized, bool> _changeBool;
    std::vector<TovoSpineEnumCase> _setEnum;
    Option<Facing> _forceFacing;
};

class SpineCharacterVariablesChange final : public SpineCharacterVariablesChangeBase {
public:
    using SpineCharacterVariablesChangeBase::SpineCharacterVariablesChangeBase;
};

} // namespace dv::game
