// The hologram projector on the workshop's upper floor, played by fingers: the space projection comes on at a tap of
// its switch, the star dropped on it spirals into the black hole and is swallowed, a restart finds it swallowed and the
// projector on, a tap on the hole gives it back, and the sea projection then takes the planet.
// A star let go over the console lands on the floor in front of it.

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/black_hole/black_hole.h"
#include "game/camera/camera_controller.h"
#include "game/holograms/hologram_board.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

constexpr auto STAR = "holograms/star%hologram_star";
constexpr auto PLANET = "holograms/planet%hologram_planet";

class SpaceLabTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }
    static HologramBoardInit& board() { return dynamic_cast<HologramBoardInit&>(thing("HologramBoard")); }
    static BlackHoleInit& hole() { return *board().hologram(0).blackHole(); }
    static bool swallowed(std::string_view id) {
        const auto stored = hole().destroyedObjectsList().value();
        return std::ranges::any_of(stored, [&](const auto& each) { return each == &thing(id); });
    }
    static Vector2 partOfBoard(std::string_view path) {
        return Vector2(Handle(thing("HologramBoard").sceneObject().find(path))->transform().position());
    }
    void tapBoard(std::string_view path) { player.tap(screen(partOfBoard(path))); }
    /// Carries a thing by its middle to a place in the world, and lets go.
    void carry(std::string_view id, Vector2 to) {
        Vector2 finger = Vector2(thing(id).positionAtTop()) - Vector2(0, 0.15f);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 40; ++frame) {
            finger += (to - finger) * 0.2f;
            player.move(0, screen(finger));
        }
        step(10);
        player.up(0);
        stepSeconds(0.5f);
    }
    void openUpstairs() {
        visit("WorkshopGroundFloor");
        player.tap("FloorUp");
        stepSeconds(3);
        lookAt(9.2f);
        stepSeconds(1);
    }
    /// Opens the upper floor, switches a projection on by its switch, and gives where the view opened.
    float switchOn(std::string_view switchName, int hologram) {
        showMap();
        visit("WorkshopUpstairs");
        const float arrival = commonArgs().cameraController().transform().position().x;
        lookAt(9.2f);
        stepSeconds(1);
        tapBoard(switchName);
        EXPECT_TRUE(stepUntil([hologram] { return board().hologram(hologram).isEnabled(); }, 60));
        return arrival;
    }
    /// The next launch, on the upper floor where the view opens, which leaves the projector out of sight.
    void reopenOutOfSight(std::string_view when) {
        restart();
        showMap();
        visit("WorkshopUpstairs");
        stepSeconds(1);
        EXPECT_FALSE(thing("HologramBoard").sceneObject().isActiveInHierarchy()) << when;
    }
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("{}_{}x{}.png", name, GetParam().x, GetParam().y));
        }
    }
};

TEST_P(SpaceLabTest, AStarDroppedIntoSpaceIsSwallowedUntilTheHoleIsTappedAndTheSeaTakesThePlanet) {
    showMap();
    openUpstairs();
    EXPECT_FALSE(board().isOn());

    tapBoard("SpaceSwitch");
    ASSERT_TRUE(stepUntil([] { return board().hologram(0).isEnabled(); }, 60));
    EXPECT_TRUE(board().isOn());
    shot("space_lab_on");

    carry(STAR, partOfBoard("Projection") + Vector2(0.8f, 0.6f));
    ASSERT_TRUE(holderObjectOf(thing(STAR)));
    ASSERT_TRUE(stepUntil([] { return swallowed(STAR); }, 10 * 60));
    EXPECT_FALSE(thing(STAR).sceneObject().isActiveInHierarchy());
    shot("space_lab_swallowed");
    leave();

    restart();
    showMap();
    openUpstairs();
    EXPECT_TRUE(board().isOn());
    EXPECT_TRUE(board().hologram(0).isEnabled());
    ASSERT_TRUE(stepUntil([] { return swallowed(STAR); }, 60));

    // The hole gives the star back, with fresh things, and all fall to the floor.
    const auto made = [] { return hole().objectSpawners()[0]->spawnedObjects().value().size(); };
    const std::size_t before = made();
    tapBoard("Projection/Space/Hole");
    step(2);
    EXPECT_EQ(made(), before + 3);
    stepSeconds(2);
    EXPECT_FALSE(swallowed(STAR));
    EXPECT_FALSE(holderObjectOf(thing(STAR)));
    EXPECT_TRUE(thing(STAR).sceneObject().isActiveInHierarchy());
    EXPECT_LT(thing(STAR).position2D().y, partOfBoard("Power").y);
    shot("space_lab_spewed");

    // The sea instead, which the planet then floats in; the power button hides it.
    tapBoard("SeaSwitch");
    ASSERT_TRUE(stepUntil([] { return board().hologram(1).isEnabled(); }, 60));
    EXPECT_FALSE(board().hologram(0).isEnabled());
    carry(PLANET, partOfBoard("Projection"));
    EXPECT_TRUE(board().hologram(1).currentlySnapped().value().find(thing(PLANET)));
    shot("space_lab_sea");
    tapBoard("Power");
    ASSERT_TRUE(stepUntil([] { return !board().isOn(); }, 60));
    EXPECT_FALSE(board().hologram(1).isEnabled());
    leave();

    restart();
    showMap();
    openUpstairs();
    EXPECT_FALSE(board().isOn());
    EXPECT_TRUE(board().hologram(1).currentlySnapped().value().find(thing(PLANET)));
    EXPECT_EQ(board().currentHologram(), Handle(board().hologram(1)));
}

/// On a screen as wide as 21:9 the projector is within the view's reach wherever the view is on the upper floor, and so
/// it is never switched off there: out of sight it is only on the narrower screens.
class SpaceLabOutOfSightTest : public SpaceLabTest {};

// Out of sight the projector is switched off, and a star in space waits there half-way round the hole; the frames of
// loading, before the projector is switched off again, must not carry it further, and once seen it goes on.
TEST_P(SpaceLabOutOfSightTest, AStarWaitingOutOfSightHalfWayRoundTheHoleIsFoundWhereItWasAfterEachRestart) {
    const float arrival = switchOn("SpaceSwitch", 0);
    carry(STAR, partOfBoard("Projection") + Vector2(0.9f, 0.7f));
    ASSERT_TRUE(holderObjectOf(thing(STAR)));
    lookAt(arrival);
    stepSeconds(0.5f);
    ASSERT_FALSE(thing("HologramBoard").sceneObject().isActiveInHierarchy());
    const Vector3 at = thing(STAR).transform().localPosition();
    const float turned = thing(STAR).transform().localEulerAngles().z;
    leave();
    for (const std::string_view when : {"after a restart", "after a second restart"}) {
        reopenOutOfSight(when);
        ASSERT_TRUE(board().hologram(0).isEnabled()) << when;
        const Transform& star = thing(STAR).transform();
        EXPECT_LT(glm::distance(Vector2(at), Vector2(star.localPosition())), 1e-4f) << when;
        EXPECT_NEAR(turned, star.localEulerAngles().z, 0.01f) << when;
        leave();
    }
    // Seen again, it goes on round into the hole.
    restart();
    showMap();
    visit("WorkshopUpstairs");
    lookAt(9.2f);
    EXPECT_TRUE(stepUntil([] { return swallowed(STAR); }, 10 * 60));
}

// A planet floating in the sea drifts only while it is in sight: one left there out of sight is found exactly where it
// was after each restart, and once seen it floats on.
TEST_P(SpaceLabOutOfSightTest, APlanetFloatingInTheSeaOutOfSightIsFoundWhereItWasAfterEachRestart) {
    const float arrival = switchOn("SeaSwitch", 1);
    carry(PLANET, partOfBoard("Projection"));
    ASSERT_TRUE(board().hologram(1).currentlySnapped().value().find(thing(PLANET)));
    stepSeconds(3);
    lookAt(arrival);
    stepSeconds(0.5f);
    ASSERT_FALSE(thing("HologramBoard").sceneObject().isActiveInHierarchy());
    const Vector3 at = thing(PLANET).transform().position();
    leave();
    for (const std::string_view when : {"after a restart", "after a second restart"}) {
        reopenOutOfSight(when);
        ASSERT_TRUE(board().hologram(1).currentlySnapped().value().find(thing(PLANET))) << when;
        EXPECT_LT(glm::distance(Vector2(at), Vector2(thing(PLANET).transform().position())), 1e-4f) << when;
        leave();
    }
    restart();
    showMap();
    visit("WorkshopUpstairs");
    lookAt(9.2f);
    stepSeconds(4);
    EXPECT_GT(glm::distance(Vector2(at), Vector2(thing(PLANET).transform().position())), 1e-3f);
}

// Let go over the console, beside its buttons or over them, a star falls to the floor in front of it: the floor behind
// the console lies out of sight, where no finger reaches. The buttons still take their taps.
TEST_P(SpaceLabTest, AStarLetGoOverTheConsoleLandsInFrontOfItAndTheButtonsStillTakeTaps) {
    showMap();
    openUpstairs();
    const Init& console = thing("HologramBoard");
    const Vector2 foot = console.position2D();
    for (const Vector2& over : {Vector2(0.35f, 0.7f), Vector2(-1.25f, 0.9f), partOfBoard("SeaSwitch") - foot,
                                partOfBoard("Power") - foot + Vector2(0, 0.2f)}) {
        carry(STAR, foot + over);
        stepSeconds(1);
        const std::string where = format("let go at ({}, {}) from the console's foot", over.x, over.y);
        EXPECT_FALSE(holderObjectOf(thing(STAR))) << where;
        EXPECT_TRUE(thing(STAR).IsSnappedToSurface()) << where;
        EXPECT_LE(thing(STAR).position2D().y, foot.y) << where;
        EXPECT_LT(thing(STAR).transform().position().z, console.transform().position().z) << where;
    }
    EXPECT_FALSE(board().isOn());
    shot("space_lab_star_in_front");

    tapBoard("SeaSwitch");
    ASSERT_TRUE(stepUntil([] { return board().hologram(1).isEnabled(); }, 60));
    tapBoard("SpaceSwitch");
    ASSERT_TRUE(stepUntil([] { return board().hologram(0).isEnabled(); }, 60));
    EXPECT_FALSE(board().hologram(1).isEnabled());
    carry(STAR, partOfBoard("Projection") + Vector2(0.8f, 0.6f));
    EXPECT_TRUE(holderObjectOf(thing(STAR)));
    tapBoard("Power");
    ASSERT_TRUE(stepUntil([] { return !board().isOn(); }, 60));
}

std::string screenName(const testing::TestParamInfo<Vector2Int>& info) {
    return format("{}x{}", info.param.x, info.param.y);
}

// 4:3 and 16:9 at two sizes each, and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, SpaceLabTest,
                         ::testing::Values(Vector2Int(800, 600), Vector2Int(1024, 768), Vector2Int(1280, 720),
                                           Vector2Int(1920, 1080), Vector2Int(1680, 720)),
                         screenName);

INSTANTIATE_TEST_SUITE_P(Screens, SpaceLabOutOfSightTest,
                         ::testing::Values(Vector2Int(800, 600), Vector2Int(1024, 768), Vector2Int(1280, 720),
                                           Vector2Int(1920, 1080)),
                         screenName);

} // namespace
} // namespace dv::game
