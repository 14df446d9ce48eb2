#pragma once

#include "core/async/cancellation.h"
#include "core/async/task_promise.h"

#include <vector>

namespace dv {

template <class T>
class TaskPromise;
template <class T>
class TaskSource;
template <class T>
class TaskAwaiter;

/// A coroutine that runs on the main thread, at once, up to its first real wait (engine/loop/waits.h has the waits).
///
///     Task<> Door::swing(CancellationToken token) {
///         co_await delay(0.3f, token);
///         ...
///     }
///     swing(lifetime()).forget();
///
/// - The value is a shared view of the outcome: copy it, await it from several places, or drop it. The work goes on
///   either way, and a failure that nobody awaited is logged.
/// - Awaiting a finished task does not yield. Awaiting rethrows its failure, or `TaskCancelled`.
/// - A member coroutine keeps the memory of its `Object`, though not its life. Take parameters by value, and never
///   make a capturing lambda a coroutine.
/// - It belongs to the application or to a scene, and ends with it: see `TaskScope`.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = TaskPromise<T>;

    /// A task that has succeeded already.
    Task()
        requires std::is_void_v<T>
    = default;

    /// A task that has succeeded already, with this result.
    template <class... Value>
    static Task completed(Value&&... value) {
        const TaskSource<T> source;
        source.complete(std::forward<Value>(value)...);
        return source.task();
    }

    TaskStatus status() const { return _state ? _state->status() : TaskStatus::Succeeded; }
    bool isDone() const { return status() != TaskStatus::Running; }

    /// What awaiting a finished task would give or throw. A result that cannot be copied is handed out once.
    T result() const { return TaskAwaiter<T>(_state).await_resume(); }

    /// Says that nobody will await this.
    void forget() const {}

    /// The same task without its result.
    operator Task<>() const
        requires(!std::is_void_v<T>)
    {
        return Task<>(_state);
    }

    TaskAwaiter<T> operator co_await() const { return TaskAwaiter<T>(_state); }

private:
    template <class>
    friend class Task;
    friend class TaskPromise<T>;
    friend class TaskSource<T>;
    friend struct TaskEnd;

    explicit Task(std::shared_ptr<TaskStateBase> state) : _state(std::move(state)) {}

    std::shared_ptr<TaskStateBase> _state;
};

/// A task that is ended by hand: the bridge from callbacks to `co_await`. Copies share the task. Awaiters resume inside
/// the call that ends it; only the first such call counts, and the others return false.
template <class T = void>
class TaskSource {
public:
    Task<T> task() const { return Task<T>(_state); }
    bool isDone() const { return _state->isDone(); }
    /// True when this is the last thing that refers to the task, so that nobody could notice its end.
    bool isAbandoned() const { return _state.use_count() == 1; }

    template <class... Value>
    bool complete(Value&&... value) const {
        if constexpr (!std::is_void_v<T>) {
            if (!isDone()) {
                _state->value.emplace(std::forward<Value>(value)...);
            }
        }
        return settle(_state, TaskStatus::Succeeded);
    }

    bool fail(std::exception_ptr failure) const { return settle(_state, statusOfFailure(failure), failure); }
    bool cancel() const { return settle(_state, TaskStatus::Cancelled); }

    /// Cancels the task when `token` is cancelled. A later call replaces the token.
    void cancelOn(const CancellationToken& token) const {
        if (token.canBeCancelled()) {
            _state->cancellation =
                token.onCancel([weak = std::weak_ptr(_state)] { settle(weak.lock(), TaskStatus::Cancelled); });
        }
    }

private:
    // By value: an awaiter may destroy the source that is resuming it.
    static bool settle(std::shared_ptr<TaskStateBase> state, TaskStatus status, std::exception_ptr failure = nullptr) {
        if (!state || state->isDone()) {
            return false;
        }
        state->settle(status, std::move(failure));
        return true;
    }

    std::shared_ptr<TaskState<T>> _state = std::make_shared<TaskState<T>>();
};

template <class T>
class TaskAwaiter : public TaskAwaiterBase {
public:
    using TaskAwaiterBase::TaskAwaiterBase;

    T await_resume() const {
        if (_state) {
            _state->throwUnlessSucceeded();
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            return *static_cast<TaskState<T>&>(*_state).value;
        } else if constexpr (!std::is_void_v<T>) {
            return std::move(*static_cast<TaskState<T>&>(*_state).value);
        }
    }
};

template <class T>
class TaskReturn : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;
    void return_value(T value) { static_cast<TaskState<T>&>(state()).value.emplace(std::move(value)); }
};

template <>
class TaskReturn<void> : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;
    void return_void() {}
};

template <class T>
class TaskPromise : public TaskReturn<T> {
public:
    template <class... Arguments>
    explicit TaskPromise(Arguments&... arguments) : TaskReturn<T>(arguments...) {}

    Task<T> get_return_object() {
        const auto shared = std::make_shared<TaskState<T>>();
        this->begin(std::coroutine_handle<TaskPromise>::from_promise(*this), shared);
        return Task<T>(shared);
    }
};

/// `co_await TaskEnd{task}` waits for the task to end in any way and gives its status, without throwing.
struct TaskEnd {
    struct Awaiter : TaskAwaiterBase {
        using TaskAwaiterBase::TaskAwaiterBase;
        TaskStatus await_resume() const { return _state ? _state->status() : TaskStatus::Succeeded; }
    };

    Task<> task;

    Awaiter operator co_await() const { return Awaiter(task._state); }
};

/// Waits for `task` and tells whether it was cancelled, in place of throwing that. A failure is still thrown.
Task<bool> wasCancelled(Task<> task);

/// Ends as `task` does, or as cancelled as soon as `token` is. The task itself goes on.
Task<> unlessCancelled(Task<> task, CancellationToken token);

/// Waits until all have ended, then throws what the first one that did not succeed threw.
Task<> whenAll(std::vector<Task<>> tasks);

/// The same, giving the results in order.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks) {
    co_await whenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
    std::vector<T> results;
    for (const Task<T>& task : tasks) {
        results.push_back(task.result());
    }
    co_return results;
}

/// Gives the index of the first to end, or throws what that one threw. The others go on.
Task<int> whenAny(std::vector<Task<>> tasks);

/// Runs its action when it goes out of scope: a task's clean-up, however the task ends.
template <class Action>
class [[nodiscard]] Finally {
public:
    explicit Finally(Action action) : _action(std::move(action)) {}
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

    ~Finally() {
        try {
            _action();
        } catch (...) {
            logFailure(std::current_exception());
        }
    }

private:
    Action _action;
};

} // namespace dv
