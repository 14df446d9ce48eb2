#pragma once

#include "core/async/scope_hold.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"

namespace dv::kit {

/// The component through which `ASync` hears the frame loop. It also keeps the actions that wait for a frame.
class ASyncHelperBehaviour final : public Component {
public:
    Observable<Unit> updated() const { return _onUpdate; }
    Observable<Unit> lateUpdated() const { return _onLateUpdate; }
    Observable<bool> paused() const { return _onPause; }
    Observable<Unit> quitting() const { return _onQuit; }
    RxVal<bool> hasFocus() const { return _hasFocus; }

    /// Runs `action` in the update of the first frame whose number is at least `frame`, unless it is disposed first. It
    /// waits while the scope that was current here is held, and is dropped if that closes meanwhile.
    Disposable enqueue(int frame, std::function<void()> action);

private:
    struct Entry {
        std::uint64_t id;
        int frame;
        /// Empty once it has run or was cancelled.
        std::function<void()> action;
        ScopeHold hold;
    };

    void onUpdate() override;
    void onAfterUpdate() override { _onLateUpdate.Push(); }
    void onPause(bool paused) override { _onPause.Push(paused); }
    void onFocus(bool focused) override { _hasFocus.setValue(focused); }
    void onQuit() override { _onQuit.Push(); }

    void runDueActions();
    void cancel(std::uint64_t id);

    Subject2<bool> _onPause;
    Subject2<Unit> _onQuit;
    Subject2<Unit> _onLateUpdate;
    Subject2<Unit> _onUpdate;
    RxRef<bool> _hasFocus{true};
    std::vector<Entry> _actionsForNextFrame;
    std::uint64_t _lastId = 0;
    bool _runningActions = false;
};

/// Counts one delay down in fixed steps, runs its action and removes itself. The count stops while its scene's scope is
/// held.
class ASyncFixedUpdateHelperBehaviour final : public Component {
public:
    void Init(float timeLeft, std::function<void()> act);
    void cancel();

private:
    void onFixedStep() override;

    float _timeLeft = 0;
    std::function<void()> _act;
};

/// Carries routines that are to end with a scene object.
class ASyncHelperBehaviourEmpty final : public Component {};

} // namespace dv::kit
