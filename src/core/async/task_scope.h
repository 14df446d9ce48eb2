#pragma once

#include <cstddef>
#include <utility>

namespace dv {

class TaskPromiseBase;

/// What a running task belongs to: the application or one scene. Closing the scope ends its tasks where they wait:
/// their local variables are destroyed (see `Finally`), no more of their code runs, and tasks of other scopes that
/// await them get `TaskCancelled`.
///
/// A new task joins the scope of its object if it is a member of a `TaskOwner` (every component is one), and otherwise
/// the current scope: that of the task or component callback that started it, or else the application's.
class TaskScope {
public:
    TaskScope() = default;
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope();

    /// Null only while no application exists.
    static TaskScope* current();
    /// Names the scope that is current when no other is.
    static void setOutermost(TaskScope* scope);

    /// Calls `start` with this scope current. This is how work that must survive a scene is started from inside it:
    /// `app().tasks().run([&] { return switchScene(); })`.
    template <class Function>
    decltype(auto) run(Function&& start) {
        const Entered entered(this);
        return std::forward<Function>(start)();
    }

    /// Ends every task, the newest first. A task that is running now, or starts later, ends at its next wait.
    void close();
    bool isClosed() const { return _closed; }
    /// Tasks that have started and not ended.
    std::size_t taskCount() const { return _taskCount; }

private:
    friend class TaskPromiseBase;

    class Entered {
    public:
        explicit Entered(TaskScope* scope) : _outer(exchangeCurrent(scope)) {}
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;
        ~Entered() { exchangeCurrent(_outer); }

    private:
        TaskScope* _outer;
    };

    static TaskScope* exchangeCurrent(TaskScope* scope);
    void add(TaskPromiseBase& task);
    void remove(TaskPromiseBase& task);

    TaskPromiseBase* _newest = nullptr;
    std::size_t _taskCount = 0;
    bool _closed = false;
};

/// Something whose member coroutines belong to one scope, whoever calls them.
class TaskOwner {
public:
    /// Null leaves the choice to the caller's scope.
    virtual TaskScope* taskScope() const = 0;

protected:
    ~TaskOwner() = default;
};

} // namespace dv
