#pragma once

#include "core/values/min_max.h"
#include "game/dragging/draggable.h"
#include "game/dragging/forwarding_draggable.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::game {

/// Follows where in its box a restricted draggable is.
class IRestrictedDraggableBehaviour : public Object {
public:
    /// Each from 0 to 1.
    virtual void UpdatePosition(float relativeX, float relativeY) = 0;
};

class RestrictedDraggableBehaviourEmpty final : public IRestrictedDraggableBehaviour {
public:
    void UpdatePosition(float, float) override {}
};

/// The number on a height gauge, in steps of 0.02.
class RestrictedDraggableHeightDisplay final : public IRestrictedDraggableBehaviour {
public:
    static void describe(TypeBuilder<RestrictedDraggableHeightDisplay>& type);

    void UpdatePosition(float relativeX, float relativeY) override;

private:
    Handle<TextMesh> _displayText;
    MinMaxFloat _totalHeight{0, 2.2f};
};

/// A draggable that stays within a box around a starting point, wherever the finger goes. Its facing is not saved.
class RestrictedDraggable final : public ISerializedInteractable, public ForwardingDraggable {
public:
    static void describe(TypeBuilder<RestrictedDraggable>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void ApplyPosition(Vector2 position) override;

    Vector2 GetClampedDistanceAndUpdateDragBehaviour(Vector2 curPosition, Vector2 basePosition);
    // Neither moves the object.
    void SetNewAllowedMovement(Option<MinMaxFloat> newAllowedMovementX, Option<MinMaxFloat> newAllowedMovementY);
    void SetNewStartingPoint(Transform& newStartingPoint);

private:
    void Initialize(InteractableObjectBaseInit& init) override { _draggable->initializeFor(init); }
    void onExpire() override;
    IDraggable& forwardedDraggable() const override { return *_draggable; }
    void updateBehaviour();

    Handle<Transform> _startingPoint;
    /// Offsets from that point, in world units.
    MinMaxFloat _allowedMovementX;
    MinMaxFloat _allowedMovementY;
    Owned<Draggable> _draggable = makeOwned<Draggable>();
    Owned<IRestrictedDraggableBehaviour> _dragBehaviour = makeOwned<RestrictedDraggableBehaviourEmpty>();
};

} // namespace dv::game
