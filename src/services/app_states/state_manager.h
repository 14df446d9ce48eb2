#pragma once

#include "kit/components/instance_component.h"
#include "services/app_states/state_container.h"

namespace dv::services {

/// Updates the application's current state, and lets it save on losing the focus, pausing and quitting.
class StateManager final : public InstanceComponent<StateManager> {
public:
    void SetState(Owned<GameStateBase> state, std::string_view debugName);
    Handle<GameStateBase> GetState() const { return m_Container.GetState(); }
    const RxVal<Handle<GameStateBase>>& currentStateRx() const { return m_Container.currentState(); }

private:
    void onUpdate() override { m_Container.Update(); }
    void onFocus(bool focused) override;
    void onPause(bool paused) override;
    void onQuit() override { autoSave(); }

    void autoSave() const;

    StateContainer m_Container;
};

} // namespace dv::services
