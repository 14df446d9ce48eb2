// The new house's ground floor: the moving-in things lie where its first save lays them out, and where a finger puts
// one it is found again after a restart.

#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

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
    /// It lies where it was put, on one of the floor's areas, and not on the strip along the screen's bottom edge.
    static void expectLying(std::string_view id, Vector2 at) {
        SCOPED_TRACE(std::string(id));
        const Init& object = thing(id);
        EXPECT_LT(glm::distance(object.position2D(), at), 0.05f)
            << "at (" << object.position2D().x << ", " << object.position2D().y << ")";
        EXPECT_FALSE(surfaceOf(object).empty());
        EXPECT_NE(surfaceOf(object), "NewHouseGroundGround");
    }
};

TEST_F(NewHousePlayTest, TheMovingInThingsLieWhereTheFirstSaveLaysThemOutAlsoAfterARestart) {
    const std::pair<const char*, Vector2> laidOut[] = {
        {"packing/box_big%moving_box_big", {-11.0f, -2.3f}},
        {"packing/box_small%moving_box_small", {-9.7f, -2.3f}},
        {"visitors/suitcase%moving_suitcase", {-8.6f, -2.3f}},
        {"visitors/hatbox%moving_hatbox", {-7.6f, -2.3f}},
        {"visitors/backpack%moving_backpack", {-6.8f, -2.3f}},
        {"living_room/book_sun%moving_book_sun", {-5.9f, -2.3f}},
        {"bedroom/table_lamp%moving_table_lamp", {5.6f, -2.3f}},
    };
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "first opened");
        showMap();
        visit("NewHouseGroundFloor");
        for (const auto& [id, at] : laidOut) {
            expectLying(id, at);
        }
        leave();
        restart();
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

} // namespace
} // namespace dv::game
