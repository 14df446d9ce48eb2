#include "engine/scene/transform.h"
#include "engine/storage/preferences.h"
#include "engine/ui/scroll_view.h"
#include "game/characters/character.h"
#include "game/consumers/object_consumer.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/drawer/character_selection.h"
#include "game/drawer/drawer_settings.h"
#include "game/emotions/body_emotions.h"
#include "game/hud/ui_manager.h"
#include "game/location/game_controller.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "game/transporter/transporter.h"
#include "kit/buttons/ui_button.h"
#include "services/analytics/analytics.h"
#include "services/popups/popup_manager.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr float IN_DRAWER_Y = -2.6f;
constexpr float ABOVE_DRAWER_Y = 1;

class DrawerTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        for (const char* file : {"CharacterSelection", "Transporter"}) {
            addFile(format("resources/DefaultSaveFiles/{}.json", file), R"({"saveDatas": []})");
        }
        for (const char* name : {"a", "b", "c"}) {
            addTemplate(name, objectWith("test/toy",
                                         R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]},
                "SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Top"})",
                                         R"("children": {"Top": {"position": [0, 1]}})"));
        }
    }

    CharacterSelectionInit& drawer() const { return commonArgs().uiManager->characterSelection(); }
    bool isOpen() const { return sceneObject("Drawer").transform().position().y > -3.7f; }
    void toggle() {
        stepSeconds(0.6f);
        tap("DrawerButton");
        stepSeconds(0.6f);
    }
    std::vector<std::string> row() const {
        std::vector<std::string> names;
        for (const DrawerItem& item : drawer().selectedTabRx().value()->items()) {
            names.push_back(item.root->name());
        }
        return names;
    }
    /// Picks it up while the drawer is shut, since the open one covers the ground.
    void putIn(const std::string& name, float x) {
        player.down(0, name);
        step(15);
        player.move(0, screen({x, ABOVE_DRAWER_Y}));
        commonArgs().uiManager->OpenCharacterSelection();
        stepSeconds(0.6f);
        player.move(0, screen({x, IN_DRAWER_Y}));
        stepSeconds(0.5f);
        player.up(0);
        stepSeconds(1);
        toggle();
    }
    /// Opens a location whose station's wagon waits in the middle of the ground, once it has driven in.
    void openTheStation() {
        locationMembers = R"("GameController": {"transporterForwarder": "Transporter"})";
        open(R"({"Transporter": {"extends": "transporter/station", "position": [0, -2.2]}})");
        stepSeconds(2.5f);
    }
    /// Brings one out beside the wagon and lets it go on the wagon's bed.
    void loadOnTheWagon(const std::string& name) {
        spawn(name, {-5, GROUND_Y});
        drag(name, {0, 1});
    }
};

TEST_F(DrawerTest, ThingsGoWhereTheyAreDroppedAndComeOutAtFullSize) {
    open("{}");
    spawn("a", {-4, GROUND_Y});
    spawn("b", {-2, GROUND_Y});
    spawn("c", {3, GROUND_Y});
    putIn("a", 4);
    putIn("b", -4);
    putIn("c", 0.4f);
    EXPECT_THAT(row(), ElementsAre("b", "c", "a"));
    EXPECT_FALSE(object("a").sceneObject().isActiveInHierarchy());
    EXPECT_EQ(analyticsEvents("snap").size(), 3U);

    relaunch();
    toggle();
    EXPECT_THAT(row(), ElementsAre("b", "c", "a"));
    EXPECT_NEAR(object("c").position2D().x, 0, 0.2);
    EXPECT_LT(object("c").transform().localScale().y, 0.9f);
    drag("c", {4, ABOVE_DRAWER_Y});
    stepSeconds(1);
    EXPECT_THAT(row(), ElementsAre("b", "a"));
    EXPECT_TRUE(object("c").IsSnappedToSurface());
    EXPECT_FLOAT_EQ(object("c").transform().lossyScale().y, 1);

    tap("Tab_things");
    EXPECT_TRUE(row().empty());
    EXPECT_FALSE(object("a").sceneObject().isActiveInHierarchy());
}

TEST_F(DrawerTest, ARiderComesAlongIntoTheSharedFileAndASceneObjectStaysOut) {
    open(format(R"({{"Chair": {}}})", objectWith("test/thing", R"("Draggable": {})", R"("position": [4, -2.5])")));
    spawn("a", {-4, GROUND_Y});
    spawn("b", {-2, GROUND_Y});
    dragOnto("b", "a");
    putIn("a", 0);
    putIn("Chair", 3);
    EXPECT_THAT(row(), ElementsAre("a"));
    EXPECT_TRUE(object("Chair").IsSnappedToSurface());

    reopen();
    EXPECT_THAT(savedText("CharacterSelection"),
                AllOf(HasSubstr(R"("tab")"), HasSubstr(R"("lpos")"), Not(HasSubstr(R"("pos")"))));
    toggle();
    drag("a", {-3, ABOVE_DRAWER_Y});
    EXPECT_EQ(holderObjectOf(object("b")).get(), &object("a"));
    EXPECT_FALSE(object("b").hasSpecialLocation());
    EXPECT_FALSE(object("b").shouldBlockInteractions());
}

// A piece of the location that rides a toy into the drawer falls off it whole, with the parts of its group on it: a
// part was once let fall on its own after it, and lay on the ground as a thing of its own where the stand held it, so
// that the next load took it off the ground and it fell out of the stand.
TEST_F(DrawerTest, APieceOfTheLocationOnARiderFallsOffWithItsParts) {
    open(format(R"({{"Stand": {}}})",
                objectWith("test/thing", R"("Draggable": {},
                    "Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]},
                    "ObjectGroup": {"baseObjects": ["Hook"], "shouldSnapToSurfaces": true})",
                           R"("position": [4, -2.5], "children": {"Hook": {"extends": "things/part",
                    "position": [0.3, 2], "BoxCollider": {"size": [0.4, 0.4]}}})")));
    spawn("a", {-4, GROUND_Y});
    dragOnto("Stand", "a");
    ASSERT_EQ(holderObjectOf(object("Stand")).get(), &object("a"));
    putIn("a", 0);
    EXPECT_THAT(row(), ElementsAre("a"));
    settle();
    const auto onGround = [&](const std::string& name) {
        const Handle<ISurface> under = object(name).IsSnappedToSurface();
        return under && under->GetInit().name() == "Ground";
    };
    EXPECT_TRUE(onGround("Stand"));
    EXPECT_FALSE(object("Hook").IsSnappedToSurface());
    EXPECT_EQ(object("Hook").transform().parent(), &object("Stand").transform());
    const Vector2 hookOnStand = object("Hook").position2D() - object("Stand").position2D();
    EXPECT_NEAR(hookOnStand.x, 0.3f, 0.01f);
    EXPECT_NEAR(hookOnStand.y, 2, 0.01f);

    reopen();
    EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
    EXPECT_TRUE(onGround("Stand"));
    EXPECT_FALSE(object("Hook").IsSnappedToSurface());
    EXPECT_NEAR(object("Hook").position2D().y - object("Stand").position2D().y, 2, 0.01f);
}

// A gravity chamber whose area the drawer lies in takes in what leaves it and lets go of all that is on it: what is
// carried must be out before what carries it, or a thing still nested on another is let go.
TEST_F(DrawerTest, WhatAThingCarriesLeavesTheDrawerBeforeItFromTheTopDown) {
    open("{}");
    spawn("a", {-4, GROUND_Y});
    spawn("b", {-2, GROUND_Y});
    spawn("c", {0, GROUND_Y});
    dragOnto("b", "a");
    dragOnto("c", "b");
    putIn("a", 0);
    ASSERT_THAT(row(), ElementsAre("a"));
    std::vector<std::string> leaving;
    for (const std::string name : {"a", "b", "c"}) {
        object(name).maybeSpecialLocationRx().Subscribe(object(name).sceneObjectTracker(),
                                                        [&leaving, name](const Option<ItemPositionRuntime>& place) {
                                                            if (!place) {
                                                                leaving.push_back(name);
                                                            }
                                                        });
    }
    toggle();
    drag("a", {-3, ABOVE_DRAWER_Y});
    EXPECT_THAT(leaving, ElementsAre("c", "b", "a"));
    EXPECT_EQ(holderObjectOf(object("c")).get(), &object("b"));
}

/// A location dressed as the game dresses its characters. Its close logs that it missed an object, which is no concern
/// of these tests.
class DrawerWithPeopleTest : public DrawerTest {
protected:
    DrawerWithPeopleTest() { clothesSettingsAddress = "clothes/settings"; }

    void TearDown() override {
        DrawerTest::TearDown();
        log.take("objectBase is null!");
    }
};

// A piece of the location in the hand of a grown-up let go into the drawer may not come along: it leaves her hand and
// falls, both while her own landing is still being served, and lands on the ground once.
TEST_F(DrawerWithPeopleTest, APieceOfTheLocationInAHandFallsOutOnceAsSheIsLetGoIntoIt) {
    open(format(R"({{"Probe": {}}})", R"({"extends": "examination/probe", "position": [4, -2.5],
        "InteractableObjectHolder": {"addressType": "StaticObjectId"}})"));
    InteractableObjectBaseInit& person = spawn("characters/grown_up", {-3, GROUND_Y});
    InteractableObjectBaseInit& probe = object("Probe");
    SpineCharacter& character = *person.GetProperty<SpineCharacter>();
    character.emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *probe.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, character.handHeldSnapType());
    step(2);
    ASSERT_EQ(character.itemsInHands().size(), 1U);

    putIn("grown_up", 0);
    EXPECT_THAT(row(), ElementsAre("grown_up"));
    EXPECT_TRUE(character.itemsInHands().empty());
    EXPECT_FALSE(probe.hasSpecialLocation());
    EXPECT_EQ(probe.IsSnappedToSurface().get(), object("Ground").GetProperty<ISurface>().get());
    EXPECT_THAT(log.lines(LogT::Warning), ::testing::IsEmpty());
}

TEST_F(DrawerTest, ATapOnTheWorldShutsItButAPanDoesNotEvenAfterItChangedUnderAFinger) {
    open("{}");
    toggle();
    player.down(0, screen({0, 2}));
    commonArgs().uiManager->CloseCharacterSelection();
    player.up(0);
    stepSeconds(0.6f);
    toggle();

    player.drag(screen({2, 2}), screen({-2, 2}));
    stepSeconds(2);
    EXPECT_TRUE(isOpen());
    player.tap(Vector2(640, 600));
    stepSeconds(0.6f);
    EXPECT_FALSE(isOpen());
}

TEST_F(DrawerTest, ItsButtonsReportWhereTheyWerePressedAndAPopupShutsItAtOnceAndHidesItsButton) {
    open("{}");
    toggle();
    tap("Tab_things");
    const auto click = [](const std::string& item) {
        return Analytics::Parameters{{"item", item}, {"zone", "???"}, {"location", SCENE_ADDRESS}};
    };
    const auto clicks = analyticsEvents("click");
    ASSERT_EQ(clicks.size(), 2U);
    EXPECT_EQ(clicks[0].parameters, click("open_character_selection_menu"));
    EXPECT_EQ(clicks[1].parameters, click("things_tab"));

    PopupManager::Instance()->ShowPopup(PopupManager::PopupType::NoInternet).forget();
    step(2);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(sceneObject("DrawerButton").isActiveSelf());
    PopupManager::Instance()->CloseCurrentPopup();
    step(30);
    EXPECT_TRUE(sceneObject("DrawerButton").isActiveSelf());
    toggle();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(analyticsEvents("click").back().parameters, click("open_character_selection_menu"));

    // While a tutorial holds it, the button is disabled, and a tap on the world leaves the drawer open.
    const auto look = [this] { return sceneObject("DrawerButton").requireComponent<UIButton>().currentState(); };
    EXPECT_EQ(look(), UIButton::State::Normal);
    commonArgs().uiManager->drawerState().characterSelectionButtonEnabledRx.setValue(false);
    step(2);
    EXPECT_EQ(look(), UIButton::State::Disabled);
    player.tap(Vector2(640, 600));
    stepSeconds(0.6f);
    EXPECT_TRUE(isOpen());
}

TEST_F(DrawerTest, WhatIsLetGoJustAboveItUnderAShelfThatRefusesItFallsToTheGroundBehindIt) {
    open(format(R"({{"Shelf": {}}})",
                objectWith("test/table",
                           R"("Surface": {"banObjectsBySnapTypes": [{"DefaultHolderType": "snap/types/Small"}]})",
                           R"("position": [0, -0.9])")));
    spawn("a", {-4, GROUND_Y});
    player.down(0, "a");
    step(15);
    commonArgs().uiManager->OpenCharacterSelection();
    player.move(0, screen({0, -0.6f}));
    stepSeconds(0.6f);
    player.up(0);
    settle();
    EXPECT_FALSE(object("a").hasSpecialLocation());
    ASSERT_TRUE(object("a").IsSnappedToSurface());
    EXPECT_EQ(object("a").IsSnappedToSurface()->GetInit().name(), "Ground");
}

TEST_F(DrawerTest, ALongRowScrollsAndAnIndexBeyondItIsItsEnd) {
    open("{}");
    for (int count = 0; count < 20; ++count) {
        InteractableObjectBaseInit& item = spawn("a", {0, GROUND_Y});
        item.TrySurfaceUnsnap();
        drawer().selectedTabRx().value()->AddObject(item, Some<std::size_t>(99), 0);
    }
    toggle();
    player.drag(screen({3, -1.4f}), screen({-3, -1.4f}));
    const float scrolled = drawer().scrollRect().normalizedPosition().x;
    EXPECT_GT(scrolled, 0.3f);
    EXPECT_EQ(row().size(), 20U);

    // Each tab keeps its own place in its row.
    tap("Tab_things");
    EXPECT_EQ(drawer().scrollRect().normalizedPosition().x, 0);
    tap("Tab_people");
    EXPECT_FLOAT_EQ(drawer().scrollRect().normalizedPosition().x, scrolled);
}

TEST_F(DrawerTest, TheWagonDrivesInWithItsLoadAndStaysOnItsRoad) {
    openTheStation();
    EXPECT_TRUE(preferences().GetBool(TransporterInit::FIRST_TIME_PREF_KEY));
    loadOnTheWagon("a");
    drag("wagon", {6, -2});
    EXPECT_NEAR(object("wagon").position2D().x, 2.7, 0.05);
    EXPECT_NEAR(object("wagon").position2D().y, -2.2, 0.05);

    relaunch();
    const float start = object("a").position2D().x;
    stepSeconds(2.5f);
    EXPECT_GT(object("a").position2D().x, start + 0.3f);
    EXPECT_NEAR(object("wagon").position2D().x, 0, 0.05);
    EXPECT_EQ(objects("wagon").size(), 1U);
    EXPECT_THAT(savedText("Transporter"), HasSubstr(R"("a%)"));
}

// What a bin on the wagon has swallowed rides along in the wagon's file, and the bin gives it back after the ride.
TEST_F(DrawerTest, WhatABinOnTheWagonKeepsRidesWithIt) {
    addTemplate("bin", objectWith("test/toy", R"("ObjectConsumerV2": {"canConsumeFood": false,
                    "destructionBuffer": {"bufferSize": 2, "clickablePart": "Lid"}})",
                                  R"("children": {"Lid": {"position": [0, 1.1], "BoxCollider": {"size": [1, 0.4]},
                    "TriggerForwarder": {}, "ClickablePart": {}}})"));
    openTheStation();
    loadOnTheWagon("bin");
    ASSERT_TRUE(object("bin").IsSnappedToSurface());
    const Vector2 bin = object("bin").position2D();
    spawn("a", {-5, GROUND_Y});
    drag("a", bin + Vector2(0, 0.6f));
    stepSeconds(1);
    const auto kept = [&] { return property<ObjectConsumerV2>("bin").destructionBuffer()->bufferedObjects(); };
    ASSERT_EQ(kept().size(), 1u);

    relaunch();
    EXPECT_THAT(savedText("Transporter"), HasSubstr(R"("bin%)"));
    EXPECT_THAT(savedText("Transporter"), HasSubstr(R"("a%)"));
    EXPECT_THAT(savedText(), Not(HasSubstr(R"("a%)")));
    stepSeconds(2.5f);
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0]->name(), "a");
}

// A chair holds whoever sits in it and, apart from that, what lies on its seat: both ride the wagon with it, in the
// wagon's file and not the location's, and what lay on the seat lies there again after the ride.
TEST_F(DrawerTest, WhatLiesOnTheSeatOfAChairOnTheWagonRidesWithIt) {
    addTemplate("chair", objectWith("test/toy", R"("SnapperHolder": {"snapParent": "Seat",
                    "snapTypes": [{"DefaultHolderType": "snap/types/Hanging"}]}, "Surface": {})",
                                    R"("children": {"Seat": {"position": [0, 0.7]}, "Cushion": {"layer": 8,
                    "position": [0, 0.5], "BoxCollider": {"size": [1, 0.2]}, "SurfaceForwarder": {"holder": ".."}}})"));
    openTheStation();
    loadOnTheWagon("chair");
    ASSERT_TRUE(object("chair").IsSnappedToSurface());
    EXPECT_EQ(object("chair").IsSnappedToSurface()->GetInit().name(), "Bed");
    spawn("a", {-5, GROUND_Y});
    drag("a", object("chair").position2D() + Vector2(0, 0.9f));
    const auto onTheSeat = [&] {
        const Handle<ISurface> under = object("a").IsSnappedToSurface();
        return under && under->GetInit().name() == "chair";
    };
    ASSERT_TRUE(onTheSeat());
    const Vector2 onSeat = object("a").position2D() - object("chair").position2D();

    relaunch();
    EXPECT_THAT(savedText("Transporter"), HasSubstr(R"("chair%)"));
    EXPECT_THAT(savedText("Transporter"), HasSubstr(R"("a%)"));
    EXPECT_THAT(savedText(), Not(HasSubstr(R"("a%)")));
    stepSeconds(2.5f);
    EXPECT_EQ(objects("a").size(), 1U);
    EXPECT_TRUE(onTheSeat());
    const Vector2 after = object("a").position2D() - object("chair").position2D();
    EXPECT_NEAR(after.x, onSeat.x, 0.05f);
    EXPECT_NEAR(after.y, onSeat.y, 0.05f);
}

// What rides the wagon is in every location. A piece of this one's scene stays here, also on top of a toy.
TEST_F(DrawerTest, APieceOfTheLocationDoesNotRideTheWagon) {
    locationMembers = R"("GameController": {"transporterForwarder": "Transporter"})";
    // The station is part of a bigger group, as it is of its floor's in a location, and sorted with the ground as it
    // is there, so that its wagon is drawn by the depth of its road: unsorted, it was drawn behind the band that it
    // refuses, and the band then hid the bed from what is let go over it.
    open(
        R"({"Dock": {"extends": "test/thing", "position": [0, -2.5], "InteractableObjectHolder": {"interactableObject": {"properties": {
                 "ObjectGroup": {"baseObjects": ["Transporter"]}}}},
               "children": {"Transporter": {"extends": "transporter/station", "position": [0, 0.3],
                 "InteractableObjectHolder": {"interactableObject": {"Transporter": {"sortedWith": "../../../Ground/Area"}}}}}},
             "Band": {"extends": "b", "position": [-5, -2.5], "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    stepSeconds(2.5f);
    const auto onWagon = [&](const std::string& name) {
        const Handle<ISurface> under = object(name).IsSnappedToSurface();
        return under && under->GetInit().name() == "Bed";
    };
    drag("Band", {0, 1});
    EXPECT_FALSE(onWagon("Band"));
    loadOnTheWagon("a");
    ASSERT_TRUE(onWagon("a"));
    // On the toy, the band would go along with it.
    drag("Band", {0, 2});
    EXPECT_FALSE(object("Band").GetProperty<ICustomSnapper>()->IsSnapped());
    EXPECT_FALSE(onWagon("Band"));
    spawn("c", {-4, GROUND_Y});
    drag("c", {0, 2});

    relaunch();
    stepSeconds(2.5f);
    EXPECT_THAT(savedText("Transporter"), HasSubstr(R"("a%)"));
    EXPECT_THAT(savedText("Transporter"), Not(HasSubstr("Band")));
}

TEST_F(DrawerTest, AStationWithoutAVehicleDoesNotSpoilTheSave) {
    locationMembers = R"("GameController": {"transporterForwarder": "Transporter"})";
    open(R"({"Transporter": {"extends": "transporter/station",
             "InteractableObjectHolder": {"interactableObject": {"defaultTransportVehicle": "test/toy"}}}})");
    reopen();
    EXPECT_EQ(log.take("but it is not a TransportVehicle.Init."), 2);
}

// The drawer brings what it holds into every location, so what the room editor places as part of a house stays out of
// it: the lift, its openings, the doors and light switches that work the rooms, the backgrounds and the spots.
TEST_F(DrawerTest, NothingThatBelongsToTheHouseGoesIn) {
    roomEditorSettingsAddress = "room_editor/settings";
    open("{}");
    float x = -10;
    for (const char* part : {"elevator_sky", "elevator_opening", "door", "room_switch", "floor_switch",
                             "analytics_zone", "truck_spot", "background_garden"}) {
        EXPECT_FALSE(CanBePlacedIntoCharacterSelection(spawn(std::string("room_editor/parts/") + part, {x, GROUND_Y})))
            << part;
        x += 2.5f;
    }
    EXPECT_TRUE(CanBePlacedIntoCharacterSelection(spawn("a", {x, GROUND_Y})));
    log.takeErrors();
}

/// A save of an earlier build, which let a door and a light switch of the room editor's into the drawer beside a toy.
constexpr auto HOUSE_PARTS_INSIDE = R"({"saveDatas": [
    {"t": 1, "loc": {"t": 1, "id": "room_editor/parts/door%old_door"}, "prs": [], "tab": {"t": "things", "i": 0},
     "lpos": {"x": 0, "y": 0}},
    {"t": 1, "loc": {"t": 1, "id": "room_editor/parts/room_switch%old_switch"}, "prs": [], "tab": {"t": "things", "i": 1},
     "lpos": {"x": 0, "y": 0}},
    {"t": 1, "loc": {"t": 1, "id": "a%toy"}, "prs": [], "tab": {"t": "things", "i": 2}, "lpos": {"x": 0, "y": 0}}]})";

class HousePartsInsideTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        addFile("resources/DefaultSaveFiles/CharacterSelection.json", HOUSE_PARTS_INSIDE);
    }
    bool inside(std::string_view name) const {
        const auto place = object(name).maybeSpecialLocationRx().value();
        return place && place->AsLocationInTab();
    }
    bool waits(std::string_view name) const {
        return object(name).GetProperty<IDraggable>()->IsDraggingBlockedBy(CharacterSelectionInit::HOUSE_PART_WAITS);
    }
};

// Taken out, a part of a house that an earlier build let into the drawer would stay wherever it was let go, as no
// drawer takes it back. Where nothing lays such parts out it waits inside, and is not to be taken out; in a house with
// the room editor it goes back to the editor's catalogue, for good, and what lies beside it stays.
TEST_F(HousePartsInsideTest, WaitInsideWhereNothingLaysThemOutAndGoBackToTheRoomEditorInAHouse) {
    open("{}");
    step(3);
    ASSERT_EQ(objects("door").size(), 1U);
    EXPECT_TRUE(inside("door"));
    EXPECT_TRUE(waits("door"));
    EXPECT_TRUE(inside("a"));
    EXPECT_FALSE(waits("a"));
    // Only the room editor's settings say that the switch works the rooms of a house: elsewhere it is a thing.
    EXPECT_TRUE(inside("room_switch"));
    EXPECT_FALSE(waits("room_switch"));
    EXPECT_EQ(log.take("goes back to the room editor's catalogue"), 0);

    close();
    roomEditorSettingsAddress = "room_editor/settings";
    open("{}");
    step(3);
    EXPECT_EQ(log.take("goes back to the room editor's catalogue"), 2);
    EXPECT_TRUE(objects("door").empty());
    EXPECT_TRUE(objects("room_switch").empty());
    ASSERT_EQ(objects("a").size(), 1U);
    EXPECT_TRUE(inside("a"));
    std::size_t items = 0;
    for (const Owned<DrawerTab>& tab : drawer().tabs()) {
        items += tab->items().size();
    }
    EXPECT_EQ(items, 1U) << "The toy is all that is left inside.";
    reopen();
    step(3);
    EXPECT_TRUE(objects("door").empty());
    EXPECT_TRUE(objects("room_switch").empty());
    EXPECT_TRUE(inside("a"));
    EXPECT_EQ(savedText("CharacterSelection").find("old_door"), std::string::npos);
    EXPECT_EQ(savedText("CharacterSelection").find("old_switch"), std::string::npos);
    EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
}

// Where a part of a house waits inside, it has no place in the open drawer's row, which shows nothing of it: the things
// beside it stand as they would were it not there, and no gap is left where it lies.
TEST_F(HousePartsInsideTest, AWaitingPartIsLeftOutOfTheRow) {
    open("{}");
    step(3);
    toggle();
    tap("Tab_things");
    stepSeconds(2);
    ASSERT_TRUE(waits("door"));
    EXPECT_THAT(row(), ElementsAre("door", "room_switch", "a"));
    EXPECT_FALSE(object("door").sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(object("room_switch").sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(object("a").sceneObject().isActiveInHierarchy());
    const Vector2 switchAt = object("room_switch").position2D();
    const Vector2 toyAt = object("a").position2D();

    ASSERT_TRUE(drawer().RemoveItem(object("door"), true));
    stepSeconds(2);
    EXPECT_THAT(row(), ElementsAre("room_switch", "a"));
    EXPECT_NEAR(object("room_switch").position2D().x, switchAt.x, 0.01f);
    EXPECT_NEAR(object("a").position2D().x, toyAt.x, 0.01f);
}

} // namespace
} // namespace dv::game
