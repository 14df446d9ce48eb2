#pragma once

#include "core/async/task_scope.h"

#include <memory>
#include <unordered_map>

namespace dv {

/// Whether the work of one task scope may go on. The waits, queued calls, routines and tweens that a scope's tasks and
/// callbacks plan carry it, and while the scope is held they do not go on: a scene that is being left for good holds
/// its timers, so that nothing that it planned before runs while it is taken apart. They may outlive their scope, and
/// what is still held when it closes never runs. Per-frame updates and subscriptions are not held.
///
/// What is planned in a scope that has closed, as its objects are destroyed after it and their clean-up runs in it,
/// never runs either: the scope is gone, and so is whatever that work was for.
///
/// What they run is run by whoever runs them, such as the scheduler, and what that plans in turn belongs to the scope
/// that is current then rather than to the one that planned them. Work that outlives a scene and is planned from inside
/// it is planned inside the application's scope (see `TaskScope::run`), or the scene's leaving would hold and drop it.
///
///     ScopeHold::set(scene.tasks(), true);
class ScopeHold {
public:
    /// Never held.
    ScopeHold() = default;
    /// That of the current scope; never held when there is none.
    static ScopeHold current();
    /// Held and abandoned once the scope has closed.
    static ScopeHold of(const TaskScope& scope);
    /// Holds what waits on a clock or for a frame, or lets it go on. What is running now goes on up to its next wait.
    /// A closed scope stays as it closed.
    static void set(const TaskScope& scope, bool held);

    bool isHeld() const;

    /// Held when its scope closed, or planned after that: what it holds will never go on, and may be dropped.
    bool isAbandoned() const;

private:
    friend class TaskScope;

    struct State {
        bool held = false;
        bool closed = false;
    };

    explicit ScopeHold(std::shared_ptr<const State> state) : _state(std::move(state)) {}
    /// Of an open scope. A closed one has none, so that a later scope made in its place starts afresh.
    static std::shared_ptr<State> stateOf(const TaskScope& scope);
    /// Of the open scopes that planned something. Scopes live on the main thread, as does everything here.
    static std::unordered_map<const TaskScope*, std::shared_ptr<State>>& states();
    /// What carries the state of a scope knows from now on that it has closed; the table keeps nothing of it.
    static void closed(const TaskScope& scope);

    std::shared_ptr<const State> _state;
};

} // namespace dv
