#include "drive/watchdog.h"

#include "engine/loop/disk_waits.h"

namespace dv::drive {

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

Watchdog::Watchdog(GameTime::Clock::duration patience, GameTime::Clock::duration diskPatience,
                   std::function<void(bool)> onHang)
    : _patience(patience), _diskPatience(diskPatience), _onHang(std::move(onHang)), _thread([this] { guard(); }) {}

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
    _time.restart();
}

void Watchdog::watch(engine::DiskWaits& waits) {
    waits.setHook([this](bool isWaiting) { setWaitingForTheDisk(isWaiting); });
}

void Watchdog::setWaitingForTheDisk(bool isWaiting) {
    {
        const std::scoped_lock lock(_mutex);
        _isWaitingForTheDisk = isWaiting;
        _time.setWaitingForTheDisk(isWaiting);
    }
    _changed.notify_all();
}

void Watchdog::guard() {
    std::unique_lock lock(_mutex);
    while (!_isClosing) {
        const auto now = GameTime::Clock::now();
        // While the game waits for the disk its own clock stands still, and only the wait's is running.
        const auto left =
            _isWaitingForTheDisk ? _diskPatience - _time.waitingForTheDisk(now) : _patience - _time.spent(now);
        if (left <= GameTime::Clock::duration{}) {
            const bool isWaitingForTheDisk = _isWaitingForTheDisk;
            lock.unlock();
            _onHang(isWaitingForTheDisk);
            return;
        }
        _changed.wait_for(lock, left);
    }
}

} // namespace dv::drive
