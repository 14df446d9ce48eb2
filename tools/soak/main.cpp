#include "app/command_line.h"
#include "app/launch.h"
#include "drive/memory.h"
#include "drive/temporary_folder.h"
#include "drive/tutorials.h"
#include "drive/watchdog.h"
#include "engine/loop/application.h"
#include "engine/loop/worker_pool.h"
#include "soak/monkey.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <execinfo.h>
#include <filesystem>
#include <iostream>
#include <link.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace dv::soak {
namespace {

constexpr const char* USAGE = R"(usage: dollvista-soak [--seed N] [--minutes M] [--data-dir DIR]

A monkey plays M minutes of game time (1 by default) with up to five fingers. It fails on a crash, a hang, a leak, a
logged error, a place that is not a number, an object that is owned twice, a holder that holds more than it has room
for, a character or thing that is in two places, or a world that differs after saving and loading. Half of the floors that it goes to have a vehicle, and it comes to
every floor in turn, in an order of its own, and pans along them. Now and then it opens the room editor, the character
editor, the drawer's editor tab or the emotions menu, orders the taxi or the truck, brings it in once its wait is over
and unloads it, or sends the ambulance for its next patient; its summary says how often each errand came to its end,
and why it did not. On a failure it says at which frame, and what its fingers did just before the first error. The
same seed and saves play the same again. A minute without a frame is a hang, but not the time that the game stands
waiting for the disk, which a busy device can keep for seconds, unless one such wait lasts ten minutes, nor the time
that the machine holds the soak stopped, or too busy to let it run. A hang is told with the places in the program's
files where the game stood, which addr2line turns into lines, and then with the names of the functions, which c++filt
makes readable; the names wait for any library that is being loaded meanwhile.
)";

/// Of the game's own time, not counting what it stood waiting for the disk.
constexpr std::chrono::seconds HANG_TIME{60};
/// A disk that keeps one write for so long is broken, or the game waits for something that never comes.
constexpr std::chrono::minutes DISK_HANG_TIME{10};
constexpr std::uint64_t FRAMES_PER_MINUTE = 60 * engine::Clocks::FRAMES_PER_SECOND;

// Signal handlers and the sanitizer's hook report these.
std::uint64_t seed = 1;
std::atomic<std::uint64_t> frame = 0;
const Monkey* monkey = nullptr;

void sayWhere(const char* what, std::uint64_t atFrame = frame.load()) {
    char line[120];
    const auto end = fmt::format_to_n(line, sizeof line, "{} with seed {} at frame {}.\n", what, seed, atFrame).out;
    std::ignore = write(STDERR_FILENO, line, end - line);
    if (monkey) {
        // A replay takes minutes, so this is what to look at first.
        constexpr std::string_view HEADING = "What the monkey did last:\n";
        std::ignore = write(STDERR_FILENO, HEADING.data(), HEADING.size());
        std::ignore = write(STDERR_FILENO, monkey->lastActions().data(), monkey->lastActions().size());
    }
}

/// The game's own thread, which is asked where it stands when it hangs: the watchdog that finds the hang runs on
/// another.
pthread_t gameThread;
constexpr int WHERE_SIGNAL = SIGUSR2;
constexpr int MOST_FRAMES = 100;
std::atomic<bool> hasToldWhere = false;

void writeText(std::string_view text) {
    std::ignore = write(STDERR_FILENO, text.data(), text.size());
}

void writeHex(std::uintptr_t number) {
    char digits[2 + 2 * sizeof number];
    char* start = std::end(digits);
    do {
        *--start = "0123456789abcdef"[number % 16];
        number /= 16;
    } while (number != 0);
    *--start = 'x';
    *--start = '0';
    writeText({start, std::end(digits)});
}

/// Writes each frame as the file it lies in and its offset there, which `addr2line -f -C -e FILE OFFSET` turns into a
/// function and a line. The names that the second list gives need the dynamic loader's lock, which a thread that is
/// loading a library holds until it is done, and the game may well stand waiting for that library: this needs no lock.
void writePlaces(void* const* frames, int count) {
    for (int index = 0; index < count; ++index) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[index]);
        dl_find_object found;
        if (_dl_find_object(frames[index], &found) == 0 && found.dlfo_link_map) {
            const char* file = found.dlfo_link_map->l_name;
            writeText(*file ? file : program_invocation_name);
            writeText("(+");
            writeHex(address - found.dlfo_link_map->l_addr);
            writeText(")");
        }
        writeText("[");
        writeHex(address);
        writeText("]\n");
    }
}

/// Runs on the game's thread, wherever it stood, and so calls only what is safe in a signal handler.
void tellWhere(int) {
    writeText("Where the game stood, innermost first:\n");
    void* frames[MOST_FRAMES];
    const int count = backtrace(frames, MOST_FRAMES);
    writePlaces(frames, count);
    writeText("The same, with the names of the functions:\n");
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    hasToldWhere = true;
}

void listenForWhere() {
    gameThread = pthread_self();
    // The first call loads the library that unwinds, which allocates: done here, the handler does not.
    void* frame = nullptr;
    std::ignore = backtrace(&frame, 1);
    struct sigaction action = {};
    action.sa_handler = tellWhere;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(WHERE_SIGNAL, &action, nullptr);
}

/// Asks the game's thread where it stands, and waits a little for its answer: a thread that is stuck with the signal
/// blocked never gives one.
void askWhere() {
    if (pthread_kill(gameThread, WHERE_SIGNAL) != 0) {
        return;
    }
    for (int wait = 0; wait < 500 && !hasToldWhere; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void tellErrands(const Monkey& player, std::ostream& out) {
    for (const std::string& errand : Monkey::errandNames()) {
        const auto count = [&](const std::string& key) {
            const auto found = player.errands.find(key);
            return found == player.errands.end() ? 0 : found->second;
        };
        const int broughtIn = count(errand + " brought in");
        out << format("  the {}: set out for {} times, opened or ordered {} times{}\n", errand, count(errand),
                      count(errand + " in reach"),
                      broughtIn > 0 ? format(", brought in {} times", broughtIn) : std::string());
        if (const auto misses = player.misses.find(errand); misses != player.misses.end()) {
            for (const auto& [why, times] : misses->second) {
                out << format("    not done {} times: {}\n", times, why);
            }
        }
    }
    out << "  visits:";
    for (const auto& [floor, times] : player.visits) {
        out << format(" {} {}", floor, times);
    }
    out << '\n';
}

struct Tally {
    std::atomic<int> errors = 0;
    std::atomic<int> saves = 0;
    /// The frame of the first error, until its report is out.
    std::atomic<std::uint64_t> unreportedFrame = 0;
    std::atomic<bool> isUnreported = false;

    /// An error is often followed by the exception that it announces, and the report goes after that, so that the
    /// two lines stay together.
    void reportFirstError() {
        if (isUnreported.exchange(false)) {
            sayWhere("The first error came", unreportedFrame.load());
        }
    }
};

void soak(Monkey& player, std::uint64_t minutes, const std::filesystem::path& dataFolder) {
    Log::setPrintedLevel(LogT::Warning);
    const auto tally = std::make_shared<Tally>();
    Log::consoleEvent().add([tally](const Log::Entry& entry) {
        if (entry.level >= LogT::Error && tally->errors++ == 0) {
            tally->unreportedFrame = frame.load();
            tally->isUnreported = true;
        }
        if (entry.level == LogT::Exception) {
            tally->reportFirstError();
        }
        tally->saves += entry.text.starts_with("GamePlaySaving: files saved") ? 1 : 0;
    });

    const auto timeSource = std::make_shared<engine::SimulatedTimeSource>();
    const auto isOver = [&] { return frame >= minutes * FRAMES_PER_MINUTE || tally->errors > 0; };
    const std::size_t objectsBefore = allocatedObjectCount();
    drive::Watchdog watchdog(HANG_TIME, DISK_HANG_TIME, [](bool isWaitingForTheDisk) {
        sayWhere(isWaitingForTheDisk ? "Hung waiting for the disk" : "Hung");
        // A machine that is short of memory lets every program on it crawl, which looks like a hang.
        const auto memory = drive::MemoryUse::now();
        writeText(format("{}: {}.\n", memory.isShort() ? "The machine is short of memory" : "Memory", memory.told()));
        askWhere();
        _exit(1);
    });
    for (std::uint64_t launch = 0; !isOver(); ++launch) {
        {
            engine::Application application(game::withInstalledContent(
                {.headless = true, .dataFolder = dataFolder, .seed = seed + (launch << 32), .timeSource = timeSource}));
            watchdog.watch(*application.workers().diskWaits());
            const engine::FrameHook counter = application.addHook(engine::Phase::Update, [tally, &watchdog] {
                tally->reportFirstError();
                ++frame;
                watchdog.feed();
            });
            // The monkey chooses any floor on the map, which a first-start tutorial would not let it reach.
            drive::markTutorialsAsShown();
            game::launch();
            player.playOneLaunch(isOver);
        }
        tally->reportFirstError();
        if (const std::size_t leaked = allocatedObjectCount() - objectsBefore) {
            throw SoakFailure(format("{} objects outlived the game.", leaked));
        }
    }
    if (tally->errors > 0) {
        throw SoakFailure(format("The game logged {} errors.", tally->errors.load()));
    }
    std::cout << format("Seed {}: {} frames, {} drags, {} snaps, {} saves.\n", seed, frame.load(), player.drags,
                        player.snaps, tally->saves.load());
    tellErrands(player, std::cout);
}

} // namespace
} // namespace dv::soak

extern "C" void __asan_on_error() {
    dv::soak::sayWhere("Crashed");
}

int main(int argc, char** argv) {
    using namespace dv::soak;
    std::signal(SIGABRT, [](int) { sayWhere("Crashed"); });
    listenForWhere();
    try {
        std::uint64_t minutes = 1;
        const dv::drive::TemporaryFolder freshFolder;
        std::filesystem::path dataFolder = freshFolder.path();
        for (dv::game::CommandLine line(argc, argv); !line.isAtEnd();) {
            if (line.take("--seed")) {
                seed = line.takeNumber();
            } else if (line.take("--minutes")) {
                minutes = line.takeNumber();
            } else if (line.take("--data-dir")) {
                dataFolder = std::filesystem::absolute(line.takeText());
            } else if (line.take("--help") || line.take("-h")) {
                std::cout << USAGE;
                return 0;
            } else {
                line.refuse();
            }
        }
        // It outlives the game's launches, and stays to say what it did when one fails.
        static Monkey player(seed, frame);
        monkey = &player;
        soak(player, minutes, dataFolder);
        return 0;
    } catch (const dv::game::UsageError& error) {
        std::cerr << error.what() << "\n\n" << USAGE;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        sayWhere("Failed");
        // What the errands came to until then.
        if (monkey) {
            tellErrands(*monkey, std::cerr);
        }
        return 1;
    }
}
