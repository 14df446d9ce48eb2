#pragma once

#include "core/async/future.h"
#include "core/log/log.h"
#include "core/reactive/tracker.h"
#include "core/values/try.h"

#include <deque>

namespace dv {

namespace detail {

/// A result that can carry the exception of a job that failed to start.
template <class R>
inline constexpr bool carriesException = false;
template <class A>
inline constexpr bool carriesException<Try<A>> = true;
template <class A>
inline constexpr bool carriesException<Either<std::exception_ptr, A>> = true;

template <class R>
R failedWith(const std::exception_ptr& exception) {
    if constexpr (isInstanceOf<R, Try>) {
        return R::Failed(exception);
    } else {
        return R::Left(exception);
    }
}

} // namespace detail

/// Runs asynchronous jobs, at most `maxTasks` at once and the rest in the order they came.
///
/// When a job completes, the next one starts before the finished job's caller hears of the result.
template <class Params, class Return>
class ASyncNAtATimeQueue {
public:
    /// `execute` starts a job: it takes its parameters and returns a future, or takes them and a promise to complete.
    template <class F>
    explicit ASyncNAtATimeQueue(F execute, std::uint32_t maxTasks = 1) : _state(std::make_shared<State>()) {
        _state->maxTasks = maxTasks;
        if constexpr (std::is_invocable_v<F&, const Params&>) {
            _state->execute = std::move(execute);
        } else {
            _state->execute = [execute = std::move(execute)](const Params& p) mutable {
                return Future<Return>::Async([&](const Promise<Return>& promise) { execute(p, promise); });
            };
        }
    }

    ASyncNAtATimeQueue(const ASyncNAtATimeQueue&) = delete;
    ASyncNAtATimeQueue& operator=(const ASyncNAtATimeQueue&) = delete;
    ~ASyncNAtATimeQueue() { Dispose(); }

    std::uint32_t running() const { return _state->running; }
    std::uint32_t queued() const { return static_cast<std::uint32_t>(_state->queue.size()); }

    Future<Return> Enqueue(Params p) {
        const auto state = _state;
        if (state->running >= state->maxTasks) {
            state->queue.push_back({std::move(p), {}});
            return state->queue.back().promise.future();
        }
        const Future<Return> job = state->start(p);
        state->listen(job, [state] { state->jobCompleted(); });
        return job;
    }

    /// Stops listening to the running jobs: they keep their places, and those that wait go on waiting.
    void Dispose() { _state->tracker.Dispose(); }

private:
    struct QueueEntry {
        Params p;
        Promise<Return> promise;
    };

    struct State : std::enable_shared_from_this<State> {
        /// A job that fails to start gives its place back.
        Future<Return> start(const Params& p) {
            ++running;
            try {
                return execute(p);
            } catch (...) {
                --running;
                throw;
            }
        }

        /// Tracks the listener only until it has run, so that a long-lived queue does not grow.
        template <class F>
        void listen(const Future<Return>& job, F listener) {
            const Subscription subscription = job.Subscribe(std::move(listener));
            if (job.isCompleted()) {
                return;
            }
            tracker.Track(subscription);
            job.Subscribe([weak = this->weak_from_this(), subscription] {
                if (const auto self = weak.lock()) {
                    self->tracker.Untrack(subscription);
                }
            });
        }

        /// A loop and not a recursion, since any number of waiting jobs may complete as they start.
        ///
        /// A waiting job that fails to start fails on its own future, where its result can carry the exception, and is
        /// logged otherwise. It never reaches the completion of the job that made room for it: the caller of that one
        /// would not hear of its result, since the queue's listener comes first.
        void jobCompleted() {
            --running;
            struct Started {
                std::optional<Future<Return>> job;
                Promise<Return> promise;
                std::exception_ptr failure;
            };
            std::vector<Started> started;
            while (!queue.empty() && running < maxTasks) {
                const QueueEntry entry = std::move(queue.front());
                queue.pop_front();
                try {
                    const Future<Return> job = start(entry.p);
                    started.push_back({job, entry.promise, nullptr});
                    if (job.isCompleted()) {
                        --running;
                    } else {
                        listen(job, [self = this->shared_from_this()] { self->jobCompleted(); });
                    }
                } catch (...) {
                    started.push_back({std::nullopt, entry.promise, std::current_exception()});
                }
            }
            for (const auto& [job, promise, failure] : started | std::views::reverse) {
                if (!failure) {
                    listen(*job, [promise](const Return& result) { promise.Complete(result); });
                } else if constexpr (detail::carriesException<Return>) {
                    promise.Complete(detail::failedWith<Return>(failure));
                } else {
                    Log::Exception(failure);
                }
            }
        }

        DisposableTracker tracker;
        std::deque<QueueEntry> queue;
        std::function<Future<Return>(const Params&)> execute;
        std::uint32_t maxTasks = 0;
        std::uint32_t running = 0;
    };

    std::shared_ptr<State> _state;
};

} // namespace dv
