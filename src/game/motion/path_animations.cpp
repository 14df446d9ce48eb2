/*
 * Carries an item along a list of world points, or swirls it into a centre in its parent. The path
 * is built once as a sequence of straight tweens and then left to play. The spiral is stepped
 * frame by frame: `Animate` first puts the item on a layer or into the ring, then reads its angle
 * and radius from where it now stands, and `SpiralTween` lowers both until the radius is used up.
 * That order matters, because the orbit is not fitted again later. A path with points can name its
 * end, but a spiral gives none.
 */
#include "game/motion/path_animations.h"

#include "core/types/type_builder.h"
#include "engine/collision/circle_collider.h"
#include "engine/loop/clocks.h"
#include "kit/transforms/placement.h"
#include "kit/transforms/transform_tweens.h"

namespace dv::game {

namespace {

constexpr float FULL_TURN = 2 * PI;
/// A path ends this much early, so that whoever waits for its duration finds it over.
constexpr float PATH_TIME_MARGIN = 0.01f;

float GetRadiansFromPositionOnCircle(Vector2 center, Vector2 position) {
    // `atan2` answers from minus half a turn to half a turn, and `Repeat` brings that into 0 to a
    // full turn. A position straight below the centre gives -PI/2, which becomes 3 * PI/2, or 0.75
    // as a fraction of a turn.
    return Repeat(std::atan2(position.y - center.y, position.x - center.x), FULL_TURN);
}

float GetDegreesFromPositionOnCircle(Vector2 center, Vector2 position) {
    return GetRadiansFromPositionOnCircle(center, position) * RADIANS_TO_DEGREES;
}

/// The angle as a fraction of a turn.
float GetInterpolatedValueOnCircle(Vector2 center, Vector2 position) {
    return GetRadiansFromPositionOnCircle(center, position) / FULL_TURN;
}

Vector2 GetPositionOnCircle(Vector2 center, float radius, float lerpValue) {
    // `fmod` keeps the sign, so the angle may be negative, as it becomes once a spiral has counted
    // down past 0. Sine and cosine make nothing of that: -0.25 gives the same point as 0.75.
    const float angle = FULL_TURN * std::fmod(lerpValue, 1.f);
    return center + radius * Vector2(std::cos(angle), std::sin(angle));
}

} // namespace

void MovePathAnimation::describe(TypeBuilder<MovePathAnimation>& type) {
    type.field("_path", &MovePathAnimation::_path).notNull();
    type.field("_duration", &MovePathAnimation::_duration);
    type.field("_ease", &MovePathAnimation::_ease);
    type.field("_ignoreZPosition", &MovePathAnimation::_ignoreZPosition);
}

// A holder's offset is taken in the holder's own space, as the moves under a parent take it.
AnimationDispose MovePathAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 localOffset,
                                            const TargetData&) {
    const Vector3 snapOffset = SnapParentPlace::OfParentOf(target).turned(localOffset);
    if (isImmediately) {
        // `back()` on an empty vector is undefined, so this test has to come first.
        if (!_path.empty()) {
            const Vector3 end = _path.back()->position() + snapOffset;
            target.SetPosition3D(_ignoreZPosition ? WithZ(end, target.z()) : end);
        }
        return {};
    }
    const TweenSequence sequence;
    for (const Handle<Transform>& point : _path) {
        // The time is shared out evenly by point and not by distance, so the item moves faster
        // over longer stretches. A duration of 0.25 over four points gives 0.24 / 4 = 0.06 each.
        // The `max` keeps a duration shorter than the margin from going negative, and an empty
        // path never gets to the division.
        const float stepDuration = std::max(0.f, _duration - PATH_TIME_MARGIN) / static_cast<float>(_path.size());
        // Read while the sequence is being built, so a point that moves later isn't followed.
        const Vector3 place = _ignoreZPosition ? WithZ(point->position(), target.z()) : point->position();
        // Linear, because `_ease` is set on the sequence as a whole below. An ease here would slow
        // the item at the points in between.
        sequence.append(MoveAsync(target, place + snapOffset, stepDuration).ease(EaseKind::Linear));
    }
    return play(sequence.ease(_ease), target);
}

GetFinalPositionResult MovePathAnimation::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                           const MovableAbstraction&, const TargetData&) const {
    return _path.empty() ? GetFinalPositionResult::NoResultPossible()
                         : GetFinalPositionResult::Success(_path.back()->position() + snapParent.turned(snapOffset));
}

struct MoveSpiralAnimation::Orbit {
    // `Animate` fills these by position, so the order of the fields must match its arguments.
    // `turns` is a fraction of a turn that falls as the item goes round, and the limits are
    // squared so that they compare with a squared distance.
    Vector2 centerOffset;
    float turns = 0;
    float radius = 0;
    float sqrMinDistance = 0;
    float sqrMaxDistance = 0;
};

void MoveSpiralAnimation::describe(TypeBuilder<MoveSpiralAnimation>& type) {
    type.field("_speedRange", &MoveSpiralAnimation::_speedRange);
    type.field("_inwardSpeedRange", &MoveSpiralAnimation::_inwardSpeedRange);
    type.field("_localPosition", &MoveSpiralAnimation::_localPosition);
    type.field("_fitInCircleCollider", &MoveSpiralAnimation::_fitInCircleCollider).notNull();
    type.field("_fitOutsideCircleCollider", &MoveSpiralAnimation::_fitOutsideCircleCollider).notNull();
    // A copy fits itself into the ring.
    type.field("_maybeSnapToLayers", &MoveSpiralAnimation::_maybeSnapToLayers).notCopied().notCompared();
}

AnimationDispose MoveSpiralAnimation::Animate(const MovableAbstraction& target, bool, Vector3,
                                              const TargetData& targetData) {
    const float inner = _fitOutsideCircleCollider->radius();
    const float outer = _fitInCircleCollider->radius();
    const Vector2 centerOffset = targetData.sortingData.localCollisionCenterOffset2D();
    // An empty list is treated like none, since `std::ranges::min` needs at least one element.
    if (_maybeSnapToLayers && !_maybeSnapToLayers->empty()) {
        PlaceSnapperOnClosestLayer(target, centerOffset);
    } else {
        FitObjectIntoCircularBounds(target, targetData.sortingData);
    }
    // Must be read after the placing above, as the orbit starts from the fitted position.
    const Vector2 start = XY(target.localPosition());
    const auto orbit = std::make_shared<Orbit>(centerOffset, GetInterpolatedValueOnCircle(_localPosition, start),
                                               glm::distance(start, _localPosition), inner * inner, outer * outer);
    // The function holds a plain `this`, so the animation has to outlive the run. The orbit is
    // behind a shared pointer, so copies of the function all advance the same one.
    return playEveryFrame(target, [this, target, orbit] { return SpiralTween(target, *orbit); });
}

GetFinalPositionResult MoveSpiralAnimation::GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction&,
                                                             const TargetData&) const {
    return GetFinalPositionResult::NoResultPossible();
}

void MoveSpiralAnimation::FitObjectIntoCircularBounds(const MovableAbstraction& item,
                                                      const SortingData& footprint) const {
    const Vector2 toBottom = footprint.localBottomAreaCenterOffset2D() * XY(item.GetScaleForXFlipping());
    const Vector2 outwards = XY(item.localPosition()) + toBottom - _localPosition;
    const float distance = glm::length(outwards);
    const float outer = _fitInCircleCollider->radius();
    // With circles of 1 and 3, a distance of 5 becomes 3, 0.4 becomes 1, and 2 stays as it is. In
    // that last case the value is passed through unchanged, which is why the exact comparison
    // below works.
    const float radius = distance > outer ? outer : std::max(distance, _fitOutsideCircleCollider->radius());
    if (radius != distance) {
        // It is the centre of the bottom area that lands on the circle, so its offset is taken off
        // again to get the item's own position.
        SetLocalPosition2D(item.transform(), _localPosition + Normalized(outwards) * radius - toBottom);
    }
}

void MoveSpiralAnimation::PlaceSnapperOnClosestLayer(const MovableAbstraction& item, Vector2 centerOffset) const {
    const Vector2 outwards = XY(item.localPosition()) - _localPosition;
    const float distance = glm::length(outwards + centerOffset * XY(item.GetScaleForXFlipping()));
    // Picks the layer whose radius is nearest, and the first of two that are equally near. Of 1, 2
    // and 4, a distance of 2.8 picks 2.
    const float layer =
        std::ranges::min(*_maybeSnapToLayers, {}, [&](float radius) { return std::abs(radius - distance); });
    // Puts the collision centre on the layer once the item is turned outwards. With a layer of 2
    // and a centre offset of 0.5 in y, the item's origin goes 1.5 from the centre.
    SetLocalPosition2D(item.transform(),
                       _localPosition - GetRotatedCenterOffset(item, centerOffset) + layer * Normalized(outwards));
}

Vector2 MoveSpiralAnimation::GetRotatedCenterOffset(const MovableAbstraction& item, Vector2 centerOffset) const {
    const float angle = GetRadiansFromPositionOnCircle(_localPosition, XY(item.localPosition()));
    // The item's top faces outwards, so the y of its offset points straight away from the centre.
    // The x is left out.
    return centerOffset.y * Vector2(std::cos(angle), std::sin(angle));
}

bool MoveSpiralAnimation::SpiralTween(const MovableAbstraction& item, Orbit& orbit) const {
    // The angle counts from the right and the item's top points up, hence the 90 degrees: an item
    // to the right of the centre is turned by -90, which points its top to the right.
    item.SetLocalEulerAnglesZ(GetDegreesFromPositionOnCircle(_localPosition, XY(item.localPosition())) - 90);
    const Vector2 position = GetPositionOnCircle(_localPosition, orbit.radius, orbit.turns);
    SetLocalPosition2D(item.transform(), position);

    const Vector2 outwards = position + GetRotatedCenterOffset(item, orbit.centerOffset) - _localPosition;
    // 1 at the inner circle and 0 at the outer one, measured on squared distances. With circles of
    // 1 and 3 and a distance of 2 it is 1 - (4 - 1) / (9 - 1) = 0.625, so a range of 0.05 to 0.1
    // gives a speed of 0.08125.
    const float nearness = 1 - InverseLerp(orbit.sqrMinDistance, orbit.sqrMaxDistance, SqrMagnitude(outwards));
    // Falling turns make the swirl clockwise, and the frame time keeps its speed the same at any
    // frame rate.
    orbit.turns -= _speedRange.Lerp(nearness) * clocks().deltaTime();
    orbit.radius -= _inwardSpeedRange.Lerp(nearness) * clocks().deltaTime();
    return orbit.radius >= 0;
}

} // namespace dv::game
