/*
 * Decides which entry holds an animation track and plays that entry's clips. CheckIfShouldRun
 * plays nothing itself: it writes claims into the tracksState shared by the entries under
 * evaluation, so a later entry overwrites or clears what an earlier one claimed. Start and End do
 * the playing for an entry that holds its track, and End takes back the skins and sounds that
 * Start added. Entries that refer to an emotion pass the evaluation on to that emotion's own
 * entries, while the clearing entry just empties slots.
 */
#include "game/emotions/animation_entries.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/track_mixer.h"
#include "game/characters/character.h"
#include "game/emotions/emotion.h"
#include "game/emotions/props.h"
#include "game/emotions/sound_entries.h"
#include "game/figures/asset_identity.h"
#include "game/figures/figure_runtime.h"

namespace dv::game {
namespace {

constexpr float FADE_OUT_SECONDS = 0.1f;
// Passed as the delay when the way out is queued while another entry is about to take the track.
constexpr float OUT_DELAY_BEFORE_NEXT = 0.1f;

/// Null if it is not set or the rig lacks it.
const RigAnimation* find(TovoSpineAnimationInit& figure, const Option<TovoSpineAnimationName>& name) {
    return name ? figure.backing().GetCachedAnimationOrLogOnce(*name) : nullptr;
}

std::string nameOrDash(const Option<TovoSpineAnimationName>& name) {
    return name ? name->name() : "-";
}

/// Each track has sources of its own, so that one entry's end does not silence another.
std::string soundKey(std::size_t index, int trackIdx) {
    // Start and End must build the same key, or End would not find the sound to stop: the first
    // sound on track 2 is "sound0_track2" in both.
    return format("sound{}_track{}", index, trackIdx);
}

} // namespace

void PlaySpineAnimationsEntry::describe(TypeBuilder<PlaySpineAnimationsEntry>& type) {
    using Self = PlaySpineAnimationsEntry;
    type.field("_trackId", &Self::_trackId).nonEmpty();
    type.field("_animationIn", &Self::_animationIn);
    type.field("_animationLoop", &Self::_animationLoop);
    type.field("_animationOut", &Self::_animationOut);
    type.field("_exitStateWhenInAnimationEnds", &Self::_exitStateWhenInAnimationEnds);
    type.field("_holdInAnimationForExtraTime", &Self::_holdInAnimationForExtraTime);
    type.field("_speedOverride", &Self::_speedOverride);
    type.field("_preventFromEnteringThisStateForDuration", &Self::_preventFromEnteringThisStateForDuration);
    type.field("_limitLoopTime", &Self::_limitLoopTime);
    type.field("_emitTriggerOnEnd", &Self::_emitTriggerOnEnd);
    type.field("_playLoopingSounds", &Self::_playLoopingSounds);
    type.field("_playVoiceEntry", &Self::_playVoiceEntry);
    // startOnCharacter dereferences the elements of this list, so none of them may be null.
    type.field("_additionalTemporaryItems", &Self::_additionalTemporaryItems).notNull();
    type.field("_additionalTemporaryItemsOnItems", &Self::_additionalTemporaryItemsOnItems).notNull();
    type.field("_moveExistingTransformFromItem", &Self::_moveExistingTransformFromItem).notNull();
    type.field("_additionalSkinsToAddToCharacter", &Self::_additionalSkinsToAddToCharacter).notNull();
    type.field("_animStartActions", &Self::_animStartActions).notNull();
    type.field("_eventActions", &Self::_eventActions);
    type.field("_eventActionsForItemAffected", &Self::_eventActionsForItemAffected);
    type.field("_animStartActionsForItemAffected", &Self::_animStartActionsForItemAffected).notNull();
    type.field("_animEndActionsForItemAffected", &Self::_animEndActionsForItemAffected).notNull();
    type.field("_tracksToClear", &Self::_tracksToClear);
}

// Claims the track for this entry. If the controller has no such track, or the entry is still
// cooling down, nothing happens at all: no other track is cleared and the voice is not evaluated
// either.
void PlaySpineAnimationsEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    CommonInit& controller = evaluation.init;
    const Option<int> trackIdx = controller.trackIndexOf(_trackId);
    if (!trackIdx || controller.isCoolingDown(*this)) {
        return;
    }
    for (const std::string& id : _tracksToClear) {
        if (const Option<int> other = controller.trackIndexOf(id)) {
            // Drops the claim of an entry evaluated earlier; one evaluated later can still claim
            // this track again.
            evaluation.tracksState[*other] = None;
            const Option<EntryResult>& running = controller.runningState(*other);
            // A one-shot that is already running would outlive the cleared claim, so it is ended
            // here too, unless its index is higher: an entry with index 2 ends one-shots with
            // index 1 or 2, but not 3.
            if (running && running->isOneShot() && running->priorityIndex <= evaluation.priorityIndex) {
                controller.setRunningState(*other, None);
            }
        }
    }
    if (_playVoiceEntry) {
        _playVoiceEntry->CheckIfShouldRun(evaluation);
    }
    // Written last, so the claim stands even if _tracksToClear names this entry's own track.
    evaluation.tracksState[*trackIdx] =
        EntryResult{this, evaluation.emotionRelatedData, evaluation.isFromTrigger, evaluation.priorityIndex};
}

void PlaySpineAnimationsEntry::Start(CommonInit& controller, int trackIdx, const ITracker& subTracker) const {
    TovoSpineAnimationInit& figure = controller.animations();
    startAnimations(figure, trackIdx, controller.startsSettled());
    // Props and the character's actions need a character; animations, skins and sounds go ahead
    // without one.
    if (controller.spineCharacterOpt()) {
        startOnCharacter(controller, trackIdx, subTracker);
    }
    for (const Owned<TovoSpineAnimationSkins>& skins : _additionalSkinsToAddToCharacter) {
        figure.AddAdditionalSkinToAppend(*skins);
    }
    if (const CommonArgs commonArgs = controller.commonArgsOpt()) {
        for (std::size_t i = 0; i < _playLoopingSounds.size(); ++i) {
            _playLoopingSounds[i].Play(figure.root(), soundKey(i, trackIdx), *commonArgs);
        }
    }
}

// Plays the way in followed by the loop, the way in followed by the way out, or the loop alone. If
// only a way out is set, nothing plays until End.
void PlaySpineAnimationsEntry::startAnimations(TovoSpineAnimationInit& figure, int trackIdx, bool settled) const {
    TrackMixer& mixer = figure.skeletonAnimationState();
    const float speed = _speedOverride.GetOrElse(1);
    // Null also when the rig lacks the named loop; a settled start then falls back to the way in.
    const RigAnimation* loop = find(figure, _animationLoop);

    // A settled start goes straight to the loop: the way in has happened already.
    if (const RigAnimation* in = settled && loop ? nullptr : find(figure, _animationIn)) {
        const TrackEntryRef entering = mixer.play(trackIdx, *in, false);
        entering->timeScale = speed;
        // Has to come before the way out is queued, which reads the extended end as its delay: a
        // clip ending at 1 with 0.5 of extra time gives 1.5.
        entering->animationEnd += _holdInAnimationForExtraTime;
        if (loop) {
            mixer.queue(trackIdx, *loop, true)->timeScale = speed;
        } else if (const RigAnimation* out = exitStateWhenInAnimationEnds() ? find(figure, _animationOut) : nullptr) {
            // Reached only if no loop is configured. A loop that is named but missing from the rig
            // does not bring the way out forward, because exitStateWhenInAnimationEnds looks at
            // the setting and not at the rig.
            mixer.queue(trackIdx, *out, false, entering->animationEnd)->timeScale = speed;
        }
    } else if (loop) {
        mixer.play(trackIdx, *loop, true)->timeScale = speed;
    }
    if (settled) {
        // Comes last, as it acts on what was just put on the track.
        mixer.settle(trackIdx);
    }
}

void PlaySpineAnimationsEntry::startOnCharacter(CommonInit& controller, int trackIdx,
                                                const ITracker& subTracker) const {
    const Handle<SpineCharacter> character = controller.spineCharacterOpt();
    // The props are handed subTracker, which is disposed just before End, so End has no step of
    // its own for them.
    for (const Owned<AdditionalTemporaryItemOnCharacter>& prop : _additionalTemporaryItems) {
        prop->SpawnLogic({.tracker = subTracker,
                          .place = prop->findPlaceOrLog(*character),
                          .isRegistered = true,
                          .trackIdx = trackIdx,
                          .controller = controller,
                          .maybeRelatedObject = character->interactableObjectInit()});
    }

    const CommonArgs commonArgs = controller.commonArgsOpt();
    // Both kinds of actions need the common arguments; without them the props above still appear,
    // but nothing is subscribed.
    if (commonArgs && !_animStartActions.empty()) {
        SpineEventData::SubscribeToAnimStartOrLoop(_animStartActions, subTracker, character, trackIdx,
                                                   controller.afterUpdate(), controller.animations(), commonArgs);
    }
    if (commonArgs && !_eventActions.empty()) {
        SpineEventData::SubscribeToTriggerEventsMany(_eventActions, subTracker, character, commonArgs,
                                                     controller.animations());
    }
}

// Plays the way out, if there is one, then takes back skins and sounds. An empty animation is put
// on the track only when no entry follows; otherwise the track is left for the next one.
void PlaySpineAnimationsEntry::End(CommonInit& controller, int trackIdx, bool hasNext) const {
    TovoSpineAnimationInit& figure = controller.animations();
    TrackMixer& mixer = figure.skeletonAnimationState();
    if (const RigAnimation* out = find(figure, _animationOut)) {
        const TrackEntryRef leaving =
            hasNext ? mixer.queue(trackIdx, *out, false, OUT_DELAY_BEFORE_NEXT) : mixer.play(trackIdx, *out, false);
        leaving->timeScale = _speedOverride.GetOrElse(1);
        if (!hasNext) {
            // Empties the track after the way out, so that its last pose does not stay on the
            // figure.
            mixer.queueEmpty(trackIdx, 0);
        }
    } else if (!hasNext) {
        mixer.playEmpty(trackIdx, FADE_OUT_SECONDS);
    }

    // Mirrors the loop in Start: what is appended there has to be removed here, or the skin would
    // stay on after the state.
    for (const Owned<TovoSpineAnimationSkins>& skins : _additionalSkinsToAddToCharacter) {
        figure.RemoveAdditionalSkinToAppend(*skins);
    }
    for (std::size_t i = 0; controller.hasAudioManager() && i < _playLoopingSounds.size(); ++i) {
        _playLoopingSounds[i].Stop(figure.root(), soundKey(i, trackIdx), controller.audioManager());
    }
}

std::string PlaySpineAnimationsEntry::labelText() const {
    return format("{}: {} -> {} -> {}", _trackId, nameOrDash(_animationIn), nameOrDash(_animationLoop),
                  nameOrDash(_animationOut));
}

std::string PlaySpineAnimationsEntry::innerLabelText() const {
    // Shows the first name that is set, in the order in, loop, out, and a dash if none is.
    return _trackId + " : " + nameOrDash(_animationIn ? _animationIn : _animationLoop ? _animationLoop : _animationOut);
}

void PlaySpineAnimationsEntryFromEmotionAsset::describe(TypeBuilder<PlaySpineAnimationsEntryFromEmotionAsset>& type) {
    type.field("_emotion", &PlaySpineAnimationsEntryFromEmotionAsset::_emotion).notNull();
}

// Hands over the same evaluation, so the emotion's entries claim tracks as if they stood in this
// entry's place. A missing emotion and one without main interactions both end in the log, with no
// track changed.
void PlaySpineAnimationsEntryFromEmotionAsset::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    if (const Entries* entries = _emotion ? _emotion->mainInteractionsOpt() : nullptr) {
        entries->CheckIfShouldRun(evaluation);
    } else {
        Log::Error(format("Emotion `{}` has no main interactions defined, cannot run entry: {}",
                          assetNameOr(_emotion, "???"), labelText()));
    }
}

std::string PlaySpineAnimationsEntryFromEmotionAsset::labelText() const {
    return format("Play main interaction from emotion: `{}`", assetNameOr(_emotion, "???"));
}

void PlayTemporarySpineAnimationsEntry::describe(TypeBuilder<PlayTemporarySpineAnimationsEntry>& type) {
    type.field("_emotion", &PlayTemporarySpineAnimationsEntry::_emotion).notNull();
    type.field("_setBoolWhenActive", &PlayTemporarySpineAnimationsEntry::_setBoolWhenActive);
}

void PlayTemporarySpineAnimationsEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    // When this emotion is not being waited for, the claims of earlier entries stay as they are.
    if (evaluation.init.isWaitingTemporaryEmotion(_emotion)) {
        // The qualified call runs the base version rather than this override again; playedOnceBy
        // passes this entry along as the one-shot's data.
        PlaySpineAnimationsEntryFromEmotionAsset::CheckIfShouldRun(evaluation.playedOnceBy(*this));
    }
}

std::string PlayTemporarySpineAnimationsEntry::labelText() const {
    return format("Play main interaction from temporary emotion: `{}`", assetNameOr(_emotion, "???"));
}

void ClearSpineAnimationsEntry::describe(TypeBuilder<ClearSpineAnimationsEntry>& type) {
    type.field("_trackIds", &ClearSpineAnimationsEntry::_trackIds);
}

// Empties claims made so far, so its place among the entries matters: those after it can claim the
// same tracks again. Unlike _tracksToClear, it does not touch running one-shots. Unknown track ids
// are skipped.
void ClearSpineAnimationsEntry::CheckIfShouldRun(const EntryEvaluation& evaluation) const {
    for (const std::string& id : _trackIds) {
        if (const Option<int> trackIdx = evaluation.init.trackIndexOf(id)) {
            evaluation.tracksState[*trackIdx] = None;
        }
    }
}

std::string ClearSpineAnimationsEntry::labelText() const {
    return "Disable tracks: " + MkStr(_trackIds, ", ");
}

} // namespace dv::game
