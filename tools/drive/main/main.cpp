/*
 * Plays one script against the game without a window and turns the outcome into an exit status: 0
 * if all went well, 1 if something failed or the game logged an error, 2 for a wrong command line.
 * The arguments become Settings, from which play() prepares the data folder, starts the
 * application, launches the game and hands the script to a Player. All of play() runs inside
 * countErrorsDuring(), so the errors are added up only after the application has been destroyed.
 * The peak memory is written last, when the game's whole run lies behind it.
 */
#include "app/command_line.h"
#include "app/launch.h"
#include "core/math/random.h"
#include "drive/game_things.h"
#include "drive/player.h"
#include "drive/script.h"
#include "drive/temporary_folder.h"
#include "drive/tutorials.h"
#include "engine/loop/application.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace dv::drive {

namespace {

constexpr const char* USAGE = R"(usage: dollvista-drive SCRIPT [--data-dir DIR] [--seed N] [--size WxH] [--tutorials]
                       [--peak-memory FILE]

Plays a script against the real game, without a window and as fast as it can. It fails if a command does, or if the
game logs an error. By default it starts with no saves, seed 1 and a screen of 1280x720, and past the tutorials of a
first start; --tutorials shows those that the data folder has not seen completed. On a data folder that holds saves
already, and without --seed, the ids of new things are drawn afresh, so that they cannot be those of things saved by
an earlier run. --peak-memory writes the most memory that the program held at once, in kB, to FILE at its end.

)";

struct Settings {
    std::filesystem::path script;
    // An empty data folder in the options stands for a temporary one, which play() makes.
    engine::ApplicationOptions options{.headless = true, .seed = 1};
    // Kept apart from the seed itself, since --seed 1 could not be told from the default by its
    // value.
    bool seedIsGiven = false;
    bool wantsHelp = false;
    bool showTutorials = false;
    std::filesystem::path peakMemoryFile;
};

Settings readSettings(game::CommandLine line) {
    Settings settings;
    while (!line.isAtEnd()) {
        if (line.take("--data-dir")) {
            // Made absolute at once, so that the path keeps its meaning whatever the working
            // folder is later.
            settings.options.dataFolder = std::filesystem::absolute(line.takeText());
        } else if (line.take("--seed")) {
            settings.options.seed = line.takeNumber();
            settings.seedIsGiven = true;
        } else if (line.take("--size")) {
            settings.options.screenSize = line.takeSize();
        } else if (line.take("--peak-memory")) {
            settings.peakMemoryFile = std::filesystem::absolute(line.takeText());
        } else if (line.take("--tutorials")) {
            settings.showTutorials = true;
        } else if (line.take("--help") || line.take("-h")) {
            settings.wantsHelp = true;
        } else if (settings.script.empty()) {
            settings.script = line.takeOperand();
        } else {
            // Reached once a script is named and something follows that is none of the options,
            // such as a second script.
            line.refuse();
        }
    }
    if (settings.script.empty() && !settings.wantsHelp) {
        throw game::UsageError("No script was named.");
    }
    return settings;
}

std::string readScript(const std::filesystem::path& file) {
    std::ifstream stream(file);
    // On Linux a directory can be opened as a stream without an error and fails only when read, so
    // it is asked about separately.
    if (!stream || std::filesystem::is_directory(file)) {
        throw std::runtime_error(format("The script {} cannot be read.", file.string()));
    }
    return {std::istreambuf_iterator<char>(stream), {}};
}

void play(const std::string& script, const Settings& settings) {
    engine::ApplicationOptions options = settings.options;
    // Declared before the application and so destroyed after it: the folder is still there while
    // the game shuts down.
    Option<TemporaryFolder> freshFolder;
    if (options.dataFolder.empty()) {
        options.dataFolder = freshFolder.emplace().path();
    }
    std::error_code unreadable;
    // Has to be asked before the folder is created and the game can write to it. For a folder that
    // does not exist, is_empty sets the error code, and the answer is false.
    const bool holdsSaves = !std::filesystem::is_empty(options.dataFolder, unreadable) && !unreadable;
    std::filesystem::create_directories(options.dataFolder);

    const engine::Application application(game::withInstalledContent(std::move(options)));
    // Seeded, the ids of new things would be those that the last run of that seed gave its own, which its saves keep.
    if (holdsSaves && !settings.seedIsGiven) {
        std::random_device device;
        // A random_device gives 32 bits a call, so two calls fill the 64 of the seed.
        seedGuidStream((std::uint64_t{device()} << 32) | device());
    }
    if (!settings.showTutorials) {
        // Comes before the launch, so that the game finds the tutorials marked when it starts.
        markTutorialsAsShown();
    }
    game::launch();
    // The player gets these two functions because it knows only the engine; what a collider
    // belongs to and where a finger pans are the game's to answer.
    Player player(gameThingOf, gamePansAt);
    playScript(player, script, std::cout);
}

/// What is logged while the game shuts down counts too.
int countErrorsDuring(const std::function<void()>& work) {
    // Shared with the handler, which stays attached after this function has returned, and atomic
    // because entries may be logged from other threads.
    const auto errors = std::make_shared<std::atomic<int>>(0);
    Log::consoleEvent().add([errors](const Log::Entry& entry) { *errors += entry.level >= LogT::Error ? 1 : 0; });
    work();
    return *errors;
}

/// The high-water mark of this process's resident memory, in kB. Unlike the rusage of a child, this is the memory of
/// this program alone: a process spawned from a larger one can inherit the larger one's mark.
long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            // The line reads like "VmHWM:   123456 kB". The search starts after the six characters
            // of the label, and stol stops at the space before the unit, which gives 123456.
            return std::stol(line.substr(line.find_first_not_of(" \t", 6)));
        }
    }
    throw std::runtime_error("The peak memory of the program cannot be read.");
}

} // namespace

} // namespace dv::drive

int main(int argc, char** argv) {
    using namespace dv::drive;
    try {
        const Settings settings = readSettings({argc, argv});
        if (settings.wantsHelp) {
            std::cout << USAGE << scriptHelp();
            return 0;
        }
        // The script is read before play() is entered, so one that cannot be read ends the program
        // before the game is started.
        const int errors = countErrorsDuring([&] { play(readScript(settings.script), settings); });
        if (errors > 0) {
            std::cerr << "Errors that the game logged: " << errors << ".\n";
        }
        // Written even if errors were logged, but not if a command of the script threw, which
        // leads straight to the handlers below.
        if (!settings.peakMemoryFile.empty()) {
            std::ofstream file(settings.peakMemoryFile);
            file << peakResidentKilobytes() << '\n';
            // Flushed here because a failed write would go unnoticed in the stream's destructor.
            if (!file.flush()) {
                throw std::runtime_error(dv::format("{} cannot be written.", settings.peakMemoryFile.string()));
            }
        }
        return errors > 0 ? 1 : 0;
    } catch (const dv::game::UsageError& error) {
        std::cerr << error.what() << "\n\n" << USAGE << scriptHelp();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
