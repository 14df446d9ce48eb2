/*
 * Carries a component through its life with a handful of flags and turns each change of state into
 * a callback. `noteAttached`, `wakeIfActive` and `updateRunning` may be called repeatedly: each
 * compares the flags with the present state and acts only on a difference. `updateRunning` decides
 * whether the component runs, and puts it on the scheduler's lists or takes it off to match.
 * Callbacks sent from here go through `invoke`, so an exception in one does not stop the change in
 * progress. Once `beginDestruction` has set `_dying`, the component can no longer wake, be enabled
 * or start a routine.
 */
#include "engine/scene/component.h"

#include "core/async/task_state.h"
#include "core/log/log.h"
#include "engine/loop/application.h"
#include "engine/loop/routine_runner.h"
#include "engine/scene/component_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <stdexcept>

namespace dv::engine {

namespace {

template <class Call>
void callGuarded(TaskScope* scope, Call call) {
    try {
        // Outside a scene there is no scope, and the callback then runs directly.
        scope ? scope->run(call) : call();
    } catch (...) {
        logFailure(std::current_exception());
    }
}

} // namespace

SceneObject& Component::sceneObject() const {
    if (!_object) {
        throw std::logic_error("The component is destroyed, or not on a scene object yet.");
    }
    return *_object;
}

Transform& Component::transform() const {
    return sceneObject().transform();
}

void Component::setEnabled(bool enabled) {
    _enabled = enabled;
    updateRunning();
}

void Component::destroy() {
    if (_object && !_dying) {
        app().scenes().destroyLater(*this);
    }
}

void Component::destroyNow() {
    if (_object && !_dying) {
        _object->removeComponent(*this);
    }
}

CancellationToken Component::lifetime() {
    if (_dying || !isAlive()) {
        return CancellationToken::cancelled();
    }
    // The source is made on first request, so `beginDestruction` has one to cancel only if
    // somebody asked.
    if (!_lifetime) {
        _lifetime.emplace();
    }
    return _lifetime->token();
}

RoutineId Component::startRoutine(Routine routine) {
    if (!_object || !_object->isActiveInHierarchy() || _dying) {
        Log::Error("Component: cannot start a routine on `" + debugName() + "`, which is not active.");
        return RoutineId::None;
    }
    _hasRoutines = true;
    return app().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (_hasRoutines) {
        app().routines().stop(id);
    }
}

void Component::stopAllRoutines() {
    if (std::exchange(_hasRoutines, false)) {
        app().routines().stopAllOf(*this);
    }
}

TaskScope* Component::taskScope() const {
    return _object && _object->scene() ? &_object->scene()->tasks() : nullptr;
}

std::string Component::debugName() const {
    return _object ? _object->path() : Object::debugName();
}

void Component::watchTransform(bool watch) {
    // Acts only on a real change, so that repeated calls cannot count the same watcher twice.
    if (std::exchange(_watchesTransform, watch) != watch) {
        transform().countWatcher(watch);
    }
}

void Component::watchLayer(bool watch) {
    if (_object && std::exchange(_watchesLayer, watch) != watch) {
        _object->countLayerWatcher(*this, watch);
    }
}

void Component::onFixedStep() {
    leaveListForGood(FixedStep);
}

void Component::onUpdate() {
    leaveListForGood(Update);
}

void Component::onAfterUpdate() {
    leaveListForGood(AfterUpdate);
}

void Component::onEndOfFrame() {
    leaveListForGood(EndOfFrame);
}

void Component::leaveListForGood(List list) {
    // The bit outlasts disabling: `add` skips this list when the component is enabled again. For
    // `Update`, which is 2, the bit is 4.
    _unwantedLists |= 1U << list;
    app().components().remove(*this, list);
}

void Component::invoke(void (Component::*callback)()) {
    callGuarded(Component::taskScope(), [&] { (this->*callback)(); });
}

void Component::invoke(void (Component::*callback)(bool), bool argument) {
    callGuarded(Component::taskScope(), [&] { (this->*callback)(argument); });
}

void Component::noteAttached() {
    if (!_attached && !_dying && _object->scene()) {
        _attached = true;
        invoke(&Component::onAttached);
    }
}

void Component::wakeIfActive() {
    // Another component's callback may activate this one before its own turn to be attached has come.
    noteAttached();
    if (!_awake && !_dying && _object->isActiveInHierarchy()) {
        // While `_waking` is set, `updateRunning` cannot enable the component, so one that
        // disables itself in `onWake` gets no `onEnable`.
        _awake = _waking = true;
        invoke(&Component::onWake);
        _waking = false;
    }
}

void Component::updateRunning() {
    // `_object` must come last: `_awake` is false until there is an object, so `setEnabled` also
    // works in a constructor.
    const bool shouldRun = _enabled && _awake && !_waking && !_dying && _object->isActiveInHierarchy();
    if (shouldRun == _running) {
        return;
    }
    // Stored before the callback, because `onEnable` or `onDisable` may call `setEnabled` and come
    // back here.
    _running = shouldRun;
    if (shouldRun) {
        app().components().add(*this);
        invoke(&Component::onEnable);
    } else {
        app().components().remove(*this);
        invoke(&Component::onDisable);
    }
}

void Component::beginDestruction() {
    // Set before the rest, since `updateRunning` relies on it to find that the component must
    // stop, and so calls `onDisable` ahead of `onDestroy`.
    if (std::exchange(_dying, true)) {
        return;
    }
    stopAllRoutines();
    updateRunning();
    if (_lifetime) {
        _lifetime->cancel();
    }
    if (_awake) {
        invoke(&Component::onDestroy);
    }
}

} // namespace dv::engine
