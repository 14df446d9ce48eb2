/*
 * Moves a whole-number level towards its target by a step worked out from the elapsed time.
 */
#include "services/sound/audio_interval_mover.h"

namespace dv::services {
namespace {

/// Cuts towards zero, and is defined for every float.
int truncated(float value) {
    constexpr float LIMIT = 1e9f;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -LIMIT, LIMIT));
}

} // namespace

bool AudioIntervalMover::Move(float delta) {
    if (m_Cur == m_Target) {
        return false;
    }
    const bool takesTime = m_Time > std::numeric_limits<float>::denorm_min();
    // With a maximum of 100,000, a time of 0.5 and a delta of 0.25 the step is 50,000. It is at
    // least 1, so that a tiny delta still gets there.
    const int step =
        std::max(1, takesTime ? truncated(static_cast<float>(m_MaxIntValue) * delta / m_Time) : m_MaxIntValue);
    m_Cur += std::clamp(m_Target - m_Cur, -step, step);
    return true;
}

int AudioIntervalMover::toInt(float value) const {
    const int scaled = truncated(value * static_cast<float>(m_MaxIntValue) + 0.5f);
    return m_Clamp ? std::clamp(scaled, 0, m_MaxIntValue) : scaled;
}

} // namespace dv::services
