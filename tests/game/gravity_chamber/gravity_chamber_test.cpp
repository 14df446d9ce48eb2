#include "core/json/json.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/body.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/floating_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "game/actions/world/drop_beside.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/controls/joystick.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/drawer/character_selection.h"
#include "game/drawer/drawer_tab.h"
#include "game/emotions/body_emotions.h"
#include "game/floors/floor_manager.h"
#include "game/gravity_chamber/gravity_chamber.h"
#include "game/hud/ui_manager.h"
#include "game/location/game_controller.h"
#include "game/neighbours/character.h"
#include "game/poses/character_runtime.h"
#include "game/poses/mouth_supports.h"
#include "game/saving/item_position.h"
#include "game/saving/save_data.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;

class GravityChamberTest : public LocationTest {
protected:
    void openChamber() {
        open(R"({"Chamber": {"extends": "gravity_chamber/chamber", "position": [0, -3.2]}})");
        settle();
    }
    GravityChamberInit& chamber() const { return dynamic_cast<GravityChamberInit&>(object("Chamber")); }
    bool floats(InteractableObjectBaseInit& init) const {
        const auto* entry = chamber().entryOf(Handle<InteractableObjectBaseInit>(init));
        return entry && entry->floats();
    }
    /// The view rides to `floor`; any floor but the ground hides the chamber's.
    void goToFloor(int floor) {
        const Handle<CameraControllerInit> camera(commonArgs().cameraController());
        ASSERT_TRUE(finish(commonArgs().floorManager->ChangeCurrentFloor(
            floor, [camera] { return camera->DelayCameraMovement(); },
            [camera](FloorInit& next) { return camera->SwitchFloor(next, false); })));
    }
    /// Saved and loaded again, the one grown-up still floats, on no surface.
    void expectTheGrownUpFloatingAfterALoad() {
        save();
        reopen();
        step(5);
        ASSERT_EQ(objects("grown_up").size(), 1U);
        EXPECT_TRUE(floats(*objects("grown_up").front()));
        EXPECT_FALSE(objects("grown_up").front()->IsSnappedToSurface());
    }
    /// Moves the finger that is down along the way, thirty frames a leg, and gives where it ends.
    Vector2 moveFingerAlong(Vector2 finger, const std::vector<Vector2>& way) {
        for (const Vector2& to : way) {
            const Vector2 from = finger;
            for (int frame = 1; frame <= 30; ++frame) {
                finger = from + (to - from) * (static_cast<float>(frame) / 30);
                player.move(0, screen(finger));
                step(1);
            }
        }
        return finger;
    }
    /// Carries it by finger into the middle of the chamber, and lets go there.
    void throwIn(InteractableObjectBaseInit& init) {
        const Vector2 at = init.position2D() + Vector2(0, 0.3f);
        player.down(0, screen(at));
        step(15);
        const Vector2 target{0, -1.9f};
        for (int i = 1; i <= 20; ++i) {
            player.move(0, screen(at + (target - at) * (static_cast<float>(i) / 20)));
            step(1);
        }
        step(10);
        player.up(0);
        step(5);
    }
};

TEST_F(GravityChamberTest, FiveThingsFloatTumbleAndFallWhenTakenOut) {
    openChamber();
    std::vector<Handle<InteractableObjectBaseInit>> things;
    for (int i = 0; i < 5; ++i) {
        things.push_back(spawn("test/toy", {-5.5f + static_cast<float>(i) * 0.8f, GROUND_Y}));
    }
    settle();
    for (const auto& thing : things) {
        throwIn(*thing);
        EXPECT_TRUE(floats(*thing)) << thing->name();
        EXPECT_TRUE(thing->AreInteractionsBlockedBy(std::string(GravityChamber::DISABLE_INTERACTIONS_TAG)));
        ASSERT_TRUE(thing->maybeSpecialLocationRx().value());
        EXPECT_EQ(thing->maybeSpecialLocationRx().value()->AsGravityChamberId(), chamber().chamberId());
    }
    EXPECT_EQ(chamber().floatingCount(), 5U);
    const Vector2 before = things[0]->position2D();
    stepSeconds(3);
    bool moved = false;
    for (const auto& thing : things) {
        moved = moved || glm::distance(thing->position2D(), before) > 0.05f;
        EXPECT_LT(std::abs(thing->position2D().x), 1.7f) << "The walls keep it in.";
    }
    EXPECT_TRUE(moved) << "They drift.";
}

TEST_F(GravityChamberTest, TappedItsGlassLightsUpAndHumsAndStillTakesWhatIsCarriedIn) {
    openChamber();
    const auto* glow = object("Chamber").sceneObject().find("Glow")->component<SpriteRenderer>();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color().a, 0) << "Unlit until it is tapped";
    const auto humming = [] {
        return std::ranges::any_of(app().scenes().components<AudioSource>(), [](const AudioSource* source) {
            return source->isPlaying() && source->clip() && source->clip()->address() == "sounds/lamp_hum";
        });
    };
    player.tap(screen(Vector2(-0.8f, -3.2f + 1.5f)));
    float brightest = 0;
    bool hummed = false;
    for (int frame = 0; frame < 40; ++frame) {
        step();
        brightest = std::max(brightest, glow->color().a);
        hummed = hummed || humming();
    }
    EXPECT_GT(brightest, 0.9f);
    EXPECT_TRUE(hummed);
    stepSeconds(2);
    EXPECT_EQ(glow->color().a, 0) << "It goes out again";

    const Handle<InteractableObjectBaseInit> toy = spawn("test/toy", {-4, GROUND_Y});
    settle();
    throwIn(*toy);
    EXPECT_TRUE(floats(*toy));
}

TEST_F(GravityChamberTest, AThingDraggedOutTurnsUprightAndFalls) {
    openChamber();
    const Handle<InteractableObjectBaseInit> first = spawn("test/toy", {-4, GROUND_Y});
    settle();
    throwIn(*first);
    ASSERT_TRUE(floats(*first));
    stepSeconds(1);
    // Dragged out, a thing stands upright again, falls and is no longer in the chamber. It is pressed at the middle
    // of its collider, wherever its tumbling has turned it.
    const Vector2 at = XY(first->transform().transformPoint(first->currentSortingData().localCollisionCenterOffset()));
    player.down(0, screen(at));
    step(15);
    for (int i = 1; i <= 30; ++i) {
        player.move(0, screen(at + (Vector2(5, -1.5f) - at) * (static_cast<float>(i) / 30)));
        step(1);
    }
    step(20);
    player.up(0);
    ASSERT_TRUE(stepUntil([&] { return !first->GetProperty<IDraggable>()->isFalling(); }, 120));
    step(20);
    EXPECT_FALSE(chamber().entryOf(first));
    EXPECT_FALSE(first->hasSpecialLocation());
    EXPECT_NEAR(first->transform().localEulerAngles().z, 0, 0.5f);
    EXPECT_LT(first->position2D().y, -1.5f) << "It fell to the ground.";
}

// A cup's states turn only its tilt for pouring. Carried out of the chamber over its top after floating on its side,
// it is stood upright like anything else, and so lies as a load brings it back: one let go away from the chamber stays
// there upright, and one carried along the chamber's foot, which reaches into the glass's area standing, is taken in
// at once, and is not left lying on its side below the area, to be taken in only once a load stands it upright.
TEST_F(GravityChamberTest, ACupCarriedOutStandsUprightAndIsTakenInAtItsFootAsAfterALoad) {
    openChamber();
    const std::array<Vector2, 2> letGoes{Vector2(4, -2.5f), Vector2(0.4f, -3.4f)};
    std::vector<Handle<InteractableObjectBaseInit>> cups;
    for (const float x : {-5.f, -4.f}) {
        cups.push_back(spawn("kitchen/cup_sun", {x, GROUND_Y}));
    }
    settle();
    for (std::size_t i = 0; i < cups.size(); ++i) {
        InteractableObjectBaseInit& cup = *cups[i];
        SCOPED_TRACE(ToString(letGoes[i]));
        throwIn(cup);
        ASSERT_TRUE(floats(cup));
        chamber().entryOf(cups[i])->proxy()->transform().setLocalEulerAngles({0, 0, 100});
        step(5);
        ASSERT_GT(std::abs(DeltaAngle(cup.transform().eulerAngles().z, 0)), 45) << "It floats on its side.";

        // Out over the top, down beside the chamber and along the ground.
        Vector2 finger = XY(cup.transform().transformPoint(cup.currentSortingData().localCollisionCenterOffset()));
        player.down(0, screen(finger));
        step(15);
        const Vector2 letGo = letGoes[i];
        finger = moveFingerAlong(finger, {Vector2(finger.x, 1.5f), Vector2(3, 1.5f), Vector2(3, letGo.y), letGo});
        step(20);
        player.up(0);
        ASSERT_TRUE(stepUntil([&] { return !cup.GetProperty<IDraggable>()->isFalling(); }, 120));
        step(20);
    }
    InteractableObjectBaseInit& lying = *cups[0];
    EXPECT_NEAR(DeltaAngle(lying.transform().eulerAngles().z, 0), 0, 0.5f);
    EXPECT_FALSE(floats(lying));
    EXPECT_TRUE(lying.IsSnappedToSurface());
    EXPECT_TRUE(floats(*cups[1])) << "It is at " << ToString(cups[1]->position2D());
    const Vector2 place = lying.position2D();

    save();
    reopen();
    step(5);
    ASSERT_EQ(objects("cup_sun").size(), 2U);
    for (const auto& again : objects("cup_sun")) {
        const bool lies = near(again->position2D(), place, 0.01f);
        EXPECT_EQ(floats(*again), !lies) << "It is at " << ToString(again->position2D());
        EXPECT_EQ(bool(again->IsSnappedToSurface()), lies);
    }
}

TEST_F(GravityChamberTest, TheStickPushesWithTheFifthPowerAndKeepsItsDirectionAndTheFloatersTheirPlaces) {
    openChamber();
    chamber().joystick().SetDataFromSave({0.5f, 0});
    EXPECT_FLOAT_EQ(chamber().directionRx().value().x, 0.03125f);
    auto& thing = spawn("test/toy", {-4, GROUND_Y});
    settle();
    throwIn(thing);
    ASSERT_TRUE(floats(thing));
    stepSeconds(1);
    chamber().joystick().SetDataFromSave({1, 0});
    stepSeconds(2);
    EXPECT_GT(thing.position2D().x, 0.5f) << "Pushed to the right.";

    const Json record = SaveDataConverter::WriteJson(*chamber().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 21);
    EXPECT_EQ(record.at("dir").at("x").asFloat(), 1);
    chamber().joystick().SetDataFromSave({0, 0.25f});
    step(2);
    const Vector2 place = thing.position2D();
    reopen();
    EXPECT_EQ(chamber().joystick().direction().value(), Vector2(0, 0.25f));
    ASSERT_EQ(objects("toy").size(), 1U);
    InteractableObjectBaseInit& again = *objects("toy").front();
    EXPECT_EQ(again.transform().parent(), &object("Chamber").sceneObject().find("Floating")->transform());
    // Its box is made afresh around it, and the walls may nudge it on the first steps.
    EXPECT_TRUE(near(again.position2D(), place, 0.6f)) << ToString(again.position2D()) << " " << ToString(place);
    step(5);
    EXPECT_TRUE(floats(again)) << "Back afloat.";
}

// What the log says of a floater's place names where it floats, as of any other place.
TEST(GravityChamberPlaceTest, AFloatersPlaceReadsAsItsPositionTurnAndChamber) {
    const ItemPositionSaveData place(GravityChamberSavePosition{{1, 2.5f, 0}, 90, {"GravityChamber"}});
    EXPECT_EQ(place.ToString(), "ItemPositionSaveData(GravityChamberId, SavePosition(localPosition: (1, 2.5, 0), "
                                "localRotation: 90, id: SceneObjectId(GravityChamber)))");
}

TEST_F(GravityChamberTest, WhatAFingerHoldsInTheChamberWhenTheGameSavesFloatsOnAndIsLoadedWhereItWas) {
    openChamber();
    InteractableObjectBaseInit& toy = spawn("test/toy", {-4, GROUND_Y});
    settle();
    // Carried into the chamber, and still held when the game saves, which lets go of everything first.
    const Vector2 at = toy.position2D() + Vector2(0, 0.3f);
    player.down(0, screen(at));
    step(15);
    for (int i = 1; i <= 20; ++i) {
        player.move(0, screen(at + (Vector2(0, -1.9f) - at) * (static_cast<float>(i) / 20)));
        step(1);
    }
    step(10);
    ASSERT_TRUE(toy.GetProperty<IDraggable>()->IsDragged());
    ASSERT_TRUE(floats(toy));
    save();
    player.up(0);
    EXPECT_FALSE(toy.GetProperty<IDraggable>()->IsDragged());
    EXPECT_FALSE(toy.IsSnappedToSurface()) << "It is let go in the chamber, not dropped onto the ground below.";
    const Transform& floating = object("Chamber").sceneObject().find("Floating")->transform();
    EXPECT_EQ(toy.transform().parent(), &floating);
    stepSeconds(1);
    EXPECT_TRUE(floats(toy));
    EXPECT_FALSE(toy.IsSnappedToSurface());

    const Vector2 place = toy.position2D();
    reopen();
    ASSERT_EQ(objects("toy").size(), 1U);
    InteractableObjectBaseInit& again = *objects("toy").front();
    EXPECT_TRUE(near(again.position2D(), place, 0.3f)) << ToString(again.position2D()) << " " << ToString(place);
    step(5);
    EXPECT_TRUE(floats(again));
}

TEST_F(GravityChamberTest, APlaceGivenToWhatLeavesTheDrawerAsItLeavesIsKeptAndSaved) {
    openChamber();
    InteractableObjectBaseInit& toy = spawn("test/toy", {-4, GROUND_Y});
    settle();
    toy.TrySurfaceUnsnap();
    CharacterSelectionInit& drawer = commonArgs().uiManager->characterSelection();
    drawer.selectedTabRx().value()->AddObject(toy, Some<std::size_t>(0), 0);
    ASSERT_TRUE(toy.maybeSpecialLocationRx().value() && toy.maybeSpecialLocationRx().value()->AsLocationInTab());
    // A chamber whose area met it in the drawer takes it in the moment it has no place in the drawer any more, once.
    const SceneObjectId id = *chamber().chamberId();
    bool taken = false;
    Subscription takeIn = toy.maybeSpecialLocationRx().Subscribe(
        NoOpDisposableTracker::instance(), [&toy, &taken, id](const Option<ItemPositionRuntime>& place) {
            if (!place && !std::exchange(taken, true)) {
                toy.maybeSpecialLocationRx().setValue(Some(ItemPositionRuntime(id)));
            }
        });
    ASSERT_TRUE(drawer.RemoveItem(toy, true));
    takeIn.Unsubscribe();
    ASSERT_TRUE(toy.maybeSpecialLocationRx().value()) << "It keeps the chamber as its place.";
    EXPECT_EQ(toy.maybeSpecialLocationRx().value()->AsGravityChamberId(), Some(id));
    EXPECT_TRUE(toy.GetPosition().AsGravityChamberId());
}

// Out of sight, what lands there is taken in as what lands in sight is, and as a load takes it in: when it meets the
// area, also with no more than its top edge at the chamber's foot.
TEST_F(GravityChamberTest, WhatFallsIntoItOutOfSightFloatsThereAtOnceAndAfterLoading) {
    openChamber();
    // The area reaches down to y = -2.81 between x = -1.45 and 1.45; a toy is 1 by 1, its pivot at its bottom's middle.
    const std::array<Vector2, 3> landings{Vector2(0, -1.9f), Vector2(0.5f, -3.35f), Vector2(2.1f, -3.35f)};
    std::vector<Handle<InteractableObjectBaseInit>> toys;
    for (std::size_t i = 0; i < landings.size(); ++i) {
        toys.push_back(spawn("test/toy", {-6 + static_cast<float>(i), GROUND_Y}));
    }
    settle();
    lookAt(40);
    EXPECT_TRUE(object("Chamber").sceneObject().isActiveInHierarchy()) << "Out of sight, it still runs.";
    // A thing that falls by itself, as what a floor leaves in the air does when the floor is shown, lands there.
    for (std::size_t i = 0; i < toys.size(); ++i) {
        SnappingExts::UnsnapThisFromEverything(*toys[i], true, true);
        toys[i]->getTransform().SetPosition2D(landings[i]);
        toys[i]->TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
    }
    step(5);
    // Only the one beside the area lies on the ground, and floating ones stay within the walls, well away from it.
    const auto expectTakenIn = [&](const std::vector<Handle<InteractableObjectBaseInit>>& found) {
        ASSERT_EQ(found.size(), landings.size());
        for (const auto& toy : found) {
            const bool lies = near(toy->position2D(), landings[2], 0.01f);
            EXPECT_EQ(floats(*toy), !lies) << "It is at " << ToString(toy->position2D());
            EXPECT_EQ(bool(toy->IsSnappedToSurface()), lies) << "It is at " << ToString(toy->position2D());
        }
    };
    expectTakenIn(toys);

    save();
    reopen();
    step(5);
    expectTakenIn(objects("toy"));
}

// Switched off out of sight, a thing that falls from high up is out of the collision world all the way down, and the
// area never meets it on its way: it is judged once it lands, and floats there in play as it does after a load.
TEST_F(GravityChamberTest, WhatFallsFromHighUpIntoItOutOfSightFloatsThereOnceItLandsAndAfterLoading) {
    openChamber();
    InteractableObjectBaseInit& toy = spawn("test/toy", {-6, GROUND_Y});
    settle();
    lookAt(40);
    ASSERT_FALSE(toy.sceneObject().isActiveInHierarchy()) << "Out of sight, it is switched off.";
    SnappingExts::UnsnapThisFromEverything(toy, true, true);
    toy.getTransform().SetPosition2D({0.3f, 6.3f});
    toy.TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
    step(2);
    const Handle<IDraggable> draggable = toy.GetProperty<IDraggable>();
    ASSERT_TRUE(draggable && draggable->isFalling()) << "It is still on its way down.";
    stepSeconds(4);
    ASSERT_FALSE(draggable->isFalling());
    EXPECT_TRUE(floats(toy)) << "It does not lie on the ground inside, at " << ToString(toy.position2D());
    EXPECT_FALSE(toy.IsSnappedToSurface());

    save();
    reopen();
    step(5);
    ASSERT_EQ(objects("toy").size(), 1U);
    EXPECT_TRUE(floats(*objects("toy").front()));
}

// What lands in it unseen while something else than the view keeps it switched off, as a toy put away by the location,
// is no more in the world than it would be in sight, where the area would not meet it: it lies where it lands, and
// stays with the culling. Let out, it lies reaching into the area, which would meet it in sight, and so it floats at
// once, out of sight as on a hidden floor, as a load would float it, and still floats once it is seen.
TEST_F(GravityChamberTest, WhatLandsInItUnseenWhileKeptOffForAnotherReasonFloatsOnlyOnceLetOut) {
    openChamber();
    struct Case {
        const char* unseen;
        std::function<void()> leave;
        std::function<void()> comeBack;
    };
    for (const Case& c : {Case{"out of sight", [&] { lookAt(40); }, [&] { lookAt(0); }},
                          Case{"on a hidden floor", [&] { ASSERT_NO_FATAL_FAILURE(goToFloor(1)); },
                               [&] { ASSERT_NO_FATAL_FAILURE(goToFloor(0)); }}}) {
        SCOPED_TRACE(c.unseen);
        InteractableObjectBaseInit& toy = spawn("test/toy", {-6, GROUND_Y});
        settle();
        c.leave();
        toy.SetDisableObjectTag("put away", true);
        SnappingExts::UnsnapThisFromEverything(toy, true, true);
        toy.getTransform().SetPosition2D({0, -1.9f});
        toy.TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
        step(5);
        EXPECT_FALSE(floats(toy));
        EXPECT_TRUE(toy.IsSnappedToSurface()) << "It lies where it landed, at " << ToString(toy.position2D());
        EXPECT_TRUE(commonArgs().cullingManager().ContainsObject(toy)) << "The culling still has it.";

        toy.SetDisableObjectTag("put away", false);
        EXPECT_FALSE(toy.sceneObject().isActiveInHierarchy()) << "Unseen, letting it out leaves it off.";
        step(5);
        EXPECT_TRUE(floats(toy)) << "It is taken in where it lies, at " << ToString(toy.position2D());
        c.comeBack();
        step(10);
        EXPECT_TRUE(floats(toy)) << "It floats still, at " << ToString(toy.position2D());
        EXPECT_EQ(log.takeErrors(), std::vector<std::string>());
        Spawning::Destroy(toy, *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        step(5);
    }
}

TEST_F(GravityChamberTest, WhatFallsIntoItWhileItsFloorIsHiddenFloatsThereAtOnceAndWhenTheFloorIsShown) {
    openChamber();
    InteractableObjectBaseInit& dropped = spawn("test/toy", {-4, GROUND_Y});
    InteractableObjectBaseInit& falling = spawn("test/toy", {-5, GROUND_Y});
    settle();
    ASSERT_NO_FATAL_FAILURE(goToFloor(1));
    ASSERT_FALSE(object("Chamber").sceneObject().isActiveInHierarchy());
    // Things that fall by themselves on the hidden floor, at once and on their way down, land in the chamber.
    for (const auto& [toy, immediately] : {std::pair(&dropped, true), std::pair(&falling, false)}) {
        SnappingExts::UnsnapThisFromEverything(*toy, true, true);
        toy->getTransform().SetPosition2D({immediately ? 0.5f : -0.5f, -1.6f});
        toy->TryFalling({.fallIfNoDraggable = true, .immediately = immediately, .ignoreCharacterSelection = true});
    }
    step(5);
    for (InteractableObjectBaseInit* toy : {&dropped, &falling}) {
        EXPECT_TRUE(floats(*toy)) << "It does not lie on the ground inside.";
        EXPECT_FALSE(toy->IsSnappedToSurface());
        ASSERT_TRUE(toy->maybeSpecialLocationRx().value());
        EXPECT_EQ(toy->maybeSpecialLocationRx().value()->AsGravityChamberId(), chamber().chamberId());
    }
    EXPECT_EQ(log.takeErrors(), std::vector<std::string>());

    save();
    ASSERT_NO_FATAL_FAILURE(goToFloor(0));
    stepSeconds(2);
    for (InteractableObjectBaseInit* toy : {&dropped, &falling}) {
        EXPECT_TRUE(floats(*toy));
        EXPECT_LT(std::abs(toy->position2D().x), 1.7f) << "The walls keep it in.";
    }
    reopen();
    step(5);
    ASSERT_EQ(objects("toy").size(), 2U);
    for (const auto& again : objects("toy")) {
        EXPECT_TRUE(floats(*again));
        EXPECT_FALSE(again->IsSnappedToSurface());
    }
}

// A grown-up loaded while the view is upstairs, who then falls by herself into the glass below, unseen, is taken in
// there as she would be in sight, by her body meeting the area, and floats there after a load as well, in place of
// lying on the ground inside.
TEST_F(GravityChamberTest, AGrownUpWhoFallsIntoItWhileItsFloorIsHiddenFloatsThereAtOnceAndAfterLoading) {
    openChamber();
    spawn("characters/grown_up", {-4, GROUND_Y});
    settle();
    ASSERT_NO_FATAL_FAILURE(goToFloor(1));
    save();
    reopen();
    step(5);
    ASSERT_NO_FATAL_FAILURE(goToFloor(1));
    ASSERT_FALSE(object("Chamber").sceneObject().isActiveInHierarchy());
    InteractableObjectBaseInit& person = *objects("grown_up").front();
    SnappingExts::UnsnapThisFromEverything(person, true, true);
    person.getTransform().SetPosition2D({0.3f, -2.2f});
    person.TryFalling({.fallIfNoDraggable = true, .immediately = false, .ignoreCharacterSelection = true});
    step(5);
    EXPECT_TRUE(floats(person)) << "She does not lie on the ground inside, at " << ToString(person.position2D());
    EXPECT_FALSE(person.IsSnappedToSurface());
    ASSERT_TRUE(person.maybeSpecialLocationRx().value());
    EXPECT_EQ(person.maybeSpecialLocationRx().value()->AsGravityChamberId(), chamber().chamberId());

    expectTheGrownUpFloatingAfterALoad();
}

// A grown-up whom a finger still holds over the glass as the view rides up, and whom the save then lets go, lands at
// once, unseen, with her feet in the area and her middle above the glass: she is taken in by her body, as in sight.
TEST_F(GravityChamberTest, AGrownUpStillInAFingerAsTheViewGoesUpAndLetGoByTheSaveOverTheHiddenGlassFloatsThere) {
    openChamber();
    spawn("characters/grown_up", {-4, GROUND_Y});
    settle();
    InteractableObjectBaseInit& person = *objects("grown_up").front();
    const Handle<IDraggable> draggable = person.GetProperty<IDraggable>();
    ASSERT_TRUE(draggable);
    player.down(0, screen(person.position2D() + Vector2(0, 0.6f)));
    step(15);
    ASSERT_TRUE(draggable->IsDragged());
    // The view rides up while the finger still holds her, and the ground floor is hidden with her above its glass.
    ASSERT_NO_FATAL_FAILURE(goToFloor(1));
    ASSERT_FALSE(object("Chamber").sceneObject().isActiveInHierarchy());
    ASSERT_TRUE(draggable->IsDragged());
    person.getTransform().SetPosition2D({0.3f, 1.5f});
    // A save lets go of what fingers hold, and lands it at once.
    controller().interactionManager()->DropAllDraggedObjects(true);
    step(5);
    EXPECT_TRUE(floats(person)) << "She lies at " << ToString(person.position2D()) << " on "
                                << (person.IsSnappedToSurface() ? person.IsSnappedToSurface()->GetInit().name()
                                                                : "nothing");
    EXPECT_FALSE(person.IsSnappedToSurface());
    player.up(0);

    expectTheGrownUpFloatingAfterALoad();
}

// A thing that a finger lets go high over the glass falls on in sight, and the view may leave it before it comes down
// inside, switching it off with its colliders: it landed on the ground inside unmet by the area, was saved lying there,
// and the next load took it in, so that it came back floating. It floats there as soon as it lands.
class GravityChamberLeftOnTheWayDownTest : public GravityChamberTest {
protected:
    void letGoHighOverTheGlassAndThen(const std::function<void()>& leaveIt) {
        openChamber();
        InteractableObjectBaseInit& toy = spawn("test/toy", {-5, GROUND_Y});
        settle();
        const Handle<IDraggable> draggable = toy.GetProperty<IDraggable>();
        ASSERT_TRUE(draggable);
        // Held over the glass with its foot above the top of the area, at y = -0.61.
        const Vector2 finger = toy.position2D() + Vector2(0, 0.5f);
        player.down(0, screen(finger));
        step(15);
        moveFingerAlong(finger, {Vector2(0.3f, 1.5f)});
        step(10);
        ASSERT_GT(toy.position2D().y, -0.4f);
        ASSERT_FALSE(chamber().entryOf(Handle(toy))) << "It is held clear of the area.";
        player.up(0);
        step(1);
        ASSERT_TRUE(draggable->isFalling());

        leaveIt();
        ASSERT_FALSE(toy.sceneObject().isActiveInHierarchy());
        ASSERT_FALSE(chamber().entryOf(Handle(toy))) << "It was left above the area.";
        ASSERT_TRUE(draggable->isFalling()) << "It is still on its way down, at " << ToString(toy.position2D());
        ASSERT_TRUE(stepUntil([&] { return !draggable->isFalling(); }, 120));
        step(5);
        EXPECT_TRUE(floats(toy)) << "It does not lie on the ground inside, at " << ToString(toy.position2D());
        EXPECT_FALSE(toy.IsSnappedToSurface());
        ASSERT_TRUE(toy.maybeSpecialLocationRx().value());
        EXPECT_EQ(toy.maybeSpecialLocationRx().value()->AsGravityChamberId(), chamber().chamberId());

        // The view comes back, and the toy floats on.
        commonArgs().characterEditorIsVisibleRx().setValue(false);
        lookAt(0);
        stepSeconds(1);
        EXPECT_TRUE(floats(toy));
        save();
        reopen();
        step(5);
        ASSERT_EQ(objects("toy").size(), 1U);
        EXPECT_TRUE(floats(*objects("toy").front()));
        EXPECT_FALSE(objects("toy").front()->IsSnappedToSurface());
        EXPECT_EQ(log.takeErrors(), std::vector<std::string>());
    }
};

TEST_F(GravityChamberLeftOnTheWayDownTest, TheCharacterEditorOpensOverEveryFloor) {
    letGoHighOverTheGlassAndThen([this] {
        commonArgs().characterEditorIsVisibleRx().setValue(true);
        step(1);
        ASSERT_FALSE(object("Chamber").sceneObject().isActiveInHierarchy());
    });
}

TEST_F(GravityChamberLeftOnTheWayDownTest, TheViewPansAway) {
    letGoHighOverTheGlassAndThen([this] { lookAt(40); });
}

TEST_F(GravityChamberTest, ABlockOnABlockCarriedInFromAboveIsDrawnInAndFloatsInPlaceOfHangingAboveIt) {
    openChamber();
    InteractableObjectBaseInit& bottom = spawn("playroom/block_coral", {-4, GROUND_Y});
    InteractableObjectBaseInit& top = spawn("playroom/block_sun", {-3, GROUND_Y});
    settle();
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(*bottom.GetProperty<ICustomSnapperHolder>(), top, commonArgs(),
                                                       {.isImmediate = true}));
    step(5);
    // The bottom block meets the area with the top one still above it, more than the area's height from the middle.
    const std::vector<Vector2> way{{-4, 1.5f}, {0, 1.5f}, {0, -1.9f}};
    const Vector2 finger = bottom.position2D() + Vector2(0, 0.26f);
    player.down(0, screen(finger));
    step(15);
    moveFingerAlong(finger, way);
    step(10);
    player.up(0);
    stepSeconds(3);
    EXPECT_TRUE(floats(bottom));
    EXPECT_TRUE(floats(top)) << "It is at " << ToString(top.position2D());
    EXPECT_FALSE(chamber().isDrawingIn(top));
}

// A doll beside the glass takes a floating block into her hand: it leaves the chamber in her hand, and does not land on
// the ground as well, where a finger would find it while she still held it.
TEST_F(GravityChamberTest, AFloatingThingThatAPersonTakesOutStaysInHerHandAndDoesNotFallToTheGroundAsWell) {
    clothesSettingsAddress = "test/doll/settings/clothes";
    openChamber();
    InteractableObjectBaseInit& person = spawn("test/doll", {3.2f, GROUND_Y});
    InteractableObjectBaseInit& block = spawn("playroom/block_sky", {-4, GROUND_Y});
    settle();
    throwIn(block);
    stepSeconds(1);
    ASSERT_TRUE(floats(block));
    SpineCharacter& character = *person.GetProperty<SpineCharacter>();
    character.emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *block.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, character.handHeldSnapType());
    stepSeconds(2);
    EXPECT_FALSE(chamber().entryOf(block));
    EXPECT_EQ(character.itemsInHands().size(), 1U);
    EXPECT_FALSE(block.IsSnappedToSurface());
}

// A doll beside the glass eats an apple that floats in it, thrown in or loaded there: the apple leaves the chamber for
// her mouth and shrinks away there, and lands on nothing on its way, where it would go still lying on the ground.
TEST_F(GravityChamberTest, FoodEatenAsItFloatsGoesToTheMouthAndLandsOnNothingOnItsWay) {
    clothesSettingsAddress = "test/doll/settings/clothes";
    openChamber();
    spawn("test/doll", {3.2f, GROUND_Y});
    spawn("food/apple", {-4, GROUND_Y});
    settle();
    throwIn(object("apple"));
    stepSeconds(1);
    ASSERT_TRUE(floats(object("apple")));
    for (const bool afterLoading : {false, true}) {
        SCOPED_TRACE(afterLoading ? "just loaded" : "floating");
        if (afterLoading) {
            spawn("food/apple", {-4, GROUND_Y});
            settle();
            throwIn(object("apple"));
            stepSeconds(1);
            ASSERT_TRUE(floats(object("apple")));
            save();
            reopen();
            ASSERT_EQ(
                object("apple").maybeSpecialLocationRx().value().FlatMap(&ItemPositionRuntime::AsGravityChamberId),
                chamber().chamberId());
        }
        const Handle<InteractableObjectBaseInit> apple(object("apple"));
        SpineCharacter& doll = *object("doll").GetProperty<SpineCharacter>();
        const auto mouth =
            std::ranges::find_if(doll.bodyParts(), [](const auto& part) { return static_cast<bool>(part->eating()); });
        ASSERT_NE(mouth, doll.bodyParts().end());
        (*mouth)->eating()->StartEating(*apple, commonArgs(), doll);
        EXPECT_FALSE(chamber().entryOf(apple));
        EXPECT_FALSE(apple->hasSpecialLocation());
        bool landed = false;
        ASSERT_TRUE(stepUntil([&] {
            landed = landed || (apple && apple->IsSnappedToSurface());
            return !apple || apple->wasDestroyed();
        }));
        EXPECT_FALSE(landed);
        step(5);
        EXPECT_TRUE(objects("apple").empty());
        EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
    }
}

/// A location dressed as the game dresses its characters. It has no transporter, and the characters' save at its end
/// says so.
class GravityChamberWithPeopleTest : public GravityChamberTest {
protected:
    GravityChamberWithPeopleTest() { clothesSettingsAddress = "clothes/settings"; }

    void TearDown() override {
        GravityChamberTest::TearDown();
        log.take("objectBase is null!");
    }
};

// The open drawer's row lies over the glass: a grown-up put into it there with a block in her hand, and taken out by a
// finger, is taken in by the chamber as she leaves the drawer, and lets go of the block, which has left the drawer with
// her and floats as well.
TEST_F(GravityChamberWithPeopleTest, WhatAPersonTakenOutOfTheDrawerOverItHoldsIsLetGoOfAndFloats) {
    openChamber();
    InteractableObjectBaseInit& person = spawn("characters/grown_up", {3.2f, GROUND_Y});
    InteractableObjectBaseInit& block = spawn("playroom/block_sky", {4.5f, GROUND_Y});
    settle();
    SpineCharacter& character = *person.GetProperty<SpineCharacter>();
    character.emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *block.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, character.handHeldSnapType());
    step(2);
    ASSERT_EQ(character.itemsInHands().size(), 1U);
    person.TrySurfaceUnsnap();
    CharacterSelectionInit& drawer = commonArgs().uiManager->characterSelection();
    drawer.selectedTabRx().value()->AddObject(person, Some<std::size_t>(0), 0);
    commonArgs().uiManager->OpenCharacterSelection();
    stepSeconds(1);
    const auto isInDrawer = [](const InteractableObjectBaseInit& init) {
        const Option<ItemPositionRuntime>& place = init.maybeSpecialLocationRx().value();
        return place && (place->isNestedItem() || place->AsLocationInTab());
    };
    ASSERT_TRUE(isInDrawer(block));
    ASSERT_TRUE(chamber().entryOf(person)) << "The area meets her in the drawer.";
    ASSERT_FALSE(floats(person)) << "Nothing floats in the drawer.";

    ASSERT_TRUE(drawer.RemoveItem(person, true));
    EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
    ASSERT_TRUE(person.maybeSpecialLocationRx().value());
    EXPECT_EQ(person.maybeSpecialLocationRx().value()->AsGravityChamberId(), chamber().chamberId());
    EXPECT_TRUE(character.itemsInHands().empty());
    EXPECT_FALSE(isInDrawer(block));
    stepSeconds(1);
    EXPECT_TRUE(floats(person));
    EXPECT_TRUE(floats(block));
}

// A dress let go beside the glass over a block is put on the block's top, which brings it nearer the glass, until the
// edge of its grip reaches into the area. The view moves away as it goes, and it is switched off out of sight on its
// way, out of the collision world, where the area cannot meet it; a load puts its colliders back, and the area meets
// them at once. It floats from the moment it reaches the block, as it does after the load.
TEST_F(GravityChamberWithPeopleTest,
       ADressPutOnABlockBesideTheGlassOutOfSightReachingIntoTheAreaFloatsThereAndAfterLoading) {
    openChamber();
    auto& asset = *assets().load<ClothingLibraryAssetSpineBase>("clothes/dresses/party_dress");
    const Handle<InteractableObjectBaseInit> dress = ClothingSupport::CreateClothingItem(
        commonArgs(), SortingPosition({-4.5f, GROUND_Y + 0.5f}, {}), asset, {.randomOffsetX = 0});
    ASSERT_TRUE(dress);
    settle();
    const auto grip = [&dress] { return dress->sceneObject().find("Grip")->component<Collider>()->bounds(); };
    // The area's left edge is at x = -1.45: the block stands wholly outside it, and the dress on its middle reaches
    // 0.12 into it.
    const float blockX = -1.45f - (dress->position2D().x - grip().min().x) + 0.12f;
    InteractableObjectBaseInit& block = spawn("playroom/block_sun", {blockX, GROUND_Y});
    settle();
    ASSERT_FALSE(floats(block));

    // Carried over the block's top, away from the glass, and let go there.
    const Vector2 finger = XY(grip().center);
    player.down(0, screen(finger));
    step(15);
    const Vector2 letGo = finger + Vector2(blockX - 0.75f, block.position2D().y + 1.2f) - dress->position2D();
    moveFingerAlong(finger, {Vector2(finger.x, letGo.y), letGo});
    step(10);
    ASSERT_LT(grip().max().x, -1.45f) << "Held, it does not reach the area.";
    player.up(0);
    step(1);
    const Vector2 leftAt = dress->position2D();
    lookAt(40);
    step(1);
    ASSERT_FALSE(dress->sceneObject().isActiveInHierarchy()) << "Out of sight, it is switched off.";
    stepSeconds(2);
    ASSERT_NE(dress->position2D(), leftAt) << "It went onto the block.";
    EXPECT_TRUE(floats(*dress)) << "It lies at " << ToString(dress->position2D());
    EXPECT_FALSE(floats(block)) << "The block stands clear of the area.";

    save();
    reopen();
    step(5);
    ASSERT_EQ(objects("garment").size(), 1U);
    EXPECT_TRUE(floats(*objects("garment").front()));
    ASSERT_EQ(objects("block_sun").size(), 1U);
    EXPECT_FALSE(floats(*objects("block_sun").front()));
}

// The open drawer's row lies over the glass. A neighbour taken out of it there is taken in while she grows back to her
// own size, and drawn smaller to fit: she floats at that smaller size, and carried out again she has her own size, as a
// load gives her, and not the size that she had grown to when the chamber measured her. Left so beside the glass, she
// lay clear of the area, which met her face once a load had given her her own size back, and she was loaded floating.
TEST_F(GravityChamberTest, ANeighbourTakenOutOfTheDrawerOverItFloatsSmallerAndLeavesAtHerOwnSize) {
    openChamber();
    InteractableObjectBaseInit& nia = spawn("neighbours/nia", {4.5f, GROUND_Y});
    settle();
    const float ownSize = nia.transform().localScale().y;
    nia.TrySurfaceUnsnap();
    CharacterSelectionInit& drawer = commonArgs().uiManager->characterSelection();
    drawer.selectedTabRx().value()->HandleItemDropIntoThisTab(nia, None);
    commonArgs().uiManager->OpenCharacterSelection();
    stepSeconds(1);
    ASSERT_TRUE(chamber().entryOf(nia)) << "The area meets her in the drawer.";
    ASSERT_LT(nia.transform().localScale().y, 0.9f * ownSize) << "The drawer shows her smaller.";

    ASSERT_TRUE(drawer.RemoveItem(nia, false));
    commonArgs().uiManager->CloseCharacterSelection();
    stepSeconds(1);
    ASSERT_TRUE(floats(nia));
    const float floatingSize = nia.transform().localScale().y;
    EXPECT_LT(floatingSize, 0.9f * ownSize) << "She is drawn smaller to fit.";
    stepSeconds(1);
    EXPECT_FLOAT_EQ(nia.transform().localScale().y, floatingSize) << "She floats at the size that she fits at.";

    Vector2 finger = XY(nia.transform().transformPoint(nia.currentSortingData().localCollisionCenterOffset()));
    player.down(0, screen(finger));
    step(15);
    finger = moveFingerAlong(finger, {Vector2(finger.x, 1.5f), Vector2(-4, 1.5f), Vector2(-4, -2.5f)});
    step(20);
    player.up(0);
    ASSERT_TRUE(stepUntil([&] { return !nia.GetProperty<IDraggable>()->isFalling(); }, 120));
    step(20);
    ASSERT_FALSE(floats(nia));
    ASSERT_TRUE(nia.IsSnappedToSurface()) << "She is at " << ToString(nia.position2D());
    EXPECT_FLOAT_EQ(nia.transform().localScale().y, ownSize) << "Out of the glass she has her own size.";
    const Vector2 place = nia.position2D();

    save();
    reopen();
    step(5);
    ASSERT_EQ(objects("nia").size(), 1U);
    InteractableObjectBaseInit& again = *objects("nia").front();
    EXPECT_FALSE(floats(again));
    EXPECT_TRUE(near(again.position2D(), place, 0.01f)) << ToString(again.position2D()) << " " << ToString(place);
    EXPECT_FLOAT_EQ(again.transform().localScale().y, ownSize);
}

TEST_F(GravityChamberTest, ANeighbourFloatsInWithHerHatOn) {
    openChamber();
    spawn("neighbours/nia", {4.5f, GROUND_Y});
    spawn("neighbours/headgear/top_hat", {6.5f, GROUND_Y});
    settle();
    CharacterInit& nia = dynamic_cast<CharacterInit&>(object("nia"));
    const auto wornHat = [&] {
        const Option<SnappedState>& hat = nia.head().maybeHat();
        return hat && hat->holderData.snapperObject == Handle<InteractableObjectBaseInit>(object("top_hat"));
    };
    ASSERT_TRUE(
        SnappingExts::TrySnappingSomethingOnIt(nia.head(), object("top_hat"), commonArgs(), {.isImmediate = true}));
    step(5);
    ASSERT_TRUE(wornHat());

    throwIn(nia);
    ASSERT_TRUE(floats(nia));
    EXPECT_TRUE(wornHat()) << "What a neighbour wears stays on.";
    EXPECT_FALSE(chamber().entryOf(object("top_hat"))) << "It is no floating thing of its own.";
    stepSeconds(1);
    EXPECT_TRUE(wornHat());
}

TEST_F(GravityChamberTest, APersonWhoDancesBesideItWithAHandInItsGlassStaysOutAndOneCarriedInFloats) {
    openChamber();
    const auto dance = engine::assets().load<TovoSpineCharacterNonHandsEmotionMain>("emotions/feelings/dance");
    std::vector<Handle<InteractableObjectBaseInit>> dancers;
    for (const float x : {-2.5f, 2.5f}) {
        dancers.push_back(spawn("characters/grown_up", {x, GROUND_Y}));
    }
    settle();
    for (const auto& dancer : dancers) {
        dancer->GetProperty<SpineCharacter>()->emotions()->SetMainEmotion(*dance);
    }
    // Her arms swing out over the glass, while she stands where she is.
    const Vector2 glass = XY(chamber().sceneObject().find("Area")->transform().position());
    std::set<std::string> reached;
    std::set<std::string> takenIn;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        step(1);
        for (const auto& dancer : dancers) {
            for (const TriggerForwarder* hand : dancer->sceneObject().componentsInChildren<TriggerForwarder>()) {
                // The glass is 2.9 by 2.2, and a hand 0.55 by 0.7.
                const Vector2 apart = glm::abs(XY(hand->transform().position()) - glass);
                if (hand->sceneObject().name() == "Hand" && apart.x < 1.7f && apart.y < 1.45f) {
                    reached.insert(ToString(dancer->position2D()));
                }
            }
            if (chamber().entryOf(dancer)) {
                takenIn.insert(ToString(dancer->position2D()));
            }
        }
    }
    EXPECT_EQ(reached.size(), 2U) << "A hand of each reached into it.";
    EXPECT_THAT(takenIn, ::testing::IsEmpty());
    for (const auto& dancer : dancers) {
        EXPECT_NEAR(dancer->position2D().y, GROUND_Y, 0.01f);
    }

    throwIn(*dancers[0]);
    EXPECT_TRUE(floats(*dancers[0]));
}

// A grown-up let go with only her feet in the glass has her middle well above it: drawn smaller to fit, she is brought
// into the glass, and stays there, in place of rising out of the area, falling back and being taken in again.
TEST_F(GravityChamberTest, SomethingTallLetGoWithItsMiddleAboveTheGlassIsTakenAndStaysInIt) {
    openChamber();
    InteractableObjectBaseInit& person = spawn("characters/grown_up", {3.5f, GROUND_Y});
    settle();
    const Transform& glass = chamber().sceneObject().find("Inside")->transform();
    const auto middleIn = [&](const InteractableObjectBaseInit& init) {
        const Vector3 middle = init.transform().transformPoint(init.currentSortingData().localCollisionCenterOffset());
        return glass.inverseTransformPoint(middle);
    };
    const Vector2 at = person.position2D() + Vector2(0, 0.3f);
    player.down(0, screen(at));
    step(15);
    const Vector2 target{0, -0.7f};
    for (int i = 1; i <= 20; ++i) {
        player.move(0, screen(at + (target - at) * (static_cast<float>(i) / 20)));
        step(1);
    }
    step(10);
    ASSERT_TRUE(chamber().entryOf(person)) << "Her feet are in the area.";
    EXPECT_GT(middleIn(person).y, 0.5f) << "Her middle is above the glass.";
    player.up(0);
    for (int frame = 0; frame < 3 * 60; ++frame) {
        step(1);
        ASSERT_TRUE(floats(person)) << "Frame " << frame << ", at " << ToString(person.position2D());
    }
    const Vector3 middle = middleIn(person);
    EXPECT_LE(std::abs(middle.x), 0.5f);
    EXPECT_LE(std::abs(middle.y), 0.5f);
}

// A party box beside the glass throws out a thing, whose hop passes into the glass: the chamber takes it in on its way,
// and at the end of its hop it floats on, rather than landing on the ground inside while the chamber still has it.
TEST_F(GravityChamberTest, WhatHopsOutOfAContainerIntoTheGlassFloatsThereAndDoesNotLandAsWell) {
    open(R"({"Chamber": {"extends": "gravity_chamber/chamber", "position": [0, -3.2]},
             "Box": {"position": [0.5, -2.5]}})");
    settle();
    InteractableObjectBaseInit& toy = spawn("test/toy", {-4, GROUND_Y});
    settle();
    const DropContainer box{sceneObject("Box").transform(), toy.position3D().z, SortingData()};
    Task<> hop = DropItemOnTheGroundNextToContainer(Handle(toy), box, CommonArgs(commonArgs()), 0.5f, false);
    stepSeconds(1);
    ASSERT_TRUE(hop.isDone());
    ASSERT_TRUE(chamber().entryOf(toy)) << "It is at " << ToString(toy.position2D());
    EXPECT_FALSE(toy.IsSnappedToSurface());
    stepSeconds(1);
    EXPECT_TRUE(floats(toy));
    EXPECT_FALSE(toy.IsSnappedToSurface());
}

} // namespace
} // namespace dv::game
