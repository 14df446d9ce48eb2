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

/// The real time that has passed since it started, less the time that the game stood waiting for the disk
/// (`engine::DiskWaits`), which a busy device can keep for seconds while the game itself does nothing wrong.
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
/// stood waiting for the disk for `diskPatience` at one go, which no working disk takes. A slow disk alone is no hang.
class Watchdog {
public:
    /// `onHang` is called once, on the watchdog's thread, and is told whether the game stood waiting for the disk.
    Watchdog(GameTime::Clock::duration patience, GameTime::Clock::duration diskPatience,
             std::function<void(bool isWaitingForTheDisk)> onHang);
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

    const GameTime::Clock::duration _patience;
    const GameTime::Clock::duration _diskPatience;
    const std::function<void(bool)> _onHang;
    std::mutex _mutex;
    std::condition_variable _changed;
    GameTime _time;
    bool _isWaitingForTheDisk = false;
    bool _isClosing = false;
    std::thread _thread;
};

} // namespace dv::drive
