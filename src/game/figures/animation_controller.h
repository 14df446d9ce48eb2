#pragma once

#include "core/collections/ordered_set.h"
#include "core/reactive/tracker.h"
#include "game/figures/conditions.h"

namespace dv::game {

using ActiveTriggers = OrderedSet<TovoAnimationTrigger>;

/// A trigger that fires by itself now and then, as a blink does.
struct PeriodicTrigger {
    static void describe(TypeBuilder<PeriodicTrigger>& type);

    /// In seconds of game time.
    float minPeriod = 0;
    float maxPeriod = 0;
    TovoAnimationTrigger trigger;

    /// Pushes it after each wait, until the tracker ends.
    void Init(const ITracker& tracker, const Subject2<TovoAnimationTrigger>& onTrigger) const;
};

/// Decides what a figure's tracks play. The asset is shared; each figure has a runtime of its own.
class TovoSpineAnimationControllerBase : public Asset {
public:
    static void describe(TypeBuilder<TovoSpineAnimationControllerBase>& type);

    using InitBase = TovoSpineAnimationControllerInitBase;
    using AnimationNames = TovoSpineConditions::IContainsPlayingAnimationNames;
    /// Lets a figure's owner build the runtime, for a controller that needs more than the figure.
    using CreateInitDelegate =
        std::function<Owned<InitBase>(TovoSpineAnimationControllerBase& controller, TovoSpineAnimationInit& animations,
                                      const ITracker& tracker, const AnimationNames& playingAnimationNames)>;

    virtual Owned<InitBase> CreateInit(TovoSpineAnimationInit& animations, const ITracker& tracker,
                                       const AnimationNames& playingAnimationNames) = 0;

    /// The ones that it declares; others may be fired too.
    std::span<const TovoAnimationTrigger> triggers() const { return _triggers; }

private:
    friend class TovoSpineAnimationControllerInitBase;

    bool _setBonesToSetupPoseAtUpdateEnd = false;
    std::vector<TovoAnimationTrigger> _triggers;
    std::vector<PeriodicTrigger> _periodicTriggers;
};

/// What all controllers share: the triggers, and the frame of an update. The figure's runtime owns it.
class TovoSpineAnimationControllerInitBase : public Object {
public:
    using AnimationNames = TovoSpineConditions::IContainsPlayingAnimationNames;

    TovoSpineAnimationControllerInitBase(TovoSpineAnimationControllerBase& backing, TovoSpineAnimationInit& animations,
                                         const ITracker& tracker);

    TovoSpineAnimationControllerBase& backing() const { return *_backing; }
    TovoSpineAnimationInit& animations() const { return *_animations; }

    /// The trigger counts once, in the next update, whether or not anything uses it.
    void OnTrigger(const TovoAnimationTrigger& trigger) { activeTriggers.insert(trigger); }
    /// An immediate update goes straight to where the animations would settle.
    void Update(bool isImmediate);

    /// False for a controller that empties `activeTriggers` itself.
    virtual bool clearTriggersOnEnd() const { return true; }
    virtual std::string runningAnims() const = 0;

protected:
    virtual void UpdateInner(bool isImmediate, const TovoSpineConditions::IContainsSkinAsset& skinsPresent) = 0;

    ActiveTriggers activeTriggers;

private:
    Handle<TovoSpineAnimationControllerBase> _backing;
    Handle<TovoSpineAnimationInit> _animations;
};

} // namespace dv::game
