/*
 * Supplies time either from the system's clocks, where a frame lasts as long as the gap between
 * two steady readings, or from a simulation that adds a set step per frame and derives its wall
 * time from the sum.
 */
#include "engine/loop/time_source.h"

#include "engine/loop/clocks.h"

#include <ctime>
#include <utility>

namespace dv::engine {

double SystemTimeSource::beginFrame() {
    const double now = realSeconds();
    const double last = std::exchange(_lastFrameStart, now);
    // The first frame has no predecessor, which the starting value of -1 marks, so it counts as
    // one nominal frame.
    return last < 0 ? 1.0 / Clocks::FRAMES_PER_SECOND : now - last;
}

double SystemTimeSource::realSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

UtcTime SystemTimeSource::utcNow() const {
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemTimeSource::utcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return std::chrono::seconds(localtime_r(&now, &local) ? local.tm_gmtoff : 0);
}

double SimulatedTimeSource::beginFrame() {
    _realSeconds += _frameSeconds;
    return _frameSeconds;
}

UtcTime SimulatedTimeSource::utcNow() const {
    // Rounding absorbs the tiny errors of summed fractions, which truncation could turn into a
    // missing microsecond.
    return _utcAtStart + std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(_realSeconds));
}

} // namespace dv::engine
