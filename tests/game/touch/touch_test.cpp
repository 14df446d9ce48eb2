/*
 * Puts simulated fingers on things in a test location and checks what each finger picks up, what a
 * held thing meets on its way, and what becomes of it on release. Stub jugs and bins stand in for
 * the partners: a jug remembers whether it was asked to pour, and a bin writes a note on each
 * call, so a test can compare the order of calls as one string. Most tests press, move and lift
 * fingers; a few call the services that hand things over, or the interaction classes, directly.
 */
#include "core/reactive/changes.h"
#include "engine/collision/collision_world.h"
#include "engine/text/text_mesh.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/location/game_controller.h"
#include "game/objects/type_assets.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interaction_partners.h"
#include "game/touch/interactions.h"
#include "game/touch/interactions_manager.h"
#include "game/touch/weighable.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"
#include "services/popups/popup_manager.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using test::Note;

// A container that agrees to every pour, so that who gives depends on the two public fields alone,
// which tests set before the jugs meet.
class Jug final : public ISerializedInteractable, public IPourable, public ITriggerRoleSource {
public:
    float fill = 0;
    bool infinite = false;

    void assignTriggerRoles(RoleRule, TriggerRoles& forwarders) override {
        // Without a role on its forwarders the jug would not be found as a partner when another
        // one touches it.
        AddToAllTriggerForwardersStatic(TriggerForwarderType::LiquidContainer, forwarders);
    }
    Handle<TriggerForwarder> specificGivingTriggerForwarder() const override { return {}; }
    Handle<LiquidContainerType> ContainerType() const override { return {}; }
    bool CanGiveTo(const Handle<LiquidContainerType>&) const override { return true; }
    bool CanPourToIfNotDragged(Handle<LiquidContainerType>) const override { return true; }
    bool CanReceiveFrom(Handle<LiquidContainerType>) const override { return true; }
    bool isInfinite() const override { return infinite; }
    float fillAmount() const override { return fill; }
    bool IsPouringAvailable() const override { return true; }
    bool pourStepInto(IPourable&, InteractableObjectBaseInit&, InteractableObjectBaseInit&) override {
        // The jug that is asked to pour is the giver, so this flag tells which way the liquid
        // goes. Returning true reports that the step was made.
        return isPouring = true;
    }
    void StopPouring() override { isPouring = false; }

    bool isPouring = false;
};

// Accepts anything and is never busy, so whether it swallows a thing depends on the touch code
// alone.
class Bin final : public ISerializedInteractable, public IObjectConsumer, public ITriggerRoleSource {
public:
    void assignTriggerRoles(RoleRule, TriggerRoles& forwarders) override {
        AddToAllTriggerForwardersStatic(TriggerForwarderType::ObjectConsumer, forwarders);
    }
    bool isBusy() const override { return false; }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return {}; }
    bool CanDestroy(InteractableObjectBaseInit&) const override { return true; }
    void Open(InteractableObjectBaseInit&) override { Note::write("open"); }
    void Close(Handle<InteractableObjectBaseInit>) override { Note::write("close"); }
    // Only a note is written and the object lives on, which lets a test ask about it after it was
    // swallowed.
    void Destroy(InteractableObjectBaseInit& init) override { Note::write("swallow-" + init.name()); }
};

/// A bin that leans aside as it opens, as a hand reaches out for what it may take, and stands straight as it closes.
class LeaningBin final : public ISerializedInteractable, public IObjectConsumer, public ITriggerRoleSource {
public:
    void assignTriggerRoles(RoleRule, TriggerRoles& forwarders) override {
        AddToAllTriggerForwardersStatic(TriggerForwarderType::ObjectConsumer, forwarders);
    }
    bool isBusy() const override { return false; }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return {}; }
    bool CanDestroy(InteractableObjectBaseInit&) const override { return true; }
    void Open(InteractableObjectBaseInit&) override {
        Note::write("lean");
        // Kept before the move, so that closing can put the bin back exactly where it stood.
        _upright = owner().transform().position();
        owner().transform().setPosition(*_upright + Vector3(-0.4f, 0, 0));
    }
    void Close(Handle<InteractableObjectBaseInit>) override {
        // The exchange empties the field, so a second close neither moves the bin nor writes a
        // note. The plain bin notes every close.
        if (const Option<Vector3> upright = std::exchange(_upright, None)) {
            Note::write("straighten");
            owner().transform().setPosition(*upright);
        }
    }
    void Destroy(InteractableObjectBaseInit& init) override { Note::write("lean-swallow-" + init.name()); }

private:
    // Holds the place to return to while the bin leans, and nothing while it stands straight.
    Option<Vector3> _upright;
};

class TouchTest : public test::FingerTest {
protected:
    // The names given here are the keys that the tests write into their objects, such as "Jug".
    // The base adds its own types first.
    void registerTypes(TypeRegistry& types) override {
        FingerTest::registerTypes(types);
        types.add<Bin>("Bin");
        types.add<LeaningBin>("LeaningBin");
        types.add<Jug>("Jug");
    }

    void openWithToys() {
        openWith({thing("A", {-3, GROUND_Y}, R"("Draggable": {})"), thing("B", {3, GROUND_Y}, R"("Draggable": {})")});
    }
    const InteractableObjectInitParameters& services() const { return *commonArgs().initParameters; }
    bool isDragged(std::string_view name) const { return property<IDraggable>(name).IsDragged(); }
    float cameraX() const { return commonArgs().cameraController().transform().position().x; }
};

TEST_F(TouchTest, TwoFingersDragTwoThingsAndTheHigherIsInFront) {
    openWithToys();
    player.down(0, "A");
    player.down(1, "B");
    hover(0, {-1, 1});
    hover(1, {1, 0});
    EXPECT_EQ(services().pickedUpObjectsRx.value().size(), 2U);
    // The smaller z is in front. A is held at height 1 and B at 0, so A leads until B goes up to
    // 2.
    EXPECT_LT(object("A").position3D().z, object("B").position3D().z);
    hover(1, {1, 2});
    EXPECT_GT(object("A").position3D().z, object("B").position3D().z);

    player.up(0);
    // Time for A to fall onto the floor, while B has to stay in the other finger.
    stepSeconds(1);
    EXPECT_TRUE(object("A").IsSnappedToSurface());
    EXPECT_TRUE(isDragged("B"));
    EXPECT_EQ(services().pickedUpObjectsRx.value().size(), 1U);
}

TEST_F(TouchTest, ASecondFingerLeavesAThingWithTheFirst) {
    openWithToys();
    player.down(0, "A");
    hover(0, {0, 0});
    const Vector2 held = object("A").position2D();
    // The offset is small enough to land on A itself, so the second finger really tries for a
    // thing that is already held.
    player.down(1, screen(held + Vector2(0.3f, 0.5f)));
    hover(1, {4, 2});
    player.up(1);
    stepSeconds(0.3f);
    EXPECT_TRUE(isDragged("A"));
    EXPECT_NEAR(distance(object("A").position2D(), held), 0, 1e-3f);
    // The camera must stay too: a finger refused by a held thing does not count as one on nothing.
    EXPECT_NEAR(cameraX(), 0, 1e-3f);
}

TEST_F(TouchTest, OnlyTheFirstFingerOnNothingMovesTheCameraAndNoneWhileAButtonWorks) {
    openWithToys();
    player.down(0, screen({0, 2}));
    player.down(1, screen({2, 2}));
    // This finger travels four units, but the camera belongs to finger 0, which came down first.
    hover(1, {-2, 2});
    player.up(1);
    EXPECT_NEAR(cameraX(), 0, 1e-3f);
    EXPECT_TRUE(services().cameraIsControlledByTouch.value());
    hover(0, {-1, 2});
    // The view is pulled along with the finger: one unit to the left moves the camera to the
    // right.
    EXPECT_GT(cameraX(), 0.5f);
    player.up(0);
    EXPECT_FALSE(services().cameraIsControlledByTouch.value());

    // One entry in this set is enough to count as a button at work. The finger then takes neither
    // the toy below it nor the camera.
    services().anyAsyncOpIsOngoing.setValue({"saving"});
    player.down(0, "B");
    EXPECT_FALSE(isDragged("B"));
    EXPECT_FALSE(services().cameraIsControlledByTouch.value());
}

TEST_F(TouchTest, AFingerIsTakenByWhatAnswersItAndByWhatWaitsForItsTap) {
    // A door in front of a car lets a finger through to the car, to be dragged, while its tap waits; a bell takes the
    // finger to itself alone, a toy is dragged, and the floor takes none.
    openWith({thing("Door", {0, GROUND_Y}, R"("Clickable": {"allowClickingThroughWhenDragging": true})"),
              thing("Car", {0, GROUND_Y + 0.3f}, R"("Draggable": {})"),
              thing("Bell", {3, GROUND_Y}, R"("Clickable": {})"), thing("Toy", {-3, GROUND_Y}, R"("Draggable": {})")});
    InteractionsManagerInit& touches = *controller().interactionManager();
    const auto takers = [&](Vector2 world) {
        std::vector<std::string> names;
        for (const Handle<InteractableObjectBaseInit>& taker : touches.takenAt(0, screen(world))) {
            // An empty handle is listed as a dash, so it would show up in the comparison instead
            // of being followed.
            names.push_back(taker ? taker->sceneObject().name() : "-");
        }
        // Sorted because the test is about who takes the finger, not in which order they are
        // given.
        std::ranges::sort(names);
        return names;
    };
    EXPECT_EQ(takers({0, GROUND_Y + 0.6f}), (std::vector<std::string>{"Car", "Door"}));
    EXPECT_EQ(takers({3, GROUND_Y + 0.5f}), std::vector<std::string>{"Bell"});
    EXPECT_EQ(takers({-3, GROUND_Y + 0.5f}), std::vector<std::string>{"Toy"});
    EXPECT_EQ(takers({0, GROUND_Y + 3}), std::vector<std::string>());
    // Only asked: nothing was picked up, nor rang.
    stepSeconds(0.5f);
    // Taking part in the answer must not start a drag, even after half a second of frames.
    EXPECT_FALSE(isDragged("Car"));
    EXPECT_FALSE(isDragged("Toy"));
}

TEST_F(TouchTest, WhatRidesOnADraggedThingMeetsNothing) {
    // A table that can be dragged, so that the cup can stand on it and be carried along.
    addTemplate("tray", objectWith("test/table", R"("Draggable": {})"));
    openWith({R"("Tray": {"extends": "tray", "position": [-3, -2.5]})", thing("Resting", {3, GROUND_Y}, R"("Jug": {})"),
              thing("Cup", {0, GROUND_Y}, R"("Draggable": {}, "Jug": {})")});
    drag("Cup", {-3, 0});
    // The rest of the test means nothing unless the cup really rides on the tray.
    ASSERT_EQ(&object("Cup").IsSnappedToSurface()->GetInit(), &object("Tray"));
    // Takes hold 0.8 to the left of the middle, away from the cup, so that the tray is picked up
    // and not its load.
    player.down(0, screen({-3.8f, GROUND_Y + 0.3f}));
    carry(0, "Tray", {3, GROUND_Y - 0.5f});
    EXPECT_TRUE(object("Cup").shouldBlockInteractions());
    // Both jugs are empty, and on such a tie the resting one would pour if the two met. That it
    // does not shows that the cup is kept out.
    EXPECT_FALSE(property<Jug>("Resting").isPouring);

    player.up(0);
    EXPECT_FALSE(object("Cup").shouldBlockInteractions());
}

TEST_F(TouchTest, UnderAPopupNothingAnswersAndWhatIsLetGoOnlyFalls) {
    addTemplate("can", objectWith("test/toy", ""));
    openWith({thing("Bin", {3, GROUND_Y}, R"("Bin": {})"), thing("A", {0, GROUND_Y}, R"("Draggable": {})")});
    spawn("can", {-3, GROUND_Y});
    const Vector2 onA = player.locate("A");
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});

    const auto atOnce = [](const auto&...) { return Future<Unit>(); };
    PopupManager::Instance()->ShowPopupNewSystem(PopupWrapper<bool>("Question", [] {}, atOnce, atOnce, false));
    // A second finger comes down on A while the first still holds the can, so both a new touch and
    // an old one are tried under the popup.
    player.down(1, onA);
    EXPECT_FALSE(isDragged("A"));
    player.up(0);
    // The bin had opened before the popup came. On release it closes without a swallow, and the
    // can goes to the floor instead.
    EXPECT_EQ(notes(), "open close");
    EXPECT_TRUE(object("can").IsSnappedToSurface());
}

TEST_F(TouchTest, CodeHandsThingsOnlyToAFingerThatIsDownAndFree) {
    openWithToys();
    auto& a = property<IDraggable>("A");
    auto& b = property<IDraggable>("B");
    // Finger 2 is not down yet, so there is nothing to hand the toy to.
    EXPECT_FALSE(services().pickUpObjectThroughCode(a, 2, true, true));
    EXPECT_FALSE(a.IsDragged());

    // Comes down on empty space, which leaves the finger free to be given something.
    player.down(2, screen({0, 2}));
    EXPECT_TRUE(services().pickUpObjectThroughCode(a, 2, true, true));
    EXPECT_FALSE(services().pickUpObjectThroughCode(b, 2, true, true));
    // One finger holds one thing: the second request fails with this message, and A stays where it
    // is.
    EXPECT_TRUE(log.take("already contains fingerId=2"));
    EXPECT_FALSE(b.IsDragged());

    EXPECT_TRUE(services().exchangePickedUpObject(a, b));
    EXPECT_FALSE(a.IsDragged());
    // The exchange has let go of A and put B into the same finger, which B follows from now on.
    hover(2, {1, 1});
    EXPECT_NEAR(object("B").position2D().x, 1, 0.1f);
    player.up(2);
    EXPECT_FALSE(b.IsDragged());
    EXPECT_FALSE(services().cameraIsControlledByTouch.value());
}

TEST_F(TouchTest, AnExchangeForWhatAnotherFingerCarriesPicksItUpAndLeavesItWithThatFinger) {
    openWithToys();
    auto& a = property<IDraggable>("A");
    auto& b = property<IDraggable>("B");
    player.down(0, screen({-3, 2}));
    player.down(1, screen({3, 2}));
    ASSERT_TRUE(services().pickUpObjectThroughCode(a, 0, true, true));
    // Both fingers now carry something, so the exchange below asks for a thing that is not free.
    ASSERT_TRUE(services().pickUpObjectThroughCode(b, 1, true, true));

    EXPECT_TRUE(services().exchangePickedUpObject(a, b));
    EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
    EXPECT_FALSE(a.IsDragged());
    EXPECT_TRUE(b.IsDragged());
    // B follows finger 1, its old holder, and not finger 0, which had asked for it.
    hover(1, {1, 1});
    EXPECT_NEAR(object("B").position2D().x, 1, 0.1f);
    player.up(1);
    EXPECT_FALSE(b.IsDragged());
}

TEST_F(TouchTest, TheLayersThatAPickUpGivesAreInPlaceForTheNextRayCastAtOnce) {
    openWithToys();
    const DisposableTracker tracker;
    // Told of the held objects in the same tick as the manager, just after it.
    std::vector<bool> unsynced;
    // The late update is when the manager acts on the held objects, so this callback sees the
    // collision world just as the manager leaves it.
    OncePerTickVal(services().pickedUpObjectsRx, ASync::onLateUpdate(), tracker)
        .SubscribeWithoutEmit(tracker, [&](const PickedUpObjects& held) {
            // The release is reported as well, with nothing held, and is of no interest here.
            if (!held.empty()) {
                unsynced.push_back(collisionWorld().hasUnsyncedChanges());
            }
        });
    player.down(0, "A");
    hover(0, {-2, 0});
    // The list must not be empty, or the check that each entry is false would pass without a
    // single pick-up having been seen.
    EXPECT_THAT(unsynced, testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(false)));
    player.up(0);
    // Ends the subscription while the list that its callback writes to still exists; the tracker
    // itself was declared before the list and is destroyed after it.
    tracker.Dispose();
}

TEST_F(TouchTest, ABinOpensForWhatIsOverItAndTakesItInPlaceOfTheFall) {
    openWith({thing("Bin", {3, GROUND_Y}, R"("Bin": {})")});
    addTemplate("can", objectWith("test/toy", ""));
    spawn("can", {-3, GROUND_Y});
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});
    EXPECT_EQ(notes(), "open");
    player.up(0);
    // The release closes the bin, hands it the can and closes it once more. Consumers therefore
    // have to bear a second close.
    EXPECT_EQ(notes(), "close swallow-can close");
    EXPECT_FALSE(object("can").IsSnappedToSurface());
}

TEST_F(TouchTest, WhatLeansOutForAThingHeldStillKeepsItOverANeighbourThatWasFartherAway) {
    // Held over both, the can is nearer the leaning bin, which then leans so far aside that, measured where it leans
    // to, the other would be nearer.
    openWith({thing("Leaning", {0, GROUND_Y}, R"("LeaningBin": {})"), thing("Bin", {1.2f, GROUND_Y}, R"("Bin": {})")});
    addTemplate("can", objectWith("test/toy", ""));
    spawn("can", {-3, GROUND_Y});
    player.down(0, "can");
    // Sideways the can is 0.45 from the leaning bin and 0.75 from the other. Once the first has
    // leaned to -0.4 it is 0.85 away, so a fresh measurement would choose the other.
    carry(0, "can", {0.45f, GROUND_Y + 0.5f});
    stepSeconds(1);
    // After a second of holding still there is neither a switch to the other bin nor a second
    // lean.
    EXPECT_EQ(notes(), "lean");
    player.up(0);
    // The second close is there as well, but this bin keeps silent about it.
    EXPECT_EQ(notes(), "straighten lean-swallow-can");
}

TEST_F(TouchTest, TheFullerJugPoursTheRestingOneOnATieAndAFixedSourceAlways) {
    openWith({thing("Resting", {3, GROUND_Y}, R"("Jug": {})"),
              thing("Held", {-3, GROUND_Y}, R"("Draggable": {}, "Jug": {})")});
    auto& resting = property<Jug>("Resting");
    auto& held = property<Jug>("Held");
    player.down(0, "Held");
    // Against 0.5 at rest, 0.6 in the hand pours, and 0.5 is a tie that goes to the resting jug.
    // In the last round the held jug is fuller, yet the resting one pours, being infinite.
    for (const auto& [heldFill, isSource, heldGives] :
         {std::tuple(0.6f, false, true), std::tuple(0.5f, false, false), std::tuple(0.6f, true, false)}) {
        resting.fill = 0.5f;
        resting.infinite = isSource;
        held.fill = heldFill;
        // From the second round on the jugs are already together, so the giver has to change
        // within a contact and not only at its start.
        carry(0, "Held", {3, GROUND_Y});
        EXPECT_EQ(held.isPouring, heldGives);
        EXPECT_EQ(resting.isPouring, !heldGives);
    }
    player.up(0);
    EXPECT_FALSE(resting.isPouring);
}

TEST_F(TouchTest, AContactStaysBlockedUntilBothSidesAreFreeAndEndsInEitherOrder) {
    openWith({thing("Resting", {3, GROUND_Y}, R"("Jug": {})"),
              thing("Held", {-3, GROUND_Y}, R"("Draggable": {}, "Jug": {})")});
    const auto side = [&](const char* name) {
        // Takes the first forwarder of the object, which must have at least one.
        return TriggerObject{object(name), object(name).triggerForwarders().begin()->first};
    };
    const auto contact = [&](const char* first, const char* second) {
        return ResolvedTrigger(std::make_shared<SimpleTrigger>(side(first), side(second)));
    };
    // A table of its own, fed by hand, so that contacts and blocks come in exactly the order
    // written here.
    const auto table = makeOwned<Interactions>();
    DraggedObjects dragged;
    dragged.Add(property<IDraggable>("Held"), 0);
    const auto interacts = [&] {
        // Adding or blocking a contact is not enough by itself for this test: the table is
        // evaluated again before it is asked for the active interaction.
        table->ReevaluateInteractions(dragged, commonArgs());
        return table->GetActiveInteraction(object("Held")).isSome();
    };
    const auto block = [&](const char* name, bool blocked) {
        // The object is changed first and the table told afterwards, as it is told of a change
        // that has already happened.
        object(name).SetInteractionsBlockState("test", blocked);
        table->BlockInteractionsStateChange(object(name));
    };
    table->AddTrigger(contact("Held", "Resting"));
    EXPECT_TRUE(interacts());

    // A blocked contact is not looked at, so its interaction goes on; an active one would be stopped.
    block("Held", true);
    block("Resting", true);
    // One side is free again, but Resting still blocks the contact. Were it freed here, the answer
    // below would come from a new evaluation.
    block("Held", false);
    EXPECT_TRUE(interacts());

    block("Resting", false);
    // The sides are named the other way round than when the contact was added. It has to be
    // recognised as the same one, or the interaction would never end.
    table->RemoveTrigger(contact("Resting", "Held"));
    EXPECT_FALSE(interacts());
}

TEST_F(TouchTest, AGaugeStaysInItsBoxAndShowsItsHeight) {
    openWith({R"("Start": {"position": [1, -2.5]})",
              thing("Slider", {1, GROUND_Y}, R"("RestrictedDraggable": {"startingPoint": "../Start",
                  "allowedMovementY": [0, 2], "dragBehaviour": {"RestrictedDraggableHeightDisplay": "Number"}})",
                    R"("children": {"Number": {"TextMesh": {}}},)")});
    const auto& number = *sceneObject("Number").component<TextMesh>();
    player.down(0, "Slider");
    // The finger goes past the box to the side and above. The slider keeps its x of 1 and stops 2
    // above the start, the upper end of the allowed range.
    hover(0, {4, 3});
    EXPECT_NEAR(distance(object("Slider").position2D(), Vector2(1, GROUND_Y + 2)), 0, 1e-3f);
    EXPECT_EQ(number.text(), "2.20");
    // Below the box the height stops at the lower end of the range, so the text does not go
    // negative.
    hover(0, {-4, -3.5f});
    EXPECT_EQ(number.text(), "0.00");
}

TEST_F(TouchTest, AWeightIsSteadyAndAlwaysANumber) {
    // Equal limits leave no range to choose from, and the result is that very value.
    EXPECT_EQ(makeOwned<Weighable>(2.f, 2.f)->GetWeight(), 2);
    const auto melon = makeOwned<Weighable>(1.f, 3.f);
    const float weight = melon->GetWeight();
    // The lower limit may be reached and the upper one not. A result that is not a number would
    // fail both comparisons.
    EXPECT_TRUE(weight >= 1 && weight < 3);
    // Asked again, the same object has to give the same weight, though it lies somewhere within a
    // range.
    EXPECT_EQ(melon->GetWeight(), weight);
}

TEST(ResolvedInteractionsTest, EveryReleaseRunsAndOneThatHandlesKeepsTheObject) {
    int runs = 0;
    // Makes an interaction whose release adds to the shared count and gives a fixed answer; the
    // enter callback stays unset.
    const auto answering = [&](InteractionType type, OnReleaseResult result) {
        return ResolvedInteractions{.type = type, .onRelease = [&runs, result] {
                                        ++runs;
                                        return result;
                                    }};
    };
    // The one that handles the release comes first, so stopping at the first success would leave
    // the count at 1.
    const auto both = ResolvedInteractions::Combine(
        std::array{answering(InteractionType::Snapping, OnReleaseResult::Handled),
                   answering(InteractionType::ZoneInteraction, OnReleaseResult::ShouldDrop)});
    // A single Handled outweighs ShouldDrop, so the object is not dropped as well.
    EXPECT_EQ(both.onRelease(), OnReleaseResult::Handled);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(textOf(both.type), "Snapping, ZoneInteraction");
    // Neither part has an enter callback, so the combination must be empty too and not a wrapper
    // around nothing.
    EXPECT_FALSE(both.onTriggerEnter);
}

} // namespace
} // namespace dv::game
