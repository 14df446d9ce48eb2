/*
 * Drives particle systems by fixed numbers of steps and checks what lives, where it lies and how
 * it is drawn. Most tests set up a motionless emitter, step it, and then read the particles or the
 * vertices that a renderer puts in a draw list. The expected numbers follow from 60 steps to the
 * second and a default lifetime of one second, so a change to either shifts them. The last tests
 * need no running application, since they exercise colour ranges as plain values.
 */
#include "engine/particles/particle_system.h"

#include "core/types/described.h"
#include "engine/particles/particle_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::engine {
namespace {

class Particles : public test::AppTest {
protected:
    /// A playing system of particles that stand still.
    ParticleSystem& emitter(ParticleEmission emission) {
        // Speed is zeroed so that a particle's place depends only on the emission, the shape and
        // whatever the test itself adds.
        auto& system = spawn<ParticleSystem>();
        system.emission() = emission;
        system.start().speed = {0, 0};
        return system;
    }

    // The fourth component of 1 makes the matrix's translation count, so the result is a place and
    // not a direction.
    static Vector2 worldPosition(const ParticleSystem& system, std::size_t index) {
        return Vector2(system.particlesToWorld() * Vector4(system.particles()[index].position, 0, 1));
    }
};

TEST_F(Particles, AOneShotPlaysUntilItsLastParticleDies) {
    // Emission runs from 0.5 s to 1 s: the burst of 3, then 21 a second for half a second, which
    // is 10.5 and so 10 whole particles, 13 in all.
    auto& system = emitter({.delay = 0.5f, .duration = 0.5f, .burst = 3, .perSecond = 21});
    step(29);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_EQ(system.particleCount(), 0);
    step(40);
    EXPECT_EQ(system.particleCount(), 13);
    step(40);
    EXPECT_TRUE(system.isPlaying());
    // The last particle is born at about 0.98 s and dies at about 1.98 s. After 109 steps (1.82 s)
    // it still keeps the system playing; after 121 (2.02 s) nothing is left.
    step(12);
    EXPECT_FALSE(system.isPlaying());
}

TEST_F(Particles, ALoopBurstsEachCycleWithinItsLimitAndItsSwitch) {
    auto& system = emitter({.duration = 0.25f, .loop = true, .burst = 2, .maxCount = 5});
    // Twenty steps are 0.33 s, so the bursts at 0 and 0.25 s have come. By step 50 two more are
    // due, but the limit of 5 cuts them short.
    step(20);
    EXPECT_EQ(system.particleCount(), 4);
    step(30);
    EXPECT_EQ(system.particleCount(), 5);
    system.emission().enabled = false;
    // With emission off, the living particles age out, yet a loop goes on playing even when empty.
    step(70);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isPlaying());
}

TEST_F(Particles, StopClearAndActivationReachChildrenOnlyWhenAsked) {
    auto& parent = emitter({.loop = true, .burst = 1});
    auto& child = emitter({.loop = true, .burst = 1});
    child.sceneObject().setParent(&parent.sceneObject());
    step();
    // The false leaves the children out, so the child keeps playing until the plain stop below,
    // which reaches it but lets its living particle finish.
    parent.stop(false, ParticleStop::Clear);
    EXPECT_FALSE(parent.isPlaying());
    parent.stop();
    EXPECT_EQ(child.particleCount(), 1);
    step(62);
    EXPECT_FALSE(child.isPlaying());

    parent.play();
    step();
    parent.clear();
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_TRUE(child.isPlaying());

    // Activation starts only systems that play on enable, so the child stays still when its parent
    // comes back. Playing an inactive system does nothing in the meantime.
    child.emission().playOnEnable = false;
    parent.sceneObject().setActive(false);
    parent.play();
    EXPECT_FALSE(parent.isPlaying());
    parent.sceneObject().setActive(true);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(Particles, MovingLeavesAnEvenTrail) {
    auto& system = emitter({.loop = true, .perUnit = 2});
    system.overLife().followsSystem = false;
    // Moving before the first step must leave no trail, or the 10 units from the origin would add
    // 20 particles.
    system.transform().setPosition({10, 0, 0});
    step();
    system.transform().setPosition({12, 0, 0});
    step();
    // The particles do not follow the system, so this jump must not carry them along. The 2 units
    // travelled before it gave 4 particles, at 10.5, 11, 11.5 and 12.
    system.transform().setPosition({0, 0, 0});
    ASSERT_EQ(system.particleCount(), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(worldPosition(system, i), Vector2(10.5f + 0.5f * i, 0));
    }
}

TEST_F(Particles, ShapesPlaceParticles) {
    auto& picture = spawn<SpriteRenderer>();
    const auto sprite = Sprite::fromSvg(R"(<svg width="200" height="100" viewBox="0 0 200 100"/>)");
    picture.setSprite(sprite.get());
    picture.transform().setPosition({10, 10, 0});
    using enum ParticleShape::Kind;
    // The system's scale of 2 doubles the box to 6 by 2 and the arc's radius to 2. The sprite
    // shape takes its area from the renderer in the world, 2 by 1 around (10, 10), and is not
    // doubled.
    const std::pair<ParticleShape, Rect> cases[] = {
        {{.kind = Box, .size = {3, 1}}, {-3, -1, 6, 2}},
        {{.kind = Arc, .radius = 1, .arc = 180}, {-2, 0, 4, 2}},
        {{.kind = Sprite, .sprite = picture}, {9, 9.5f, 2, 1}},
    };
    for (const auto& [shape, expected] : cases) {
        auto& system = emitter({.burst = 500});
        system.shape() = shape;
        system.transform().setLocalScale({2, 2, 1});
        step();
        // Starts from the first particle, because starting from the origin would stretch the area
        // of a shape that lies away from it.
        Bounds covered{Vector3(worldPosition(system, 0), 0), {}};
        for (std::size_t i = 0; i < 500; ++i) {
            covered.enclose(Vector3(worldPosition(system, i), 0));
        }
        // Places are random, so 500 particles only come close to the edges; hence the tolerance.
        EXPECT_LT(glm::distance(covered.rect().min(), expected.min()), 0.15f) << ToString(covered);
        EXPECT_LT(glm::distance(covered.rect().max(), expected.max()), 0.15f) << ToString(covered);
    }
}

TEST_F(Particles, GravityPullsDownInTheWorld) {
    auto& system = emitter({.burst = 1});
    system.overLife().gravity = 8;
    system.transform().setEulerAngles({0, 0, 90});
    // The first step emits and the other 30 make half a second: 8 × 0.5² / 2 = 1 unit down,
    // whatever the system's rotation.
    step(31);
    EXPECT_LT(glm::distance(worldPosition(system, 0), Vector2(0, -1)), 0.05f);
}

TEST_F(Particles, AreDrawnWithTheirScaleSizeAndColour) {
    SceneObject& parent = SceneObject::create("Parent");
    parent.transform().setLocalScale({3, 3, 1});
    auto& system = emitter({.burst = 1});
    system.sceneObject().setParent(&parent, Keep::Local);
    system.transform().setLocalScale({2, 2, 1});
    system.start().size = {1, 1};
    system.start().color = ColorRange::of(Color(1, 0, 0));
    system.overLife().size = Curve::linear(0, 1, 1, 0);
    system.overLife().color = Gradient::through({Color::white(), Color::white().withAlpha(0)});
    auto& renderer = system.sceneObject().addComponent<ParticleRenderer>();
    // One step emits and 15 age the particle to 0.25 of its life, so its size is 0.75 and its
    // alpha 0.75 × 255, which gives 191.
    step(16);

    using enum ParticleScaling;
    // Hierarchy multiplies both scales, 3 × 2 × 0.75 = 4.5; Local takes the system's own, 2 × 0.75
    // = 1.5; Shape leaves the particle's size unscaled.
    for (const auto& [scaling, width] : {std::pair(Hierarchy, 4.5f), {Local, 1.5f}, {Shape, 0.75f}}) {
        system.setScaling(scaling);
        DrawList list;
        list.begin(View::overlay({100, 100}));
        renderer.draw(list);
        ASSERT_EQ(list.vertices().size(), 4u);
        EXPECT_NEAR(list.vertices()[2].position.x - list.vertices()[0].position.x, width, 1e-3f);
        EXPECT_NEAR(renderer.bounds().size().x, width, 1e-3f);
        EXPECT_EQ(list.vertices()[0].color, (Color32{255, 0, 0, 191}));
    }
}

TEST_F(Particles, AnAuthoredEffectPlaysWhenItAppears) {
    SceneObject& effect = test::makeObject(R"({
        "ParticleSystem": {
            "emission": {"burst": 8},
            "shape": {"kind": "Arc", "radius": 0.2},
            "start": {"lifetime": [0.4, 0.6], "speed": 2, "color": "#ff0000"},
            "overLife": {"size": [[0, 1], [1, 0]], "color": ["#ffffff", "#ffffff00"]}
        },
        "ParticleRenderer": {"sprite": "/ui/particle_star"}
    })");
    step(2);
    DrawList list;
    list.begin(View::overlay({100, 100}));
    effect.requireComponent<ParticleRenderer>().draw(list);
    // Eight particles of four vertices each, sharing one texture and so one batch.
    EXPECT_EQ(list.vertices().size(), 32u);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_NE(list.batches()[0].paint.texture, nullptr);
    EXPECT_EQ(effect.requireComponent<ParticleSystem>().start().color, ColorRange::of(Color(1, 0, 0)));
}

TEST(ColorRange, EachModeUsesTimeOrChance) {
    const Gradient red = Gradient::through({Color::black(), Color(1, 0, 0)});
    const Gradient blue = Gradient::through({Color::black(), Color(0, 0, 1)});
    // The first argument is the time, which gradients are sampled at, and the second is the
    // chance, which mixes two ends. Two gradients at 0.5 give half red and half blue, mixed a
    // quarter of the way: 0.5 × 0.75 = 0.375 red and 0.5 × 0.25 = 0.125 blue. RandomColor samples
    // its gradient at the chance instead.
    EXPECT_EQ(ColorRange::of(red).pick(0.5f, 0.25f), Color(0.5f, 0, 0));
    EXPECT_EQ(ColorRange::between(Color::black(), Color(0, 1, 0)).pick(0.5f, 0.25f), Color(0, 0.25f, 0));
    EXPECT_EQ(ColorRange::between(red, blue).pick(0.5f, 0.25f), Color(0.375f, 0, 0.125f));
    EXPECT_EQ((ColorRange{.mode = ColorRange::Mode::RandomColor, .gradient = red}.pick(0.5f, 0.25f)),
              Color(0.25f, 0, 0));
}

TEST(ColorRange, ACopyAndAComparisonTakeOnlyWhatTheModeUses) {
    using testing::ElementsAre;
    using testing::StartsWith;
    const Gradient red = Gradient::through({Color::black(), Color(1, 0, 0)});
    const Gradient blue = Gradient::through({Color::black(), Color(0, 0, 1)});
    ColorRange single = ColorRange::of(Color(1, 0, 0));
    // Fields that the single-colour mode ignores are filled on purpose: a copy must drop them and
    // a comparison must not list them.
    single.minColor = Color(0, 1, 0);
    single.gradient = red;
    EXPECT_EQ(DeepCopy(single), ColorRange::of(Color(1, 0, 0)));
    EXPECT_THAT(GetDiff(single, DeepCopy(single)), testing::IsEmpty());
    const ColorRange random{.mode = ColorRange::Mode::RandomColor, .color = Color(0, 1, 0), .gradient = red};
    EXPECT_EQ(DeepCopy(random), (ColorRange{.mode = ColorRange::Mode::RandomColor, .gradient = red}));

    const auto linesOf = [](const ColorRange& a, const ColorRange& b) { return GetDiff(a, b); };
    // A difference as small as 1e-6 in a channel does not count as a change.
    EXPECT_THAT(linesOf(single, ColorRange::of(Color(1, 0, 1e-6f))), testing::IsEmpty());
    EXPECT_THAT(linesOf(single, ColorRange::of(Color(1, 0, 0.5f))),
                ElementsAre(format("color: {} -> {}", Color(1, 0, 0), Color(1, 0, 0.5f))));
    // When the mode differs, it alone is listed, without the gradients.
    EXPECT_THAT(linesOf(ColorRange::of(red), ColorRange::between(red, blue)),
                ElementsAre("mode: Gradient -> TwoGradients"));
    EXPECT_THAT(linesOf(ColorRange::of(red), ColorRange::of(blue)), ElementsAre(StartsWith("gradient: ")));
    EXPECT_THAT(linesOf(ColorRange::between(Color::black(), Color(1, 0, 0)),
                        ColorRange::between(Color(0, 1, 0), Color(0, 0, 1))),
                ElementsAre(StartsWith("colorMin: "), StartsWith("colorMax: ")));
    EXPECT_THAT(linesOf(ColorRange::between(red, blue), ColorRange::between(blue, blue)),
                ElementsAre(StartsWith("gradientMin: ")));
    EXPECT_THAT(linesOf(random, {.mode = ColorRange::Mode::RandomColor, .gradient = blue}),
                ElementsAre(StartsWith("gradient: ")));
}

} // namespace
} // namespace dv::engine
