#pragma once

#include "game/characters/animation_events.h"
#include "game/characters/variables_change.h"
#include "game/emotions/forward.h"

namespace dv::game {

/// What one object adds to an emotion that is played with it, in it or on it. The object holds one for each such
/// emotion, as an `Owned`.
class TovoSpineCharacterNonHandsEmotionSettingsBase : public Object {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSettingsBase>& type);

    std::vector<Owned<AdditionalTemporaryItemOnCharacter>> additionalTemporaryItems;
    std::vector<Owned<TovoSpineAnimationSkins>> additionalSkinsToAddToCharacter;
    SpineEvents<SpineEventData> eventActions;
    std::vector<Owned<SpineEventData>> animStartActions;
    TriggeredActionsWithSpineCharacter actionsOnStart;
    TriggeredActionsWithSpineCharacter actionsOnEnd;
};

class TovoSpineCharacterHandHeldEmotionSettings final : public TovoSpineCharacterNonHandsEmotionSettingsBase {};

class TovoSpineCharacterNonHandsEmotionSurfaceSettings final : public TovoSpineCharacterNonHandsEmotionSettingsBase {};

class TovoSpineCharacterNonHandsEmotionSnapperSettings final : public TovoSpineCharacterNonHandsEmotionSettingsBase {
public:
    static void describe(TypeBuilder<TovoSpineCharacterNonHandsEmotionSnapperSettings>& type);

    /// The point of the holder at which the character is during this emotion. It may be empty.
    const Handle<Transform>& snapPointOverride() const { return _snapPointOverride; }

private:
    Handle<Transform> _snapPointOverride;
};

/// The part of a character's configuration that is about its emotions.
class SpineCharacterEmotionsSettings final : public Object {
public:
    static void describe(TypeBuilder<SpineCharacterEmotionsSettings>& type);

    /// The variable that pitches its voice. None when it has no name.
    Option<TovoSpineFloat> audioPitchMultiplier() const {
        return _audioPitchMultiplier.name().empty() ? None : Some(_audioPitchMultiplier);
    }
    const Handle<TovoSpineCharacterNonHandsEmotionMainSet>& emotions() const { return _emotions; }
    const SpineCharacterVariablesChange& onHasSomethingInHands() const { return _onHasSomethingInHands; }
    const Handle<Transform>& faceTr() const { return _faceTr; }
    /// A new character gets one of these.
    std::span<const Handle<SpineCharacterVoicesAsset>> voiceAssets() const { return _voiceAssets; }

private:
    TovoSpineFloat _audioPitchMultiplier;
    Handle<TovoSpineCharacterNonHandsEmotionMainSet> _emotions;
    SpineCharacterVariablesChange _onHasSomethingInHands;
    Handle<Transform> _faceTr;
    std::vector<Handle<SpineCharacterVoicesAsset>> _voiceAssets;
};

} // namespace dv::game
