/*
 * Builds curves from keys or points and evaluates them as cubic Hermite stretches. Each way of
 * building leaves the keys sorted by time, which the binary search in `evaluate` relies on. A
 * smooth curve starts as a straight one, whose slopes are then averaged or flattened.
 */
#include "core/math/curve.h"

#include <algorithm>
#include <cmath>

namespace dv {

Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // Stable, so keys that share a time keep their given order.
    std::ranges::stable_sort(_keys, {}, &CurveKey::time);
}

Curve Curve::constant(float value) {
    return Curve(std::vector{CurveKey{.value = value}});
}

Curve Curve::linear(float startTime, float startValue, float endTime, float endValue) {
    return straightThrough({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::easeInOut(float startTime, float startValue, float endTime, float endValue) {
    return smoothThrough({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::straightThrough(std::vector<Vector2> points) {
    std::ranges::stable_sort(points, {}, [](Vector2 point) { return point.x; });
    Curve curve;
    for (const Vector2& point : points) {
        CurveKey key{.time = point.x, .value = point.y};
        // Points at the same time get no slope between them, which avoids dividing by zero and
        // leaves a jump.
        if (!curve._keys.empty() && curve._keys.back().time < key.time) {
            CurveKey& previous = curve._keys.back();
            previous.outTangent = key.inTangent = (key.value - previous.value) / (key.time - previous.time);
        }
        curve._keys.push_back(key);
    }
    return curve;
}

Curve Curve::smoothThrough(std::vector<Vector2> points) {
    Curve curve = straightThrough(std::move(points));
    for (CurveKey& key : curve._keys) {
        // The harmonic mean of the two slopes keeps each stretch between its ends;
        // peaks and dips are flat.
        const float product = key.inTangent * key.outTangent;
        // Slopes 1 and 3 give 2 * 3 / 4 = 1.5. An end key has a slope of 0 on its outer side, so
        // its product is 0 and it rests.
        key.inTangent = key.outTangent = product > 0 ? 2 * product / (key.inTangent + key.outTangent) : 0;
    }
    return curve;
}

float Curve::evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    const auto next = std::ranges::upper_bound(_keys, time, {}, &CurveKey::time);
    if (next == _keys.begin()) {
        return next->value;
    }
    const CurveKey& from = *(next - 1);
    // The end test must come first, as `next` can't be dereferenced there.
    if (next == _keys.end() || std::isinf(from.outTangent) || std::isinf(next->inTangent)) {
        return from.value;
    }

    // Above zero, because `next` is later than `time` and `from` is not.
    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    return from.value + (next->value - from.value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.outTangent * rest - next->inTangent * t);
}

} // namespace dv
