#include "support/engine/app_test.h"

#include "core/types/type_registry.h"
#include "engine/register_types.h"

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace dv::test {
namespace {

/// Where the tests make their folders. The game waits for the device to hold each file that it saves before it counts
/// the file written, which on a busy disk can take most of a second for a save; the tests read their
/// files back on the same machine, so a folder in memory, where that wait is nothing, keeps every write and read as it
/// is. A TMPDIR that is set is kept to, as is the system's folder where there is no memory-backed one.
std::filesystem::path scratchRoot() {
    const std::filesystem::path inMemory = "/dev/shm";
    std::error_code error;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory(inMemory, error) &&
        access(inMemory.c_str(), W_OK | X_OK) == 0) {
        return inMemory;
    }
    return std::filesystem::temp_directory_path();
}

} // namespace

AppTest::AppTest() {
    std::string folder = scratchRoot() / "dollvista-test-XXXXXX";
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("Cannot make the folder " + folder);
    }
    _scratchFolder = folder;
    std::filesystem::create_directory(_scratchFolder / "data");
}

// A derived fixture's members are gone by now, so whatever is still counted has really leaked.
AppTest::~AppTest() {
    stop();
    collectGarbage();
    EXPECT_LE(allocatedObjectCount(), _objectsBefore) << "Some objects outlived the application.";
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
    configure(options);
    _application = std::make_unique<engine::Application>(std::move(options));
    registerTypes(_application->local<TypeRegistry>());
    onStarted();
}

void AppTest::stop() {
    _application.reset();
}

void AppTest::restart() {
    stop();
    start();
}

void AppTest::step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::app().step();
    }
}

void AppTest::stepSeconds(float seconds) {
    step(static_cast<int>(std::lround(seconds * engine::Clocks::FRAMES_PER_SECOND)));
}

bool AppTest::stepInRealTimeUntil(const std::function<bool()>& condition) {
    constexpr int MOST_MILLISECONDS = 20'000;
    const auto holdsAfterNap = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    };
    return stepUntil(holdsAfterNap, MOST_MILLISECONDS);
}

bool AppTest::stepUntil(const std::function<bool()>& condition, int mostFrames) {
    for (int frame = 0; !condition(); ++frame) {
        if (frame == mostFrames) {
            return false;
        }
        step();
    }
    return true;
}

} // namespace dv::test
