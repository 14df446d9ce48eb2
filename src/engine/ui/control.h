#pragma once

#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_rect.h"

namespace dv::engine {

class Graphic;

/// What buttons and toggles share: they can be switched off, and tint a graphic while they are held or off.
class Control : public UiComponent, public HoverHandler, public PressHandler {
public:
    static void describe(TypeBuilder<Control>& type);

    /// Whether it reacts: its own switch and those of the canvas groups around it are on.
    bool isInteractable() const;
    void setInteractable(bool interactable) { _interactable = interactable; }
    /// Whether a finger that pressed it is still on it.
    bool isPressed() const { return (_holding & _hovering) != 0; }

    void onPointerEnter(const PointerEvent& event) override;
    void onPointerExit(const PointerEvent& event) override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

protected:
    void onEnable() override;
    void onAfterUpdate() override;
    void onDisable() override;

private:
    Graphic* tintedGraphic() const;
    Color wantedTint() const;

    bool _interactable = true;
    /// By default, the graphic on its own object.
    Handle<Graphic> _graphic;
    Color _pressedTint{0.85f, 0.85f, 0.85f};
    Color _disabledTint{1, 1, 1, 0.5f};

    /// One bit for each finger.
    unsigned _holding = 0;
    unsigned _hovering = 0;
};

} // namespace dv::engine
