#pragma once

#include "core/math/scalar.h"
#include "core/math/vector.h"

#include <array>

namespace dv {

/// Wanders smoothly through random values in 0..1, which it may overshoot a little.
class RandomHermite {
public:
    /// The range of the time between two random values.
    RandomHermite(float min, float max);

    void AddTime(float add);
    float GetPosition() const;

private:
    float m_Min;
    float m_Max;
    float m_Time = 0;
    /// Knots of (time, value). The present lies between the middle two.
    std::array<Vector2, 4> m_Position;
};

/// A sine wave from `min` to `max`, each period of which lasts between `variation` x 2 pi and 2 pi.
class RandomSinus {
public:
    RandomSinus(float min, float max, float variation);

    void AddTime(float add);
    float GetPosition() const;

private:
    float m_Min;
    float m_Max;
    float m_Variation;
    float m_Time;
    float m_SinWidth = 2 * PI;
    float m_TimeMul = 1;
};

} // namespace dv
