/*
 * Keeps one list of pending waits per phase and ends those whose goal is met when that phase runs.
 * The caller gets a task at once, and the list keeps its source to complete, fail or cancel later.
 */
#include "engine/loop/wait_list.h"

namespace dv::engine {

Task<> WaitList::add(Phase phase, Goal goal, const CancellationToken& token) {
    const TaskSource<> source;
    source.cancelOn(token);
    // If the token has already ended the source, nothing is stored and the caller gets the
    // finished task.
    if (!source.isDone()) {
        _waits[static_cast<std::size_t>(phase)].push_back({std::move(goal), source, ScopeHold::current()});
    }
    return source.task();
}

void WaitList::run(Phase phase, const Clocks& clocks) {
    auto& waits = _waits[static_cast<std::size_t>(phase)];
    // Taken out first, because a condition or resumed code may call `add` and grow this very list
    // during the pass.
    std::vector<Wait> older = std::exchange(waits, {});
    std::erase_if(older, [&](const Wait& wait) { return tryToEnd(wait, clocks); });
    older.insert(older.end(), std::make_move_iterator(waits.begin()), std::make_move_iterator(waits.end()));
    waits = std::move(older);
}

bool WaitList::tryToEnd(const Wait& wait, const Clocks& clocks) {
    if (wait.source.isDone() || wait.source.isAbandoned()) {
        return true;
    }
    if (wait.hold.isAbandoned()) {
        wait.source.cancel();
        return true;
    }
    // Tested before the goal, so a held wait does not have its condition asked.
    if (wait.hold.isHeld()) {
        return false;
    }
    const Goal& goal = wait.goal;
    if (clocks.frame() < goal.frame || !clocks.hasReached(goal.clock, goal.moment)) {
        return false;
    }
    try {
        if (goal.condition && !goal.condition()) {
            return false;
        }
    } catch (...) {
        wait.source.fail(std::current_exception());
    }
    wait.source.complete();
    return true;
}

void WaitList::clear() {
    for (auto& waits : _waits) {
        std::exchange(waits, {});
    }
}

} // namespace dv::engine
