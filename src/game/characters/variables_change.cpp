/*
 * Applies a bundle of triggers, bools, enum cases and a facing to a character, and takes part of
 * it back. One object serves both directions and keeps no memory of what the character had before,
 * so the way back is worked out from the stored values alone.
 */
#include "game/characters/variables_change.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "game/characters/character.h"

namespace dv::game {

void SpineCharacterVariablesChangeBase::describe(TypeBuilder<SpineCharacterVariablesChangeBase>& type) {
    using Change = SpineCharacterVariablesChangeBase;
    type.field("_triggers", &Change::_triggers);
    type.field("_changeBool", &Change::_changeBool);
    type.field("_setEnum", &Change::_setEnum);
    type.field("_forceFacing", &Change::_forceFacing);
}

// Triggers are not among the parameters, so a change built this way starts with none.
SpineCharacterVariablesChangeBase::SpineCharacterVariablesChangeBase(
    std::span<const std::pair<TovoSpineBoolSerialized, bool>> b, std::vector<TovoSpineEnumCase> e,
    Option<Facing> forceFacing)
    : _setEnum(std::move(e)), _forceFacing(forceFacing) {
    for (const auto& [variable, value] : b) {
        _changeBool.set(variable, value);
    }
}

void SpineCharacterVariablesChangeBase::Invoke(SpineCharacter& spineCharacter, bool forwards,
                                               bool isImmediately) const {
    if (forwards && !isImmediately) {
        for (const TovoAnimationTrigger& trigger : _triggers) {
            spineCharacter.OnTrigger(trigger);
        }
    }
    for (const auto& [variable, value] : _changeBool) {
        // Forwards, the stored value comes out as it is; backwards, inverted. A stored false gives
        // false == true, so false, on the way in, and false == false, so true, on the way out,
        // whatever the character had before.
        spineCharacter.SetBool(variable, value == forwards);
    }
    for (const TovoSpineEnumCase& value : _setEnum) {
        if (forwards) {
            spineCharacter.SetEnum(value.enumCase());
        } else {
            spineCharacter.SetEnumToDefaultIfSame(value.enumCase());
        }
    }
    if (forwards && _forceFacing) {
        spineCharacter.ForceFacing(*_forceFacing);
    }
}

bool SpineCharacterVariablesChangeBase::hasAny() const {
    return !_triggers.empty() || !_changeBool.empty() || !_setEnum.empty() || _forceFacing.isSome();
}

std::string SpineCharacterVariablesChangeBase::ToString() const {
    const auto boolText = [](const auto& entry) {
        return format("{}->{}", assetNameOr(entry.first.asset, "null"), dv::ToString(entry.second));
    };
    const auto enumText = [](const TovoSpineEnumCase& value) {
        return format("{}.{}", assetNameOr(value.enumType(), "null"), assetNameOr(value.enumCase(), "null"));
    };
    // The facing does not appear in the text, so a change that only forces a facing prints three
    // empty lists.
    return format("Triggers: [{}], Bools: [{}], Enums: [{}]",
                  MkStr(ToVector(_triggers, [](const auto& trigger) { return trigger.name(); }), ","),
                  MkStr(ToVector(_changeBool, boolText), ","), MkStr(ToVector(_setEnum, enumText), ","));
}

} // namespace dv::game
