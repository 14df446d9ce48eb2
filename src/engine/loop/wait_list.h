#pragma once

#include "core/async/scope_hold.h"
#include "core/async/task.h"
#include "engine/loop/clocks.h"
#include "engine/loop/phase.h"

#include <array>
#include <functional>
#include <vector>

namespace dv::engine {

/// The waits that are under way, by the phase that checks them. Game code uses waits.h. A wait belongs to the scope
/// that was current when it began, and does not end while that scope is held (see `ScopeHold`).
class WaitList {
public:
    /// A wait ends when all that it names holds.
    struct Goal {
        int frame = 0;
        Clock clock = Clock::Game;
        double moment = 0;
        std::function<bool()> condition = nullptr;
    };

    Task<> add(Phase phase, Goal goal, const CancellationToken& token);
    /// Ends the waits that are over, oldest first. Those added meanwhile are left for the next time.
    void run(Phase phase, const Clocks& clocks);
    void clear();

private:
    struct Wait {
        Goal goal;
        TaskSource<> source;
        ScopeHold hold;
    };

    static bool tryToEnd(const Wait& wait, const Clocks& clocks);

    std::array<std::vector<Wait>, PHASE_COUNT> _waits;
};

} // namespace dv::engine
