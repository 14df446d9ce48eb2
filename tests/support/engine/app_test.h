#pragma once

#include "core/async/task.h"
#include "drive/memory.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/core/log_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dv::test {

/// Runs each test inside a headless application with simulated time and a fresh data folder.
/// The test fails if it leaves a logged error untaken (`log.take`), or if objects outlive the application.
/// With DV_TEST_MEMORY set, each test says how much memory the process held before it, at most while it ran and after
/// it; the process's peak then counts afresh from each test on, and what a tool reads of it at the end is the last
/// test's. A test that finds the machine short of memory says so, since it then runs slowly and may time out.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    /// For a fixture to change the options before each start.
    virtual void configure(engine::ApplicationOptions& /*options*/) {}
    /// Registers the engine's types at each start. A fixture overrides it for a higher layer's, or to add its own.
    virtual void registerTypes(TypeRegistry& types);
    /// Runs after each start, restarts included.
    virtual void onStarted() {}

    void start();
    /// Quits and destroys the application; the data folder stays.
    void stop();
    /// The game's next launch on the same device: same data folder and wall clock, another seed.
    void restart();

    void step(int frames = 1);
    void stepSeconds(float seconds);
    /// Steps until `condition` holds. False if it does not within `mostFrames`.
    [[nodiscard]] bool stepUntil(const std::function<bool()>& condition, int mostFrames = 600);
    /// The same for what happens outside the simulated time, such as a web request. It gives up after 20 real seconds.
    [[nodiscard]] bool stepInRealTimeUntil(const std::function<bool()>& condition);

    /// Steps until the task has ended, and gives or throws its result. It throws too if the task does not end.
    template <class T>
    T finish(const Task<T>& task, int mostFrames = 600) {
        std::ignore = stepUntil([&] { return task.isDone(); }, mostFrames);
        return task.result();
    }

    /// A new root object with a `T` on it.
    template <class T, class... Arguments>
    T& spawn(Arguments&&... arguments) {
        return engine::SceneObject::create("Test object").addComponent<T>(std::forward<Arguments>(arguments)...);
    }

    /// An empty folder of this test's own, removed afterwards. The data folder is inside it.
    const std::filesystem::path& scratchFolder() const { return _scratchFolder; }
    engine::SimulatedTimeSource& timeSource() { return *_timeSource; }

    LogWatcher log;

private:
    std::filesystem::path _scratchFolder;
    std::shared_ptr<engine::SimulatedTimeSource> _timeSource = std::make_shared<engine::SimulatedTimeSource>();
    std::unique_ptr<engine::Application> _application;
    std::size_t _objectsBefore = allocatedObjectCount();
    std::uint64_t _launchCount = 0;
    drive::MemoryUse _memoryBefore;
    std::chrono::steady_clock::time_point _memoryLookedAt;
    bool _hasToldOfShortMemory = false;
};

} // namespace dv::test
