/*
 * Runs objects with state controllers through switching, dragging, snapping, saving and reloading,
 * and checks what they show, play, save and log. The usual path is that a switch or another object
 * changes, the controller weighs the requirements of its states, and the chosen settings are
 * applied at once or over the time the test steps. Notes and log entries are taken away by reading
 * them, so the order of the checks matters and each one covers only what happened since the last.
 * In the notes, an exclamation mark appears where actions were run instantly, as on loading.
 */
#include "engine/animation/animator.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/box_collider.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/clickables/toggle_clickable.h"
#include "game/objects/game_settings.h"
#include "game/saving/spawning.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snapper.h"
#include "game/states/conditions.h"
#include "game/states/object_state_controller.h"
#include "game/states/room_editor_modes.h"
#include "game/states/state_toggles.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/game/finger_test.h"
#include "support/game/near.h"
#include "support/game/state_json.h"

namespace dv::game {
namespace {

using test::controllerOf;
using test::near;
using test::state;
using test::watch;

const std::string ON = R"("IsToggleableEnabledRequirement")";
// The snapper and the holder name the same type, Small, which is what lets an object with the one
// fit into an object with the other. Neither fragment ends with a comma, so callers add it.
const std::string SNAPPER = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})";
const std::string HOLDER = R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}]})";

/// A property that offers its fields to the tests.
struct Probe final : ISerializedInteractable {
    // The names given here are the JSON keys under which scenes fill the fields. This lets a test
    // load requirements and toggles from a scene and then call them directly, without a controller
    // in between.
    static void describe(TypeBuilder<Probe>& type) {
        type.field("requirements", &Probe::requirements);
        type.field("toggle", &Probe::toggle);
    }

    std::vector<Owned<IRequirement>> requirements;
    StateToggleStringRizirizid toggle;
};

class StatesTest : public test::FingerTest {
protected:
    // The base class registers its types first. Without that call, Probe would be added but the
    // types FingerTest registers would be absent from every scene.
    void registerTypes(TypeRegistry& types) override {
        FingerTest::registerTypes(types);
        types.add<Probe>("Probe");
    }

    /// "Lamp" is a switch with those states and the children "Part" and "Other".
    void openLamp(std::string_view states, std::string_view partMembers = "") {
        // The members of "Part" may be left out, which gives an empty object. "Other" always
        // exists, so states can name it without further setup.
        openWith({thing("Lamp", {0, GROUND_Y}, R"("ToggleClickable": {}, )" + controllerOf(states),
                        format(R"("children": {{"Part": {{{}}}, "Other": {{}}}},)", partMembers))});
    }

    void switchTo(bool isOn, std::string_view name = "Lamp") {
        property<ToggleClickable>(name).ChangeStateTo(isOn, commonArgs(), false, false).forget();
    }

    // Removes an object by way of Spawning, unlike the test below that takes the single steps of a
    // deletion by hand.
    void destroy(InteractableObjectBaseInit& init) {
        Spawning::Destroy(init, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    }

    Transform& part() const { return sceneObject("Part").transform(); }
    ObjectStateController& states(std::string_view name = "Lamp") const {
        return property<ObjectStateController>(name);
    }
    // What the controller would save now, as text. Under "s" there is one entry for each state
    // that has something to keep, keyed by its position in the list; states with nothing to keep
    // leave no entry.
    std::string record() const { return SerializedInteractableConverter::WriteJson(states().CreateSaveData()).write(); }

    /// The names of the lamp's sounds that can be heard.
    std::string sounds() const {
        // The set sorts the names and drops repeats, so the result does not depend on the order of
        // the audio sources.
        std::set<std::string> names;
        for (const AudioSource* source : sceneObject("Lamp").componentsInChildren<AudioSource>()) {
            if (source->isPlaying()) {
                names.insert(source->clip()->name());
            }
        }
        return fmt::format("{}", fmt::join(names, " "));
    }
};

// Neither state saves anything itself. After the restart the controller finds the switch still on
// and derives the rest from that.
TEST_F(StatesTest, ALampLeftOnIsOnAfterARestartWithoutItsClick) {
    openLamp(state("EnableDisableState", "", ON, R"(["Part"])", R"(["Other"])") + "," +
             state("PlayAudioState", R"("startAudioContainer": "sounds/switch", "stayAudioContainer": "sounds/lift_hum",
                                        "finishAudioContainer": "sounds/pop")",
                   ON, "true", "false"));
    EXPECT_FALSE(sceneObject("Part").isActiveSelf());
    EXPECT_EQ(sounds(), "");
    switchTo(true);
    // Switching on plays the start sound and the lasting sound together.
    EXPECT_EQ(sounds(), "lift_hum switch");

    relaunch();
    EXPECT_TRUE(sceneObject("Part").isActiveSelf());
    EXPECT_FALSE(sceneObject("Other").isActiveSelf());
    // Only the lasting sound returns: the switch was not flipped now, so its click must not be
    // heard.
    EXPECT_EQ(sounds(), "lift_hum");
    EXPECT_EQ(record(), R"({"t":2,"s":{}})");
    switchTo(false);
    EXPECT_EQ(sounds(), "pop");
    EXPECT_TRUE(sceneObject("Other").isActiveSelf());
}

// The first pair has no requirements and joins them with "or", which never holds, and the second
// fails on its other condition. The third and fourth both hold when the switch is on, and the
// earlier one wins, giving [2, 3].
TEST_F(StatesTest, TheFirstPairThatHoldsWinsAndAStickyStateKeepsItAcrossAReload) {
    openLamp(R"({"ChangeColliderSize": {"collider": ".", "mustChangeBackToDefault": false,
        "defaultState": {"size": [9, 9]},
        "requirements": [
            {"useOrLogic": true, "stateSettings": {"size": [7, 7]}},
            {"stateRequirements": ["IsToggleableEnabledRequirement", {"IsInitialized": false}], "stateSettings": {"size": [8, 8]}},
            {"stateRequirements": ["IsToggleableEnabledRequirement"], "stateSettings": {"size": [2, 3]}},
            {"stateRequirements": ["IsToggleableEnabledRequirement"], "stateSettings": {"size": [4, 4]}}]}})");
    // Looks the collider up each time, because reopening replaces the objects.
    const auto size = [this] { return sceneObject("Lamp").component<BoxCollider>()->size(); };
    // A state that need not change back does not apply its default either, so the collider keeps
    // its own size and not [9, 9].
    EXPECT_TRUE(near(size(), {1, 1}));
    switchTo(true);
    switchTo(false);
    // The index of the pair counts from zero, so 2 is the third pair. It is saved although the
    // switch is off again.
    EXPECT_EQ(record(), R"({"t":2,"s":{"0":{"i":2}}})");
    reopen();
    EXPECT_TRUE(near(size(), {2, 3}));

    // The object has since lost that pair.
    close();
    // The save still names pair 2, but this state has no pairs at all. The index is then ignored
    // and the collider keeps its own size.
    openLamp(R"({"ChangeColliderSize": {"collider": ".", "mustChangeBackToDefault": false}})");
    EXPECT_TRUE(near(size(), {1, 1}));
}

// Switched on, the drawer waits until 0.5 s and arrives at 1.5 s. The timed list counts from the
// end of the delay and so runs at 1.25 s. The way back has no delay.
const std::string DRAWER = state("LocalPositionX", R"("target": "Part")", ON,
                                 R"({"target": 1, "speed": 1, "delayBeforeStart": 0.5,
                                     "actionsOnStart": [{"Note": "start"}], "actionsOnCancel": [{"Note": "cancel"}],
                                     "actionsOnFinish": [{"Note": "finish"}],
                                     "timeSpentActions": [{"timeSpent": 0.75, "actions": [{"Note": "timed"}]}]})",
                                 R"({"target": 0, "speed": 1})");

TEST_F(StatesTest, ADrawerMovesAfterItsDelayAndTurnsBackFromWhereItIs) {
    openLamp(DRAWER);
    switchTo(true);
    stepSeconds(0.4f);
    // The start actions belong to the movement and not to the switch, so nothing is noted during
    // the delay.
    EXPECT_EQ(notes(), "");
    stepSeconds(0.6f);
    // One second minus the delay leaves half a second of movement at speed 1. The tolerance allows
    // for about 0.04 s of uneven frames.
    EXPECT_NEAR(part().localPosition().x, 0.5f, 0.04f);
    switchTo(false);
    // The timed list is missing because the movement was broken off half a second in, before its
    // 0.75 s.
    EXPECT_EQ(notes(), "start cancel");
    stepSeconds(0.25f);
    // A quarter of a second back from 0.5 gives 0.25. Had the return started from the end of the
    // drawer, it would be at 0.75.
    EXPECT_NEAR(part().localPosition().x, 0.25f, 0.04f);

    // Brings the drawer back to 0, so that the next run covers the whole way.
    stepSeconds(1);
    switchTo(true);
    stepSeconds(2);
    // The cancel actions also run when the movement arrives, just before the finish actions.
    EXPECT_EQ(notes(), "start timed cancel finish");
    // Choosing again with the same state in force must not start the movement or its actions a
    // second time.
    states().OverrideRotationIfPresent({});
    stepSeconds(1);
    EXPECT_EQ(notes(), "");
    EXPECT_NEAR(Json::parse(record()).at("s").at("0").at("v").asFloat(), 1, 1e-5f);
}

// The delay, the start actions and the timed list run on while the lamp is hidden; the value, and
// with it the cancel and finish actions, waits until it is seen again.
TEST_F(StatesTest, OutOfSightAValueWaitsButItsTimedListsDoNot) {
    openLamp(DRAWER);
    switchTo(true);
    object("Lamp").isVisibleRxCreate();
    // The camera looks to one side and the lamp is moved to the other, so that it is out of view
    // as well as marked as culled.
    lookAt(-7.5f);
    object("Lamp").transform().setPosition({13, GROUND_Y, 0});
    object("Lamp").setVisible_FromCullingOnly(false);
    stepSeconds(2);
    EXPECT_EQ(notes(), "start timed");
    EXPECT_EQ(part().localPosition().x, 0);
    lookAt(7.5f);
    object("Lamp").setVisible_FromCullingOnly(true);
    // One unit at speed 1 takes a second, so 1.2 s is enough only if the delay of 0.5 s is not
    // waited for again.
    stepSeconds(1.2f);
    EXPECT_EQ(notes(), "cancel finish");
}

// At speed 0.2 the whole way takes 5 s, so after one second the value is saved at about 0.2.
TEST_F(StatesTest, AValueThatWasSavedOnItsWayGoesOn) {
    openLamp(state("LocalPositionX", R"("target": "Part")", ON,
                   R"({"target": 1, "speed": 0.2, "actionsOnStart": [{"Note": "start"}]})", "{}"));
    switchTo(true);
    stepSeconds(1);
    notes();
    reopen();
    // Shows that loading did not jump to the target.
    EXPECT_LT(part().localPosition().x, 0.9f);
    stepSeconds(5);
    EXPECT_NEAR(part().localPosition().x, 1, 1e-5f);
    // The start actions run once more on loading, this time instantly.
    EXPECT_EQ(notes(), "start!");
}

// The default state makes "Part" follow "Other" at an offset of 0.25, but keeps it within the box
// of the lamp, which reaches 0.5 to each side.
TEST_F(StatesTest, AFollowerStaysInsideItsClamp) {
    openLamp(state("MoveTransformOverTime", R"("target": "Part", "clampMovementTo": ".", "runAllTheTime": true)", ON,
                   R"({"target": "Part"})", R"({"target": {"target": "Other", "offset": [0, 0.25]}, "speed": 10})"));
    stepSeconds(0.2f);
    EXPECT_TRUE(near(XY(part().localPosition()), {0, 0.25f}));
    // The switch is not touched here. "Part" reacts because the state runs all the time and reads
    // its target anew.
    sceneObject("Other").transform().setLocalPosition({3, 0.5f, 0});
    stepSeconds(1);
    EXPECT_NEAR(part().localPosition().x, 0.5f, 0.001f);
}

TEST_F(StatesTest, ColourSizeAndScaleMoveAtTheirSpeedsAndAreSaved) {
    // Ends with a comma, as it is put in front of the other members of a state.
    const std::string sticky = R"("mustChangeBackToDefault": false, )";
    openLamp(state("ChangeSpriteColorOverTime", sticky + R"("spriteRenderer": "Part")", ON,
                   R"({"target": [1, 0, 0.5, 1], "speed": 1, "actionsOnFinish": [{"Note": "red"}]})",
                   R"({"target": [1, 1, 1, 1]})") +
                 "," +
                 state("FillSpriteOverTime", sticky + R"("spriteRenderer": "Part")", ON,
                       R"({"target": [4, 5], "speed": 2.5, "actionsOnFinish": [{"Note": "full"}]})",
                       R"({"target": [1, 1]})") +
                 "," +
                 state("ChangeLocalScaleOverTime", sticky + R"("target": "Other")", ON,
                       R"({"target": [2, 3, 1], "speed": 1, "delayBeforeStart": 0.5})", R"({"target": [1, 1, 1]})"),
             R"("SpriteRenderer": {"sprite": "/things/vase", "drawMode": "Sliced", "size": [1, 1]})");
    const auto picture = [this] { return sceneObject("Part").component<SpriteRenderer>(); };
    switchTo(true);
    // After 0.8 s, green has gone from 1 to 0.2 while blue has already stopped at 0.5, because
    // each channel moves on its own. The size goes along a straight line: 0.8 * 2.5 = 2 of its 5
    // units, so 1 + 0.4 * 3 = 2.2 by 1 + 0.4 * 4 = 2.6. The scale has moved for 0.3 s after its
    // delay, each axis on its own, to 1.3.
    stepSeconds(0.8f);
    EXPECT_NEAR(picture()->color().g, 0.2f, 0.03f);
    EXPECT_EQ(picture()->color().b, 0.5f);
    EXPECT_TRUE(near(picture()->size(), {2.2f, 2.6f}, 0.06f));
    EXPECT_TRUE(near(XY(sceneObject("Other").transform().localScale()), {1.3f, 1.3f}, 0.04f));
    stepSeconds(2);
    // The colour needs one second and the size two, hence this order.
    EXPECT_EQ(notes(), "red full");

    // All three states keep their last values although the switch goes off, and these values must
    // survive the reopening.
    switchTo(false);
    reopen();
    EXPECT_EQ(Json::parse(record()).at("s").at("0").write(), R"({"r":1.0,"g":0.0,"b":0.5,"a":1.0})");
    EXPECT_EQ(picture()->color(), Color(1, 0, 0.5f));
    EXPECT_TRUE(near(picture()->size(), {4, 5}));
    EXPECT_EQ(sceneObject("Other").transform().localScale(), Vector3(2, 3, 1));
    EXPECT_EQ(notes(), "");
}

// From 350 to 10 degrees the short way is 20 degrees through zero. After 0.75 s of a one-second
// turn, 15 of them are done, which is 5 degrees; the long way round would be at 95.
TEST_F(StatesTest, ItTurnsTheShortWayUnlessOverriddenOrWeightless) {
    addFile("turns.assets.json", R"({"left": {"ObjectRotationSettings": {"angle": 10, "duration": 1}},
                                     "right": {"ObjectRotationSettings": {"angle": 350, "duration": 1}}})");
    openLamp(state("Rotate", R"("rotatingRoot": "Part")", ON, R"("turns/left")", R"("turns/right")"));
    // Gives the signed difference from zero, so 350 degrees reads as -10 and angles on both sides
    // of zero can be compared.
    const auto angle = [this] { return DeltaAngle(0, part().localEulerAngles().z); };
    EXPECT_TRUE(states().HasDefaultRotation());
    EXPECT_TRUE(states().SetsRotationOf(part()));
    EXPECT_FALSE(states().SetsRotationOf(sceneObject("Lamp").transform())) << "Only its part turns.";
    EXPECT_NEAR(angle(), -10, 0.01f);
    switchTo(true);
    stepSeconds(0.75f);
    EXPECT_NEAR(angle(), 5, 0.7f);

    // The test owns these settings and passes on only a handle, so they have to stay in scope
    // while the override is in force. Left as they are made, they turn to 90 degrees here.
    const auto held = makeOwned<ObjectRotationSettings>();
    states().OverrideRotationIfPresent(held.handle());
    stepSeconds(0.5f);
    EXPECT_NEAR(angle(), 90, 0.01f);

    // In a special location the states leave the rotation alone. Taking the override away
    // therefore changes nothing, even after more time than a full turn needs.
    object("Lamp").maybeSpecialLocationRx().setValue(ItemPositionRuntime(SceneObjectId{"Chamber"}));
    states().OverrideRotationIfPresent({});
    stepSeconds(1.1f);
    EXPECT_NEAR(angle(), 90, 0.01f);
    // Leaving the location is enough to make the states turn the part again; no further call is
    // needed.
    object("Lamp").maybeSpecialLocationRx().setValue(None);
    stepSeconds(1.1f);
    EXPECT_NEAR(angle(), 10, 0.01f);
}

// The actions on leaving take one second, and the new state starts only after them. Switching back
// after half a second drops the change, so "on" is never noted.
TEST_F(StatesTest, ATransitionThatIsOvertakenDoesNotStartItsState) {
    openLamp(state("RunTriggerActionsState", "", ON, R"({"actionsOnStart": [{"Note": "on"}]})",
                   R"({"actionsOnStart": [{"Note": "off"}], "actionsOnEnd": [{"Note": ["leaving", 1]}]})"));
    EXPECT_EQ(notes(), "off!");
    switchTo(true);
    stepSeconds(0.5f);
    switchTo(false);
    stepSeconds(1);
    EXPECT_EQ(notes(), "leaving off");
}

/// Makes its object's states choose again.
struct Stir final : TriggeredActionWithInteractableObjectBaseInit {
    // This calls back into the controller while it is still working through the list that holds
    // this action. There is nothing to wait for, so the returned task is empty and the list goes
    // on.
    Task<> PlayAction_CallFromBaseOnly(Handle<InteractableObjectBaseInit> target, ActionRun) override {
        target->GetProperty<ObjectStateController>()->OverrideRotationIfPresent({});
        return {};
    }
};

class StirredStatesTest : public StatesTest {
    void registerTypes(TypeRegistry& types) override {
        // Keeps Probe and the types below it available as well.
        StatesTest::registerTypes(types);
        types.add<Stir>("Stir");
    }
};

// The stirring must not run the lists twice, so "woken" and "lit" are each noted once. After 0.1 s
// the bomb destroys itself from its own start actions, and the timed list, due another 0.1 s
// later, must not run on an object that is gone.
TEST_F(StirredStatesTest, ActionsMayChangeConditionsAndDestroyTheObject) {
    addTemplate(
        "bomb",
        objectWith(
            "test/toy",
            R"("ToggleClickable": {}, )" +
                controllerOf(state("RunTriggerActionsState", "", ON, R"({"actionsOnStart": ["Stir", {"Note": "lit"}]})",
                                   R"({"actionsOnEnd": [{"Note": "woken"}]})") +
                             "," +
                             state("LocalPositionY", R"("target": ".")", ON,
                                   R"({"target": 1, "delayBeforeStart": 0.1, "actionsOnStart": [{"DestroyObject": "."}],
                  "timeSpentActions": [{"timeSpent": 0.1, "actions": [{"Note": "late"}]}]})",
                                   "{}"))));
    open();
    spawn("bomb", {0, GROUND_Y});
    switchTo(true, "bomb");
    stepSeconds(1);
    EXPECT_EQ(notes(), "woken lit");
    EXPECT_TRUE(objects("bomb").empty());
}

// One egg carries all the requirements at once, each of them showing a flag of its own. A single
// journey through air, holder and ground then tests every row.
TEST_F(StatesTest, RequirementsFollowDraggingSnappingAndSurfaces) {
    struct Case {
        std::string requirement;
        /// At rest, in the air, in the holder and on the ground again.
        std::string expected;
    };
    // Each digit is one look. "0100" is true only in the air, and its opposite for a holder,
    // "1101", is false only in the nest. The last row needs both an egg in the nest and that egg
    // not being dragged, so it is true only in the third look.
    const std::vector<Case> cases{
        {R"("DraggedRequirement")", "0100"},
        {R"({"SnappedToSomethingRequirement": {"snapTypes": ["snap/types/Small"]}})", "0010"},
        {R"({"SnappedToSomethingRequirement": {"snapTypes": ["snap/types/Small"], "isBlacklist": true}})", "1101"},
        {R"({"SnappedToSurfaceRequirement": {"isBlacklist": true}})", "1001"},
        {R"({"OtherObjectRequirements": {"otherObject": ["Nest", "StaticObjectId"],
                                         "requirements": ["SomethingSnappedRequirement"]}})",
         "1101"},
        {R"({"OtherObjectRequirements": {"otherObject": ["Nest", "StaticObjectId"], "requirements": [
            {"SnappedObjectRequirements": {"requirements": [{"DraggedRequirement": false}]}}]}})",
         "0010"},
    };
    std::string all;
    std::string children;
    // Every entry ends with a comma, the last one too, so the reader has to accept a trailing
    // comma.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        all += state("EnableDisableState", "", cases[i].requirement, format(R"(["Flag{}"])", i), "[]") + ",";
        children += format(R"("Flag{}": {{}},)", i);
    }
    addTemplate("egg", objectWith("test/toy", SNAPPER + "," + controllerOf(all), R"("children": {)" + children + "}"));
    openWith({thing("Nest", {3, GROUND_Y}, HOLDER)});

    std::vector<std::string> seen(cases.size());
    // Adds one digit to each row, so the four calls must come in the order of the expected digits.
    const auto look = [&] {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            seen[i] += sceneObject(format("Flag{}", i)).isActiveSelf() ? "1" : "0";
        }
    };
    spawn("egg", {-2, GROUND_Y});
    look();
    player.down(0, player.locate("egg"));
    // Keeps the finger down, because the second look has to see the egg while it is held.
    hover(0, {0, 2});
    look();
    player.up(0);
    // Lets the egg come to rest before it is picked up again for the nest.
    settle();
    dragOnto("egg", "Nest");
    look();
    drag("egg", {-3, 0});
    look();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i], cases[i].expected) << cases[i].requirement;
    }
}

// The spoon makes the same journey as the key but is not named by the lock, so it must leave no
// note.
TEST_F(StatesTest, ItNoticesTheObjectsThatItNamesHoveringOverIt) {
    addTemplate("key", objectWith("test/toy", ""));
    addTemplate("spoon", objectWith("test/toy", ""));
    openWith({thing("Lock", {3, 0}, controllerOf(watch(R"({"IsHoveredByRequirement": {"items": ["key"]}})")))});
    for (const auto& [name, expected] : {std::pair("spoon", ""), std::pair("key", "yes no")}) {
        spawn(name, {-2, GROUND_Y});
        player.down(0, player.locate(name));
        carry(0, name, {3, 0});
        // Letting go ends the hovering, which gives the "no" after the "yes".
        player.up(0);
        settle();
        EXPECT_EQ(notes(), expected);
    }
}

// The sponge watches for the zone and the tap watches for objects in it. Their notes look alike,
// so two of each show that both sides noticed.
TEST_F(StatesTest, BothSidesOfAZoneKnowWhenTheyMeet) {
    addFile("wet.asset.json", R"({"ZoneTypeObject": {}})");
    addTemplate("sponge",
                objectWith("test/toy", R"("ZoneEntering": {"zoneData": [{"zones": ["wet"]}]}, )" +
                                           controllerOf(watch(R"({"ZoneRequirement": {"zones": ["wet"]}})"))));
    openWith({thing("Tap", {3, 0},
                    R"("InteractionZone": {"zoneTypes": ["wet"]}, )" +
                        controllerOf(watch(R"("HasObjectsInZoneRequirement")")))});
    spawn("sponge", {-2, GROUND_Y});
    player.down(0, player.locate("sponge"));
    carry(0, "sponge", {3, 0});
    EXPECT_EQ(notes(), "yes yes");
    player.up(0);
    step(2);
    EXPECT_EQ(notes(), "no no");
}

// One copy that meets the requirement is enough: the lamp says "yes" while the first torch is
// still off.
TEST_F(StatesTest, ItFollowsEveryCopyOfATemplateUntilThatIsGone) {
    addTemplate("torch", objectWith("test/toy", R"("ToggleClickable": {})"));
    openLamp(watch(R"({"OtherObjectRequirements": {"otherObject": "torch", "requirements": [)" + ON + "]}}"));
    spawn("torch", {-2, GROUND_Y});
    auto& second = spawn("torch", {2, GROUND_Y});
    // A new switch gets to its state by way of the opposite one.
    EXPECT_EQ(notes(), "yes no yes no");
    second.GetProperty<ToggleClickable>()->ChangeStateTo(true, commonArgs(), false, false).forget();
    EXPECT_EQ(notes(), "yes");
    // Removes the only lit copy. The lamp must fall back to "no", although nobody switched that
    // torch off.
    destroy(second);
    step(2);
    EXPECT_EQ(notes(), "no");
}

// The lamp needs both the other switch and itself to be on, where "." stands for the object that
// carries the controller.
TEST_F(StatesTest, ANamedObjectMayBeItselfAndStaysReadableWhenItIsGone) {
    const auto about = [](std::string_view name, std::string_view requirements) {
        return format(R"({{"OtherObjectRequirements2": {{"otherObject": "{}", "requirements": [{}]}}}})", name,
                      requirements);
    };
    openWith({thing("Switch", {3, GROUND_Y}, R"("ToggleClickable": {})"),
              thing("Lamp", {0, GROUND_Y},
                    R"("ToggleClickable": {}, )" + controllerOf(watch(about("Switch", ON) + "," + about(".", ON))))});
    switchTo(true, "Switch");
    EXPECT_EQ(notes(), "");
    // Taken before the deletion, because the scene object still has to be destroyed after its
    // object has been deleted.
    SceneObject& gone = sceneObject("Switch");
    resolver().PreObjectDestroy(object("Switch"));
    resolver().DeleteObject(object("Switch"));
    gone.destroy();
    step(2);
    switchTo(true);
    // The switch was on when it went, and it still counts as on, so switching the lamp on
    // completes the pair.
    EXPECT_EQ(notes(), "yes");
}

// Requirements are asked in order and stop at the first that fails. With the lamp off, the switch
// is not looked for, so it can vanish before the controller has ever seen it.
TEST_F(StatesTest, ANamedObjectThatIsGoneBeforeItIsAskedAboutIsNotFound) {
    // The first state asks about the switch only once the lamp is on.
    const std::string named =
        format(R"({{"OtherObjectRequirements2": {{"otherObject": "Switch", "requirements": [{}]}}}})", ON);
    openWith({thing("Switch", {3, GROUND_Y}, R"("ToggleClickable": {})"),
              thing("Lamp", {0, GROUND_Y},
                    R"("ToggleClickable": {}, )" + controllerOf(watch(ON + "," + named) + "," + watch(ON)))});
    destroy(object("Switch"));
    step(2);
    switchTo(true);
    // One "yes", from the second state. The first fails because its object cannot be found.
    EXPECT_EQ(notes(), "yes");
    // Taking entries returns how many there were and removes them, so the later count starts from
    // zero.
    EXPECT_EQ(log.take("Object null not found!"), 1);
    switchTo(false);
    EXPECT_EQ(notes(), "no");

    switchTo(true);
    EXPECT_EQ(notes(), "yes");
    reopen();
    EXPECT_EQ(notes(), "yes!");
    // One complaint in all for the second switching on and the reopening together, so it is not
    // repeated at every check.
    EXPECT_EQ(log.take("Object null not found!"), 1);
    switchTo(false);
    EXPECT_EQ(notes(), "no");
}

// The lamp cannot be dragged. Even a requirement that it is not being dragged fails then, so the
// only "yes" comes from the second state.
TEST_F(StatesTest, AMissingPropertyIsLoggedOnceAndFailsTheRequirement) {
    openLamp(watch(R"({"DraggedRequirement": false})") + "," + watch(ON));
    switchTo(true);
    EXPECT_EQ(notes(), "yes");
    EXPECT_EQ(log.take("Property of type IDraggable not found for ObjectStateController placed in "), 1);
}

// A list that holds also says whether the change is made at once or over time. Records are read in
// order, and a later one that resets takes the place of what came before.
TEST_F(StatesTest, TheLastResetOrElseTheMostImmediateRecordSaysHowAChangeIsApplied) {
    openWith({thing("Cup", {0, GROUND_Y}, SNAPPER + R"(, "Probe": {"requirements": [
        "IsInitialized", {"SnappedToSomethingRequirement": {"isBlacklist": true}}, "IsInitialized",
        "SnappedToCharacterRequirement", "SpecialLocationRequirement"]})")});
    ConditionsSamplable sampler(resolver());
    sampler.setItem(object("Cup"));
    // Tests a window of the property's list: the first index and the number of requirements.
    const auto result = [&](std::size_t first, std::size_t count, bool useOrLogic) {
        const auto list = Requirements(property<Probe>("Cup").requirements).subspan(first, count);
        return RequirementsUtils::CompareConditionsAndRequirementsStatic(sampler, list, useOrLogic);
    };
    // An empty list holds under "and" but not under "or". The next two checks use the same two
    // kinds of requirement in opposite order and get different answers, so the order counts. In
    // the last two, the pair fails under "and" but passes under "or", so exactly one of the two
    // requirements holds.
    EXPECT_EQ(result(0, 0, false), Some(ActionApplyType::OverTime));
    EXPECT_EQ(result(0, 0, true), None);
    EXPECT_EQ(result(0, 2, false), Some(ActionApplyType::ImmediateInitialState));
    EXPECT_EQ(result(1, 2, false), Some(ActionApplyType::OverTime));
    EXPECT_EQ(result(3, 2, false), None);
    EXPECT_EQ(result(3, 2, true), Some(ActionApplyType::ImmediateInitialState));
}

// The first requirement makes the sampler look at the switch. The second must read the lamp again,
// or it would ask the wrong toggle.
TEST_F(StatesTest, ASamplerReadsANestedObjectAndThenItsOwnAgain) {
    openWith({thing("Switch", {3, GROUND_Y}, R"("ToggleClickable": {})"),
              thing("Lamp", {0, GROUND_Y}, R"("ToggleClickable": {}, "Probe": {"requirements": [
                  {"OtherObjectRequirements2": {"otherObject": "Switch", "requirements": ["IsToggleableEnabledRequirement"]}},
                  {"IsToggleableEnabledRequirement": {"invert": true}}]})")});
    ConditionsSamplable sampler(resolver());
    const auto holds = [&] { return sampler.holdFor(object("Lamp"), property<Probe>("Lamp").requirements, false); };
    // Both are off: the lamp meets the inverted requirement, but the switch fails the nested one,
    // and all of them have to hold.
    EXPECT_FALSE(holds());
    switchTo(true, "Switch");
    EXPECT_TRUE(holds());
    switchTo(true);
    EXPECT_FALSE(holds());
    // The sampler keeps no object once the question is answered.
    EXPECT_FALSE(sampler.interactableObject());
}

// The egg is smaller in a holder, and the holder has to know that size before the egg is in it.
TEST_F(StatesTest, AHolderLearnsTheFootprintThatTheObjectWillHaveInIt) {
    addTemplate("egg",
                format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{
        "sortingDatas": {{"nested": {{"size": [0.5, 0.5, 0.01]}}}}, "properties": {{{}, {}}}}}}}}})",
                       SNAPPER,
                       controllerOf(state("ChangeSortingData", R"("holder": ".")",
                                          R"({"SnappedToSomethingRequirement": {"snapTypes": ["snap/types/Small"]}})",
                                          R"("nested")", R"("default")"))));
    openWith({thing("Nest", {3, GROUND_Y}, HOLDER)});
    auto& egg = spawn("egg", {-2, GROUND_Y});
    const DefaultSnapperType small(assets().load<SnapType>("snap/types/Small"));
    // Asks as if the egg were snapped with this type. The check that follows shows that asking
    // alone does not change the egg's own data.
    EXPECT_EQ(states("egg").GetCustomSortingDataForSnapping(&small, nullptr)->collisionSize().x, 0.5f);
    EXPECT_EQ(egg.sortingDataTagRx().value(), "default");
    dragOnto("egg", "Nest");
    EXPECT_EQ(egg.sortingDataTagRx().value(), "nested");
}

// One lamp carries a state of each remaining kind, so a single switch shows them all. The checks
// concern the state after 1.2 s, when the tween of one second and the progress to 0.5 at speed 1
// are both over.
TEST_F(StatesTest, TheOtherKindsSwitchWhatTheyName) {
    // Used for both children, which is why the format string below refers to it by number.
    const std::string tween = R"({"timeline": [{"LocalScale": {"target": ".", "start": 1, "end": 3, "duration": 1}}]})";
    openWith({thing(
        "Lamp", {0, GROUND_Y},
        R"("ToggleClickable": {}, )" +
            controllerOf(
                state("ChangeSpriteState", R"("spriteRenderer": "Part")", ON, R"("/things/table_lamp_on")", "null") +
                "," + state("ChangeColliderState", "", ON, R"("Part")", R"(".")") + "," +
                state("RunFlowTweenAction", R"("flowTween": "Part")", ON, R"("PlayForwards")",
                      R"("StopAndResetToStart")") +
                "," + state("FlowTweenProgress", R"("target": "Other")", ON, R"({"target": 0.5, "speed": 1})", "{}") +
                "," + state("ParticleSystemState", R"("particle": "Other")", ON, "true", "false") + "," +
                state("SpeedUpAnimatorState", R"("animator": "Other")", ON, "3", "1") + "," +
                state("AudioTrackerBehaviourState", R"("tracker": "Other")", ON,
                      R"({"playRandomContainer": ["sounds/lift_hum"], "loop": true})",
                      R"({"playRandomContainer": ["sounds/pop"]})") +
                "," + watch(R"({"IsFlowTweenPlayingRequirement": ["Part", true]})")),
        format(R"("children": {{
            "Part": {{"SpriteRenderer": {{}}, "BoxCollider": {{"enabled": false}}, "FlowTweenManagerV2": {0}}},
            "Other": {{"ParticleSystem": {{}}, "Animator": {{}}, "AudioTrackerBehavior": {{}}, "FlowTweenManagerV2": {0}}}}},)",
               tween))});
    SceneObject& other = sceneObject("Other");
    EXPECT_EQ(sounds(), "");
    EXPECT_FALSE(other.component<ParticleSystem>()->emission().enabled);
    switchTo(true);
    stepSeconds(1.2f);
    // The tween starts and ends within the step, so the requirement that watches it changes twice.
    EXPECT_EQ(notes(), "yes no");
    EXPECT_EQ(sounds(), "lift_hum");
    EXPECT_TRUE(sceneObject("Part").component<SpriteRenderer>()->sprite());
    EXPECT_TRUE(sceneObject("Part").component<BoxCollider>()->isEnabled());
    // Only the named collider is enabled; the lamp's own, which was on before, goes off.
    EXPECT_FALSE(sceneObject("Lamp").component<BoxCollider>()->isEnabled());
    EXPECT_FLOAT_EQ(part().localScale().x, 3);
    EXPECT_NEAR(other.component<FlowTweenManagerV2>()->timeline()->timePassedPercentage(), 0.5f, 1e-5f);
    EXPECT_TRUE(other.component<ParticleSystem>()->emission().enabled);
    EXPECT_EQ(other.component<Animator>()->speed(), 3);
}

// "news" notes "hello", waits a second and then notes "bye". Each further move, instant or not,
// drops what is left of the list before.
TEST_F(StatesTest, EachMoveOfAToggleCancelsTheListBefore) {
    openWith({thing("Set", {0, GROUND_Y}, R"("Probe": {"toggle": {"stateToggle": {"variants": ["news", "off"]},
                                             "actions": {"news": [{"Note": ["hello", 1]}, {"Note": "bye"}]}}})")});
    const ITracker& tracker = object("Set").sceneObjectTracker();
    StateToggleStringRizirizid::Init toggle(property<Probe>("Set").toggle, tracker);
    toggle.DoTransition("news", tracker, commonArgs());
    toggle.DoTransition("news", tracker, commonArgs());
    stepSeconds(1.2f);
    // The second move begins the list anew and cancels the first, so there are two "hello" but
    // only one "bye".
    EXPECT_EQ(notes(), "hello hello bye");
    toggle.DoTransition("news", tracker, commonArgs());
    toggle.SetInstant("off", commonArgs());
    stepSeconds(1.2f);
    // Set instantly, the list runs without its wait. Both notes are there although no time is
    // stepped before the check.
    toggle.SetInstant("news", commonArgs());
    EXPECT_EQ(notes(), "hello hello! bye!");
}

// Without states there is nothing to hover over. Hovering is logged as a mistake, while the end of
// hovering is passed over in silence.
TEST_F(StatesTest, AControllerWithoutStatesSavesAnEmptyMapAndIsHoveredOnlyWithAComplaint) {
    openLamp("");
    EXPECT_EQ(record(), R"({"t":2,"s":{}})");
    EXPECT_TRUE(states().itemsToCheckForHover().empty());
    auto& toy = spawn("test/toy", {-3, GROUND_Y});
    states().OnHover(toy.objectLocation());
    EXPECT_EQ(log.take("Not initialized! c=OnHover"), 1);
    states().OnUnHover(toy.objectLocation());
    EXPECT_EQ(log.take("Not initialized! c=OnUnHover"), 0);
}

TEST(RoomEditorModes, AValueThatIsNoModeIsRefused) {
    using enum RoomEditorMode;
    const std::vector<std::pair<RoomEditorMode, ObjectEnableDragFlags>> dragging{
        {Regular, ObjectEnableDragFlags::RoomEditor},
        {HiddenMenu, ObjectEnableDragFlags::RoomEditorHiddenCategory},
        {WallEdit, ObjectEnableDragFlags::None},
        {EditorAllItemsMode, ObjectEnableDragFlags::NonRoomEditor},
        {AnalyticsZoneEdit, ObjectEnableDragFlags::None},
        {BackgroundEdit, ObjectEnableDragFlags::None},
        {TransporterMode, ObjectEnableDragFlags::RoomEditorHiddenCategory},
        {PaintMode, ObjectEnableDragFlags::RoomEditor},
    };
    for (const auto& [mode, flag] : dragging) {
        EXPECT_EQ(ToDragEnum(mode), flag) << static_cast<int>(mode);
        // The optional enum has every mode one higher, so a plain cast between the two would give
        // the neighbouring mode.
        EXPECT_EQ(static_cast<int>(ToOptEnum(mode)), static_cast<int>(mode) + 1);
    }
    EXPECT_EQ(ToOptEnum(RoomEditorMode::PaintMode), RoomEditorModeWithOpt::PaintMode);
    // The value 5 belongs to none of the modes, and both conversions must throw instead of passing
    // on a number without a meaning.
    EXPECT_ANY_THROW(ToOptEnum(static_cast<RoomEditorMode>(5)));
    EXPECT_ANY_THROW(ToDragEnum(static_cast<RoomEditorMode>(5)));
}

} // namespace
} // namespace dv::game
