/*
 * Binds the fields of an object's emotion settings and of a character's emotion configuration to
 * the members that hold them.
 */
#include "game/emotions/emotions_settings.h"

#include "core/types/type_builder.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/props.h"
#include "game/figures/skin_assets.h"

namespace dv::game {

void TovoSpineCharacterNonHandsEmotionSettingsBase::describe(
    TypeBuilder<TovoSpineCharacterNonHandsEmotionSettingsBase>& type) {
    using Self = TovoSpineCharacterNonHandsEmotionSettingsBase;
    // The field's name is the string and not the member's name, so renaming the member leaves the
    // field as it was. EmotionEffects dereferences the elements of this list and the next without
    // a test, so an empty one has no place in them.
    type.field("_additionalTemporaryItems", &Self::additionalTemporaryItems).notNull();
    type.field("_additionalSkinsToAddToCharacter", &Self::additionalSkinsToAddToCharacter).notNull();
    type.field("_eventActions", &Self::eventActions);
    type.field("_animStartActions", &Self::animStartActions).notNull();
    type.field("_actionsOnStart", &Self::actionsOnStart);
    type.field("_actionsOnEnd", &Self::actionsOnEnd);
}

void TovoSpineCharacterNonHandsEmotionSnapperSettings::describe(
    TypeBuilder<TovoSpineCharacterNonHandsEmotionSnapperSettings>& type) {
    // Brings in the six fields above, so EmotionEffects can treat a snapper's settings like the
    // others.
    type.base<TovoSpineCharacterNonHandsEmotionSettingsBase>();
    type.field("_snapPointOverride", &TovoSpineCharacterNonHandsEmotionSnapperSettings::_snapPointOverride);
}

void SpineCharacterEmotionsSettings::describe(TypeBuilder<SpineCharacterEmotionsSettings>& type) {
    using Self = SpineCharacterEmotionsSettings;
    type.field("_audioPitchMultiplier", &Self::_audioPitchMultiplier);
    // This handle and `_faceTr` are not marked notNull, unlike the voices.
    type.field("_emotions", &Self::_emotions);
    type.field("_onHasSomethingInHands", &Self::_onHasSomethingInHands);
    type.field("_faceTr", &Self::_faceTr);
    type.field("_voiceAssets", &Self::_voiceAssets).notNull();
}

} // namespace dv::game
