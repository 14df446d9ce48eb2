/*
 * Keeps one record for each phase name in storage that belongs to the current application, and
 * measures a run from its start to its end with a steady clock. A start first ends the run that is
 * still going, then raises the phase's run number. A scope remembers the number of the run it
 * began, and ends the phase only while that number is still the current one.
 */
#include "game/saving/profiler_counters.h"

#include "engine/loop/application.h"

#include <chrono>
#include <map>

namespace dv::game {

namespace {

struct Phase {
    /// While it runs.
    std::unique_ptr<LogTimeScope> timing;
    std::chrono::steady_clock::time_point started;
    ProfilerCounterValues::Reading reading;
    /// Counts the starts: the one that runs, or ran last.
    std::uint64_t run = 0;
};

/// By name: two counters of one name are one phase.
struct Phases {
    // The keys are views that own no text, so a counter's name must live as long as its entry, as
    // a string literal does.
    std::map<std::string_view, Phase, std::less<>> byName;
};

/// Null while there is no application, or once its own have gone.
Phases* phases(bool make) {
    engine::Application* application = engine::Application::current();
    if (!application) {
        return nullptr;
    }
    // Only a start makes the storage; reading or ending a phase leaves nothing behind.
    return make ? &application->local<Phases>() : application->findLocal<Phases>();
}

/// The run that is going on now, if it is `run`, or any run when `run` is none.
Phase* running(const ProfilerCounter& counter, Option<std::uint64_t> run) {
    Phases* all = phases(false);
    if (!all) {
        return nullptr;
    }
    const auto found = all->byName.find(counter.name);
    // A scope may hold run 1 when a second start has made it run 2: the numbers differ, so the
    // scope gets null and run 2 goes on.
    if (found == all->byName.end() || !found->second.reading.isRunning || (run && *run != found->second.run)) {
        return nullptr;
    }
    return &found->second;
}

void end(Phase& phase) {
    phase.reading.isRunning = false;
    ++phase.reading.ends;
    phase.reading.lastMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - phase.started).count();
    // The reading is complete and the timer is out of the phase by now, so the phase stays ended
    // even if `Dispose` throws.
    if (const std::unique_ptr<LogTimeScope> timing = std::exchange(phase.timing, nullptr)) {
        timing->Dispose();
    }
}

} // namespace

ProfilerCounterValueScope::ProfilerCounterValueScope(const ProfilerCounter& counter) : _counter(&counter) {
    ProfilerCounterValues::Start(counter);
    if (const Phases* all = phases(false)) {
        // `Start` has just made the entry and raised its number, so this is the scope's own run.
        _run = all->byName.at(counter.name).run;
    }
}

// The scope moved from has no counter left, so its destructor ends nothing.
ProfilerCounterValueScope::ProfilerCounterValueScope(ProfilerCounterValueScope&& other) noexcept
    : _counter(std::exchange(other._counter, nullptr)), _run(other._run) {}

ProfilerCounterValueScope::~ProfilerCounterValueScope() {
    // An exception that left a destructor would end the program, so it is written to the console
    // instead.
    try {
        Dispose();
    } catch (...) {
        Log::toConsole(LogT::Exception, messageOf(std::current_exception()));
    }
}

void ProfilerCounterValueScope::Dispose() {
    if (const ProfilerCounter* counter = std::exchange(_counter, nullptr)) {
        if (Phase* phase = running(*counter, _run)) {
            end(*phase);
        }
    }
}

void ProfilerCounterValues::Start(const ProfilerCounter& counter) {
    // The run cut short here counts as ended: start, start, end gives `ends` 2 and `run` 2.
    End(counter);
    Phase& phase = phases(true)->byName[counter.name];
    phase.timing = std::make_unique<LogTimeScope>(std::string(counter.name));
    phase.started = std::chrono::steady_clock::now();
    phase.reading.isRunning = true;
    ++phase.run;
}

void ProfilerCounterValues::End(const ProfilerCounter& counter) {
    if (Phase* phase = running(counter, None)) {
        end(*phase);
    }
}

ProfilerCounterValueScope ProfilerCounterValues::Auto(const ProfilerCounter& counter) {
    return ProfilerCounterValueScope(counter);
}

ProfilerCounterValues::Reading ProfilerCounterValues::Read(const ProfilerCounter& counter) {
    const Phases* all = phases(false);
    if (!all) {
        return {};
    }
    const auto found = all->byName.find(counter.name);
    return found == all->byName.end() ? Reading() : found->second.reading;
}

} // namespace dv::game
