/*
 * Implements what authored emotions and emotion sets have in common: applying an emotion to a
 * character, comparing assets and reporting incomplete ones. Apply is called in pairs, forwards at
 * the start and backwards at the end, and keeps no record of earlier values in between. Comparison
 * goes through the two free functions, which deal with missing handles before they call the
 * virtual Equals.
 */
#include "game/emotions/emotion.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "game/characters/character.h"

namespace dv::game {

bool SameEmotion(const Handle<const ITovoSpineCharacterEmotion>& a, const Handle<const ITovoSpineCharacterEmotion>& b) {
    // Equal handles settle it at once; otherwise the emotion decides, which lets differing objects
    // count as the same. If just one handle is empty the result is false.
    return a && b ? a == b || a->Equals(*b) : !a && !b;
}

bool SameEmotionSet(const Handle<const ITovoSpineCharacterEmotionSet>& a,
                    const Handle<const ITovoSpineCharacterEmotionSet>& b) {
    return a && b ? a == b || a->Equals(*b) : !a && !b;
}

void TovoSpineCharacterEmotion::describe(TypeBuilder<TovoSpineCharacterEmotion>& type) {
    type.field("_icon", &TovoSpineCharacterEmotion::_icon);
    type.field("_hideInProduction", &TovoSpineCharacterEmotion::_hideInProduction);
}

// The order is enums, bools, triggers, then actions, so variables are set before anything is
// fired. The actions are started without waiting for them to finish; those at the end are invoked
// as immediate.
void TovoSpineCharacterEmotion::Apply(SpineCharacter& character, bool forwards) {
    for (const TovoSpineEnumCase& value : _setEnum) {
        if (forwards) {
            character.SetEnum(value.enumCase());
        } else {
            // Only the enum type matters on the way back. If two active emotions set the same
            // enum, ending either one resets it for both.
            character.SetEnumToDefault(value.enumType());
        }
    }
    for (const TovoSpineBoolSerialized& variable : _setBool) {
        character.SetBool(variable, forwards);
    }
    if (forwards) {
        for (const TovoAnimationTrigger& trigger : _triggers) {
            character.OnTrigger(trigger);
        }
    }
    (forwards ? _actionsOnStart : _actionsOnEnd)
        .InvokeAction(character, character.commonArgs(), {.isImmediate = !forwards})
        .forget();
}

bool TovoSpineCharacterEmotion::Equals(const ITovoSpineCharacterEmotion& other) const {
    const auto* asset = dynamic_cast<const TovoSpineCharacterEmotion*>(&other);
    // Two objects loaded for one address count as the same emotion. The address must not be empty,
    // or all assets without one would equal each other.
    return asset == this || (asset && !address().empty() && asset->address() == address());
}

ValidationErrors TovoSpineCharacterEmotion::Validate() const {
    // A hidden emotion is left out of the menu, so it needs no icon.
    if (_hideInProduction || _icon) {
        return {};
    }
    return {{"Emotion `" + name() + "` has no icon. Please assign an icon to it.",
             ErrorCategory::TodoForRelease_NullReferenceWillNotBreak}};
}

void TovoSpineCharacterEmotionSet::describe(TypeBuilder<TovoSpineCharacterEmotionSet>& type) {
    type.field("_icon", &TovoSpineCharacterEmotionSet::_icon);
}

bool TovoSpineCharacterEmotionSet::Equals(const ITovoSpineCharacterEmotionSet& other) const {
    const auto* asset = dynamic_cast<const TovoSpineCharacterEmotionSet*>(&other);
    // Unlike emotions, sets must also have the same concrete type, so a main set never equals a
    // surface set even at a matching address.
    return asset == this ||
           (asset && typeid(*asset) == typeid(*this) && !address().empty() && asset->address() == address());
}

ValidationErrors TovoSpineCharacterEmotionSet::Validate() const {
    // Collects instead of returning early, so a set with neither icon nor emotions reports both
    // errors at once.
    ValidationErrors errors;
    if (!_icon) {
        errors.emplace_back("Emotion set `" + name() + "` has no icon. Please assign an icon to it.",
                            ErrorCategory::TodoForRelease_NullReferenceWillNotBreak);
    }
    if (allEmotions().empty()) {
        errors.emplace_back("Emotion set `" + name() + "` has no emotions. Please add at least one emotion to it.",
                            ErrorCategory::TodoForRelease_BadSetupMightNotFullyWork);
    }
    return errors;
}

} // namespace dv::game
