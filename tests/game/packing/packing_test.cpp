/*
 * Tests a machine that measures the things snapped onto it and puts out a box chosen by the widest
 * of them. The fixture registers the machine, five box templates and three items of different
 * widths; load() drags an item onto the machine's holder, pack() runs one cycle, and the tests
 * then count the boxes in the scene by name. Packing does not use up what is held, so one load can
 * serve several cycles. Further tests cover a real tap, the fall of the box, states driven by
 * hovering, and the saved record.
 */
#include "core/json/json.h"
#include "game/packing/packing_machine.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder.h"
#include "game/states/object_state_controller.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class PackingMachineTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // Boxes by width: one kind for the narrowest things, three that take turns for the middle width.
        addTemplate("machine", R"({
          "InteractableObjectHolder": {"interactableObject": {"PackingMachine": {
            "sortingData": {"size": [2, 1, 0.01], "centerOffset": [0, 0.5, 0]},
            "boxTemplatesByWidth": {"1": ["small"], "1.5": ["first", "second", "third"], "2": ["big"]},
            "spawnTransform": "Chute",
            "customSnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Top",
                                    "simultaneouslySnapped": 3},
            "objectStateController": {}
          }}},
          "BoxCollider": {"size": [2, 1], "offset": [0, 0.5]},
          "TriggerForwarder": {},
          "children": {"Top": {"position": [0, 1]}, "Chute": {"position": [2, 0]}}
        })");
        for (const char* box : {"small", "first", "second", "third", "big"}) {
            addTemplate(box, objectWith("test/toy", ""));
        }
        // Only the width varies. The three used below come to their keys in different ways: 0.8
        // takes 1, 1.3 takes 1.5, and 2.4 is beyond them all and takes the widest, 2. The Snapper
        // shares its type with the machine's holder, so the items can snap there.
        const auto item = [](float width) {
            return format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{
                               "sortingData": {{"size": [{}, 0.5, 0.01], "centerOffset": [0, 0.25, 0]}},
                               "properties": {{"Snapper": {{"snapTypes": [{{"DefaultSnapperType": "snap/types/Small"}}]}}}}
                             }}}}}})",
                          width);
        };
        addTemplate("narrow", item(0.8f));
        addTemplate("middle", item(1.3f));
        addTemplate("wide", item(2.4f));
    }
    void openMachine() { open(R"({"Machine": {"extends": "machine", "position": [2, -2.5]}})"); }
    // Looked up anew on each call, so it also serves after reopen(). The cast throws if the object
    // is of another kind.
    PackingMachineInit& machine() const { return dynamic_cast<PackingMachineInit&>(object("Machine")); }
    // Lets go of the item 1.2 above the machine's position, just over the Top at 1 where things
    // are snapped. The item is found again by its name, and each test loads a name once, at an x
    // of its own.
    void load(const std::string& item, float x) {
        spawn(item, {x, -2.5f});
        drag(item, machine().position2D() + Vector2{0, 1.2f});
    }
    /// Taps the machine and waits until its cycle is over; gives what it answered.
    bool pack() {
        Task<bool> cycle = machine().InvokeAction(commonArgs());
        EXPECT_TRUE(stepUntil([&] { return cycle.isDone(); }));
        step(2);
        return cycle.result();
    }
    std::size_t count(std::string_view name) const { return objects(name).size(); }
};

// The keys are out of order, so the choice cannot lean on their sequence: for 1.3 the first listed
// key that is wide enough is 2, yet 1.5 is right. An exact match counts as wide enough, as 1.5 and
// 1 show.
TEST(PackingWidthTest, TheFirstKeyAsWideAsTheThingsElseTheWidest) {
    const std::vector<float> keys{2, 1, 1.5f};
    const std::vector<std::pair<float, float>> cases{{1.3f, 1.5f}, {1.5f, 1.5f}, {0.2f, 1}, {2.4f, 2}, {1, 1}};
    for (const auto& [width, key] : cases) {
        EXPECT_EQ(PackingMachineInit::ChooseWidth(keys, width), Some(key)) << width;
    }
    EXPECT_EQ(PackingMachineInit::ChooseWidth({}, 1), None);
}

// One count runs over all widths and goes up with each box made; the refused cycle at the start
// does not move it. It picks first at 0 and second at 1, and the wide cycle takes it from 2 to 3.
TEST_F(PackingMachineTest, TheBoxFitsTheWidestThingAndTheKindsOfAWidthTakeTurns) {
    openMachine();
    EXPECT_FALSE(pack()) << "With nothing to measure there is no box.";
    EXPECT_EQ(count("small") + count("first") + count("big"), 0u);

    load("narrow", -2);
    load("middle", -3);
    ASSERT_EQ(machine().snapperHolder().currentlySnapped().value().size(), 2u);
    EXPECT_TRUE(pack());
    EXPECT_EQ(count("first"), 1u) << "The widest, 1.3, takes the key 1.5.";
    EXPECT_NEAR(object("first").position2D().x, machine().position2D().x + 2, 0.01f) << "It comes out of the chute.";
    EXPECT_TRUE(pack());
    EXPECT_EQ(count("second"), 1u);

    // A cycle of another width still moves the one count on.
    load("wide", -4);
    EXPECT_TRUE(pack());
    EXPECT_EQ(count("big"), 1u) << "Wider than every key: the widest box.";
    EXPECT_EQ(machine().boxIndex, 3u);
    EXPECT_TRUE(pack());
    EXPECT_EQ(count("big"), 2u);
    EXPECT_EQ(count("first"), 1u);

    // Leaving and coming back starts the count again; what the holder held is kept.
    reopen();
    EXPECT_EQ(machine().boxIndex, 0u);
    EXPECT_EQ(machine().snapperHolder().currentlySnapped().value().size(), 3u);
}

// The whole machine is one clickable, found as every other is, and its collider has its part in a tap; a tap on it
// brings out a box.
TEST_F(PackingMachineTest, ItIsItsOwnClickableAndATapOnItPacks) {
    openMachine();
    EXPECT_EQ(machine().GetProperty<IClickable>().get(), static_cast<IClickable*>(&machine()));
    EXPECT_EQ(machine().GetProperty<ICustomSnapperHolder>().get(), &machine().snapperHolder());
    const TriggerForwarderType* roles =
        machine().triggerForwarders().find(sceneObject("Machine").component<TriggerForwarder>());
    ASSERT_TRUE(roles);
    EXPECT_TRUE(hasRole(*roles, TriggerForwarderType::Click));
    load("narrow", -2);
    // The collider reaches from 0 to 1 above the machine's position, so 0.3 touches the machine
    // itself and stays clear of the thing on top of it.
    player.tap(screen(machine().position2D() + Vector2{0, 0.3f}));
    stepSeconds(1);
    EXPECT_EQ(count("small"), 1u);
}

TEST_F(PackingMachineTest, TheBoxLandsOnTheFloorBelowTheChuteAndIsFoundThereAgain) {
    openMachine();
    load("narrow", -2);
    EXPECT_TRUE(pack());
    // The cycle may be over while the box is still falling, so the drop gets time of its own.
    stepSeconds(2);
    // Left where it came out, it would drop to the floor only when the location is next opened.
    ASSERT_TRUE(object("small").IsSnappedToSurface()) << "It is on the floor.";
    const Vector2 landed = object("small").position2D();
    EXPECT_NEAR(landed.x, machine().position2D().x + 2, 0.01f);
    reopen();
    ASSERT_TRUE(object("small").IsSnappedToSurface());
    EXPECT_LT(glm::distance(object("small").position2D(), landed), 0.05f);
}

TEST_F(PackingMachineTest, ItsStatesHearWhatIsCarriedOverItAndItsHolderStillTakesIt) {
    addTemplate("lit machine", R"({"extends": "machine",
      "InteractableObjectHolder": {"interactableObject": {"PackingMachine": {"objectStateController": {"states": [
        {"EnableDisableState": {
          "requirements": [{"stateRequirements": [{"IsHoveredByRequirement": {"items": ["narrow"]}}], "stateSettings": ["Lit"]}],
          "defaultState": []
        }}
      ]}}}},
      "children": {"Lit": {}}
    })");
    open(R"({"Machine": {"extends": "lit machine", "position": [2, -2.5]}})");
    ASSERT_TRUE(machine().GetProperty<IObjectStateController>());
    EXPECT_EQ(machine().GetProperty<ICustomSnapperHolder>().get(), &machine().snapperHolder());
    spawn("narrow", {-2, GROUND_Y});
    settle();
    EXPECT_FALSE(sceneObject("Lit").isActiveSelf());

    // The drag is done in steps and not by load(), because Lit has to be read while the finger
    // still holds the thing over the machine.
    player.down(0, player.locate("narrow"));
    stepSeconds(0.3f);
    player.move(0, screen(machine().position2D() + Vector2{0, 1.2f}));
    stepSeconds(0.5f);
    EXPECT_TRUE(sceneObject("Lit").isActiveSelf()) << "The narrow thing hovers over it.";
    player.up(0);
    settle();
    EXPECT_EQ(machine().snapperHolder().currentlySnapped().value().size(), 1u);
}

// Without its place the record says not whose it is; without what it holds, which is damaged, it holds nothing.
TEST_F(PackingMachineTest, ItsRecordNeedsItsPlaceAndHoldsNothingWithoutWhatItHolds) {
    openMachine();
    load("narrow", -2);
    ASSERT_EQ(machine().snapperHolder().currentlySnapped().value().size(), 1u);
    const Json record = SaveDataConverter::WriteJson(*machine().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 35);
    // Each case starts from a full copy of the record, so exactly one key is missing at a time.
    Json without = record;
    without.erase("loc");
    EXPECT_ANY_THROW(SaveDataConverter::ReadFromJObject(without));
    without = record;
    without.erase("snp");
    EXPECT_EQ(SaveDataConverter::ReadFromJObject(without)->GetReferencedObjectIds().size(), 1u) << "Itself alone.";
    const SaveDataPtr read = SaveDataConverter::ReadFromJObject(record);
    EXPECT_EQ(read->GetReferencedObjectIds().size(), 2u) << "What it holds, and itself.";
}

} // namespace
} // namespace dv::game
