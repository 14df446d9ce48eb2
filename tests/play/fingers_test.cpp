// Two fingers at once: each carries a thing of its own, and neither takes the other's.

#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class FingersTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static std::vector<std::string> heldBy(const Init& holder) {
        std::vector<std::string> names;
        for (const SnappedState& state : holder.GetProperty<ICustomSnapperHolder>()->currentlySnapped().value()) {
            names.push_back(nameOf(*state.holderData.snapperObject));
        }
        std::ranges::sort(names);
        return names;
    }
    static bool isDragged(std::string_view id) { return thing(id).GetProperty<IDraggable>()->IsDragged(); }
};

// The block that one finger holds could be stacked on the other blocks, which are then ready to take it; a second
// finger must still pick one of them up, not slide the view.
TEST_F(FingersTest, TwoFingersCarryTwoBlocksIntoThePackingMachineAtOnce) {
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6, 700);
    stepSeconds(1);
    const float view = cameraX();
    const Vector2 belt = partOf("PackingMachine", "Belt");

    Vector2 first = middleOf(thing("chamber_block_sky"));
    player.down(0, screen(first));
    step(15);
    ASSERT_TRUE(isDragged("chamber_block_sky"));
    Vector2 second = middleOf(thing("chamber_block_leaf"));
    player.down(1, screen(second));
    step(15);
    EXPECT_TRUE(isDragged("chamber_block_leaf")) << "The second finger has the second block.";
    EXPECT_TRUE(isDragged("chamber_block_sky")) << "The first finger still has the first.";

    // Both are carried up to the hopper together, side by side, and let go one after the other.
    const Vector2 firstTo = belt + Vector2(-0.2f, -0.3f);
    const Vector2 secondTo = belt + Vector2(0.45f, -0.3f);
    for (int frame = 0; frame < 40; ++frame) {
        first += (firstTo - middleOf(thing("chamber_block_sky"))) * 0.2f;
        second += (secondTo - middleOf(thing("chamber_block_leaf"))) * 0.2f;
        player.move(0, screen(first));
        player.move(1, screen(second));
    }
    step(10);
    EXPECT_NEAR(cameraX(), view, 0.01f) << "Neither finger slid the view.";
    player.up(0);
    step(5);
    player.up(1);
    stepSeconds(1.5f);
    EXPECT_EQ(heldBy(thing("PackingMachine")), (std::vector<std::string>{"chamber_block_leaf", "chamber_block_sky"}));
}

} // namespace
} // namespace dv::game
