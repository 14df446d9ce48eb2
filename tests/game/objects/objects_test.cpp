// What every object has: its colliders' layers, its answer to a touch, and its record.

#include "core/json/json.h"
#include "core/reactive/rx_ref.h"
#include "game/camera/camera_controller.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/clickables/toggle_clickable.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held.h"
#include "game/location/game_controller.h"
#include "game/neighbours/character.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/input_manager.h"
#include "game/objects/layers.h"
#include "game/objects/touch_result.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_data.h"
#include "game/surfaces/surface_interface.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/game/finger_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using ::testing::ElementsAre;

// A fragment and not a whole JSON object: it has to be put inside the braces of a property list.
// It names the same snap type as HOLDS_ONE, which is what lets a thing with the one stand on a
// thing with the other.
constexpr auto STACKS = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]})";
constexpr auto HOLDS_ONE = R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}],
                                                "simultaneouslySnapped": 1})";

using ObjectsTest = test::FingerTest;

// A drag moves the child collider to another layer, and the release has to bring it back to
// SURFACE. The toy at the end proves it by behaviour: spawned above the trolley's new place at x =
// 3, it must come to rest on the trolley, which it could not find if the layer had stayed as it
// was during the drag.
TEST_F(ObjectsTest, ASurfaceThatWasDraggedIsFoundAgainByWhatFalls) {
    openWith({R"("Trolley": )" + objectWith("test/table", R"("Draggable": {})", R"("position": [0, -2.5],
        "children": {"Top": {"TriggerForwarder": {}}})")});
    const auto& top = sceneObject("Trolley").find("Top")->requireComponent<TriggerForwarder>();
    player.down(0, screen({-0.8f, GROUND_Y + 0.3f}));
    carry(0, "Trolley", {3, GROUND_Y});
    EXPECT_EQ(top.layer(), Layers::ACTIVE_INTERACTIONS);
    player.up(0);
    settle();
    EXPECT_EQ(top.layer(), Layers::SURFACE);
    EXPECT_EQ(&spawn("test/toy", {3, 1}).IsSnappedToSurface()->GetInit(), &object("Trolley"));
}

TEST_F(ObjectsTest, ALockedToyIsClickedByATouchButNotByAProbe) {
    openWith({thing("Duck", {0, GROUND_Y}, R"("ClickDraggable": {"clickable": {"actions": [{"Note": "quack"}]}})")});
    property<IDraggable>("Duck").Disable("lock");
    const auto input =
        makeOwned<InputManager>(commonArgs().cameraController().MainCamera(), IVal<bool>(), IVal<bool>());
    // The probe goes first, while no note has been written: it must give the same answer as the
    // real touch and leave notes() empty. In the other order the quack of the touch could hide one
    // made by the probe.
    for (const bool doSideEffects : {false, true}) {
        const auto result = object("Duck").TryHandleClickInternal(
            {{}, commonArgs(), {}, sceneObject("Duck").requireComponent<TriggerForwarder>(), 0, *input, doSideEffects});
        EXPECT_EQ(result->ToString(), "TouchResult.Consumed(Duck)");
        EXPECT_EQ(notes(), doSideEffects ? "quack" : "");
    }
}

TEST_F(ObjectsTest, ATouchOnWhatIsLockedInPlaceGoesToItsHolder) {
    openWith({thing("Plate", {3, GROUND_Y}, format(R"("Draggable": {{}}, {})", HOLDS_ONE)),
              thing("Cup", {0, GROUND_Y}, format(R"("Draggable": {{}}, {})", STACKS))});
    dragOnto("Cup", "Plate");
    // The lock comes after the drag, as a locked Cup could not have been carried to the Plate.
    property<IDraggable>("Cup").Disable("lock");
    // Finger 2 rather than 0, so that the number in the analytics event is seen to come from the
    // press.
    player.down(2, "Cup");
    EXPECT_TRUE(property<IDraggable>("Plate").IsDragged());
    EXPECT_FALSE(property<IDraggable>("Cup").IsDragged());
    EXPECT_EQ(test::analyticsEvents("drag").back().parameters,
              (Analytics::Parameters{{"item", "Plate"}, {"zone", "???"}, {"location", SCENE_ADDRESS}, {"finger", 2}}));
}

// The Cup can be reached from the Stand by way of the Arm, which is both its child in the scene
// and a base object of its group. The exact match fails if the Cup is listed twice, and also if
// the Arm itself is listed.
TEST_F(ObjectsTest, WhatStandsOnAMemberOfAGroupIsInItsStackOnce) {
    openWith({thing("Stand", {3, GROUND_Y}, R"("ObjectGroup": {"baseObjects": ["Arm"]})",
                    format(R"("children": {{{}}},)", thing("Arm", {0, 1.2f}, HOLDS_ONE))),
              thing("Cup", {0, GROUND_Y}, format(R"("Draggable": {{}}, {})", STACKS))});
    dragOnto("Cup", "Arm");
    std::vector<Handle<InteractableObjectBaseInit>> stack;
    object("Stand").GetASingleStackOfSnapperHolderStackedObjects(stack);
    EXPECT_THAT(stack, ElementsAre(Handle(object("Cup"))));
}

// The five recorded values follow the finger: 10 at the press, 120 while held with no trash can,
// 10 while held with one, 1160 after the move to 1275, and 1275 at the release. So only held
// positions are pulled inwards, and the trash can lifts the limit on the left but not on the
// right.
TEST_F(ObjectsTest, AHeldFingerIsKeptFromTheSidesButGoesDownAndUpWhereItIs) {
    open();
    const Ref<bool> hasTrashCan{false};
    const auto input = makeOwned<InputManager>(commonArgs().cameraController().MainCamera(), IVal<bool>(), hasTrashCan);
    std::vector<float> seen;
    for (const auto& events : {input->touchDown(), input->touchHeld(), input->touchUp()}) {
        events.Subscribe(controller().mainGameTracker(),
                         [&](const FingerEvent& event) { seen.push_back(event.positions.mousePosition.x); });
    }
    player.down(0, Vector2(10, 300));
    input->Update();
    for (const bool isShown : {false, true}) {
        // Set after the manager was made, so the limit has to follow the current value and not one
        // read at construction.
        hasTrashCan.setValue(isShown);
        step();
        input->Update();
    }
    player.move(0, Vector2(1275, 300));
    input->Update();
    player.up(0);
    input->Update();
    EXPECT_THAT(seen, ElementsAre(10, 120, 10, 1160, 1275));
}

TEST_F(ObjectsTest, TwoPropertiesOfOneKindEachGetTheirOwnRecordBack) {
    open(R"({"Panel": {"InteractableObjectHolder": {"interactableObject": {"properties": [
        {"ToggleClickable": {}}, {"ToggleClickable": {}}]}}}})");
    // Only the second toggle is switched on. Were records matched by type alone, both would fit
    // the first toggle, and the second would come back off.
    finish(object("Panel").HasProperties<ToggleClickable>().at(1)->ChangeStateTo(true, commonArgs(), true, false));
    reopen();
    const auto switches = object("Panel").HasProperties<ToggleClickable>();
    EXPECT_FALSE(switches.at(0)->isOn());
    EXPECT_TRUE(switches.at(1)->isOn());
}

TEST_F(ObjectsTest, PropertiesAmongKindsWithoutRecordsGetTheirOwnRecordsBack) {
    // A plain clickable makes no record, and the save passes it over, but not the toggle that is a kind of clickable.
    open(R"({"Panel": {"InteractableObjectHolder": {"interactableObject": {"properties": [
        {"Clickable": {}}, {"ToggleClickable": {}}, {"Clickable": {}}, {"ToggleClickable": {}}]}}}})");
    // HasProperties numbers the toggles alone, so 0 and 1 here are the entries at 1 and 3 of the
    // property list.
    const auto on = object("Panel").HasProperties<ToggleClickable>();
    finish(on.at(0)->ChangeStateTo(true, commonArgs(), true, false));
    reopen();
    const auto switches = object("Panel").HasProperties<ToggleClickable>();
    EXPECT_TRUE(switches.at(0)->isOn());
    EXPECT_FALSE(switches.at(1)->isOn());
    // The second round turns the states about, so that a result which merely favours the first
    // toggle cannot pass both times.
    finish(switches.at(0)->ChangeStateTo(false, commonArgs(), true, false));
    finish(switches.at(1)->ChangeStateTo(true, commonArgs(), true, false));
    reopen();
    const auto again = object("Panel").HasProperties<ToggleClickable>();
    EXPECT_FALSE(again.at(0)->isOn());
    EXPECT_TRUE(again.at(1)->isOn());
}

TEST_F(ObjectsTest, ARecordForAPropertyThatIsGoneIsSkippedAndNamedOnlyForSomeKinds) {
    // Some kinds are looked for without a word, since their records outlive the property as a matter of course; the
    // rest say which properties the object has instead.
    open(R"({"Panel": {"InteractableObjectHolder": {"interactableObject": {"properties": [{"Clickable": {}}]}}}})");
    const auto read = [](std::string_view json) {
        return SerializedInteractableConverter::ReadJson(Json::parse(json));
    };
    // The Panel has nothing but a plain Clickable, so no row finds its property. The bool says
    // whether that is reported.
    for (const auto& [record, isNamed] : {
             std::pair(R"({"t":1,"idx":0,"o":0})", false),              // timed interactable
             std::pair(R"({"t":8})", false),                            // washable
             std::pair(R"({"t":9,"clr":[]})", false),                   // colour changer
             std::pair(R"({"t":17})", false),                           // burnable
             std::pair(R"({"t":6,"tgl":true})", false),                 // toggle
             std::pair(R"({"t":11,"tgl":{"t":6,"tgl":true}})", false),  // toggle that is dragged
             std::pair(R"({"t":23})", false),                           // piece of clothing
             std::pair(R"({"t":25,"tex":"","wdth":1,"hgt":1})", false), // printed photo
             std::pair(R"({"t":28,"n":4})", false),                     // displayed number
             std::pair(R"({"t":26})", false),                           // music speaker
             std::pair(R"({"t":27})", false),                           // music states
             std::pair(R"({"t":33,"x":2})", true),                      // resizable
             std::pair(R"({"t":5,"arr":[]})", true),                    // overlay sprites
             std::pair(R"({"t":20})", true),                            // food
         }) {
        SCOPED_TRACE(record);
        restoreWith("Panel", {read(record)});
        // Taking the errors also empties the list, so each row is judged by its own; otherwise the
        // second named row would count two.
        const std::vector<std::string> errors = log.takeErrors();
        if (isNamed) {
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_THAT(errors[0], testing::HasSubstr("SaveFile corruption: Could not find property of type"));
            EXPECT_THAT(errors[0], testing::HasSubstr("Available properties: Clickable"));
        } else {
            EXPECT_THAT(errors, testing::IsEmpty());
        }
    }
}

// The Panel's holder has a toggle and a clickable, so of its four forwarders only
// ClickableForwarder finds what it stands for. The others each fail in their own way: a validation
// error with a logged message, an empty handle, and a bad_cast along with a validation error.
TEST_F(ObjectsTest, ForwardersStandForWhatTheirHolderHasAndNameWhatItLacks) {
    open(R"({"Panel": {"InteractableObjectHolder": {"interactableObject": {"properties": [
        {"ToggleClickable": {}}, {"Clickable": {}}]}},
        "ClickableForwarder": {}, "ToggleClickDraggableForwarder": {}, "IHandHeldForwarder": {},
        "CharacterForwarder": {}}})");
    const SceneObject& panel = sceneObject("Panel");
    // The toggle is a clickable too, and comes first.
    EXPECT_EQ(panel.requireComponent<ClickableForwarder>().GetProperty(),
              Handle<Clickable>(object("Panel").HasProperties<ToggleClickable>().at(0)));
    EXPECT_TRUE(panel.requireComponent<ClickableForwarder>().Validate().empty());

    const ValidationErrors missing = panel.requireComponent<ToggleClickDraggableForwarder>().Validate();
    ASSERT_EQ(missing.size(), 1U);
    EXPECT_EQ(missing[0].error, "Panel did not have a property of type dv::game::ToggleClickDraggable. Look for "
                                "ToggleClickDraggableForwarder component!");
    EXPECT_EQ(log.take("No property of type dv::game::ToggleClickDraggable found at `"), 1);

    EXPECT_FALSE(panel.requireComponent<IHandHeldForwarder>().GetProperty(resolver()));
    const auto& character = panel.requireComponent<CharacterForwarder>();
    EXPECT_THROW(std::ignore = character.GetInteractableObject(), std::bad_cast);
    const ValidationErrors notACharacter = character.Validate();
    ASSERT_EQ(notACharacter.size(), 1U);
    EXPECT_EQ(notACharacter[0].error,
              "It has a property forwarder component, but it does not have property Character.");
}

// The same text is read with a bad number in one of two places. As the object's type, 40 makes the
// whole read throw; as the property's type, 14 costs only that entry, so the record comes back
// with no property states and its position intact.
TEST_F(ObjectsTest, ARecordOfAnUnassignedKindIsRefused) {
    // Every assigned kind of object and property has its record now; a number that names none is refused. A
    // property's record is refused alone, and the object's record keeps its place.
    const auto read = [](int type, int propertyType) {
        const std::string text =
            format(R"({{"t":{},"loc":{{"t":0,"id":"A"}},"pos":{{"x":0.5,"y":0.5,"z":0.5}},"prs":[{{"t":{},"k":1}}]}})",
                   type, propertyType);
        return SaveDataConverter::ReadFromJObject(Json::parse(text));
    };
    EXPECT_ANY_THROW(read(40, 1));
    const auto record = std::dynamic_pointer_cast<const CustomInteractableSaveData>(read(1, 14));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->propertyStates.empty());
    EXPECT_EQ(record->baseSaveData.position.AsRegularPosition(), Some(Vector3(0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(log.take("cannot be read, and is lost with its kind"), 1);
    log.take("Exception getting type key");
}

// Subscribing reports the value at once, so Some(1) is seen before any change. The last value, 0,
// is the edge case: it has to arrive as Some(0), since a test for truth would have turned it into
// an empty option.
TEST(ObjectExtensionsTest, AConditionReadAsAnOptionIsSomeOfEachOfItsValues) {
    const RxRef<int> condition(1);
    const RxVal<Option<int>> extracted = ExtractAsyncProperty<int>(condition);
    EXPECT_EQ(extracted.value(), Some(1));
    std::vector<Option<int>> seen;
    const DisposableTracker tracker;
    extracted.Subscribe(tracker, [&seen](const Option<int>& value) { seen.push_back(value); });
    condition.setValue(2);
    condition.setValue(0);
    EXPECT_THAT(seen, ElementsAre(Some(1), Some(2), Some(0)));
    EXPECT_EQ(extracted.value(), Some(0));
}

} // namespace
} // namespace dv::game
