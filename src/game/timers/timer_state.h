#pragma once

#include "core/json/json.h"

namespace dv::game {

/// One countdown on the wall clock, in Unix seconds.
struct TimerTime {
    TimerTime() = default;
    /// Throws when the end lies beyond what can be counted.
    TimerTime(std::int64_t startTime, std::int64_t durationSeconds);

    std::int64_t startTime = 0;
    std::int64_t unlockTime = 0;
    std::int64_t durationSeconds = 0;

    bool IsDone(std::int64_t now) const { return now >= unlockTime; }
    std::int64_t RemainingSeconds(std::int64_t now) const { return IsDone(now) ? 0 : unlockTime - now; }
    float Progress01(std::int64_t now) const;

    bool operator==(const TimerTime&) const = default;
};

/// The numbers are stored.
enum class TimerStatus {
    /// Reset; a new countdown may start.
    TimerInactive = 0,
    TimerActive = 1,
    /// The reward can be claimed.
    TimerDone = 2,
    /// The claim button was pressed, and the object is handing out its reward.
    RewardPresented = 3,
    RewardReceived = 4,
    /// No countdown yet.
    TimerNone = 5,
};

struct ITimerState {
    using Status = TimerStatus;

    Status status = Status::TimerNone;
    /// Only while `hasTime`.
    TimerTime time;

    /// It is counting down, or waiting to be claimed.
    bool hasTime() const { return status == Status::TimerActive || status == Status::TimerDone; }
    /// The timer with the smallest is the one to show: a finished one, or else the next to finish.
    std::int64_t urgencyKey() const;
    /// A countdown cannot have begun after `now`: its start lies ahead only when the clock has been set back since,
    /// and it would then wait longer than its whole duration. Such a countdown goes on from `now` instead; any other
    /// state is given back as it is.
    ITimerState settledAt(std::int64_t now) const;

    /// {"t": status}, with "s" and "d" for the start and the duration.
    Json toJson() const;
    static ITimerState fromJson(const Json& json);

    bool operator==(const ITimerState&) const = default;
};

} // namespace dv::game
