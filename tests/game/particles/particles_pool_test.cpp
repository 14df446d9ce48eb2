/*
 * Tests a pool that lends out particle effects, either at a point or attached to a target, and
 * takes them back when their play ends. The fixture fills it with a single type, made from a red
 * template, so that other types serve as the missing ones. Counting the children of the pool's
 * root shows whether instances are reused.
 */
#include "core/types/type_registry.h"
#include "engine/particles/particle_system.h"
#include "game/particles/particles_pool.h"
#include "game/register_types.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::game {
namespace {

class ParticlesPoolTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    void onStarted() override {
        // The template has to exist before the pool's object is made, since that object refers to
        // it as @poof.
        assets().addFile("poof.template.json", R"({"ParticleSystem": {"start": {"color": {"color": "#ff0000"}}}})");
        root = test::makeObject(R"({"ParticlesPool": {"particleData": {"PoofParticle": "@poof"}}})");
        pool = makeOwned<ParticlesPoolInit>(root->requireComponent<ParticlesPool>());
    }

    Task<> poofOn(SceneObject& target, Option<Vector2> position = None) {
        return pool->PlayParticleAtTransform(target.transform(), position, ParticleType::PoofParticle, 0.5f);
    }

    Handle<SceneObject> root;
    Owned<ParticlesPoolInit> pool;
};

TEST_F(ParticlesPoolTest, OverlappingPlaysTakeAnInstanceEachAndLaterOnesReuseThem) {
    // The second round must find the two instances of the first: without reuse the root would end
    // with four children.
    for (int round = 0; round < 2; ++round) {
        const Task<> play = pool->PlayParticleAt(Vector3(1, 2, 3), ParticleType::PoofParticle, 0.5f);
        pool->PlayParticleAt(Vector3(), ParticleType::PoofParticle, 0.5f).forget();
        stepSeconds(0.4f);
        EXPECT_EQ(root->componentsInChildren<ParticleSystem>().size(), 2U);
        finish(play, 10);
        EXPECT_EQ(root->childCount(), 2);
        EXPECT_TRUE(root->componentsInChildren<ParticleSystem>().empty());
    }
    // A type without a template gives a task that is already done, so a caller that waits for it
    // is not held up.
    EXPECT_TRUE(pool->PlayParticleAt(Vector3(), ParticleType::WaterSplash, 1).isDone());
}

TEST_F(ParticlesPoolTest, AnEffectOnATargetKeepsItsOwnSizeAndStartsWhite) {
    SceneObject& target = test::makeObject(R"({"position": [1, 1, 5], "scale": 2})");
    poofOn(target, Vector2(3, 4)).forget();
    // No frame has run since the play began, so the effect must be attached to its target within
    // the call itself.
    const ParticleSystem& effect = *target.componentInChildren<ParticleSystem>();
    EXPECT_TRUE(effect.isPlaying());
    // The given position sets only x and y; z stays the target's 5. Under a parent scaled by 2, a
    // local scale of 0.5 gives a world size of 1.
    EXPECT_EQ(effect.transform().position(), Vector3(3, 4, 5));
    EXPECT_EQ(effect.transform().localScale(), Vector3(0.5f));
    EXPECT_EQ(effect.start().color.color, Color::white());
}

TEST_F(ParticlesPoolTest, AnInstanceThatWentWithItsTargetIsNotHandedOutAgain) {
    SceneObject& doomed = SceneObject::create("Doomed");
    const Task<> play = poofOn(doomed);
    doomed.destroy();
    // The play must still end although its target, and the instance on it, are gone.
    finish(play);

    SceneObject& target = SceneObject::create("Target");
    poofOn(target).forget();
    EXPECT_TRUE(target.componentInChildren<ParticleSystem>()->isPlaying());
}

TEST_F(ParticlesPoolTest, TheValidatorNamesEachMissingType) {
    const ValidationErrors errors = root->requireComponent<ParticlesPool>().Validate();
    ASSERT_EQ(errors.size(), 4U);
    EXPECT_EQ(errors.front().error, "Particles pool is not setup");
    EXPECT_EQ(errors.back().error, "Type @WaterSplash is missing from the pool");
}

} // namespace
} // namespace dv::game
