#include "core/async/scope_hold.h"

#include "core/async/task_scope.h"

namespace dv {

std::unordered_map<const TaskScope*, std::shared_ptr<ScopeHold::State>>& ScopeHold::states() {
    // Never destroyed: a scope may close after the end of `main`, as statics are destroyed.
    static auto* const byScope = new std::unordered_map<const TaskScope*, std::shared_ptr<State>>();
    return *byScope;
}

ScopeHold ScopeHold::current() {
    const TaskScope* scope = TaskScope::current();
    return scope ? of(*scope) : ScopeHold();
}

ScopeHold ScopeHold::of(const TaskScope& scope) {
    // A closed scope's objects are destroyed after it, and what their clean-up plans has nothing left to run for.
    if (scope.isClosed()) {
        return ScopeHold(std::make_shared<const State>(State{.held = true, .closed = true}));
    }
    return ScopeHold(stateOf(scope));
}

void ScopeHold::set(const TaskScope& scope, bool held) {
    if (!scope.isClosed()) {
        stateOf(scope)->held = held;
    }
}

bool ScopeHold::isHeld() const {
    return _state && _state->held;
}

bool ScopeHold::isAbandoned() const {
    return _state && _state->held && _state->closed;
}

std::shared_ptr<ScopeHold::State> ScopeHold::stateOf(const TaskScope& scope) {
    std::shared_ptr<State>& state = states()[&scope];
    if (!state) {
        state = std::make_shared<State>();
    }
    return state;
}

void ScopeHold::closed(const TaskScope& scope) {
    if (const auto found = states().find(&scope); found != states().end()) {
        found->second->closed = true;
        states().erase(found);
    }
}

} // namespace dv
