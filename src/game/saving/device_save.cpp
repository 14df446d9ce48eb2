/*
 * Runs one save write at a time on a worker and reports its outcome on the main thread. `_write`
 * holds the write under way; either the continuation of its job or a blocking `finishWriting`
 * takes it from there, whichever comes first, and concludes it once.
 */
#include "game/saving/device_save.h"

#include "engine/loop/application.h"
#include "engine/loop/worker_pool.h"
#include "engine/loop/workers.h"

namespace dv::game {

DeviceSave& DeviceSave::instance() {
    return app().local<DeviceSave>();
}

DeviceSave::DeviceSave() : _onQuit(app().quitToken().onCancel([this] { finishWriting(); })) {}

Task<bool> DeviceSave::startWrite(std::function<void(const SaveStore&)> write,
                                  std::function<bool(std::exception_ptr)> conclude) {
    std::packaged_task<void()> job([write = std::move(write), store = SaveStore(dataFolder())] { write(store); });
    _write = std::make_shared<Write>(Write{job.get_future(), std::move(conclude), {}});
    // Taken now, as `finishWriting` below empties `_write`.
    const Task<bool> done = _write->done.task();
    // The location that asked may be unloaded before the write ends.
    app().tasks().run([&] { concludeAfter(runOnWorker(std::move(job)), _write).forget(); });
    if (app().isQuitting()) {
        finishWriting();
    }
    return done;
}

Task<> DeviceSave::concludeAfter(Task<> job, std::shared_ptr<Write> write) {
    co_await job;
    // `finishWriting` may have concluded this write already, and `_write` may be empty or hold a
    // later one.
    if (_write == write) {
        conclude();
    }
}

void DeviceSave::conclude() {
    // Emptied before anyone is told, so that whoever is told can start the next write.
    const std::shared_ptr<Write> write = std::exchange(_write, nullptr);
    std::exception_ptr failure;
    app().workers().waitFor(write->outcome);
    try {
        write->outcome.get();
    } catch (...) {
        failure = std::current_exception();
    }
    write->done.complete(write->conclude(failure));
}

void DeviceSave::finishWriting() {
    // Whoever waited for one write may start the next.
    while (_write) {
        conclude();
    }
}

Task<> DeviceSave::writingHasEnded() {
    // Another waiter, resumed first, may have started a new write, so one wait is not enough.
    while (_write) {
        co_await _write->done.task();
    }
}

SaveStore DeviceSave::settledStore() {
    finishWriting();
    SaveStore store(dataFolder());
    try {
        store.recover();
    } catch (...) {
        // The store is still returned after a failed recovery.
        Log::Exception(std::current_exception());
    }
    return store;
}

void DeviceSave::keepAside(const std::string& name) {
    try {
        Log::Info(format("GamePlaySaving: {} is kept as {}.", name, dataFolder().moveAside(name)));
        unusedFiles.erase(name);
    } catch (...) {
        Log::Exception(std::current_exception());
        unusedFiles.insert(name);
    }
}

} // namespace dv::game
