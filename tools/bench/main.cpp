// The figures that the game is held to, measured on this build with the real game and its content. The engine's own
// benchmarks run first; any arguments go to them, such as --benchmark_filter=movingSprites. --only=KEY,KEY measures
// only what gives those figures, which is quicker while one of them is being worked on.
//
// Prints a table of key, figure and goal, and writes the figures to build/bench.json.

#include "app/launch.h"
#include "catalogue_bench.h"
#include "character_editor_bench.h"
#include "core/text/strings.h"
#include "crowded_house.h"
#include "drive/temporary_folder.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "engine/loop/worker_pool.h"
#include "engine/render/render_system.h"
#include "figures.h"
#include "gravity_chamber_bench.h"
#include "neighbours_bench.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>

extern char** environ;

namespace dv::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* FIRST_FRAME = "--first-frame";
constexpr std::string_view ONLY = "--only=";
/// Each process measurement is the median of so many runs.
constexpr int PROCESS_RUNS = 5;

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Keeps the counters of the benchmark runs, and shows them as the console does.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            for (const auto& [name, counter] : run.counters) {
                counters[run.benchmark_name() + "/" + name] = counter.value;
            }
            if (run.error_occurred) {
                skipped[run.benchmark_name()] = run.error_message;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> counters;
    std::map<std::string, std::string> skipped;
};

void runEngineBenchmarks(int argc, char** argv, Figures& figures) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = reporter.counters.find("movingSprites/iterations:300/render_over_bare_gl");
    if (ratio != reporter.counters.end()) {
        figures.set("render_over_bare_gl", ratio->second);
    } else if (const auto skip = reporter.skipped.find("movingSprites/iterations:300");
               skip != reporter.skipped.end()) {
        figures.miss("render_over_bare_gl", skip->second);
    } else {
        figures.miss("render_over_bare_gl", "the sprite benchmark did not run");
    }
}

/// Starts a program and waits for it. Gives its exit status and resources; what it writes goes to `output`.
struct Finished {
    int status = -1;
    rusage usage{};
};

Finished runProgram(const std::vector<std::string>& arguments, const fs::path& folder, int output,
                    const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** variable = environ; *variable; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        throw std::runtime_error(format("{} cannot be started.", arguments[0]));
    }
    Finished finished;
    wait4(child, &finished.status, 0, &finished.usage);
    return finished;
}

/// In the child: the first frame of the game, drawn, and the moment it was done.
int showFirstFrame() {
    const drive::TemporaryFolder data;
    {
        const engine::Application application(
            game::withInstalledContent({.headless = true, .dataFolder = data.path(), .seed = 1}));
        game::launch();
        engine::app().step();
        engine::renderSystem().drawOffscreen();
        glFinish();
        std::cout << steadyNanoseconds() << std::endl;
    }
    return 0;
}

void measureFirstFrame(Figures& figures) {
    std::vector<double> times;
    for (int run = 0; run < PROCESS_RUNS; ++run) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            throw std::runtime_error("No pipe.");
        }
        const std::int64_t start = steadyNanoseconds();
        const Finished finished = runProgram({(engine::programFolder() / "dollvista-bench").string(), FIRST_FRAME},
                                             fs::current_path(), pipe[1]);
        close(pipe[1]);
        char text[64] = {};
        const ssize_t length = read(pipe[0], text, sizeof text - 1);
        close(pipe[0]);
        if (finished.status != 0 || length <= 0) {
            figures.miss("first_frame_ms", "the game did not show its first frame");
            return;
        }
        times.push_back(static_cast<double>(std::stoll(text) - start) / 1e6);
    }
    figures.set("first_frame_ms", medianOf(times));
}

void measurePeakMemory(Figures& figures) {
    const fs::path driver = engine::programFolder() / "dollvista-drive";
    if (!fs::exists(driver)) {
        figures.miss("peak_rss_mb", "dollvista-drive is not built");
        return;
    }
    const drive::TemporaryFolder folder;
    const fs::path peakFile = fs::path(folder.path()) / "peak_memory.txt";
    const int nothing = open("/dev/null", O_WRONLY);
    // Not the child's rusage: a process spawned from this one starts out with this one's high-water mark, which the
    // benchmarks run before it could have pushed above the tour's, so the tour writes down its own.
    const Finished finished = runProgram(
        {driver.string(), (sourceFolder() / "tools/scripts/tour.txt").string(), "--peak-memory", peakFile.string()},
        folder.path(), nothing, {"LIBGL_ALWAYS_SOFTWARE=1"});
    close(nothing);
    if (finished.status != 0) {
        figures.miss("peak_rss_mb", "the tour failed");
        return;
    }
    long kilobytes = 0;
    if (!(std::ifstream(peakFile) >> kilobytes) || kilobytes <= 0) {
        figures.miss("peak_rss_mb", "the tour did not say how much memory it took");
        return;
    }
    figures.set("peak_rss_mb", static_cast<double>(kilobytes) / 1024);
}

/// The keys after --only=, which is taken out of the arguments; empty for all.
std::set<std::string> onlyKeys(int& argc, char** argv) {
    std::set<std::string> keys;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (!argument.starts_with(ONLY)) {
            continue;
        }
        for (std::string& key : Split(argument.substr(ONLY.size()), ",", EmptyParts::Drop)) {
            keys.insert(std::move(key));
        }
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        --i;
    }
    return keys;
}

std::set<std::string> wanted;

/// A measurement that fails leaves its figures missing with the reason, and the others go on.
void attempt(Figures& figures, const std::vector<std::string>& keys, const std::function<void(Figures&)>& measure) {
    if (!anyWanted(keys)) {
        return;
    }
    try {
        measure(figures);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        for (const std::string& key : keys) {
            if (!figures.value(key)) {
                figures.miss(key, error.what());
            }
        }
    }
}

} // namespace

bool anyWanted(const std::vector<std::string>& keys) {
    return wanted.empty() || std::ranges::any_of(keys, [](const std::string& key) { return wanted.contains(key); });
}

} // namespace dv::bench

int main(int argc, char** argv) {
    using namespace dv::bench;
    // The software renderer that stands in for a device's GPU rasterizes on threads of its own, except in a process
    // that may run on one processor only: there it draws on the thread that asks, and the main thread's time of a frame
    // that renders pictures, as the editors' lists do, took in what a GPU draws, about 8 ms a character. One rasterizer
    // thread keeps that out, and the figures alike on one processor and on several. A count given from outside stands.
    if (dv::engine::processorCount() == 1) {
        setenv("LP_NUM_THREADS", "1", 0);
    }
    if (argc == 2 && std::string_view(argv[1]) == FIRST_FRAME) {
        return showFirstFrame();
    }
    // The crowded house makes the game complain in ways that a house of normal size does not; those are counted.
    dv::Log::setPrintedLevel(dv::LogT::Exception);
    struct Errors {
        std::mutex lock;
        std::map<std::string, int> counts;
    };
    const auto errors = std::make_shared<Errors>();
    dv::Log::consoleEvent().add([errors](const dv::Log::Entry& entry) {
        if (entry.level >= dv::LogT::Error) {
            const std::scoped_lock locked(errors->lock);
            ++errors->counts[entry.text.substr(0, entry.text.find_first_of(",!.("))];
        }
    });
    Figures figures;
    wanted = onlyKeys(argc, argv);
    attempt(figures, {"render_over_bare_gl"}, [&](Figures& all) { runEngineBenchmarks(argc, argv, all); });
    attempt(figures, {"peak_rss_mb"}, measurePeakMemory);
    attempt(figures, {"first_frame_ms"}, measureFirstFrame);
    attempt(figures, {"draw_calls"}, measureDrawCalls);
    attempt(figures, {"catalogue_frame_p99_ms"}, measureCatalogueScrolling);
    attempt(figures,
            {"frame_ms", "frame_p99_ms", "pickup_ms", "pickup_character_ms", "save_stall_ms", "tutorial_poll_ms",
             "load_ms", "frame_growth", "pickup_growth", "editor_open_ms", "character_editor_open_ms"},
            measureCrowdedHouse);
    attempt(figures, {"wall_rebuild_ms"}, measureWallRebuild);

    attempt(figures, {"character_editor_frame_p99_ms"}, measureCharacterEditor);
    attempt(figures, {"sprite_characters_ms"}, measureNeighbours);
    attempt(figures, {"gravity_chamber_ms"}, measureGravityChamber);

    for (const auto& [text, count] : errors->counts) {
        std::cerr << "The game logged " << count << " times: " << text << '\n';
    }
    std::cout << '\n' << figures.table();
    const std::filesystem::path file = sourceFolder() / "build" / "bench.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << figures.json();
    std::cout << "Written to " << file.string() << ".\n";
    return 0;
}
