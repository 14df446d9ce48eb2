/*
 * Builds the tweens of a transform: straight moves, turns, a flight along a curve and a shake.
 * Each comes down to a step that holds a handle to the transform and writes a value for the
 * progress it is given. Moves, turns and shakes read their start when they begin to run, but the
 * curve reads it when it is built, because its length decides the duration.
 */
#include "engine/tween/tweens.h"

#include "core/math/random.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

constexpr int CURVE_STRETCHES = 10;
// Bounds the list of offsets, however long or dense a shake is asked for.
constexpr float MOST_JOLTS = 10'000;

using Getter = Vector3 (*)(const Transform&);
using Setter = void (*)(Transform&, Vector3);

Tween tweenVector(Transform& transform, Getter get, Setter set, Vector3 end, float duration, bool snap) {
    const Handle target(transform);
    return tweenValue([=] { return get(*target); },
                      [=](Vector3 value) { set(*target, snap ? glm::roundEven(value) : value); }, end, duration)
        .linkTo(transform);
}

Tween tweenAngles(Transform& transform, Getter get, Setter set, Vector3 end, float duration) {
    const auto motion = [=, target = Handle(transform)]() -> TweenStep {
        Vector3 turn = end - get(*target);
        // Brings each angle above -180 and up to 180. From 350 to 10 the difference is -340, which
        // becomes 20, so the step writes from -10 up to 10.
        turn -= 360.f * glm::ceil(turn / 360.f - 0.5f);
        return [=](float progress) { set(*target, end - turn * (1 - progress)); };
    };
    return tweenMotion(motion, duration).linkTo(transform);
}

/// The value at a place between evenly spaced samples.
template <class Samples>
auto sampleAt(const Samples& samples, float index) {
    // Needs two samples or more. The last index falls in the last pair: for three samples, index 2
    // mixes samples 1 and 2 with a weight of 1.
    const float before = std::clamp(std::floor(index), 0.f, static_cast<float>(samples.size() - 2));
    const auto i = static_cast<std::size_t>(before);
    return glm::mix(samples[i], samples[i + 1], index - before);
}

} // namespace

Tween tweenPosition(Transform& transform, Vector3 end, float duration, bool snap) {
    return tweenVector(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, Vector3 value) { t.setPosition(value); }, end, duration, snap);
}

Tween tweenLocalPosition(Transform& transform, Vector3 end, float duration, bool snap) {
    return tweenVector(
        transform, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 value) { t.setLocalPosition(value); }, end, duration, snap);
}

Tween tweenScale(Transform& transform, Vector3 end, float duration) {
    return tweenVector(
        transform, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 value) { t.setLocalScale(value); }, end, duration, false);
}

Tween tweenRotation(Transform& transform, Vector3 endDegrees, float duration) {
    return tweenAngles(
        transform, [](const Transform& t) { return toEuler(t.rotation()); },
        [](Transform& t, Vector3 degrees) { t.setRotation(fromEuler(degrees)); }, endDegrees, duration);
}

Tween tweenLocalRotation(Transform& transform, Vector3 endDegrees, float duration) {
    return tweenAngles(
        transform, [](const Transform& t) { return toEuler(t.localRotation()); },
        [](Transform& t, Vector3 degrees) { t.setLocalRotation(fromEuler(degrees)); }, endDegrees, duration);
}

Tween tweenLocalCurve(Transform& transform, Vector3 firstControl, Vector3 secondControl, Vector3 end, float speed) {
    const auto pointAt = [=, start = transform.localPosition()](float t) {
        const float u = 1 - t;
        return u * u * u * start + 3 * u * u * t * firstControl + 3 * u * t * t * secondControl + t * t * t * end;
    };
    // The curve's parameter does not grow evenly with the way covered, so the way is measured stretch by stretch.
    std::array<float, CURVE_STRETCHES + 1> covered{};
    for (int i = 1; i <= CURVE_STRETCHES; ++i) {
        const auto at = [&](int stretch) { return pointAt(static_cast<float>(stretch) / CURVE_STRETCHES); };
        covered[i] = covered[i - 1] + glm::distance(at(i - 1), at(i));
    }
    // Finds the stretch in which the wanted way ends, then the place within it. If `covered`
    // begins 0, 2, 3, a way of 2.5 gives 1 + 0.5 stretches, which is 0.15 as the curve's
    // parameter.
    const TweenStep step = [=, target = Handle(transform)](float progress) {
        const float way = progress * covered.back();
        // Leaving out the first and last entries keeps both `after[-1]` and `*after` inside the
        // array, even at progress 0 and 1 or when an ease overshoots.
        const auto after = std::upper_bound(covered.begin() + 1, covered.end() - 1, way);
        const float stretches = static_cast<float>(after - covered.begin() - 1) + InverseLerp(after[-1], *after, way);
        target->setLocalPosition(pointAt(stretches / CURVE_STRETCHES));
    };
    // A speed of zero or less becomes a tiny one, so the duration stays positive for a curve that
    // has a length.
    const float duration = covered.back() / std::max(speed, std::numeric_limits<float>::epsilon());
    return tweenMotion([step] { return step; }, duration).ease(EaseKind::Linear).linkTo(transform);
}

Tween tweenShake(Transform& transform, const Shake& shake) {
    const float wanted = static_cast<float>(shake.vibrato) * shake.duration;
    // With two jolts or more there is at least one offset between the resting ends. The limit is
    // applied before the conversion, so the number fits an int.
    const int jolts = wanted > 2 ? static_cast<int>(std::min(wanted, MOST_JOLTS)) : 2;
    std::vector<Vector2> offsets(jolts + 1);
    float degrees = rng().range(0.f, 360.f);
    // The first and last offsets stay zero, which makes the shake begin and end at rest. With ten
    // jolts and a strength of 1 the reaches are 1, 0.9 and so on down to 0.2.
    for (int i = 1; i < jolts; ++i) {
        const float reach = shake.strength * (1 - static_cast<float>(i - 1) / static_cast<float>(jolts));
        offsets[i] = reach * Vector2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        degrees += 180 + rng().range(-shake.randomness, shake.randomness);
    }
    const auto motion = [=, target = Handle(transform)]() -> TweenStep {
        return [=, start = Vector2(target->localPosition())](float progress) {
            const Vector2 offset = sampleAt(offsets, progress * static_cast<float>(jolts));
            // The z is read anew at each step, so something else may move it meanwhile; x and y
            // are overwritten from the start position.
            target->setLocalPosition(Vector3(start + offset, target->localPosition().z));
        };
    };
    return tweenMotion(motion, shake.duration).ease(EaseKind::Linear).linkTo(transform);
}

} // namespace dv::engine
