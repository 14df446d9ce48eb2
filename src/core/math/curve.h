#pragma once

#include "core/math/vector.h"

#include <vector>

namespace dv {

struct CurveKey {
    float time = 0;
    float value = 0;
    /// Slopes, in value per unit of time, on arriving and on leaving. An infinite
    /// one makes that stretch a step.
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A number that changes over time, as a cubic through its keys. It holds its
/// end values outside them.
class Curve {
public:
    /// No keys: 0 everywhere.
    Curve() = default;
    /// The keys may come in any order.
    explicit Curve(std::vector<CurveKey> keys);

    static Curve constant(float value);
    static Curve linear(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
    static Curve easeInOut(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
    /// Straight lines between (time, value) points.
    static Curve straightThrough(std::vector<Vector2> points);
    /// A smooth line through (time, value) points that rests at its ends and
    /// never overshoots a point.
    static Curve smoothThrough(std::vector<Vector2> points);

    float evaluate(float time) const;

    /// In order of time.
    const std::vector<CurveKey>& keys() const { return _keys; }
    /// The time of the last key.
    float endTime() const { return _keys.empty() ? 0 : _keys.back().time; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;
};

} // namespace dv
