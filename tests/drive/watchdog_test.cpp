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
