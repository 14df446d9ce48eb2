#pragma once

#include "core/reactive/rx_ref.h"
#include "kit/scheduling/time_context.h"

namespace dv::engine {
class SceneObject;
}

/// The frame scheduler: run something later, again and again, or on the application's events.
///
///     tracker.Track(ASync::NextFrame([this] { layOut(); }));
///     ASync::WithDelayTracked(2, [this] { hideHint(); }, tracker);
///     ASync::onUpdate().Subscribe(tracker, [this] { follow(); });
///
/// Work runs on a helper object that outlives scenes, unless a component is named, and dropping a handle cancels
/// nothing. So an action that captures `this` needs a tracker, or its own component to run on.
///
/// Ready-made routines are in routine_steps.h, timers with a changing period in timers.h, and delayed futures and
/// events in timing.h.
namespace dv::kit::ASync {

using Action = std::function<void()>;
/// Returns true to go on.
using Condition = std::function<bool()>;

/// The helper's component, made on first use and again if it was destroyed.
Component& behaviour();
/// For subscriptions that last as long as the application.
ITracker applicationTracker();

/// Once a frame, after the actions that were due in it.
Observable<Unit> onUpdate();
Observable<Unit> onLateUpdate();
/// True on pausing, false on resuming.
Observable<bool> onAppPause();
Observable<Unit> onAppQuit();
RxVal<bool> hasFocus();

// By frame number. Actions that are due together run in no useful order, and one that throws is logged.

/// In the first frame whose number is at least `frameIdx`. Like all the rest, it must be called on the main thread.
Disposable RunOnMainThread(int frameIdx, Action action);
Disposable AfterXFrames(int framesToSkip, Action action);
Disposable NextFrame(Action action);

// Delays. One that runs on a `behaviour` ends silently with it; an empty or dead one stands for the helper.

IRoutine WithDelay(float seconds, Action action, Handle<Component> behaviour = {},
                   TimeScale timeScale = TimeScale::ScaledGameTime);
IRoutine WithDelay(Duration duration, Action action, Handle<Component> behaviour = {},
                   TimeScale timeScale = TimeScale::ScaledGameTime);
IRoutine WithDelay(Duration duration, Action action, const ITimeContext& timeContext, Handle<Component> behaviour = {});
Future<Unit> WithDelayFuture(float seconds, Handle<Component> behaviour = {},
                             TimeScale timeScale = TimeScale::ScaledGameTime);
/// After `seconds` of game time, unless `tracker` is disposed first; at once for zero or less.
void WithDelayTracked(float seconds, Action action, const ITracker& tracker);
/// After `delay` seconds of fixed steps on `object`; at once for next to none. Gives the function that cancels it.
Action WithDelayFixedUpdate(SceneObject& object, float delay, Action act);

// Repeats. They call `f` once before they return. Periods are real time, and do not catch up after a stall.

IRoutine EveryFrame(Condition f);
IRoutine EveryFrame(SceneObject& object, Condition f);
IRoutine EveryFrame(Component& behaviour, Condition f);
IRoutine EveryXSeconds(float seconds, Condition f);
IRoutine EveryXSeconds(float seconds, SceneObject& object, Condition f);
IRoutine EveryXSeconds(float seconds, Component& behaviour, Condition f);
/// Waits one period before the first call.
IRoutine EveryXSecondsWithDelay(float seconds, Condition f);
/// A tick after each period, until `tracker` is disposed.
Observable<Unit> EveryXSeconds(float seconds, const ITracker& tracker);
/// A tick for each call that the routine made by `createRoutine` makes to its condition, until `tracker` is disposed.
std::pair<Observable<Unit>, IRoutine> EveryXObservable(const ITracker& tracker,
                                                       const std::function<IRoutine(Condition)>& createRoutine);
/// Calls `action` on each `onUpdate`, until it returns false or `tracker` is disposed.
void OnUpdateTracked(Condition action, const ITracker& tracker);

/// Runs the first step at once, on `customBehaviour` if that is alive and otherwise on the helper.
IRoutine StartRoutine(Routine steps, Handle<Component> customBehaviour = {});

/// Starts the routine that `body` makes for a promise, which the routine is to complete.
template <class A, class F>
Future<A> StartRoutine(F body) {
    const Promise<A> promise;
    behaviour().startRoutine(body(promise));
    return promise.future();
}

/// A component on `object` to run routines on, so that they end with it.
Component& RoutineHelper(SceneObject& object);

} // namespace dv::kit::ASync
