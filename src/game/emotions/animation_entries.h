#pragma once

// The leaves that give tracks their animations, or take them away.

#include "game/characters/animation_events.h"
#include "game/emotions/entry.h"

namespace dv::game {

/// One state of one track: something once, then a loop, and something once more on leaving; each may be missing. It
/// carries all that goes with the state: a voice, sounds, props, skins and actions.
class PlaySpineAnimationsEntry final : public IEntrySideEffect {
public:
    using ItemActions = SpineEventForInteractableObjectInitData;

    static void describe(TypeBuilder<PlaySpineAnimationsEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    /// `subTracker` is disposed just before `End`.
    void Start(CommonInit& controller, int trackIdx, const ITracker& subTracker) const;
    /// With `hasNext`, another entry takes the track at once.
    void End(CommonInit& controller, int trackIdx, bool hasNext) const;

    const std::string& trackId() const { return _trackId; }
    std::span<const std::string> tracksToClear() const { return _tracksToClear; }
    const Option<TovoSpineAnimationName>& animationIn() const { return _animationIn; }
    const Option<TovoSpineAnimationName>& animationLoop() const { return _animationLoop; }
    const Option<TovoSpineAnimationName>& animationOut() const { return _animationOut; }
    bool hasLoopAnim() const { return _animationLoop.isSome(); }
    bool hasLoopOrIn() const { return _animationLoop || _animationIn; }
    bool hasNoLoopAndButHasIn() const { return !_animationLoop && _animationIn; }
    bool exitStateWhenInAnimationEnds() const { return _exitStateWhenInAnimationEnds && hasNoLoopAndButHasIn(); }
    Option<float> limitLoopTime() const { return _limitLoopTime; }
    Option<float> preventFromEnteringThisStateForDuration() const { return _preventFromEnteringThisStateForDuration; }
    const Option<TovoAnimationTrigger>& emitTriggerOnEnd() const { return _emitTriggerOnEnd; }
    /// It may be empty.
    const Handle<PlayVoiceEntry>& playVoiceEntry() const { return _playVoiceEntry.handle(); }

    // For the object that the emotion is about
    std::span<const Owned<AdditionalTemporaryItemOnOtherItem>> additionalTemporaryItemsOnItems() const {
        return _additionalTemporaryItemsOnItems;
    }
    std::span<const Owned<MoveExistingTransformFromItemData>> moveExistingTransformFromItem() const {
        return _moveExistingTransformFromItem;
    }
    const SpineEvents<ItemActions>& eventActionsForItemAffected() const { return _eventActionsForItemAffected; }
    std::span<const Owned<ItemActions>> animStartActionsForItemAffected() const {
        return _animStartActionsForItemAffected;
    }
    std::span<const Owned<ItemActions>> animEndActionsForItemAffected() const { return _animEndActionsForItemAffected; }

    std::string labelText() const override;
    std::string innerLabelText() const override;
    std::string ToString() const { return "PlaySpineAnimationsEntry(" + labelText() + ")"; }
    std::string debugName() const override { return ToString(); }

private:
    void startAnimations(TovoSpineAnimationInit& figure, int trackIdx, bool settled) const;
    void startOnCharacter(CommonInit& controller, int trackIdx, const ITracker& subTracker) const;

    std::string _trackId;
    Option<TovoSpineAnimationName> _animationIn;
    /// If false, a state without a loop goes on holding its last pose.
    bool _exitStateWhenInAnimationEnds = true;
    float _holdInAnimationForExtraTime = 0;
    Option<TovoSpineAnimationName> _animationLoop;
    Option<TovoSpineAnimationName> _animationOut;
    Option<float> _speedOverride;
    Option<float> _preventFromEnteringThisStateForDuration;
    Option<float> _limitLoopTime;
    Option<TovoAnimationTrigger> _emitTriggerOnEnd;
    std::vector<PlayLoopingAudioTrackerEntryData> _playLoopingSounds;
    Owned<PlayVoiceEntry> _playVoiceEntry;
    std::vector<Owned<AdditionalTemporaryItemOnCharacter>> _additionalTemporaryItems;
    std::vector<Owned<AdditionalTemporaryItemOnOtherItem>> _additionalTemporaryItemsOnItems;
    std::vector<Owned<MoveExistingTransformFromItemData>> _moveExistingTransformFromItem;
    std::vector<Owned<TovoSpineAnimationSkins>> _additionalSkinsToAddToCharacter;
    std::vector<Owned<SpineEventData>> _animStartActions;
    SpineEvents<SpineEventData> _eventActions;
    SpineEvents<ItemActions> _eventActionsForItemAffected;
    std::vector<Owned<ItemActions>> _animStartActionsForItemAffected;
    std::vector<Owned<ItemActions>> _animEndActionsForItemAffected;
    std::vector<std::string> _tracksToClear;
};

/// Evaluates an emotion's entries, whether or not the character has that emotion.
class PlaySpineAnimationsEntryFromEmotionAsset : public IEntrySideEffect {
public:
    static void describe(TypeBuilder<PlaySpineAnimationsEntryFromEmotionAsset>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    EmotionAssets allEmotions() const final { return {_emotion}; }
    std::string labelText() const override;
    const Handle<TovoSpineCharacterEmotion>& emotion() const { return _emotion; }

protected:
    Handle<TovoSpineCharacterEmotion> _emotion;
};

/// Plays them once, when the emotion was asked for with `PlayTemporaryEmotion`.
class PlayTemporarySpineAnimationsEntry final : public PlaySpineAnimationsEntryFromEmotionAsset,
                                                public AnimationPlayedOnlyOnceData {
public:
    static void describe(TypeBuilder<PlayTemporarySpineAnimationsEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    std::string labelText() const override;
    Handle<TovoSpineBoolAsset> setBoolWhenActive() const override { return _setBoolWhenActive.GetOrElse({}).asset; }

private:
    Option<TovoSpineBoolSerialized> _setBoolWhenActive;
};

/// Takes tracks away from the entries that came before it.
class ClearSpineAnimationsEntry final : public IEntrySideEffect {
public:
    static void describe(TypeBuilder<ClearSpineAnimationsEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    std::string labelText() const override;
    std::string innerLabelText() const override { return labelText(); }
    std::span<const std::string> trackIds() const { return _trackIds; }

private:
    std::vector<std::string> _trackIds;
};

} // namespace dv::game
