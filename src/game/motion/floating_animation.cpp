/*
 * Moves an item around the local position it had when its run began. `FloatingAnimation` asks each
 * of its ways to float for an instance, then calls the instances every frame and adds the sum of
 * their offsets to that start. The state of a motion lives in its instance and not in the
 * animation, so several items can float by the same one. `FloatCurve` keeps only a time in its
 * loop, while `FloatWithinBoxCollider` alternates between a pause and a glide, and picks the next
 * end point on arrival.
 */
#include "game/motion/floating_animation.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/loop/clocks.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

// The square of 0.01, because it is compared with a squared distance.
constexpr float SQR_ARRIVAL_DISTANCE = 1e-4f;

} // namespace

void FloatCurve::describe(TypeBuilder<FloatCurve>& type) {
    type.field("_offsetCurveOverTimeX", &FloatCurve::_offsetCurveOverTimeX);
    type.field("_offsetCurveOverTimeY", &FloatCurve::_offsetCurveOverTimeY);
    type.field("_offsetMultiplier", &FloatCurve::_offsetMultiplier);
    type.field("_speed", &FloatCurve::_speed);
}

IFloatingAnimationInstance FloatCurve::CreateInstance(bool immediately) const {
    // Shared, because the function returned here is copied into the run, and its copies must
    // advance one and the same time.
    const auto time = std::make_shared<float>(immediately ? rng().fraction() : 0);
    // The remainder keeps the time within one loop: 0.95 and a step of 0.1 go on from 0.05.
    return [self = Handle(this), time](Vector2, const MovableAbstraction&, const TargetData&) {
        *time = std::fmod(*time + clocks().deltaTime() * self->_speed, 1.f);
        return Vector2(self->_offsetCurveOverTimeX.evaluate(*time), self->_offsetCurveOverTimeY.evaluate(*time)) *
               self->_offsetMultiplier;
    };
}

// The state of one item's run. Start and end point both begin at zero, so the first call of
// `advance` counts as an arrival: it picks the first end point, and the item pauses before it
// moves.
struct FloatWithinBoxCollider::Glide {
    float pauseTime = 0;
    float transitionTime = 0;
    /// All three from where the item started.
    Vector2 offset;
    Vector2 startPoint;
    Vector2 endPoint;
    /// The first glide goes the way the item faces, so that it faces as it was placed or saved until it turns.
    bool isFirst = true;
};

void FloatWithinBoxCollider::describe(TypeBuilder<FloatWithinBoxCollider>& type) {
    type.field("_transitionEase", &FloatWithinBoxCollider::_transitionEase);
    type.field("_fitCollider", &FloatWithinBoxCollider::_fitCollider).notNull();
    type.field("_pauseDuration", &FloatWithinBoxCollider::_pauseDuration);
    type.field("_transitionSpeed", &FloatWithinBoxCollider::_transitionSpeed);
}

IFloatingAnimationInstance FloatWithinBoxCollider::CreateInstance(bool) const {
    return [self = Handle(this), glide = std::make_shared<Glide>()](
               Vector2 startPosition, const MovableAbstraction& item, const TargetData& targetData) {
        self->advance(*glide, startPosition, item, targetData.sortingData);
        return glide->offset;
    };
}

void FloatWithinBoxCollider::advance(Glide& glide, Vector2 startPosition, const MovableAbstraction& item,
                                     const SortingData& footprint) const {
    // The offset stays as it is during a pause. Time left over in the frame that ends the pause is
    // dropped, and the glide begins with the next call.
    if (glide.pauseTime > 0) {
        glide.pauseTime -= clocks().deltaTime();
        return;
    }
    // Time drives the glide, not distance: at a speed of 0.5 the curve is read at 1 after two
    // seconds, however far away the end point is.
    glide.transitionTime += clocks().deltaTime() * _transitionSpeed;
    glide.offset = Lerp(glide.startPoint, glide.endPoint, _transitionEase.evaluate(glide.transitionTime));
    if (SqrMagnitude(glide.offset - glide.endPoint) >= SQR_ARRIVAL_DISTANCE) {
        return;
    }

    // The centres are compared in the space of the item's parent, because the offset is added to a
    // local position. If the item's centre starts 1 to the right of the box's and the random point
    // lies 3 to the right, the end point is an offset of 2.
    const Vector2 centerAtStart = footprint.WorldPosForCollisionCenter2D(Vector3(startPosition, 0), item.transform());
    const Vector3 worldBoxCenter = _fitCollider->bounds().center;
    const Vector2 boxCenter = XY(item.parent() ? item.parent()->inverseTransformPoint(worldBoxCenter) : worldBoxCenter);
    const Vector2 fromBoxCenter = centerAtStart - boxCenter;
    const int ahead = glide.isFirst ? static_cast<int>(Sign(item.localScale().x)) : 0;
    glide.isFirst = false;
    glide.pauseTime = _pauseDuration.Random();
    glide.transitionTime = 0;
    glide.startPoint = glide.offset;
    glide.endPoint =
        GetRandomPoint(footprint.collisionSize2D(), fromBoxCenter.x + glide.offset.x, ahead) - fromBoxCenter;
    // Going straight up or down, it keeps facing the way it does.
    if (const float way = glide.endPoint.x - glide.startPoint.x; way != 0) {
        // The item turns on arrival, before the pause. Only the sign of the x scale changes, not
        // its size.
        item.SetLocalScale(WithX(item.localScale(), std::abs(item.localScale().x) * Sign(way)));
    }
}

Vector2 FloatWithinBoxCollider::GetRandomPoint(Vector2 itemSize, float currentX, int ahead) const {
    // Half the range that the item's centre may cover: a box 10 wide and an item 4 wide give 3, so
    // x runs from -3 to 3. An item larger than the box gets 0 and stays centred on that axis.
    const auto halfRoom = [&](int axis) {
        const float room = _fitCollider->size()[axis];
        return Clamp(room - itemSize[axis], 0, room) / 2;
    };
    const float halfX = halfRoom(0);
    const float halfY = halfRoom(1);
    // An item at the edge that it faces, or past it, has nothing ahead but that edge.
    const float fromX = ahead > 0 ? Clamp(currentX, -halfX, halfX) : -halfX;
    // With `halfX` 3 and `currentX` 1, facing right gives 1 to 3 and facing left gives -3 to 1.
    const float toX = ahead < 0 ? Clamp(currentX, -halfX, halfX) : halfX;
    const float x = rng().range(fromX, toX);
    return {x, rng().range(-halfY, halfY)};
}

void FloatingAnimation::describe(TypeBuilder<FloatingAnimation>& type) {
    type.field("_floatingAnimations", &FloatingAnimation::_floatingAnimations).notNull();
    type.copyGivesNothing();
    type.differsFromNothing();
}

AnimationDispose FloatingAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                            const TargetData& targetData) {
    std::vector<IFloatingAnimationInstance> instances;
    for (const Owned<IFloatingAnimation>& kind : _floatingAnimations) {
        instances.push_back(kind->CreateInstance(isImmediately));
    }
    // Each frame adds to the captured start and not to the last position, so errors do not build
    // up. The step gives true each time, so the run goes on until it is stopped or the target or
    // this animation is gone, even when `isImmediately` is set.
    return playEveryFrame(target, [target, targetData, instances, start = XY(target.localPosition())] {
        Vector2 offset;
        for (const IFloatingAnimationInstance& instance : instances) {
            offset += instance(start, target, targetData);
        }
        SetLocalPosition2D(target.transform(), start + offset);
        return true;
    });
}

GetFinalPositionResult FloatingAnimation::GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction&,
                                                           const TargetData&) const {
    // This is not a failure, so a holder does not refuse the item because of it.
    return GetFinalPositionResult::NoResultPossible();
}

} // namespace dv::game
