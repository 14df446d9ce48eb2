/*
 * Records once how a task ended and passes that on to its awaiters. `settle` stores the outcome
 * before it wakes them, so that they can read it with `throwUnlessSucceeded`. Rethrowing a failure
 * there marks it as seen, which keeps the destructor from logging it.
 */
#include "core/async/task_state.h"

#include "core/async/task_promise.h"
#include "core/log/log.h"

#include <stdexcept>

namespace dv {

TaskStateBase::~TaskStateBase() {
    if (_status == TaskStatus::Failed && !_failureSeen) {
        logFailure(_failure);
    }
}

void TaskStateBase::settle(TaskStatus status, std::exception_ptr failure) {
    if (isDone()) {
        return;
    }
    _status = status;
    _failure = std::move(failure);
    cancellation = {};
    while (_firstAwaiter) {
        // `wake` unlinks the awaiter before resuming it, so the loop moves on to the next.
        _firstAwaiter->wake();
    }
}

void TaskStateBase::throwUnlessSucceeded() {
    switch (_status) {
    case TaskStatus::Succeeded:
        return;
    case TaskStatus::Running:
        throw std::logic_error("The task has no result yet.");
    case TaskStatus::Cancelled:
        throw TaskCancelled();
    case TaskStatus::Failed:
        _failureSeen = true;
        std::rethrow_exception(_failure);
    }
}

// Rethrows to learn the type, so `failure` must not be null.
TaskStatus statusOfFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TaskCancelled&) {
        return TaskStatus::Cancelled;
    } catch (...) {
        return TaskStatus::Failed;
    }
}

void logFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TaskCancelled&) {
        return;
    } catch (...) {
        Log::Exception(failure);
    }
}

} // namespace dv
