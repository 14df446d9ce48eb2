/*
 * Gives each test its own temporary folder and a headless application, which the step functions
 * advance frame by frame. The folder and time source belong to the fixture, so they outlast the
 * application and carry over a restart. Destruction ends the application first, then counts leaked
 * objects, and removes the folder last.
 */
#include "support/engine/app_test.h"

#include "core/types/type_registry.h"
#include "engine/register_types.h"
#include "engine/storage/files.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace dv::test {

namespace {

bool isTellingMemory() {
    // Read once per process, so the constructor and destructor agree on whether to measure.
    static const bool isTelling = std::getenv("DV_TEST_MEMORY") != nullptr;
    return isTelling;
}

} // namespace

AppTest::AppTest() {
    if (isTellingMemory()) {
        drive::MemoryUse::restartPeak();
        _memoryBefore = drive::MemoryUse::now();
    }
    std::string folder = engine::scratchRoot() / "dollvista-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so the string holds the real folder name only after
    // this call.
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("Cannot make the folder " + folder);
    }
    _scratchFolder = folder;
    std::filesystem::create_directory(_scratchFolder / "data");
}

// A derived fixture's members are gone by now, so whatever is still counted has really leaked.
AppTest::~AppTest() {
    // Does nothing if TearDown has already stopped the application. The `log` member is destroyed
    // after this body, so errors logged while stopping still fail the test.
    stop();
    collectGarbage();
    EXPECT_LE(allocatedObjectCount(), _objectsBefore) << "Some objects outlived the application.";
    // What this test freed would otherwise stay with the process, and the tests of a shard run in one.
    drive::MemoryUse::giveBackFreedMemory();
    if (isTellingMemory()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto after = drive::MemoryUse::now();
        constexpr std::uint64_t MEGABYTE = 1024 * 1024;
        std::cout << format(
            "Memory of {}.{}: {} MB before, {} MB at most, {} MB after, of which the heap {} MB, and {} "
            "MB before.\n",
            test->test_suite_name(), test->name(), _memoryBefore.resident / MEGABYTE, after.peak / MEGABYTE,
            after.resident / MEGABYTE, after.heap / MEGABYTE, _memoryBefore.heap / MEGABYTE);
    }
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_scratchFolder, ignored);
}

void AppTest::registerTypes(TypeRegistry& types) {
    engine::registerTypes(types);
}

void AppTest::start() {
    engine::ApplicationOptions options{.headless = true,
                                       .dataFolder = _scratchFolder / "data",
                                       .contentFolder = std::filesystem::path(DV_SOURCE_DIR) / "content",
                                       .generatedFolder = std::filesystem::path(DV_BUILD_DIR) / "generated",
                                       .seed = ++_launchCount,
                                       .timeSource = _timeSource};
    // Runs after the defaults are set, so a fixture can replace any of them.
    configure(options);
    _application = std::make_unique<engine::Application>(std::move(options));
    registerTypes(_application->local<TypeRegistry>());
    onStarted();
}

void AppTest::stop() {
    _application.reset();
}

void AppTest::restart() {
    // The old application must go first: start() alone would build the new one while the old still
    // exists.
    stop();
    start();
}

void AppTest::step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::app().step();
    }
    // A look at the machine's memory, now and then, tells a test that later times out why it was so slow.
    constexpr auto LOOK_EVERY = std::chrono::seconds(2);
    // Looks at most once per call, not per frame, and stops looking once it has warned.
    if (const auto now = std::chrono::steady_clock::now();
        !_hasToldOfShortMemory && now - _memoryLookedAt > LOOK_EVERY) {
        _memoryLookedAt = now;
        if (const auto use = drive::MemoryUse::now(); use.isShort()) {
            _hasToldOfShortMemory = true;
            std::cerr << "The machine is short of memory: " << use.told() << ".\n";
        }
    }
}

void AppTest::stepSeconds(float seconds) {
    // Rounding keeps a product such as 119.99 from losing a frame: it gives 120, not 119.
    step(static_cast<int>(std::lround(seconds * engine::Clocks::FRAMES_PER_SECOND)));
}

bool AppTest::stepInRealTimeUntil(const std::function<bool()>& condition) {
    constexpr int MOST_MILLISECONDS = 20'000;
    // Each look follows a nap of at least 1 ms, so 20,000 frames leave outside work 20 seconds or
    // more.
    const auto holdsAfterNap = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    };
    return stepUntil(holdsAfterNap, MOST_MILLISECONDS);
}

bool AppTest::stepUntil(const std::function<bool()>& condition, int mostFrames) {
    // The condition is tested before each frame, so one that already holds costs no step. With
    // `mostFrames` 2 it is tested three times around two steps before giving up.
    for (int frame = 0; !condition(); ++frame) {
        if (frame == mostFrames) {
            return false;
        }
        step();
    }
    return true;
}

} // namespace dv::test
