/*
 * Puts the data folder and the preferences through writes that fail, are killed, or run on a
 * worker, and checks what is left on the disk. One step hook of the data folder plays the part of
 * the disk: it may throw, raise a signal, sleep or count. The preferences store their file in that
 * same folder, so a hook set there reaches their flushes as well. A restart begins a new run on
 * the same files, and a step plays frames, in which a flush left to a worker is waited for and its
 * outcome reported.
 */
#include "engine/loop/worker_pool.h"
#include "engine/loop/workers.h"
#include "engine/storage/preferences.h"
#include "support/engine/app_test.h"

#include <csignal>
#include <future>
#include <thread>

namespace dv::test {
namespace {

using namespace engine;
using testing::ElementsAre;

class StorageTest : public AppTest {
protected:
    // Takes the place of the hook set before, so a loop can fail one step after another;
    // setStepHook({}) lets writes through again. The error is thrown on the thread that does the
    // step, which may be a worker's.
    static void failAt(FileStep failing) {
        dataFolder().setStepHook([failing](FileStep step, const std::string&) {
            if (step == failing) {
                throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
            }
        });
    }
};

// MoveAside is left out, as it belongs to putting a damaged file aside and not to a plain write.
constexpr FileStep WRITE_STEPS[] = {FileStep::Write, FileStep::Flush, FileStep::Rename};

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
    dataFolder().write("saves/home.dat", "old");
    for (const FileStep step : WRITE_STEPS) {
        failAt(step);
        EXPECT_THROW(dataFolder().write("saves/home.dat", "the new text"), std::system_error);
        EXPECT_EQ(dataFolder().read("saves/home.dat"), Some(std::string("old")));
        // An exact list of names also shows that no half-written file stayed beside the old one.
        EXPECT_THAT(dataFolder().list(), ElementsAre("saves/home.dat"));
    }
}

TEST_F(StorageTest, AKillDuringAWriteLeavesTheOldFile) {
    dataFolder().write("home.dat", "old");
    for (const FileStep fatal : WRITE_STEPS) {
        dataFolder().setStepHook([fatal](FileStep step, const std::string&) {
            if (step == fatal) {
                std::raise(SIGKILL);
            }
        });
        // EXPECT_EXIT runs the write in a child process, so the kill does not end the test itself.
        // SIGKILL cannot be caught, so no cleanup of the child gets to run.
        EXPECT_EXIT(dataFolder().write("home.dat", "the new text"), testing::KilledBySignal(SIGKILL), "");
        // The old file and the unfinished one that the child left. This holds for Rename too,
        // because the hook is called before the step is carried out.
        EXPECT_EQ(dataFolder().list().size(), 2u);
        // The leftover is gone after the next start, which also gives the next round of the loop a
        // folder with one file.
        restart();
        EXPECT_EQ(dataFolder().read("home.dat"), Some(std::string("old")));
        EXPECT_THAT(dataFolder().list(), ElementsAre("home.dat"));
    }
}

TEST_F(StorageTest, AFileMadeInPiecesGoesToTheDiskAsTheyComeAndWholeOrNotAtAll) {
    std::string whole;
    // The numbers make the pieces differ, so a lost, doubled or swapped part would show in the
    // comparison.
    for (int i = 0; whole.size() < 300'000; ++i) {
        whole += format("piece {};", i);
    }
    const auto inPieces = [&](const auto& write) {
        // Cuts of ten bytes do not fall on the borders of the numbered pieces; substr shortens the
        // last one if less is left.
        for (std::size_t at = 0; at < whole.size(); at += 10) {
            write(std::string_view(whole).substr(at, 10));
        }
    };
    // What the disk has of it when the write is part way: a block's half, and not half of everything at once.
    std::vector<std::uintmax_t> partWay;
    dataFolder().setStepHook([&](FileStep step, const std::string&) {
        for (const std::string& name : dataFolder().list()) {
            if (step == FileStep::Write && name != "home.dat") {
                partWay.push_back(std::filesystem::file_size(dataFolder().pathOf(name)));
            }
        }
    });
    dataFolder().write("home.dat", inPieces);
    EXPECT_EQ(dataFolder().read("home.dat"), Some(whole));
    // Thousands of small pieces make a single Write step, with one unfinished file beside
    // home.dat. The assertion must stop the test here, since the next lines read the first
    // element.
    ASSERT_EQ(partWay.size(), 1u);
    EXPECT_GT(partWay[0], 0u);
    // A quarter is about 75,000 bytes, so the text cannot have been gathered whole before the
    // first of it went to the disk.
    EXPECT_LT(partWay[0], whole.size() / 4);

    for (const FileStep step : WRITE_STEPS) {
        failAt(step);
        EXPECT_THROW(dataFolder().write("home.dat", [](const auto& write) { write("new"); }), std::system_error);
        EXPECT_EQ(dataFolder().read("home.dat"), Some(whole));
        EXPECT_THAT(dataFolder().list(), ElementsAre("home.dat"));
    }
    dataFolder().setStepHook({});
    // A writer that hands over nothing still replaces the long text, with an empty file.
    dataFolder().write("home.dat", [](const auto&) {});
    EXPECT_EQ(dataFolder().read("home.dat"), Some(std::string()));
}

TEST_F(StorageTest, NamesCannotLeaveTheFolder) {
    // The first two name no file at all. The third climbs out at once, and the last goes one
    // folder down and two up, which ends outside as well.
    for (const char* name : {"", "/", "../x", "a/../../x"}) {
        EXPECT_THROW(dataFolder().write(name, "x"), std::invalid_argument) << name;
    }
    // A leading slash is dropped and the rest is taken from the data folder, as the listed name
    // shows.
    dataFolder().write("/CachedTexts/news.json", "{}");
    EXPECT_THAT(dataFolder().list(), ElementsAre("CachedTexts/news.json"));
    EXPECT_EQ(dataFolder().read("missing"), None);
}

TEST_F(StorageTest, PreferencesLastFromOneRunToTheNext) {
    preferences().setInt("visits", 2);
    preferences().setFloat("volume", 1);
    preferences().setString("name", "Zoë");
    preferences().SetBool("gone", true);
    preferences().remove("gone");
    // Setters change only the values in memory; the file appears once the app is paused and a
    // frame has run.
    EXPECT_FALSE(dataFolder().exists(Preferences::FILE_NAME));
    app().setPaused(true);
    step();
    EXPECT_TRUE(dataFolder().exists(Preferences::FILE_NAME));
    // Set after the flush of the pause, so it lasts only if the end of the run saves too.
    preferences().SetBool("late", true);
    restart();

    EXPECT_EQ(preferences().getInt("visits"), 2);
    EXPECT_EQ(preferences().getFloat("volume"), 1);
    EXPECT_EQ(preferences().getString("name"), "Zoë");
    // The value was stored as a float, so asking for an integer gives the default 7 and not 1.
    EXPECT_EQ(preferences().getInt("volume", 7), 7);
    EXPECT_TRUE(preferences().GetBool("late"));
    // The stored integer 2 reads as false here, although the default is true.
    EXPECT_FALSE(preferences().GetBool("visits", true));
    EXPECT_TRUE(preferences().GetBool("gone", true));
    EXPECT_FALSE(preferences().has("gone"));
}

TEST_F(StorageTest, DamagedPreferencesAreKeptAsideAndTheGameStarts) {
    // The first text breaks off in the middle; the second is valid JSON but an array and not an
    // object.
    for (const char* damaged : {"{\"visits\": ", "[]"}) {
        // The damaged text has to be in place before this run first reads its preferences. In the
        // second round the restart saves the first round's value, and the write below then
        // replaces that file.
        restart();
        dataFolder().write(Preferences::FILE_NAME, damaged);
        EXPECT_EQ(preferences().getInt("visits"), 0);
        EXPECT_EQ(log.take("is damaged and is kept aside"), 1);
        preferences().setInt("visits", 1);
    }
    restart();
    EXPECT_EQ(preferences().getInt("visits"), 1);
    EXPECT_EQ(dataFolder().read("preferences.json.damaged"), Some(std::string("{\"visits\": ")));
    // The second damaged file gets a number, so the one kept earlier is not lost.
    EXPECT_EQ(dataFolder().read("preferences.json.damaged2"), Some(std::string("[]")));
}

TEST_F(StorageTest, ADamagedFileThatCannotBeMovedIsNotWrittenOver) {
    dataFolder().write(Preferences::FILE_NAME, "?");
    failAt(FileStep::MoveAside);
    preferences().setInt("visits", 1);
    // The flush reports failure by its result and does not throw. As the damaged file could not be
    // moved, its only copy has to stay as it is.
    EXPECT_FALSE(preferences().flush());
    EXPECT_EQ(dataFolder().read(Preferences::FILE_NAME), Some(std::string("?")));
    log.takeErrors();

    dataFolder().setStepHook({});
    // The same preferences try again with the value they still hold: the damaged file moves aside
    // first, then the new one is written.
    EXPECT_TRUE(preferences().flush());
    EXPECT_THAT(dataFolder().list(), ElementsAre("preferences.json", "preferences.json.damaged"));
}

TEST_F(StorageTest, AFlushLeftToAWorkerWritesTheValuesOfTheScopesEnd) {
    // What the file holds, or -1 without it.
    const auto stored = [] {
        const Json values = Json::parse(dataFolder().read(Preferences::FILE_NAME).GetOrElse("{}"));
        const Json* visits = values.find("visits");
        return visits ? visits->asInt() : -1;
    };
    {
        const Preferences::FlushOnWorker later(preferences());
        preferences().setInt("visits", 1);
        // While the guard lives, a flush says true but writes nothing yet. The write takes the
        // values at the end of the scope, hence 2 and not 1.
        EXPECT_TRUE(preferences().flush());
        preferences().setInt("visits", 2);
        EXPECT_FALSE(dataFolder().exists(Preferences::FILE_NAME));
    }
    // The frame waits for the worker, so the file can be read without a race.
    step();
    EXPECT_EQ(stored(), 2);

    // The next flush comes after the worker's, whenever that ends.
    {
        const Preferences::FlushOnWorker later(preferences());
        preferences().setInt("visits", 3);
        preferences().flush();
    }
    preferences().setInt("visits", 4);
    // Were this flush not to wait for the worker, the older write of 3 could land after it and
    // undo the 4.
    EXPECT_TRUE(preferences().flush());
    EXPECT_EQ(stored(), 4);
    restart();
    EXPECT_EQ(preferences().getInt("visits"), 4);

    // A game closed while the worker may still be writing keeps what it had.
    {
        const Preferences::FlushOnWorker later(preferences());
        preferences().setInt("visits", 5);
        preferences().flush();
    }
    preferences().setString("name", "Zoë");
    // Both must last: the 5 handed to the worker and the name set after that.
    restart();
    EXPECT_EQ(preferences().getInt("visits"), 5);
    EXPECT_EQ(preferences().getString("name"), "Zoë");
}

TEST_F(StorageTest, AFlushOnAWorkerDoesNotWaitForTheWriteBeforeIt) {
    // A disk that keeps the first write until it is let go, as a busy device's can for seconds.
    const auto letGo = std::make_shared<std::promise<void>>();
    const std::shared_future<void> released = letGo->get_future().share();
    const std::thread::id mainThread = std::this_thread::get_id();
    const auto writesOnMainThread = std::make_shared<std::atomic<int>>(0);
    dataFolder().setStepHook([=](FileStep step, const std::string&) {
        // Counts every file step of the main thread, so a flush that fell back to writing there
        // would show.
        if (std::this_thread::get_id() == mainThread) {
            ++*writesOnMainThread;
        } else if (step == FileStep::Write) {
            // The limit lets a failing test end instead of hanging for good.
            released.wait_for(std::chrono::seconds(10));
        }
    });
    const auto started = std::chrono::steady_clock::now();
    for (int visits = 1; visits <= 3; ++visits) {
        const Preferences::FlushOnWorker later(preferences());
        preferences().setInt("visits", visits);
        preferences().flush();
    }
    // A flush that waited for the held write would have taken its ten seconds, well over these
    // five.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(*writesOnMainThread, 0);
    // Has to come before the frames below, since they wait for the worker that this releases.
    letGo->set_value();
    // One frame waits for the first write and starts the next, which the frame after that waits for.
    step(3);
    EXPECT_EQ(*writesOnMainThread, 0);
    dataFolder().setStepHook({});
    // The second and third flush came while the first write was held, and the newest value is the
    // one that ends up in the file.
    EXPECT_EQ(Json::parse(*dataFolder().read(Preferences::FILE_NAME)).find("visits")->asInt(), 3);
    restart();
    EXPECT_EQ(preferences().getInt("visits"), 3);
}

TEST_F(StorageTest, AFailedFlushOnAWorkerIsLoggedAndTheNextFlushWritesTheChanges) {
    for (const FileStep failing : WRITE_STEPS) {
        failAt(failing);
        {
            const Preferences::FlushOnWorker later(preferences());
            preferences().setInt("visits", static_cast<int>(failing));
            preferences().flush();
        }
        // The first frame waits for the worker; the next one hears how it went.
        step(2);
        EXPECT_EQ(log.take("Preferences: saving failed"), 1);
        EXPECT_FALSE(dataFolder().exists(Preferences::FILE_NAME));
        // There was no file before, so an empty list means that neither a result nor an unfinished
        // file was left.
        EXPECT_THAT(dataFolder().list(), testing::IsEmpty());

        dataFolder().setStepHook({});
        // Nothing was set again, so the failed flush must have left the changes marked as unsaved.
        EXPECT_TRUE(preferences().flush());
        restart();
        EXPECT_EQ(preferences().getInt("visits"), static_cast<int>(failing));
        // The next round expects no file, and the new run does not hold the value read above.
        dataFolder().remove(Preferences::FILE_NAME);
        restart();
    }
}

TEST_F(StorageTest, TheGameStandsWaitingForTheDiskWhileAFileStepKeepsItsMainThread) {
    // Read before the count begins.
    preferences();
    // "+" as the game comes to stand waiting for the disk, "-" as it goes on; from any thread.
    const auto told = std::make_shared<std::string>();
    // The hook may be called from several threads, and the shared pointers keep what it uses alive
    // for as long as the hook itself.
    const auto toldMutex = std::make_shared<std::mutex>();
    app().workers().diskWaits()->setHook([=](bool isWaiting) {
        const std::scoped_lock lock(*toldMutex);
        *told += isWaiting ? "+" : "-";
    });
    // Empties the record, so each check sees only what came since the last one.
    const auto take = [=] {
        const std::scoped_lock lock(*toldMutex);
        return std::exchange(*told, {});
    };
    // A disk that keeps each write of a worker for a moment.
    const std::thread::id mainThread = std::this_thread::get_id();
    dataFolder().setStepHook([=](FileStep step, const std::string&) {
        if (step == FileStep::Write && std::this_thread::get_id() != mainThread) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const auto written = std::make_shared<std::atomic<bool>>(false);
    const auto writeOnAWorker = [=] {
        *written = false;
        // The job carries its own copy of the folder.
        runOnWorker([=, folder = dataFolder()] {
            folder.write("Save_home.dat", "text");
            *written = true;
        }).forget();
    };

    // A frame that waits for a worker's write.
    writeOnAWorker();
    step();
    EXPECT_EQ(take(), "+-");
    // A worker's write that is over before the frame, and a worker at work that is not at the disk.
    writeOnAWorker();
    // Sleeps without playing frames, so the write is over before the game could wait for it.
    while (!*written) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The frame has a busy worker to wait for, but no file step is involved, so nothing may be
    // told.
    runOnWorker([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }).forget();
    step();
    EXPECT_EQ(take(), "");
    // The main thread's own write, and its wait for the write of the preferences that a worker has under way.
    dataFolder().write("Save_home.dat", "text");
    EXPECT_EQ(take(), "+-");
    {
        const Preferences::FlushOnWorker later(preferences());
        preferences().setInt("visits", 1);
        preferences().flush();
    }
    // Leaving the flush to the worker costs the main thread no wait.
    EXPECT_EQ(take(), "");
    preferences().setInt("visits", 2);
    EXPECT_TRUE(preferences().flush());
    // Two pairs: the wait for the worker's write of 1, then the main thread's own write of 2.
    EXPECT_EQ(take(), "+-+-");
    app().workers().diskWaits()->setHook({});
    dataFolder().setStepHook({});
}

} // namespace
} // namespace dv::test
