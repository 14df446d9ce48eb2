/*
 * Logs each state change, hands the state to the container and triggers its automatic saves.
 */
#include "services/app_states/state_manager.h"

#include "core/text/type_name.h"

namespace dv::services {

void StateManager::SetState(Owned<GameStateBase> state, std::string_view debugName) {
    // Read the dynamic type before the move below, which takes the state away.
    const GameStateBase& next = *state;
    Log::Info(dv::format("StateManager state changed to {}, debugName={}.", shortTypeName(typeid(next)), debugName));
    m_Container.SetState(std::move(state));
}

void StateManager::onFocus(bool focused) {
    if (!focused) {
        autoSave();
    }
}

void StateManager::onPause(bool paused) {
    if (paused) {
        autoSave();
    }
}

// Does nothing before the first state is set.
void StateManager::autoSave() const {
    if (const Handle<GameStateBase> state = GetState()) {
        state->AutoSave();
    }
}

} // namespace dv::services
