#include "drive/watchdog.h"

#include "engine/loop/disk_waits.h"
#include "engine/loop/worker_pool.h"
#include "engine/loop/workers.h"
#include "engine/storage/data_folder.h"
#include "support/engine/app_test.h"

#include <atomic>

namespace dv::drive {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// The longest that a case waits for a hang that it expects.
constexpr auto LONGEST = 20s;

class WatchdogTest : public test::AppTest {
protected:
    /// A watchdog of half a second, which notes its hang.
    struct Watched {
        explicit Watched(Clock::duration diskPatience = 10min)
            : watchdog(500ms, diskPatience, [this](bool isWaitingForTheDisk) {
                  wasWaitingForTheDisk = isWaitingForTheDisk;
                  hasHung = true;
              }) {}
        // Neither the application's waits nor its disk may call on what has gone.
        ~Watched() {
            engine::app().workers().diskWaits()->setHook({});
            engine::dataFolder().setStepHook({});
        }

        std::atomic<bool> hasHung = false;
        std::atomic<bool> wasWaitingForTheDisk = false;
        Watchdog watchdog;
    };

    /// A disk that keeps each write of a worker until the watchdog has hung, or `hold` has passed.
    static void holdWorkersWrites(const Watched& watched, Clock::duration hold) {
        const std::thread::id mainThread = std::this_thread::get_id();
        engine::dataFolder().setStepHook([&watched, hold, mainThread](engine::FileStep step, const std::string&) {
            const auto until = Clock::now() + hold;
            while (step == engine::FileStep::Write && std::this_thread::get_id() != mainThread && !watched.hasHung &&
                   Clock::now() < until) {
                std::this_thread::sleep_for(10ms);
            }
        });
    }

    /// A save's write on a worker, and the frame after it, which waits for it as a headless frame does.
    void writeOnAWorkerAndStep() {
        engine::runOnWorker([folder = engine::dataFolder()] {
            folder.write("Save_home.dat", "the new text");
        }).forget();
        step();
    }
};

TEST_F(WatchdogTest, AFrameThatWaitsForAHeldWriteHangsOnlyOnAClockOfRealTime) {
    for (const bool isWatched : {false, true}) {
        Watched watched;
        if (isWatched) {
            watched.watchdog.watch(*engine::app().workers().diskWaits());
        }
        holdWorkersWrites(watched, isWatched ? 2s : LONGEST);
        watched.watchdog.feed();
        writeOnAWorkerAndStep();
        watched.watchdog.feed();
        step(3);
        EXPECT_EQ(watched.hasHung, !isWatched) << isWatched;
        EXPECT_FALSE(watched.wasWaitingForTheDisk);
    }
    EXPECT_EQ(engine::dataFolder().read("Save_home.dat"), Some(std::string("the new text")));
}

TEST_F(WatchdogTest, AGameThatIsBusyOrWaitsForAnythingButTheDiskHangs) {
    const std::vector<std::pair<const char*, std::function<void(const Watched&)>>> freezes{
        {"the main thread busy",
         [](const Watched& watched) {
             for (const auto until = Clock::now() + LONGEST; !watched.hasHung && Clock::now() < until;) {
             }
         }},
        {"the main thread asleep",
         [](const Watched& watched) {
             for (const auto until = Clock::now() + LONGEST; !watched.hasHung && Clock::now() < until;) {
                 std::this_thread::sleep_for(10ms);
             }
         }},
        {"a frame waiting for a worker that is busy",
         [&](const Watched& watched) {
             engine::runOnWorker([&watched] {
                 for (const auto until = Clock::now() + LONGEST; !watched.hasHung && Clock::now() < until;) {
                 }
             }).forget();
             step();
         }},
        // The disk keeps the write no longer than the worker waits after it.
        {"a frame waiting for a worker that has written and waits",
         [&](const Watched& watched) {
             holdWorkersWrites(watched, 100ms);
             engine::runOnWorker([&watched, folder = engine::dataFolder()] {
                 folder.write("Save_home.dat", "the new text");
                 for (const auto until = Clock::now() + LONGEST; !watched.hasHung && Clock::now() < until;) {
                     std::this_thread::sleep_for(10ms);
                 }
             }).forget();
             step();
         }},
    };
    for (const auto& [what, freeze] : freezes) {
        Watched watched;
        watched.watchdog.watch(*engine::app().workers().diskWaits());
        watched.watchdog.feed();
        freeze(watched);
        EXPECT_TRUE(watched.hasHung) << what;
        EXPECT_FALSE(watched.wasWaitingForTheDisk) << what;
    }
}

TEST_F(WatchdogTest, AWriteThatTheDiskKeepsForTooLongAtOneGoHangs) {
    Watched watched(1s);
    watched.watchdog.watch(*engine::app().workers().diskWaits());
    holdWorkersWrites(watched, LONGEST);
    watched.watchdog.feed();
    writeOnAWorkerAndStep();
    EXPECT_TRUE(watched.hasHung);
    EXPECT_TRUE(watched.wasWaitingForTheDisk);
}

TEST_F(WatchdogTest, AProcessThatTheMachineHeldStoppedHasNotHungButOneThatThenStopsFramesHas) {
    // The steady clock as a process sees it that the machine stops for an hour at a time: when it runs again, its
    // clock has jumped by that hour at once.
    std::atomic<Clock::duration> stopped{};
    std::atomic<bool> hasHung = false;
    Watchdog watchdog(500ms, 10min, [&](bool) { hasHung = true; }, [&] { return Clock::now() + stopped.load(); });
    for (int pause = 0; pause < 3; ++pause) {
        watchdog.feed();
        stopped = stopped.load() + 1h;
        // Frames come again soon after, as the game runs on.
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(hasHung) << pause;
    }
    // Waiting for the disk across a pause, the wait is not too long either.
    watchdog.setWaitingForTheDisk(true);
    stopped = stopped.load() + 1h;
    std::this_thread::sleep_for(200ms);
    watchdog.setWaitingForTheDisk(false);
    EXPECT_FALSE(hasHung);
    watchdog.feed();
    // And then no frame comes.
    for (const auto until = Clock::now() + LONGEST; !hasHung && Clock::now() < until;) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(hasHung);
}

TEST(RunningClockTest, GoesAsTheSteadyClockButCountsALongGapBetweenLooksAsOneStep) {
    const Clock::time_point start;
    RunningClock clock(2s, start);
    EXPECT_EQ(clock.look(start + 1s), start + 1s);
    EXPECT_EQ(clock.look(start + 3s), start + 3s);
    // Stopped for an hour.
    EXPECT_EQ(clock.look(start + 1h), start + 5s);
    EXPECT_EQ(clock.look(start + 1h + 1500ms), start + 6500ms);
    // A steady clock that seems to go back counts as standing still.
    EXPECT_EQ(clock.look(start + 1h), start + 6500ms);
    EXPECT_EQ(clock.look(start + 1h + 1s), start + 7500ms);
}

TEST(GameTimeTest, LeavesOutTheWaitsForTheDiskAndCountsTheRest) {
    const Clock::time_point start;
    GameTime time(start);
    time.setWaitingForTheDisk(true, start + 1s);
    // Told twice, as two threads may tell it.
    time.setWaitingForTheDisk(true, start + 2s);
    EXPECT_EQ(time.spent(start + 3s), 1s);
    EXPECT_EQ(time.waitingForTheDisk(start + 3s), 2s);
    time.setWaitingForTheDisk(false, start + 4s);
    EXPECT_EQ(time.spent(start + 6s), 3s);
    EXPECT_EQ(time.waitingForTheDisk(start + 6s), 0s);

    // A wait that goes on over a fresh start counts from that start.
    time.setWaitingForTheDisk(true, start + 7s);
    time.restart(start + 8s);
    EXPECT_EQ(time.spent(start + 9s), 0s);
    EXPECT_EQ(time.waitingForTheDisk(start + 9s), 1s);
    time.setWaitingForTheDisk(false, start + 10s);
    EXPECT_EQ(time.spent(start + 12s), 2s);
}

} // namespace
} // namespace dv::drive
