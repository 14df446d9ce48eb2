#pragma once

#include "core/async/scope_hold.h"
#include "engine/loop/phase.h"
#include "engine/loop/routine.h"
#include "engine/scene/component.h"

#include <map>

namespace dv::engine {

/// Steps the routines that components have started, oldest first, inside the scope of the component that owns each.
/// Game code uses `Component::startRoutine`. A routine waits while the scope of its component, or the scope that
/// started it, is held (see `ScopeHold`).
class RoutineRunner {
public:
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAllOf(const Component& owner);
    void run(Phase phase);

private:
    struct Entry {
        Component* owner = nullptr;
        Routine routine;
        ScopeHold startedIn;
        Phase phase = Phase::Update;
        int earliestFrame = 0;
        double earliestGameTime = 0;
        /// A routine that is stopped from inside its own step is dropped when that step returns.
        bool stepping = false;
        bool stopped = false;
    };

    void step(RoutineId id, Entry& entry);
    static bool isHeld(const Entry& entry);
    static void scheduleNextStep(Entry& entry);

    std::map<RoutineId, Entry> _entries;
    std::uint64_t _lastId = 0;
};

} // namespace dv::engine
