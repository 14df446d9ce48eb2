#pragma once

// How authored data points at things that are tapped.

#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_part.h"
#include "game/clickables/toggle_clickable.h"
#include "game/food/burner_control.h"
#include "game/objects/forwarders.h"

namespace dv::game {

/// The toggle inside a `ToggleClickDraggable` comes first, then a burner's knob, then a plain one.
class ToggleClickableForwarder final : public CustomInteractableObjectForwarder<ToggleClickable> {
public:
    Handle<ToggleClickable> GetProperty() const override {
        const auto carried =
            CustomInteractableObjectForwarder<ToggleClickDraggable>::GetPropertyStatic(Holder(), false);
        if (carried) {
            return carried->toggleClickable();
        }
        const auto burner = BurnerControlForwarder::GetPropertyStatic(Holder(), false);
        return burner ? Handle(burner->toggleClickable()) : GetPropertyStatic(Holder(), true);
    }
};

class ClickDraggableForwarder final : public CustomInteractableObjectForwarder<ClickDraggable> {};

/// Beside a clickable part it stands for that part's clickable, and otherwise for the object's.
class IClickableForwarder final : public InteractableObjectPropertyForwarder<IClickable> {
public:
    Handle<IClickable> GetProperty(ObjectResolver& resolver) const override {
        const auto* part = sceneObject().component<ClickablePart>();
        return part ? Handle<IClickable>(part->clickActions())
                    : InteractableObjectPropertyForwarder::GetProperty(resolver);
    }
};

class ClickableForwarder final : public CustomInteractableObjectForwarder<Clickable> {};
class ToggleClickDraggableForwarder final : public CustomInteractableObjectForwarder<ToggleClickDraggable> {};

} // namespace dv::game
