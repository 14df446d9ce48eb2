/*
 * Turns the place of a transform into one number and publishes it as a condition. PostLoadInit
 * passes the property to its target, which may subscribe to whatever moves it; each such signal
 * calls UpdateDistance, and that asks the same target for a fresh number. A plain
 * TransformDistanceTarget subscribes to nothing, so there the value changes just when someone else
 * calls UpdateDistance.
 */
#include "game/zones/distance.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/objects/init_parameters.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

constexpr float DRAGGED_UPDATE_SECONDS = 0.1f;

} // namespace

void Distance::describe(TypeBuilder<Distance>& type) {
    type.field("_thisTransform", &Distance::_thisTransform).notNull();
    type.field("_otherTarget", &Distance::_otherTarget).notNull();
}

void Distance::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _otherTarget->PostLoadInit(*this, commonArgs);
}

void Distance::UpdateDistance() {
    _distanceCondition.setValue({_otherTarget->UpdateDistance(*_thisTransform), ActionApplyType::Immediate});
}

void TransformDistanceTarget::describe(TypeBuilder<TransformDistanceTarget>& type) {
    type.field("_transform", &TransformDistanceTarget::_transform).notNull();
}

float TransformDistanceTarget::UpdateDistance(const Transform& targetTransform) const {
    const Vector2 between(targetTransform.position() - _transform->position());
    // The square is kept and no root is taken: an offset of (3, 4) gives 25, not 5, so limits
    // compared with it must be squared too.
    return dot(between, between);
}

void DraggableDistanceTarget::describe(TypeBuilder<DraggableDistanceTarget>& type) {
    type.base<TransformDistanceTarget>();
    type.field("_iDraggableForwarder", &DraggableDistanceTarget::_iDraggableForwarder).notNull();
}

void DraggableDistanceTarget::PostLoadInit(Distance& distance, const PostLoadInitCommonArgs& commonArgs) {
    const Handle<IDraggable> draggable = _iDraggableForwarder->GetProperty(*commonArgs.resolver);
    if (!draggable) {
        return;
    }
    const auto measure = [distance = Handle(distance)] {
        if (distance) {
            distance->UpdateDistance();
        }
        // Tells the repeating task whether the property still exists.
        return static_cast<bool>(distance);
    };
    draggable->draggedCondition().SubscribeWithSubTracker(
        draggable->GetInit().sceneObjectTracker(), [measure](const DraggedCondition& condition, const ITracker& drag) {
            if (condition.isDragged) {
                drag.Track(ASync::EveryXSeconds(DRAGGED_UPDATE_SECONDS, measure));
            }
        });
}

float CameraViewportDistanceTarget::UpdateDistance(const Transform& targetTransform) const {
    const float x = _camera ? _camera->MainCamera().worldToViewport(targetTransform.position()).x : 0;
    // Multiplying by the absolute value keeps the sign: -0.5, left of the screen, gives -0.25, and
    // 1.5 gives 2.25. Without a camera the result is 0, the same as at the left edge.
    return x * std::abs(x);
}

void CameraViewportDistanceTarget::PostLoadInit(Distance& distance, const PostLoadInitCommonArgs& commonArgs) {
    _camera = commonArgs.cameraController();
    // The camera is stored before this, so a callback can already measure with it.
    _camera->positionRx.Subscribe(distance.owner().sceneObjectTracker(),
                                  [distance = Handle(distance)] { distance->UpdateDistance(); });
}

} // namespace dv::game
