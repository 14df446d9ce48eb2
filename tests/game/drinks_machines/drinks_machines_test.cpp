// The drinks machines: the one that fills a cup by itself, and the one with buttons.

#include "core/json/json.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/drinks_machines/liquid_machine.h"
#include "game/liquids/liquid_container.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

// Two template variants are added on top of the stock machines, and the helpers look a machine up
// by its object name on each call. That lookup lets them go on working after reopen(), when
// references taken earlier are no longer used.
class DrinksMachinesTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // Only the trigger is taken away here. The setting that puts out cups is inherited
        // unchanged, so whatever this machine fails to do comes down to the trigger.
        addTemplate("test/blind_machine", R"({"extends": "drinks_machines/juice_machine", "InteractableObjectHolder":
            {"interactableObject": {"LiquidMachine": {"triggerForwarder": null}}}})");
        // With no container put out by the machine, the tray stays empty until a test calls
        // putIn(), and the test holds a reference to the very cup that gets filled.
        addTemplate("test/plain_fountain", R"({"extends": "drinks_machines/soda_fountain", "InteractableObjectHolder":
            {"interactableObject": {"LiquidMachine": {"autoSpawnContainer": null}}}})");
    }
    // The cast to a reference throws if the named object is not a liquid machine, so a wrong name
    // or template fails the test here.
    LiquidMachineInit& machine(std::string_view name) const { return dynamic_cast<LiquidMachineInit&>(object(name)); }
    std::vector<Handle<Init>> inTray(std::string_view name) const {
        return machine(name).snapperHolder().TryGetSnappedInits();
    }
    // The cup must have a LiquidContainer, as the result is dereferenced unchecked.
    static LiquidContainer& liquidOf(Init& cup) { return *cup.GetProperty<LiquidContainer>(); }
    bool streams(std::string_view machineName) const {
        return object(machineName).sceneObject().find("Stream")->isActiveSelf();
    }
    // A failed ASSERT inside a helper leaves only the helper. The calling test runs on with an
    // empty tray.
    void putIn(std::string_view name, Init& cup) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(machine(name).snapperHolder(), cup, commonArgs()));
    }
};

TEST_F(DrinksMachinesTest, TheJuiceMachineFillsItsOwnCupAndPutsOutAnotherWhenItIsTaken) {
    open(R"({"Juice": {"extends": "drinks_machines/juice_machine", "position": [0, -2.2]}})");
    ASSERT_EQ(inTray("Juice").size(), 1) << "It puts out a cup at once.";
    Init& first = *inTray("Juice")[0];
    // The two waits catch both edges of one pour: first the stream must appear, then it must go.
    // Waiting only for its absence would succeed before the pour had begun.
    ASSERT_TRUE(stepUntil([&] { return streams("Juice"); }, 30));
    EXPECT_FALSE(first.GetProperty<IDraggable>()->IsInteractable()) << "A filling cup cannot be taken.";
    ASSERT_TRUE(stepUntil([&] { return !streams("Juice"); }, 300));
    EXPECT_GE(liquidOf(first).fillAmount(), 0.99f);
    EXPECT_TRUE(first.GetProperty<IDraggable>()->IsInteractable());
    EXPECT_TRUE(isSameColor(liquidOf(first).state().liquids.drink1->color, Color::fromHex(0xffb15e)));

    // Taking the cup is played out by hand: free it from the tray, move it three units aside, let
    // it fall. It is not destroyed, so `first` stays usable and its level can be read again below.
    SnappingExts::UnsnapThisFromEverything(first, true);
    first.getTransform().SetPosition3D({-3, 0, 0});
    first.TryFalling(Spawning::FALL_ANYWAY);
    settle();
    ASSERT_EQ(inTray("Juice").size(), 1);
    EXPECT_NE(inTray("Juice")[0], Handle<Init>(first)) << "A fresh cup takes the place of the one taken.";
    EXPECT_GE(liquidOf(first).fillAmount(), 0.99f);
}

TEST_F(DrinksMachinesTest, ACupPutBackPushesOutTheFreshOneAndTheTrayHoldsOneCupAlsoAfterAReopen) {
    open(R"({"Juice": {"extends": "drinks_machines/juice_machine", "position": [0, -2.2]}})");
    ASSERT_EQ(inTray("Juice").size(), 1);
    Init& first = *inTray("Juice")[0];
    // Both halves are needed. Before the pour begins the machine is not pouring either, so the
    // fill level keeps the wait from ending too early.
    ASSERT_TRUE(stepUntil([&] { return !machine("Juice").isPouring() && liquidOf(first).fillAmount() > 0.99f; }, 400));
    SnappingExts::UnsnapThisFromEverything(first, true);
    first.getTransform().SetPosition3D({-3, 0, 0});
    first.TryFalling(Spawning::FALL_ANYWAY);
    settle();
    ASSERT_EQ(inTray("Juice").size(), 1);
    const Handle<Init> fresh = inTray("Juice")[0];
    ASSERT_NE(fresh, Handle<Init>(first));

    // The full cup goes back in: the fresh one makes way, and no third cup comes.
    putIn("Juice", first);
    settle();
    ASSERT_EQ(inTray("Juice").size(), 1);
    EXPECT_EQ(inTray("Juice")[0], Handle<Init>(first));
    // One is the cup in the tray, the other the fresh one that was pushed out of it. A third would
    // mean that the machine had refilled the tray during the swap.
    EXPECT_EQ(objects("paper_cup").size(), 2U);
    // The id is copied before reopen(), since afterwards the cup can only be recognised by its id
    // and not by the old reference.
    const IObjectId kept = first.objectId();
    reopen();
    ASSERT_EQ(inTray("Juice").size(), 1);
    EXPECT_EQ(inTray("Juice")[0]->objectId(), kept);
    EXPECT_EQ(objects("paper_cup").size(), 2U);
}

TEST_F(DrinksMachinesTest, APourLastsAtLeastItsShortestTime) {
    open(R"({"Juice": {"extends": "drinks_machines/juice_machine", "position": [0, -2.2]}})");
    ASSERT_TRUE(stepUntil([&] { return streams("Juice"); }, 30));
    // The two checks bracket the end of the pour: it still runs at 1 second and is over at 1.4,
    // with the 1.2 seconds in between.
    stepSeconds(1);
    EXPECT_TRUE(streams("Juice")) << "The cup is full by now, but the pour goes on for 1.2 seconds.";
    stepSeconds(0.4f);
    EXPECT_FALSE(streams("Juice"));
}

TEST_F(DrinksMachinesTest, AButtonPoursItsDrinkWhileTheOthersWaitAndAFullCupOnlyPopsItBack) {
    open(R"({"Fountain": {"extends": "test/plain_fountain", "position": [0, -2.2]}})");
    Init& cup = spawn("drinks_machines/paper_cup", {-3, 0});
    putIn("Fountain", cup);
    step(30);
    EXPECT_EQ(liquidOf(cup).fillAmount(), 0) << "Nothing pours without a button.";

    tap("LemonadeButton");
    ASSERT_TRUE(stepUntil([&] { return streams("Fountain"); }, 60));
    // The span looks into the machine's own buttons, so the later checks read their current state
    // through it. Index 0 is the button that the tap on "LemonadeButton" presses.
    const std::span<const Owned<ClickablePartDoorInit>> buttons = machine("Fountain").clickableParts();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_TRUE(buttons[0]->IsOpened().value()) << "The pressed one stays down.";
    EXPECT_FALSE(buttons[1]->clickable().canBeClicked()) << "The others wait.";
    EXPECT_FALSE(cup.GetProperty<IDraggable>()->IsInteractable());
    // This tap falls in the middle of the lemonade pour and must be lost, not queued. The proof
    // comes below, where the first drink is lemonade and there is no second.
    tap("BerryButton");
    ASSERT_TRUE(stepUntil([&] { return !machine("Fountain").isPouring(); }, 400));
    EXPECT_FALSE(buttons[0]->IsOpened().value());
    EXPECT_TRUE(buttons[1]->clickable().canBeClicked());
    EXPECT_TRUE(isSameColor(liquidOf(cup).state().liquids.drink1->color, Color::fromHex(0xffe45e))) << "Only lemonade.";
    EXPECT_FALSE(liquidOf(cup).state().liquids.drink2);

    tap("LemonadeButton");
    step(3);
    EXPECT_FALSE(streams("Fountain")) << "Into a full cup nothing flows, and the button comes back up at once.";
    EXPECT_FALSE(buttons[0]->IsOpened().value());
    EXPECT_FALSE(machine("Fountain").isPouring());
}

TEST_F(DrinksMachinesTest, ACupDestroyedWhilePouringEndsThePourAndFreesTheButtons) {
    open(R"({"Fountain": {"extends": "test/plain_fountain", "position": [0, -2.2]}})");
    Init& cup = spawn("drinks_machines/paper_cup", {-3, 0});
    putIn("Fountain", cup);
    step(30);
    tap("BubblesButton");
    ASSERT_TRUE(stepUntil([&] { return streams("Fountain"); }, 60));
    // A few steps into the stream, so that the cup disappears from under a pour that is really
    // running. `cup` must not be touched after the next line.
    step(5);
    Spawning::Destroy(cup, resolver(), Spawning::DeletePurpose::Destroy, 0);
    ASSERT_TRUE(stepUntil([&] { return !machine("Fountain").isPouring(); }, 200));
    EXPECT_FALSE(streams("Fountain"));
    // The loop takes in the pressed button as well as the waiting ones: that one must come up
    // again, and the others must accept clicks.
    for (const Owned<ClickablePartDoorInit>& button : machine("Fountain").clickableParts()) {
        EXPECT_TRUE(button->clickable().canBeClicked());
        EXPECT_FALSE(button->IsOpened().value());
    }
}

TEST_F(DrinksMachinesTest, WithoutItsTriggerItNeitherPoursNorSpawnsAndItsRecordHoldsItsTray) {
    open(R"({"Blind": {"extends": "test/blind_machine", "position": [-4, -2.2]},
             "Juice": {"extends": "drinks_machines/juice_machine", "position": [2, -2.2]}})");
    // The tray is empty although this machine still has its setting for putting out cups, so that
    // step needs the trigger too.
    EXPECT_TRUE(inTray("Blind").empty());
    Init& cup = spawn("drinks_machines/paper_cup", {-1, 0});
    putIn("Blind", cup);
    stepSeconds(1);
    EXPECT_EQ(liquidOf(cup).fillAmount(), 0);

    const Json record = SaveDataConverter::WriteJson(*machine("Juice").CreateSaveData());
    std::vector<std::string> keys;
    for (const auto& member : record.members()) {
        keys.push_back(member.key);
    }
    // Comparing vectors checks the order of the members as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "loc", "snp"}));
    EXPECT_EQ(record.at("t").asInt(), 10);
    // The cast is not checked at run time. It fits only records whose "t" is 10, as in both
    // records read here.
    const auto read = [](const Json& json) {
        return std::static_pointer_cast<const LiquidMachineSaveData>(SaveDataConverter::ReadFromJObject(json));
    };
    EXPECT_EQ(read(record)->holderData.snapperSnappers.size(), 1);
    // A record without "snp" reads as an empty tray and not as an error.
    EXPECT_TRUE(read(Json::parse(R"({"t":10,"loc":{"t":0,"id":"Juice"}})"))->holderData.snapperSnappers.empty());

    const IObjectId filled = inTray("Juice")[0]->objectId();
    // Only the end is waited for, as the second stepped above has given the pour time to begin.
    ASSERT_TRUE(stepUntil([&] { return !streams("Juice"); }, 300));
    reopen();
    ASSERT_EQ(inTray("Juice").size(), 1);
    EXPECT_EQ(inTray("Juice")[0]->objectId(), filled) << "The same cup is back in its tray.";
    EXPECT_GE(liquidOf(*inTray("Juice")[0]).fillAmount(), 0.99f);
}

} // namespace
} // namespace dv::game
