/*
 * Checks what taps, presses and drags do to the clickable properties: plain, toggling, draggable,
 * and as parts of a larger thing. Things are built from JSON whose actions are mostly notes, and
 * notes() hands over those written since it was last asked, so each check sees only what is new. A
 * note ending in "!" appears where a state is put on by loading or restoring, and one without it
 * where the action is played. Several tests save and reopen, or restore a record directly, to see
 * that the player's state comes back.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_part.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"
#include "support/game/finger_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using test::analyticsEvents;

// These are members without the braces around them, so the same text fits into a ToggleClickable
// or into the "clickable" of a ToggleClickDraggable, with more members added after it.
constexpr auto LAMP = R"("actions": [{"Note": "on"}], "backwardActions": [{"Note": "off"}],
                         "maybeBlockedActions": [{"Note": "stuck"}])";

// Stands in for the room editor. A test sets `open` to open or close it, which those watching
// isOpen() are told of, and `inCatalogue` to decide whether things belong to its catalogue. The
// rest gives fixed answers.
class OpenableEditor final : public Object, public RoomEditorDataForCurrentScene {
public:
    OpenableEditor() : RoomEditorDataForCurrentScene({}) {}

    RxVal<bool> isOpen() const override { return open; }
    bool isInDebugMode() const override { return false; }
    bool showTrashCanInRoomEditor() const override { return false; }
    bool isInCatalogue(const TemplateAddress&) const override { return inCatalogue; }
    void ClickedAssetInScene(InteractableObjectBaseInit&) override {}
    // A switch asks the editor nothing of its catalogue or its paint.
    const RoomEditorAssets& currentAssets() const override { throw std::logic_error("no catalogue"); }
    RxVal<Handle<RoomEditorPaintEffectInit>> paintEffectInit() const override {
        return RxValStatic(Handle<RoomEditorPaintEffectInit>());
    }

    RxRef<bool> open;
    bool inCatalogue = false;
};

class ClickablesTest : public test::FingerTest {
protected:
    // Gives the text of what a property would save now, so a test can compare key order and
    // defaults as well as values.
    static std::string recordOf(const ISerializedInteractable& property) {
        return SerializedInteractableConverter::WriteJson(property.CreateSaveData()).write();
    }
};

TEST_F(ClickablesTest, ATapRunsOnLiftNearWhereItBeganAndNotWhileActionsPlay) {
    // The first note keeps the actions going for a second, which leaves time to press again while
    // they play.
    openWith({thing("Bell", {0, GROUND_Y}, R"("Clickable": {"actions": [{"Note": ["ring", 1]}, {"Note": "end"}]})")});
    const auto press = [&](float slide) {
        // Rounded to whole pixels, so that slides of 20 and 21 are exactly that long.
        const Vector2 start = glm::round(player.locate("Bell"));
        player.down(0, start);
        // Nothing may run while the finger is still down; the action waits for the lift.
        EXPECT_EQ(notes(), "");
        player.move(0, start + Vector2(0, slide));
        player.up(0);
        return notes();
    };
    EXPECT_EQ(press(21), "");
    // The limit is inclusive: a slide of 20 still counts as a tap, and one of 21 does not.
    EXPECT_EQ(press(20), "ring");
    // "ring" is still playing, so this tap is dropped and not queued: only "end" follows after the
    // second is over.
    EXPECT_EQ(press(0), "");
    stepSeconds(1.1f);
    EXPECT_EQ(notes(), "end");
    EXPECT_EQ(press(0), "ring");
}

TEST_F(ClickablesTest, BlockedItRunsItsOtherListAndAFailureEndsNoRun) {
    openWith({thing("Bell", {0, GROUND_Y}, R"("Clickable": {"actions": [{"Note": "fail"}, {"Note": "ring"}],
                                                           "maybeBlockedActions": [{"Note": "thud"}]})")});
    auto& bell = property<Clickable>("Bell");
    bell.Disable("a");
    bell.Disable("b");
    // Blocks are kept by name. Taking "a" away leaves "b", so the bell stays blocked.
    bell.Enable("a");
    // The result is false because the proper actions did not run, even though the blocked ones
    // did.
    EXPECT_FALSE(finish(bell.InvokeAction(commonArgs())));
    EXPECT_EQ(notes(), "thud");

    // Force gets past the block. The token is cancelled from the start, so no action runs, yet the
    // call still counts as accepted and returns true.
    EXPECT_TRUE(
        finish(bell.InvokeAction(commonArgs(), {.cancellationToken = CancellationToken::cancelled(), .force = true})));
    EXPECT_EQ(notes(), "");
    // The first action fails and is logged by its index, 0, and then the second one runs all the
    // same.
    EXPECT_TRUE(finish(bell.InvokeAction(commonArgs(), {.force = true})));
    EXPECT_EQ(notes(), "fail ring");
    EXPECT_TRUE(log.take("Exception while running 0th action test::Note!"));
    EXPECT_TRUE(log.take("The action has failed."));
}

TEST_F(ClickablesTest, AToggleComesBackAsItWasLeftEvenWhenBlocked) {
    openWith({thing("Lamp", {0, GROUND_Y}, fmt::format(R"("ToggleClickable": {{{}}})", LAMP))});
    EXPECT_EQ(notes(), "off!");
    tap("Lamp");
    EXPECT_EQ(notes(), "on");
    EXPECT_EQ(recordOf(property<ToggleClickable>("Lamp")), R"({"t":6,"tgl":true})");

    reopen();
    EXPECT_EQ(notes(), "on!");
    auto& lamp = property<ToggleClickable>("Lamp");
    lamp.Disable("lock");
    // A lock stops the player's taps but not a restore: the lamp goes off with "off!", while the
    // invocation after it only gives "stuck".
    lamp.SetStateFromSave(ToggleClickableSaveData(false), commonArgs());
    EXPECT_FALSE(lamp.isOn());
    EXPECT_FALSE(finish(lamp.InvokeAction(commonArgs())));
    EXPECT_EQ(notes(), "off! stuck");
}

TEST_F(ClickablesTest, ASwitchThatEmptiesAHolderComesBackOnlyOnceTheWholeLoadIsBack) {
    constexpr auto HOLDER = R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}]})";
    constexpr auto FORWARDER = R"("SnapperHolderForwarder": {},)";
    const auto torch = [](std::string_view toggle) {
        return fmt::format(R"("ToggleClickDraggable": {{"clickable": {{{}}}}})", toggle);
    };
    // Box and Torch have an action that unsnaps things, and Lamp and Candle have none. For Box it
    // sits in the backward list although the record says "on", so unsnapping in either list is
    // enough to defer the restore.
    openWith(
        {thing("Lamp", {-4, GROUND_Y}, fmt::format(R"("ToggleClickable": {{{}}})", LAMP)),
         thing("Box", {0, GROUND_Y},
               fmt::format(R"({}, "ToggleClickable": {{"backwardActions": [{{"UnsnapFromHolder": "."}}]}})", HOLDER),
               FORWARDER),
         thing("Torch", {4, GROUND_Y},
               fmt::format(R"({}, {})", HOLDER, torch(R"("actions": [{"UnsnapEverything": "."}])")), FORWARDER),
         thing("Candle", {6, GROUND_Y}, torch(LAMP))});
    notes();
    const auto toggleRecord = std::make_shared<ToggleClickableSaveData>(true);
    const auto torchRecord = std::make_shared<ToggleClickDraggableSaveData>(toggleRecord, nullptr);
    for (const auto& [name, record, isDeferred] : {std::tuple("Lamp", PropertySaveDataPtr(toggleRecord), false),
                                                   std::tuple("Box", PropertySaveDataPtr(toggleRecord), true),
                                                   std::tuple("Torch", PropertySaveDataPtr(torchRecord), true),
                                                   std::tuple("Candle", PropertySaveDataPtr(torchRecord), false)}) {
        SCOPED_TRACE(name);
        // The toggle is either a property of its own or sits inside a ToggleClickDraggable, so the
        // second is asked for only when the first is not there.
        const Handle<ToggleClickable> toggle = object(name).GetProperty<ToggleClickable>()
                                                   ? object(name).GetProperty<ToggleClickable>()
                                                   : Handle(property<ToggleClickDraggable>(name).toggleClickable());
        const SetStateFromSaveResult later = restoreWith(name, {record});
        // A deferred toggle must still be off here. Emptying a holder in the middle of a load
        // could throw out things that other records are yet to put there.
        EXPECT_EQ(toggle->isOn(), !isDeferred);
        ASSERT_EQ(later.GetActionsForNextIteration().size(), isDeferred ? 1U : 0U);
        if (isDeferred) {
            EXPECT_EQ(later.GetActionsForNextIteration()[0].error, "Applying ToggleClickDraggable save data");
            // The retry stands for the next round of the load. It reports success, and only then
            // is the toggle on.
            EXPECT_TRUE(later.GetActionsForNextIteration()[0].retry(1));
            EXPECT_TRUE(toggle->isOn());
        }
    }
}

TEST_F(ClickablesTest, InItsPictureALampIsOffAndATorchInItsDefaultState) {
    openWith({});
    const std::string toggle = fmt::format(R"({{{}, "defaultState": true}})", LAMP);
    // Both have the same toggle with a default state of on. The plain one is shown off regardless,
    // and the draggable one follows its default.
    for (const auto& [property, look] :
         {std::pair(R"("ToggleClickable": )" + toggle, "off!"),
          std::pair(R"("ToggleClickDraggable": {"clickable": )" + toggle + "}", "on!")}) {
        // The two property texts differ in length, so the size gives each template an address of
        // its own.
        const std::string address = fmt::format("light{}", property.size());
        addTemplate(address, objectWith("test/thing", property));
        SceneObject& copy = instantiate(*assets().load<SceneObject>(address), {});
        VisitAndRestoreObjectToInitialStateWithoutInitialization(
            copy.component<InteractableObjectHolder>()->interactableObject(), copy.transform(),
            {&commonArgs(), commonArgs().bundleCache(), false, copy.transform()});
        EXPECT_EQ(notes(), look);
        copy.destroyNow();
    }
}

TEST_F(ClickablesTest, TheRoomEditorNeverCostsThePlayersState) {
    openWith({thing("Torch", {0, GROUND_Y},
                    fmt::format(R"("ToggleClickDraggable": {{"clickable": {{{},
                                                           "returnToDefaultStateInRoomEditor": true}}}})",
                                LAMP))});
    const auto editor = makeOwned<OpenableEditor>();
    const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorStateForThisLocation =
        editor.handle();
    auto& torch = property<ToggleClickDraggable>("Torch");
    // Run again by hand, because the editor was put into the parameters after the torch had been
    // loaded.
    torch.PostLoadInit(commonArgs());
    tap("Torch");
    // The record holds both halves: the toggle, which is on after the tap, and the dragging part
    // with its own type number.
    const std::string record = R"({"t":11,"tgl":{"t":6,"tgl":true},"drg":{"t":24,"f":false}})";
    EXPECT_EQ(recordOf(torch), record);

    editor->open.setValue(true);
    tap("Torch");
    // While the editor is open the torch is off, its default state, but the record it writes still
    // says on. A save made at this point thus keeps what the player left, and closing the editor
    // brings it back.
    EXPECT_FALSE(torch.toggleClickable().isOn());
    EXPECT_EQ(recordOf(torch), record);
    editor->open.setValue(false);
    EXPECT_TRUE(torch.toggleClickable().isOn());

    reopen();
    EXPECT_EQ(recordOf(property<ToggleClickDraggable>("Torch")), record);
    const auto read = [](const char* text) { return SerializedInteractableConverter::ReadJson(Json::parse(text)); };
    // A record without "drg" is accepted, and the missing half is written out with its default.
    // The next line shows that a dragging record in the place of the toggle is refused.
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(read(R"({"t":11,"tgl":{"t":6,"tgl":true}})")).write(), record);
    EXPECT_THROW(read(R"({"t":11,"tgl":{"t":24,"f":true}})"), JsonError);
}

TEST_F(ClickablesTest, AThingPressedInTheRoomEditorThatStartsToShrinkAwayIsNeverLiftedNorLeftHeld) {
    open();
    const auto editor = makeOwned<OpenableEditor>();
    editor->inCatalogue = true;
    editor->open.setValue(true);
    const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorStateForThisLocation =
        editor.handle();
    InteractableObjectBaseInit& toy = spawn("test/toy", {0, GROUND_Y});
    // The toy is destroyed during the test, after which the reference must not be used. The handle
    // can still be asked and turns false.
    const Handle<InteractableObjectBaseInit> going(&toy);
    const RxVal<PickedUpObjects> held = commonArgs().initParameters->pickedUpObjectsRx;

    // Pressed, it lifts only after a moment; thrown away before that, it shrinks for a quarter of a second.
    player.down(0, "toy");
    stepSeconds(0.05f);
    Spawning::Destroy(toy, resolver(), Spawning::DeletePurpose::ForceDestroy, 0.25f);
    // The press is now 0.2 seconds old, long enough for a lift, while the shrinking is 0.15 into
    // its 0.25 seconds. The toy therefore still exists, and not being held is due to its going
    // away.
    stepSeconds(0.15f);
    EXPECT_TRUE(going);
    EXPECT_TRUE(held.value().empty()) << "What is going is not lifted any more.";
    stepSeconds(0.3f);
    EXPECT_FALSE(going);
    EXPECT_TRUE(held.value().empty());
    player.up(0);
    step();
    // The editor is destroyed when this body ends, so its handle is taken out of the parameters
    // first.
    const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorStateForThisLocation = {};
}

TEST_F(ClickablesTest, AShortPressClicksAndALongOneLifts) {
    openWith({thing("Duck", {0, GROUND_Y}, R"("ClickDraggable": {"clickable": {"actions": [{"Note": "quack"}]}})")});
    auto& duck = property<ClickDraggable>("Duck");
    player.down(0, "Duck");
    stepSeconds(0.1f);
    player.up(0);
    // The extra wait would show a lift that came late, after the finger had already gone.
    stepSeconds(0.3f);
    EXPECT_EQ(notes(), "quack");
    EXPECT_FALSE(duck.IsDragged());
    EXPECT_TRUE(object("Duck").IsSnappedToSurface());
    EXPECT_EQ(analyticsEvents("drag").size(), 0U);

    player.down(0, "Duck");
    // A press of 0.1 seconds was a click, and at 0.2 the duck is already lifted.
    stepSeconds(0.2f);
    EXPECT_TRUE(duck.IsDragged());
    hover(0, {3, 1});
    player.up(0);
    settle();
    EXPECT_EQ(notes(), "");
    EXPECT_NEAR(object("Duck").position2D().x, 3, 0.2f);
    EXPECT_TRUE(object("Duck").IsSnappedToSurface());
    // Still the one click from the first press: a press that lifts adds a drag and no click.
    EXPECT_EQ(analyticsEvents("click").size(), 1U);
    EXPECT_EQ(analyticsEvents("drag").size(), 1U);
}

TEST_F(ClickablesTest, ACarIsDraggedByAPartThatLetsTheFingerThrough) {
    // The horn sits 0.7 above a door that is 0.2 lower than the car, so it lies 0.5 above the
    // car's position and a finger on it is over the car as well.
    openWith({thing("Car", {0, GROUND_Y}, R"("Draggable": {})"),
              thing("Door", {0, GROUND_Y - 0.2f}, R"("ClickableParts": ["Horn"])", R"("children": {
        "Horn": {"position": [0, 0.7], "BoxCollider": {"size": [0.5, 0.5]}, "TriggerForwarder": {},
                 "ClickablePart": {"clickActions": {"actions": [{"Note": "beep"}],
                                                    "allowClickingThroughWhenDragging": true}}}},)")});
    const auto horn = [&] { return screen(Vector2(sceneObject("Horn").transform().position())); };
    const auto part = object("Door").GetActiveClickableParts(commonArgs()).at(0).init;
    // A blocked part neither beeps nor lets the finger through, so the car behind it is not
    // dragged either.
    part->SetBlocked("lock", true);
    player.down(0, horn());
    EXPECT_FALSE(property<IDraggable>("Car").IsDragged());
    player.up(0);
    EXPECT_EQ(notes(), "");

    part->SetBlocked("lock", false);
    // Unblocked, the same spot passes the drag on to the car, and the horn stays silent because
    // the press became a drag.
    player.drag(horn(), screen({3, 0}));
    settle();
    EXPECT_EQ(notes(), "");
    EXPECT_NEAR(object("Car").position2D().x, 3, 0.2f);

    player.tap(horn());
    EXPECT_EQ(notes(), "beep");
}

TEST_F(ClickablesTest, ADoorIsOpenFromTheStartOfOpeningToTheEndOfClosing) {
    // Opening and closing each take a second, which leaves time to look at the door while it
    // moves.
    openWith({thing("Cupboard", {0, GROUND_Y}, "", R"("children": {"Door": {"ClickablePartDoor": {"clickActions":
        {"ToggleClickable": {"actions": [{"Note": ["open", 1]}], "backwardActions": [{"Note": ["shut", 1]}]}}}}},)")});
    const auto door =
        makeOwned<ClickablePartDoorInit>(*sceneObject("Door").component<ClickablePartDoor>(), object("Cupboard"));
    door->PostLoadInit(commonArgs());
    // Loading puts on the open state and then the shut one, so the door ends closed.
    EXPECT_EQ(notes(), "open! shut!");
    EXPECT_FALSE(door->IsOpened().value());

    // The call runs up to its first wait before it returns, so the door counts as open while the
    // task is still going.
    const Task<bool> opening = door->InvokeAction(commonArgs(), false);
    EXPECT_TRUE(door->IsOpened().value());
    // A call made while the door is moving is refused at once, so its result can be read without
    // waiting.
    EXPECT_FALSE(door->InvokeAction(commonArgs(), false).result());
    EXPECT_TRUE(finish(opening));

    const Task<bool> closing = door->InvokeAction(commonArgs(), false);
    // Closing has begun, but the door counts as open until the task is finished.
    EXPECT_TRUE(door->IsOpened().value());
    EXPECT_TRUE(finish(closing));
    EXPECT_FALSE(door->IsOpened().value());
}

} // namespace
} // namespace dv::game
