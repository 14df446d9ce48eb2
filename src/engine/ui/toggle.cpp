/*
 * Turns over a stored state at each click while it is interactable, and keeps a mark active to
 * match.
 */
#include "engine/ui/toggle.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void Toggle::describe(TypeBuilder<Toggle>& type) {
    type.base<Control>();
    type.field("isOn", &Toggle::_isOn).setter(&Toggle::setOn);
    type.field("mark", &Toggle::_mark);
}

void Toggle::setOn(bool isOn) {
    if (isOn != _isOn) {
        // The state and the mark are settled before the subscribers hear of it.
        setOnSilently(isOn);
        _changed.Push(isOn);
    }
}

void Toggle::setOnSilently(bool isOn) {
    _isOn = isOn;
    if (_mark) {
        _mark->setActive(isOn);
    }
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) {
        setOn(!_isOn);
    }
}

void Toggle::onEnable() {
    Control::onEnable();
    setOnSilently(_isOn);
}

} // namespace dv::engine
