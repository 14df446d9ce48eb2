/*
 * Checks what happens to a thing from the moment it is picked up until it rests again: its scale
 * and facing, its fall and slide, the holder or hand that takes it, and which colliders react
 * meanwhile. Scenes are built from JSON text, in which the small types defined first are used by
 * their registered names to count calls or to steer a result. Where single steps matter a test
 * calls the draggable itself, in the order pick up, apply positions, end the interaction, fall;
 * elsewhere a finger is played and frames are stepped until things settle. Several tests then
 * reload the location and look everything up again by name.
 */
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/content_validator.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/collision/trigger_listener.h"
#include "game/dragging/drag_traits.h"
#include "game/dragging/draggable_variants.h"
#include "game/dragging/hand_held.h"
#include "game/objects/drag_listeners.h"
#include "game/objects/game_settings.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/layers.h"
#include "game/objects/touch_result.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/placement.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::test {
namespace {

using namespace dv::game;

// Counts the landings that are reported to the toy's properties. The count also includes the fall
// after a spawn, so a test sets it back before it measures.
struct Stain final : ISerializedInteractable, ILandingListener {
    void Landed(Vector2, float) override { ++landings; }
    int landings = 0;
};

// Counts how often an effect is played. The action is made from JSON and the test holds no
// reference to it, so the count lives in the app's local storage, where both can reach it.
struct Rattle final : TriggeredAction {
    struct Count {
        int value = 0;
    };
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        ++app().local<Count>().value;
        return {};
    }
};

/// Writes down "a+b" when a collider of the object b begins to touch a, and "a-b" when it stops.
struct Witness final : Component, TriggerListener {
    // The witnesses of a scene write into one shared list, which keeps the order of contacts
    // across objects and lets the test empty it for all of them at once.
    explicit Witness(std::vector<std::string>& heard) : heard(heard) {}

    void onTriggerEnter(Collider& other) override { heard.push_back(sceneObject().name() + "+" + ownerOf(other)); }
    void onTriggerExit(Collider& other) override { heard.push_back(sceneObject().name() + "-" + ownerOf(other)); }

    // Climbs from the collider to the nearest object with an InteractableObjectHolder, so that a
    // collider on a child is written down under the name of the whole thing. Where no parent has
    // one, the climb ends at the root and gives its name.
    static std::string ownerOf(const Collider& collider) {
        const SceneObject* object = &collider.sceneObject();
        while (!object->component<InteractableObjectHolder>() && object->parent()) {
            object = object->parent();
        }
        return object->name();
    }

    std::vector<std::string>& heard;
};

struct Hands final : ISerializedInteractable, IHandOwner, ICharacterProperty {
    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    void TryDropItem_fromHandHeldOnly(IHandHeld& item, HoldingHandSpine_3, const HandDrop&) override {
        // A drop counts only if the item is already out of the hand when its owner is told. The
        // count therefore checks the order of the two as well as the number of calls.
        drops += item.IsHandHeldSnapped() ? 0 : 1;
        if (letsGoToTheScene) {
            // As a neighbour's hand does, keeping the scale that the item had within the hand.
            kit::SetParentAdvanced(item.GetSnapTransform(), nullptr, true, true);
        }
    }
    void holdAgain(IHandHeld&, HoldingHandSpine_3, Handle<CharacterSnapType>) override {}
    Option<TouchResult> GetTouchResult(const TouchQuery&) override { return None; }
    bool hasZoneFor(const TriggerForwarder&, const DraggedObjectsState&) const override { return false; }
    bool hasHolderFor(const TriggerForwarder&, const DraggedObjectsState&) const override { return false; }
    int drops = 0;
    // While this is false the owner leaves a dropped item where it is, so a test can still read
    // its local pose after the drop.
    bool letsGoToTheScene = false;
};

/// Hangs what comes to it no higher than `highest`, where it comes, and refuses what comes higher, as a wall does that
/// has no room near its top.
struct LowHook final : IAnimation {
    // Kept in the app's local storage, because the animation is made from JSON and a test has to
    // change the limit while a holder is already using it.
    struct Rule {
        float highest = 0;
    };
    AnimationDispose Animate(const MovableAbstraction&, bool, Vector3, const TargetData&) override { return {}; }
    GetFinalPositionResult GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction& transform,
                                            const TargetData&) const override {
        // A place exactly at the limit is still taken; only a higher one fails. With the limit at
        // -100 the places used in the tests are all refused.
        return transform.position2D().y > app().local<Rule>().highest
                   ? GetFinalPositionResult::Failure()
                   : GetFinalPositionResult::Success(transform.position3D());
    }
    float duration() const override { return 0; }
};

// These three are pieces of JSON without outer braces, to be joined with commas inside an object.
// HOLDER names "Seat" as its parent for what it takes, so whatever uses it must also have a child
// of that name, from SEAT or written out.
const std::string SNAPPER = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]})";
const std::string HOLDER =
    R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}], "snapParent": "Seat"})";
const std::string SEAT = R"("children": {"Seat": {"position": [0, 1]}})";

/// Where single steps matter, the tests play the finger's part themselves.
class DraggingTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // Each key becomes an asset named after the file and the key, such as "drag/lift" or
        // "drag/hover", which is how the templates and tests below refer to them.
        addFile("drag.assets.json", R"({
            "lift": {"OffsetSettings": {"horizontalOffset": 0.25}}, "stay": {"OffsetSettings": {"applyOffsetWhenDragging": false}},
            "bounce": {"FallDownSettings": {"fallDownCurveY": "OutBounce", "fallDownSpeedY": 2}},
            "slow": {"FallDownSettings": {"fallDownSpeedY": 1}},
            "hover": {"FallDownSettings": {"shouldFallDown": false}}, "thud": {"AudioContainer": {"sound": "sounds/pop"}}})");
    }

    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<Hands>("Hands");
        types.add<LowHook>("LowHook");
        types.add<Rattle>("Rattle");
        types.add<Stain>("Stain");
    }

    /// "toy" keeps its size and its place under the finger, unless the fields say otherwise.
    void addToy(const std::string& fields = "", const std::string& properties = "", const std::string& members = "") {
        addTemplate("toyBase",
                    objectWith("test/toy",
                               R"("Draggable": {"offsetSettingsOverride": "drag/stay", "scaleOnPickupOverride": 1})"));
        // The fields given here are laid over those of "toyBase": {"scaleOnPickupOverride": 1.2}
        // replaces the 1 there, while empty fields leave both of its settings as they are.
        addTemplate("toy", objectWith("toyBase", R"("Draggable": {)" + fields + "}," + properties, members));
    }

    IDraggable& toy() const { return property<IDraggable>("toy"); }
    static void pickUp(IDraggable& draggable, Vector2 grip = {}) {
        // The ray starts at the draggable's own position plus the grip, so without a grip it is
        // held by its origin and later positions apply to that point.
        draggable.TryToPickUp({.ray = {Vector3(draggable.GetInit().position2D() + grip, 0)}});
    }
    static void letGo(IDraggable& draggable) {
        // Ending the interaction and falling are two separate calls. A test that wants the thing
        // let go but not falling, as when its grip is still being found, makes the first call
        // alone.
        draggable.EndInteraction(false);
        draggable.Fall({});
    }

    /// Lets go there, with that speed.
    void fling(Vector2 from, float speedX = 0) {
        pickUp(toy());
        // Approaches the point in four positions with equal steps, so the toy has its full speed
        // when it is let go there. From (-2, 2) with a speed of -3 the x values are 7, 4, 1 and
        // -2.
        for (int i = 3; i >= 0; --i) {
            toy().ApplyPosition(from - Vector2(speedX * static_cast<float>(i), 0));
        }
        step(2);
        letGo(toy());
    }

    // Counts the sources that play after each step and stops them at once, so that a long sound is
    // not counted again in the next step. The check for falling comes after the count, which
    // includes the sound of the landing step and makes at least one step even for a toy at rest.
    int soundsWhileFalling() {
        int sounds = 0;
        do {
            step();
            for (AudioSource* source : object("toy").sceneObject().componentsInChildren<AudioSource>()) {
                sounds += source->isPlaying();
                source->stop();
            }
        } while (toy().isFalling());
        return sounds;
    }

    // A finger takes the toy up, holds it for whatever the test looks at meanwhile, and puts it down again.
    void pickUpAndPutDown(const std::function<void()>& whileCarried = {}) {
        // Presses half a unit above the toy's position, inside its body rather than at its foot.
        player.down(0, screen(object("toy").position2D() + Vector2(0, 0.5f)));
        step(3);
        ASSERT_TRUE(toy().IsDragged());
        if (whileCarried) {
            whileCarried();
        }
        player.up(0);
        settle();
    }
    void snap(InteractableObjectBaseInit& item, const InteractableObjectBaseInit& onto) {
        // Snaps at once instead of playing the animation, so that two steps are enough before a
        // test goes on.
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(*onto.GetProperty<ICustomSnapperHolder>(), item,
                                                           commonArgs(), {.isImmediate = true}));
        step(2);
    }
};

TEST_F(DraggingTest, AToyGrowsAndRisesAboveTheFingerAndFallsBack) {
    addToy(R"("offsetSettingsOverride": "drag/lift", "scaleOnPickupOverride": 1.2)");
    open();
    auto& item = spawn("toy", {0, GROUND_Y});
    player.down(0, "toy");
    player.move(0, screen({2, 1}));
    step(20);
    // The finger is at (2, 1). The horizontal offset of 0.25 from "drag/lift" makes 2.25, and the
    // toy's position comes to lie half a unit above the finger.
    EXPECT_TRUE(near(item.position2D(), {2.25f, 1.5f}, 0.02f));
    EXPECT_TRUE(near(toy().currentScalingFactor(), {1.2f, 1.2f}));
    EXPECT_FALSE(item.IsSnappedToSurface());

    player.up(0);
    EXPECT_TRUE(toy().isFalling());
    settle();
    // The sideways offset stays after the release: the toy falls straight down from where it was
    // carried and does not return to the finger's x.
    EXPECT_NEAR(item.position2D().x, 2.25f, 0.02f);
    EXPECT_LT(item.position2D().y, -1.6f);
    EXPECT_TRUE(near(toy().currentScalingFactor(), {1, 1}));
    EXPECT_TRUE(item.IsSnappedToSurface());
}

TEST_F(DraggingTest, TheHighestRequestDecidesTheScaleAndAFlippedPartStaysFlipped) {
    addToy(R"("maybeCustomFlipTransform": "Seat")", "", SEAT);
    open();
    auto& item = spawn("toy", {0, GROUND_Y});
    toy().ForceFlip(true);
    // Makes or, with None, withdraws a request under one priority, and gives the scale that the
    // toy has reached 15 steps later.
    const auto scaleAfter = [&](Option<float> factor, ScaleTweenPriority priority) {
        toy().setTargetScale(factor, priority);
        step(15);
        return item.transform().localScale().x;
    };
    EXPECT_FLOAT_EQ(scaleAfter(0.5f, ScaleTweenPriority::CharacterSelection), 0.5f);
    // The request for 2 ranks below the one for 0.5 and is kept without effect. It takes over once
    // the higher one is withdrawn, and with both gone the scale returns to 1.
    EXPECT_FLOAT_EQ(scaleAfter(2.f, ScaleTweenPriority::Draggable), 0.5f);
    EXPECT_FLOAT_EQ(scaleAfter(None, ScaleTweenPriority::CharacterSelection), 2);
    EXPECT_FLOAT_EQ(scaleAfter(None, ScaleTweenPriority::Draggable), 1);
    // The flip sits on the child named in the fields and not on the toy, so the changes of the
    // toy's own scale have not undone it.
    EXPECT_EQ(sceneObject("Seat").transform().lossyScale().x, -1);
}

TEST_F(DraggingTest, ACarTurnsRoundOnABigStepRollsAndKeepsItsFacing) {
    addToy(R"("flipWhenDragging": true, "maybeInertiaEffectReceiver":
        {"InertiaEffectRotateTransforms": {"transformsToRotate": ["Seat"]}, "applyEffectWhileDragging": true})",
           "", SEAT);
    open();
    const Vector2 start = spawn("toy", {0, GROUND_Y}).position2D();
    pickUp(toy());
    toy().ApplyPosition(start + Vector2(0, 1));
    toy().ApplyPosition(start + Vector2(PI / 4, 1));
    // A way of PI / 4 turns the part by 90 degrees clockwise, as a wheel with a radius of half a
    // unit would: (PI / 4) / 0.5 is PI / 2. Angles are read from 0 to 360, hence 270.
    EXPECT_NEAR(sceneObject("Seat").transform().localEulerAngles().z, 270, 0.01);
    // A step back of 0.14 times the multiplier of 4 is 0.56, below the threshold of 0.6. The next
    // step, from -0.14 to -0.3, is 0.16 and gives 0.64, which turns the car.
    toy().ApplyPosition(start + Vector2(PI / 4 - 0.14f, 1));
    EXPECT_FALSE(toy().isFlipped());
    toy().ApplyPosition(start + Vector2(PI / 4 - 0.3f, 1));
    EXPECT_TRUE(toy().isFlipped());
    // The inertia is the mean of the last three steps: (PI / 4 - 0.14 - 0.16) / 3. The first step,
    // straight up by 1, has already dropped out, so y is 0.
    EXPECT_TRUE(near(toy().inertia(), {(PI / 4 - 0.3f) / 3, 0}));
    letGo(toy());
    settle();

    reopen();
    EXPECT_TRUE(savedText().find(R"({"t":24,"f":true})") != std::string::npos) << savedText();
    EXPECT_TRUE(toy().isFlipped());
    // The facing is checked in the scene too, since a flag that was read back but never applied
    // would pass the check above.
    EXPECT_LT(object("toy").transform().lossyScale().x, 0);
}

TEST_F(DraggingTest, AToyAuthoredMirroredTurnsOnlyOnAStepPastTheThreshold) {
    addToy(R"("flipWhenDragging": true)", "", R"("scale": [-1, 1])");
    open();
    auto& item = spawn("toy", {0, GROUND_Y});
    pickUp(toy());
    // A step of 0.15 times the multiplier of 4 is exactly the threshold of 0.6, which does not turn it.
    toy().ApplyPosition({0.15f, GROUND_Y});
    // Being flipped is counted from the authored facing: the toy starts with a negative scale and
    // is not flipped, and flipping it makes the scale positive.
    EXPECT_FALSE(toy().isFlipped());
    EXPECT_LT(item.transform().localScale().x, 0);
    // This step is 0.16, and 0.16 times 4 is 0.64, just past the threshold.
    toy().ApplyPosition({0.31f, GROUND_Y});
    EXPECT_TRUE(toy().isFlipped());
    EXPECT_GT(item.transform().localScale().x, 0);

    // A record without a flag for the facing is read as not flipped.
    const auto restored = DraggableSaveData::ReadFromJObject(Json::parse("{}"));
    EXPECT_FALSE(dynamic_cast<const DraggableSaveData&>(*restored).isFlipped);
}

TEST_F(DraggingTest, WhatSitsInAMirroredHolderKeepsItsFacingToo) {
    addToy("", SNAPPER);
    open(R"({"Rack": )" + objectWith("test/thing", HOLDER, R"("position": [3, -1], "scale": [-1, 1],)" + SEAT) + "}");
    snap(spawn("toy", {0, GROUND_Y}), object("Rack"));
    // The second round starts from a toy that was loaded flipped, so it checks that turning back
    // is saved as well, and not merely left at a default.
    for (const bool flipped : {true, false}) {
        toy().ForceFlip(flipped);
        reopen();
        EXPECT_EQ(toy().isFlipped(), flipped);
    }
}

TEST_F(DraggingTest, RollingScrubsThroughAClipInEitherDirection) {
    addFile("roll.assets.json", R"({"clip": {"AnimationClip": {"tracks": {"Seat:position.x": [[0, 0], [1, 1]]}}},
        "graph": {"AnimatorGraph": {"states": [{"name": "Roll", "clip": "clip"}]}}})");
    // Each kind serves as the key of the receiver in the JSON and as the name of the cart, with
    // the component that it drives beside it.
    const std::pair<std::string, std::string> kinds[] = {
        {"InertiaEffectAnimator", R"("Animator": {"graph": "roll/graph"})"},
        {"InertiaEffectAnimation", R"("ClipPlayer": {"clip": "roll/clip"})"}};
    std::string carts;
    for (const auto& [kind, component] : kinds) {
        const std::string draggable = R"("Draggable": {"maybeInertiaEffectReceiver": {")" + kind +
                                      R"(": ".", "applyEffectWhileDragging": true}})";
        carts += '"' + kind + "\": " + objectWith("test/thing", draggable, component + "," + SEAT) + ",";
    }
    open("{" + carts + "}");
    for (const auto& [kind, component] : kinds) {
        auto& cart = property<IDraggable>(kind);
        const Vector2 start = object(kind).position2D();
        pickUp(cart);
        // A way of PI is one round of the clip. Rolling 1.25 rounds forward leaves it at 0.25;
        // half a round back then passes its start and wraps to 0.75. The clip moves "Seat" from 0
        // to 1, so its x shows the place in the clip directly.
        cart.ApplyPosition(start + Vector2(1.25f * PI, 0));
        cart.ApplyPosition(start + Vector2(0.75f * PI, 0));
        step(5);
        EXPECT_NEAR(object(kind).sceneObject().find("Seat")->transform().localPosition().x, 0.75f, 0.001f) << kind;
    }
}

TEST_F(DraggingTest, WeightlessItSwingsRoundBehindTheFinger) {
    addToy();
    open();
    auto& item = spawn("toy", {0, GROUND_Y});
    // Gives the toy a special location, in which it turns about its middle as it is dragged
    // instead of keeping upright.
    item.maybeSpecialLocationRx().setValue(ItemPositionRuntime(SceneObjectId{"Chamber"}));
    const Vector2 center = item.position2D() + Vector2(0, 0.5f);
    pickUp(toy(), {0.5f, 0.5f});
    // The grip lies half a unit to the right of the centre. With the finger straight above the
    // centre the toy has to turn by 90 degrees for the grip to point there, and it must also move
    // so that the gripped point stays under the finger. The torque of 30 is a third of that turn.
    toy().ApplyPosition(center + Vector2(0, 2));
    EXPECT_NEAR(item.transform().eulerAngles().z, 90, 0.01f);
    EXPECT_NEAR(toy().torque(), 30, 0.01f);
    EXPECT_TRUE(near(XY(item.transform().transformPoint({0.5f, 0.5f, 0})), center + Vector2(0, 2)));
}

TEST_F(DraggingTest, WhatOnlyTheRoomEditorMayMoveIsBlockedWithoutOne) {
    addToy(R"("roomEditorEnableDragOverride": "RoomEditor")");
    open();
    spawn("toy", {0, GROUND_Y});
    EXPECT_FALSE(toy().IsInteractable());
}

TEST_F(DraggingTest, ShakingRattlesOncePerShakeAndACordHoldsBack) {
    addToy(R"("inertiaReachEffects": [{"minInertia": 0.2, "effects": ["Rattle"]}])");
    open(R"({"Socket": {"position": [4, -2]}, "Iron": )" +
         objectWith("test/thing", R"("Draggable": {"limitDistance": ["Socket", 2]})", R"("position": [4, -2.5])") +
         "}");
    Vector2 finger = spawn("toy", {0, GROUND_Y}).position2D();
    pickUp(toy());
    // The inertia is the mean of three steps, and the effect plays when it rises to 0.2. The
    // fourth step makes (0.1 + 0.1 + 0.5) / 3 = 0.23, the first rattle. The still steps bring it
    // down to 0, and the last one lifts it to 0.3 for the second. It stays above the limit during
    // the fifth and sixth steps without a further rattle.
    for (const float stepY : {0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 0.f, 0.f, 0.f, 0.9f}) {
        toy().ApplyPosition(finger += Vector2(0, stepY));
        step();
    }
    EXPECT_EQ(app().local<Rattle::Count>().value, 2);

    auto& iron = property<IDraggable>("Iron");
    pickUp(iron);
    // The finger asks for a place 7 units left of the socket at (4, -2). The cord allows 2, so the
    // iron stops at x = 4 - 2 along that line.
    iron.ApplyPosition({-3, -2});
    EXPECT_TRUE(near(object("Iron").position2D(), {2, -2}));
}

TEST_F(DraggingTest, AFallSoundsOnceForEachBounceUnlessItIsCaught) {
    addToy(R"("fallOnSurfaceAudio": "drag/thud")", R"("Stain": {})");
    open();
    spawn("toy", {0, GROUND_Y});
    // Lets the fall after the spawn run out, so that neither its sound nor its landing is mixed
    // into the counts below.
    soundsWhileFalling();
    int& landings = property<Stain>("toy").landings = 0;

    fling({0, 2});
    EXPECT_EQ(soundsWhileFalling(), 1);
    // Let go where it already lies, the toy still lands once, with one sound and one landing.
    fling(object("toy").position2D());
    EXPECT_EQ(soundsWhileFalling(), 1);
    EXPECT_EQ(landings, 2);

    fling({0, 2});
    step(5);
    // Taking the toy up in mid-air ends the fall before it lands. The count then makes its single
    // step and finds no sound, and the landings stay at two.
    pickUp(toy());
    EXPECT_EQ(soundsWhileFalling(), 0);
    EXPECT_EQ(landings, 2);

    toy().setFallSettings(assets().load<FallDownSettings>("drag/bounce"));
    fling({0, 2});
    // The bouncing curve reaches the ground several times before it ends, and each touch is heard.
    EXPECT_GE(soundsWhileFalling(), 3);
}

TEST_F(DraggingTest, AFlungToySlidesOnButNotOffTheTable) {
    addToy();
    open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]}})");
    auto& item = spawn("toy", {0, GROUND_Y});
    // Thrown to the left with steps of 3, the toy lands one unit beyond the point where it was let
    // go.
    fling({-2, 2}, -3);
    settle();
    EXPECT_NEAR(item.position2D().x, -3, 0.01f);

    fling({3, 1}, 0.9f);
    settle();
    EXPECT_EQ(item.IsSnappedToSurface(), &property<Surface>("Table"));
    // The table stands at x = 3 and its top reaches half a unit to either side. The toy has to
    // slide a little from 3 and still stop by the edge at 3.5.
    EXPECT_GT(item.position2D().x, 3.2f);
    EXPECT_LE(item.position2D().x, 3.5f);

    // Finished at once, the slide jumps over the edge; it is still brought in from the other one.
    fling({2.1f, 1}, 3);
    toy().TryCompleteFall();
    EXPECT_FALSE(toy().isFalling());
    EXPECT_GE(item.position2D().x, 2.5f);
    EXPECT_LE(item.position2D().x, 3.5f);
}

// A fall tells where it will leave the toy: straight down, sliding along the ground or onto a table, and on a table
// that is moved meanwhile, which takes the end of the fall along. A slide that the table's edge stops ends short of it.
TEST_F(DraggingTest, AFallTellsWhereItWillLeaveTheToy) {
    addToy();
    open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]}})");
    InteractableObjectBaseInit& item = spawn("toy", {0, GROUND_Y});
    Transform& table = object("Table").transform();
    EXPECT_FALSE(toy().fallEnd());
    struct Case {
        Vector2 from;
        float speedX;
        bool movesTheTable;
        bool reachesTheEdge;
    };
    // The cases share one location, and the one that moves the table comes last: the earlier ones
    // aim at x = 3, where the table would no longer stand.
    for (const Case& each :
         {Case{{1, 3}, 0, false, false}, Case{{-2, 2}, -3, false, false}, Case{{3, 1}, 0.3f, false, false},
          Case{{3, 1}, 0.9f, false, true}, Case{{3, 1}, 0.3f, true, false}}) {
        SCOPED_TRACE(format("from {} at {}", each.from, each.speedX));
        fling(each.from, each.speedX);
        step(2);
        ASSERT_TRUE(toy().isFalling());
        const Vector2 start = XY(toy().GetTransform().position());
        // The table is moved before the end is asked for, so the answer has to follow the table
        // and not the place where the fall was first aimed.
        if (each.movesTheTable) {
            table.setPosition(table.position() + Vector3(-1, 0, 0));
        }
        const Option<Vector2> end = toy().fallEnd();
        ASSERT_TRUE(end);
        // The toy is still well away from its end here; an answer that just gave its present place
        // would fail.
        EXPECT_GT(glm::distance(*end, start), 0.3f);
        settle();
        EXPECT_FALSE(toy().fallEnd());
        const Vector2 found = XY(toy().GetTransform().position());
        if (each.reachesTheEdge) {
            // The told end does not take the edge into account. The toy lands at the told height,
            // but between 0.1 and 1 units short of the told x.
            EXPECT_NEAR(found.y, end->y, 0.01f);
            EXPECT_LT(found.x, end->x - 0.1f);
            EXPECT_GT(found.x, end->x - 1);
        } else {
            EXPECT_TRUE(near(found, *end, 0.01f));
        }
    }
    EXPECT_EQ(item.IsSnappedToSurface(), &property<Surface>("Table"));
    // The table has gone from 3 to 2 in the last case, and the toy has come to rest on it there.
    EXPECT_LT(item.position2D().x, 3);
}

TEST_F(DraggingTest, AFallsFrictionMustBeAboveZero) {
    // Below zero a throw would slide back the other way, and at zero it would slide without end.
    addFile("slide.assets.json", R"({"sticky": {"FallDownSettings": {"friction": -1}},
        "still": {"FallDownSettings": {"friction": 0}}, "smooth": {"FallDownSettings": {"friction": 0.5}}})");
    std::vector<std::string> found;
    for (const engine::ContentFinding& finding : engine::validateContent()) {
        // The validation goes through the whole content, so findings in other files are left out
        // of the comparison.
        if (finding.ToString().starts_with("slide.assets.json")) {
            found.push_back(finding.ToString());
        }
    }
    // The errors logged by the validation are taken from the watcher, since findings are what this
    // test is after.
    log.takeErrors();
    // The match allows no further element, which also shows that the friction of 0.5 is accepted.
    EXPECT_THAT(found, testing::UnorderedElementsAre(testing::HasSubstr("sticky.FallDownSettings.friction: it must not "
                                                                        "be negative"),
                                                     testing::HasSubstr("still.FallDownSettings.friction: it must not "
                                                                        "be zero")));
}

TEST_F(DraggingTest, ASaveDuringAFallFindsTheToyOnTheGround) {
    addToy();
    open();
    spawn("toy", {0, GROUND_Y});
    fling({1, 3});
    // Two steps leave the toy in the air, so the save is written in the middle of the fall and not
    // after it.
    step(2);
    reopen();
    EXPECT_LT(object("toy").position2D().y, -1.6f);

    // The next save knows of a fall that begins after the last one, by a toy that was not there then.
    fling({-1, 3});
    step(2);
    ASSERT_TRUE(toy().isFalling());
    reopen();
    EXPECT_LT(object("toy").position2D().y, -1.6f);
    EXPECT_NEAR(object("toy").position2D().x, -1, 0.3f);
}

/// What happens to the shelf while a toy falls onto its top.
enum class ShelfDuringAFall { Moved, Flipped, CarriedAway, FallsAfterTheToy, FallsBeforeTheToy };

class ShelfDuringAFallTest : public DraggingTest, public testing::WithParamInterface<ShelfDuringAFall> {
protected:
    static void letFall(InteractableObjectBaseInit& shelf) {
        // The shelf is still held by the ground that it was put on, even when its transform has
        // been lifted, so it is unsnapped before it is told to fall.
        SnappingExts::UnsnapThisFromEverything(shelf);
        shelf.TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
    }
};

// However the shelf moves while a toy falls onto it, the toy comes to rest where it was aimed at on the shelf, and is
// found there again after a restart, as if the shelf had stood still. A shelf that falls stands high above the ground
// first, as what stood on a floor that is taken away does; the toy's fall may begin before or after its own.
TEST_P(ShelfDuringAFallTest, TheToyLandsWhereItWasAimedAtOnTheShelf) {
    const ShelfDuringAFall meanwhile = GetParam();
    const bool falls =
        meanwhile == ShelfDuringAFall::FallsAfterTheToy || meanwhile == ShelfDuringAFall::FallsBeforeTheToy;
    addToy();
    // A table that can itself be picked up, flipped and dropped, with the same plain drag settings
    // as the toy, so that its size and offset do not change while it is carried.
    addTemplate("shelf", R"({"extends": "test/table", "Body": {}, "InteractableObjectHolder": {
        "addressType": "SpawnableObjectId", "interactableObject": {"properties": {
            "Draggable": {"offsetSettingsOverride": "drag/stay", "scaleOnPickupOverride": 1}}}}})");
    open();
    InteractableObjectBaseInit& shelf = spawn("shelf", {0, GROUND_Y});
    InteractableObjectBaseInit& item = spawn("toy", {-4, GROUND_Y});
    // Places are compared in the shelf's own coordinates, in which a moved, mirrored or fallen
    // shelf gives the same numbers as one that stood still.
    const auto onShelf = [&] { return XY(shelf.transform().inverseTransformPoint(item.transform().position())); };
    // Thrown a little to the right, it slides along as it falls, slowly enough for the shelf to move meanwhile.
    toy().setFallSettings(assets().load<FallDownSettings>("drag/slow"));
    const Vector2 over(0.2f, 3);

    // Where it comes to rest when nothing moves.
    fling(shelf.position2D() + over, 0.2f);
    settle();
    ASSERT_EQ(item.IsSnappedToSurface(), shelf.GetProperty<ISurface>());
    const Vector2 aimedAt = onShelf();
    // The toy was let go 0.2 to the right of the shelf's middle. A resting place beyond 0.3 shows
    // that it slid, so the later comparison covers a slide and not just a straight drop.
    ASSERT_GT(aimedAt.x, 0.3f);

    // Takes the toy off the shelf before the second throw, so that the shelf is lifted or dropped
    // without it.
    drag("toy", {-4, GROUND_Y});
    if (falls) {
        shelf.transform().setPosition(shelf.transform().position() + Vector3(0, 4, 0));
    }
    if (meanwhile == ShelfDuringAFall::FallsBeforeTheToy) {
        letFall(shelf);
    }
    // The same throw as in the first run, measured from where the shelf is at this moment, which
    // may already be falling.
    fling(shelf.position2D() + over, 0.2f);
    step(2);
    ASSERT_TRUE(toy().isFalling());
    IDraggable& carrier = *shelf.GetProperty<IDraggable>();
    switch (meanwhile) {
    case ShelfDuringAFall::Moved:
        shelf.transform().setPosition(shelf.transform().position() + Vector3(-2, 0, 0));
        break;
    case ShelfDuringAFall::Flipped:
        carrier.ForceFlip(true);
        break;
    case ShelfDuringAFall::CarriedAway:
        pickUp(carrier);
        // Carries the shelf to the left by 0.2 in each of ten frames, 2 units in all, while the
        // toy goes on falling.
        for (int i = 1; i <= 10; ++i) {
            carrier.ApplyPosition(shelf.position2D() + Vector2(-0.2f, 0));
            step();
        }
        letGo(carrier);
        break;
    case ShelfDuringAFall::FallsAfterTheToy:
        letFall(shelf);
        break;
    case ShelfDuringAFall::FallsBeforeTheToy:
        // Nothing more has to be done here, but the shelf must still be in the air, or the case
        // would test a shelf at rest.
        ASSERT_TRUE(carrier.isFalling());
        break;
    }
    settle();
    EXPECT_EQ(item.IsSnappedToSurface(), shelf.GetProperty<ISurface>());
    EXPECT_TRUE(near(onShelf(), aimedAt, 0.01f));
    if (falls) {
        EXPECT_LT(shelf.position2D().y, GROUND_Y + 1) << "The shelf came down.";
    }

    // The references taken before belong to the location as it was, so both things are looked up
    // again by name.
    reopen();
    EXPECT_EQ(object("toy").IsSnappedToSurface(), object("shelf").GetProperty<ISurface>());
    EXPECT_TRUE(near(XY(object("shelf").transform().inverseTransformPoint(object("toy").transform().position())),
                     aimedAt, 0.01f));
}

std::string nameOf(const testing::TestParamInfo<ShelfDuringAFall>& info) {
    // The names stand in the order of the enumerators and are picked by number. A new enumerator
    // needs its name at the same place here, and an entry among the values below.
    constexpr std::array names{"Moved", "Flipped", "CarriedAway", "FallsAfterTheToy", "FallsBeforeTheToy"};
    return names[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Dragging, ShelfDuringAFallTest,
                         testing::Values(ShelfDuringAFall::Moved, ShelfDuringAFall::Flipped,
                                         ShelfDuringAFall::CarriedAway, ShelfDuringAFall::FallsAfterTheToy,
                                         ShelfDuringAFall::FallsBeforeTheToy),
                         nameOf);

TEST_F(DraggingTest, AStackSwaysFromTwoThingsOnAndIsCarriedAlong) {
    addToy("", SNAPPER + "," + HOLDER, SEAT);
    open();
    auto& plate = spawn("toy", {0, GROUND_Y});
    auto& cup = spawn("toy", {2, GROUND_Y});
    // Lifts the lowest thing of the stack, moves it one unit to the right and gives the angle of
    // the cup a frame later. DeltaAngle turns an angle such as 350 into -10, so the sign tells the
    // side. Each call also checks that the lean is gone once the stack rests.
    const auto leanWhileCarried = [&] {
        pickUp(toy());
        step(2);
        toy().ApplyPosition(plate.position2D() + Vector2(1, 0));
        step();
        EXPECT_EQ(cup.draggedState(), DraggedState::NonRootDragged);
        const float lean = DeltaAngle(0, cup.transform().localEulerAngles().z);
        letGo(toy());
        settle();
        EXPECT_EQ(cup.draggedState(), DraggedState::NotDragged);
        EXPECT_EQ(cup.transform().localEulerAngles().z, 0);
        return lean;
    };
    snap(cup, plate);
    // With just the cup on the plate nothing sways; the third thing, put on the cup, makes the
    // difference.
    EXPECT_EQ(leanWhileCarried(), 0);
    snap(spawn("toy", {-2, GROUND_Y}), cup);
    EXPECT_GT(leanWhileCarried(), 5) << "It leans back, to the left.";
}

TEST_F(DraggingTest, WhatIsCarriedBeyondItsCordFallsOff) {
    addToy("", HOLDER, SEAT);
    open(R"({"Socket": {"position": [0, -2]}, "Iron": )" +
         objectWith("test/thing", R"("Draggable": {"limitDistance": ["Socket", 2]},)" + SNAPPER,
                    R"("position": [2, -2.5])") +
         "}");
    snap(object("Iron"), spawn("toy", {0, GROUND_Y}));
    pickUp(toy());
    // The seat is one unit above the toy, so the iron is at about (1, -1), some 1.4 units from the
    // socket and within its cord of 2. With the toy at x = 3 the distance grows to about 3.2 and
    // the iron comes off.
    toy().ApplyPosition({1, -2});
    step(10);
    EXPECT_TRUE(holderObjectOf(object("Iron")));
    toy().ApplyPosition({3, -2});
    step(10);
    EXPECT_FALSE(holderObjectOf(object("Iron")));
    EXPECT_TRUE(object("Iron").IsSnappedToSurface());
}

TEST_F(DraggingTest, LettingGoWhileTheGripIsFoundAnewLeavesItDraggable) {
    addToy("", SNAPPER);
    open(R"({"Rack": )" +
         objectWith("test/thing", HOLDER, R"("position": [3, -1], "children": {"Seat": {"rotation": 30}})") + "}");
    snap(spawn("toy", {0, GROUND_Y}), object("Rack"));
    pickUp(toy());
    step();
    const Vector2 anchored = object("toy").position2D();
    // The seat is turned by 30 degrees, so the toy is taken up askew. While its grip is being
    // found anew it holds its place, and the position asked for does not move it.
    toy().ApplyPosition({0, 0});
    EXPECT_EQ(object("toy").position2D(), anchored);
    // Ends the drag in the middle of that phase, without a fall. If anything of the phase were
    // left over, the second pick-up would not follow the finger.
    toy().EndInteraction(false);
    SnappingExts::UnsnapThisFromEverything(object("toy"));

    pickUp(toy());
    toy().ApplyPosition({0, 0});
    EXPECT_TRUE(near(object("toy").position2D(), {0, 0}));
}

TEST_F(DraggingTest, WhatCannotFallGoesBackOrShrinksAway) {
    addToy("", SNAPPER);
    open(R"({"Rack": )" + objectWith("test/thing", HOLDER, R"("position": [3, -1],)" + SEAT) + "}");
    const Handle item = spawn("toy", {0, GROUND_Y});
    toy().setFallSettings(assets().load<FallDownSettings>("drag/hover"));
    snap(*item, object("Rack"));
    // Nothing at that place takes the toy, and its settings forbid a fall, so it returns to the
    // rack that it was taken from.
    drag("toy", {-2, 1});
    EXPECT_EQ(holderObjectOf(*item), &object("Rack"));

    // Off the rack before it is picked up, the toy has no holder to return to. It is still there
    // after 5 steps and gone after 20 more, as it shrinks first.
    SnappingExts::UnsnapThisFromEverything(*item);
    fling({-2, 1});
    step(5);
    EXPECT_TRUE(item);
    step(20);
    EXPECT_FALSE(item);
}

// A swing that may not fall, taken off a wall and let go high above where it hung, where the wall has no room for it,
// hangs where it hung again; a shower head with a home of its own goes home when the wall has no room for it anywhere,
// and a swing whose wall has no room for it anywhere now, as a wall made lower under it has not, hangs again where it
// hung, as a load would put it there, rather than being left loose in the air.
TEST_F(DraggingTest, WhatMayNotFallGoesBackWhereItHungWhenItsWallRefusesItWhereItWasLetGo) {
    open(
        R"({"Wall": )" +
        objectWith("test/thing",
                   R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}], "snapParent":
                        "Seat", "snapAnimation": {"LowHook": {}}, "simultaneouslySnapped": 2})",
                   R"("position": [3, -1],)" + SEAT) +
        R"(, "Home": )" +
        objectWith("test/thing", HOLDER, R"("position": [-5, -1], "SnapperHolderForwarder": {},)" + SEAT) +
        R"(, "Swing": )" +
        objectWith("test/thing", R"("Draggable": {"fallSettings": "drag/hover"},)" + SNAPPER, R"("position": [3, 0])") +
        R"(, "Shower": )" +
        objectWith(
            "test/thing",
            R"("Draggable": {"fallSettings": "drag/hover"}, "ReturnToSnapperHolder": {"snapperHolder": "Home"},)" +
                SNAPPER,
            R"("position": [1, 0])") +
        "}");
    struct Case {
        const char* thing;
        float wallsHighest;
        const char* endsOn;
        int errors;
    };
    // The first case refuses the place where the thing is let go but not the one where it hung;
    // the limit of -100 in the others refuses both.
    for (const Case& c :
         {Case{"Swing", 1, "Wall", 0}, Case{"Shower", -100, "Home", 0}, Case{"Swing", -100, "Wall", 0}}) {
        SCOPED_TRACE(std::string(c.thing) + " on a wall that takes nothing above " + ToString(c.wallsHighest));
        InteractableObjectBaseInit& thing = object(c.thing);
        // The limit is 1 while the thing is being hung, so that the wall takes it at its seat at
        // (3, 0), and is changed just before the drag. What the previous round left behind is
        // undone by the unsnapping below.
        app().local<LowHook::Rule>().highest = 1;
        SnappingExts::UnsnapThisFromEverything(thing);
        thing.getTransform().SetPosition2D({3, 0});
        snap(thing, object("Wall"));
        ASSERT_EQ(holderObjectOf(thing), &object("Wall"));
        app().local<LowHook::Rule>().highest = c.wallsHighest;

        // The height of 2.42 is above both limits, so the wall cannot take the thing where it is
        // let go.
        drag(c.thing, {3, 2.42f});
        const Handle<InteractableObjectBaseInit> holder = holderObjectOf(thing);
        EXPECT_EQ(holder ? holder->name() : "", c.endsOn);
        if (std::string_view(c.endsOn) != "Home") {
            EXPECT_TRUE(near(thing.position2D(), {3, 0})) << ToString(thing.position2D());
            // Looks again some frames later, since a thing that was merely put there without being
            // held could still move.
            step(5);
            EXPECT_TRUE(near(thing.position2D(), {3, 0})) << "It stays there: " << ToString(thing.position2D());
        }
        EXPECT_EQ(log.take("may not fall, and was put back neither where it was let go nor where it was taken from"),
                  c.errors);
    }
}

// A swing that may not fall, taken off its wall, goes back to that wall when it is let go where nothing takes it. Where
// the wall has gone meanwhile, or a second finger has hung something else in its only place, nothing takes it back: it
// stays where the finger let it go, in the air, and the game says so once.
TEST_F(DraggingTest, WhatMayNotFallStaysWhereItWasLetGoWhenItsWallIsGoneOrTakenMeanwhile) {
    // This wall has a single place and turns further things away instead of exchanging what it
    // holds, so the cap really blocks the way back.
    addTemplate("wall", R"({"extends": "test/thing", "InteractableObjectHolder": {"addressType": "SpawnableObjectId",
        "interactableObject": {"properties": {"SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}],
            "snapParent": "Seat", "simultaneouslySnapped": 1, "onSnapperLimitReachedAction": "PreventSnapping"}}}},)" +
                            SEAT + "}");
    open(
        R"({"Swing": )" +
        objectWith("test/thing", R"("Draggable": {"fallSettings": "drag/hover"},)" + SNAPPER, R"("position": [3, 0])") +
        R"(, "Cap": )" + objectWith("test/thing", SNAPPER, R"("position": [-4, 0])") + "}");
    struct Case {
        const char* meanwhile;
        std::function<void(InteractableObjectBaseInit& wall)> happen;
    };
    for (const Case& c : {Case{"the wall goes",
                               [&](InteractableObjectBaseInit& wall) {
                                   Spawning::Destroy(wall, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
                               }},
                          Case{"the cap is hung in its only place",
                               [&](InteractableObjectBaseInit& wall) { snap(object("Cap"), wall); }}}) {
        SCOPED_TRACE(c.meanwhile);
        InteractableObjectBaseInit& swing = object("Swing");
        // A handle, because one of the cases destroys the wall; the end of the round asks it
        // whether there is still a wall to remove.
        const Handle<InteractableObjectBaseInit> wall(spawn("wall", {3, GROUND_Y}));
        SnappingExts::UnsnapThisFromEverything(swing);
        snap(swing, *wall);
        ASSERT_EQ(holderObjectOf(swing), wall.get());
        // The grip is added both where the finger presses and where it moves to, so the swing's
        // own position goes to (-1, 1.5).
        const Vector2 grip(0, 0.3f);
        player.down(0, screen(swing.position2D() + grip));
        step(3);
        ASSERT_TRUE(swing.GetProperty<IDraggable>()->IsDragged());
        player.move(0, screen(Vector2(-1, 1.5f) + grip));
        step(5);
        // Happens while the swing is being carried. The place is read after the following steps,
        // so the comparison starts from where the swing really was when the finger left it.
        c.happen(*wall);
        step(2);
        const Vector2 letGo = swing.position2D();
        player.up(0);
        step(5);

        EXPECT_FALSE(holderObjectOf(swing));
        EXPECT_FALSE(swing.IsSnappedToSurface());
        EXPECT_TRUE(near(swing.position2D(), letGo))
            << ToString(swing.position2D()) << " let go at " << ToString(letGo);
        step(30);
        EXPECT_TRUE(near(swing.position2D(), letGo)) << "It stays there: " << ToString(swing.position2D());
        const std::vector<std::string> errors = log.takeErrors();
        // Stops the round unless there is exactly one message, because the checks below read the
        // first one.
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_NE(errors[0].find("[Draggable] Swing may not fall, and was put back neither where it was let go nor "
                                 "where it was taken from (ReSnapUnion(Holder, "),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("): it is left loose at "), std::string::npos) << errors[0];

        // Just the cap's round has a wall left. The cap is taken off before that wall is
        // destroyed, and the next round would then start with its own wall.
        if (wall) {
            SnappingExts::UnsnapThisFromEverything(object("Cap"));
            Spawning::Destroy(*wall, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        step(2);
    }
}

TEST_F(DraggingTest, APlugOnACordGoesHomeAndNotBackToItsSocket) {
    // Builds both plugs alike, with the same home and no fall; they differ only in what is added,
    // which for one is the cord.
    const auto plug = [](const std::string& properties, const std::string& members) {
        return objectWith("test/thing",
                          R"("Draggable": {"fallSettings": "drag/hover"},
            "ReturnToSnapperHolder": {"snapperHolder": "Home"},)" +
                              SNAPPER + properties,
                          members);
    };
    open(R"({"Home": )" +
         objectWith("test/thing", HOLDER, R"("position": [5, -1], "SnapperHolderForwarder": {},)" + SEAT) +
         R"(, "Socket": )" + objectWith("test/thing", HOLDER, R"("position": [2, -1],)" + SEAT) + R"(, "Cordless": )" +
         plug("", R"("position": [0, -1])") + R"(, "Plug": )" +
         plug(R"(, "WireElement": {"dragTransform": ".", "endTransform": "Home", "lineRendererBack": "Cord"})",
              R"("position": [0, -1], "children": {"Cord": {"LineRenderer": {}}})") +
         "}");
    for (const auto& [name, place] : {std::pair("Cordless", "Socket"), std::pair("Plug", "Home")}) {
        // A thing with a home may already hang there when the location opens, so it is freed
        // before it goes into the socket.
        SnappingExts::UnsnapThisFromEverything(object(name));
        snap(object(name), object("Socket"));
        settle();
        drag(name, {-3, 1});
        EXPECT_EQ(holderObjectOf(object(name)), &object(place)) << name;
        // Frees the socket for the next plug and moves this one out of the way.
        SnappingExts::UnsnapThisFromEverything(object(name));
        object(name).getTransform().SetPosition2D({-10, 0});
    }
}

TEST_F(DraggingTest, SomeThingsVanishOrReturnInPlaceOfFalling) {
    // The null removes the draggable inherited from "test/toy", so that the bubble has the
    // destroyable one alone.
    addTemplate("bubble", objectWith("test/toy", R"("Draggable": null, "DestroyableDraggable": {})"));
    open(R"({"Hook": {"position": [-4, 0]}, "Home": )" +
         objectWith("test/thing", HOLDER, R"("position": [4, -1], "SnapperHolderForwarder": {},)" + SEAT) +
         R"(, "Shower": )" +
         objectWith("test/thing",
                    R"("ReturnToSnapperHolder": {"snapperHolder": "Home", "maxDistanceToUnsnap": 3}, "Draggable": {},
            "HandHeld": {}, "Distance": [".", {"TransformDistanceTarget": "Home"}],)" +
                        SNAPPER,
                    R"("position": [2, -1])") +
         R"(, "Doll": )" + objectWith("test/thing", R"("Hands": {})", R"("position": [9, -2.5])") + R"(, "Towel": )" +
         objectWith("test/thing", R"("ReturnToPlaceDraggable": {"setParent": "Hook", "duration": 0.5})",
                    R"("position": [-4, -1])") +
         "}");
    // The shower is authored at (2, -1), away from its home, and has been hung there by the time
    // the location is open.
    EXPECT_EQ(holderObjectOf(object("Shower")), &object("Home"));
    drag("Shower", {0, 1});
    EXPECT_EQ(holderObjectOf(object("Shower")), &object("Home"));

    SnappingExts::UnsnapThisFromEverything(object("Shower"));
    property<HandHeld>("Shower").SnapToHand(property<Hands>("Doll"), true, true);
    // The distance is given squared: the limit of 3 is compared as 9, so 8.9 leaves the shower in
    // the hand and 9.1 makes the hand drop it.
    property<ReturnToSnapperHolder>("Shower").OnDistanceConditionChange({8.9f});
    EXPECT_EQ(property<Hands>("Doll").drops, 0);
    property<ReturnToSnapperHolder>("Shower").OnDistanceConditionChange({9.1f});
    EXPECT_EQ(property<Hands>("Doll").drops, 1);

    drag("Towel", {0, 1});
    // The towel returns to the hook at (-4, 0), which becomes its parent, and not to its authored
    // place one unit lower.
    EXPECT_TRUE(near(object("Towel").position2D(), {-4, 0}));

    const Handle bubble = Spawning::Spawn({-2, -1, 0}, {"bubble"}, commonArgs())->interactableInit();
    step(3);
    drag("bubble", {-1, 2});
    EXPECT_FALSE(bubble);
}

TEST_F(DraggingTest, AGlobeSpinsByTheFingerAndSlowsToIdle) {
    addFile("spin.asset.json", R"({"AnimatorGraph": {"parameters": {"Speed": 0.0}, "states": [{"name": "Spin"}]}})");
    open(R"({"Globe": )" +
         objectWith("test/thing", R"("AnimatedRotationDraggable": {"receiveDragBehaviour":
        {"AnimationDragBehaviourReceiver": {"animator": ".", "parameterName": "Speed"}}})",
                    R"("position": [0, -2.5], "Animator": {"graph": "spin"})") +
         "}");
    auto& globe = property<IDraggable>("Globe");
    const Vector2 place = object("Globe").position2D();
    const auto speed = [&] { return sceneObject("Globe").component<Animator>()->getFloat("Speed"); };
    pickUp(globe);
    // Dragging by -0.3 gives a speed of 1.8, six times the way and in the opposite sense. The next
    // step is 9.3 to the right, which would give far more than the limit, so the speed stops at
    // -4. The globe itself stays in its place.
    globe.ApplyPosition(place + Vector2(-0.3f, 0));
    EXPECT_NEAR(speed(), 1.8f, 0.001f);
    globe.ApplyPosition(place + Vector2(9, 0));
    EXPECT_EQ(speed(), -4);
    EXPECT_EQ(object("Globe").position2D(), place);

    globe.EndInteraction(false);
    stepSeconds(1);
    // After the release the speed falls off gradually and ends at -1, not 0: the globe goes on
    // turning slowly in the direction in which it was last spun.
    EXPECT_NEAR(speed(), -3.2f, 0.05f);
    stepSeconds(2.5f);
    EXPECT_FLOAT_EQ(speed(), -1);
}

TEST_F(DraggingTest, AHandMirrorsWhatAsksForItAndGivesItBack) {
    open(R"({"Doll": )" + objectWith("test/thing", R"("Hands": {})") + R"(, "Brush": )" +
         objectWith("test/thing", R"("HandHeld": {"maybeNeedFlip": "FlipInLeftOrFartherHand",
        "snappingAnimation": {"TwoHandAnimation": [{"MoveAnimation": [0.2, [1, 0]]}, {"MoveAnimation": [0.2, [2, 0]]}]}})",
                    R"("scale": 2)") +
         "}");
    auto& brush = property<HandHeld>("Brush");
    auto& doll = property<Hands>("Doll");
    // Puts the local x and the horizontal scale into one vector, so that a single comparison
    // covers both the place in the hand and the mirroring.
    const auto pose = [&] {
        return Vector2(object("Brush").localPosition().x, object("Brush").transform().localScale().x);
    };

    brush.SnapToHand(doll, true, true);
    EXPECT_EQ(pose(), Vector2(1, -2));
    EXPECT_EQ(brush.handHeldCondition().value().handType, HoldingHandSpine_3::FartherHand_Left);
    // The second call finds the brush already out of the hand and does nothing, so the drops stay
    // at one. The scale is positive again, while the local x stays at 1.
    brush.TryUnsnap(true, false, true);
    brush.TryUnsnap(true, false, true);
    EXPECT_EQ(pose(), Vector2(1, 2));
    EXPECT_EQ(doll.drops, 1);

    const auto both = HoldingHandSpine_3::BothHands;
    // Held by both hands, the brush uses the second animation, which moves it to x = 2, and
    // reports the closer hand as the one that holds it.
    brush.SetAsSnappedToHandSpine(doll, {both, false, brush.DefaultSpineSnapAnimation(both), {}});
    EXPECT_EQ(brush.handHeldCondition().value().handType, HoldingHandSpine_3::CloserHand_Right);
    step(6);
    // After six steps the brush is half way from 1 to 2. Unsnapping stops the animation, and it is
    // still at 1.5 after 20 more steps.
    brush.TryUnsnap(false, false, true);
    step(20);
    EXPECT_TRUE(near(pose(), {1.5f, 2}));
}

// A hand that is scaled, as a figure drawn larger than it is built scales its hands, takes an item as large as it is in
// the world, and the item that it lets go is as large as it was when it was taken, mirrored in the hand or not.
TEST_F(DraggingTest, AnUndraggableItemLetGoByAScaledHandIsAsLargeAsWhenItWasTaken) {
    open(R"({"Doll": )" + objectWith("test/thing", R"("Hands": {})", R"("children": {"Hand": {"scale": 1.4}})") +
         R"(, "Brush": )" +
         objectWith("test/thing", R"("HandHeld": {"maybeNeedFlip": "FlipInLeftOrFartherHand"})", R"("scale": 2)") +
         "}");
    auto& brush = property<HandHeld>("Brush");
    auto& doll = property<Hands>("Doll");
    doll.letsGoToTheScene = true;
    Transform& hand = Handle(object("Doll").sceneObject().find("Hand"))->transform();
    // The right hand leaves the brush as it is and the left one mirrors it, so both ways back to
    // the original size are covered.
    for (const bool isLeftHand : {false, true}) {
        SCOPED_TRACE(isLeftHand);
        kit::SetParentAdvanced(brush.GetSnapTransform(), &hand, false, false);
        brush.SnapToHand(doll, isLeftHand, true);
        // Under a hand scaled by 1.4 the brush needs a local scale of about 1.43 to measure 2 in
        // the world. The sign is dropped here because the left hand mirrors it; after the release
        // below the sign counts too.
        EXPECT_TRUE(near(Vector2(glm::abs(brush.GetSnapTransform().lossyScale())), {2, 2}));
        brush.TryUnsnap(true, false, true);
        EXPECT_EQ(brush.GetSnapTransform().parent(), nullptr);
        EXPECT_TRUE(near(Vector2(brush.GetSnapTransform().lossyScale()), {2, 2}))
            << ToString(brush.GetSnapTransform().lossyScale());
    }
}

TEST_F(DraggingTest, ADraggableItemIsMirroredOnlyInItsHandAndStaysSoWhenDropped) {
    addToy("", R"("HandHeld": {"maybeNeedFlip": "FlipInLeftOrFartherHand"})");
    open(R"({"Doll": )" + objectWith("test/thing", R"("Hands": {})") + "}");
    spawn("toy", {0, GROUND_Y});
    auto& item = property<HandHeld>("toy");
    auto& doll = property<Hands>("Doll");

    // In the right hand the toy keeps its facing, in the left it is flipped. Unlike the
    // undraggable brush, it is not turned back on leaving the hand: the flip belongs to its
    // draggable.
    item.SnapToHand(doll, false, true);
    EXPECT_FALSE(toy().isFlipped());
    EXPECT_EQ(item.handHeldCondition().value().handType, HoldingHandSpine_3::CloserHand_Right);
    item.TryUnsnap(true, false, true);
    item.SnapToHand(doll, true, true);
    EXPECT_TRUE(toy().isFlipped());
    item.TryUnsnap(true, false, true);
    EXPECT_TRUE(toy().isFlipped());
    EXPECT_FALSE(item.handHeldCondition().value().isHandHeld());
    EXPECT_EQ(doll.drops, 2);
}

TEST_F(DraggingTest, AGloveHasOneHandAndNoAnimations) {
    open(R"({"Glove": )" +
         objectWith("test/thing",
                    R"("HandHeld": {"handHeldType": "Glove", "characterAnimations": [["Both", ["wave"]]]})") +
         "}");
    EXPECT_EQ(property<HandHeld>("Glove").Validate().size(), 2U);
}

TEST_F(DraggingTest, ACrowdThatReactsToWhatIsPickedUpMeetsOnlyThat) {
    // Shelves take what stacks, and stand among boxes that take nothing; each touches its neighbours.
    std::string crowd;
    // The shelves stand at 0, 1.5, 3 and 4.5, and each box 0.75 to the right of its shelf. The
    // third shelf, at 3, thus has Box1 at 2.25 and Box2 at 3.75 beside it.
    for (int i = 0; i < 4; ++i) {
        const float x = 1.5f * static_cast<float>(i);
        crowd += format(
            R"("Shelf{}": {}, "Box{}": {},)", i,
            objectWith("test/thing", HOLDER, format(R"({}, "position": [{}, {}])", SEAT, x, GROUND_Y)), i,
            objectWith("test/thing", R"("Draggable": {})", format(R"("position": [{}, {}])", x + 0.75f, GROUND_Y)));
    }
    // Takes off the comma after the last entry before the braces are put round the text.
    crowd.pop_back();
    addToy("", SNAPPER);
    open("{" + crowd + "}");
    spawn("toy", {-4, GROUND_Y});
    std::vector<std::string> heard;
    for (const char* name : {"Shelf0", "Shelf1", "Shelf2", "Shelf3", "Box0", "Box1", "Box2", "Box3", "toy"}) {
        sceneObject(name).addComponent<Witness>(heard);
    }
    settle();
    ASSERT_TRUE(heard.empty()) << testing::PrintToString(heard);
    // What the crowd has heard; the toy also meets the ground it is carried over.
    const auto heardByTheCrowd = [&] {
        // Taking the list empties it, so each call gives just the contacts since the one before.
        std::vector<std::string> crowdHeard;
        std::ranges::copy_if(std::exchange(heard, {}), std::back_inserter(crowdHeard), [](const std::string& contact) {
            return contact.find("Shelf") != std::string::npos || contact.find("Box") != std::string::npos;
        });
        return crowdHeard;
    };
    const auto layerOf = [&](const char* name) {
        return sceneObject(name).requireComponent<TriggerForwarder>().layer();
    };

    const Vector2 grip = screen(object("toy").position2D() + Vector2(0, 0.5f));
    player.down(0, grip);
    step(3);
    // A shelf can take the toy and goes to the layer of receivers, while a box cannot and stays
    // out. If all of them changed layers, neighbours that already overlap would start to touch.
    ASSERT_EQ(layerOf("Shelf2"), Layers::RECEIVER_INTERACTIONS);
    ASSERT_EQ(layerOf("Box2"), Layers::NO_INTERACTION);
    EXPECT_THAT(heardByTheCrowd(), testing::IsEmpty()) << "resting things began to touch";

    // Over the third shelf the toy touches it and the boxes beside it, and they the toy; nothing else begins.
    for (const Vector2& place : {Vector2(-4, 2), Vector2(3, 2), Vector2(3, GROUND_Y + 0.5f)}) {
        player.move(0, screen(place));
        stepSeconds(0.3f);
    }
    const std::vector<std::string> overTheShelf = heardByTheCrowd();
    // The set removes repeats but keeps any contact that ends, so a "-" entry would fail the match
    // as well.
    EXPECT_THAT(
        std::set(overTheShelf.begin(), overTheShelf.end()),
        testing::UnorderedElementsAre("toy+Shelf2", "Shelf2+toy", "toy+Box1", "Box1+toy", "toy+Box2", "Box2+toy"));
    player.up(0);
    settle();
    EXPECT_EQ(holderObjectOf(object("toy")), &object("Shelf2"));
    EXPECT_EQ(layerOf("Shelf2"), Layers::NO_INTERACTION);
    std::vector<std::string> amongResting = heardByTheCrowd();
    // On release the toy may well begin or end contacts, so those are left out; between the things
    // at rest there must still be none.
    std::erase_if(amongResting, [](const std::string& contact) { return contact.find("toy") != std::string::npos; });
    EXPECT_THAT(amongResting, testing::IsEmpty());
}

TEST_F(DraggingTest, WhatCannotReactKeepsItsCollidersAtRestAcrossPickUpsEvenWhenSomethingElseMovesThem) {
    addToy("", SNAPPER);
    open(format(R"({{"Box": {}, "Shelf": {}}})",
                objectWith("test/thing", R"("Draggable": {})", format(R"("position": [2, {}])", GROUND_Y)),
                objectWith("test/thing", HOLDER, format(R"({}, "position": [5, {}])", SEAT, GROUND_Y))));
    spawn("toy", {-4, GROUND_Y});
    settle();
    TriggerForwarder& box = sceneObject("Box").requireComponent<TriggerForwarder>();
    TriggerForwarder& shelf = sceneObject("Shelf").requireComponent<TriggerForwarder>();
    pickUpAndPutDown([&] {
        EXPECT_EQ(shelf.layer(), Layers::RECEIVER_INTERACTIONS);
        EXPECT_EQ(box.layer(), Layers::NO_INTERACTION);
    });

    // Between pick-ups the box's collider is moved by some other hand, or its roles change; the next pick-up puts it
    // where the rule says, as it would have had the box reacted.
    struct Case {
        const char* what;
        std::function<void()> change;
        int layer;
        bool simulated;
    };
    // The box has nothing that could take the toy, so after the first two changes a pick-up has to
    // put it back out of the way and out of the physics. The third gives it a role that reacts
    // whatever is carried.
    const Case cases[] = {
        {"moved to another layer", [&] { box.setLayer(Layers::ALWAYS_INTERACTIONS); }, Layers::NO_INTERACTION, false},
        {"put into the physics", [&] { box.SetRigidBodySimulated(true); }, Layers::NO_INTERACTION, false},
        {"given a role that always meets others",
         [&] { *object("Box").triggerForwardersToChange().find(Handle(box)) |= TriggerForwarderType::Other; },
         Layers::ALWAYS_INTERACTIONS, true},
    };
    // The changes are not undone between rounds. The added role comes last because it stays on the
    // box and would alter what the other cases expect.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.change();
        pickUpAndPutDown([&] {
            EXPECT_EQ(box.layer(), each.layer);
            EXPECT_EQ(box.isRigidBodySimulated(), each.simulated);
            EXPECT_EQ(shelf.layer(), Layers::RECEIVER_INTERACTIONS);
        });
        // With the added role the box keeps its layer after the drag as well, while the shelf goes
        // back to rest.
        EXPECT_EQ(box.layer(), each.layer);
        EXPECT_EQ(shelf.layer(), Layers::NO_INTERACTION);
    }
}

TEST_F(DraggingTest, WhatSpawnsWhileSomethingIsCarriedReactsToItUntilItIsPutDown) {
    addToy("", SNAPPER);
    addTemplate("shelf", objectWith("test/toy", HOLDER, SEAT));
    open();
    spawn("toy", {-4, GROUND_Y});
    settle();
    const auto layerOf = [](const InteractableObjectBaseInit& init) {
        return init.sceneObject().requireComponent<TriggerForwarder>().layer();
    };

    player.down(0, screen(object("toy").position2D() + Vector2(0, 0.5f)));
    step(3);
    // The drag's state is told again each frame, and a newcomer has not heard it yet.
    InteractableObjectBaseInit& shelf = spawn("shelf", {3, GROUND_Y});
    // The drag began before this shelf came, so it cannot have heard the start; two steps are
    // enough for it to take on the state of the drag under way.
    step(2);
    EXPECT_EQ(layerOf(shelf), Layers::RECEIVER_INTERACTIONS);
    player.up(0);
    settle();
    EXPECT_EQ(layerOf(shelf), Layers::NO_INTERACTION);
    // A shelf that comes after the drag must not pick up a state left over from it.
    InteractableObjectBaseInit& later = spawn("shelf", {6, GROUND_Y});
    step(2);
    EXPECT_EQ(layerOf(later), Layers::NO_INTERACTION);
}

TEST_F(DraggingTest, WhatIsHiddenAcrossAPickUpOrAPutDownTakesItWhenItShows) {
    addToy("", SNAPPER);
    open(format(R"({{"Shelf": {}}})",
                objectWith("test/thing", HOLDER, format(R"({}, "position": [3, {}])", SEAT, GROUND_Y))));
    spawn("toy", {-4, GROUND_Y});
    settle();
    InteractableObjectBaseInit& shelf = object("Shelf");
    TriggerForwarder& collider = sceneObject("Shelf").requireComponent<TriggerForwarder>();

    // The shelf misses the start of the drag while it is hidden. Its collider is out of the
    // physics then, and on showing it has to catch up with a drag that is already going on.
    shelf.SetDisableObjectTag("test", true);
    step(2);
    player.down(0, screen(object("toy").position2D() + Vector2(0, 0.5f)));
    step(3);
    ASSERT_TRUE(toy().IsDragged());
    EXPECT_FALSE(collider.isRigidBodySimulated());
    shelf.SetDisableObjectTag("test", false);
    step(2);
    EXPECT_EQ(collider.layer(), Layers::RECEIVER_INTERACTIONS);
    EXPECT_TRUE(collider.isRigidBodySimulated());

    // The other way round: hidden while it reacts, the shelf misses the end of the drag and must
    // show up at rest, not as it was when it was hidden.
    shelf.SetDisableObjectTag("test", true);
    step(2);
    player.up(0);
    settle();
    shelf.SetDisableObjectTag("test", false);
    step(2);
    EXPECT_EQ(collider.layer(), Layers::NO_INTERACTION);
    EXPECT_FALSE(collider.isRigidBodySimulated());
}

TEST_F(DraggingTest, HoldersTakenAwayLeaveTheRestReactingToPickUps) {
    addToy("", SNAPPER);
    addTemplate("shelf", objectWith("test/toy", HOLDER, SEAT));
    open();
    spawn("toy", {-4, GROUND_Y});
    settle();
    // What hears of pick-ups without the shelves: what has settled hears only if it may react.
    pickUpAndPutDown([] {});
    // Holders are kept apart from the other listeners, so both counts are added to see whether
    // anything is left behind.
    const std::size_t listenersBefore = resolver().dragListeners().count() + resolver().dragListeners().holderCount();
    std::vector<Handle<InteractableObjectBaseInit>> shelves;
    for (const float x : {-1.f, 1.f, 3.f, 5.f}) {
        shelves.emplace_back(spawn("shelf", {x, GROUND_Y}));
    }
    settle();
    const auto eachShelfReacts = [&] {
        for (const auto& shelf : shelves) {
            // The handles of destroyed shelves are false and skipped, so the same check serves
            // after each removal.
            if (shelf) {
                EXPECT_EQ(shelf->sceneObject().requireComponent<TriggerForwarder>().layer(),
                          Layers::RECEIVER_INTERACTIONS);
            }
        }
    };
    pickUpAndPutDown(eachShelfReacts);
    EXPECT_EQ(resolver().dragListeners().count() + resolver().dragListeners().holderCount(),
              listenersBefore + shelves.size());

    // The first and the last to come go, then the rest one by one, each before a pick-up.
    for (const std::size_t going : {0, 3, 1, 2}) {
        SCOPED_TRACE(going);
        Spawning::Destroy(*shelves[going], resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
        pickUpAndPutDown(eachShelfReacts);
    }
    // With all four shelves gone the count is back where it was before they came, so none of them
    // is still listed.
    EXPECT_EQ(resolver().dragListeners().count() + resolver().dragListeners().holderCount(), listenersBefore);
}

TEST_F(DraggingTest, HoldersReactToWhatTheyTakeAsTheirSnapTypesChangeAndTheyComeAndGoDuringADrag) {
    addToy("", SNAPPER);
    addTemplate("shelf", objectWith("test/toy", HOLDER, SEAT));
    addTemplate("rack", objectWith("test/toy", R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType":
        "snap/types/Food"}], "snapParent": "Seat"})",
                                   SEAT));
    open();
    spawn("toy", {-4, GROUND_Y});
    InteractableObjectBaseInit& shelf = spawn("shelf", {0, GROUND_Y});
    InteractableObjectBaseInit& rack = spawn("rack", {3, GROUND_Y});
    settle();
    const auto type = [](const std::string& name) { return assets().load<SnapType>("snap/types/" + name); };
    const auto layerOf = [](const InteractableObjectBaseInit& init) {
        return init.sceneObject().requireComponent<TriggerForwarder>().layer();
    };
    // Gives back a check that can be run at once or handed over to run during a drag. It captures
    // by copy, because the lists passed in are gone by the time it runs.
    const auto reacting = [&](const std::vector<const InteractableObjectBaseInit*>& takers,
                              const std::vector<const InteractableObjectBaseInit*>& others) {
        return [=] {
            for (const auto* taker : takers) {
                EXPECT_EQ(layerOf(*taker), Layers::RECEIVER_INTERACTIONS) << taker->name();
            }
            for (const auto* other : others) {
                EXPECT_EQ(layerOf(*other), Layers::NO_INTERACTION) << other->name();
            }
        };
    };
    const DragListeners& listeners = resolver().dragListeners();
    // A key is made of a kind and the snap type itself, so that a pick-up can reach the holders of
    // the types it needs without asking the rest.
    const DragListeners::HolderKey food{DragListeners::HolderKey::Kind::Plain, type("Food").get()};
    const DragListeners::HolderKey stacking{DragListeners::HolderKey::Kind::Plain, type("Stacking").get()};

    // Once settled, each holder hears only of what it may take: the rack, which takes no toy, stays out of it.
    pickUpAndPutDown([] {});
    ASSERT_TRUE(listeners.isFiledUnder(rack, food));
    ASSERT_TRUE(listeners.isFiledUnder(shelf, stacking));
    pickUpAndPutDown(reacting({&shelf}, {&rack}));
    reacting({}, {&shelf, &rack})();

    // While the toy is carried the rack comes to take toys and the shelf gives them up; letting go puts both at rest,
    // and the next pick-up finds each where its new types put it.
    const auto toys = makeOwned<DefaultHolderType>(type("Stacking"));
    // Both changes come after the start of the drag, when the listeners have already been told.
    // The shelf's type is removed through the holder's own object, found by its snap type, and
    // at() throws if the shelf no longer has it.
    pickUpAndPutDown([&] {
        rack.GetProperty<ICustomSnapperHolder>()->AddSnapType(*toys);
        ICustomSnapperHolder& shelfHolder = *shelf.GetProperty<ICustomSnapperHolder>();
        shelfHolder.RemoveSnapType(*shelfHolder.GetSnapperHolderDefaultSnapTypes_RuntimeCached().at(type("Stacking")));
        step(2);
    });
    reacting({}, {&shelf, &rack})();
    pickUpAndPutDown(reacting({&rack}, {&shelf}));
    // The new filing holds after the next pick-up: the rack has joined those that take stacking
    // things, and the shelf has left them.
    EXPECT_TRUE(listeners.isFiledUnder(rack, stacking));
    EXPECT_FALSE(listeners.isFiledUnder(shelf, stacking));

    // A holder that comes during a drag takes the toy then, and one that goes leaves the others reacting.
    Handle<InteractableObjectBaseInit> newcomer;
    pickUpAndPutDown([&] {
        newcomer = spawn("shelf", {6, GROUND_Y});
        step(2);
        reacting({&rack, newcomer.get()}, {&shelf})();
        // From here on the rack is gone, so the later checks leave it out of their lists.
        Spawning::Destroy(rack, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
        reacting({newcomer.get()}, {&shelf})();
    });
    ASSERT_TRUE(newcomer);
    reacting({}, {&shelf, newcomer.get()})();
    pickUpAndPutDown(reacting({newcomer.get()}, {&shelf}));
    EXPECT_TRUE(listeners.isFiledUnder(*newcomer, stacking));
}

TEST_F(DraggingTest, AThingLetGoOverTwoHoldersGoesOntoTheNearer) {
    addToy("", SNAPPER);
    const auto shelfAt = [](float x) {
        return objectWith("test/thing", HOLDER, format(R"({}, "position": [{}, {}])", SEAT, x, GROUND_Y));
    };
    // Two pairs, one for each toy, so that neither finds its nearer holder taken.
    open(format(R"({{"LeftA": {}, "RightA": {}, "LeftB": {}, "RightB": {}}})", shelfAt(0), shelfAt(1), shelfAt(3),
                shelfAt(4)));
    // Let go at 0.3 the toy is 0.3 from LeftA and 0.7 from RightA; at 3.7 it is 0.3 from RightB
    // and 0.7 from LeftB. One answer is the left holder and the other the right, so choosing by
    // order alone would fail one of them.
    for (const auto& [x, nearer] : {std::pair(0.3f, "LeftA"), std::pair(3.7f, "RightB")}) {
        InteractableObjectBaseInit& toy = spawn("toy", {-4, GROUND_Y});
        settle();
        player.down(0, screen(toy.position2D() + Vector2(0, 0.5f)));
        for (const Vector2& place : {Vector2(-4, 2), Vector2(x, 2), Vector2(x, GROUND_Y + 0.5f)}) {
            player.move(0, screen(place));
            stepSeconds(0.3f);
        }
        player.up(0);
        settle();
        EXPECT_EQ(holderObjectOf(toy), &object(nearer)) << "let go at " << x;
    }
}

TEST_F(DraggingTest, ACharacterDraggedAlongTheGroundIsSortedOnIt) {
    addToy("", R"("Hands": {})");
    open();
    auto& doll = spawn("toy", {0, GROUND_Y});
    auto& ground = property<Surface>("Ground");
    // Moves the character to that height, gives it 25 steps and tells whether it counts as
    // touching the ground. Meanwhile the ground must list one additional object to sort exactly
    // when the character has a parent.
    const auto isOnGroundAt = [&](float y) {
        toy().ApplyPosition({1, y});
        step(25);
        EXPECT_EQ(ground.objectsToSortAdditionally().size(), doll.transform().parent() ? 1U : 0U);
        return toy().maybeIsTouchingGroundWhenDraggedSurfaceValue().value();
    };
    pickUp(toy());
    // Goes down, up and down again, so that leaving the ground and coming back to it are both
    // seen.
    EXPECT_TRUE(isOnGroundAt(GROUND_Y));
    EXPECT_FALSE(isOnGroundAt(1));
    EXPECT_TRUE(isOnGroundAt(GROUND_Y));
    letGo(toy());
    settle();
    // Once it has landed it is a child of the ground's own parent for snapped things, and the
    // additional entry from the drag must be gone, or it would be listed twice.
    EXPECT_TRUE(ground.objectsToSortAdditionally().empty());
    EXPECT_EQ(doll.transform().parent(), &ground.snapParent());
}

TEST_F(DraggingTest, ACharacterCarriedOverAGroundWithNoRoomNearIsNotOnItThereAndNothingIsWarned) {
    addToy("", R"("Hands": {})");
    open();
    spawn("toy", {0, GROUND_Y});
    // The ground is taken from its left end to x = 10.
    auto& ground = property<Surface>("Ground");
    // The cutout is centred at x = -2 and 24 wide, so it covers the ground from -14 to 10.
    const std::vector<Cutout> taken = {CutoutEntry{object("Ground").getTransform(), {-2, GROUND_Y}, {24, 2}, {}}};
    ground.setGetCutoutsList([taken](const Droppable&, std::vector<Cutout>& cutouts) {
        cutouts.insert(cutouts.end(), taken.begin(), taken.end());
    });
    pickUp(toy());
    // At x = 1 the character is at the height of the ground but in the middle of the taken part,
    // and the nearest room is beyond 10.
    toy().ApplyPosition({1, GROUND_Y});
    step(25);
    EXPECT_FALSE(toy().maybeIsTouchingGroundWhenDraggedSurfaceValue().value()) << "its place is farther along";
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
    letGo(toy());
    settle();
    // Let go, the character does land, at the first stretch with room, and this search too must
    // find its place without the message.
    EXPECT_GT(object("toy").position2D().x, 10);
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

} // namespace
} // namespace dv::test
