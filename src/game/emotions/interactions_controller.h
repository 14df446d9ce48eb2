#pragma once

#include "engine/skeleton/track_entry.h"
#include "game/emotions/entry.h"

#include <set>

namespace dv::game {

class AudioTrackerBehavior;

/// The props that are on a figure now, each with what it was made from, oldest first.
using SpawnedAdditionalItems =
    std::vector<std::pair<Handle<const AdditionalTemporaryItemOnCharacterBase>, Handle<SceneObject>>>;

/// Chooses what each track of a character plays, from a tree of entries. docs/authoring/emotions.md explains it.
class SpineCharacterInteractionsController final : public TovoSpineAnimationControllerBase {
public:
    using CommonInit = game::CommonInit;
    using SpineCharacterInit = game::SpineCharacterInit;

    static constexpr std::string_view AUDIO_OBJECT_NAME = "Emotions";

    struct TrackData {
        static void describe(TypeBuilder<TrackData>& type);

        std::string id;
        TrackBlend mixBlend = TrackBlend::Replace;
    };

    static void describe(TypeBuilder<SpineCharacterInteractionsController>& type);

    std::span<const TrackData> trackDatas() const { return _trackDatas; }
    /// The later of two has the higher priority.
    std::span<const Owned<IEntry>> entries() const { return _entries.entries(); }

    /// Throws: the figure's owner builds the runtime, through its `createInitDelegate`.
    Owned<InitBase> CreateInit(TovoSpineAnimationInit& animations, const ITracker& tracker,
                               const AnimationNames& playingAnimationNames) override;

private:
    std::vector<TrackData> _trackDatas;
    Entries _entries;
};

/// Runs the controller for one figure. Each update evaluates the tree, and then brings each track in line: the entry
/// that ran there ends, with all that it started, and the chosen one starts. A character and a piece of clothing each
/// derive from it.
class CommonInit : public TovoSpineAnimationControllerInitBase {
public:
    ~CommonInit() override;

    SpineCharacterInteractionsController& backing() const { return *_backing; }
    const ITracker& tracker() const { return _tracker; }
    /// Empty for a piece of clothing.
    virtual Handle<SpineCharacter> spineCharacterOpt() const { return {}; }

    /// Empty until the location has loaded.
    const CommonArgs& commonArgsOpt() const { return _commonArgsOpt; }
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs);
    bool updateWithoutPostLoadInitCommonArgs() const { return _updateWithoutPostLoadInitCommonArgs; }
    /// What starts in the next update shows its pose at once, past any way in and any fade: a pose that was restored
    /// is found as it was left, not taken up again.
    void StartSettled() { _startSettled = true; }
    bool startsSettled() const { return _startSettled; }

    Observable<Unit> beforeUpdate();
    Observable<Unit> afterUpdate();
    bool clearTriggersOnEnd() const final { return false; }

    // Tracks

    Option<int> trackIndexOf(const std::string& trackId) const;
    const Option<EntryResult>& runningState(int trackIdx) const;
    /// A change ends the entry that ran and starts the new one, before it returns.
    void setRunningState(int trackIdx, Option<EntryResult> state);
    bool isCoolingDown(const PlaySpineAnimationsEntry& entry) const;
    /// The name of what the track plays.
    Option<std::string> SingleTrackInfo(int trackIdx) const;
    /// A line for each track that plays something: "body: idle".
    std::string runningAnims() const final;

    // Emotions

    /// The next update plays it once, if the tree has a `PlayTemporarySpineAnimationsEntry` for it.
    void PlayTemporaryEmotion(Handle<const ITovoSpineCharacterEmotion> emotion);
    bool isWaitingTemporaryEmotion(const Handle<const ITovoSpineCharacterEmotion>& emotion) const;
    /// Those that a skin's condition has asked about. Their start and end must mark the skins dirty.
    std::set<AnyHandle> emotionsThatAffectsSkins;
    const SpawnedAdditionalItems& spawnedAdditionalItems() const { return _spawnedAdditionalItems; }
    SpawnedAdditionalItems& spawnedAdditionalItems() { return _spawnedAdditionalItems; }

    // Sound

    RxRef<Handle<SpineCharacterVoicesAsset>> voiceAsset;
    const AudioState& audioState() const { return _audioState; }
    void PlayTempVoiceSound(SpineCharacterVoicesAsset::SoundType soundType, float duration, bool loop);
    AudioTrackerBehavior& audioTrackerBehavior() const { return *_audioTrackerBehavior; }
    AudioManagerInit& audioManager() const { return *_audioManager; }
    /// A character shown outside a location, as in the editor opened from the title, may have no sounds to play.
    bool hasAudioManager() const { return static_cast<bool>(_audioManager); }

protected:
    /// `playingAnimationNames` must last as long as the figure's runtime.
    CommonInit(SpineCharacterInteractionsController& backing, TovoSpineAnimationInit& animations,
               const ITracker& tracker, const AnimationNames& playingAnimationNames,
               Handle<AudioManagerInit> audioManager, bool updateWithoutPostLoadInitCommonArgs);

    /// After each real change. Nothing is heard unless this plays it.
    virtual void onAudioStateChanged(const AudioState& previous, const AudioState& next) {}

private:
    struct Track {
        Option<EntryResult> running;
        /// Owns whatever the running entry has started.
        DisposableTracker subTracker;
    };
    struct Choice;

    void UpdateInner(bool isImmediate, const TovoSpineConditions::IContainsSkinAsset& skinsPresent) final;
    void evaluate(Choice& choice, const TovoSpineConditions::IContainsSkinAsset& skinsPresent);
    void FirstAnimationPass(Choice& choice, int trackIdx);
    void SecondAnimationPass(const Choice& choice, int trackIdx);
    bool IsTriggerAnimationWhichWasHandledInFirstPass(const Choice& choice, int trackIdx) const;
    bool HandleExitFromLoopFlag(const Choice& choice, int trackIdx);
    bool HandleExitStateWhenInAnimationEndsFlag(const Choice& choice, int trackIdx);
    void restart(int trackIdx, const Option<EntryResult>& next);

    void HandlePrev(int trackIdx, const EntryResult& prev, bool hasNext);
    void HandleNew(int trackIdx, const EntryResult& next);
    void HandleAnimationWhichPlayedOnlyOnce(const AnimationPlayedOnlyOnceData& data);

    TrackEntryRef currentTrackEntry(int trackIdx) const;
    void setAudioState(const AudioState& state);

    Handle<SpineCharacterInteractionsController> _backing;
    ITracker _tracker;
    const AnimationNames& _playingAnimationNames;
    Handle<AudioManagerInit> _audioManager;
    bool _updateWithoutPostLoadInitCommonArgs;
    bool _startSettled = false;
    CommonArgs _commonArgsOpt;

    OrderedMap<std::string, int> _trackIdsToTrackIndex;
    std::vector<Track> _animationTracksState;
    /// The game time before which an entry may not be entered.
    std::map<Handle<const PlaySpineAnimationsEntry>, double> _lastEndedAt;
    std::vector<Handle<const ITovoSpineCharacterEmotion>> _waitingTemporaryEmotions;
    Owned<EmotionEffects> _effects;
    SpawnedAdditionalItems _spawnedAdditionalItems;

    AudioState _audioState;
    Handle<AudioTrackerBehavior> _audioTrackerBehavior;
    Option<Subject2<Unit>> _beforeUpdate;
    Option<Subject2<Unit>> _afterUpdate;
};

} // namespace dv::game
