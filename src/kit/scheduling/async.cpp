/*
 * Schedules work on the main loop through one helper component per application, which supplies the
 * frame events, the queue of actions due by frame number and a default place to run routines. The
 * many overloads narrow down to a few paths: `RunOnMainThread` for frame numbers, `StartRoutine`
 * or `StartEngineRoutine` for routines, and `OnUpdateTracked` for polling. Cancelling goes through
 * the returned handle or the tracker that was passed in.
 */
#include "kit/scheduling/async.h"

#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "kit/scheduling/async_behaviours.h"
#include "kit/scheduling/routine_steps.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::kit::ASync {

namespace {

struct CurrentHelper {
    Handle<ASyncHelperBehaviour> behaviour;
};

ASyncHelperBehaviour& helper() {
    try {
        // A reference into the application's own storage, so the assignment below is what later
        // calls find. The handle tests false once its component is destroyed, which leads to a new
        // one.
        Handle<ASyncHelperBehaviour>& current = app().local<CurrentHelper>().behaviour;
        if (!current) {
            // Placed in the persistent scene, because the helper's queue and subscriptions have to
            // outlast scene changes.
            SceneObject& object = app().scenes().persistent().createObject("ASync Helper");
            current = object.addComponent<ASyncHelperBehaviour>();
        }
        return *current;
    } catch (...) {
        // Nesting keeps the first exception as the cause beneath this message.
        std::throw_with_nested(
            std::runtime_error("Failed to create ASync Helper! Make sure ASync is initialized from main thread!"));
    }
}

} // namespace

Component& behaviour() {
    return helper();
}

ITracker applicationTracker() {
    return AsDisposableTracker(helper());
}

Observable<Unit> onUpdate() {
    return helper().updated();
}

Observable<Unit> onLateUpdate() {
    return helper().lateUpdated();
}

Observable<bool> onAppPause() {
    return helper().paused();
}

Observable<Unit> onAppQuit() {
    return helper().quitting();
}

RxVal<bool> hasFocus() {
    return helper().hasFocus();
}

Disposable RunOnMainThread(int frameIdx, Action action) {
    return helper().enqueue(frameIdx, std::move(action));
}

Disposable AfterXFrames(int framesToSkip, Action action) {
    // Called in frame 100 with 3, the action is due in the first pass numbered 103 or later. With
    // 0, an action queued from another queued action still runs in the same pass.
    return RunOnMainThread(clocks().frame() + framesToSkip, std::move(action));
}

Disposable NextFrame(Action action) {
    return AfterXFrames(1, std::move(action));
}

IRoutine WithDelay(float seconds, Action action, Handle<Component> behaviour, TimeScale timeScale) {
    return WithDelay(Duration(seconds), std::move(action), behaviour, timeScale);
}

IRoutine WithDelay(Duration duration, Action action, Handle<Component> behaviour, TimeScale timeScale) {
    return WithDelay(duration, std::move(action), AsContext(timeScale), behaviour);
}

IRoutine WithDelay(Duration duration, Action action, const ITimeContext& timeContext, Handle<Component> behaviour) {
    return StartRoutine(WithDelayEnumerator(duration, std::move(action), timeContext), behaviour);
}

Future<Unit> WithDelayFuture(float seconds, Handle<Component> behaviour, TimeScale timeScale) {
    // The action is empty because only the routine's completion matters to the future.
    return WithDelay(seconds, [] {}, behaviour, timeScale).ToFuture().DiscardValue();
}

void WithDelayTracked(float seconds, Action action, const ITracker& tracker) {
    // This path runs the action without consulting `tracker`.
    if (seconds <= 0) {
        action();
        return;
    }
    // True means wait on. With a start of 10 and 2 seconds, 11.9 keeps waiting; the first update
    // at 12 or later runs the action and returns false, which ends the subscription. Time is
    // compared with the start, not summed per call, so updates skipped by a held scope do not
    // lengthen the wait.
    auto keepWaiting = [seconds, action = std::move(action), start = clocks().gameTime()] {
        if (clocks().gameTime() - start < seconds) {
            return true;
        }
        action();
        return false;
    };
    OnUpdateTracked(std::move(keepWaiting), tracker);
}

Action WithDelayFixedUpdate(SceneObject& object, float delay, Action act) {
    if (static_cast<double>(delay) < 1e-6) {
        act();
        // The action has already run, so the caller gets a canceller that does nothing.
        return [] {};
    }
    // Each call adds a component of its own, so several countdowns on one object do not disturb
    // each other.
    const Handle countdown = object.addComponent<ASyncFixedUpdateHelperBehaviour>();
    countdown->Init(delay, std::move(act));
    return [countdown] {
        // The countdown destroys itself when it fires, so a late cancel finds a dead handle and
        // does nothing.
        if (countdown) {
            countdown->cancel();
        }
    };
}

// The three forms differ only in the component that runs the routine, and so in what ends it: the
// shared helper, one on `object`, or the one given.
IRoutine EveryFrame(Condition f) {
    return EveryFrame(helper(), std::move(f));
}

IRoutine EveryFrame(SceneObject& object, Condition f) {
    return EveryFrame(RoutineHelper(object), std::move(f));
}

IRoutine EveryFrame(Component& behaviour, Condition f) {
    return StartEngineRoutine(behaviour, EveryWaitEnumerator(StepWait::nextFrame(), std::move(f)));
}

IRoutine EveryXSeconds(float seconds, Condition f) {
    return EveryXSeconds(seconds, helper(), std::move(f));
}

IRoutine EveryXSeconds(float seconds, SceneObject& object, Condition f) {
    return EveryXSeconds(seconds, RoutineHelper(object), std::move(f));
}

IRoutine EveryXSeconds(float seconds, Component& behaviour, Condition f) {
    return StartEngineRoutine(behaviour, EveryWaitEnumerator(ReusableRealtimeWait(seconds), std::move(f)));
}

IRoutine EveryXSecondsWithDelay(float seconds, Condition f) {
    return StartRoutine(EveryWaitEnumeratorWithInitialDelay(ReusableRealtimeWait(seconds), std::move(f)));
}

Observable<Unit> EveryXSeconds(float seconds, const ITracker& tracker) {
    // Inside the lambda the `Condition` argument selects the overload that returns a routine, not
    // this one.
    return EveryXObservable(tracker, [seconds](Condition f) { return EveryXSeconds(seconds, std::move(f)); }).first;
}

std::pair<Observable<Unit>, IRoutine> EveryXObservable(const ITracker& tracker,
                                                       const std::function<IRoutine(Condition)>& createRoutine) {
    const Subject2<Unit> ticks;
    // The lambda holds a copy of the subject, and its pushes reach the returned observable because
    // copies share their subscribers. `createRoutine` may call it before returning, as
    // `EveryXSeconds` does; that tick comes before the caller can subscribe.
    const IRoutine routine = createRoutine([ticks] {
        ticks.Push();
        // The condition never ends the repeat itself; that is left to the tracker or the returned
        // routine.
        return true;
    });
    tracker.Track(routine);
    return {ticks, routine};
}

void OnUpdateTracked(Condition action, const ITracker& tracker) {
    // The hold is taken now, from the scope of the caller, not at the first update. An abandoned
    // scope ends the subscription without calling `action`, a held one skips the update but stays
    // subscribed, and otherwise the result of `action` decides.
    onUpdate().Subscribe(tracker,
                         [action = std::move(action), hold = ScopeHold::current()](Unit, const Subscription& own) {
                             if (hold.isAbandoned()) {
                                 own.Unsubscribe();
                             } else if (!hold.isHeld() && !action()) {
                                 own.Unsubscribe();
                             }
                         });
}

IRoutine StartRoutine(Routine steps, Handle<Component> customBehaviour) {
    // A handle whose component has died tests false like an empty one, so the steps then run on
    // the helper.
    return StartEngineRoutine(customBehaviour ? *customBehaviour : behaviour(), std::move(steps));
}

Component& RoutineHelper(SceneObject& object) {
    return object.ensureComponent<ASyncHelperBehaviourEmpty>();
}

} // namespace dv::kit::ASync
