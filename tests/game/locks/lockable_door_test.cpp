/*
 * Holds a key at a cabinet with two doors and checks that the doors are tapped after each full
 * second of holding, and that their state outlives a reload. SetUp opens the scene and spawns the
 * key, holdKeyAtCabinet starts the holding, and opened() and isLocked() read the outcome. The
 * tests depend on time: they read unlockingTimeLeft() and step to just before or just after the
 * moment it runs out.
 */
#include "core/json/json.h"
#include "engine/storage/data_folder.h"
#include "game/clickables/clickable_part.h"
#include "game/locks/lockable_door.h"
#include "game/props/door.h"
#include "game/saving/gameplay_saving.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// A cabinet of two doors at x = 2 that a key opens, and the key.
class LockableDoorTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        // The file name and the key in it make the address "kinds/key". The key's ZoneEntering and
        // the cabinet's InteractionZone both name it, and this match is what lets the cabinet
        // notice the key.
        addFile("kinds.assets.json", R"({"key": "ZoneTypeObject"})");
        addTemplate("key", objectWith("test/toy", R"("ZoneEntering": {"zoneData": [{"zones": ["kinds/key"]}]})"));
        open(R"({"Cabinet": {"position": [2, -2.5], "active": true,
            "InteractableObjectHolder": {"interactableObject": {"LockableDoor": {
                "sortingData": {"size": [1.6, 1.2, 0.01], "centerOffset": [0, 0.6, 0], "bottomAreaYSize": 0.1},
                "properties": {"Door": {"doors": ["Left", "Right"]}, "InteractionZone": {"zoneTypes": ["kinds/key"]}},
                "unlockingDuration": 1}}},
            "BoxCollider": {"size": [1.6, 1.2], "offset": [0, 0.6]}, "TriggerForwarder": {},
            "children": {"Left": {"extends": "things/doors", "position": [-0.4, 0], "BoxCollider": {"size": [0.7, 1], "offset": [0, 0.6]}},
                         "Right": {"extends": "things/doors", "position": [0.4, 0], "BoxCollider": {"size": [0.7, 1], "offset": [0, 0.6]}}}}})");
        spawn("key", {-3, GROUND_Y});
    }

    LockableDoorInit& cabinet() const { return dynamic_cast<LockableDoorInit&>(object("Cabinet")); }
    // The flags follow the order of "doors" in the JSON: left first, then right.
    std::vector<bool> opened() const {
        std::vector<bool> flags;
        for (const auto& leaf : cabinet().door().initDoors()) {
            flags.push_back(leaf->IsOpened().value());
        }
        return flags;
    }
    bool isLocked() const { return cabinet().GetProperty<ILockConditions>()->isLocked().value().isLocked; }
    // Leaves the finger down, so the time goes on running after the call until the test lifts the
    // finger or moves it away.
    void holdKeyAtCabinet() {
        player.down(0, std::string("key"));
        carry(0, "key", {2, GROUND_Y + 0.3f});
    }
};

TEST_F(LockableDoorTest, AKeyHeldAtItTapsEveryDoorEachSecondAndOnlyWhileItIsHeldThere) {
    EXPECT_EQ(opened(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(isLocked());

    // Not long enough, and taken away: the time starts again.
    holdKeyAtCabinet();
    stepSeconds(0.3f);
    EXPECT_LT(cabinet().unlockingTimeLeft(), 0.75f) << "Its time runs while it is held there";
    hover(0, {-3, GROUND_Y + 2});
    // The countdown is back at its full second rather than paused at about 0.7.
    EXPECT_EQ(cabinet().unlockingTimeLeft(), 1);
    EXPECT_EQ(opened(), (std::vector<bool>{false, false}));

    carry(0, "key", {2, GROUND_Y + 0.3f});
    // Carrying the key takes time of its own, part of which may already count, so the rest is read
    // here instead of being taken as 1.
    const float left = cabinet().unlockingTimeLeft();
    EXPECT_GT(left, 0.2f);
    // Stops 0.05 seconds short of the tap; the 0.1 that follow go 0.05 past it. Together they pin
    // the moment down from both sides.
    stepSeconds(left - 0.05f);
    EXPECT_EQ(opened(), (std::vector<bool>{false, false}));
    stepSeconds(0.1f);
    EXPECT_EQ(opened(), (std::vector<bool>{true, true})) << "Held there for a second";
    EXPECT_FALSE(isLocked());
    // About 0.95 seconds after the first tap, so the second one is still to come.
    stepSeconds(0.9f);
    EXPECT_EQ(opened(), (std::vector<bool>{true, true}));
    // A door counts as open until it has finished shutting.
    EXPECT_TRUE(stepUntil([&] { return opened() == std::vector<bool>{false, false}; }, 60)) << "Shut after another";
    EXPECT_TRUE(isLocked());
    // The count went on while the doors were shutting, so less than a whole second is left until
    // the third tap.
    stepSeconds(0.9f);
    EXPECT_EQ(opened(), (std::vector<bool>{true, true})) << "And open after a third";

    // Lying there, it does nothing.
    player.up(0);
    // Three seconds would be time for three taps, an odd number, which would leave the doors shut.
    // An even number of taps would look the same as none.
    stepSeconds(3);
    EXPECT_EQ(opened(), (std::vector<bool>{true, true}));
}

TEST_F(LockableDoorTest, ItsDoorsAreFoundAsTheyWereLeftAndARecordWithTooManyFlagsRestoresTheRest) {
    holdKeyAtCabinet();
    // Goes just past the first tap, and the finger then lifts before a second one could shut the
    // doors again.
    stepSeconds(cabinet().unlockingTimeLeft() + 0.1f);
    player.up(0);
    stepSeconds(0.5f);
    ASSERT_EQ(opened(), (std::vector<bool>{true, true}));
    // A tap on the right-hand door shuts it, and leaves the other open.
    player.tap(screen(object("Cabinet").position2D() + Vector2(0.4f, 0.6f)));
    // Gives the tapped door time to shut, since its flag changes at the end of that movement.
    stepSeconds(1);
    ASSERT_EQ(opened(), (std::vector<bool>{true, false}));
    const Json record = SaveDataConverter::WriteJson(*cabinet().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 14);
    EXPECT_EQ(record.at("drs").elements().size(), 2u);

    reopen();
    EXPECT_EQ(opened(), (std::vector<bool>{true, false}));
    // One open door is enough for the cabinet to count as not locked.
    EXPECT_FALSE(isLocked());
    // The location is closed before its save is edited, so that the text written below is what
    // open() reads.
    close();

    std::string saved = savedText();
    const std::size_t at = saved.find(R"("drs":[true,false])");
    ASSERT_NE(at, std::string::npos) << saved;
    // 18 is the length of "drs":[true,false] as searched for above, so the number has to change
    // with that text. The new flags are the reverse of the old ones, which shows that the doors
    // are set from the edited record, and the third flag has no door.
    saved.replace(at, 18, R"("drs":[false,true,true])");
    dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved);
    open();
    EXPECT_EQ(opened(), (std::vector<bool>{false, true}));
    EXPECT_EQ(log.take("only 2 doors"), 1);
}

} // namespace
} // namespace dv::game
