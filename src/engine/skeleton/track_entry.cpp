#include "engine/skeleton/track_entry.h"

namespace dv::engine {

float TrackEntry::animationTime() const {
    if (!_loops) {
        return trackTime();
    }
    return animationEnd > 0 ? static_cast<float>(std::fmod(_trackTime, animationEnd)) : 0;
}

double TrackEntry::handOverTime() const {
    if (_nextDelay > 0) {
        return _nextDelay;
    }
    // A loop finishes the round that it was in when the next entry was queued.
    return _loops && animationEnd > 0 ? (std::floor(_nextQueuedAt / animationEnd) + 1) * animationEnd : animationEnd;
}

void TrackEntry::collectEvents(double from, std::vector<const RigAnimation::Event*>& events) const {
    const auto collect = [&](double after, double upTo) {
        for (const RigAnimation::Event& event : _animation->events) {
            if (event.time > after && event.time <= std::min<double>(upTo, animationEnd)) {
                events.push_back(&event);
            }
        }
    };
    constexpr double BEFORE_START = -1;
    if (!_loops || animationEnd <= 0) {
        collect(_hasStarted ? from : BEFORE_START, _trackTime);
        return;
    }

    // Whole rounds that one long step jumps over raise nothing.
    double after = _hasStarted ? std::fmod(from, animationEnd) : BEFORE_START;
    if (std::floor(_trackTime / animationEnd) > std::floor(from / animationEnd)) {
        collect(std::exchange(after, BEFORE_START), animationEnd);
    }
    collect(after, std::fmod(_trackTime, animationEnd));
}

} // namespace dv::engine
