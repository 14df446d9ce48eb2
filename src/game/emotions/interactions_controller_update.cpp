// One update: the tree is evaluated, the first pass sees to the one-shots that are playing, and the second to the rest.

#include "core/collections/pooled.h"
#include "core/collections/sequences.h"
#include "engine/loop/clocks.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/interactions_controller.h"
#include "game/emotions/sound_entries.h"
#include "game/figures/figure_runtime.h"
#include "game/poses/character_runtime.h"

namespace dv::game {
namespace {

/// Keeps an entry that has played to its end from being chosen in the next update, so that its track leaves it.
constexpr double FINISHED_ENTRY_COOLDOWN = 0.1;

} // namespace

/// What the tree has chosen in this update.
struct CommonInit::Choice {
    explicit Choice(std::size_t trackCount) : newlyPopulatedTrackStates(*_states), tracksToPrevent(*_prevented) {
        newlyPopulatedTrackStates.resize(trackCount);
    }

    // Searches the results of all tracks, so the track that runs the entry may itself have been
    // given something else.
    bool isStillChosen(const EntryResult& running) const { return Contains(newlyPopulatedTrackStates, Some(running)); }

private:
    // Declared ahead of the public references because members are initialised in order of
    // declaration, and those references bind to what these two hold.
    Pooled<TrackResults> _states;
    Pooled<std::vector<int>> _prevented;

public:
    TrackResults& newlyPopulatedTrackStates;
    /// Those that a one-shot which goes on playing keeps clear.
    std::vector<int>& tracksToPrevent;
    AudioState audioStateNew;
};

// Returning early leaves the triggers and the waiting temporary emotions in place, so they are
// still there for the first update that does run.
void CommonInit::UpdateInner(bool, const TovoSpineConditions::IContainsSkinAsset& skinsPresent) {
    if (!_commonArgsOpt && !_updateWithoutPostLoadInitCommonArgs) {
        return;
    }
    if (_beforeUpdate) {
        _beforeUpdate->Push();
    }

    Choice choice(_animationTracksState.size());
    evaluate(choice, skinsPresent);
    // Before the passes, so that what entries fire as they end counts in the next update.
    activeTriggers.clear();

    const int trackCount = static_cast<int>(_animationTracksState.size());
    // This pass must finish for every track before the second begins, since a one-shot on a later
    // track may ask for an earlier one to be kept clear.
    for (int trackIdx = 0; trackIdx < trackCount; ++trackIdx) {
        FirstAnimationPass(choice, trackIdx);
    }
    const TemporaryVoice* voice = _audioState ? _audioState->ifC() : nullptr;
    // A temporary voice overrides whatever the tree and the first pass chose. Started at 5 with a
    // duration of 2, it is kept while the clock is below 7, unless the first pass has just
    // silenced it.
    if (voice && clocks().now(Clock::Game) < voice->startedAt + voice->duration) {
        choice.audioStateNew = _audioState;
    }
    for (int trackIdx = 0; trackIdx < trackCount; ++trackIdx) {
        SecondAnimationPass(choice, trackIdx);
    }

    setAudioState(choice.audioStateNew);
    _waitingTemporaryEmotions.clear();
    // Reset after both passes, because entries start inside them.
    _startSettled = false;
    if (_afterUpdate) {
        _afterUpdate->Push();
    }
}

void CommonInit::evaluate(Choice& choice, const TovoSpineConditions::IContainsSkinAsset& skinsPresent) {
    auto* character = dynamic_cast<SpineCharacterInit*>(this);
    const TovoSpineConditions::Data conditionData{animations().variables(), skinsPresent, _playingAnimationNames, this};
    EntryEvaluation evaluation{
        *this, conditionData, character, activeTriggers, choice.newlyPopulatedTrackStates, choice.audioStateNew};

    for (const Owned<IEntry>& entry : _backing->entries()) {
        entry->CheckIfShouldRun(evaluation);
        ++evaluation.priorityIndex;
    }
    // Evaluated after the loop, with a priority index above that of the last entry in the tree, so
    // the surface's entries outrank it.
    const auto onSurface = character ? character->nonHandsState().nullableSurfaceEmotion() : nullptr;
    if (const Entries* entries =
            onSurface && onSurface->playsAboveTree() ? onSurface->mainInteractionsOpt() : nullptr) {
        entries->CheckIfShouldRun(evaluation);
    }
}

void CommonInit::FirstAnimationPass(Choice& choice, int trackIdx) {
    // A copy, because restart() below changes the track's own state.
    const Option<EntryResult> running = runningState(trackIdx);
    const TrackEntryRef playing = running && running->isOneShot() ? currentTrackEntry(trackIdx) : nullptr;
    if (!playing) {
        return;
    }
    const Option<EntryResult>& next = choice.newlyPopulatedTrackStates[trackIdx];
    const bool isChosenAgain = next && next->entry == running->entry;
    // A different entry of equal or higher priority is left to the second pass, which puts it in
    // place of the one-shot. With 3 running, a choice of 3 or 5 returns here, while a choice of 2
    // must wait for the animation to complete.
    if (next && !isChosenAgain && next->priorityIndex >= running->priorityIndex) {
        return;
    }

    const Handle<PlayVoiceEntry>& voice = running->entry->playVoiceEntry();
    if (!isChosenAgain && !playing->isComplete()) {
        if (voice) {
            // The tree did not choose this entry for the track again, so its voice has to be
            // carried over by hand.
            choice.audioStateNew = AudioState::value_type::FromA(voice);
        }
        for (const std::string& id : running->entry->tracksToClear()) {
            if (const Option<int> other = trackIndexOf(id)) {
                choice.tracksToPrevent.push_back(*other);
            }
        }
        return;
    }

    // Passing through silence lets the voice start over with the animation. Only a sound entry is spared, and only by
    // an entry that has a voice of its own.
    const bool isSoundPlaying = _audioState && _audioState->IsB();
    if (isChosenAgain && !(isSoundPlaying && voice)) {
        setAudioState(None);
    }
    // Reached when the one-shot was chosen again, and so starts over, or when it is complete and
    // gives way to a lower choice or to nothing.
    restart(trackIdx, next);
}

void CommonInit::SecondAnimationPass(const Choice& choice, int trackIdx) {
    // The checks run in order and the first to claim the track ends the pass. A claimed track
    // ignores tracksToPrevent, so a one-shot that is still playing is not cut off by another one's
    // list.
    if (IsTriggerAnimationWhichWasHandledInFirstPass(choice, trackIdx) || HandleExitFromLoopFlag(choice, trackIdx) ||
        HandleExitStateWhenInAnimationEndsFlag(choice, trackIdx)) {
        return;
    }
    setRunningState(trackIdx,
                    Contains(choice.tracksToPrevent, trackIdx) ? None : choice.newlyPopulatedTrackStates[trackIdx]);
}

// Recognises a one-shot that the first pass let play on: nothing was chosen for its track, or
// something else of lower priority. Its limits must match those of FirstAnimationPass, or the
// second pass would replace the animation halfway.
bool CommonInit::IsTriggerAnimationWhichWasHandledInFirstPass(const Choice& choice, int trackIdx) const {
    const Option<EntryResult>& running = runningState(trackIdx);
    const Option<EntryResult>& next = choice.newlyPopulatedTrackStates[trackIdx];
    return running && running->isOneShot() && currentTrackEntry(trackIdx) &&
           (!next || (running->priorityIndex > next->priorityIndex && next->entry != running->entry));
}

bool CommonInit::HandleExitFromLoopFlag(const Choice& choice, int trackIdx) {
    const Option<EntryResult>& running = runningState(trackIdx);
    const Option<float> limit = running && running->entry->hasLoopAnim() ? running->entry->limitLoopTime() : None;
    const TrackEntryRef playing = limit && choice.isStillChosen(*running) ? currentTrackEntry(trackIdx) : nullptr;
    if (!playing) {
        return false;
    }
    // With a limit of 4, the track is left alone at 3.9 and restarted at 4, even if the same state
    // is chosen. Until then the track is claimed, so another choice for it has to wait as well.
    if (playing->trackTime() >= *limit) {
        restart(trackIdx, choice.newlyPopulatedTrackStates[trackIdx]);
    }
    return true;
}

bool CommonInit::HandleExitStateWhenInAnimationEndsFlag(const Choice& choice, int trackIdx) {
    const Option<EntryResult> running = runningState(trackIdx);
    const bool applies = running && running->entry->exitStateWhenInAnimationEnds() && choice.isStillChosen(*running);
    const TrackEntryRef playing = applies ? currentTrackEntry(trackIdx) : nullptr;
    if (!playing) {
        return false;
    }
    // Claims the track until the animation has played through and any fade has ended.
    if (!playing->isComplete() || playing->isMixing()) {
        return true;
    }

    const Option<EntryResult>& next = choice.newlyPopulatedTrackStates[trackIdx];
    if (next && next->entry == running->entry) {
        // If the chosen state is equal to the running one, the call below changes nothing, and the
        // entry leaves the track in a later update, once this cooldown has kept it from being
        // chosen.
        _lastEndedAt[next->entry] = clocks().now(Clock::Game) + FINISHED_ENTRY_COOLDOWN;
    }
    setRunningState(trackIdx, next);

    // A seat's emotion that has played to its end gives way to the seat's first one.
    auto* character = dynamic_cast<SpineCharacterInit*>(this);
    if (character && running->emotionRelatedData && running->emotionRelatedData->AsSnapper()) {
        const NonHandsState body = character->nonHandsState();
        if (body.maybeSnapperData() && body.nullableSnapperEmotionSet()) {
            character->SetDefaultSnapEmotion(*body.maybeSnapperData());
        }
    }
    return true;
}

// The stop in between is needed because setRunningState ignores an equal state. It also means that
// the old entry ends with hasNext false, and that its end trigger fires before the new entry
// starts. The argument must not refer to the track's own running state, which the first call
// empties.
void CommonInit::restart(int trackIdx, const Option<EntryResult>& next) {
    setRunningState(trackIdx, None);
    setRunningState(trackIdx, next);
}

} // namespace dv::game
