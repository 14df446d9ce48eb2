/*
 * Puts a treadmill, and in two of the tests a headband, into a test location and checks the belt's
 * speed and the pulse text on its screen. Taps, snapping and dragging drive the objects as play
 * would, while the pulse routine is also started and stopped directly. The treadmill takes a
 * change up later than the call that causes it, so the tests step until its applied state or
 * character has caught up and only then read the belt and the text. The headband decides whether a
 * number is shown at all, and the runner together with the speed decides its range.
 */
#include "core/json/json.h"
#include "engine/text/text_mesh.h"
#include "game/characters/character.h"
#include "game/props/texture_moving_uv.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/treadmill/treadmill.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class TreadmillTest : public CharacterTest {
protected:
    // The cast is to a reference, so an object of another type throws here instead of giving a
    // null to follow.
    TreadmillInit& treadmill() const { return dynamic_cast<TreadmillInit&>(object("Treadmill")); }
    std::string pulse() const {
        return object("Treadmill").sceneObject().find("Screen/Pulse")->component<engine::TextMesh>()->text();
    }
};

TEST_F(TreadmillTest, TheButtonStepsThroughTheSpeedsAndRoundAgain) {
    open(R"({"Treadmill": {"extends": "treadmill/treadmill", "position": [0, -3]},
             "Headband": {"extends": "treadmill/headband", "position": [3, -2.5],
                 "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    settle();
    ASSERT_EQ(treadmill().appliedState(), Some(std::size_t{0})) << "The first state, from the first frame.";
    EXPECT_EQ(treadmill().belt().speed(), 0);
    EXPECT_EQ(pulse(), "---") << "Nobody wears the headband.";

    // There are three states, so the third tap has to wrap from 2 back to 0, where the belt stands
    // still.
    for (const auto& [state, speed] : std::vector<std::pair<std::size_t, float>>{{1, 0.6f}, {2, 1.4f}, {0, 0}}) {
        tap("SpeedButton");
        ASSERT_TRUE(stepUntil([&] { return treadmill().appliedState() == Some(state); }, 60)) << state;
        EXPECT_EQ(treadmill().belt().speed(), speed) << state;
    }
    EXPECT_EQ(treadmill().clicks(), 3);
    const Json record = SaveDataConverter::WriteJson(*treadmill().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 26);
    reopen();
    EXPECT_EQ(treadmill().appliedState(), Some(std::size_t{0})) << "Nothing of the speed is saved.";
}

TEST_F(TreadmillTest, ThePulseShowsARangeAndBlinksAndDashesWithoutOne) {
    open(R"({"Treadmill": {"extends": "treadmill/treadmill", "position": [0, -3]}})");
    settle();
    treadmill().StartPulseUpdate(Some(MinMaxInt{100, 104}));
    engine::SceneObject& heart = *object("Treadmill").sceneObject().find("Screen/Heart");
    // The blink may be in either phase here, so the phase is recorded and only its change is
    // checked.
    const bool shown = heart.isActiveSelf();
    // The text must be a number by now: std::stoi throws on the dashes.
    const int first = std::stoi(pulse());
    EXPECT_GE(first, 100);
    EXPECT_LE(first, 104);
    // Just over one half-second period and well under two, so exactly one blink falls inside it.
    stepSeconds(0.55f);
    EXPECT_NE(heart.isActiveSelf(), shown) << "It blinks every half second.";
    treadmill().StartPulseUpdate(None);
    EXPECT_EQ(pulse(), "---");
    EXPECT_FALSE(heart.isActiveSelf());
    // Two blink periods, enough for a routine that was still running to write a number over the
    // dashes.
    stepSeconds(1);
    EXPECT_EQ(pulse(), "---") << "The old routine has stopped.";
}

TEST_F(TreadmillTest, TheHeadbandShowsThePulseOfTheSpeedForWhoeverRunsAndOfTheSlowestForAnybodyElse) {
    open(R"({"Treadmill": {"extends": "treadmill/treadmill", "position": [0, -3],
                 "InteractableObjectHolder": {"interactableObject": {"Treadmill": {"heartRateClipperSnapper": "../Headband"}}}},
             "Headband": {"extends": "treadmill/headband", "position": [6, -2.5],
                 "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    SpineCharacter& runner = spawnDoll(-5);
    settle();
    // Both bounds are included. The ranges used below, 70 to 80 and 95 to 110, do not overlap, so
    // the number alone tells which speed's pulse is shown.
    const auto pulseWithin = [&](int low, int high) {
        const int shown = std::stoi(pulse());
        return low <= shown && shown <= high;
    };
    SnapperHolder& deck = *object("Deck").GetProperty<SnapperHolder>();
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(deck, runner.owner(), commonArgs(), {.isImmediate = true}));
    // Snapping is immediate, but the treadmill notices its runner later, and the pulse means
    // nothing until it has.
    ASSERT_TRUE(stepUntil([&] { return treadmill().appliedCharacter() == Handle<SpineCharacter>(runner); }, 10));
    EXPECT_EQ(pulse(), "---") << "Nobody wears the headband.";

    dragToPart("Headband", "Lap");
    ASSERT_TRUE(object("Headband").GetProperty<ICustomSnapper>()->IsSnapped());
    step(1);
    EXPECT_TRUE(pulseWithin(70, 80)) << pulse();

    tap("SpeedButton");
    ASSERT_TRUE(stepUntil([&] { return treadmill().appliedState() == Some(std::size_t{1}); }, 60));
    EXPECT_TRUE(pulseWithin(95, 110)) << "The pulse of the slow speed: " << pulse();
    EXPECT_EQ(treadmill().belt().speed(), 0.6f);

    // Off the belt, the runner still wears the headband, which shows a resting pulse; the belt keeps its speed.
    SnappingExts::UnsnapThisFromItsPlaceAndFall(runner.owner(), true);
    ASSERT_TRUE(stepUntil([&] { return !treadmill().appliedCharacter(); }, 10));
    EXPECT_EQ(treadmill().appliedState(), Some(std::size_t{1}));
    EXPECT_EQ(treadmill().belt().speed(), 0.6f);
    // The belt still runs at 0.6, yet the pulse is back in the range seen at speed 0: without a
    // runner the belt's own speed does not count.
    EXPECT_TRUE(pulseWithin(70, 80)) << "The pulse of the slowest speed: " << pulse();

    // Taken off, the headband shows no pulse.
    object("Headband").GetProperty<ICustomSnapper>()->TryUnsnap(true);
    step(1);
    EXPECT_EQ(pulse(), "---");
}

} // namespace
} // namespace dv::game
