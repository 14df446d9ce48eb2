#pragma once

// The tree that a figure's animations are chosen from. It is shared and keeps no state: whatever one figure
// contributes comes in the `EntryEvaluation`.

#include "core/values/one_of.h"
#include "game/emotions/voices.h"
#include "game/figures/animation_controller.h"

namespace dv::game {

/// An emotion, and the object that it is about.
class EmotionRelatedData {
public:
    enum class Case { HandHeld = 0, Surface = 1, Snapper = 2 };

    struct HandHeldData {
        Handle<ITovoSpineCharacterHandHeldEmotion> emotion;
        Handle<IHandHeld> handHeld;

        std::string ToString() const;
        bool operator==(const HandHeldData&) const = default;
    };

    struct SurfaceData {
        Handle<ITovoSpineCharacterNonHandsEmotionSurface> emotion;
        Handle<ISurface> surface;

        std::string ToString() const;
        bool operator==(const SurfaceData&) const = default;
    };

    struct SnapperData {
        Handle<ITovoSpineCharacterNonHandsEmotionSnapper> emotion;
        Handle<ICustomSnapperHolder> snappedTo;
        Handle<CharacterHolderType> holderType;
        Handle<SpineCharacter> spineCharacter;

        std::string ToString() const;
        bool operator==(const SnapperData&) const = default;
    };

    EmotionRelatedData(const HandHeldData& data) : _value(data) {}
    EmotionRelatedData(const SurfaceData& data) : _value(data) {}
    EmotionRelatedData(const SnapperData& data) : _value(data) {}

    Case which() const { return static_cast<Case>(_value.which()); }
    Option<HandHeldData> AsHandHeld() const { return _value.AsA(); }
    Option<SurfaceData> AsSurface() const { return _value.AsB(); }
    Option<SnapperData> AsSnapper() const { return _value.AsC(); }

    Handle<ITovoSpineCharacterEmotion> emotion() const;
    /// The held item, or the object with the surface or the holder. Empty once that is gone.
    Handle<InteractableObjectBaseInit> affectedInit() const;

    std::string ToString() const;
    bool operator==(const EmotionRelatedData&) const = default;

private:
    OneOf<HandHeldData, SurfaceData, SnapperData> _value;
};

/// An entry that makes whatever is chosen below it play once, to its end.
class AnimationPlayedOnlyOnceData {
public:
    virtual ~AnimationPlayedOnlyOnceData() = default;
    /// True for as long as that plays. It may be empty.
    virtual Handle<TovoSpineBoolAsset> setBoolWhenActive() const = 0;
};

/// What is chosen for one track.
struct EntryResult {
    Handle<const PlaySpineAnimationsEntry> entry;
    Option<EmotionRelatedData> emotionRelatedData;
    /// Empty unless it is a one-shot.
    Handle<const AnimationPlayedOnlyOnceData> isAnimationPlayedOnce;
    int priorityIndex = 0;

    bool isOneShot() const { return !isAnimationPlayedOnce.isEmpty(); }
    std::string ToString() const;
    bool operator==(const EntryResult&) const = default;
};

/// By track index.
using TrackResults = std::vector<Option<EntryResult>>;

/// An utterance that an action asked for, which silences the entries while it lasts.
struct TemporaryVoice {
    /// In game time.
    double startedAt = 0;
    SpineCharacterVoicesAsset::SoundType soundType{};
    float duration = 0;
    bool loop = false;

    bool operator==(const TemporaryVoice&) const = default;
};

/// The one sound that a character makes; None is silence.
using AudioState = Option<OneOf<Handle<const PlayVoiceEntry>, Handle<const PlaySoundEntry>, TemporaryVoice>>;

/// One walk through the tree. An entry copies it to change the last three for its children.
struct EntryEvaluation {
    CommonInit& init;
    const TovoSpineConditions::Data& conditionData;
    /// Null for a piece of clothing.
    SpineCharacterInit* spineDataOpt;
    const ActiveTriggers& triggers;
    /// What has been chosen so far. The last to write wins.
    TrackResults& tracksState;
    AudioState& audioState;

    int priorityIndex = 0;
    Handle<const AnimationPlayedOnlyOnceData> isFromTrigger;
    Option<EmotionRelatedData> emotionRelatedData;

    /// The outermost source on the path stays.
    EntryEvaluation playedOnceBy(const AnimationPlayedOnlyOnceData& source) const;
};

using EmotionAssets = std::vector<Handle<TovoSpineCharacterEmotion>>;

class IEntry : public Object {
public:
    virtual void CheckIfShouldRun(const EntryEvaluation& evaluation) const = 0;
    /// Those that are named in it and below it.
    virtual EmotionAssets allEmotions() const { return {}; }
    virtual std::string labelText() const = 0;
};

/// A leaf, which chooses something.
class IEntrySideEffect : public IEntry {
public:
    virtual std::string innerLabelText() const { return {}; }
};

/// Entries that are all evaluated, in order. It is authored as an array.
class Entries {
public:
    static void describe(TypeBuilder<Entries>& type);

    std::span<const Owned<IEntry>> entries() const { return _entries; }
    int count() const { return static_cast<int>(_entries.size()); }
    /// Its own animation entries, without those that lie deeper.
    std::vector<Handle<const PlaySpineAnimationsEntry>> animationEntries() const;

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const;
    EmotionAssets allEmotions() const;

private:
    std::vector<Owned<IEntry>> _entries;
};

} // namespace dv::game
