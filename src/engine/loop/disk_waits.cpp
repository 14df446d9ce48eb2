/*
 * Counts file steps and waits under one mutex and derives a single yes or no from them. The two
 * guard classes change a counter when made and destroyed, and each change goes through `update`.
 */
#include "engine/loop/disk_waits.h"

namespace dv::engine {

DiskWaits::DiskWaits() : _mainThread(std::this_thread::get_id()) {}

void DiskWaits::setHook(Hook hook) {
    const std::scoped_lock lock(_mutex);
    _hook = std::move(hook);
}

void DiskWaits::update() {
    const bool isWaiting = _mainThreadSteps > 0 || (_mainThreadWaits > 0 && _workerSteps > 0);
    // The answer is stored even without a hook, so a hook set during a wait first hears of its
    // end.
    if (std::exchange(_isWaiting, isWaiting) != isWaiting && _hook) {
        // Under the lock, so that two threads' changes reach the hook in the order in which they were made.
        _hook(isWaiting);
    }
}

DiskWaits::AtTheDisk::AtTheDisk(const std::shared_ptr<DiskWaits>& waits) : _waits(waits) {
    if (_waits) {
        const std::scoped_lock lock(_waits->_mutex);
        // Remembered, so that the destructor lowers the same counter that was raised here,
        // whichever thread it runs on.
        _isMainThread = std::this_thread::get_id() == _waits->_mainThread;
        ++(_isMainThread ? _waits->_mainThreadSteps : _waits->_workerSteps);
        _waits->update();
    }
}

DiskWaits::AtTheDisk::~AtTheDisk() {
    if (_waits) {
        const std::scoped_lock lock(_waits->_mutex);
        --(_isMainThread ? _waits->_mainThreadSteps : _waits->_workerSteps);
        _waits->update();
    }
}

DiskWaits::WaitingForWorkers::WaitingForWorkers(DiskWaits& waits) : _waits(waits) {
    const std::scoped_lock lock(_waits._mutex);
    ++_waits._mainThreadWaits;
    _waits.update();
}

DiskWaits::WaitingForWorkers::~WaitingForWorkers() {
    const std::scoped_lock lock(_waits._mutex);
    --_waits._mainThreadWaits;
    _waits.update();
}

} // namespace dv::engine
