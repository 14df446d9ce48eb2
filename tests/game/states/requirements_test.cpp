/*
 * Checks requirements on objects such as doors, surfaces, gauges, snappers, buttons and switches.
 * Some tests give each requirement a child that is shown while it holds and read the children as a
 * row of digits; successive rows are joined into one string, so a failure shows the whole history.
 * Others note a word when a requirement begins to hold and the same word in capitals when it
 * ceases, which also catches the order and number of changes. As reading the notes empties them,
 * each check covers what happened since the previous read.
 */
#include "core/collections/sequences.h"
#include "engine/collision/collider.h"
#include "engine/ui/ray_caster.h"
#include "game/clickables/toggle_clickable.h"
#include "game/saving/spawning.h"
#include "game/snapping/draggable_trigger_counter.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/ui_button.h"
#include "support/game/finger_test.h"
#include "support/game/state_json.h"

namespace dv::game {
namespace {

using test::controllerOf;
using test::state;

const std::string SMALL = R"(["snap/types/Small"])";

class RequirementsTest : public test::FingerTest {
protected:
    /// The properties of an object with one state for each requirement, which shows its child `prefix` + index
    /// while that requirement holds. The children are in `children`.
    static std::string flagged(std::string_view prefix, const std::vector<std::string>& requirements,
                               std::string& children) {
        std::string states;
        for (std::size_t i = 0; i < requirements.size(); ++i) {
            states += (i == 0 ? "" : ",") +
                      state("EnableDisableState", "", requirements[i], format(R"(["{}{}"])", prefix, i), "[]");
            // Each entry ends in a comma, the last one included, so a caller can put further
            // children after them. Where none follow, the JSON reader has to accept the trailing
            // comma. The text is appended to `children`, so it should start out empty.
            children += format(R"("{}{}": {{}},)", prefix, i);
        }
        return controllerOf(states);
    }

    /// "1" for each of those children that is shown, else "0".
    std::string flags(std::string_view prefix, std::size_t count) const {
        // The children are looked up in the scene by name, so a prefix has to belong to a single
        // object there. Digit i answers for requirement i.
        std::string seen;
        for (std::size_t i = 0; i < count; ++i) {
            seen += sceneObject(format("{}{}", prefix, i)).isActiveSelf() ? "1" : "0";
        }
        return seen;
    }

    // Callers read notes or look for the object's parts right afterwards, so two frames are
    // stepped to let the removal take effect.
    void destroy(InteractableObjectBaseInit& init) {
        Spawning::Destroy(init, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
    }
};

/// Notes `text` when the requirement begins to hold, and the same in capitals when it ceases to.
std::string watchAs(std::string_view text, std::string_view requirement) {
    std::string ended(text);
    // Taking the character as unsigned matters, because std::toupper is undefined for negative
    // values other than EOF.
    std::ranges::transform(ended, ended.begin(), [](unsigned char c) { return std::toupper(c); });
    // The default settings are empty, so a requirement that does not hold at the start leaves no
    // trace in the notes.
    return state("RunTriggerActionsState", "", requirement,
                 format(R"({{"actionsOnStart": [{{"Note": "{}"}}], "actionsOnEnd": [{{"Note": "{}"}}]}})", text, ended),
                 "{}");
}

TEST_F(RequirementsTest, ADoorIsOpenFromItsFirstLeafOnUntilItsLastIsShut) {
    const auto leaf = [](float x) {
        return format(R"({{"position": [{}, 2], "BoxCollider": {{"size": 0.6}}, "TriggerForwarder": {{}},
                          "ClickablePartDoor": {{"clickActions": {{"ToggleClickable": {{}}}}}}}})",
                      x);
    };
    std::string children;
    const std::string properties = flagged(
        "Open", {R"({"DoorIsOpenRequirement": {"shouldBeOpen": true}})", R"("DoorIsOpenRequirement")"}, children);
    openWith({thing("Cupboard", {0, GROUND_Y}, R"("Door": {"doors": ["Left", "Right"]}, )" + properties,
                    format(R"("children": {{{} "Left": {}, "Right": {}}},)", children, leaf(-1), leaf(1)))});
    // The first digit stands for open and the second, from the bare requirement, for shut. The
    // taps open the left leaf, open the right, shut the left and shut the right. After the third
    // tap the right leaf alone keeps the door open, so the row stays 10 until the fourth.
    std::string seen = flags("Open", 2);
    for (const float x : {-1.f, 1.f, -1.f, 1.f}) {
        player.tap(screen({x, -0.5f}));
        seen += " " + flags("Open", 2);
    }
    EXPECT_EQ(seen, "01 10 10 10 01");
}

TEST_F(RequirementsTest, ASurfaceTellsOnlyWhenItsFirstThingArrivesAndItsLastLeaves) {
    openWith(
        {thing("Table", {0, GROUND_Y},
               R"("Surface": {}, )" + controllerOf(watchAs("laid", R"({"SurfaceHasSomethingSnappedToItRequirement": {
                                                            "surfaceHasSnappedToIt": true}})")),
               R"("BoxCollider": {"size": [2, 1]}, "children": {"Top": {"layer": 8, "position": [0, 1],
                        "BoxCollider": {"size": [2, 0.3]}, "SurfaceForwarder": {"holder": ".."}}},)")});
    auto& first = spawn("test/toy", {-0.5f, 0});
    EXPECT_EQ(notes(), "laid");
    // The notes are not read after this arrival, so the empty text expected below covers both the
    // second toy's coming and the first one's going.
    auto& second = spawn("test/toy", {0.5f, 0});
    // Had the second toy missed the surface, removing the first would already note "LAID". This
    // check tells that case apart.
    ASSERT_TRUE(second.IsSnappedToSurface());
    destroy(first);
    EXPECT_EQ(notes(), "");
    destroy(second);
    EXPECT_EQ(notes(), "LAID");
}

TEST_F(RequirementsTest, DistancesAndCountsAreComparedAsTheyChange) {
    // The first four digits are distance cases and the last four are count cases. The bare count
    // case and the LessThan case both give no count, and both turn over when the first draggable
    // enters.
    const std::vector<std::string> cases{
        R"({"DistanceRequirement": {"distanceTarget": 0.6}})",
        R"({"DistanceRequirement": {"distanceTarget": 0.6, "trueWhen": "LessThanDistanceTarget"}})",
        R"({"DistanceRequirement": {"distanceTarget": -2, "trueWhen": "LessThanDistanceTarget"}})",
        R"({"DistanceRequirement": {"distanceTarget": -2}})",
        R"({"DraggableTriggerCountRequirement": {"draggableTriggerCounter": "Inside"}})",
        R"({"DraggableTriggerCountRequirement": {"draggableTriggerCounter": "Inside", "triggerCount": 2,
                                                 "trueWhen": "Equals"}})",
        R"({"DraggableTriggerCountRequirement": {"draggableTriggerCounter": "Inside", "trueWhen": "LessThan"}})",
        R"({"DraggableTriggerCountRequirement": {"draggableTriggerCounter": "Inside", "triggerCount": 1,
                                                 "trueWhen": "MoreThan"}})",
    };
    std::string children;
    const std::string properties =
        R"("Distance": {"thisTransform": ".", "otherTarget": "CameraViewportDistanceTarget"}, )" +
        flagged("Measured", cases, children);
    openWith({thing("Gauge", {0, GROUND_Y}, properties,
                    format(R"("children": {{{} "Inside": {{"DraggableTriggerCounter": {{}}}}}},)", children))});
    auto& ball = spawn("test/toy", {-4, GROUND_Y});
    auto& bell = spawn("test/toy", {4, GROUND_Y});
    // The viewport's x at the gauge is 0.5, and its signed square 0.25.
    std::string seen = flags("Measured", cases.size());
    // At first 0.25 lies below the squared target of 0.36, so the second digit is set. Looking
    // left shifts the gauge to the right in the viewport, past 0.6, and swaps the first two
    // digits. The target of -2 gives 0 and 1 throughout, as these positions are more than any
    // negative target.
    lookAt(-3);
    seen += " " + flags("Measured", cases.size());

    // The listener is called by hand below, so the count follows these calls and the toys need not
    // be moved into the trigger.
    TriggerListener& counter = *sceneObject("Inside").component<DraggableTriggerCounter>();
    const auto colliderOf = [](InteractableObjectBaseInit& init) -> Collider& {
        // Takes the collider of the first trigger forwarder, so the object must have at least one.
        return *init.triggerForwarders().begin()->first->cachedCollider();
    };
    counter.onTriggerEnter(colliderOf(ball));
    seen += " " + flags("Measured", cases.size());
    // One draggable gave the count digits 1000, as just the bare case held. Two give 1101: the
    // bare case, Equals 2 and MoreThan 1 hold, and LessThan does not.
    counter.onTriggerEnter(colliderOf(bell));
    seen += " " + flags("Measured", cases.size());
    counter.onTriggerExit(colliderOf(ball));
    counter.onTriggerExit(colliderOf(bell));
    // With both toys out and the camera back, the last row must equal the first, which shows that
    // no case sticks.
    lookAt(0);
    seen += " " + flags("Measured", cases.size());
    EXPECT_EQ(seen, "01010010 10010010 10011000 10011101 01010010");
}

TEST_F(RequirementsTest, ASnapperChainIsJudgedByItsLowestSnapper) {
    // The surface cases name no types. As a blacklist that bars nothing, and as a whitelist it
    // admits nothing, so the fourth digit stays 0 throughout.
    const std::vector<std::string> cases{
        R"({"SnapperChainIsSnappedToSomethingRequirement": {"snapTypes": ["snap/types/Small"]}})",
        R"({"SnapperChainIsSnappedToSomethingRequirement": {"snapTypes": ["snap/types/Small"], "isBlacklist": true}})",
        R"({"SnapperChainIsSnappedToSurfaceRequirement": {"isBlacklist": true}})",
        R"({"SnapperChainIsSnappedToSurfaceRequirement": {}})",
    };
    std::string children;
    const std::string properties = flagged("Chain", cases, children);
    const std::string snapper = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})";
    const std::string holder = R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}]})";
    // The egg alone carries the requirements. The tray can both snap and hold, which makes it the
    // middle link of the chain.
    addTemplate("egg", objectWith("test/toy", snapper + ", " + properties, R"("children": {)" + children + "}"));
    addTemplate("tray", objectWith("test/toy", snapper + ", " + holder));
    openWith({thing("Nest", {4, GROUND_Y}, holder)});
    spawn("egg", {-3, GROUND_Y});
    spawn("tray", {0, GROUND_Y});
    std::string seen = flags("Chain", cases.size());
    // The egg now sits in a holder for Small, yet its row stays 0010: the tray is the lowest
    // snapper, and it is not in a holder itself.
    dragOnto("egg", "tray");
    seen += " " + flags("Chain", cases.size());
    // With the tray in the Nest the row becomes 1000. The chain ends in a holder for Small, which
    // the whitelist accepts and the blacklist rejects, and the surface case no longer holds. The
    // egg itself was not touched, so its states must follow a change further down the chain.
    dragOnto("tray", "Nest");
    seen += " " + flags("Chain", cases.size());
    EXPECT_EQ(seen, "0010 0010 1000");
}

TEST_F(RequirementsTest, LoadingRequirementsHoldOnlyWhileTheLocationLoads) {
    // The letters c, e and g are absent from the expected notes: c notes nothing even during the
    // load, and the probe matches neither the Regular mode nor the seed bag type. The bare forms d
    // and f do hold, and they do not end with the load as a and b do.
    const std::vector<std::pair<std::string, std::string>> watched{
        {"a", R"("IsLoadingSaveRequirement")"},
        {"b", R"({"GameplaySaveIsLoadingRequirement": {"shouldBeLoading": true}})"},
        {"c", R"({"IsInitialized": false})"},
        {"d", R"("RoomEditorModeRequirement")"},
        {"e", R"({"RoomEditorModeRequirement": {"mode": "Regular"}})"},
        {"f", R"("InteractableObjectTypeRequirement")"},
        {"g", R"({"InteractableObjectTypeRequirement": {"type": "GardenSeedBag"}})"},
    };
    std::string states;
    for (const auto& [text, requirement] : watched) {
        states += (states.empty() ? "" : ",") + watchAs(text, requirement);
    }
    openWith({thing("Probe", {0, GROUND_Y}, controllerOf(states))});
    EXPECT_EQ(notes(), "a! b! d! f! A B");
    // Loading again must give the same notes from the start, so nothing may carry over from the
    // first load.
    reopen();
    EXPECT_EQ(notes(), "a! b! d! f! A B");

    // Later, the first look at the finished load counts as a change of it, and is made inside that look.
    addTemplate("late", objectWith("test/toy", controllerOf(watchAs("h", R"("GameplaySaveIsLoadingRequirement")"))));
    // The bare requirement holds while nothing is loading, the reverse of b, so an object spawned
    // after the load satisfies it.
    spawn("late", {3, GROUND_Y});
    EXPECT_EQ(notes(), "h");
}

TEST_F(RequirementsTest, AButtonIsWatchedWhilePressedAndFingersReachItsCanvasMeanwhile) {
    openWith({thing("Panel", {0, GROUND_Y}, controllerOf(watchAs("down", R"({"UiButtonPressedStateRequirement": {
                                                       "button": "Canvas/Button", "state": true}})")),
                    R"("children": {"Canvas": {"RayCaster": {}, "children": {"Button": {"UIButton": {}}}}},)")});
    const Handle<RayCaster> caster = sceneObject("Canvas").component<RayCaster>();
    // The list of casters is read anew on each call, so the same lambda can answer before and
    // after the panel is destroyed.
    const auto reached = [&] { return Contains(commonArgs().initParameters->graphicRaycastersForUI.value(), caster); };
    EXPECT_TRUE(reached());
    // The press handlers are called directly, so the test does not depend on a finger hitting the
    // button.
    PressHandler& button = *sceneObject("Button").component<UIButton>();
    button.onPointerDown({});
    EXPECT_EQ(notes(), "down");
    button.onPointerUp({});
    EXPECT_EQ(notes(), "DOWN");
    // Destroying the panel must also take its caster out of the shared list, or the list would go
    // on naming a canvas that is gone.
    destroy(object("Panel"));
    EXPECT_FALSE(reached());
}

TEST_F(RequirementsTest, AnotherObjectsSwitchAndASpecialPlaceAreWatched) {
    const std::vector<std::string> cases{
        R"({"IsOtherToggleableEnabledRequirement": {"toggleClickableForwarder": "../Switch"}})",
        R"({"IsOtherToggleableEnabledRequirement": {"toggleClickableForwarder": "../Switch", "invert": true}})",
        R"("SpecialLocationRequirement")",
        R"({"SpecialLocationRequirement": {"maybeLocation": "GravityChamber"}})",
    };
    std::string children;
    const std::string properties = flagged("Seen", cases, children);
    openWith({thing("Switch", {3, GROUND_Y}, R"("ToggleClickable": {})", R"("ToggleClickableForwarder": {},)"),
              thing("Lamp", {0, GROUND_Y}, properties, format(R"("children": {{{}}},)", children))});
    // The bare location requirement holds while the lamp is in no special place. With the switch
    // off this gives 0110.
    std::string seen = flags("Seen", cases.size());
    // The returned task is not awaited and no frame is stepped before the flags are read, so the
    // lamp's states must follow the switch within this call.
    property<ToggleClickable>("Switch").ChangeStateTo(true, commonArgs(), false, false).forget();
    seen += " " + flags("Seen", cases.size());
    // Writing the observed value is enough to put the lamp in the chamber. The bare location case
    // ends and the GravityChamber case begins, so 1010 becomes 1001.
    object("Lamp").maybeSpecialLocationRx().setValue(ItemPositionRuntime(SceneObjectId{"Chamber"}));
    seen += " " + flags("Seen", cases.size());
    EXPECT_EQ(seen, "0110 1010 1001");
}

TEST_F(RequirementsTest, AnotherObjectsSwitchThatIsGoneBeforeItIsAskedAboutIsOff) {
    const std::string on = R"("IsToggleableEnabledRequirement")";
    // Yields two requirements that must both hold: the lamp's own toggle, and the other object's
    // in plain or inverted form. The lamp stays off until the switch has been destroyed, so
    // neither pair can hold before then.
    const auto other = [&](bool invert) {
        return format(
            R"({}, {{"IsOtherToggleableEnabledRequirement": {{"toggleClickableForwarder": "../Switch", "invert": {}}}}})",
            on, invert);
    };
    openWith({thing("Switch", {3, GROUND_Y}, R"("ToggleClickable": {})", R"("ToggleClickableForwarder": {},)"),
              thing("Lamp", {0, GROUND_Y},
                    R"("ToggleClickable": {}, )" +
                        controllerOf(watchAs("both", other(false)) + "," + watchAs("alone", other(true)) + "," +
                                     watchAs("lamp", on)))});
    destroy(object("Switch"));
    property<ToggleClickable>("Lamp").ChangeStateTo(true, commonArgs(), false, false).forget();
    // A switch that is gone counts as off, so the inverted form holds and "both" is not noted.
    EXPECT_EQ(notes(), "alone lamp");
    reopen();
    // The lamp's toggle survives reopening, so its requirements hold from the start and are noted
    // at once.
    EXPECT_EQ(notes(), "alone! lamp!");
    property<ToggleClickable>("Lamp").ChangeStateTo(false, commonArgs(), false, false).forget();
    EXPECT_EQ(notes(), "ALONE LAMP");
}

TEST_F(RequirementsTest, WhatAStateNamesThatIsGoneBeforeItIsAskedAboutIsAtRest) {
    const std::string on = R"("IsToggleableEnabledRequirement")";
    const auto andOn = [&](std::string_view requirement) { return format("{}, {}", on, requirement); };
    // Each entry is phrased to hold for a part at rest: a tween that is not playing, a button that
    // is not pressed, and a counter below its threshold. The lamp's toggle in front keeps them
    // from holding until the parts are gone.
    const std::vector<std::pair<std::string, std::string>> watched{
        {"tween", andOn(R"({"IsFlowTweenPlayingRequirement": {"flowTweenManager": "Tween"}})")},
        {"button", andOn(R"({"UiButtonPressedStateRequirement": {"button": "Canvas/Button"}})")},
        {"counter", andOn(R"({"DraggableTriggerCountRequirement": {"draggableTriggerCounter": "Inside",
                                                                   "trueWhen": "LessThan"}})")},
    };
    std::string states;
    for (const auto& [text, requirement] : watched) {
        // The comma after the last entry is needed here, because the lamp's own watch is appended
        // behind the list.
        states += watchAs(text, requirement) + ",";
    }
    openWith({thing("Lamp", {0, GROUND_Y}, R"("ToggleClickable": {}, )" + controllerOf(states + watchAs("lamp", on)),
                    R"("children": {"Tween": {"FlowTweenManagerV2": []}, "Inside": {"DraggableTriggerCounter": {}},
                                    "Canvas": {"RayCaster": {}, "children": {"Button": {"UIButton": {}}}}},)")});
    for (const char* part : {"Tween", "Inside", "Button"}) {
        sceneObject(part).destroy();
    }
    step(2);
    property<ToggleClickable>("Lamp").ChangeStateTo(true, commonArgs(), false, false).forget();
    // The plain lamp watch at the end shows that the toggle itself worked, so a word lacking
    // before it points to that part's requirement.
    EXPECT_EQ(notes(), "tween button counter lamp");
    property<ToggleClickable>("Lamp").ChangeStateTo(false, commonArgs(), false, false).forget();
    EXPECT_EQ(notes(), "TWEEN BUTTON COUNTER LAMP");
}

} // namespace
} // namespace dv::game
