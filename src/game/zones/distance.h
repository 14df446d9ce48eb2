#pragma once

#include "game/dragging/draggable.h"
#include "game/states/condition_records.h"

namespace dv::game {

class Distance;

/// What a distance is measured to.
class IDistanceTarget : public Object {
public:
    virtual float UpdateDistance(const Transform& targetTransform) const = 0;
    /// Lets a target that moves by itself keep the property up to date.
    virtual void PostLoadInit(Distance& distance, const PostLoadInitCommonArgs& commonArgs) {}
};

/// Tells object states how far a point of its object is from something. Nothing of it is saved.
class Distance final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<Distance>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// Whoever moves the object calls this.
    void UpdateDistance();
    RxVal<DistanceCondition> distanceCondition() const { return _distanceCondition; }

private:
    Handle<Transform> _thisTransform;
    Owned<IDistanceTarget> _otherTarget;

    RxRef<DistanceCondition> _distanceCondition{DistanceCondition{0, ActionApplyType::ImmediateInitialState}};
};

/// The squared distance to a transform, in x and y.
class TransformDistanceTarget : public IDistanceTarget {
public:
    static void describe(TypeBuilder<TransformDistanceTarget>& type);

    float UpdateDistance(const Transform& targetTransform) const override;

private:
    Handle<Transform> _transform;
};

/// The same for a point of another object, measured ten times a second while that is dragged.
class DraggableDistanceTarget final : public TransformDistanceTarget {
public:
    static void describe(TypeBuilder<DraggableDistanceTarget>& type);

    void PostLoadInit(Distance& distance, const PostLoadInitCommonArgs& commonArgs) override;

private:
    Handle<IDraggableForwarder> _iDraggableForwarder;
};

/// The signed square of the place across the screen, which is 0 at the left edge and 1 at the right.
class CameraViewportDistanceTarget final : public IDistanceTarget {
public:
    float UpdateDistance(const Transform& targetTransform) const override;
    void PostLoadInit(Distance& distance, const PostLoadInitCommonArgs& commonArgs) override;

private:
    Handle<CameraControllerInit> _camera;
};

} // namespace dv::game
