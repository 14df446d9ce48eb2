/*
 * Carries a crayon with a simulated finger and checks that its particle emitter's object is active
 * while it is held and inactive before and after. It then switches the same object directly
 * through SetActive.
 */
#include "engine/particles/particle_system.h"
#include "game/drawing/drawing_tool.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class DrawingToolTest : public test::LocationTest {};

TEST_F(DrawingToolTest, TheCrayonScribblesWhileItIsCarriedAndItsTipCanBeSwitched) {
    open();
    spawn("drawing/crayon", {0, GROUND_Y});
    const DrawingTool& tool = property<DrawingTool>("crayon");
    ParticleSystem& tip = *tool.particleEmitter();
    EXPECT_FALSE(tip.sceneObject().isActiveSelf());

    player.down(0, std::string("crayon"));
    step(20);
    // Twenty moves of 0.1 take the finger 2 units to the right. Marks that stay put must therefore
    // spread over more than 1, while marks that travelled with the tip would lie at nearly one x.
    for (int i = 1; i <= 20; ++i) {
        player.move(0, screen({0.1f * static_cast<float>(i), GROUND_Y + 1}));
    }
    EXPECT_TRUE(tip.sceneObject().isActiveSelf());
    EXPECT_GT(tip.particleCount(), 20) << "A mark for every bit of the way.";
    const auto [left, right] = std::ranges::minmax(
        tip.particles() | std::views::transform([](const Particle& mark) { return mark.position.x; }));
    EXPECT_GT(right - left, 1) << "The marks stay where they were made.";
    player.up(0);
    settle();
    EXPECT_FALSE(tip.sceneObject().isActiveSelf());

    // What a drawing surface does as a tool comes over it, and goes.
    tool.SetActive(true);
    EXPECT_TRUE(tip.sceneObject().isActiveSelf());
    tool.SetActive(false);
    EXPECT_FALSE(tip.sceneObject().isActiveSelf());
}

} // namespace
} // namespace dv::game
