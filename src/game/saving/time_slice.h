#pragma once

#include "core/async/task.h"

namespace dv::game {

/// Keeps a long loop from holding the main thread until the system takes the game for hung.
///
///     if (slice.isOver()) {
///         co_await slice.giveFrameBack(format("Processed {}, took {}ms.", done, slice.milliseconds()));
///     }
class TimeSlice {
public:
    static constexpr int ANR_SAFE_BATCH_BUDGET_MS = 100;

    TimeSlice();

    /// Since the slice began.
    int milliseconds() const;
    bool isOver() const { return milliseconds() > ANR_SAFE_BATCH_BUDGET_MS; }
    /// Logs the line, waits a frame and begins the next slice.
    Task<> giveFrameBack(std::string progress);

private:
    double _start;
};

} // namespace dv::game
