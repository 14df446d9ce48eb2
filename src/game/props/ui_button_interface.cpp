/*
 * Keeps an object's action lists in step with a button. Each change of the button starts `follow`,
 * which needs `_running` to be set first.
 */
#include "game/props/ui_button_interface.h"

#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {

void UiButtonInterface::describe(TypeBuilder<UiButtonInterface>& type) {
    type.field("_button", &UiButtonInterface::_button).notNull();
    type.field("_actions", &UiButtonInterface::_actions);
}

void UiButtonInterface::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _running = _actions.Initialize(owner().audio());
    _button->isPressed().Subscribe(owner().sceneObjectTracker(),
                                   [this, args = CommonArgs(commonArgs)] { follow(args).forget(); });
}

Task<> UiButtonInterface::follow(CommonArgs commonArgs) {
    // The button is read again on each pass, so a release during the pressed list is picked up
    // when that list ends. Owner and button are tested again too, as either may go during the
    // wait.
    while (hasOwner() && _button &&
           co_await _running->InvokeSpecificAction(_button->isPressed().value(), *commonArgs, false) !=
               InvocationResult::DidNotStart) {
    }
}

} // namespace dv::game
