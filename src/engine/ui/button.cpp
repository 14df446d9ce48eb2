/*
 * Passes a pointer click on to the authored calls and the subscribers, and drops it while the
 * control is not interactable.
 */
#include "engine/ui/button.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void Button::describe(TypeBuilder<Button>& type) {
    type.base<Control>();
    type.field("onClick", &Button::_onClick);
}

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) {
        _onClick.invoke();
        _clicked.Push();
    }
}

} // namespace dv::engine
