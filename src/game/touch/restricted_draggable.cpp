/*
 * Keeps a dragged object inside a box around a starting point and tells a behaviour where in that
 * box it is. A requested position becomes an offset from the base, is clamped on each axis, is
 * reported as two fractions and then goes to the inner draggable. Loading and changes to the
 * limits or the starting point go through updateBehaviour, which only refreshes the behaviour.
 */
#include "game/touch/restricted_draggable.h"

#include "core/types/type_builder.h"
#include "engine/text/text_mesh.h"

namespace dv::game {

void RestrictedDraggableHeightDisplay::describe(TypeBuilder<RestrictedDraggableHeightDisplay>& type) {
    type.field("_displayText", &RestrictedDraggableHeightDisplay::_displayText).notNull();
    type.field("_totalHeight", &RestrictedDraggableHeightDisplay::_totalHeight);
}

void RestrictedDraggableHeightDisplay::UpdatePosition(float, float relativeY) {
    constexpr float STEPS_PER_UNIT = 50;
    // With the default range of 0 to 2.2, a relativeY of 0.33 gives 0.726; times 50 that is 36.3,
    // which rounds to 36 and is shown as 0.72.
    const float height = std::nearbyint(_totalHeight.Lerp(relativeY) * STEPS_PER_UNIT) / STEPS_PER_UNIT;
    _displayText->setText(format("{:.2f}", height));
}

void RestrictedDraggable::describe(TypeBuilder<RestrictedDraggable>& type) {
    type.field("_startingPoint", &RestrictedDraggable::_startingPoint).notNull();
    type.field("_allowedMovementX", &RestrictedDraggable::_allowedMovementX);
    type.field("_allowedMovementY", &RestrictedDraggable::_allowedMovementY);
    type.field("_draggable", &RestrictedDraggable::_draggable).notNull();
    type.field("_dragBehaviour", &RestrictedDraggable::_dragBehaviour).notNull();
}

void RestrictedDraggable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _draggable->PostLoadInit(commonArgs);
    updateBehaviour();
}

void RestrictedDraggable::onExpire() {
    if (_draggable) {
        _draggable->expire();
    }
}

void RestrictedDraggable::ApplyPosition(Vector2 position) {
    // The draggable's current offset is part of the base, so the box is shifted by it, and the
    // clamped offset is added to that same base.
    const Vector2 base = Vector2(_startingPoint->position()) + _draggable->currentOffset();
    _draggable->ApplyPosition(base + GetClampedDistanceAndUpdateDragBehaviour(position, base));
}

Vector2 RestrictedDraggable::GetClampedDistanceAndUpdateDragBehaviour(Vector2 curPosition, Vector2 basePosition) {
    // With limits of -1 to 2 on x and a base at 5, a position of 9 gives an offset of 4, clamped
    // to 2. The behaviour then gets 1 for x, and ApplyPosition passes on 7.
    const Vector2 offset(_allowedMovementX.Clamp(curPosition.x - basePosition.x),
                         _allowedMovementY.Clamp(curPosition.y - basePosition.y));
    _dragBehaviour->UpdatePosition(_allowedMovementX.InverseLerp(offset.x), _allowedMovementY.InverseLerp(offset.y));
    return offset;
}

void RestrictedDraggable::SetNewAllowedMovement(Option<MinMaxFloat> newAllowedMovementX,
                                                Option<MinMaxFloat> newAllowedMovementY) {
    // None keeps the present limits of that axis, so one axis can be changed alone.
    _allowedMovementX = newAllowedMovementX.GetOrElse(_allowedMovementX);
    _allowedMovementY = newAllowedMovementY.GetOrElse(_allowedMovementY);
    updateBehaviour();
}

void RestrictedDraggable::SetNewStartingPoint(Transform& newStartingPoint) {
    _startingPoint = newStartingPoint;
    updateBehaviour();
}

void RestrictedDraggable::updateBehaviour() {
    // Called only for its report to the behaviour. The clamped offset is dropped, so an object
    // outside new limits stays where it is while the behaviour is told of the nearest edge.
    GetClampedDistanceAndUpdateDragBehaviour(Vector2(GetTransform().position()), Vector2(_startingPoint->position()));
}

} // namespace dv::game
