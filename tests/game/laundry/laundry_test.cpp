// The washing machine: its door, its wash, and its record.

#include "core/json/json.h"
#include "engine/collision/collider.h"
#include "game/clickables/clickable_part.h"
#include "game/drawer/character_selection.h"
#include "game/food/washable.h"
#include "game/hud/ui_manager.h"
#include "game/laundry/washing_machine.h"
#include "game/liquids/liquid_container.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class LaundryTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addFile("resources/DefaultSaveFiles/CharacterSelection.json", R"({"saveDatas": []})");
        // It also takes cups, which hold a drink.
        addTemplate("test/washer", R"({"extends": "laundry/washing_machine", "children": {"Machine": {
            "InteractableObjectHolder": {"interactableObject": {"WashingMachine": {"snapperHolder": {"snapTypes": [
                {"DefaultHolderType": "laundry/kinds/Laundry"}, {"DefaultHolderType": "snap/types/Cup"}]}}}}}}})");
    }
    /// The machine stands in its cabinet, which the room editor moves: it is spawned as the game's furniture is.
    void openWithMachine() {
        open();
        spawn("test/washer", {0, -2.2f});
    }
    WashingMachineInit& machine() const { return dynamic_cast<WashingMachineInit&>(object("Machine")); }
    bool isOpen() const { return machine().door().IsOpened().value(); }
    bool dropAreaIsOn() const { return sceneObject("Drum").component<engine::Collider>()->isEnabled(); }
    void putIn(Init& laundry) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(machine().snapperHolder(), laundry, commonArgs()));
        step(30);
    }
    bool isClean(std::string_view name) const { return property<Washable>(name).IsClean(); }
    /// Open, the door swings at the left of the drum.
    void tapOpenDoor() {
        player.tap(screen(machine().position2D() + Vector2(-0.56f, 0.5f)));
        step(5);
    }
};

TEST_F(LaundryTest, ShuttingItOnLaundryWashesEverythingInsideAndEmptiesItsDrinks) {
    openWithMachine();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(dropAreaIsOn());
    tap("Door");
    step(5);
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(dropAreaIsOn());

    Init& sock = spawn("laundry/sock", {-3, 0});
    Init& cup = spawn("kitchen/cup_sky", {3, 0});
    property<Washable>("sock").MakeDirty(Color(0.6f, 0.4f, 0.3f));
    property<Washable>("cup_sky").MakeDirty(Color(0.6f, 0.4f, 0.3f));
    property<LiquidContainer>("cup_sky").setState(LiquidContainerState{LiquidsState::fullOf(Color(1, 0.7f, 0.4f))});
    putIn(sock);
    putIn(cup);
    tapOpenDoor();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(dropAreaIsOn());
    EXPECT_TRUE(machine().isCleaning());
    EXPECT_FALSE(isClean("sock"));

    tap("Door");
    step(5);
    EXPECT_FALSE(isOpen()) << "The door takes no taps during a wash.";
    ASSERT_TRUE(stepUntil([&] { return !machine().isCleaning(); }, 400));
    EXPECT_TRUE(isClean("sock"));
    EXPECT_TRUE(isClean("cup_sky"));
    EXPECT_FALSE(property<LiquidContainer>("cup_sky").hasAnyLiquids());
    EXPECT_EQ(machine().snapperHolder().TryGetSnappedInits().size(), 2) << "The laundry stays in the drum.";
}

TEST_F(LaundryTest, ShuttingItEmptyOnlyTurnsTheDropAreaOff) {
    openWithMachine();
    tap("Door");
    step(5);
    tapOpenDoor();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(dropAreaIsOn());
    EXPECT_FALSE(machine().isCleaning());
}

TEST_F(LaundryTest, ItsRecordKeepsTheDoorAndTheDrumAndAShutDrumWashesWhenItLoads) {
    openWithMachine();
    tap("Door");
    step(5);
    putIn(spawn("laundry/tshirt", {-3, 0}));
    property<Washable>("tshirt").MakeDirty(Color(0.6f, 0.4f, 0.3f));
    const Json record = SaveDataConverter::WriteJson(*machine().CreateSaveData());
    std::vector<std::string> keys;
    for (const auto& member : record.members()) {
        keys.push_back(member.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "door", "loc", "snap"}));
    EXPECT_EQ(record.at("t").asInt(), 3);
    EXPECT_TRUE(record.at("door").asBool());
    EXPECT_EQ(record.at("snap").at("t").asInt(), 3);
    EXPECT_TRUE(record.at("snap").contains("snp"));

    reopen();
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(dropAreaIsOn());
    EXPECT_EQ(machine().snapperHolder().TryGetSnappedInits().size(), 1);
    EXPECT_FALSE(isClean("tshirt"));

    EXPECT_EQ(SaveDataConverter::WriteJson(*SaveDataConverter::ReadFromJObject(record)), record);
    machine().door().ChangeState(false, CommonArgs(commonArgs()), true).forget();
    step(2);
    EXPECT_TRUE(machine().isCleaning());
    reopen();
    EXPECT_FALSE(isOpen()) << "Saved shut during the wash, it comes back shut.";
    EXPECT_TRUE(stepUntil([&] { return !machine().isCleaning(); }, 400));
    EXPECT_TRUE(isClean("tshirt"));
}

// The machine is a part of its cabinet, and its record names no place of its own: it is loaded outside of the drawer,
// which takes it up again with the cabinet only after every record is restored. What lay in its drum went into the
// drawer with it all the same, and was once left lying on nothing in the drawer's row, out of the drum.
TEST_F(LaundryTest, LaundryInAMachineInTheDrawerIsInItsDrumAfterALoad) {
    openWithMachine();
    tap("Door");
    step(5);
    putIn(spawn("laundry/sock", {-3, 0}));
    CharacterSelectionInit& drawer = commonArgs().uiManager->characterSelection();
    drawer.TakeIntoRegularTab(object("washer"));
    stepSeconds(1);
    ASSERT_TRUE(drawer.selectedTabRx().value()->indexOfItemWith(object("sock")).isSome());
    ASSERT_TRUE(object("sock").isInCharacterSelection());

    reopen();
    EXPECT_EQ(holderObjectOf(object("sock")).get(), &machine());
    EXPECT_TRUE(object("sock").isInCharacterSelection());
    EXPECT_TRUE(machine().isInCharacterSelection());
    CharacterSelectionInit& drawn = commonArgs().uiManager->characterSelection();
    const Option<std::size_t> itemOfTheSock = drawn.selectedTabRx().value()->indexOfItemWith(object("sock"));
    ASSERT_TRUE(itemOfTheSock.isSome()) << "It rides with the machine.";
    EXPECT_EQ(*itemOfTheSock, *drawn.selectedTabRx().value()->indexOfItemWith(object("washer")));
    EXPECT_TRUE(isOpen());

    // Out of the drawer, it comes out with the machine.
    drawn.RemoveItem(object("washer"), true);
    step(5);
    EXPECT_FALSE(object("sock").isInCharacterSelection());
    EXPECT_EQ(holderObjectOf(object("sock")).get(), &machine());
}

} // namespace
} // namespace dv::game
