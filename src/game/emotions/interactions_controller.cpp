/*
 * Sets up the tracks of one figure, and carries out the change from one running entry to another
 * on a track. The update chooses a state for a track and passes it to setRunningState, which ends
 * the old entry, starts the new one and leaves equal states alone. Cooldowns, one-shot variables
 * and emotion effects are handled as part of that change. Requests for temporary emotions and
 * voices are stored here until an update takes them up.
 */
#include "game/emotions/interactions_controller.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/skeleton/track_mixer.h"
#include "game/audio/audio_players.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/emotion_effects.h"
#include "game/emotions/hand_emotions.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"

namespace dv::game {
namespace {

// The subject is created when somebody first asks for it; until then the update finds the Option
// empty and pushes nothing.
Observable<Unit> madeOnDemand(Option<Subject2<Unit>>& event) {
    if (!event) {
        event = Subject2<Unit>();
    }
    return *event;
}

/// A temporary emotion has played to its end, and leaves whichever state it is in.
void clearEmotion(SpineCharacterInit& character, const AnyHandle& emotion) {
    // Both states are read before anything is cleared, and the first match wins: main, snapper,
    // surface, then the hands.
    const NonHandsState body = character.nonHandsState();
    const HandsState hands = character.handsState();
    if (emotion == body.nullableMainEmotion()) {
        character.ClearNonHandMainEmotion();
    } else if (emotion == body.nullableSnapperEmotion() && body.maybeSnapperData()) {
        // The data is tested along with the emotion because it is dereferenced here.
        character.ClearSnapperEmotion(*body.maybeSnapperData());
    } else if (emotion == body.nullableSurfaceEmotion()) {
        character.ClearCharacterSurfaceEmotion();
    } else if (const Handle<CharacterSnapType> snapType = character.handHeldSnapType()) {
        // An emotion held by both hands is looked for before those of the single hands. If it
        // matches leftEmotion, for example, the item in the left hand loses its emotion; if no
        // hand has it, nothing happens.
        const Handle<IHandHeld> item = emotion == hands.bothHandsEmotion ? hands.both
                                       : emotion == hands.leftEmotion    ? hands.left
                                       : emotion == hands.rightEmotion   ? hands.right
                                                                         : nullptr;
        if (item) {
            character.ClearHandEmotion(*item, snapType);
        }
    }
}

} // namespace

void SpineCharacterInteractionsController::TrackData::describe(TypeBuilder<TrackData>& type) {
    type.field("_id", &TrackData::id).nonEmpty();
    type.field("_mixBlend", &TrackData::mixBlend);
}

void SpineCharacterInteractionsController::describe(TypeBuilder<SpineCharacterInteractionsController>& type) {
    type.base<TovoSpineAnimationControllerBase>();
    type.field("_trackDatas", &SpineCharacterInteractionsController::_trackDatas);
    type.field("_entries", &SpineCharacterInteractionsController::_entries);
}

auto SpineCharacterInteractionsController::CreateInit(TovoSpineAnimationInit&, const ITracker&, const AnimationNames&)
    -> Owned<InitBase> {
    throw std::logic_error("Use correct Init constructor instead");
}

// EmotionEffects receives this object while it is still being built: members declared after
// _effects do not exist yet, so its constructor must not use them through the reference.
CommonInit::CommonInit(SpineCharacterInteractionsController& backing, TovoSpineAnimationInit& animations,
                       const ITracker& tracker, const AnimationNames& playingAnimationNames,
                       Handle<AudioManagerInit> audioManager, bool updateWithoutPostLoadInitCommonArgs)
    : TovoSpineAnimationControllerInitBase(backing, animations, tracker),
      _backing(backing),
      _tracker(tracker),
      _playingAnimationNames(playingAnimationNames),
      _audioManager(audioManager),
      _updateWithoutPostLoadInitCommonArgs(updateWithoutPostLoadInitCommonArgs),
      _effects(makeOwned<EmotionEffects>(*this)) {
    for (const SpineCharacterInteractionsController::TrackData& data : backing.trackDatas()) {
        // Taken before emplace_back below, so it is the index of the new element and equals the
        // position in trackDatas: the third track gets 2. The animation state, the id map and
        // _animationTracksState all rely on this shared index.
        const int trackIdx = static_cast<int>(_animationTracksState.size());
        // Gives the track an entry that can carry its blend mode before any real animation plays
        // there.
        animations.skeletonAnimationState().queueEmpty(trackIdx, 0)->blend = data.mixBlend;
        _trackIdsToTrackIndex.set(data.id, trackIdx);
        tracker.Track(_animationTracksState.emplace_back().subTracker);
    }
    const std::string audioObject(SpineCharacterInteractionsController::AUDIO_OBJECT_NAME);
    _audioTrackerBehavior =
        animations.root().sceneObject().createChild(audioObject).addComponent<AudioTrackerBehavior>();
}

CommonInit::~CommonInit() = default;

void CommonInit::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgsOpt = commonArgs;
}

Observable<Unit> CommonInit::beforeUpdate() {
    return madeOnDemand(_beforeUpdate);
}

Observable<Unit> CommonInit::afterUpdate() {
    return madeOnDemand(_afterUpdate);
}

Option<int> CommonInit::trackIndexOf(const std::string& trackId) const {
    const int* trackIdx = _trackIdsToTrackIndex.find(trackId);
    return trackIdx ? Some(*trackIdx) : None;
}

// The index is checked by at(), so one outside the configured tracks throws.
const Option<EntryResult>& CommonInit::runningState(int trackIdx) const {
    return _animationTracksState.at(trackIdx).running;
}

// The order matters here. The new state is stored first, so that code run by the handlers already
// sees it. Then what the old entry started is disposed of, before the same subTracker is handed to
// the new entry. The old entry's end trigger comes last, after the new entry has started.
void CommonInit::setRunningState(int trackIdx, Option<EntryResult> state) {
    Track& track = _animationTracksState.at(trackIdx);
    // An entry that stays chosen goes on undisturbed from update to update. To play the same state
    // from its beginning, go through None as restart() does.
    if (track.running == state) {
        return;
    }
    const Option<EntryResult> prev = std::exchange(track.running, state);
    track.subTracker.Dispose();
    if (prev) {
        HandlePrev(trackIdx, *prev, state.isSome());
    }
    if (state) {
        HandleNew(trackIdx, *state);
    }
    if (prev && prev->entry->emitTriggerOnEnd()) {
        OnTrigger(*prev->entry->emitTriggerOnEnd());
    }
}

void CommonInit::HandlePrev(int trackIdx, const EntryResult& prev, bool hasNext) {
    // Stores the end of the cooldown, not the moment the entry ended: one that ends at 10 with a
    // cooldown of 2 is stored as 12.
    if (const Option<float> cooldown = prev.entry->preventFromEnteringThisStateForDuration()) {
        _lastEndedAt[prev.entry] = clocks().now(Clock::Game) + *cooldown;
    }
    prev.entry->End(*this, trackIdx, hasNext);
    if (prev.emotionRelatedData) {
        _effects->TryToDisposeOfEmotionRelatedData(*prev.emotionRelatedData, *prev.entry);
    }
    if (prev.isAnimationPlayedOnce) {
        HandleAnimationWhichPlayedOnlyOnce(*prev.isAnimationPlayedOnce);
    }
}

void CommonInit::HandleNew(int trackIdx, const EntryResult& next) {
    const ITracker subTracker = _animationTracksState[trackIdx].subTracker;
    next.entry->Start(*this, trackIdx, subTracker);
    // Held true while the one-shot occupies the track; HandleAnimationWhichPlayedOnlyOnce sets it
    // back to false.
    if (const auto variable = next.isAnimationPlayedOnce ? next.isAnimationPlayedOnce->setBoolWhenActive() : nullptr) {
        animations().SetBool(variable, true);
    }
    if (next.emotionRelatedData) {
        _effects->StartEmotionDataEffects(*next.emotionRelatedData, {this, next.entry, trackIdx, subTracker});
    }
}

// Runs whenever a one-shot leaves its track, whether it finished, was replaced or is being
// restarted.
void CommonInit::HandleAnimationWhichPlayedOnlyOnce(const AnimationPlayedOnlyOnceData& data) {
    if (const Handle<TovoSpineBoolAsset> variable = data.setBoolWhenActive()) {
        animations().SetBool(variable, false);
    }
    // A piece of clothing also derives from CommonInit but fails this cast, so it has no emotion
    // to clear.
    auto* character = dynamic_cast<SpineCharacterInit*>(this);
    const auto* temporary = dynamic_cast<const PlayTemporarySpineAnimationsEntry*>(&data);
    if (character && temporary) {
        clearEmotion(*character, temporary->emotion());
    }
}

bool CommonInit::isCoolingDown(const PlaySpineAnimationsEntry& entry) const {
    const auto until = _lastEndedAt.find(entry);
    // The comparison is strict: with a stored time of 12, the entry is free again at exactly 12.
    return until != _lastEndedAt.end() && until->second > clocks().now(Clock::Game);
}

TrackEntryRef CommonInit::currentTrackEntry(int trackIdx) const {
    return animations().skeletonAnimationState().current(trackIdx);
}

Option<std::string> CommonInit::SingleTrackInfo(int trackIdx) const {
    const TrackEntryRef playing = currentTrackEntry(trackIdx);
    // The empty animation is recognised by its address, so a track that holds just the silent
    // entry from the constructor reports None.
    return playing && &playing->animation() != &RigAnimation::empty() ? Some(playing->animation().name) : None;
}

std::string CommonInit::runningAnims() const {
    std::vector<std::string> lines;
    for (int trackIdx = 0; const auto& track : _backing->trackDatas()) {
        // The index advances even for a silent track, which keeps it in step with the ids.
        if (const Option<std::string> playing = SingleTrackInfo(trackIdx++)) {
            lines.push_back(track.id + ": " + *playing);
        }
    }
    return MkStr(lines, "\n");
}

// A request lasts for one update: the list is emptied at its end, even if no entry in the tree
// picked the emotion up. Asking twice before then has no further effect.
void CommonInit::PlayTemporaryEmotion(Handle<const ITovoSpineCharacterEmotion> emotion) {
    if (!isWaitingTemporaryEmotion(emotion)) {
        _waitingTemporaryEmotions.push_back(emotion);
    }
}

bool CommonInit::isWaitingTemporaryEmotion(const Handle<const ITovoSpineCharacterEmotion>& emotion) const {
    return std::ranges::any_of(_waitingTemporaryEmotions,
                               [&](const auto& waiting) { return SameEmotion(waiting, emotion); });
}

// The start time is part of the state, so the same sound asked for at a later game time counts as
// a change and is announced again.
void CommonInit::PlayTempVoiceSound(SpineCharacterVoicesAsset::SoundType soundType, float duration, bool loop) {
    setAudioState(AudioState::value_type::FromC({clocks().now(Clock::Game), soundType, duration, loop}));
}

void CommonInit::setAudioState(const AudioState& state) {
    if (_audioState != state) {
        // The member is replaced before the hook runs, so audioState() already gives the new value
        // inside it.
        const AudioState previous = std::exchange(_audioState, state);
        onAudioStateChanged(previous, state);
    }
}

} // namespace dv::game
