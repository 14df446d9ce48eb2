/*
 * Captures a one-particle burst of a half-painted sprite to check its orientation, size and tint,
 * then moves the effect behind a backdrop.
 */
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "support/engine/picture_test.h"

namespace dv::engine {
namespace {

using ParticlePicture = test::PictureTest;
using test::Looks;

TEST_F(ParticlePicture, ShowsItsSpriteUprightAndInDepthOrder) {
    SceneObject& effect = SceneObject::create("Effect");
    effect.transform().setPosition({1, 1, 0});
    auto& system = effect.addComponent<ParticleSystem>();
    system.emission().burst = 1;
    system.start() = {.speed = {0, 0}, .size = {1, 1}, .color = ColorRange::of(Color(1, 0, 0))};
    auto& renderer = effect.addComponent<ParticleRenderer>();
    renderer.setSprite(picture(R"(width="40" height="20")", R"(<rect width="40" height="10" fill="#fff"/>)"));
    show(whitePicture(200, 200), {1, 1, 0.001f}, Color(0, 0, 1));
    step();

    // The particle spans x 50 to 150 and y 75 to 125, but only the sprite's upper half is painted,
    // so ink starts at y 100.
    const Rect inked = test::inkedArea(capture(), Color(0, 0, 1));
    EXPECT_LT(glm::distance(inked.min(), Vector2(50, 100)), 3) << ToString(inked);
    EXPECT_LT(glm::distance(inked.max(), Vector2(150, 125)), 3) << ToString(inked);
    EXPECT_THAT(capture().at(100, 112), Looks(Color(1, 0, 0)));

    // A larger z lies further back: 0.002 falls behind the picture at 0.001.
    effect.transform().setPosition({1, 1, 0.002f});
    EXPECT_THAT(capture().at(100, 112), Looks(Color(0, 0, 1)));
}

} // namespace
} // namespace dv::engine
