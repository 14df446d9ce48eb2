#pragma once

#include "core/values/min_max.h"
#include "engine/skeleton/rig_animation.h"
#include "game/figures/animation_controller.h"

namespace dv::game {

class TovoSpineAnimationLayerInit;

/// How one of an entry's alternatives is picked.
enum class TrackChooseMode {
    /// By weight.
    CompletelyRandom = 0,
    /// Each figure always takes the same.
    RandomSeedBasedSingle = 1,
    /// These two take one after the other, and differ in how they pick the first.
    Sequential = 2,
    SequentialSeedBased = 3,
};

/// One way of playing a state: something once, then a loop, and something once more on leaving. Each may be missing.
struct TovoSpineAnimationNames : TovoSpineConditions::Conditional {
    static void describe(TypeBuilder<TovoSpineAnimationNames>& type);

    Option<TovoSpineAnimationName> animationInName;
    /// If false, a state without a loop goes on holding its last pose.
    bool exitStateWhenInAnimationEnds = true;
    float holdInAnimationForExtraTime = 0;
    Option<TovoSpineAnimationName> animationLoopName;
    Option<float> limitLoopAnimationTime;
    Option<TovoSpineAnimationName> animationOutName;
    Option<float> speedOverride;
    float weightToRoll = 50;

    bool hasLoopAnim() const { return animationLoopName.isSome(); }
    bool hasNoLoopAndIn() const { return !animationLoopName && animationInName; }
    bool hasMoreThanOneCondition() const { return conditions().size() > 1; }

    /// Null if it is not set or the rig lacks it.
    const RigAnimation* AnimationIn(TovoSpineAnimation& animation) const;
    const RigAnimation* AnimationLoop(TovoSpineAnimation& animation) const;
    const RigAnimation* AnimationOut(TovoSpineAnimation& animation) const;

    std::string ToString() const;
};

/// One state of a layer.
struct LayerEntry : TovoSpineConditions::Conditional {
    static void describe(TypeBuilder<LayerEntry>& type);

    std::string name;
    /// It is needed to enter, but not to stay.
    Option<TovoAnimationTrigger> trigger;
    bool exitStateIfConditionsNotMet = false;
    TrackChooseMode trackChooseMode = TrackChooseMode::CompletelyRandom;
    /// Skips the out-animation of the state that is left.
    bool transitionToThisInstantly = false;
    /// Seconds from when it last ran.
    Option<MinMaxFloat> preventFromEnteringStateAgain;
    std::vector<TovoSpineAnimationNames> tracksToPlay;

    /// The last pick, by any figure, counted among the alternatives that were available then.
    mutable Option<int> maybePreviousAnim;

    bool hasTrigger() const { return trigger.isSome(); }
    bool hasMoreThan1Track() const { return tracksToPlay.size() > 1; }
    /// Null out of range.
    const TovoSpineAnimationNames* Get(int idx) const;
    /// Null when no alternative's conditions hold.
    const TovoSpineAnimationNames* RandomTrack(const TovoSpineConditions::Data& data, int nonNegativeSeed) const;

    std::string ToString() const;

private:
    int Roll(std::span<const TovoSpineAnimationNames* const> available, int nonNegativeSeed) const;
};

/// The states of one track, the most important first.
class TovoSpineAnimationLayer final : public Asset {
public:
    static void describe(TypeBuilder<TovoSpineAnimationLayer>& type);

    using Init = TovoSpineAnimationLayerInit;
    using LayerEntry = game::LayerEntry;

    TrackBlend mixBlend() const { return _mixBlend; }
    void setMixBlend(TrackBlend blend) { _mixBlend = blend; }
    bool isDisabled() const { return _disable; }
    std::span<const LayerEntry> entries() const { return _entries; }

private:
    TrackBlend _mixBlend = TrackBlend::Replace;
    bool _disable = false;
    std::vector<LayerEntry> _entries;
};

/// Drives one track of one figure. An update walks the entries: the first that may be entered takes over, unless the
/// running one is met first and may go on. If there is neither, the track is left alone.
class TovoSpineAnimationLayerInit {
public:
    struct Tick {
        TovoSpineAnimation& animation;
        TrackMixer& mixer;
        const TovoSpineConditions::Data& data;
        const ActiveTriggers& triggers;
        bool isImmediate;
        int nonNegativeSeed;
    };

    TovoSpineAnimationLayerInit(TovoSpineAnimationLayer& backing, int track) : _backing(backing), _track(track) {}

    TovoSpineAnimationLayer& backing() const { return *_backing; }
    /// How strongly its animations pose the bones, 0 to 1.
    float alpha = 1;

    void Update(const Tick& tick);
    /// The name of what its track plays.
    Option<std::string> SingleTrackInfo(const TrackMixer& mixer) const;
    std::string ToString() const;

private:
    struct State {
        int entry;
        /// Null when none was available and the track was cleared.
        const TovoSpineAnimationNames* chosen;
    };

    bool keepsRunning(const Tick& tick, const LayerEntry& entry, bool passes) const;
    bool isTrackStillRunning(const TrackMixer& mixer) const;
    bool isCoolingDown(int entry);
    void enter(const Tick& tick, int entry);

    Handle<TovoSpineAnimationLayer> _backing;
    int _track;
    /// For each entry, the game time before which it may not be entered.
    std::map<int, double> _preventFromEnteringStateAgain;
    Option<State> _maybeCurrentState;
};

} // namespace dv::game
