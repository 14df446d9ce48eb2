// A save of Home from before the windows, switches, lamps, kitchen units and lift of its storeys went with their walls:
// a table, the coat hooks and the washing machine moved, a child carried about. It opens with those pieces where the
// storeys have them and everything else where it was left, once each; then the walls carry them.

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "support/game/old_saves.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

const std::filesystem::path OLD_SAVE =
    std::filesystem::path(DV_SOURCE_DIR) / "tests/game/saving/fixtures/home_before_pieces_on_walls";

/// Each piece by its floor and its path below the storey, with its x there as the storey has it.
struct ShippedPiece {
    int floor;
    const char* path;
    float x;
};

const ShippedPiece SHIPPED[] = {
    {0, "Walls/Windows/KitchenWindow", -3.52f},
    {0, "Walls/Windows/Window", 7.15f},
    {0, "Fixtures/Kitchen", 0},
    {0, "Fixtures/MasterSwitch", -2.62f},
    {0, "Backdrop/Lift", 0},
    {0, "Marks/LiftStop", 0},
    {1, "Walls/Windows/Window", -11},
    {1, "Walls/Windows/ChildWindow", -6.8f},
    {1, "Walls/Windows/BathroomWindow", 11.75f},
    {1, "Fixtures/WardrobeLamp", 6.8f},
    {1, "Fixtures/WardrobeSwitch", 6.95f},
    {1, "Backdrop/Lift", 0},
    {2, "Walls/Windows/Window", -7},
    {2, "Fixtures/Bunting", -3.58f},
    {2, "Fixtures/AtticLamp", 10.85f},
    {2, "Fixtures/AtticSwitch", 2.75f},
    {2, "Fixtures/RightSlope", 14},
    {2, "Backdrop/Lift", 0},
};

class PiecesOnWallsSaveTest : public test::PlayTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        if (std::exchange(_copied, true)) {
            return;
        }
        test::copySaves(OLD_SAVE, options.dataFolder);
    }

    static engine::SceneObject& piece(int floor, const char* path) {
        engine::SceneObject* found = commonArgs().floorManager->floors().at(floor)->backing().sceneObject().find(path);
        if (!found) {
            throw std::runtime_error(format("Floor {} has no {}.", floor, path));
        }
        return *found;
    }

    /// The spawned things that the old save names, without the items that each rebuild of a floor lays out afresh.
    static std::vector<std::string> thingsOfTheOldSave() {
        std::vector<std::string> ids;
        for (const std::string& id : test::spawnedIdsIn(OLD_SAVE / "Save_home.dat")) {
            if (!id.starts_with("home/floor_visual") && !id.starts_with("new_house/floor_area") &&
                !id.starts_with("new_house/darkness") && !id.starts_with("home/walls/threshold")) {
                // The sun hat on the coat hooks is one to wear now.
                ids.push_back(id == "living_room/sun_hat%sun_hat" ? "clothes/garment%sun_hat" : id);
            }
        }
        return ids;
    }

    /// Where each spawned thing of the location is, by its id.
    static std::map<std::string, Vector2> places() {
        std::map<std::string, Vector2> at;
        for (const auto& init : commonArgs().resolver->initToHolder() | std::views::keys) {
            if (init && !init->wasDestroyed() && init->objectId().AsSpawnableObjectId() &&
                !init->hasSpecialLocation()) {
                at.emplace(init->objectId().ToString(), init->position2D());
            }
        }
        return at;
    }

private:
    bool _copied = false;
};

TEST_F(PiecesOnWallsSaveTest, OpensWithThePiecesWhereTheStoreysHaveThemAndTheWallsThenCarryThem) {
    showMap();
    visit("HomeGroundFloor");
    for (const ShippedPiece& shipped : SHIPPED) {
        EXPECT_NEAR(piece(shipped.floor, shipped.path).transform().localPosition().x, shipped.x, 0.001f)
            << shipped.floor << " " << shipped.path;
    }
    // Every thing of the old save is there once, and nothing besides it of the same name.
    const std::vector<std::string> things = thingsOfTheOldSave();
    ASSERT_GT(things.size(), 100u);
    EXPECT_EQ(std::ranges::count(things, "kitchen/dining_table%dining_table"), 1);
    for (const std::string& id : things) {
        int found = 0;
        for (const auto& init : commonArgs().resolver->initToHolder() | std::views::keys) {
            const auto spawned = init && !init->wasDestroyed() ? init->objectId().AsSpawnableObjectId() : None;
            found += spawned && spawned->v == id;
        }
        EXPECT_EQ(found, 1) << id;
    }
    stepSeconds(2);
    const std::map<std::string, Vector2> opened = places();
    leave();

    // Opened again, from the save that this build wrote, nothing has moved.
    restart();
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(2);
    const std::map<std::string, Vector2> again = places();
    for (const auto& [id, at] : opened) {
        const auto found = again.find(id);
        ASSERT_NE(found, again.end()) << id;
        // What moves by itself, as a child who shifts her weight, moves a little.
        EXPECT_LT(glm::distance(found->second, at), id.starts_with("characters/") ? 0.3f : 0.02f) << id;
    }
    for (const ShippedPiece& shipped : SHIPPED) {
        EXPECT_NEAR(piece(shipped.floor, shipped.path).transform().localPosition().x, shipped.x, 0.001f)
            << shipped.floor << " " << shipped.path;
    }

    // The living room's wall is narrowed by two: its window goes along with it and stays on it, the brick wall closes
    // the floor where the walls now end, and the kitchen's side stays as it was. After a restart all is there again.
    InteractableObjectBaseInit& livingRoom = thing("home/walls/living_room%ground-living-room");
    RoomEditorWall& wall = *livingRoom.GetProperty<RoomEditorWall>();
    const float right = livingRoom.position2D().x + 0.5f * wall.width();
    wall.setWidth(wall.width() - 2);
    thing("GroundFloorWalls").GetProperty<RoomEditorWholeFloor>()->SetDirty();
    step(5);
    EXPECT_NEAR(livingRoom.position2D().x + 0.5f * wall.width(), right - 2, 0.01f);
    EXPECT_NEAR(piece(0, "Walls/Windows/Window").transform().position().x, 7.15f - 1, 0.01f);
    EXPECT_NEAR(piece(0, "Walls/Windows/KitchenWindow").transform().position().x, -3.52f, 0.001f);
    EXPECT_NEAR(piece(0, "Fixtures/MasterSwitch").transform().position().x, -2.62f, 0.001f);
    EXPECT_NEAR(piece(0, "Backdrop/Shell/RightWall").transform().position().x, 14 - 2, 0.01f);
    const float narrowed = wall.width();
    leave();

    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_NEAR(piece(0, "Walls/Windows/Window").transform().position().x, 7.15f - 1, 0.01f);
    EXPECT_NEAR(piece(0, "Backdrop/Shell/RightWall").transform().position().x, 14 - 2, 0.01f);
    EXPECT_NEAR(thing("home/walls/living_room%ground-living-room").GetProperty<RoomEditorWall>()->width(), narrowed,
                0.01f);
    leave();
}

} // namespace
} // namespace dv::game
