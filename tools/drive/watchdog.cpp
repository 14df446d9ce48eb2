#include "drive/watchdog.h"

#include "engine/loop/disk_waits.h"

#include <algorithm>

namespace dv::drive {

namespace {

/// Of the time that the watchdog allows, the most that a pause between two of its looks can count for.
constexpr int STEPS_OF_PATIENCE = 20;

} // namespace

RunningClock::Clock::time_point RunningClock::look(Clock::time_point now) {
    _time += std::clamp(now - _lastLook, Clock::duration{}, _longestStep);
    _lastLook = now;
    return _time;
}

void GameTime::restart(Clock::time_point now) {
    _start = now;
    _waited = {};
    if (_waitingSince) {
        _waitingSince = now;
    }
}

void GameTime::setWaitingForTheDisk(bool isWaiting, Clock::time_point now) {
    if (isWaiting && !_waitingSince) {
        _waitingSince = now;
    } else if (!isWaiting && _waitingSince) {
        _waited += now - *_waitingSince;
        _waitingSince.reset();
    }
}

GameTime::Clock::duration GameTime::spent(Clock::time_point now) const {
    return now - _start - _waited - waitingForTheDisk(now);
}

GameTime::Clock::duration GameTime::waitingForTheDisk(Clock::time_point now) const {
    return _waitingSince ? now - *_waitingSince : Clock::duration{};
}

Watchdog::Watchdog(Clock::duration patience, Clock::duration diskPatience, std::function<void(bool)> onHang,
                   std::function<Clock::time_point()> now)
    : _patience(patience),
      _diskPatience(diskPatience),
      _onHang(std::move(onHang)),
      _now(std::move(now)),
      _running(std::min(patience, diskPatience) / STEPS_OF_PATIENCE, _now()),
      _time(_running.look(_now())),
      _thread([this] { guard(); }) {}

Watchdog::~Watchdog() {
    {
        const std::scoped_lock lock(_mutex);
        _isClosing = true;
    }
    _changed.notify_all();
    _thread.join();
}

void Watchdog::feed() {
    const std::scoped_lock lock(_mutex);
    _time.restart(look());
}

void Watchdog::watch(engine::DiskWaits& waits) {
    waits.setHook([this](bool isWaiting) { setWaitingForTheDisk(isWaiting); });
}

void Watchdog::setWaitingForTheDisk(bool isWaiting) {
    {
        const std::scoped_lock lock(_mutex);
        _isWaitingForTheDisk = isWaiting;
        _time.setWaitingForTheDisk(isWaiting, look());
    }
    _changed.notify_all();
}

Watchdog::Clock::time_point Watchdog::look() {
    return _running.look(_now());
}

void Watchdog::guard() {
    // Twice in each of the running clock's longest steps, so that while the process runs every step counts in full.
    const Clock::duration lookEvery = std::min(_patience, _diskPatience) / STEPS_OF_PATIENCE / 2;
    std::unique_lock lock(_mutex);
    while (!_isClosing) {
        const auto now = look();
        // While the game waits for the disk its own clock stands still, and only the wait's is running.
        const auto left =
            _isWaitingForTheDisk ? _diskPatience - _time.waitingForTheDisk(now) : _patience - _time.spent(now);
        if (left <= Clock::duration{}) {
            const bool isWaitingForTheDisk = _isWaitingForTheDisk;
            lock.unlock();
            _onHang(isWaitingForTheDisk);
            return;
        }
        _changed.wait_for(lock, std::min(left, lookEvery));
    }
}

} // namespace dv::drive
