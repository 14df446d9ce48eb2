#pragma once

// The draggables that do something other than fall when they are let go.

#include "core/collections/capped_queue.h"
#include "core/values/min_max.h"
#include "game/dragging/draggable.h"
#include "game/dragging/forwarding_draggable.h"

namespace dv::game {

class SnapperHolderForwarder;

/// Vanishes.
class DestroyableDraggable final : public Draggable {
public:
    void Fall(const FallOptions& options) override;
};

/// Glides back to a fixed place, and can be caught on its way.
class ReturnToPlaceDraggable final : public Draggable {
public:
    static void describe(TypeBuilder<ReturnToPlaceDraggable>& type);

    bool TryToPickUp(const PickUp& pickUp) override;
    void Fall(const FallOptions& options) override;

private:
    Handle<Transform> _setParent;
    Vector3 _localPosition;
    float _duration = 0;

    Tween _moveBackTween;
};

/// Goes back into its home holder, as a shower head does. Carried too far in a hand or another holder, it comes loose.
/// The object also needs a `Snapper` and, later in its list, the draggable that does the dragging.
class ReturnToSnapperHolder final : public ISerializedInteractable,
                                    public ForwardingDraggable,
                                    public IReturnsToHolder,
                                    public ICustomValidation {
public:
    static void describe(TypeBuilder<ReturnToSnapperHolder>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    ValidationErrors Validate() const override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    void Fall(const FallOptions& options) override;
    void OnDistanceConditionChange(const DistanceCondition& condition);

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    IDraggable& forwardedDraggable() const override;

    Handle<SnapperHolderForwarder> _snapperHolder;
    float _maxDistanceToUnsnap = 5;
    /// The object's first other draggable unless set.
    Handle<ISerializedInteractable> _draggable;

    Handle<ICustomSnapper> _snapper;
    CommonArgs _commonArgs;
};

/// What an `AnimatedRotationDraggable` drives.
class IReceiveDragBehaviour : public Object {
public:
    virtual void ApplyRelativeSpeed(float relativeSpeed) = 0;
};

/// Sets a float parameter of an animator.
class AnimationDragBehaviourReceiver final : public IReceiveDragBehaviour {
public:
    static void describe(TypeBuilder<AnimationDragBehaviourReceiver>& type);
    void ApplyRelativeSpeed(float relativeSpeed) override;

private:
    Handle<Animator> _animator;
    /// For the relative speeds -2 and 2.
    MinMaxFloat _maxSpeed{-4, 4};
    std::string _parameterName;
};

/// Stays where it is, like a globe: the finger's way from where it came down sets a speed, which afterwards slows to
/// an idle one in the same direction.
class AnimatedRotationDraggable final : public ISerializedInteractable, public ForwardingDraggable {
public:
    static void describe(TypeBuilder<AnimatedRotationDraggable>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override { _draggable->PostLoadInit(commonArgs); }

    bool TryToPickUp(const PickUp& pickUp) override;
    void ApplyPosition(Vector2 position) override;
    void EndInteraction(bool shouldBlockClickable) override;
    void TryCompleteFall() override {}

private:
    void Initialize(InteractableObjectBaseInit& init) override { _draggable->initializeFor(init); }
    void onExpire() override;
    IDraggable& forwardedDraggable() const override { return *_draggable; }
    void setSpeed(float speed);

    Owned<Draggable> _draggable = makeOwned<Draggable>();
    Owned<IReceiveDragBehaviour> _receiveDragBehaviour;
    MinMaxFloat _distanceForMaxSpeed{-0.7f, 0.7f};
    MinMaxFloat _maxSpeed{-3, 3};
    MinMaxFloat _defaultSpeed{-0.5f, 0.5f};

    CappedQueue<float> _previousMovements{5};
    Option<float> _lastPositionX;
    float _currentSpeed = 0;
    Disposable _slowDownDisposable;
};

/// Marks a coat hanger. It does nothing by itself.
class CoatHanger final : public ISerializedInteractable {};

class ReturnToPlaceDraggableForwarder final : public InteractableObjectPropertyForwarder<ReturnToPlaceDraggable> {};

} // namespace dv::game
