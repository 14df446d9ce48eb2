/*
 * Advances the playing managers. Each TweenTime has its own set, and the three engine hooks run
 * the sets of their phase with the matching clock. Managers come and go through add and remove,
 * also from callbacks during a pass, so Tweens queues such changes and settles them when the pass
 * is over. The runner is created on demand and found again through application-local data.
 */
#include "kit/tweening/tween_manager_runner.h"

#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_object.h"

namespace dv::kit {
namespace {

// The pause flag lives here and not in the component, so it can be set before a runner exists.
struct SharedRunner {
    Handle<TweenManagerRunner> instance;
    bool pauseUpdates = false;
};

EnginePhase phaseOf(TweenTime time) {
    switch (time) {
    case TweenTime::OnUpdate:
    case TweenTime::OnUpdateUnscaled:
        return EnginePhase::FrameUpdate;
    case TweenTime::OnLateUpdate:
    case TweenTime::OnLateUpdateUnscaled:
        return EnginePhase::AfterFrameUpdate;
    case TweenTime::OnFixedUpdate:
        return EnginePhase::FixedStep;
    }
    throw UnmatchedCase(time);
}

} // namespace

TweenManagerRunner& TweenManagerRunner::instance() {
    if (!Application::current()) {
        throw std::logic_error("Trying to access TweenManagerRunner.instance while not in play mode. That would create "
                               "a new scene object in the current scene.");
    }
    Handle<TweenManagerRunner>& instance = app().local<SharedRunner>().instance;
    if (!instance) {
        SceneObject& object = SceneObject::create("TweenManagerRunner");
        object.keepAcrossScenes();
        instance = object.addComponent<TweenManagerRunner>();
    }
    return *instance;
}

bool TweenManagerRunner::hasActiveInstance() {
    const SharedRunner* shared = Application::current() ? app().findLocal<SharedRunner>() : nullptr;
    return shared && shared->instance;
}

bool TweenManagerRunner::pauseUpdates() {
    return app().local<SharedRunner>().pauseUpdates;
}

void TweenManagerRunner::setPauseUpdates(bool pause) {
    app().local<SharedRunner>().pauseUpdates = pause;
}

void TweenManagerRunner::add(const TweenManager& manager) {
    Tweens& tweens = tweensOf(manager.time());
    // This phase has already begun, so the manager has to wait for the next pass and its state is
    // shown now. In another phase it is left to its coming turn.
    if (_phase == phaseOf(manager.time())) {
        try {
            manager.timeline()->applyStateAt(manager.timeline()->timePassed());
        } catch (...) {
            Log::Error(format("Error trying to apply state at {}\n{}", manager.context(),
                              messageOf(std::current_exception())));
            // Not added, but it may have been playing before, in which case it goes on and the
            // flag must say so.
            manager.setIsPlaying(tweens.contains(manager));
            return;
        }
    }
    tweens.add(manager);
}

void TweenManagerRunner::remove(const TweenManager& manager) {
    tweensOf(manager.time()).remove(manager);
}

TweenManagerRunner::Tweens& TweenManagerRunner::tweensOf(TweenTime time) {
    // The value becomes an array index, and the array ends at OnFixedUpdate, so that must stay the
    // last enumerator.
    if (time > TweenTime::OnFixedUpdate) {
        throw UnmatchedCase(time);
    }
    return _tweens[static_cast<std::size_t>(time)];
}

void TweenManagerRunner::onUpdate() {
    // Leaves before the phase is set; late and fixed managers are not held back.
    if (pauseUpdates()) {
        return;
    }
    _phase = EnginePhase::FrameUpdate;
    tweensOf(TweenTime::OnUpdate).runOn(clocks().deltaTime());
    tweensOf(TweenTime::OnUpdateUnscaled).runOn(clocks().unscaledDeltaTime());
}

void TweenManagerRunner::onAfterUpdate() {
    _phase = EnginePhase::AfterFrameUpdate;
    tweensOf(TweenTime::OnLateUpdate).runOn(clocks().deltaTime());
    tweensOf(TweenTime::OnLateUpdateUnscaled).runOn(clocks().unscaledDeltaTime());
}

void TweenManagerRunner::onFixedStep() {
    _phase = EnginePhase::FixedStep;
    tweensOf(TweenTime::OnFixedUpdate).runOn(clocks().fixedDeltaTime());
}

bool TweenManagerRunner::Tweens::contains(const TweenManager& manager) const {
    return (_current.contains(manager) && !_toRemove.contains(manager)) || _toAdd.contains(manager);
}

// During a pass _current must not change under the loop. A manager already in it only has its
// pending removal cancelled; a new one waits in _toAdd, which therefore never overlaps _current.
void TweenManagerRunner::Tweens::add(const TweenManager& manager) {
    if (!_running) {
        _current.insert(manager);
    } else if (_current.contains(manager)) {
        _toRemove.erase(manager);
    } else {
        _toAdd.insert(manager);
    }
}

void TweenManagerRunner::Tweens::remove(const TweenManager& manager) {
    if (!_running) {
        _current.erase(manager);
    } else if (_current.contains(manager)) {
        _toRemove.insert(manager);
    } else {
        _toAdd.erase(manager);
    }
}

void TweenManagerRunner::Tweens::runOn(float deltaTime) {
    _running = true;
    for (const TweenManager& manager : _current) {
        if (!advance(manager, deltaTime)) {
            _toRemove.insert(manager);
        }
    }
    _running = false;

    // This copy keeps the managers alive until their flags are set, even if the set held the last
    // reference.
    const OrderedSet<TweenManager> removed = std::exchange(_toRemove, {});
    for (const TweenManager& manager : removed) {
        _current.erase(manager);
    }
    _current.insertAll(std::exchange(_toAdd, {}));
    // Last, since whoever hears of it may start and stop managers.
    for (const TweenManager& manager : removed) {
        // A subscriber reached earlier in this loop may have started this manager again, so the
        // flag follows the set instead of plain false. Managers that failed or whose lifetime
        // ended get their flag cleared only here.
        manager.setIsPlaying(_current.contains(manager));
    }
}

bool TweenManagerRunner::Tweens::advance(const TweenManager& manager, float deltaTime) {
    Option<std::exception_ptr> failure;
    try {
        // Inside the try, since the lifetime check runs a supplied function that may throw. An
        // ended lifetime drops the manager without a log entry.
        if (!manager.mayKeepRunning()) {
            return false;
        }
        failure = manager.update(deltaTime, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Log::Error(format("Tween stopped, because it threw an exception. Context: {}\n{}", manager.context(),
                          messageOf(*failure)));
    }
    return !failure;
}

} // namespace dv::kit
