// From the pick-up until the finger lets go.

#include "engine/collision/collider.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/dragging/carried_objects.h"
#include "game/dragging/drag_traits.h"
#include "game/dragging/draggable.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/re_snap_union.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/surfaces/surface_interface.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/distance.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

/// A holder that is turned by more degrees than this counts as tilted.
constexpr float TILTED_HOLDER = 5;
/// Degrees in one frame: less is no turn, and more is followed at once.
constexpr float SMALLEST_TURN = 0.01f;
constexpr float SUDDEN_TURN = 20;
constexpr float SQR_ANCHORED_DISTANCE = 0.1f;
/// A grip that is nearer to the finger spins nothing.
constexpr float SMALLEST_PULL = 0.01f;
/// A pose that moves the grabbed point less than this in a frame has stopped changing.
constexpr float SQR_STEADY_GRIP = 0.005f * 0.005f;
/// Frames that the grabbed point holds still before the pose counts as taken.
constexpr int STEADY_FRAMES = 10;
/// A pose that is still changing by then is followed no further.
constexpr float POSE_CHANGE_SECONDS = 1.5f;
/// Let go sooner, as by a finger that only nudges her along her bed, she is let go from where she lay.
constexpr float NUDGE_SECONDS = 0.2f;

} // namespace

bool Draggable::TryToPickUp(const PickUp& pickUp) {
    InteractableObjectBaseInit& init = owner();
    Option<ReSnapUnion> place = ReSnapUnion::Create(init, false);
    // Taken on its way down onto a surface, it does not lie there yet: its place there is where its fall was to end.
    // Where it was caught, it would hang in the air when only tapped, and off the end of a top that it fell in along.
    if (const ReSnapUnion::Surface* falling = place ? place->AsSurface() : nullptr) {
        if (const Option<Vector2> end = fallEnd()) {
            place = ReSnapUnion(ReSnapUnion::Surface{falling->surface, *end});
        }
    }
    _previousSnapLocation = place ? std::make_shared<const ReSnapUnion>(*place) : nullptr;
    const ReSnapUnion::Surface* lay = place ? place->AsSurface() : nullptr;
    _surfaceWhenTaken = lay && lay->surface ? Some(whereItStands(*lay->surface)) : None;
    SetIsDragged(true, pickUp.isImmediately);
    init.TrySurfaceUnsnap();
    endPickUpJobs();
    HandleCurrentOffsetSetting(pickUp.ray.origin);
    // What lies beyond its cord's reach, as where a hand took it or what it lay on was moved, is not pulled there
    // by the finger: it goes with the finger no farther off than it lay, and the cord holds it once it is within.
    _fallsOnItsCord = false;
    if (const Option<float> distance = distanceFromTheCord()) {
        _carriedReach = std::max(_limitDistance->maxDistance, *distance);
    }
    keepGripThroughPoseChange(pickUp);
    if (pickUp.playPickUpSound) {
        playSound(_pickUpAudioPlayer, _pickUpAudio);
    }
    _lastPosition = XY(pickUp.ray.origin);
    _inertiaData.Populate({});
    if (!init.doNotSort() && pickUp.emitPickUpEvent && _commonArgs) {
        _commonArgs->sortingEventHandler->onPickUp.Push({&init, this});
    }
    _fallTweenX.kill();
    _fallTweenY.kill();

    _stackSway.Dispose();
    if (!_commonArgs || !_commonArgs->roomEditorIsOpen()) {
        _stackSway = AddStackSwayingEffect(init);
    }
    _distanceWatch.Dispose();
    _distanceWatch = HandleDistanceLimit(*this);
    if (_commonArgs) {
        _nestedMarking = ChangeLayerOfPickedUpObjects(init, *_commonArgs->resolver);
    }
    return true;
}

void Draggable::HandleCurrentOffsetSetting(Vector3 finger) {
    _offsetTween.kill();
    _currentOffset = XY(finger - draggingTransform->position());
    if (needsReanchoring()) {
        reanchor(finger);
    } else {
        lift();
    }
}

bool Draggable::needsReanchoring() const {
    if (const auto states = owner().GetProperty<IHasDefaultRotation>(); states && states->HasDefaultRotation()) {
        return true;
    }
    const auto snapper = owner().GetProperty<ICustomSnapper>();
    const Option<SnapperData> snap = snapper ? snapper->IsSnapped() : None;
    if (!snap || !snap->snappedTo) {
        return false;
    }
    // A holder may keep each kind of thing under a parent of its own, so it is asked for this one's.
    const Handle<Transform> custom = snap->pair.customHolderSnapParent();
    const Transform& parent = custom ? *custom : snap->snappedTo->GetSnapParent(&owner());
    return std::abs(DeltaAngle(parent.eulerAngles().z, 0)) > TILTED_HOLDER;
}

void Draggable::reanchor(Vector3 finger) {
    const auto anchored = [this, finger, grip = finger - draggingTransform->position()] {
        return XY(finger - draggingTransform->transformDirection(grip));
    };
    const auto approach = [this, finger, anchored](float step) {
        const Vector2 position = Lerp(XY(draggingTransform->position()), anchored(), step);
        SetWorldPosition2D(*draggingTransform, position);
        _currentOffset = XY(finger) - position;
    };
    approach(1);

    const auto follow = [this, anchored, approach, lastAngle = std::numeric_limits<float>::max()]() mutable {
        _overrideDraggedPosition = true;
        const float angle = draggingTransform->eulerAngles().z;
        if (const float turn = std::abs(angle - lastAngle); turn > SMALLEST_TURN) {
            lastAngle = angle;
            approach(turn > SUDDEN_TURN ? 1 : 0.5f);
        } else if (SqrMagnitude(XY(draggingTransform->position()) - anchored()) > SQR_ANCHORED_DISTANCE) {
            approach(0.5f);
        } else {
            approach(1);
            _overrideDraggedPosition = false;
            _reanchoring.Dispose();
            if (IsDragged()) {
                lift();
            }
        }
    };
    _reanchoring = ASync::onLateUpdate().Subscribe(owner().sceneObjectTracker(), follow);
}

// Somebody taken out of a bed stops lying and hangs from the finger. Her new pose moves the part that the finger took,
// her face say, well away from where it lay beside her middle, so the finger keeps that point of her while her pose
// changes, as it keeps the grip of a turned thing above. A finger that only nudges her along her bed lets her go before
// she is moved. She lies where the point lies no higher above her pivot than her middle: sitting or standing, her face
// is above it.
void Draggable::keepGripThroughPoseChange(const PickUp& pickUp) {
    InteractableObjectBaseInit& init = owner();
    if (!init.isCharacter() || !_previousSnapLocation || !_previousSnapLocation->AsHolder() || needsReanchoring() ||
        isInGravityChamber()) {
        return;
    }
    const auto forwarders = specificTriggerForwarders();
    if (!forwarders) {
        return;
    }
    Handle<Transform> part;
    for (const RayHit& hit : pickUp.raycastHits) {
        TriggerForwarder* forwarder =
            hit.collider ? hit.collider->sceneObject().component<TriggerForwarder>() : nullptr;
        if (forwarder && std::ranges::find(*forwarders, Handle<TriggerForwarder>(forwarder)) != forwarders->end()) {
            part = &forwarder->transform();
            break;
        }
    }
    if (!part || part == draggingTransform) {
        return;
    }
    const float middle = init.currentSortingData().localCollisionCenterOffset2D().y * init.transform().lossyScale().y;
    if (pickUp.ray.origin.y - draggingTransform->position().y > middle) {
        return;
    }
    const Vector3 grip = part->inverseTransformPoint(pickUp.ray.origin);
    // Where the grabbed point is from her pivot in the pose of the moment.
    const auto pose = [this, part, grip] { return XY(part->transformPoint(grip) - draggingTransform->position()); };
    const auto follow = [this, part, pose, last = pose(), steady = 0, seconds = 0.f]() mutable {
        if (!part) {
            _poseGrip.Dispose();
            return;
        }
        seconds += clocks().deltaTime();
        const Vector2 now = pose();
        steady = SqrMagnitude(now - std::exchange(last, now)) < SQR_STEADY_GRIP ? steady + 1 : 0;
        if (seconds < NUDGE_SECONDS) {
            return;
        }
        // She comes after the point by halves, and then follows it as her pose goes on changing.
        _currentOffset = SqrMagnitude(now - _currentOffset) > SQR_STEADY_GRIP ? Lerp(_currentOffset, now, 0.5f) : now;
        if ((steady >= STEADY_FRAMES && _currentOffset == now) || seconds > POSE_CHANGE_SECONDS) {
            _currentOffset = now;
            _poseGrip.Dispose();
        }
        SetWorldPosition2D(*draggingTransform, ClampPosition(_lastPosition) - _currentOffset);
    };
    _poseGrip = ASync::onLateUpdate().Subscribe(init.sceneObjectTracker(), follow);
}

void Draggable::lift() {
    if (const Option<float> scale = scaleOnPickUp(); scale && IsInteractable()) {
        setTargetScale(scale, ScaleTweenPriority::Draggable);
    }
    TryDoOffsetTween();
}

void Draggable::TryDoOffsetTween() {
    const OffsetSettings& settings = *offsetSettings();
    if (!settings.applyOffsetWhenDragging || isInGravityChamber()) {
        return;
    }
    const SortingData& footprint = owner().currentSortingData();
    const Vector2 center =
        XY(footprint.localVisualBoundsCenterOffset() * owner().getTransform().GetWorldScaleForXFlipping());
    const Vector2 lowerEdge = center - Vector2(0, footprint.visualBoundsSize().y / 2);
    const Vector2 target =
        lowerEdge * scaleOnPickUp().GetOrElse(1) - Vector2(settings.horizontalOffset, settings.verticalOffset);
    _offsetTween =
        tweenValue<Vector2>([this] { return _currentOffset; }, [this](Vector2 offset) { _currentOffset = offset; },
                            target, settings.offsetDuration)
            .ease(settings.offsetCurve)
            .linkTo(*this);
}

void Draggable::CalculateInertia(Vector2 step) {
    _inertiaData.Add(step);
    _inertiaRx.setValue(_inertiaData.average());
}

void Draggable::ApplyPosition(Vector2 position) {
    if (_overrideDraggedPosition || (_commonArgs && _commonArgs->roomEditorIsOpen() && !IsDragged())) {
        return;
    }
    const Vector2 step = position - std::exchange(_lastPosition, position);
    CalculateInertia(step);
    if (_flipWhenDragging) {
        FlipIfNeeded(step.x);
    }
    if (_maybeInertiaEffectReceiver && _maybeInertiaEffectReceiver->applyEffectWhileDragging()) {
        _maybeInertiaEffectReceiver->ApplyEffect(step, (step.x > 0) - (step.x < 0), isFlipped(), _invert);
    }

    const Vector2 target = ClampPosition(position);
    if (isInGravityChamber()) {
        UpdateRotationWhenInGravityChamber(position, target);
    } else {
        _torqueData.Add(0);
        SetWorldPosition2D(*draggingTransform, target - _currentOffset);
    }
    if (const auto distance = owner().GetProperty<Distance>()) {
        distance->UpdateDistance();
    }
}

void Draggable::FlipIfNeeded(float stepX) {
    const float push = stepX * _deltaMultiplier;
    if (std::abs(push) > _directionChangeThreshold && Sign(_invert ? -push : push) != currentFlipSign()) {
        Flip();
    }
}

Option<float> Draggable::distanceFromTheCord() const {
    if (!_limitDistance || !_limitDistance->transformToLimitDistanceFrom) {
        return None;
    }
    return glm::distance(owner().position2D(), XY(_limitDistance->transformToLimitDistanceFrom->position()));
}

Vector2 Draggable::ClampPosition(Vector2 finger) {
    if (!_limitDistance || !_limitDistance->transformToLimitDistanceFrom) {
        return finger;
    }
    const Vector2 anchor = XY(_limitDistance->transformToLimitDistanceFrom->position());
    const Vector2 cord = finger - _currentOffset - anchor;
    const float length = std::max(_limitDistance->maxDistance, _carriedReach);
    if (SqrMagnitude(cord) > length * length) {
        return anchor + _currentOffset + Normalized(cord) * length;
    }
    _carriedReach = std::max(_limitDistance->maxDistance, glm::length(cord));
    return finger;
}

Vector2 Draggable::whereItStands(const ISurface& surface) {
    return Vector2(surface.cachedCollider().transform().position());
}

bool Draggable::isInGravityChamber() const {
    const Option<ItemPositionRuntime> place = owner().maybeSpecialLocationRx().value();
    return place && place->AsGravityChamberId();
}

void Draggable::UpdateRotationWhenInGravityChamber(Vector2 finger, Vector2 target) {
    Transform& transform = *draggingTransform;
    const SortingData& footprint = owner().currentSortingData();
    const Vector3 start = transform.position();
    const Vector2 center = XY(start + transform.transformDirection(footprint.localCollisionCenterOffset()));
    const Vector2 grip = XY(start + transform.transformDirection(Vector3(_currentOffset, 0)));

    float turn = 0;
    if (glm::distance(grip, finger) > SMALLEST_PULL) {
        const Vector2 from = Normalized(grip - center);
        const Vector2 to = Normalized(finger - center);
        const bool hasLever = from != Vector2() && to != Vector2();
        const float angle = hasLever ? std::acos(Clamp(glm::dot(from, to), -1, 1)) * RADIANS_TO_DEGREES : 0;
        // Pulled near its middle, it hardly spins.
        const float radius = std::max(footprint.collisionSize().x, footprint.collisionSize().y) / 2;
        const float leverage = radius > 0 ? std::min(glm::distance(center, finger) / radius, 1.f) : 1;
        turn = angle * Sign(from.x * to.y - from.y * to.x) * leverage * leverage;
        RotateAroundAdvanced(transform, Vector3(center, 0), {0, 0, 1}, turn);
    }
    const Handle<ISpinsInGravityChamber> spins = owner().GetProperty<ISpinsInGravityChamber>();
    _torqueData.Add(spins ? turn * spins->gravityChamberSpin() : turn);
    transform.setPosition({target - XY(transform.transformDirection(Vector3(_currentOffset, 0))), start.z});
}

void Draggable::EndInteraction(bool) {
    _offsetTween.kill();
    if (scaleOnPickUp() && IsInteractable()) {
        setTargetScale(None, ScaleTweenPriority::Draggable);
    }
    _currentOffset = {};
    _stackSway.Dispose();
    endPickUpJobs();
    SetIsDragged(false, false);
}

void Draggable::endPickUpJobs() {
    std::exchange(_nestedMarking, {}).Dispose();
    std::exchange(_reanchoring, {}).Dispose();
    std::exchange(_poseGrip, {}).Dispose();
    _overrideDraggedPosition = false;
}

} // namespace dv::game
