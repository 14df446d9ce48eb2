/*
 * Steps the components' routines and decides when each is next due. `start` runs the first step at
 * once; later ones come from `run`, which picks entries by phase, frame and game time. Each step
 * either schedules the next or removes the entry.
 */
#include "engine/loop/routine_runner.h"

#include "core/async/task_state.h"
#include "engine/loop/clocks.h"

#include <vector>

namespace dv::engine {

RoutineId RoutineRunner::start(Component& owner, Routine routine) {
    const auto id = static_cast<RoutineId>(++_lastId);
    Entry& entry = _entries[id];
    entry.owner = &owner;
    entry.routine = std::move(routine);
    entry.startedIn = ScopeHold::current();
    step(id, entry);
    return id;
}

void RoutineRunner::stop(RoutineId id) {
    const auto found = _entries.find(id);
    if (found == _entries.end()) {
        return;
    }
    // A routine that stops itself is still executing, so it is only marked here, and `step`
    // removes it once control is back.
    found->second.stopped = true;
    if (!found->second.stepping) {
        // Extracted first: the routine's clean-up may start or stop others.
        const auto removed = _entries.extract(found);
    }
}

void RoutineRunner::stopAllOf(const Component& owner) {
    // Gathered first, because `stop` changes the map being walked.
    std::vector<RoutineId> ids;
    for (const auto& [id, entry] : _entries) {
        if (entry.owner == &owner) {
            ids.push_back(id);
        }
    }
    for (const RoutineId id : ids) {
        stop(id);
    }
}

void RoutineRunner::run(Phase phase) {
    if (phase != Phase::Update && phase != Phase::Collision && phase != Phase::EndOfFrame) {
        return;
    }
    const Clocks& time = clocks();
    // Collecting before stepping keeps routines started during this pass out of it. Each id is
    // looked up again later, since an earlier step may have stopped it.
    std::vector<RoutineId> due;
    std::vector<RoutineId> abandoned;
    for (const auto& [id, entry] : _entries) {
        if (entry.startedIn.isAbandoned()) {
            abandoned.push_back(id);
        } else if (entry.phase == phase && time.frame() >= entry.earliestFrame &&
                   time.hasReached(Clock::Game, entry.earliestGameTime) && !isHeld(entry)) {
            due.push_back(id);
        }
    }
    for (const RoutineId id : abandoned) {
        stop(id);
    }
    for (const RoutineId id : due) {
        if (const auto found = _entries.find(id); found != _entries.end()) {
            step(id, found->second);
        }
    }
}

bool RoutineRunner::isHeld(const Entry& entry) {
    if (entry.startedIn.isHeld()) {
        return true;
    }
    const TaskScope* own = entry.owner->Component::taskScope();
    return own && ScopeHold::of(*own).isHeld();
}

void RoutineRunner::step(RoutineId id, Entry& entry) {
    bool goesOn = false;
    entry.stepping = true;
    try {
        goesOn = entry.owner->Component::taskScope()->run([&] { return entry.routine.advance(); });
    } catch (...) {
        logFailure(std::current_exception());
    }
    // Cleared before `stop`, which would otherwise only mark the entry and leave it in the map.
    entry.stepping = false;
    if (goesOn && !entry.stopped) {
        scheduleNextStep(entry);
    } else {
        stop(id);
    }
}

void RoutineRunner::scheduleNextStep(Entry& entry) {
    const StepWait wait = entry.routine.current();
    // In frame 10 at game time 2.0, a wait of 0.5 seconds is due in `Update` from frame 11 on,
    // once game time reaches 2.5. Fixed-step and end-of-frame waits keep frame 10, so they can end
    // within the same frame.
    entry.earliestGameTime = clocks().now(Clock::Game) + wait.duration;
    entry.earliestFrame = clocks().frame();
    switch (wait.kind) {
    case StepWait::Kind::NextFrame:
    case StepWait::Kind::Seconds:
        entry.phase = Phase::Update;
        ++entry.earliestFrame;
        break;
    case StepWait::Kind::FixedStep:
        entry.phase = Phase::Collision;
        break;
    case StepWait::Kind::EndOfFrame:
        entry.phase = Phase::EndOfFrame;
        break;
    }
}

} // namespace dv::engine
