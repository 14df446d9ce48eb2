#pragma once

// Timings of the phases of loading a location, for whoever reads the log. Nothing in the game depends on them.

#include <cstdint>
#include <string_view>

namespace dv::game {

/// One phase of loading a location, by the name that its timings are logged under.
struct ProfilerCounter {
    std::string_view name;
};

/// Ends the run of its phase that it started when it is disposed, or when it goes, however the work that it times
/// ends: a phase that fails part way, with an error or by returning early, shows as running no longer. A run that a
/// later start of the phase has ended already is not ended again, nor the later one in its place.
class [[nodiscard]] ProfilerCounterValueScope {
public:
    explicit ProfilerCounterValueScope(const ProfilerCounter& counter);
    ProfilerCounterValueScope(ProfilerCounterValueScope&& other) noexcept;
    ProfilerCounterValueScope(const ProfilerCounterValueScope&) = delete;
    ProfilerCounterValueScope& operator=(const ProfilerCounterValueScope&) = delete;
    ProfilerCounterValueScope& operator=(ProfilerCounterValueScope&&) = delete;
    ~ProfilerCounterValueScope();

    /// Ends the run now; then the scope does nothing more.
    void Dispose();

private:
    const ProfilerCounter* _counter;
    /// Which of the phase's runs it started.
    std::uint64_t _run = 0;
};

namespace ProfilerCounterValues {

inline constexpr ProfilerCounter sceneLoad{"SceneLoad"};
inline constexpr ProfilerCounter sceneUnload{"SceneUnload"};
inline constexpr ProfilerCounter loadSaveFiles{"LoadSaveFiles"};
inline constexpr ProfilerCounter gameControllerInit{"GameControllerInit"};
inline constexpr ProfilerCounter createInits{"CreateInits"};
inline constexpr ProfilerCounter postLoadInit{"PostLoadInit"};
inline constexpr ProfilerCounter setupStatesAsync{"SetupStatesAsync"};
inline constexpr ProfilerCounter spawnDynamics{"LoadSaveFileAndSpawnDynamics"};

/// The phase runs from now. If it was running already, that run ends first.
void Start(const ProfilerCounter& counter);
/// The phase has ended: its time goes to the log when it was long enough to matter. Nothing happens if it was not
/// running.
void End(const ProfilerCounter& counter);
/// Runs the phase for as long as the scope lives, or until it is disposed.
ProfilerCounterValueScope Auto(const ProfilerCounter& counter);

/// What has been measured of a phase in this run.
struct Reading {
    bool isRunning = false;
    /// How many of its runs have ended.
    int ends = 0;
    /// The length of the last run that ended.
    float lastMilliseconds = 0;
};
Reading Read(const ProfilerCounter& counter);

} // namespace ProfilerCounterValues

} // namespace dv::game
