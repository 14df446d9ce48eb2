// Tutorials in a location: what a step locks, how a drop falls back to the step before, and that nothing stays locked
// once the location has been left.

#include "engine/assets/asset_catalogue.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/input_manager.h"
#include "game/objects/touch_result.h"
#include "game/saving/spawning.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/tutorials/manager.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game::tutorials {
namespace {

/// Pick up the cup, and only the cup, which the first step keeps the camera still for. Carrying it moves a flag, and
/// letting it go moves the flag again.
constexpr auto GUIDE = R"(
"GameController": {"tutorials": ["Guide"]},
"children": {"Guide": {"TutorialBehavior": {
  "tutorialIdentifier": "guide",
  "states": [
    {
      "conditions": [
        {"CheckLocation": {"location": {"case": "InGame"}}},
        {"ItemStateExists": {"itemFilter": {"objectIds": [{"address": "cup"}]}, "copyLocationTo": "Object1"}},
        {"Not": {"PickedUpItem": {"itemFilter": {"objectIds": [{"address": "cup"}]}}}}
      ],
      "disableCameraScroll": true,
      "draggableWhitelist": [{"objectIdentifier": "Object1", "case": "ObjectIdentifier"}],
      "interactableWhitelist": [{"itemFilter": {"objectIds": [{"address": "cup"}]}, "case": "ItemFilter"}]
    },
    {
      "conditions": [
        {"CheckLocation": {"location": {"case": "InGame"}}},
        {"PickedUpItem": {"itemFilter": {"objectIds": [{"address": "cup"}]}, "copyLocationTo": "Object1"}}
      ],
      "onStart": [{"SetLocalPosition": {"target": "Flag", "x": 1}}],
      "onEnd": [{"SetLocalPosition": {"target": "Flag", "x": 2}}],
      "draggableWhitelist": [{"objectIdentifier": "Object1", "case": "ObjectIdentifier"}]
    }
  ]
}}, "Flag": {}})";

/// A helper that grows in over a fifth of a second, attached to the cup's marked part.
constexpr auto HELPER = R"(
"GameController": {"tutorials": ["Guide"]},
"children": {"Guide": {"TutorialBehavior": {
  "tutorialIdentifier": "guide",
  "states": [{
    "conditions": [
      {"CheckLocation": {"location": {"case": "InGame"}}},
      {"ItemStateExists": {"itemFilter": {"objectIds": [{"address": "cup"}]}, "copyLocationTo": "Object1"}}
    ],
    "instantiateObjects": [{
      "templateWithAppearAnimation": "@helper",
      "targetPoint": {"objectIdentifier": {"identifier": "Object1", "offset": [0, 1, 0]}, "case": "ObjectIdentifier"}
    }]
  }]
}}})";

/// Wait for the cup to go: its destruction completes the tutorial.
constexpr auto UNTIL_GONE = R"(
"GameController": {"tutorials": ["Guide"]},
"children": {"Guide": {"TutorialBehavior": {
  "tutorialIdentifier": "guide",
  "states": [
    {"conditions": [
      {"CheckLocation": {"location": {"case": "InGame"}}},
      {"ItemStateExists": {"itemFilter": {"objectIds": [{"address": "cup"}]}, "copyLocationTo": "Object1"}},
      {"NotItemAboutToBeDestroyed": {"condition": {"ItemAboutToBeDestroyed": {"itemFilter": {"objectIds": [{"address": "cup"}]}}}}}
    ]},
    {"conditions": [
      {"CheckLocation": {"location": {"case": "InGame"}}},
      {"ItemAboutToBeDestroyed": {"itemFilter": {"objectIds": [{"address": "cup"}]}}}
    ], "finishThisTutorial": true}
  ]
}}})";

/// The cup and the ball remembered together, which the camera comes to the middle of, with holes and arrows towards a
/// slot that holds nothing, and a marker that follows a part of the interface.
constexpr auto REMEMBERED = R"(
"GameController": {"tutorials": ["Guide"]},
"children": {
  "Guide": {"TutorialBehavior": {
    "tutorialIdentifier": "guide",
    "states": [{
      "conditions": [
        {"CheckLocation": {"location": {"case": "InGame"}}},
        {"ItemStateExists": {"itemFilter": {"objectIds": [{"address": "ball"}]}, "copyLocationTo": "Object1"}},
        {"ItemStateExists": {"itemFilter": {"objectIds": [{"address": "cup"}]}, "copyLocationTo": "Object1"}}
      ],
      "exitStateIfConditionsNotMet": false,
      "scrollToMiddleOfObjects": true,
      "overlayCutouts": [
        {"cutouts": "Overlay/Holes", "firstPoint": {"objectIdentifier": {"identifier": "Object1"}, "case": "ObjectIdentifier"}},
        {"cutouts": "Overlay/Holes",
         "firstPoint": {"objectIdentifier": {"identifier": "Object1"}, "case": "ObjectIdentifier"},
         "maybeSecondPoint": {"objectIdentifier": {"identifier": "Object2"}, "case": "ObjectIdentifier"}}
      ],
      "overlayArrows": [{
        "arrows": "Overlay/Arrows",
        "firstPoint": {"objectIdentifier": {"identifier": "Object1"}, "case": "ObjectIdentifier"},
        "secondPoint": {"objectIdentifier": {"identifier": "Object2"}, "case": "ObjectIdentifier"}
      }],
      "mimicPositions": {
        "mimicPositions": [
          [{"screenSpaceRect": {"transformToSamplePositionFrom": "Overlay/Target"}, "case": "ScreenSpaceRect"}, []],
          [{"screenSpaceRect": {"transformToSamplePositionFrom": "Overlay/Target"}, "case": "ScreenSpaceRect"},
           ["Overlay/Gone", "Overlay/Marker"]]
        ],
        "canvas": "Overlay"
      },
      "onEndForObject": [
        ["Object1", [{"ChangeLocalScaleOverTime": {"scaleAtStart": 1, "scaleAtEnd": 2, "duration": 0}}]],
        ["Object2", [{"ChangeLocalScaleOverTime": {"scaleAtStart": 1, "scaleAtEnd": 3, "duration": 0}}]]
      ]
    }]
  }},
  "Overlay": {
    "UiRect": {"anchor": "Fill"}, "Canvas": {}, "RayCaster": {},
    "children": {
      "Holes": {
        "active": false, "UiRect": {"anchor": "Fill"},
        "OverlayCutouts": {"cutoutTemplate": "Hole", "overlayImage": "Dim", "raycaster": "..", "canvas": ".."},
        "children": {
          "Dim": {"UiRect": {"anchor": "Fill"}, "OverlayCutoutsImage": {}},
          "Hole": {"UiRect": {"anchor": "BottomLeft", "pivot": 0.5, "size": 100}, "UiImage": {"touchTarget": false}}
        }
      },
      "Arrows": {
        "active": false, "UiRect": {"anchor": "Fill"},
        "OverlayArrows": {"template": "Arrow", "canvas": ".."},
        "children": {"Arrow": {"UiRect": {"anchor": "BottomLeft", "pivot": 0.5, "size": [120, 60]}, "UiImage": {}}}
      },
      "Target": {"UiRect": {"anchor": "BottomLeft", "position": [300, 200], "size": 10}},
      "Gone": {"UiRect": {"anchor": "BottomLeft", "size": 10}},
      "Marker": {"UiRect": {"anchor": "BottomLeft", "size": 10}}
    }
  }
})";

/// Wait for a tap on the lamp: it completes the tutorial.
constexpr auto UNTIL_TAPPED = R"(
"GameController": {"tutorials": ["Guide"]},
"children": {"Guide": {"TutorialBehavior": {
  "tutorialIdentifier": "guide",
  "states": [
    {"conditions": [
      {"CheckLocation": {"location": {"case": "InGame"}}},
      {"ItemStateExists": {"itemFilter": {"objectIds": [{"address": "lamp"}]}, "copyLocationTo": "Object1"}},
      {"NotClickedOnItem": {"condition": {"ClickedOnItem": {"itemFilter": {"objectIds": [{"address": "lamp"}]}}}}}
    ]},
    {"conditions": [
      {"CheckLocation": {"location": {"case": "InGame"}}},
      {"ClickedOnItem": {"itemFilter": {"objectIds": [{"address": "lamp"}]}}}
    ], "finishThisTutorial": true}
  ]
}}})";

// Opens a location whose members come from one of the texts above. A test sets locationMembers
// before open(), spawns the objects that the steps look for, and then waits for the manager's poll
// to choose a step. The manager is read through its state, and its effects through the objects,
// the camera, the overlay and the analytics events.
class TutorialsInGameTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The texts above name this asset as their tutorialIdentifier.
        addFile("guide.asset.json", R"({"TutorialId": {"prefValName": "guide"}})");
        // The cup and the ball extend the same toy, so a difference in how a step treats them
        // comes from the address it filters by or the slot it fills.
        addTemplate("cup", R"({"extends": "test/toy"})");
        addTemplate("ball", R"({"extends": "test/toy"})");
        // The target names a child, Hold, which stands half a unit to the side of the cup's own
        // origin, so a helper attached to the part can be told from one attached to the cup.
        addTemplate("marked_cup",
                    R"({"extends": "test/toy", "TutorialBehaviorInstantiateObjectTarget": {"target": "Hold"},
                                      "children": {"Hold": {"position": [0.5, 0]}}})");
        // The growth is linear, so halfway through, at 0.1 seconds, the scale is 0.5. The helper
        // test relies on this when it looks at the shrinking in the middle.
        addTemplate("helper", R"({"FlowTweenManagerV2": {"timeline": [
                                    {"LocalScale": {"target": ".", "start": 0, "end": 1, "duration": 0.2, "ease": "Linear"}}
                                  ]}})");
    }

    TutorialManager& manager() const { return *tutorialManager().as<TutorialManager>(); }

    // No active tutorial gives None, which keeps it apart from step 0.
    Option<int> activeIndex() const {
        const auto& active = manager().state().activeTutorial;
        return active ? Some(active->index) : None;
    }

    SceneObject& overlayPart(std::string_view name) const { return *sceneObject("Overlay").find(name); }

    // Asks about the manager's own key only. A block under another key, such as the one the first
    // test puts on the ball, does not count here.
    bool blocked(std::string_view name) const {
        return property<IDraggable>(name).IsDraggingBlockedBy(TutorialManager::BLOCKING_KEY);
    }
};

// Goes through the two steps of GUIDE and back: the cup lies, is carried, and is dropped. The two
// conditions on PickedUpItem are opposites, so as long as the cup exists one of the two steps
// holds.
TEST_F(TutorialsInGameTest, AStepLocksWhatItDoesNotListAndAnEarlyDropFallsBack) {
    locationMembers = GUIDE;
    open();
    spawn("cup", {-2, GROUND_Y});
    spawn("ball", {2, GROUND_Y});
    // A second block, set before the tutorial adds its own, so that the end of the test can show
    // that only the tutorial's key is lifted.
    property<IDraggable>("ball").Disable("Other");
    // Long enough for a poll to come round after the objects have been spawned; the step cannot be
    // chosen before the cup exists.
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));
    // The cup is free to be dragged because the condition ItemStateExists stored it in Object1,
    // the slot that the whitelist names. The ball is in no slot and so is blocked.
    EXPECT_TRUE(blocked("ball"));
    EXPECT_FALSE(blocked("cup"));
    EXPECT_TRUE(object("ball").AreInteractionsBlockedBy(TutorialManager::BLOCKING_KEY));
    EXPECT_FALSE(object("cup").AreInteractionsBlockedBy(TutorialManager::BLOCKING_KEY));
    EXPECT_FALSE(commonArgs().cameraController().interactable);

    // Picking the cup up is the next step within a poll; the camera may move again.
    player.down(0, screen(object("cup").position2D() + Vector2(0, 0.5f)));
    // The move turns the press into a drag, which is what PickedUpItem waits for.
    player.move(0, screen({-1, 0}));
    stepSeconds(0.15f);
    ASSERT_EQ(activeIndex(), Some(1));
    EXPECT_TRUE(commonArgs().cameraController().interactable);
    // The second step has a whitelist for dragging but none for interactions. Without a list
    // nothing is locked, so the ball can be used again while it still cannot be dragged.
    EXPECT_FALSE(object("ball").AreInteractionsBlockedBy(TutorialManager::BLOCKING_KEY));
    EXPECT_TRUE(blocked("ball"));
    // A hand-over to another step sends the start event too: one for step 0 and one for step 1.
    EXPECT_EQ(test::analyticsEvents("Tutorial_start").size(), 2U);
    EXPECT_EQ(sceneObject("Flag").transform().localPosition().x, 1);

    // Dropping it anywhere goes back to the first step.
    player.up(0);
    stepSeconds(0.15f);
    EXPECT_EQ(activeIndex(), Some(0));
    // The value 2 comes from the second step's onEnd, so the fallback ended that step properly and
    // did not just choose the first one again.
    EXPECT_EQ(sceneObject("Flag").transform().localPosition().x, 2);

    // The block of another key stays when the tutorial's goes.
    manager().Remove(*sceneObject("Guide").component<TutorialBehavior>());
    EXPECT_EQ(activeIndex(), None);
    EXPECT_FALSE(blocked("ball"));
    EXPECT_TRUE(property<IDraggable>("ball").IsDraggingBlockedBy("Other"));
}

TEST_F(TutorialsInGameTest, LeavingInTheMiddleLeavesNoLockInTheNextVisit) {
    locationMembers = GUIDE;
    open();
    spawn("cup", {-2, GROUND_Y});
    spawn("ball", {2, GROUND_Y});
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));
    // The lock has to be there before leaving, or finding none afterwards would prove nothing.
    ASSERT_TRUE(blocked("ball"));

    // The next visit has no tutorial of its own, so a lock found there could only be left over
    // from this one.
    locationMembers = "";
    reopen();
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(), None);
    EXPECT_TRUE(manager().tutorials().empty());
    EXPECT_FALSE(blocked("ball"));
    EXPECT_TRUE(commonArgs().cameraController().interactable);
    // The manager knows the new location, so its empty list does not come from being outside a
    // game.
    EXPECT_NE(manager().location().inGame(), nullptr);
}

TEST_F(TutorialsInGameTest, DestroyingTheObjectItWaitsForCompletesTheTutorialOnce) {
    locationMembers = UNTIL_GONE;
    open();
    spawn("cup", {-2, GROUND_Y});
    spawn("ball", {2, GROUND_Y});
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));

    // Another object going changes nothing.
    Spawning::Destroy(object("ball"), resolver(), Spawning::DeletePurpose::Destroy);
    // The condition filters by the cup's address, so the ball's destruction does not match it and
    // the first step goes on holding.
    step();
    EXPECT_EQ(activeIndex(), Some(0));

    Spawning::Destroy(object("cup"), resolver(), Spawning::DeletePurpose::Destroy);
    // There is no step between the destruction and this check: the second state is chosen and
    // finishes the tutorial inside the call to Destroy, while the cup is still about to go.
    EXPECT_EQ(activeIndex(), None);
    EXPECT_EQ(sceneObject("Guide").component<TutorialBehavior>()->timesTutorialWasShown(), 1);
    EXPECT_EQ(test::analyticsEvents("Tutorial_complete").size(), 1U);
    // A further poll does not bring the tutorial back, since its first step needs a cup that
    // exists.
    stepSeconds(0.6f);
    EXPECT_EQ(activeIndex(), None);
}

TEST_F(TutorialsInGameTest, OnlyATouchAndNotTheCheckOfItsTapAtTheLiftTellsOfIt) {
    addTemplate("lamp", R"({"extends": "test/thing", "InteractableObjectHolder": {"addressType": "SpawnableObjectId",
                                            "interactableObject": {"properties": {"Clickable": {}}}}})");
    locationMembers = UNTIL_TAPPED;
    open();
    const auto spawned = Spawning::Spawn(Vector3(0, GROUND_Y, 0), {"lamp"}, commonArgs(), {.fall = false});
    ASSERT_TRUE(spawned);
    InteractableObjectBaseInit& lamp = spawned->interactableInit();
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));

    // The click handler is called directly, without a finger on the screen, so it is given an
    // input manager made just for this test.
    const auto input =
        makeOwned<InputManager>(commonArgs().cameraController().MainCamera(), IVal<bool>(), IVal<bool>());
    // The two calls differ in doSideEffects alone, so whatever differs in the outcome comes from
    // that flag.
    const auto probe = [&](bool doSideEffects) {
        return lamp.TryHandleClickInternal(
            {{}, commonArgs(), {}, lamp.sceneObject().requireComponent<TriggerForwarder>(), 0, *input, doSideEffects});
    };
    // The check reports that the lamp would take the click, just as the real touch does further
    // down. Only the tutorial must not hear of it.
    ASSERT_TRUE(probe(false));
    EXPECT_EQ(activeIndex(), Some(0)) << "A check at the lift changes nothing";
    EXPECT_TRUE(test::analyticsEvents("Tutorial_complete").empty());

    ASSERT_TRUE(probe(true));
    // Read without a step in between, because the tutorial completes inside the click itself.
    EXPECT_EQ(activeIndex(), None);
    EXPECT_EQ(test::analyticsEvents("Tutorial_complete").size(), 1U);
}

TEST_F(TutorialsInGameTest, AHelperGrowsOnTheMarkedPartAndShrinksAwayWhenTheStepEnds) {
    locationMembers = HELPER;
    // Replaces the plain cup of the set-up before anything is spawned. The name stays cup, so the
    // step's filter by address still finds it, while the object now has the marked part.
    addTemplate("cup", R"({"extends": "marked_cup"})");
    open();
    spawn("cup", {-2, GROUND_Y});
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));
    SceneObject& hold = *object("cup").sceneObject().find("Hold");
    // Hold has no children in the template, so the one found here is the helper. The assertion
    // also guards the access to child 0 below.
    ASSERT_EQ(hold.childCount(), 1);
    SceneObject& helper = hold.child(0);
    // The offset is counted from the marked part, not from the cup: Hold's own 0.5 to the side
    // does not appear in it.
    EXPECT_EQ(helper.transform().localPosition(), Vector3(0, 1, 0));
    // Longer than the whole growth of 0.2 seconds, so the helper is full-sized however late in the
    // first wait it appeared.
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(helper.transform().localScale().x, 1);

    // The step ends at once; the helper shrinks back from its end and then goes.
    manager().Remove(*sceneObject("Guide").component<TutorialBehavior>());
    // Half of the 0.2 seconds. The scale should be near 0.5, and the loose bounds leave room for
    // where the frames fall.
    stepSeconds(0.1f);
    EXPECT_LT(helper.transform().localScale().x, 1);
    EXPECT_GT(helper.transform().localScale().x, 0);
    // Now 0.4 seconds have passed since the step ended, twice what the shrinking takes. The helper
    // is destroyed by then, so its reference must not be used any more; only Hold is asked.
    stepSeconds(0.3f);
    EXPECT_EQ(hold.childCount(), 0);
}

TEST_F(TutorialsInGameTest, WhatIsGoneOrWasNeverThereIsLeftOut) {
    locationMembers = REMEMBERED;
    open();
    spawn("cup", {-2, GROUND_Y});
    // With the cup at -2 and the ball at 6, the middle that the camera must reach is (-2 + 6) / 2
    // = 2, which is the place of neither object.
    spawn("ball", {6, GROUND_Y});
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));
    // The camera comes to the middle of what the step remembered.
    EXPECT_TRUE(
        stepUntil([&] { return std::abs(commonArgs().cameraController().transform().position().x - 2) < 0.01f; }));
    // Object1 holds two objects, so the first cutout entry makes two holes. The second entry also
    // needs a point from Object2, which is empty, and adds none: 2 + 0 = 2.
    const OverlayCutouts& holes = *overlayPart("Holes").component<OverlayCutouts>();
    // A slot that holds nothing gives the first points no partner: those entries show nothing.
    EXPECT_EQ(holes.overlays().size(), 2U);
    EXPECT_TRUE(overlayPart("Arrows").component<OverlayArrows>()->overlays().empty());
    // A followed part of the interface that is gone is passed over; the others still follow.
    const Vector2 target(overlayPart("Target").component<UiRect>()->transform().position());
    // Gone stands before Marker in the same list, so the marker is reached only if the missing
    // part is skipped and does not end the loop.
    overlayPart("Gone").destroy();
    step(2);
    EXPECT_EQ(Vector2(overlayPart("Marker").component<UiRect>()->anchoredPosition()), target);

    // The cup goes: its hole goes with it, and when the step ends only the ball is told, without a word of the cup.
    Spawning::Destroy(object("cup"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    step(2);
    // The ball's hole is left. The step itself goes on although the cup's condition no longer
    // holds, because exitStateIfConditionsNotMet is false.
    EXPECT_EQ(holes.overlays().size(), 1U);
    // Kept in a reference because removing the tutorial leaves the component alive, and the same
    // one is added again below.
    TutorialBehavior& guide = *sceneObject("Guide").component<TutorialBehavior>();
    manager().Remove(guide);
    EXPECT_EQ(activeIndex(), None);
    EXPECT_TRUE(holes.overlays().empty());
    step(2);
    // The scale tells which slot's actions ran: Object1 ends at 2 and Object2 would end at 3. The
    // duration is 0, so the steps above are enough for it to finish.
    EXPECT_FLOAT_EQ(object("ball").transform().localScale().x, 2);
    // A slot that never held anything is the step's fault, and is said so.
    EXPECT_EQ(log.take("has onEndForObject for key Object2 but no objects are stored"), 1);

    // When everything that a slot remembered has gone, the step ends without a word.
    Spawning::Destroy(object("ball"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    // New objects under the old names, so the step can fill Object1 afresh when the tutorial is
    // added again.
    spawn("cup", {-2, GROUND_Y});
    spawn("ball", {2, GROUND_Y});
    // Removal is not completion: no state here finishes the tutorial, so it may start once more.
    manager().Add(guide);
    stepSeconds(0.6f);
    ASSERT_EQ(activeIndex(), Some(0));
    Spawning::Destroy(object("cup"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    Spawning::Destroy(object("ball"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    step(2);
    manager().Remove(guide);
    // The earlier message was taken out of the log above, so this one belongs to the second end of
    // the step.
    EXPECT_EQ(log.take("has onEndForObject for key Object2"), 1);
    // Object1 did hold objects during this run. A slot emptied by destruction is passed over
    // silently, unlike one that was never filled.
    EXPECT_EQ(log.take("has onEndForObject for key Object1"), 0);
}

TEST_F(TutorialsInGameTest, AHelperForAnObjectThatHasGoneIsLeftOutQuietly) {
    // No tutorial is placed in this location. The helper's data is built by hand and set up
    // directly, so the storage can be given exactly the state under test.
    open();
    spawn("cup", {-2, GROUND_Y});
    InstantiateObjectData helper;
    helper._templateWithAppearAnimation = assets().load<SceneObject>("helper")->component<kit::FlowTweenManagerV2>();
    // The identifier within the target point is left at its default, which the message expected at
    // the end shows to be Object1.
    helper._targetPoint._case = CutoutPointLocation::Case::ObjectIdentifier;
    LocationsStorage storage;
    // The cup is stored while it is alive and destroyed afterwards. The order matters: the slot
    // must count as filled and yet lead to nothing.
    storage.Add(&object("cup"), ObjectIdentifier::Object1);
    Spawning::Destroy(object("cup"), resolver(), Spawning::DeletePurpose::Destroy, 0);
    step();
    DisposableTracker tracker;
    helper.Setup(manager().location(), tracker, storage);
    // Setup with the vanished cup logs no error. Taking the errors here also leaves the log clear
    // for the call below, which must report one.
    EXPECT_TRUE(log.takeErrors().empty());
    // A slot that never held anything is a fault of the step, and is said so.
    helper.Setup(manager().location(), tracker, LocationsStorage());
    EXPECT_EQ(log.take("Could not find object identifier Object1"), 1);
    tracker.Dispose();
}

} // namespace
} // namespace dv::game::tutorials
