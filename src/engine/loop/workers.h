#pragma once

#include "core/async/task.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace dv::engine {

/// Work for another thread, in two halves. Game code uses `runOnWorker`.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;
    /// On a worker.
    virtual void work() = 0;
    /// Afterwards on the main thread, with what `work` threw, if anything.
    virtual void deliver(std::exception_ptr failure) = 0;
};

void submitToWorkers(std::unique_ptr<WorkerJob> job);

/// Runs `function` on a worker thread. The task ends on the main thread, at the start of a later frame; in a headless
/// run that is always the next frame, and jobs end in the order they were given.
///
/// The function captures immutable values and returns a value: it must never touch an `Object`, a handle or `app()`.
/// Jobs may run side by side, and the application does not end before all are done.
template <class Function, class Result = std::invoke_result_t<Function&>>
Task<Result> runOnWorker(Function function) {
    struct Job final : WorkerJob {
        explicit Job(Function toRun) : function(std::move(toRun)) {}

        void work() override {
            if constexpr (std::is_void_v<Result>) {
                function();
            } else {
                result.emplace(function());
            }
        }

        void deliver(std::exception_ptr failure) override {
            if (failure) {
                source.fail(failure);
            } else if constexpr (std::is_void_v<Result>) {
                source.complete();
            } else {
                source.complete(std::move(*result));
            }
        }

        Function function;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
        TaskSource<Result> source;
    };

    auto job = std::make_unique<Job>(std::move(function));
    Task<Result> task = job->source.task();
    submitToWorkers(std::move(job));
    return task;
}

} // namespace dv::engine
