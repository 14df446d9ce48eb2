/*
 * Builds waits on other tasks out of `TaskEnd`, which does not throw, and `result`, which then
 * rethrows how a task ended.
 */
#include "core/async/task.h"

#include <stdexcept>

namespace dv {

namespace {

Task<> reportEnd(Task<> task, int index, TaskSource<int> first) {
    co_await TaskEnd{task};
    first.complete(index);
}

} // namespace

Task<bool> wasCancelled(Task<> task) {
    if (co_await TaskEnd{task} == TaskStatus::Cancelled) {
        co_return true;
    }
    task.result();
    co_return false;
}

Task<> unlessCancelled(Task<> task, CancellationToken token) {
    const TaskSource<> cancellation;
    cancellation.cancelOn(token);
    // Lets the reporter that `whenAny` left on this source end.
    const Finally release([cancellation] { cancellation.complete(); });
    co_await whenAny({cancellation.task(), task});
}

Task<> whenAll(std::vector<Task<>> tasks) {
    for (const Task<>& task : tasks) {
        co_await TaskEnd{task};
    }
    // The first failure by position is thrown, not the earliest in time.
    for (const Task<>& task : tasks) {
        task.result();
    }
}

Task<int> whenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) {
        throw std::invalid_argument("whenAny needs at least one task.");
    }
    const TaskSource<int> first;
    // Stops once a finished task has reported: running, done, running gives 1, and the third gets
    // no reporter.
    for (int index = 0; index < std::ssize(tasks) && !first.isDone(); ++index) {
        reportEnd(tasks[index], index, first).forget();
    }
    const int index = co_await first.task();
    tasks[index].result();
    co_return index;
}

} // namespace dv
