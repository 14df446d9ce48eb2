/*
 * Times a stretch of work on the real clock and restarts after giving a frame back.
 */
#include "game/saving/time_slice.h"

#include "engine/loop/clocks.h"
#include "game/saving/object_resolver.h"

namespace dv::game {

TimeSlice::TimeSlice() : _start(clocks().now(Clock::Real)) {}

int TimeSlice::milliseconds() const {
    return static_cast<int>((clocks().now(Clock::Real) - _start) * 1000);
}

Task<> TimeSlice::giveFrameBack(std::string progress) {
    Log::Info(progress);
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();
    // Read after the wait, which thus does not count.
    _start = clocks().now(Clock::Real);
}

} // namespace dv::game
