/*
 * Switches between application states and passes updates to the current one, doing nothing while
 * there is none.
 */
#include "services/app_states/state_container.h"

namespace dv::services {

void StateContainer::SetState(Owned<GameStateBase> newState) {
    if (_state) {
        _state->Destroy();
    }
    // The parent is set first so that Start can already use it.
    newState->SetParent(*this);
    newState->Start();
    _state = std::move(newState);
    _currentState.setValue(_state.handle());
}

void StateContainer::Update() const {
    if (_state) {
        _state->Update();
    }
}

void StateContainer::FixedStep() const {
    if (_state) {
        _state->FixedStep();
    }
}

} // namespace dv::services
