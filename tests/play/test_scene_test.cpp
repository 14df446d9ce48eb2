// The developer scenes, opened from the developer console. The animation test scene's catalogue row, its light
// switches and the lift's opening on the walls, lies on the upper floor whichever floor the button is pressed on; the
// effects demo shows its robot's meter in sight, beating with the music.

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ray_caster.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "game/test_scenes/animation_testing.h"
#include "game/test_scenes/animation_testing_ui.h"
#include "game/test_scenes/vfx_loader.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class TestScenePlayTest : public test::PlayTest {
protected:
    void onStarted() override {
        allowTheDevConsole();
        PlayTest::onStarted();
    }

    void openTheTestScene() {
        play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n wait 30");
        openTheDevConsole();
        // The developer scenes come after the languages, further down the console's list.
        play("wait 30 \n drag 640,600 640,100 \n drag 640,600 640,100 \n wait 20 \n"
             "until \"Animation test scene\" \n tap \"Animation test scene\" \n wait 120 \n"
             "tap Close \n until Content/Catalogue \n wait 30");
    }

    static int currentFloor() { return commonArgs().floorManager->currentFloorIndex().value(); }

    static std::vector<Handle<Init>> named(std::string_view name) {
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && object->name() == name) {
                found.push_back(object);
            }
        }
        return found;
    }

    /// Presses the catalogue button, and checks that the row lies on the upper floor, which is then shown.
    void layOutTheCatalogueRow() {
        play("tap Content/Catalogue \n wait 240");
        layOutTheCatalogueRowChecks();
    }
    void layOutTheCatalogueRowChecks() {
        EXPECT_EQ(currentFloor(), 1);
        for (const char* name : {"room_switch", "floor_switch", "elevator_opening"}) {
            const std::vector<Handle<Init>> switches = named(name);
            ASSERT_EQ(switches.size(), 1u) << name;
            const Handle<Init> wall = holderObjectOf(*switches[0]);
            EXPECT_TRUE(wall) << name << " hangs on a wall.";
            EXPECT_GT(switches[0]->position2D().y, 3) << name;
        }
        // Everything else of the row has landed on the upper floor, and none of it has fallen to the ground floor.
        int lying = 0;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && object->position2D().x > 8.5f && object->IsSnappedToSurface()) {
                ++lying;
                EXPECT_GT(object->position2D().y, 3) << object->name();
            }
        }
        EXPECT_GT(lying, 50);
    }
};

TEST_F(TestScenePlayTest, TheCatalogueRowPressedOnTheGroundFloorIsLaidOutOnTheUpperOne) {
    openTheTestScene();
    ASSERT_EQ(currentFloor(), 0);
    layOutTheCatalogueRow();
}

TEST_F(TestScenePlayTest, TheCatalogueRowPressedOnTheUpperFloorStaysThere) {
    openTheTestScene();
    play("tap FloorUp \n wait 150");
    ASSERT_EQ(currentFloor(), 1);
    layOutTheCatalogueRow();

    // An order chosen on the ground floor is laid out upstairs, by height.
    play("tap FloorDown \n wait 150");
    ASSERT_EQ(currentFloor(), 0);
    play("tap Content/Sorting \n wait 20 \n tap \"Row 1\" \n wait 240");
    EXPECT_EQ(currentFloor(), 1);
    const std::vector<AnimationTestingUI*> tools = engine::app().scenes().components<AnimationTestingUI>();
    ASSERT_EQ(tools.size(), 1u);
    const auto& items = tools[0]->roomEditorItems();
    ASSERT_GT(items.size(), 50u);
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_LE(items[i - 1]->currentSortingData().collisionSize2D().y,
                  items[i]->currentSortingData().collisionSize2D().y);
    }
    layOutTheCatalogueRowChecks();
}
// The sleepy face's cushion stands in place of a zone of its row; a finger on it is the cushion's, and the zone, which
// has nothing to answer with, lets it through without an error.
TEST_F(TestScenePlayTest, AFingerOnTheThingInPlaceOfAZoneIsTakenWithoutAnError) {
    openTheTestScene();
    play("tap Content/Rows \n wait 60");
    int pressed = 0;
    for (const AnimationSnappingZone* zone : engine::app().scenes().components<AnimationSnappingZone>()) {
        if (zone->holderInit()) {
            continue;
        }
        const Vector2 middle = Vector2(zone->transform().position()) + Vector2(0, 0.45f);
        lookAt(middle.x);
        player.tap(screen(middle));
        step(30);
        ++pressed;
    }
    EXPECT_GT(pressed, 0);
}

// The clothing row's hangers run to x 999 on the upper floor, and the floor runs on past them, so that a finger pans
// the view to the last one.
TEST_F(TestScenePlayTest, TheViewPansAlongTheClothingRowToItsLastHanger) {
    openTheTestScene();
    play("tap Content/Clothes \n wait 240");
    ASSERT_EQ(currentFloor(), 1);
    Handle<Init> last;
    int hangers = 0;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (!object) {
            continue;
        }
        const auto spawned = object->objectId().AsSpawnableObjectId();
        if (spawned && spawned->v.starts_with("bedroom/hanger%")) {
            ++hangers;
            if (!last || object->position2D().x > last->position2D().x) {
                last = object;
            }
        }
    }
    EXPECT_EQ(hangers, 199);
    ASSERT_TRUE(last);
    const float x = last->position2D().x;
    EXPECT_NEAR(x, 999, 0.01f);
    lookAt(x, 10, 150);
    EXPECT_NEAR(cameraX(), x, 0.5f);
    const Vector2 at = screen(last->position2D());
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1280);
}

// The effects are spawned at the origin, so each must sit where the camera first looks, beside the list that covers the
// right of the screen.
TEST_F(TestScenePlayTest, TheRobotsMeterShowsInSightAndBeatsWithTheMusic) {
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n wait 30");
    openTheDevConsole();
    play("wait 30 \n drag 640,600 640,100 \n drag 640,600 640,100 \n wait 20 \n until \"Effects demo\" \n"
         "tap \"Effects demo\" \n wait 120 \n tap Close \n until Sparkles \n tap Music \n wait 10 \n"
         "tap robot_music \n wait 30");
    const std::vector<RobotMusicBar*> meters = engine::app().scenes().components<RobotMusicBar>();
    ASSERT_EQ(meters.size(), 1u);
    const std::vector<SpriteRenderer*> sprites = meters[0]->sceneObject().componentsInChildren<SpriteRenderer>();
    ASSERT_EQ(sprites.size(), 6u);
    for (const SpriteRenderer* sprite : sprites) {
        const Vector2 at = screen(Vector2(sprite->bounds().center));
        EXPECT_TRUE(at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720)
            << sprite->sceneObject().name() << " at " << ToString(at);
        EXPECT_TRUE(RayCaster::castAll(at).empty()) << sprite->sceneObject().name() << " is behind the list.";
        // The meter stands 1.7 tall, and each of its segments 0.22.
        EXPECT_GT(sprite->bounds().size().y, 0.2f) << sprite->sceneObject().name();
    }
    // Over a beat the segments shown, all but the meter's back, rise to all five and fall back to one or two.
    const auto shown = [&] {
        return std::ranges::count_if(sprites, [](const SpriteRenderer* sprite) {
            return sprite->sceneObject().name() != "Back" && sprite->isEnabled();
        });
    };
    std::ptrdiff_t most = 0;
    std::ptrdiff_t fewest = 5;
    for (int frame = 0; frame < 60; ++frame) {
        step();
        most = std::max(most, shown());
        fewest = std::min(fewest, shown());
    }
    EXPECT_EQ(most, 5);
    EXPECT_LE(fewest, 2);
}
} // namespace
} // namespace dv::game
