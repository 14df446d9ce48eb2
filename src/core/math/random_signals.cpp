/*
 * Produces two random signals that `AddTime` moves on and `GetPosition` reads. New values are
 * drawn from the game's dice at construction and when the current stretch runs out, so reading a
 * signal changes nothing.
 */
#include "core/math/random_signals.h"

#include "core/math/hermite.h"
#include "core/math/random.h"

namespace dv {

RandomHermite::RandomHermite(float min, float max) : m_Min(min), m_Max(max) {
    float time = 0;
    for (Vector2& knot : m_Position) {
        const float step = rng().range(min, max);
        knot = {time, rng().fraction()};
        time += step;
    }
    m_Time = Lerp(m_Position[1].x, m_Position[2].x, rng().fraction());
}

void RandomHermite::AddTime(float add) {
    m_Time += add;
    if (m_Time <= m_Position[2].x) {
        return;
    }
    // Times restart from the first knot, so that they never grow large enough to lose precision.
    const float shift = m_Position[1].x - m_Position[0].x;
    for (int i = 0; i < 3; ++i) {
        // With knots at 0, 2, 5 and 6 and the time at 5.5, the shift is 2: the knots move to 0, 3
        // and 4, and the time to 3.5, again between the middle two.
        m_Position[i] = m_Position[i + 1] - Vector2(shift, 0);
    }
    m_Position[3] = Vector2{m_Position[2].x + rng().range(m_Min, m_Max), rng().fraction()};
    m_Time -= shift;
}

float RandomHermite::GetPosition() const {
    // The spline wants a fraction of the middle stretch, not a time, and only the value axis of
    // its result is used.
    return Hermite2D(m_Position, 0, InverseLerpUnclamped(m_Position[1].x, m_Position[2].x, m_Time)).y;
}

RandomSinus::RandomSinus(float min, float max, float variation)
    : m_Min(min), m_Max(max), m_Variation(variation), m_Time(rng().range(0.f, 2 * PI)) {}

void RandomSinus::AddTime(float add) {
    m_Time += add;
    if (m_Time <= m_SinWidth) {
        return;
    }
    // A stretch of 0.5 halves the width to pi and doubles the speed, so one whole wave still fits.
    const float stretch = rng().range(m_Variation, 1.f);
    const float width = 2 * stretch * PI;
    // The time that ran over is scaled too, which keeps the phase continuous.
    m_Time = (m_Time - m_SinWidth) * (width / m_SinWidth);
    m_TimeMul = 1 / stretch;
    m_SinWidth = width;
}

float RandomSinus::GetPosition() const {
    const float height = (std::sin(m_Time * m_TimeMul) + 1) / 2;
    return m_Max * height + m_Min * (1 - height);
}

} // namespace dv
