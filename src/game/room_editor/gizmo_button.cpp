/*
 * Turns one in-game button into either an on/off toggle or a drag handle. Both routes go through
 * CommonSetup, which colours and labels the button and keeps its ray caster in the shared UI list
 * until the tracker ends. A toggle writes to the reactive value it was given and redraws itself
 * from that value, while a drag reports world-space steps through the returned stream.
 */
#include "core/types/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_image.h"
#include "game/camera/camera_controller.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/wall_parts.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void RoomEditorInGameGizmoButton::describe(TypeBuilder<RoomEditorInGameGizmoButton>& type) {
    type.base<Component>();
    type.field("_button", &RoomEditorInGameGizmoButton::_button).notNull();
    type.field("_graphicRaycaster", &RoomEditorInGameGizmoButton::_graphicRaycaster).notNull();
}

void RoomEditorInGameGizmoButton::CommonSetup(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                                              const PostLoadInitCommonArgs& commonArgs) {
    if (_button->image()) {
        _button->image()->setColor(buttonColor);
    }
    if (_button->text()) {
        _button->text()->setText(buttonText);
    }
    // The list is edited as a copy and written back with setValue, since changing the vector in
    // place would bypass the reactive value.
    const RxRef<std::vector<Handle<RayCaster>>> casters = commonArgs.initParameters->graphicRaycastersForUI;
    const Handle<RayCaster> caster = _graphicRaycaster;
    std::vector<Handle<RayCaster>> withIt = casters.value();
    withIt.push_back(caster);
    casters.setValue(std::move(withIt));
    // Captures the list and the caster instead of `this`, so the cleanup does not reach through
    // the button. std::erase drops all copies of the caster, so a button should have one live
    // setup at a time.
    tracker.Track([casters, caster] {
        if (!caster) {
            return;
        }
        std::vector<Handle<RayCaster>> without = casters.value();
        std::erase(without, caster);
        casters.setValue(std::move(without));
    });
}

void RoomEditorInGameGizmoButton::SetupToggle(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                                              const PostLoadInitCommonArgs& commonArgs, RxRef<bool> value) {
    const Handle<RoomEditorInGameGizmoButton> self(this);
    const CommonArgs args(&commonArgs);
    value.SubscribeWithSubTracker(
        tracker, [self, args, buttonColor, buttonText, value](bool on, const ITracker& untilNext) {
            if (!self || !args) {
                return;
            }
            // For the text "Grid" and a true value the label reads "Grid:" with "on" on the next
            // line. The setup is redone for a new value, under a tracker that lasts until the next
            // one.
            self->CommonSetup(buttonColor, buttonText + ":\n" + (on ? "on" : "off"), untilNext, *args);
            // The click only flips the value; the label changes when the subscription receives the
            // new value.
            self->_button->button()->onClick().Subscribe(untilNext, [value] { value.setValue(!value.value()); });
        });
}

Observable<Vector2> RoomEditorInGameGizmoButton::SetupDragging(Color buttonColor, const std::string& buttonText,
                                                               const ITracker& tracker,
                                                               const PostLoadInitCommonArgs& commonArgs) {
    CommonSetup(buttonColor, buttonText, tracker, commonArgs);
    const Subject2<Vector2> deltas;
    const Handle<Camera> camera(&commonArgs.cameraController().MainCamera());
    _button->button()->startedHoldingAt().SubscribeWithSubTracker(
        tracker, [deltas, camera](const Option<float>& heldSince, const ITracker& whileHeld) {
            if (!heldSince) {
                return;
            }
            // Shared so that the position carries over from one update to the next. Starting at
            // the press point keeps the first step from jumping.
            const auto previous = std::make_shared<Vector2>(input().pointerPosition());
            kit::ASync::onUpdate().Subscribe(whileHeld, [deltas, camera, previous] {
                if (!camera) {
                    return;
                }
                const Vector2 now = input().pointerPosition();
                // Both with this frame's camera, so that the camera moving on its own gives no delta.
                const Vector3 from = camera->screenToWorld(*previous);
                const Vector3 to = camera->screenToWorld(now);
                *previous = now;
                // Depth is dropped: a pointer moving from world (2, 1) to (2.5, 1) pushes (0.5,
                // 0), and a resting pointer pushes zero steps.
                deltas.Push(Vector2(to.x - from.x, to.y - from.y));
            });
        });
    return deltas;
}

} // namespace dv::game
