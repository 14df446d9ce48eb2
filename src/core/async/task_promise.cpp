/*
 * Runs a task's coroutine inside a scope, from its start to its end. `begin` lists it in the scope
 * and makes that scope current; at a wait, `suspend` queues the awaiter on the awaited state,
 * whose `settle` later calls `wake` to resume the coroutine. Finishing and eviction both lead to
 * `end`, which destroys the frame and then settles the task's own state.
 */
#include "core/async/task_promise.h"

namespace dv {

void TaskPromiseBase::attachTo(const Object* object, const TaskOwner* owner) {
    if (object) {
        _self = Pin<Object>(const_cast<Object*>(object));
    }
    if (owner) {
        _scope = owner->taskScope();
    }
}

void TaskPromiseBase::begin(std::coroutine_handle<> coroutine, std::shared_ptr<TaskStateBase> state) {
    _coroutine = coroutine;
    _state = std::move(state);
    if (!_scope) {
        _scope = TaskScope::current();
    }
    if (_scope) {
        _scope->add(*this);
    }
    enter();
}

void TaskPromiseBase::enter() {
    _executing = true;
    _callersScope = TaskScope::exchangeCurrent(_scope);
}

void TaskPromiseBase::leave() {
    _executing = false;
    TaskScope::exchangeCurrent(_callersScope);
}

void TaskPromiseBase::resume() {
    // A closing scope gets to each of its tasks in turn; none of them may run in the meantime.
    if (!isUnwanted()) {
        enter();
        _coroutine.resume();
    }
}

void TaskPromiseBase::finish() {
    leave();
    end(_failure ? statusOfFailure(_failure) : TaskStatus::Succeeded);
}

void TaskPromiseBase::evict() {
    if (_executing) {
        // Its frame is in use, so it only leaves the list. `_scope` stays set, and `suspend` ends
        // the task at its next wait.
        _scope->remove(*this);
    } else {
        end(TaskStatus::Cancelled);
    }
}

void TaskPromiseBase::end(TaskStatus status) {
    if (_listed) {
        _scope->remove(*this);
    }
    // The frame goes first, so that awaiters find its clean-up done. That also destroys this promise.
    const auto state = std::move(_state);
    auto failure = std::move(_failure);
    _coroutine.destroy();
    state->settle(status, std::move(failure));
}

TaskAwaiterBase::~TaskAwaiterBase() {
    if (_waiting) {
        dequeue();
    }
}

void TaskAwaiterBase::suspend(TaskPromiseBase& promise) {
    promise.leave();
    if (promise.isUnwanted()) {
        // This destroys the frame and this awaiter with it, so no member may be touched
        // afterwards.
        promise.end(TaskStatus::Cancelled);
        return;
    }
    _waiting = &promise;
    TaskAwaiterBase** tail = &_state->_firstAwaiter;
    while (*tail) {
        tail = &(*tail)->_next;
    }
    *tail = this;
}

void TaskAwaiterBase::wake() {
    TaskPromiseBase& promise = *_waiting;
    // Comes before the resume, which may destroy this awaiter.
    dequeue();
    promise.resume();
}

void TaskAwaiterBase::dequeue() {
    TaskAwaiterBase** link = &_state->_firstAwaiter;
    // Nothing checks for null here: the awaiter must be in the queue.
    while (*link != this) {
        link = &(*link)->_next;
    }
    *link = std::exchange(_next, nullptr);
    _waiting = nullptr;
}

} // namespace dv
