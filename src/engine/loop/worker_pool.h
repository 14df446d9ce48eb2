#pragma once

#include "engine/loop/disk_waits.h"
#include "engine/loop/workers.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace dv::engine {

/// The processors that this process may run on, at least one. A process confined to some of the machine's processors
/// gets fewer than the machine has.
std::size_t processorCount();

/// The application's worker threads, started when first needed. Only the main thread calls it.
class WorkerPool {
public:
    WorkerPool() = default;
    /// Lets the queued jobs run, without delivering them.
    ~WorkerPool();

    void submit(std::unique_ptr<WorkerJob> job);
    /// Delivers the jobs that happen to be done, in the order they were given.
    void deliverFinished();
    /// Waits for every job given so far, then delivers them in that order.
    void deliverAll();
    /// Waits for what a job hands back through a future of its own.
    template <class T>
    void waitFor(const std::future<T>& outcome) {
        if (outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            const DiskWaits::WaitingForWorkers waiting(*_diskWaits);
            outcome.wait();
        }
    }
    bool isIdle() const { return _jobs.empty(); }

    /// Starts threads ahead of need, until there are at least `count`.
    void startThreads(std::size_t count);
    std::size_t threadCount() const { return _threads.size(); }

    /// Told whenever the main thread waits for these workers. The data folder tells it of its steps.
    const std::shared_ptr<DiskWaits>& diskWaits() const { return _diskWaits; }

private:
    struct Entry {
        std::unique_ptr<WorkerJob> job;
        std::exception_ptr failure;
        bool finished = false;
    };

    void serve();

    /// Every job that is not delivered yet. Workers reach entries only through `_queue`.
    std::list<Entry> _jobs;
    std::shared_ptr<DiskWaits> _diskWaits = std::make_shared<DiskWaits>();
    std::vector<std::thread> _threads;

    std::mutex _mutex;
    std::condition_variable _workArrived;
    std::condition_variable _jobFinished;
    std::deque<Entry*> _queue;
    bool _closing = false;
};

} // namespace dv::engine
