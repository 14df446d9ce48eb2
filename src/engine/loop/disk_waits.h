#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace dv::engine {

/// Whether the game stands still for the disk: its main thread takes a file step itself, or waits for workers while
/// one of them takes one. A busy device can keep a write and its flush for seconds, and a watchdog that hears of it
/// does not take that for a frozen game. It only looks on: nothing in the game waits for it. Any thread may tell it.
class DiskWaits {
public:
    /// Given the new answer whenever it changes, on the thread that changed it, one call after another in the order of
    /// the changes. It must neither throw nor take a file step itself.
    using Hook = std::function<void(bool isWaiting)>;

    /// The thread that makes it is the main thread.
    DiskWaits();
    DiskWaits(const DiskWaits&) = delete;
    DiskWaits& operator=(const DiskWaits&) = delete;

    void setHook(Hook hook);

    /// For as long as it lives, the thread that made it reads or writes files. With no waits, it tells nothing.
    class [[nodiscard]] AtTheDisk {
    public:
        explicit AtTheDisk(const std::shared_ptr<DiskWaits>& waits);
        AtTheDisk(const AtTheDisk&) = delete;
        ~AtTheDisk();

    private:
        std::shared_ptr<DiskWaits> _waits;
        bool _isMainThread = false;
    };

    /// For as long as it lives, the main thread waits for workers.
    class [[nodiscard]] WaitingForWorkers {
    public:
        explicit WaitingForWorkers(DiskWaits& waits);
        WaitingForWorkers(const WaitingForWorkers&) = delete;
        ~WaitingForWorkers();

    private:
        DiskWaits& _waits;
    };

private:
    /// Under the lock: tells the hook if the answer has changed.
    void update();

    const std::thread::id _mainThread;
    std::mutex _mutex;
    Hook _hook;
    int _mainThreadSteps = 0;
    int _workerSteps = 0;
    int _mainThreadWaits = 0;
    bool _isWaiting = false;
};

} // namespace dv::engine
