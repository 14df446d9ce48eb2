#pragma once

// How authored data points at things that are tapped.

#include "game/clickables/click_draggable.h"
#include "game/clickables/toggle_clickable.h"
#include "game/objects/forwarders.h"

namespace dv::game {

class ToggleClickableForwarder final : public CustomInteractableObjectForwarder<ToggleClickable> {};
class ClickDraggableForwarder final : public CustomInteractableObjectForwarder<ClickDraggable> {};
class IClickableForwarder final : public InteractableObjectPropertyForwarder<IClickable> {};

} // namespace dv::game
