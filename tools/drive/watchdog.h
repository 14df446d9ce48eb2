#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace dv::engine {
class DiskWaits;
}

namespace dv::drive {

/// The time that this process has been let run. It goes as the steady clock does while it is looked at often, but
/// moves on by no more than `longestStep` from one look to the next: a process that the machine holds stopped (by
/// SIGSTOP, or too busy to let it run) looks at nothing meanwhile, and the time that it stood counts as one step at
/// most. A thread that stands still itself, as a game that hangs does, is timed by another that keeps looking.
class RunningClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunningClock(Clock::duration longestStep, Clock::time_point now = Clock::now())
        : _longestStep(longestStep), _lastLook(now), _time(now) {}

    /// Moves on by the steady clock's time since the last look, or by `longestStep` if that was longer, and tells the
    /// time.
    Clock::time_point look(Clock::time_point now = Clock::now());

private:
    Clock::duration _longestStep;
    Clock::time_point _lastLook;
    Clock::time_point _time;
};

/// The time that has passed since it started, by a clock that it is told, less the time that the game stood waiting
/// for the disk (`engine::DiskWaits`), which a busy device can keep for seconds while the game itself does nothing
/// wrong.
class GameTime {
public:
    using Clock = std::chrono::steady_clock;

    explicit GameTime(Clock::time_point now = Clock::now()) : _start(now) {}

    /// Starts counting again from nothing; a wait that is under way goes on.
    void restart(Clock::time_point now = Clock::now());
    void setWaitingForTheDisk(bool isWaiting, Clock::time_point now = Clock::now());

    Clock::duration spent(Clock::time_point now = Clock::now()) const;
    /// How long the wait for the disk that is under way has lasted so far; nothing when there is none.
    Clock::duration waitingForTheDisk(Clock::time_point now = Clock::now()) const;

private:
    Clock::time_point _start;
    /// Of the time since `_start`, what the waits that are over took.
    Clock::duration _waited{};
    std::optional<Clock::time_point> _waitingSince;
};

/// Tells of a hang from a thread of its own: once the game has spent `patience` of `GameTime` without a `feed`, or has
/// stood waiting for the disk for `diskPatience` at one go, which no working disk takes. A slow disk alone is no hang,
/// and nor is the time that the machine held the whole process stopped: both are timed by a `RunningClock`, which the
/// watchdog's thread looks at often.
class Watchdog {
public:
    using Clock = GameTime::Clock;

    /// `onHang` is called once, on the watchdog's thread, and is told whether the game stood waiting for the disk.
    /// `now` tells the time of the steady clock, or of a stand-in for it.
    Watchdog(Clock::duration patience, Clock::duration diskPatience,
             std::function<void(bool isWaitingForTheDisk)> onHang,
             std::function<Clock::time_point()> now = &Clock::now);
    Watchdog(const Watchdog&) = delete;
    ~Watchdog();

    /// The game has come through another frame.
    void feed();
    /// Stops the clock while the application of these waits stands waiting for the disk. Each application of a run
    /// is watched in turn; the watchdog must outlive them.
    void watch(engine::DiskWaits& waits);
    void setWaitingForTheDisk(bool isWaiting);

private:
    void guard();

    /// The time of the running clock, looked at now. Called with `_mutex` held.
    Clock::time_point look();

    const Clock::duration _patience;
    const Clock::duration _diskPatience;
    const std::function<void(bool)> _onHang;
    const std::function<Clock::time_point()> _now;
    std::mutex _mutex;
    std::condition_variable _changed;
    RunningClock _running;
    GameTime _time;
    bool _isWaitingForTheDisk = false;
    bool _isClosing = false;
    std::thread _thread;
};

} // namespace dv::drive
