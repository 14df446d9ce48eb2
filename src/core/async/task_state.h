#pragma once

#include "core/async/cancellation.h"

#include <cstdint>
#include <exception>
#include <optional>

namespace dv {

class TaskAwaiterBase;

enum class TaskStatus : std::uint8_t { Running, Succeeded, Failed, Cancelled };

/// The outcome of a task and the queue of those who wait for it, shared by all its `Task` and `TaskSource` values.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    /// Logs a failure that nobody looked at.
    ~TaskStateBase();

    TaskStatus status() const { return _status; }
    bool isDone() const { return _status != TaskStatus::Running; }

    /// Ends a running task and resumes its awaiters in the order they came. The caller keeps the state alive.
    void settle(TaskStatus status, std::exception_ptr failure = nullptr);
    /// Throws the failure, `TaskCancelled`, or a logic error while the task still runs.
    void throwUnlessSucceeded();

    CancellationRegistration cancellation;

private:
    friend class TaskAwaiterBase;

    TaskStatus _status = TaskStatus::Running;
    bool _failureSeen = false;
    std::exception_ptr _failure;
    TaskAwaiterBase* _firstAwaiter = nullptr;
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

/// `Cancelled` for a `TaskCancelled`, otherwise `Failed`.
TaskStatus statusOfFailure(const std::exception_ptr& failure);

/// Logs whatever was thrown, except `TaskCancelled`. For the places where the engine calls into game code.
void logFailure(const std::exception_ptr& failure);

} // namespace dv
