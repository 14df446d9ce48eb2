/*
 * Gives a drag other endings than a fall: the object is destroyed, glides to a fixed place, snaps
 * back into its home holder, or stays put while its animation slows down. Two of the classes
 * derive from Draggable and replace its Fall; ReturnToSnapperHolder and AnimatedRotationDraggable
 * forward what they don't change to a second draggable. ReturnToSnapperHolder finds its partners
 * in Initialize and its arguments in PostLoadInit, and its Fall does nothing before both have run.
 * AnimatedRotationDraggable sends every speed through setSpeed to its receiver, both during the
 * drag and in the routine that follows it.
 */
#include "game/dragging/draggable_variants.h"

#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/loop/clocks.h"
#include "engine/tween/tweens.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/zones/distance.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

/// Speed lost in a second.
constexpr float SLOW_DOWN_RATE = 0.5f;

} // namespace

// Replaces the fall altogether, so no fall tween is made here. Without an owner or its resolver
// the object can't be destroyed; it then stays where it was let go and an error is logged.
void DestroyableDraggable::Fall(const FallOptions&) {
    const Handle<ObjectResolver> resolver = hasOwner() ? owner().maybeObjectResolver() : nullptr;
    if (resolver) {
        Spawning::Destroy(owner(), *resolver, Spawning::DeletePurpose::Destroy, 0);
    } else {
        Log::Error("Destroy failed. Trying to destroy object that is not registered");
    }
}

void ReturnToPlaceDraggable::describe(TypeBuilder<ReturnToPlaceDraggable>& type) {
    type.base<Draggable>();
    // May be left empty; Fall then glides within whatever parent the object has at that moment.
    type.field("_setParent", &ReturnToPlaceDraggable::_setParent);
    type.field("_localPosition", &ReturnToPlaceDraggable::_localPosition);
    type.field("_duration", &ReturnToPlaceDraggable::_duration);
}

bool ReturnToPlaceDraggable::TryToPickUp(const PickUp& pickUp) {
    // A glide that is still running would go on writing the local position and pull the object
    // away from the finger.
    _moveBackTween.kill();
    return Draggable::TryToPickUp({pickUp.ray, pickUp.raycastHits, pickUp.fingerIdx, pickUp.isImmediately});
}

void ReturnToPlaceDraggable::Fall(const FallOptions&) {
    // The parent has to change before the tween starts, because _localPosition is measured in that
    // parent's space.
    if (_setParent) {
        SetParentAdvanced(GetTransform(), _setParent.get());
    }
    // A second Fall may come while the first glide still runs. Two tweens would both write the
    // position, so the old one goes first.
    _moveBackTween.kill();
    _moveBackTween = tweenLocalPosition(GetTransform(), _localPosition, _duration);
}

void ReturnToSnapperHolder::describe(TypeBuilder<ReturnToSnapperHolder>& type) {
    type.field("_snapperHolder", &ReturnToSnapperHolder::_snapperHolder).notNull();
    type.field("_maxDistanceToUnsnap", &ReturnToSnapperHolder::_maxDistanceToUnsnap);
    // Optional, unlike the holder: Initialize fills it in when it is empty.
    type.field("_draggable", &ReturnToSnapperHolder::_draggable);
}

ValidationErrors ReturnToSnapperHolder::Validate() const {
    // An empty _draggable passes, since Initialize looks for one. A set one must be a different
    // property and must itself be draggable, or forwarding to it can't work.
    if (_draggable && (_draggable == this || !_draggable.as<IDraggable>())) {
        return {{"ReturnToSnapperHolder: _draggable must be another draggable property.",
                 ErrorCategory::Critical_BadSetup}};
    }
    return {};
}

void ReturnToSnapperHolder::Initialize(InteractableObjectBaseInit& init) {
    _snapper = init.GetProperty<Snapper>();
    if (!_snapper) {
        Log::Error("ReturnToSnapperHolder: InteractableObject has no property of type Snapper!", Handle(init));
    }
    for (const Handle<IDraggable>& other : init.HasProperties<IDraggable>()) {
        // Takes the first draggable that isn't this one. Once _draggable is filled, here or in the
        // setup, later candidates are passed over.
        if (_draggable.isEmpty() && other != this) {
            _draggable = other.as<ISerializedInteractable>();
        }
    }
}

IDraggable& ReturnToSnapperHolder::forwardedDraggable() const {
    // Forwarding to itself would recurse without end, so a wrong setup that got past Validate
    // stops here with an exception.
    if (_draggable == this) {
        throw std::logic_error("ReturnToSnapperHolder: _draggable must be another draggable property.");
    }
    return *_draggable.as<IDraggable>();
}

void ReturnToSnapperHolder::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Has to be stored before the Fall below, which does nothing without it.
    _commonArgs = commonArgs;
    // An object that was loaded outside any holder goes home at once, without an animation. One
    // that is already snapped, at home or elsewhere, is left there.
    if (_snapper && !_snapper->IsSnapped()) {
        Fall({.immediately = true});
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    if (const auto& editor = commonArgs.initParameters->roomEditorStateForThisLocation) {
        // Blocks dragging while the room editor is open, under a key of its own so that other
        // blocks are untouched. Where the location has no editor state there is nothing to follow.
        editor->isOpen().Subscribe(
            tracker, [this](bool open) { owner().GetProperty<IDraggable>()->SetBlockedState("roomEditor", open); });
    }
    if (const auto distance = owner().GetProperty<Distance>()) {
        distance->distanceCondition().Subscribe(
            tracker, [this](const DistanceCondition& condition) { OnDistanceConditionChange(condition); });
    }
}

// Falling here means snapping to the home holder. If the home, the snapper or the common arguments
// are lacking, the object stays where it is; there is no ordinary fall to take over.
void ReturnToSnapperHolder::Fall(const FallOptions& options) {
    const Handle<SnapperHolder> home = _snapperHolder->GetProperty();
    if (home && _snapper && _commonArgs) {
        SnappingExts::TrySnappingSomethingOnIt(
            *home, *_snapper, *_commonArgs, {.isUserAction = options.isUserAction, .isImmediate = options.immediately});
    }
}

void ReturnToSnapperHolder::OnDistanceConditionChange(const DistanceCondition& condition) {
    // Compares squares, which saves a root: with the default 5, a squared distance of 25 is still
    // near enough and 25.1 is too far.
    if (!(condition.sqrMagnitude > _maxDistanceToUnsnap * _maxDistanceToUnsnap)) {
        return;
    }
    // A hand is looked at first, and there the object is unsnapped without the fall that the other
    // branch asks for.
    if (const auto handHeld = owner().GetProperty<IHandHeld>(); handHeld && handHeld->IsHandHeldSnapped()) {
        SnappingExts::UnsnapThisFromEverything(owner());
    } else if (const auto snap = _snapper ? _snapper->IsSnapped() : None;
               snap && snap->snappedTo != _snapperHolder->GetProperty()) {
        // Reached when the object sits in a holder other than its home. At home it stays whatever
        // the distance, and an object that is snapped to nothing is left alone too.
        SnappingExts::UnsnapThisFromEverythingAndFall(owner());
    }
}

void AnimationDragBehaviourReceiver::describe(TypeBuilder<AnimationDragBehaviourReceiver>& type) {
    type.field("_animator", &AnimationDragBehaviourReceiver::_animator).notNull();
    type.field("_maxSpeed", &AnimationDragBehaviourReceiver::_maxSpeed);
    type.field("_parameterName", &AnimationDragBehaviourReceiver::_parameterName).nonEmpty();
}

void AnimationDragBehaviourReceiver::ApplyRelativeSpeed(float relativeSpeed) {
    // With the default range of -4 to 4, a relative speed of 1 becomes 2, and 3 is clamped to 2
    // and becomes 4. Callers may therefore pass speeds beyond 2; they just have no further effect.
    _animator->setFloat(_parameterName, RemapClamped(relativeSpeed, -2, 2, _maxSpeed.min, _maxSpeed.max));
}

void AnimatedRotationDraggable::describe(TypeBuilder<AnimatedRotationDraggable>& type) {
    type.field("_draggable", &AnimatedRotationDraggable::_draggable).notNull();
    type.field("_receiveDragBehaviour", &AnimatedRotationDraggable::_receiveDragBehaviour).notNull();
    type.field("_distanceForMaxSpeed", &AnimatedRotationDraggable::_distanceForMaxSpeed);
    type.field("_maxSpeed", &AnimatedRotationDraggable::_maxSpeed);
    type.field("_defaultSpeed", &AnimatedRotationDraggable::_defaultSpeed);
}

// Marks the inner draggable as dragged without calling its TryToPickUp, and keeps the finger's x
// as the zero point for the whole drag. It never refuses a finger.
bool AnimatedRotationDraggable::TryToPickUp(const PickUp& pickUp) {
    _draggable->SetIsDragged(true, pickUp.isImmediately);
    _lastPositionX = pickUp.ray.origin.x;
    return true;
}

void AnimatedRotationDraggable::ApplyPosition(Vector2 position) {
    // The routine from the last release would otherwise go on pulling the speed towards idle
    // against the finger.
    _slowDownDisposable.Dispose();
    if (_lastPositionX) {
        // The distance is taken from where the finger came down, not from the last frame, so a
        // finger held still off to one side keeps its speed. Left of the start counts as positive.
        _previousMovements.Add(*_lastPositionX - position.x);
    } else {
        _lastPositionX = position.x;
    }
    const std::deque<float>& movements = _previousMovements.GetValues();
    // The queue is empty when this call has just set the zero point, and dividing by its size
    // would then fail.
    const float average = movements.empty() ? 0
                                            : std::accumulate(movements.begin(), movements.end(), 0.f) /
                                                  static_cast<float>(movements.size());
    // Maps the clamped average from -1..1 to 0..1 and picks a speed between the two ends. With the
    // defaults, an average of 0 gives 0.5 and speed 0; an average of 0.5 gives 0.75 and speed 1.5.
    setSpeed(_maxSpeed.Lerp((_distanceForMaxSpeed.Clamp(average) + 1) / 2));
}

void AnimatedRotationDraggable::EndInteraction(bool) {
    _slowDownDisposable.Dispose();
    // Keeps the direction of the spin. A speed of exactly 0 counts as backwards and drifts to the
    // minimum.
    const float idleSpeed = _currentSpeed > 0 ? _defaultSpeed.max : _defaultSpeed.min;
    _slowDownDisposable = ASync::EveryFrame([self = Handle(this), idleSpeed] {
        // Changes by 0.5 a second whatever the frame rate: from 1.5 down to an idle 0.5 takes two
        // seconds. A speed below idle, such as 0.2, rises to it instead.
        self->setSpeed(MoveTowards(self->_currentSpeed, idleSpeed, SLOW_DOWN_RATE * clocks().deltaTime()));
        return !Approximately(self->_currentSpeed, idleSpeed);
    });
    // Old distances belong to the old zero point and would distort the average of the next drag.
    _previousMovements.Clear();
    _draggable->EndInteraction(false);
}

// Stops the routine, which works on this object, and then expires the inner draggable, which this
// object made and owns.
void AnimatedRotationDraggable::onExpire() {
    _slowDownDisposable.Dispose();
    if (_draggable) {
        _draggable->expire();
    }
}

// Every change of speed goes through here, so that _currentSpeed, from which the slow-down starts,
// agrees with what the receiver was last told.
void AnimatedRotationDraggable::setSpeed(float speed) {
    _currentSpeed = speed;
    _receiveDragBehaviour->ApplyRelativeSpeed(speed);
}

} // namespace dv::game
