#pragma once

#include "game/actions/toggleable_actions.h"
#include "game/objects/property.h"

namespace dv::kit {
class UIButton;
}

namespace dv::game {

/// A button on an object that runs one list when it is pressed and another when it is let go.
class UiButtonInterface final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<UiButtonInterface>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

private:
    /// Until the lists have caught up with the finger.
    Task<> follow(CommonArgs commonArgs);

    Handle<UIButton> _button;
    TriggeredToggleableActions _actions;
    Option<TriggeredToggleableActionsInit> _running;
};

} // namespace dv::game
