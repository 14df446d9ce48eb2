/*
 * Runs item animations and gives each run a handle that stops it. Timed runs are tweens, started
 * now by `play` and `playTracked` or a frame later by `playNextFrame`; `playEveryFrame` runs a
 * coroutine instead. `_isPlaying` is shared by all runs of an animation, while each handle answers
 * for its own run. Callbacks hold the animation through a `Handle` and test it, because a run can
 * outlast it.
 */
#include "game/motion/item_animation.h"

#include "core/types/described.h"
#include "engine/loop/waits.h"
#include "engine/tween/tween.h"
#include "game/objects/interactable_object.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

/// A run that waits for the next frame, and is a tween from then on.
struct LateRun {
    // Cleared when the frame comes or when the run is stopped first, so a stopped run never makes
    // its tween.
    bool isWaiting = true;
    AnimationDispose started;
};

// An inactive target skips the step but keeps the loop waiting. Every way out cancels the source,
// because the handle's `isRunning` reads nothing else. The parameters are values since the
// coroutine outlives the call.
Task<> repeatEveryFrame(MovableAbstraction target, std::function<bool()> step, CancellationSource source) {
    try {
        while (target && (!target.sceneObject().isActiveInHierarchy() || step())) {
            co_await nextFrame(Phase::AfterUpdate, source.token());
        }
    } catch (...) {
        source.cancel();
        throw;
    }
    source.cancel();
}

} // namespace

SnapParentPlace SnapParentPlace::Of(const Transform& parent) {
    return {parent.position(), kit::GetWorldScaleForXFlipping(parent).x};
}

SnapParentPlace SnapParentPlace::OfParentOf(const MovableAbstraction& item) {
    const Transform* parent = item.parent();
    // Without a parent, facing is 1, so `turned` gives back its argument unchanged.
    return parent ? Of(*parent) : SnapParentPlace();
}

AnimationDispose::AnimationDispose(const Tween& tween)
    : AnimationDispose([tween] { tween.kill(); }, [tween] { return tween.isAlive(); }) {}

void AnimationDispose::operator()() const {
    // A copy, because stopping a run may replace the handle that stands for it.
    if (const auto stop = _stop) {
        stop();
    }
}

TargetData::TargetData(const InteractableObjectBaseInit& init)
    : TargetData(init.currentSortingData(), init.backing().surfaceCutoutsBehavior(), init.backing().sortingPivot(),
                 init.sceneObjectTracker()) {}

Owned<IAnimation> IAnimation::DeepCopy() const {
    return deepCopyObject(*this);
}

std::vector<std::string> IAnimation::GetDiff(const IAnimation* other) const {
    // Qualified, because the member of the same name hides the free function here.
    return dv::GetDiff(*this, other);
}

AnimationDispose IAnimation::play(const Tween& tween, const MovableAbstraction& target) {
    _isPlaying = true;
    return AnimationDispose(tween.linkTo(target.sceneObject()).onComplete([self = Handle(this)] {
        if (self) {
            self->_isPlaying = false;
        }
    }));
}

AnimationDispose IAnimation::playTracked(const Tween& tween, const MovableAbstraction& target,
                                         const TargetData& targetData) {
    const AnimationDispose run = play(tween, target);
    if (!targetData.maybeTracker) {
        return run;
    }
    // Unsubscribing takes the completion callback off the tween, so a tween that outlasts the
    // tracker completes without it.
    const Subscription callback([tween] { tween.onComplete({}); });
    // A run that is over must leave nothing on the tracker, which lasts as long as the item.
    const auto untrack = [callback, tracker = *targetData.maybeTracker] {
        if (callback.isSubscribed()) {
            tracker.Untrack(callback);
            callback.Unsubscribe();
        }
    };
    // Takes the place of the callback that `play` has set, so it must clear `_isPlaying` as well.
    tween.onComplete([self = Handle(this), untrack] {
        untrack();
        if (self) {
            self->_isPlaying = false;
        }
    });
    targetData.maybeTracker->Track(callback);
    const auto stop = [run, untrack] {
        run();
        untrack();
    };
    return {stop, [run] { return run.isRunning(); }};
}

AnimationDispose IAnimation::playNextFrame(const MovableAbstraction& target, std::function<Tween()> makeTween) {
    _isPlaying = true;
    const auto run = std::make_shared<LateRun>();
    ASync::NextFrame([self = Handle(this), run, target, makeTween = std::move(makeTween)] {
        // If the target or the animation is gone by now, `started` stays empty and the run counts
        // as over.
        if (std::exchange(run->isWaiting, false) && self && target) {
            run->started = self->play(makeTween(), target);
        }
    });
    const auto stop = [run] {
        run->isWaiting = false;
        run->started();
    };
    return {stop, [run] { return run->isWaiting || run->started.isRunning(); }};
}

AnimationDispose IAnimation::playEveryFrame(const MovableAbstraction& target, std::function<bool()> step) {
    _isPlaying = true;
    // The end of the target's scene object cancels the run too.
    const auto source = CancellationSource::linkedTo({target.sceneObject().lifetime()});
    const auto stop = [self = Handle(this), source] {
        if (self) {
            self->_isPlaying = false;
        }
        source.cancel();
    };
    const auto stepOrEnd = [self = Handle(this), step = std::move(step)] {
        if (!self) {
            return false;
        }
        const bool goesOn = step();
        // The step may have stopped this run and so cleared the flag; the conjunction keeps a step
        // that then gives true from setting it again.
        self->_isPlaying = self->_isPlaying && goesOn;
        return goesOn;
    };
    repeatEveryFrame(target, stepOrEnd, source).forget();
    return {stop, [source] { return !source.isCancelled(); }};
}

} // namespace dv::game
