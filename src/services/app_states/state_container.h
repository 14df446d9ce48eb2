#pragma once

#include "core/objects/owned.h"
#include "core/reactive/rx_ref.h"

namespace dv::services {

class StateContainer;

enum class GameStateProcessType { None, PreStart, PreStartComplete, Started, PreFinish, PreFinishComplete };

/// One state of the application as a whole.
class GameStateBase : public Object {
public:
    void SetParent(StateContainer& parent) { m_Parent = &parent; }

    virtual void Start() {}
    /// Another state is about to start.
    virtual void Destroy() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void OnBack() {}
    /// The application may be about to end.
    virtual void AutoSave() {}

protected:
    /// It owns this state.
    StateContainer* m_Parent = nullptr;
    /// For subclasses to keep.
    GameStateProcessType m_Process = GameStateProcessType::None;
};

/// Owns and runs one state at a time.
class StateContainer {
public:
    /// Destroys the current state, starts the new one, and only then makes it current.
    void SetState(Owned<GameStateBase> newState);
    /// Empty before the first.
    Handle<GameStateBase> GetState() const { return _state; }
    const RxVal<Handle<GameStateBase>>& currentState() const { return _currentState; }

    void Update() const;
    void FixedStep() const;

private:
    Owned<GameStateBase> _state;
    RxRef<Handle<GameStateBase>> _currentState;
};

} // namespace dv::services
