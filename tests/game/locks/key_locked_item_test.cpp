/*
 * Drags keys into a keyhole by finger and checks when the gift beside it counts as unlocked, which
 * actions it plays and what its save record says. Each test builds the scene with openGift, spawns
 * a key, lets putIntoKeyhole start the unlocking, and then moves time on to a chosen point of the
 * two one-second actions. The actions write words that notes() hands over and empties, so what a
 * test reads depends on when it last read. Reopening at different points shows which part of an
 * unlocking is played again after a load.
 */
#include "core/json/json.h"
#include "engine/loop/clocks.h"
#include "game/dragging/draggable.h"
#include "game/locks/key_locked_item.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// A gift whose keyhole stands beside it, and two keys that fit. It opens for a second, and then gives what it gives
/// for another, which a restart must not give again.
class KeyLockedItemTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        for (const std::string name : {"key1", "key2"}) {
            // The keys' snapper type is the one that the keyhole in openGift accepts; if the two
            // differed, no key would snap and no unlocking would start.
            addTemplate(name, objectWith("test/toy",
                                         R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
        }
    }

    // The gift finds its keyhole by the path "../Keyhole", so the two must stay siblings under
    // these names. The two unlock actions take a second each, which the waits in the tests are
    // measured against.
    void openGift() {
        openWith(
            {thing(
                 "Keyhole", {3, GROUND_Y},
                 R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Hole"})",
                 R"("SnapperHolderForwarder": {}, "children": {"Hole": {"position": [0, 0.5]}},)"),
             R"("Gift": {"position": [-1, -2.5], "active": true,
                     "InteractableObjectHolder": {"interactableObject": {"KeyLockedItem": {
                         "sortingData": {"size": [1, 1, 0.01], "centerOffset": [0, 0.5, 0], "bottomAreaYSize": 0.1},
                         "interactionZone": {"zoneTypes": []},
                         "keyHolder": "../Keyhole",
                         "unlockActions": [{"Note": ["open", 1]}, {"Note": ["given", 1]}],
                         "actionsWhenObjectIsUnlockedAtStart": [{"Note": "opened"}]}}},
                     "BoxCollider": {"size": [1, 1], "offset": [0, 0.5]}, "TriggerForwarder": {}})"});
    }

    KeyLockedItemInit& gift() const { return dynamic_cast<KeyLockedItemInit&>(object("Gift")); }
    SnapperHolder& keyhole() const { return property<SnapperHolder>("Keyhole"); }
    // Compares handles to the objects themselves, so a second key in the scene cannot be taken for
    // the one asked about. An empty keyhole gives false.
    bool isInKeyhole(std::string_view key) const {
        for (const SnappedState& snapped : keyhole().currentlySnapped().value()) {
            if (snapped.holderData.snapperObject == Handle(&object(key))) {
                return true;
            }
        }
        return false;
    }
    // Makes the record from the gift's present state, without a save to disk, so a test can look
    // at it in the middle of an unlocking.
    Json record() const { return SaveDataConverter::WriteJson(*gift().CreateSaveData()); }

    // The target lies 0.5 above the ground at x = 3, which is where the child "Hole" stands. The
    // 0.2 seconds at the end let the key settle, and they count towards the unlocking that has
    // begun by then.
    void putIntoKeyhole(std::string_view key) {
        player.down(0, std::string(key));
        carry(0, key, {3, GROUND_Y + 0.5f});
        player.up(0);
        stepSeconds(0.2f);
    }
};

TEST_F(KeyLockedItemTest, AKeyInTheKeyholeStaysThereAndOpensTheItemOnceForGood) {
    openGift();
    spawn("key1", {-4, GROUND_Y});
    spawn("key2", {-5.5f, GROUND_Y});
    EXPECT_FALSE(gift().WasUnlocked());
    EXPECT_EQ(record().at("t").asInt(), 33);
    EXPECT_FALSE(record().at("unlocked").asBool()) << "It is written also while it is locked";

    putIntoKeyhole("key1");
    ASSERT_TRUE(isInKeyhole("key1"));
    // The block carries a name of its own, so the test can tell this reason from other reasons why
    // a key might not be draggable.
    EXPECT_TRUE(object("key1").GetProperty<IDraggable>()->IsDraggingBlockedBy("unlock_animation"));
    EXPECT_TRUE(gift().isUnlockInProgress());
    EXPECT_FALSE(gift().WasUnlocked()) << "Not before its actions have played";
    // With the 0.2 seconds from putIntoKeyhole this makes 2.3, past the end of both one-second
    // actions.
    stepSeconds(2.1f);
    EXPECT_TRUE(gift().WasUnlocked());
    EXPECT_EQ(notes(), "open given");
    EXPECT_TRUE(record().at("unlocked").asBool());

    // Another key changes nothing now.
    putIntoKeyhole("key2");
    // Were the unlocking to start again, "open" would be noted at its beginning, well within these
    // 0.8 seconds.
    stepSeconds(0.6f);
    EXPECT_EQ(notes(), "");
    EXPECT_FALSE(object("key2").GetProperty<IDraggable>()->IsDraggingBlockedBy("unlock_animation"));

    reopen();
    EXPECT_TRUE(gift().WasUnlocked());
    EXPECT_EQ(notes(), "opened") << "Only its look of being open";
}

TEST_F(KeyLockedItemTest, SavedWhileItOpensItFindsTheKeyInTheKeyholeAndOpensAgain) {
    openGift();
    spawn("key1", {-4, GROUND_Y});
    putIntoKeyhole("key1");
    // About 0.6 seconds in, the first action is still playing, so the save is made before the gift
    // counts as unlocked.
    stepSeconds(0.4f);
    ASSERT_TRUE(isInKeyhole("key1"));
    ASSERT_TRUE(gift().isUnlockInProgress());
    reopen();
    ASSERT_TRUE(isInKeyhole("key1"));
    stepSeconds(2.2f);
    EXPECT_TRUE(gift().WasUnlocked());
    // The first "open" comes from before the reopening, since nothing has read the notes in
    // between; the other two words are the whole run that starts afresh.
    EXPECT_EQ(notes(), "open open given");
    EXPECT_TRUE(object("key1").GetProperty<IDraggable>()->IsDraggingBlockedBy("unlock_animation"));
}

TEST_F(KeyLockedItemTest, SavedOnceItsLastActionHasBegunItIsFoundOpenAndGivesNothingAgain) {
    openGift();
    spawn("key1", {-4, GROUND_Y});
    putIntoKeyhole("key1");
    std::string heard;
    // Looks in every frame and stops at the first "given", so the reopening falls inside the last
    // action. The words are gathered in heard because each call of notes() empties them.
    ASSERT_TRUE(stepUntil(
        [&] {
            heard += notes();
            return heard.find("given") != std::string::npos;
        },
        120));
    ASSERT_TRUE(gift().isUnlockInProgress());
    EXPECT_TRUE(record().at("unlocked").asBool()) << "Written as open while its last action plays";
    reopen();
    stepSeconds(2.2f);
    EXPECT_TRUE(gift().WasUnlocked());
    // "open" and "given" went into heard, so a second giving would show up here beside "opened".
    EXPECT_EQ(notes(), "opened");
}

TEST_F(KeyLockedItemTest, AKeyFoundInTheKeyholeInAFrameInWhichNoTimePassesStillOpensIt) {
    openGift();
    spawn("key1", {-4, GROUND_Y});
    putIntoKeyhole("key1");
    ASSERT_TRUE(gift().isUnlockInProgress());
    // The game is paused while it loads again, so that its post-load comes in a frame of no time.
    clocks().setTimeScale(0);
    reopen();
    ASSERT_TRUE(isInKeyhole("key1"));
    // The unlocking has to be under way although no time has passed since the load; the clock is
    // started again just after this.
    EXPECT_TRUE(gift().isUnlockInProgress());
    clocks().setTimeScale(1);
    stepSeconds(2.2f);
    EXPECT_TRUE(gift().WasUnlocked());
}

} // namespace
} // namespace dv::game
