#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "kit/effects/particle_switches.h"
#include "kit/effects/renderers.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using Effects = test::AppTest;

TEST_F(Effects, EmissionSwitchesReachActiveChildren) {
    ParticleSystem& fire = spawn<ParticleSystem>();
    ParticleSystem& smoke = fire.sceneObject().createChild("Smoke").addComponent<ParticleSystem>();
    ParticleSystem& sparks = fire.sceneObject().createChild("Sparks").addComponent<ParticleSystem>();
    sparks.sceneObject().setActive(false);
    EnableEmission(fire, false);
    EnableEmission(fire, true, false);
    EXPECT_TRUE(fire.emission().enabled);
    EXPECT_FALSE(smoke.emission().enabled);
    EXPECT_TRUE(sparks.emission().enabled);
}

TEST_F(Effects, BoundsTakeInOnlyWhatIsWorthFraming) {
    const Owned<Mesh> square = makeOwned<Mesh>();
    square->setPositions(std::vector<Vector3>{{-1, -1, 0}, {1, 1, 0}});
    const auto squareAt = [&](float x) {
        MeshRenderer& renderer = spawn<MeshRenderer>();
        renderer.setMesh(square);
        renderer.transform().setPosition({x, 0, 0});
        return &renderer;
    };
    std::vector<Renderer*> renderers{squareAt(-20), squareAt(-30), &spawn<MeshRenderer>(), &spawn<LineRenderer>()};
    renderers[0]->setEnabled(false);
    renderers[1]->transform().setLocalScale(Vector3(0.0025f));
    EXPECT_EQ(CombinedBounds(renderers), None);

    renderers.insert(renderers.end(), {squareAt(10), squareAt(14)});
    EXPECT_EQ(CombinedBounds(renderers), Some(Bounds::fromSize({12, 0, 0}, {6, 2, 0})));
}

} // namespace
} // namespace dv::kit
