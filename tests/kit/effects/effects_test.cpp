/*
 * Runs the helpers for particles, renderer bounds and animation against real engine components and
 * reads the result back from those components. Particle tests compare settings before and after a
 * call, to show that neighbouring settings stay as they were. The animation test loads its clip
 * and graph from JSON held in memory, so their file names must match the names used in the graph
 * and in the load call.
 */
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "kit/effects/animations.h"
#include "kit/effects/particle_switches.h"
#include "kit/effects/renderers.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::kit {
namespace {

using Effects = test::AppTest;

TEST_F(Effects, EmissionSwitchesReachActiveChildren) {
    ParticleSystem& fire = spawn<ParticleSystem>();
    ParticleSystem& smoke = fire.sceneObject().createChild("Smoke").addComponent<ParticleSystem>();
    ParticleSystem& sparks = fire.sceneObject().createChild("Sparks").addComponent<ParticleSystem>();
    sparks.sceneObject().setActive(false);
    // Without a third argument the switch also goes to children, but it passes over inactive ones:
    // smoke turns off and sparks keeps its emission. The next call passes false for the children,
    // so fire comes back on alone.
    EnableEmission(fire, false);
    EnableEmission(fire, true, false);
    EXPECT_TRUE(fire.emission().enabled);
    EXPECT_FALSE(smoke.emission().enabled);
    EXPECT_TRUE(sparks.emission().enabled);
}

TEST_F(Effects, StartSettingsChangeOnlyWhatTheyName) {
    ParticleSystem& glitter = spawn<ParticleSystem>();
    glitter.start().color = ColorRange::between(Color::black(), Color::white());
    SetStartColorMin(glitter, Color(1, 0, 0));
    SetStartColorMax(glitter, Color(0, 0, 1));
    EXPECT_EQ(glitter.start().color, ColorRange::between(Color(1, 0, 0), Color(0, 0, 1)));
    // For a range the getter answers with the upper colour, here blue.
    EXPECT_EQ(GetStartColor(glitter), Color(0, 0, 1));
    // A single colour replaces the range and changes the mode with it, unlike the Min and Max
    // setters above, which each keep the other end.
    SetStartColor(glitter, Color(0, 1, 0));
    EXPECT_EQ(glitter.start().color.mode, ColorRange::Mode::Color);
    EXPECT_EQ(GetStartColor(glitter), Color(0, 1, 0));

    SetStartSize(glitter, 0.1f, 0.3f);
    EmitionRateOverTime(glitter, 12);
    EXPECT_EQ(glitter.start().size, (MinMaxFloat{0.1f, 0.3f}));
    EXPECT_EQ(glitter.emission().perSecond, 12);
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
    // None of these four counts towards the bounds: the first gets disabled, the second is scaled
    // down to 0.005 units across, the third has no mesh and the fourth is a line without points.
    // With nothing left the result is None, not an empty box at the origin.
    std::vector<Renderer*> renderers{squareAt(-20), squareAt(-30), &spawn<MeshRenderer>(), &spawn<LineRenderer>()};
    renderers[0]->setEnabled(false);
    renderers[1]->transform().setLocalScale(Vector3(0.0025f));
    EXPECT_EQ(CombinedBounds(renderers), None);

    // The square is 2 wide, so these cover x from 9 to 11 and from 13 to 15. Together that is 9 to
    // 15: centre 12, width 6.
    renderers.insert(renderers.end(), {squareAt(10), squareAt(14)});
    EXPECT_EQ(CombinedBounds(renderers), Some(Bounds::fromSize({12, 0, 0}, {6, 2, 0})));
}

TEST_F(Effects, AnimationsStopInTheirFirstPoseAndClipsAddThemselves) {
    assets().addFile("grow.asset.json", R"({"AnimationClip": {"tracks": {"position.x": [[0, 1], [1, 9]]}}})");
    assets().addFile("graph.asset.json", R"({"AnimatorGraph": {"states": [{"name": "Grow", "clip": "grow"}]}})");
    SceneObject& object = test::makeObject(R"({"Animator": {"graph": "graph"}})");
    Animator& animator = object.requireComponent<Animator>();
    stepSeconds(0.5f);
    // Halfway through the clip x has left 1. Stopping puts it back to the first key's value, and
    // the next half second must not move it.
    StopAnimator(animator);
    stepSeconds(0.5f);
    EXPECT_EQ(object.transform().localPosition().x, 1);
    StartAnimator(animator);
    // Two seconds outlast the one second clip, so x rests on its last key, 9.
    stepSeconds(2);
    EXPECT_EQ(object.transform().localPosition().x, 9);

    ClipPlayer& player = spawn<ClipPlayer>();
    // The player starts without clips, so Play has to add this one before it can start it.
    Play(player, *assets().load<AnimationClip>("grow"));
    EXPECT_TRUE(player.isPlaying("grow"));
}

} // namespace
} // namespace dv::kit
