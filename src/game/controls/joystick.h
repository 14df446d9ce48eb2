#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "game/actions/triggered_actions.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class UiRect;
}

namespace dv::game {

/// A stick on a machine. It gives a direction with each component from -1 to 1.
class Joystick final : public Component, public PressHandler, public DragHandler {
public:
    /// A bar from the middle to the knob.
    struct VisualToStretchData {
        static void describe(TypeBuilder<VisualToStretchData>& type);

        Handle<UiRect> visual;
        Handle<UiRect> endPoint;
    };

    static void describe(TypeBuilder<Joystick>& type);

    RxVal<Vector2> direction() const { return _direction; }
    void SetDataFromSave(Vector2 savedDirection) { _direction.setValue(savedDirection); }
    /// No action runs before this, which runs those for the direction that it has by then.
    void PostLoadInit(const PostLoadInitCommonArgs& postLoadInitCommonArgs);

    void onPointerDown(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void onDragBegin(const PointerEvent& event) override { onDrag(event); }
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;

private:
    void onWake() override;
    void onUpdate() override;
    Camera& camera();
    void run(TriggeredActionsWithTarget& actions);

    Handle<UiRect> _joystick;
    Handle<UiRect> _bounds;
    Option<VisualToStretchData> _visualToStretch;
    bool _clampVisualTo1 = false;
    /// Released nearer to the middle than this, it springs back.
    Option<float> _returnToCenterMaxDistance;
    StateToggleBool _onDrag;
    float _dragActionsThreshold = 0.1f;
    TriggeredActionsWithTarget _onDragActions;
    TriggeredActionsWithTarget _onStartDragActions;
    TriggeredActionsWithTarget _onEndDragActions;
    TriggeredActionsWithTarget _onNonDefaultDirection;
    TriggeredActionsWithTarget _onDefaultDirection;

    CommonArgs _postLoadInitCommonArgs;
    Handle<Camera> _camera;
    RxRef<Vector2> _direction;
    Option<Vector2> _previousDragPosition;
};

} // namespace dv::game
