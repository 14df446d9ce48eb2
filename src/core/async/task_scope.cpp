/*
 * Links each scope's tasks into a list that a task can leave from any position, and tracks the
 * current scope in a global. Tasks swap that global as they run and stop. `close` evicts from the
 * newest end until none is left.
 */
#include "core/async/task_scope.h"

#include "core/async/scope_hold.h"
#include "core/async/task_promise.h"

namespace dv {

namespace {

TaskScope* innermost = nullptr;
TaskScope* outermost = nullptr;

} // namespace

TaskScope::~TaskScope() {
    close();
}

TaskScope* TaskScope::current() {
    return innermost ? innermost : outermost;
}

void TaskScope::setOutermost(TaskScope* scope) {
    outermost = scope;
}

TaskScope* TaskScope::exchangeCurrent(TaskScope* scope) {
    return std::exchange(innermost, scope);
}

void TaskScope::close() {
    _closed = true;
    ScopeHold::closed(*this);
    // A task that an evicted one's clean-up starts without a scope of its own joins this closed
    // one, and ends at its first wait.
    const Entered entered(this);
    while (_newest) {
        _newest->evict();
    }
}

void TaskScope::add(TaskPromiseBase& task) {
    task._older = std::exchange(_newest, &task);
    if (task._older) {
        task._older->_newer = &task;
    }
    task._listed = true;
    ++_taskCount;
}

void TaskScope::remove(TaskPromiseBase& task) {
    (task._newer ? task._newer->_older : _newest) = task._older;
    if (task._older) {
        task._older->_newer = task._newer;
    }
    task._older = task._newer = nullptr;
    task._listed = false;
    --_taskCount;
}

} // namespace dv
