#pragma once

// What the fuzzing programs share: a headless game to read in, and a way to wait for its tasks.

#include "core/async/task.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "engine/storage/files.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace dv::fuzz {

/// An empty folder of its own under `engine::scratchRoot`, removed when the program ends normally. It is in memory
/// where it can be: the game waits for the device to hold each file that it saves, which on a disk kept the character
/// editor's file to some fifteen tries a second.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string name = engine::scratchRoot() / "dollvista-fuzz-XXXXXX";
        if (!mkdtemp(name.data())) {
            std::abort();
        }
        return std::filesystem::path(name);
    }();
    // Registered once the folder is made, so that it runs before the name is destroyed.
    [[maybe_unused]] static const int removal = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return folder;
}

/// A headless game, which keeps its files in `dataFolder`. Its content is beside the program, with what the build made
/// of it, unless it is given a `contentFolder` of its own, which then holds both. It knows the described types of no
/// layer until they are registered.
inline std::unique_ptr<engine::Application> startGame(const std::filesystem::path& dataFolder,
                                                      std::filesystem::path contentFolder = {}) {
    const std::filesystem::path home = engine::programFolder();
    auto application = std::make_unique<engine::Application>(
        engine::ApplicationOptions{.headless = true,
                                   .dataFolder = dataFolder,
                                   .contentFolder = contentFolder.empty() ? home / "content" : contentFolder,
                                   .generatedFolder = contentFolder.empty() ? home / "generated" : contentFolder,
                                   .seed = 1});
    return application;
}

/// Only a crash counts here: what the readers log about the inputs that they refuse would drown the fuzzer's own
/// report, and slow it down.
inline void silenceTheLog() {
    Log::setPrintedLevel(static_cast<LogT>(static_cast<int>(LogT::Exception) + 1));
}

/// Steps the game until the task has ended, and gives or throws its result. A read that does not end is a hang, which
/// aborts, so that the fuzzer keeps the input.
template <class T>
T finish(engine::Application& application, const Task<T>& task) {
    constexpr int MOST_FRAMES = 10'000;
    for (int frame = 0; !task.isDone(); ++frame) {
        if (frame == MOST_FRAMES) {
            fmt::print(stderr, "A read has not ended after {} frames.\n", MOST_FRAMES);
            std::abort();
        }
        application.step();
    }
    return task.result();
}

/// Stops the fuzzer with a message, for a fault that is not a crash.
[[noreturn]] inline void fail(const std::string& message) {
    fmt::print(stderr, "{}\n", message);
    std::abort();
}

} // namespace dv::fuzz
