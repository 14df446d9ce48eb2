/*
 * Pointer events set and clear one bit per finger in two masks, and a control counts as pressed
 * while some finger has its bit in both. From that and the interactable state the wanted tint is
 * chosen anew after each update, and the graphic's tint glides towards it. Enabling sets the tint
 * at once; disabling clears both masks and restores white.
 */
#include "engine/ui/control.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace dv::engine {

namespace {

/// The share of the way to the wanted tint that is left after a second.
constexpr float TINT_LAG = 1e-12f;

// Finger ids must not be negative and must stay below the bit width of unsigned, or the shift is
// undefined.
unsigned bitOf(const PointerEvent& event) {
    return 1u << event.fingerId;
}

} // namespace

void Control::describe(TypeBuilder<Control>& type) {
    type.base<Component>();
    type.field("interactable", &Control::_interactable);
    type.field("graphic", &Control::_graphic);
    type.field("pressedTint", &Control::_pressedTint);
    type.field("disabledTint", &Control::_disabledTint);
}

bool Control::isInteractable() const {
    return _interactable &&
           std::ranges::none_of(sceneObject().componentsInParents<CanvasGroup>(), [](const CanvasGroup* group) {
               return group->isEnabled() && !group->isInteractable();
           });
}

void Control::onPointerEnter(const PointerEvent& event) {
    _hovering |= bitOf(event);
}

void Control::onPointerExit(const PointerEvent& event) {
    _hovering &= ~bitOf(event);
}

void Control::onPointerDown(const PointerEvent& event) {
    _holding |= bitOf(event);
}

void Control::onPointerUp(const PointerEvent& event) {
    _holding &= ~bitOf(event);
}

void Control::onEnable() {
    if (Graphic* graphic = tintedGraphic()) {
        graphic->setTint(wantedTint());
    }
}

void Control::onAfterUpdate() {
    if (Graphic* graphic = tintedGraphic()) {
        // The power makes the glide independent of the frame rate: at 60 frames a second,
        // 1e-12^(1/60) leaves about 63% of the difference after each frame.
        graphic->setTint(Lerp(wantedTint(), graphic->tint(), std::pow(TINT_LAG, clocks().unscaledDeltaTime())));
    }
}

void Control::onDisable() {
    _holding = 0;
    _hovering = 0;
    if (Graphic* graphic = tintedGraphic()) {
        graphic->setTint(Color::white());
    }
}

Graphic* Control::tintedGraphic() const {
    return _graphic ? _graphic.get() : sceneObject().component<Graphic>();
}

Color Control::wantedTint() const {
    // Being off wins over being pressed.
    return !isInteractable() ? _disabledTint : isPressed() ? _pressedTint : Color::white();
}

} // namespace dv::engine
