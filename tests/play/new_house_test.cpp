// The new house: the moving-in things of both floors lie where its first save lays them out, and where a finger puts
// one it is found again after a restart.

#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/camera/camera_controller.h"
#include "game/drawer/drawer_parts.h"
#include "game/drawer/drawer_state.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/photos/photo.h"
#include "game/saving/item_position.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class NewHousePlayTest : public test::PlayTest {
protected:
    static Vector2 screen(Vector2 world) {
        return Vector2(commonArgs().cameraController().MainCamera().worldToScreen(Vector3(world, 0)));
    }
    /// The scene id of the surface that the thing lies on; empty when it lies on none.
    static std::string surfaceOf(const Init& object) {
        const Handle<ISurface> surface = object.IsSnappedToSurface();
        return surface ? surface->GetInit().holder().sceneObjectId().v : std::string();
    }
    static engine::DrawOrder drawOrderOf(const engine::Renderer& renderer) {
        return {renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z, renderer.serial()};
    }
    /// It lies where it was put, on one of the floor's areas, and not on the strip along the screen's bottom edge.
    static void expectLying(std::string_view id, Vector2 at) {
        SCOPED_TRACE(std::string(id));
        const Init& object = thing(id);
        EXPECT_LT(glm::distance(object.position2D(), at), 0.05f)
            << "at (" << object.position2D().x << ", " << object.position2D().y << ")";
        EXPECT_FALSE(surfaceOf(object).empty());
        EXPECT_NE(surfaceOf(object), "NewHouseGroundGround");
        EXPECT_NE(surfaceOf(object), "NewHouseUpstairsGround");
    }
};

TEST_F(NewHousePlayTest, TheMovingInThingsLieWhereTheFirstSaveLaysThemOutAlsoAfterARestart) {
    struct LaidOut {
        const char* floor;
        const char* id;
        Vector2 at;
    };
    const LaidOut laidOut[] = {
        {"NewHouseGroundFloor", "packing/box_big%moving_box_big", {-9.0f, -2.3f}},
        {"NewHouseGroundFloor", "packing/box_small%moving_box_small", {-7.75f, -2.3f}},
        {"NewHouseGroundFloor", "visitors/suitcase%moving_suitcase", {-6.65f, -2.3f}},
        {"NewHouseGroundFloor", "visitors/hatbox%moving_hatbox", {-5.6f, -2.3f}},
        {"NewHouseGroundFloor", "visitors/backpack%moving_backpack", {-4.75f, -2.3f}},
        {"NewHouseGroundFloor", "living_room/book_sun%moving_book_sun", {-4.0f, -2.3f}},
        // The lamp on a stool beside the window.
        {"NewHouseGroundFloor", "bedroom/table_lamp%moving_table_lamp", {7.8f, -1.68f}},
        // Upstairs, the first meal on the tables of the left room and the egg on the floor by them, and in the right
        // one the clothes on two shelves.
        {"NewHouseUpstairs", "food/pizza%moving_pizza", {-12.32f, 6.6f}},
        {"NewHouseUpstairs", "playroom/surprise_egg%moving_surprise_egg", {-9.05f, 5.1f}},
        {"NewHouseUpstairs", "cafe/teapot%moving_teapot", {-1.05f, 6.28f}},
        {"NewHouseUpstairs", "neighbours/clothes/sundress%moving_sundress", {9.0f, 7.18f}},
        {"NewHouseUpstairs", "clothes/garment%moving_star_tee", {2.0f, 7.66f}},
        {"NewHouseUpstairs", "clothes/garment%moving_wellies", {3.4f, 6.53f}},
    };
    // Each floor is opened first once, from the map, and then again after a restart.
    for (const char* floor : {"NewHouseGroundFloor", "NewHouseUpstairs"}) {
        for (const bool restarted : {false, true}) {
            SCOPED_TRACE(format("{}, {}", floor, restarted ? "after a restart" : "first opened"));
            showMap();
            visit(floor);
            for (const LaidOut& thing : laidOut) {
                if (std::string_view(thing.floor) == floor) {
                    expectLying(thing.id, thing.at);
                }
            }
            leave();
            restart();
        }
    }
}

TEST_F(NewHousePlayTest, AThingPutInTheMiddleOfTheFloorIsFoundThereAfterARestart) {
    showMap();
    visit("NewHouseGroundFloor");
    const char* suitcase = "visitors/suitcase%moving_suitcase";
    const Vector2 from = thing(suitcase).position2D();
    player.drag(screen(from + Vector2(0, 0.3f)), screen(Vector2(from.x, -1.3f)));
    step(60);
    const Vector2 put = thing(suitcase).position2D();
    ASSERT_GT(put.y, from.y + 0.3f) << "The finger carried it back into the room.";
    expectLying(suitcase, put);

    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    expectLying(suitcase, put);
}

TEST_F(NewHousePlayTest, ABallLetGoOnTheFloorInFrontOfAMovingBoxStaysThereAndOneLetGoOverItGoesIn) {
    showMap();
    visit("NewHouseGroundFloor");
    const char* box = "packing/box_small%moving_box_small";
    const Vector2 foot = thing(box).position2D();
    const auto spawned =
        Spawning::Spawn(Vector3(foot + Vector2(0, -0.5f), 0), {"playroom/ball"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    Init& ball = spawned->interactableInit();
    stepSeconds(3);
    const auto carry = [&](Vector2 to) {
        const auto middle = [&] { return ball.currentSortingData().WorldPosForCollisionCenter2D(ball.transform()); };
        Vector2 finger = middle();
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 40; ++frame) {
            finger += (to - middle()) * 0.2f;
            player.move(0, screen(finger));
        }
        step(10);
        player.up(0);
        stepSeconds(3);
    };
    // Let go nearer than the box, lower on the screen, the ball still covers the box's lower half.
    carry(foot + Vector2(0.1f, -0.3f));
    EXPECT_FALSE(holderObjectOf(ball));
    EXPECT_FALSE(surfaceOf(ball).empty());
    EXPECT_NEAR(ball.position2D().x, foot.x + 0.1f, 0.1f);
    EXPECT_LT(ball.position2D().y, foot.y);
    // Over the box it goes in.
    carry(foot + Vector2(0, 1));
    EXPECT_EQ(holderObjectOf(ball), find(box));
}

// A box that the second finger takes out of the box the first one carries comes along under that finger, however far
// the carried box has gone while the box in it waited to be lifted as a box that can also be tapped does, and lands
// where that finger lets it go.
TEST_F(NewHousePlayTest, ABoxTakenOutOfACarriedBoxByAnotherFingerFollowsThatFinger) {
    showMap();
    visit("NewHouseGroundFloor");
    const char* big = "packing/box_big%moving_box_big";
    const char* small = "packing/box_small%moving_box_small";
    player.drag(screen(middleOf(thing(small))), screen(middleOf(thing(big)) + Vector2(0, 0.2f)));
    stepSeconds(2);
    ASSERT_EQ(holderObjectOf(thing(small)), find(big));
    const Vector2 bigAt = middleOf(thing(big));
    const Vector2 smallAt = middleOf(thing(small));
    player.down(0, screen(bigAt + Vector2(0, -0.3f)));
    step(3);
    player.down(1, screen(smallAt));
    step(3);
    // The first finger carries the big box up and aside at a stroke, with the small one still in it.
    player.move(0, screen(bigAt + Vector2(4, 2.5f)));
    step(1);
    const Vector2 to = smallAt + Vector2(-3, 2);
    player.move(1, screen(to));
    stepSeconds(0.5f);
    EXPECT_FALSE(holderObjectOf(thing(small)));
    EXPECT_LT(glm::distance(middleOf(thing(small)), to), 0.5f)
        << "It is at (" << middleOf(thing(small)).x << ", " << middleOf(thing(small)).y << ")";
    player.up(1);
    stepSeconds(2);
    EXPECT_NEAR(thing(small).position2D().x, to.x, 0.5f);
    EXPECT_FALSE(surfaceOf(thing(small)).empty());
    player.up(0);
    stepSeconds(2);
}

// An enlarged photo is drawn in front of all of the floor: the new house has few things, so the whole of it lies
// within a unit or two of the front, and in Home the snail race's track is among the last things laid out.
TEST_F(NewHousePlayTest, AnEnlargedPhotoIsDrawnInFrontOfTheWallsAndEverythingElseOfTheFloor) {
    struct Place {
        const char* floor;
        Vector2 at;
    };
    for (const Place& place : {Place{"NewHouseGroundFloor", {-3, -1.5f}}, Place{"NewHouseUpstairs", {0.6f, 6.5f}},
                               Place{"HomeAttic", {8, 13}}}) {
        SCOPED_TRACE(place.floor);
        if (std::string_view(place.floor) == "NewHouseGroundFloor") {
            showMap();
        }
        visit(place.floor);
        lookAt(place.at.x);
        const auto spawned = Spawning::Spawn(Vector3(place.at, 0), {"photos/photo"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        auto& photo = dynamic_cast<PhotoCameraPhotoInit&>(spawned->interactableInit());
        photo.SetPhoto(makeOwned<engine::Texture>(engine::Image({400, 292}, Color32{142, 203, 234, 255})));
        stepSeconds(2);
        player.tap(screen(photo.position2D() + Vector2(0, 0.1f)));
        stepSeconds(1);
        ASSERT_TRUE(photo.isEnlarged());
        const auto drawnOver = [&] {
            const engine::SpriteRenderer& picture = photo.photo();
            const engine::SceneObject& own = photo.sceneObject();
            std::vector<std::string> over;
            for (const engine::Renderer* other : app().scenes().components<engine::Renderer>()) {
                bool isOwn = false;
                for (const engine::Transform* at = &other->transform(); at && !isOwn; at = at->parent()) {
                    isOwn = &at->sceneObject() == &own;
                }
                if (!isOwn && other->isVisible() && other->sortingOrder() >= picture.sortingOrder() &&
                    other->bounds().rect().overlaps(picture.bounds().rect()) &&
                    other->bounds().center.z < picture.bounds().center.z) {
                    over.push_back(other->sceneObject().path());
                }
            }
            return over;
        };
        EXPECT_THAT(drawnOver(), testing::IsEmpty());
        // Behind the drawer's strip, though.
        EXPECT_GT(photo.photo().bounds().center.z,
                  commonArgs().cameraController().characterSelectionWorldCanvasPart()->transform().position().z);
        // Another thing put down meanwhile lays the floor out again.
        const auto other =
            Spawning::Spawn(Vector3(place.at + Vector2(2, 1), 0), {"playroom/ball"}, commonArgs(), {.fall = true});
        ASSERT_TRUE(other);
        stepSeconds(2);
        ASSERT_TRUE(photo.isEnlarged());
        EXPECT_THAT(drawnOver(), testing::IsEmpty());

        // Shrunk, it lies among the rest again.
        player.tap(screen(Vector2(photo.photo().transform().position())));
        stepSeconds(1);
        EXPECT_FALSE(photo.isEnlarged());
        EXPECT_EQ(photo.photo().transform().localPosition(), Vector3());
        leave();
    }
}

// What stands on the floor is drawn in front of the windows and the lamps, which hang on the walls and from the
// ceiling behind it: a wardrobe let go below a window or a lamp of either floor, and a lift's door as tall, hide the
// window's lower part and the lamp with its glow.
TEST_F(NewHousePlayTest, AWardrobeUnderAWindowOrALampIsDrawnInFrontOfIt) {
    struct Place {
        const char* floor;
        /// The windows are painted on the walls; the lamps hang among the storey's fixtures.
        const char* fixture;
        Vector2 at;
    };
    showMap();
    const char* shownFloor = "";
    for (const Place& place : {Place{"NewHouseGroundFloor", "Walls/Windows/LeftWindow", {-7.6f, -1.5f}},
                               Place{"NewHouseGroundFloor", "Fixtures/NewHouseGroundLeftLamp", {-10.8f, -1.5f}},
                               Place{"NewHouseGroundFloor", "Fixtures/NewHouseGroundRightLamp", {10.8f, -1.5f}},
                               Place{"NewHouseUpstairs", "Walls/Windows/RightWindow", {4.f, 6.3f}},
                               Place{"NewHouseUpstairs", "Fixtures/NewHouseUpstairsLeftLamp", {-12.2f, 6.3f}},
                               Place{"NewHouseUpstairs", "Fixtures/NewHouseUpstairsRightLamp", {6.8f, 6.3f}}}) {
        SCOPED_TRACE(place.fixture);
        if (std::string_view(shownFloor) != place.floor) {
            if (*shownFloor) {
                leave();
            }
            visit(place.floor);
            shownFloor = place.floor;
        }
        lookAt(place.at.x);
        for (const char* tall : {"bedroom/wardrobe", "room_editor/parts/elevator_opening"}) {
            SCOPED_TRACE(tall);
            const auto spawned = Spawning::Spawn(Vector3(place.at, 0), {tall}, commonArgs(), {.fall = true});
            ASSERT_TRUE(spawned);
            Init& standing = spawned->interactableInit();
            stepSeconds(2);
            EXPECT_FALSE(surfaceOf(standing).empty());
            engine::SceneObject& storey = commonArgs().floorManager->currentFloor().backing().sceneObject();
            engine::SceneObject* fixture = storey.find(place.fixture);
            ASSERT_TRUE(fixture);
            int covered = 0;
            // A lamp's lit picture and its motes too, which show once it is tapped.
            for (const engine::Renderer* part : fixture->componentsInChildren<engine::Renderer>(Inactive::Include)) {
                for (const engine::Renderer* own : standing.sceneObject().componentsInChildren<engine::Renderer>()) {
                    if (own->isVisible() && own->bounds().rect().overlaps(part->bounds().rect())) {
                        ++covered;
                        EXPECT_TRUE(drawOrderOf(*part).isBehind(drawOrderOf(*own)))
                            << part->sceneObject().path() << " over " << own->sceneObject().path();
                    }
                }
                // And in front of the wall that it hangs on: its paper, the lines of a banded paint and the rail
                // that a window sills on.
                for (const engine::Renderer* wall : storey.find("Walls")->componentsInChildren<engine::Renderer>()) {
                    const std::string& name = wall->sceneObject().name();
                    if ((name == "Paper" || name == "Bands" || name == "Rail") && wall->isActiveAndEnabled() &&
                        wall->bounds().rect().overlaps(part->bounds().rect()) &&
                        !wall->sceneObject().isWithin(standing.sceneObject())) {
                        EXPECT_TRUE(drawOrderOf(*wall).isBehind(drawOrderOf(*part)))
                            << wall->sceneObject().path() << " over " << part->sceneObject().path();
                    }
                }
            }
            EXPECT_GT(covered, 0) << "It does not reach up to what hangs above it.";
            Spawning::Destroy(standing, *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy);
            stepSeconds(1);
        }
    }
    leave();
}

// The wagon pulled to the far end of its road stands clear of the lamp that the house is moved into with, rather than
// over it as though the lamp rode in the wagon.
TEST_F(NewHousePlayTest, TheWagonPulledToTheEndOfItsRoadCoversNoneOfTheMovingInThings) {
    showMap();
    visit("NewHouseGroundFloor");
    engine::SceneObject* wagon = commonArgs()
                                     .floorManager->currentFloor()
                                     .backing()
                                     .sceneObject()
                                     .findDescendant("Transporter")
                                     ->find("Road/wagon");
    ASSERT_TRUE(wagon);
    const float from = wagon->transform().position().x;
    lookAt(from);
    stepSeconds(2);
    // By its bed, along the road to the right as far as the finger goes.
    Vector2 finger = screen(Vector2(wagon->transform().position()) + Vector2(0, 0.4f));
    player.down(0, finger);
    step(15);
    for (int frame = 0; frame < 60; ++frame) {
        finger.x = std::min(finger.x + 12, 1200.0f);
        player.move(0, finger);
    }
    step(10);
    player.up(0);
    stepSeconds(1);
    ASSERT_GT(wagon->transform().position().x, from + 2) << "The finger pulled the wagon along.";
    const auto* body = wagon->component<engine::Renderer>();
    ASSERT_NE(body, nullptr);
    for (const char* id : {"bedroom/table_lamp%moving_table_lamp", "living_room/book_sun%moving_book_sun"}) {
        for (const engine::Renderer* renderer :
             thing(id).getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
            EXPECT_FALSE(renderer->isVisible() && renderer->bounds().rect().overlaps(body->bounds().rect()))
                << id << "/" << renderer->sceneObject().name() << " under the wagon at "
                << wagon->transform().position().x;
        }
    }
}

// What is let go on the floor in front of the wagon's stop, nearer than its road, is drawn in front of the wagon.
TEST_F(NewHousePlayTest, AChildAndABallInFrontOfTheWagonAreDrawnInFrontOfIt) {
    showMap();
    visit("NewHouseGroundFloor");
    engine::SceneObject& transporter =
        *commonArgs().floorManager->currentFloor().backing().sceneObject().find("Transporter");
    const Vector2 road(transporter.transform().position());
    lookAt(road.x);
    stepSeconds(2);
    std::vector<Init*> inFront;
    for (const auto& [kind, dx] : {std::pair{"characters/child", -0.7f}, std::pair{"playroom/ball", 0.6f}}) {
        const auto spawned =
            Spawning::Spawn(Vector3(road + Vector2(dx, -0.5f), 0), {kind}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        inFront.push_back(&spawned->interactableInit());
    }
    stepSeconds(2);
    int covered = 0;
    for (const Init* thing : inFront) {
        SCOPED_TRACE(thing->name());
        EXPECT_LT(thing->position2D().y, road.y - 0.3f);
        for (const engine::Renderer* own : thing->sceneObject().componentsInChildren<engine::Renderer>()) {
            for (const engine::Renderer* wagon : transporter.componentsInChildren<engine::Renderer>()) {
                if (own->isVisible() && wagon->isVisible() && own->bounds().rect().overlaps(wagon->bounds().rect())) {
                    ++covered;
                    EXPECT_TRUE(drawOrderOf(*wagon).isBehind(drawOrderOf(*own)))
                        << wagon->sceneObject().path() << " over " << own->sceneObject().path();
                }
            }
        }
    }
    EXPECT_GT(covered, 0) << "Neither stands before the wagon.";
}

// A thing let go low behind the wagon at its stop, below its bed, lands where the wagon leaves at least half of it in
// sight and a finger on its middle takes it again: it came down on the floor behind the wagon's body, as the floor's
// areas minded what lies on them and on the storey's ground, and the wagon stands on its road.
TEST_F(NewHousePlayTest, AThingLetGoLowBehindTheWagonLandsInSightOfIt) {
    showMap();
    visit("NewHouseGroundFloor");
    const engine::SceneObject* wagon =
        commonArgs().floorManager->currentFloor().backing().sceneObject().find("Transporter/Road/wagon");
    ASSERT_TRUE(wagon);
    const Vector2 road(wagon->transform().position());
    lookAt(road.x);
    stepSeconds(2);
    const auto* body = wagon->component<engine::Renderer>();
    ASSERT_NE(body, nullptr);
    for (const auto& [kind, dx, dy] :
         {std::tuple{"playroom/ball", -0.5f, 0.12f}, std::tuple{"bedroom/table_lamp", 0.2f, 0.15f},
          std::tuple{"living_room/book_sun", 0.7f, 0.08f}}) {
        SCOPED_TRACE(kind);
        const auto spawned =
            Spawning::Spawn(Vector3(road + Vector2(dx, -1.2f), 0), {kind}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        Init& object = spawned->interactableInit();
        stepSeconds(2);
        // Carried by its middle until its foot is just behind the wagon's wheels.
        const Vector2 to = road + Vector2(dx, dy);
        const Vector2 grip = middleOf(object) - object.position2D();
        Vector2 finger = middleOf(object);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to + grip - middleOf(object)) * 0.2f;
            player.move(0, screen(finger));
        }
        step(10);
        ASSERT_LT(glm::distance(object.position2D(), to), 0.1f);
        player.up(0);
        stepSeconds(2);
        ASSERT_FALSE(surfaceOf(object).empty()) << "It lies on nothing.";
        const Bounds own = object.currentSortingData().ToBounds(object.transform());
        const bool behind = body->bounds().center.z < object.transform().position().z;
        EXPECT_GE(behind ? shownOf(own, body->bounds()) : 1.f, 0.45f)
            << "at " << format("{}", object.position2D()) << ", the wagon at " << format("{}", road);
        EXPECT_LT(glm::distance(object.position2D(), to), 1.5f);
        // Held by its middle, it rises over the wagon's bed: it is let go again away from the wagon.
        player.down(0, screen(middleOf(object)));
        step(15);
        const PickedUpObjects held = commonArgs().initParameters->pickedUpObjectsRx.value();
        EXPECT_TRUE(held.size() == 1 && held.front().get() == &object) << "A finger on its middle took something else.";
        player.move(0, screen(road + Vector2(dx, -1.2f)));
        step(10);
        player.up(0);
        stepSeconds(2);
    }
}

// The clothes unpacked upstairs stand on the boards of their shelves, as a garment that a finger puts there does:
// none hangs through its board in front of the row below, nor floats above it.
TEST_F(NewHousePlayTest, TheUnpackedClothesStandOnTheBoardsOfTheirShelves) {
    showMap();
    visit("NewHouseUpstairs");
    expectStandingOnTheirBoards(
        {"clothes/garment%moving_star_tee", "clothes/garment%moving_jeans", "clothes/garment%moving_flower_dress",
         "clothes/garment%moving_round_glasses", "clothes/garment%moving_wellies", "clothes/garment%moving_sun_hat",
         "neighbours/clothes/jumper_lilac%moving_jumper_lilac", "neighbours/clothes/shorts_blue%moving_shorts_blue",
         "neighbours/clothes/boots%moving_boots"});
}

// The clothes unpacked upstairs are not only the garden neighbours': a grown-up whom the drawer brings there puts on
// the family's sun hat from the front row, and her dress over the rest.
TEST_F(NewHousePlayTest, UpstairsAGrownUpOfTheFamilyWearsTheClothesUnpackedThere) {
    showMap();
    visit("NewHouseUpstairs");
    lookAt(6);
    const Handle<InteractableObjectHolderInit> made =
        Spawning::Spawn(Vector3(5.5f, 5.6f, 0), TemplateAddress{"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const std::string her = made->interactableInit().objectId().AsSpawnableObjectId()->v;
    for (const auto& [garment, part] : {std::pair{"clothes/garment%moving_sun_hat", "Figure/Head/Hat"},
                                        std::pair{"clothes/garment%moving_flower_dress", "Figure/Body/Dress"}}) {
        SCOPED_TRACE(garment);
        ASSERT_TRUE(find(garment));
        // From above her head, so that it passes no hand on its way.
        Vector2 finger = pickUpAndCarry(thing(garment), partOf(her, "Figure/Head/Hat") + Vector2(0, 1.5f));
        for (int frame = 0; frame < 60 && find(garment); ++frame) {
            finger += (partOf(her, part) - middleOf(thing(garment))) * 0.2f;
            player.move(0, screen(finger));
        }
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_FALSE(find(garment)) << "She wears it.";
    }
}

// A thing let go over the legs of somebody standing on the floor lands where a child sees it and can take it again:
// not behind the legs, where it would be out of sight.
TEST_F(NewHousePlayTest, AThingLetGoOverSomebodysLegsLandsInSight) {
    showMap();
    visit("NewHouseGroundFloor");
    const Handle<InteractableObjectHolderInit> made =
        Spawning::Spawn(Vector3(-2.4f, -2.0f, 0), TemplateAddress{"characters/grown_up"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(made);
    stepSeconds(1.5f);
    const Init& him = made->interactableInit();
    const Vector2 feet = him.position2D();
    for (const char* id : {"living_room/book_sun%moving_book_sun", "visitors/backpack%moving_backpack"}) {
        SCOPED_TRACE(id);
        Init& held = thing(id);
        // Over his shins, below his hands.
        pickUpAndCarry(held, feet + Vector2(0, 0.5f));
        step(10);
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_FALSE(surfaceOf(held).empty()) << "It lies on the floor.";
        // In front of his feet, where his legs do not hide it.
        EXPECT_LT(held.position2D().y, feet.y) << "at (" << held.position2D().x << ", " << held.position2D().y
                                               << "), his feet at (" << feet.x << ", " << feet.y << ")";
        EXPECT_TRUE(player.reach(held.sceneObject().name()));
    }
}

/// The new house's ground floor at each shape of screen.
class NewHouseDrawerPlayTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }
    static bool isInTheDrawer(std::string_view id) {
        const Option<ItemPositionRuntime> place = thing(id).maybeSpecialLocationRx().value();
        return place && place->specialLocationEnum() == SpecialLocationEnum::CharacterSelection;
    }
};

TEST_P(NewHouseDrawerPlayTest, AHatboxHeldWhileTheDrawerOpensAndLetGoJustAboveItGoesIn) {
    constexpr auto HATBOX = "visitors/hatbox%moving_hatbox";
    // Carried up over the wall, held there while another finger opens the drawer, and let go just above the strip,
    // where every ground below it lies behind the strip.
    play(R"(wait 90
dismiss IntroPrivacyPopup/Window/Close
until Play
tap Play
wait 70
tap NewHouseGroundFloor
until BackToMap
wait 60
down 0 hatbox
wait 3
move 0 hatbox+0,-40
wait 5
move 0 55%,62%
wait 10
down 1 DrawerButton
wait 3
up 1
wait 60
move 0 55%,60%
wait 10
up 0
wait 90)");
    ASSERT_TRUE(DrawerState::ToBool(commonArgs().uiManager->drawerState().characterSelectionActiveRx.value()));
    EXPECT_TRUE(isInTheDrawer(HATBOX)) << "at " << thing(HATBOX).position2D().x << ", " << thing(HATBOX).position2D().y;
}

INSTANTIATE_TEST_SUITE_P(Screens, NewHouseDrawerPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
