/*
 * Runs jobs on up to four threads that `submit` starts as jobs pile up, and hands results back on
 * the main thread. `_jobs` owns each entry until delivery, while `_queue` holds bare pointers for
 * the workers. The mutex guards the queue and the `finished` flags.
 */
#include "engine/loop/worker_pool.h"

#include "engine/loop/application.h"

#include <algorithm>
#include <sched.h>

namespace dv::engine {

std::size_t processorCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
    // The standard lets `hardware_concurrency` return 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

void submitToWorkers(std::unique_ptr<WorkerJob> job) {
    app().workers().submit(std::move(job));
}

WorkerPool::~WorkerPool() {
    {
        const std::scoped_lock lock(_mutex);
        _closing = true;
    }
    _workArrived.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

void WorkerPool::submit(std::unique_ptr<WorkerJob> job) {
    constexpr std::size_t MOST_THREADS = 4;
    // No lock is needed: workers do not walk this list, and a list's entries stay in place as it
    // grows.
    Entry& entry = _jobs.emplace_back();
    entry.job = std::move(job);
    {
        const std::scoped_lock lock(_mutex);
        _queue.push_back(&entry);
    }
    _workArrived.notify_one();
    startThreads(std::min(_jobs.size(), MOST_THREADS));
}

void WorkerPool::startThreads(std::size_t count) {
    while (_threads.size() < count) {
        _threads.emplace_back([this] { serve(); });
    }
}

void WorkerPool::deliverFinished() {
    std::list<Entry> finished;
    {
        const std::scoped_lock lock(_mutex);
        for (auto next = _jobs.begin(); next != _jobs.end();) {
            // Stepping on before the splice matters, since the moved entry's iterator then belongs
            // to `finished`. If the first of three jobs still runs, the other two are delivered
            // without it.
            if (const auto entry = next++; entry->finished) {
                finished.splice(finished.end(), _jobs, entry);
            }
        }
    }
    // Delivered without the lock, so a delivery may submit further jobs.
    for (const Entry& entry : finished) {
        entry.job->deliver(entry.failure);
    }
}

void WorkerPool::deliverAll() {
    {
        std::unique_lock lock(_mutex);
        const auto areAllFinished = [this] { return std::ranges::all_of(_jobs, &Entry::finished); };
        if (!areAllFinished()) {
            lock.unlock();
            const DiskWaits::WaitingForWorkers waiting(*_diskWaits);
            lock.lock();
            // The condition is checked again under the lock, so a job that finished in between is
            // not missed.
            _jobFinished.wait(lock, areAllFinished);
            lock.unlock();
        }
    }
    deliverFinished();
}

void WorkerPool::serve() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _workArrived.wait(lock, [this] { return _closing || !_queue.empty(); });
        // Closing alone does not end a thread. It leaves only once the queue is empty, so queued
        // jobs still run.
        if (_queue.empty()) {
            return;
        }
        Entry& entry = *_queue.front();
        _queue.pop_front();
        lock.unlock();
        try {
            entry.job->work();
        } catch (...) {
            entry.failure = std::current_exception();
        }
        lock.lock();
        // Set under the lock, this publishes the result and failure. After the unlock the main
        // thread may destroy the entry, so it must not be touched again.
        entry.finished = true;
        _jobFinished.notify_one();
    }
}

} // namespace dv::engine
