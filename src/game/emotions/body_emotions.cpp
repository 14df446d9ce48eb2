/*
 * Registers the authorable fields of the non-hands emotions and their sets, and finds the point by
 * which a snapper emotion attaches a character. Each kind names its base, so its own fields add to
 * shared ones: a main emotion takes the icon and hidden flag from TovoSpineCharacterEmotion, the
 * behaviour and hands rule from the non-hands base, and adds its own flag. The sets have a shorter
 * chain, which supplies only an icon, so they register their lists themselves.
 */
#include "game/emotions/body_emotions.h"

#include "core/types/type_builder.h"
#include "game/characters/character.h"
#include "game/emotions/props.h"

namespace dv::game {

void TovoSpineCharacterNonHandsEmotion::describe(TypeBuilder<TovoSpineCharacterNonHandsEmotion>& type) {
    type.base<TovoSpineCharacterEmotion>();
    // The base registers only the icon and the hidden flag. Without this call the variables,
    // triggers, entries and actions could not be authored for the kinds that build on this class.
    describeBehaviour(type);
    type.field("_allowHands", &TovoSpineCharacterNonHandsEmotion::_allowHands);
}

void TovoSpineCharacterNonHandsEmotionMain::describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionMain>& type) {
    type.base<TovoSpineCharacterNonHandsEmotion>();
    type.field("_allowSnappingEmotion", &TovoSpineCharacterNonHandsEmotionMain::_allowSnappingEmotion);
}

void TovoSpineCharacterNonHandsEmotionSnapper::describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSnapper>& type) {
    using Self = TovoSpineCharacterNonHandsEmotionSnapper;
    type.base<TovoSpineCharacterNonHandsEmotion>();
    type.field("_overrideSnapperTransform", &Self::_overrideSnapperTransform);
    type.field("_additionalTemporaryItems", &Self::_additionalTemporaryItems).notNull();
    type.field("_allowMainEmotion", &Self::_allowMainEmotion);
}

Handle<Transform>
TovoSpineCharacterNonHandsEmotionSnapper::OverrideSnapperTransform(const SpineCharacter& character) const {
    // The bone is looked up on the character passed in, so one asset can serve different
    // characters. The Option may be dereferenced only when it is set; otherwise the null handle
    // stands for the usual point.
    return _overrideSnapperTransform ? namedTransform(character.characterAnimation(), *_overrideSnapperTransform)
                                     : nullptr;
}

void TovoSpineCharacterNonHandsEmotionSurface::describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSurface>& type) {
    type.base<TovoSpineCharacterNonHandsEmotion>();
    type.field("_allowMainEmotion", &TovoSpineCharacterNonHandsEmotionSurface::_allowMainEmotion);
}

void TovoSpineCharacterNonHandsEmotionMainSet::describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionMainSet>& type) {
    type.base<TovoSpineCharacterEmotionSet>();
    // The list is a member of the set template, but the base named above describes only the icon,
    // so each concrete set has to register it.
    type.field("_emotions", &TovoSpineCharacterNonHandsEmotionMainSet::_emotions).notNull();
}

void TovoSpineCharacterNonHandsEmotionSnapperSet::describe(
    TypeBuilder<TovoSpineCharacterNonHandsEmotionSnapperSet>& type) {
    using Self = TovoSpineCharacterNonHandsEmotionSnapperSet;
    type.base<TovoSpineCharacterEmotionSet>();
    type.field("_emotions", &Self::_emotions).notNull();
    type.field("_showFirstEmotionForIconVisuals", &Self::_showFirstEmotionForIconVisuals);
}

void TovoSpineCharacterNonHandsEmotionSurfaceSet::describe(
    TypeBuilder<TovoSpineCharacterNonHandsEmotionSurfaceSet>& type) {
    using Self = TovoSpineCharacterNonHandsEmotionSurfaceSet;
    type.base<TovoSpineCharacterEmotionSet>();
    type.field("_emotions", &Self::_emotions).notNull();
    type.field("_forceFirstEmotionOnStart", &Self::_forceFirstEmotionOnStart);
}

} // namespace dv::game
