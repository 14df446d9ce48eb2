#pragma once

// The machinery under Task<T>. Nothing here is meant to be named by game code.

#include "core/async/task_scope.h"
#include "core/async/task_state.h"
#include "core/objects/object.h"
#include "core/objects/pin.h"

#include <concepts>
#include <coroutine>
#include <memory>
#include <type_traits>

namespace dv {

/// The part of a task's coroutine that does not depend on its result type.
class TaskPromiseBase {
public:
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    struct Ending {
        TaskPromiseBase& promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept { promise.finish(); }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() noexcept { return {}; }
    Ending final_suspend() noexcept { return {*this}; }
    void unhandled_exception() noexcept { _failure = std::current_exception(); }

    /// Only tasks, and things whose `operator co_await` is a task's, can be awaited: a foreign awaiter would keep
    /// pointing at the coroutine after its scope had destroyed it. `TaskSource` adapts everything else.
    template <class Awaitable>
        requires std::derived_from<decltype(std::declval<Awaitable>().operator co_await()), TaskAwaiterBase>
    Awaitable&& await_transform(Awaitable&& awaitable) const noexcept {
        return std::forward<Awaitable>(awaitable);
    }

protected:
    TaskPromiseBase() = default;

    /// A member coroutine gets its object as the first argument.
    template <class Self, class... Arguments>
    explicit TaskPromiseBase(Self& self, Arguments&...) {
        if constexpr (requires { sizeof(Self); }) {
            if constexpr (std::is_polymorphic_v<Self>) {
                attachTo(dynamic_cast<const Object*>(&self), dynamic_cast<const TaskOwner*>(&self));
            }
        }
    }

    ~TaskPromiseBase() = default;

    void begin(std::coroutine_handle<> coroutine, std::shared_ptr<TaskStateBase> state);
    TaskStateBase& state() const { return *_state; }

private:
    friend class TaskAwaiterBase;
    friend class TaskScope;

    void attachTo(const Object* object, const TaskOwner* owner);
    void enter();
    void leave();
    void resume();
    void finish();
    void evict();
    void end(TaskStatus status);
    bool isUnwanted() const { return _scope && _scope->isClosed(); }

    std::coroutine_handle<> _coroutine;
    std::shared_ptr<TaskStateBase> _state;
    std::exception_ptr _failure;
    Pin<Object> _self;
    TaskScope* _scope = nullptr;
    TaskScope* _callersScope = nullptr;
    TaskPromiseBase* _older = nullptr;
    TaskPromiseBase* _newer = nullptr;
    bool _listed = false;
    bool _executing = false;
};

/// One coroutine's place in the queue of a task that it awaits.
class TaskAwaiterBase {
public:
    explicit TaskAwaiterBase(std::shared_ptr<TaskStateBase> state) : _state(std::move(state)) {}
    TaskAwaiterBase(const TaskAwaiterBase&) = delete;
    TaskAwaiterBase& operator=(const TaskAwaiterBase&) = delete;
    ~TaskAwaiterBase();

    bool await_ready() const noexcept { return !_state || _state->isDone(); }

    template <std::derived_from<TaskPromiseBase> Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
        suspend(coroutine.promise());
    }

protected:
    std::shared_ptr<TaskStateBase> _state;

private:
    friend class TaskStateBase;

    void suspend(TaskPromiseBase& promise);
    void wake();
    void dequeue();

    TaskPromiseBase* _waiting = nullptr;
    TaskAwaiterBase* _next = nullptr;
};

} // namespace dv
