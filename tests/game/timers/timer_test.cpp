/*
 * Plays countdown timers in a test location whose clock the tests move by hand, and compares what
 * the panel on the object, the HUD button, the saved records and the status say about them. Where
 * a test needs its own durations, they go into the remote config and the game restarts before the
 * location opens. Time then jumps forward, or is set back, and a few frames run before anything is
 * read. The later tests leave the location out and ask a bare controller, or a panel on its own,
 * about bad input and fills.
 */
#include "engine/storage/data_folder.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game/camera/camera_controller.h"
#include "game/floors/floor_manager.h"
#include "game/location/game_controller.h"
#include "game/saving/object_resolver.h"
#include "game/timers/timer.h"
#include "game/timers/timer_controller.h"
#include "game/timers/timer_template.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using enum TimerStatus;

class TimerTest : public test::LocationTest {
protected:
    /// Starts the game again with these lists of durations.
    void useDurations(const std::string& values) {
        // The restart has to come after the write, as the game starts again with what the file
        // then holds.
        dataFolder().write("remote_config.json", values);
        restart();
    }

    // For example, withTimer("Truck", 5) gives an object at x 5 with its panel 1.2 above it.
    // Doubled braces come out of format as single ones.
    static std::string withTimer(const std::string& style, float x) {
        return objectWith("test/thing", format(R"("Timer": {{"timerTemplate": "Panel", "styleId": "{}"}})", style),
                          format(R"("position": [{}, -2.5],
                                    "children": {{"Panel": {{"extends": "timers/panel", "position": [0, 1.2]}}}})",
                                 x));
    }

    void openWithTaxiAndTruck() {
        // Each argument is one floor: Taxi stands on floor 0 at x 0 and Truck on floor 1 at x 5.
        // Tests of the camera and of the scene data count on these places.
        open(format(R"({{"Taxi": {}}})", withTimer("Taxi", 0)), format(R"({{"Truck": {}}})", withTimer("Truck", 5)));
    }

    Timer& timer(const std::string& name) const { return property<Timer>(name); }
    TimerStatus statusOf(const std::string& name) const { return timer(name).status().value(); }
    SceneObject& part(const std::string& root, const std::string& name) const {
        // The name must exist below the root, as the result of the search is dereferenced at once.
        return *sceneObject(root).findDescendant(name);
    }
    std::string textOf(const std::string& root, const std::string& label) const {
        return part(root, label).requireComponent<Label>().text();
    }
    void sleep(double seconds) {
        // The jump moves the clock, and the steps after it let the game take notice before a test
        // reads a label or a status.
        timeSource().skip(seconds);
        step(2);
    }
};

TEST_F(TimerTest, CountsDownAcrossARestartAndEachClaimSelectsTheNextDuration) {
    useDurations(R"({"Timers_Taxi": [{"durationSeconds": 100}, {"durationSeconds": 3600}]})");
    openWithTaxiAndTruck();
    timer("Taxi").StartOrResume(false);
    const std::int64_t start = Timer::utcNowSeconds();
    EXPECT_EQ(textOf("Taxi", "Time"), "01:40");

    relaunch();
    // A running timer is saved by its start second and its length, not by the time left, so the
    // countdown goes on while nothing runs.
    EXPECT_EQ(savedText("Timers"), format(R"([{{"s":0,"l":{{"t":0,"id":"Taxi"}},"sa":"TestRoom","fi":0,"px":0.0,)"
                                          R"("ts":{{"t":1,"s":{},"d":100}},"tc":0}}])",
                                          start));
    // Counted from the start and not from here, since the relaunch may have used some time itself.
    // Of 100 seconds 30 are left, or 29 if the steps cross into the next second.
    sleep(static_cast<double>(start + 70 - Timer::utcNowSeconds()));
    EXPECT_THAT(textOf("Taxi", "Time"), testing::AnyOf("00:30", "00:29"));
    EXPECT_EQ(textOf("TimerButton", "Time"), textOf("Taxi", "Time"));
    // Both calls come too early, with about 30 seconds to go. They log two errors between them and
    // leave the countdown as it was.
    timer("Taxi").ButtonPressGet();
    timer("Taxi").Claim();
    EXPECT_EQ(log.takeErrors().size(), 2);

    close();
    // The 40 seconds pass the remaining 30 while the location is closed, so the timer has to be
    // found done on opening.
    timeSource().skip(40);
    open();
    EXPECT_EQ(statusOf("Taxi"), TimerDone);
    // Starting a done timer must not begin another wait: the event below still reports TimerDone.
    timer("Taxi").StartOrResume(false);
    // The tap below claims through this subscription, so it has to be in place first.
    timer("Taxi").onClickClaim().Subscribe(object("Taxi").sceneObjectTracker(), [this] { timer("Taxi").Claim(); });
    tap("Taxi/Panel/Bubble/Claim");
    EXPECT_EQ(statusOf("Taxi"), TimerInactive);
    // The event holds the state from before the claim: still done, and claimed 0 times.
    EXPECT_EQ(test::analyticsEvents("timers_claim_button_pressed").at(0).parameters,
              (Analytics::Parameters{{"styleId", "Taxi"}, {"status", "TimerDone"}, {"timesClaimed", 0}}));
    EXPECT_FALSE(part("TimerButton", "Shown").isActiveSelf());

    timer("Taxi").StartOrResume(false);
    // One claim has been made, so the second entry is used: 3600 seconds, shown with an hours
    // part.
    EXPECT_EQ(textOf("Taxi", "Time"), "01:00:00");
    timer("Taxi").ResetToTimerNone();
    sleep(2);
    save();
    // A timer that was reset leaves no record behind, not even an inactive one.
    EXPECT_EQ(savedText("Timers"), "[]");
}

TEST_F(TimerTest, ACountdownWhoseStartTheClockWasSetBackBeforeGoesOnFromThen) {
    useDurations(R"({"Timers_Taxi": [{"durationSeconds": 100}]})");
    openWithTaxiAndTruck();
    timer("Taxi").StartOrResume(false);
    // In whole seconds, and a frame or two after the moment that it was settled at.
    const auto startsNow = [this] {
        const std::int64_t start = timer("Taxi").getTimerData().timerState.time.startTime;
        return start <= Timer::utcNowSeconds() && start >= Timer::utcNowSeconds() - 1;
    };
    const auto setBack = [this](std::chrono::seconds by) { timeSource().setUtcNow(timeSource().utcNow() - by); };

    // While the location is open: the next tick settles it, and the panel shows no more than the whole wait.
    sleep(30);
    // The start now lies about 3570 seconds ahead. Left alone, the countdown would have some 3670
    // seconds to go instead of at most 100.
    setBack(std::chrono::hours(1));
    sleep(1);
    EXPECT_TRUE(startsNow());
    EXPECT_EQ(statusOf("Taxi"), TimerActive);
    EXPECT_THAT(textOf("Taxi", "Time"), testing::AnyOf("01:40", "01:39"));

    // While the game is closed: reading the timers file settles it before anything shows it.
    close();
    setBack(std::chrono::hours(2));
    // This controller reads the saved timers by itself, with no frame run in between, so the start
    // must equal the present second exactly.
    EXPECT_EQ(makeOwned<TimerController>(nullptr)->GetAllTimers().at(0).timerState.time.startTime,
              Timer::utcNowSeconds());
    restart();
    open();
    EXPECT_TRUE(startsNow());
    EXPECT_THAT(textOf("Taxi", "Time"), testing::AnyOf("01:40", "01:39"));
    // One second more than the whole wait, which is counted from the corrected start.
    sleep(101);
    EXPECT_EQ(statusOf("Taxi"), TimerDone);

    // A clock set back within the wait is not corrected, and neither is a done timer's start.
    const ITimerState within{TimerActive, {1000, 100}};
    const ITimerState done{TimerDone, {1000, 100}};
    EXPECT_EQ(within.settledAt(1000), within);
    EXPECT_EQ(within.settledAt(1050), within);
    // At 400 the start of 1000 is still to come, so it moves to 400 and the end to 500. At 1000
    // and 1050 it has been reached, and nothing changes.
    EXPECT_EQ(within.settledAt(400), (ITimerState{TimerActive, {400, 100}}));
    EXPECT_EQ(done.settledAt(400), done);
}

TEST_F(TimerTest, TheHudShowsADoneTimerFirstAndTakesTheCameraThere) {
    useDurations(R"({"Timers_Taxi": [{"durationSeconds": 500}], "Timers_Truck": [{"durationSeconds": 20}]})");
    openWithTaxiAndTruck();
    timer("Taxi").StartOrResume(false);
    // The counter stays hidden for a single timer and appears with the second.
    EXPECT_FALSE(part("TimerButton", "Counter").isActiveSelf());
    timer("Truck").StartOrResume(false);
    EXPECT_EQ(textOf("TimerButton", "Count"), "2");
    // Of two running timers the button shows the one that ends sooner, Truck with 20 seconds
    // against 500 for Taxi.
    EXPECT_EQ(textOf("TimerButton", "Time"), "00:20");
    EXPECT_FALSE(part("TimerButton", "Hint").isActiveSelf());

    sleep(21);
    EXPECT_TRUE(part("TimerButton", "Hint").isActiveSelf());
    tap("TimerButton/Shown");
    // Truck is a floor up, so the tap starts a change of floor that has to end before the camera
    // is looked at.
    ASSERT_TRUE(stepUntil([&] { return !commonArgs().floorManager->isChangingFloor(); }));
    EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    EXPECT_FLOAT_EQ(commonArgs().cameraController().transform().position().x, 5);
    EXPECT_EQ(test::analyticsEvents("timer_ui_button_pressed").size(), 1);

    relaunch();
    EXPECT_TRUE(part("TimerButton", "Shown").isActiveSelf());
    // The button is back because the timers are unclaimed, but the hint for Truck is not given
    // again after the tap.
    EXPECT_FALSE(part("TimerButton", "Hint").isActiveSelf());
}

TEST_F(TimerTest, TapsThatWaitBehindAChangeOfFloorAllTakeTheCameraToTheTimer) {
    useDurations(R"({"Timers_Truck": [{"durationSeconds": 20}]})");
    openWithTaxiAndTruck();
    timer("Truck").StartOrResume(false);
    sleep(21);
    FloorManagerInit& floors = *commonArgs().floorManager;
    tap("TimerButton/Shown");
    ASSERT_TRUE(stepUntil([&] { return !floors.isChangingFloor(); }));
    ASSERT_EQ(floors.currentFloorIndex().value(), 1);

    // The view goes down a floor, and two taps on the button wait for it to arrive: the first brings it back up, and
    // the second finds it there already.
    tap("FloorDown");
    step(2);
    // Without this the taps might come when no change is under way, and nothing would have to
    // wait.
    ASSERT_TRUE(floors.isChangingFloor());
    tap("TimerButton/Shown");
    tap("TimerButton/Shown");
    // Both conditions are needed, since the view may rest on floor 0 between the two changes. The
    // higher limit leaves room for both.
    ASSERT_TRUE(stepUntil([&] { return floors.currentFloorIndex().value() == 1 && !floors.isChangingFloor(); }, 1200));
    stepSeconds(1);
    EXPECT_FLOAT_EQ(commonArgs().cameraController().transform().position().x, 5);
    EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
}

TEST_F(TimerTest, ARecordNotesWhereItsObjectIsEvenWhileTheLocationLoads) {
    // Subscribed before the location opens, so that the timer is asked for its data as soon as the
    // common arguments exist, in the middle of loading.
    GameControllerInit::initializedFtr().Subscribe([](const Handle<GameControllerInit>& location) {
        location->commonArgsFtr().Subscribe([](const CommonArgs& args) {
            args->resolver->TryGetObjectById(SceneObjectId{"Truck"})->GetProperty<Timer>()->getTimerData();
        });
    });
    openWithTaxiAndTruck();
    // The early question must not leave a wrong place in the record: floor 1 and x 5 are where
    // Truck stands.
    EXPECT_EQ(timer("Truck").getTimerData().sceneData, (TimerSceneData{{SCENE_ADDRESS}, 1, 5}));
}

TEST_F(TimerTest, ANegativeDurationSkipsTheWait) {
    useDurations(R"({"Timers_Taxi": [{"durationSeconds": -30}], "Timers_Truck": [{"durationSeconds": -60}]})");
    openWithTaxiAndTruck();
    // With true the timer stays inactive and no claim is counted; with false the same duration
    // leads on to RewardPresented.
    timer("Taxi").StartOrResume(true);
    EXPECT_EQ(statusOf("Taxi"), TimerInactive);
    EXPECT_EQ(timer("Taxi").timesClaimed(), 0);
    timer("Taxi").StartOrResume(false);
    EXPECT_EQ(statusOf("Taxi"), RewardPresented);
    timer("Truck").StartOrResume(false);
    // Not every negative duration ends alike: -30 gave RewardPresented, -60 stops at TimerDone.
    EXPECT_EQ(statusOf("Truck"), TimerDone);
}

TEST_F(TimerTest, AnUnusableListOfDurationsGives59Seconds) {
    useDurations(R"({"Good": [{"durationSeconds": 60}, {"durationSeconds": 600}], "Empty": [], "Null": "null",
                  "Rubbish": "[{", "Object": "{}"})");
    const Owned<TimerController> timers = makeOwned<TimerController>(nullptr);
    // An index past the end takes the last entry, here 7 in a list of two.
    EXPECT_EQ(timers->GetUnlockDuration("Good", 7).durationSeconds, 600);
    for (const char* key : {"Empty", "Null", "Rubbish", "Object", "Missing"}) {
        EXPECT_EQ(timers->GetUnlockDuration(key, 0).durationSeconds, 59) << key;
        // One message for each bad key, and none from the good one before the loop.
        EXPECT_EQ(log.take("Could not deserialize key with value "), 1) << key;
    }
}

TEST_F(TimerTest, AnUnreadableFileGivesWayToTheDefaultAndADuplicateToTheFirst) {
    const auto record = [](const std::string& state) {
        return R"({"s":0,"l":{"t":0,"id":"Taxi"},"sa":"home","fi":0,"px":0,"ts":)" + state + R"(,"tc":0})";
    };
    const auto load = [](const std::string& records) {
        dataFolder().write("Save_Timers.dat", "[" + records + "]");
        return makeOwned<TimerController>(nullptr)->GetAllTimers();
    };
    // In turn: JSON that breaks off, a state number that is not known, a running timer without a
    // length, and a start so large that adding 1 second overflows 64 bits.
    for (const char* state : {"{", R"({"t":6})", R"({"t":1,"s":5})", R"({"t":1,"s":9223372036854775807,"d":1})"}) {
        EXPECT_TRUE(load(record(state)).empty()) << state;
        EXPECT_THAT(log.takeErrors(), testing::Contains(testing::HasSubstr("Save_Timers.dat cannot be read"))) << state;
    }
    // Both records name Taxi. The first is kept, with its end at 5 + 7 = 12, and the second costs
    // one error.
    const std::vector<TimerSaveData> timers = load(record(R"({"t":2,"s":5,"d":7})") + "," + record(R"({"t":0})"));
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].timerState.time.unlockTime, 12);
    EXPECT_EQ(log.takeErrors().size(), 1);
}

TEST_F(TimerTest, AFillCanBeRemappedAndInverted) {
    SceneObject& panel = test::makeObject(R"({"extends": "timers/panel", "TimerTemplate": {"timerVisuals": [
        {"FillTimerVisual": {"image": "Bubble/Icon", "remapRange": [0.2, 0.8], "invert": true}}]}})");
    const std::int64_t now = Timer::utcNowSeconds();
    // The fill is 0.2 + 0.6 * (1 - progress). A start 50 seconds ahead counts as no progress and
    // gives 0.8, half of the wait gives 0.5, and a presented reward counts as full and gives 0.2.
    for (const auto& [state, fill] :
         {std::pair(ITimerState{TimerActive, {now + 50, 100}}, 0.8f),
          std::pair(ITimerState{TimerActive, {now - 50, 100}}, 0.5f), std::pair(ITimerState{RewardPresented}, 0.2f)}) {
        panel.requireComponent<TimerTemplate>().UpdateWithState(state);
        EXPECT_NEAR(panel.findDescendant("Icon")->requireComponent<UiImage>().fillAmount(), fill, 1e-6);
    }
}

} // namespace
} // namespace dv::game
