// The garden's football, the attic's snail race, and the workshop's foosball, ticket machine and gravity chamber,
// played by fingers.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_mesh.h"
#include "game/ball_games/ball_game_controller.h"
#include "game/ball_games/football.h"
#include "game/camera/camera_controller.h"
#include "game/controls/joystick.h"
#include "game/dragging/draggable.h"
#include "game/gravity_chamber/gravity_chamber.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snail_race/snail_race.h"
#include "game/tickets/ticket_printer.h"
#include "support/game/play_test.h"

#include <optional>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class GamesTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static Init& thing(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (nameOf(*object) == name) {
                return *object;
            }
        }
        throw std::runtime_error(format("The location has no {}.", name));
    }
    static Vector2 middleOf(std::string_view name) {
        return thing(name).currentSortingData().WorldPosForCollisionCenter2D(thing(name).transform());
    }
    static std::string text(std::string_view object, std::string_view path) {
        return thing(object).sceneObject().find(path)->component<engine::TextMesh>()->text();
    }
    /// Fails where a picture of the inventor reaches out of the gravity chamber's glass, which reaches a little
    /// further than the inside that the chamber measures.
    static void expectTheInventorWithinTheGlass(const std::string& when) {
        const Transform& glass = thing("GravityChamber").sceneObject().find("Inside")->transform();
        const Vector2 low = XY(glass.position()) - XY(glass.lossyScale()) / 2.f;
        const Vector2 high = XY(glass.position()) + XY(glass.lossyScale()) / 2.f;
        constexpr float TOLERANCE = 0.1f;
        for (const engine::Renderer* picture :
             thing("inventor").sceneObject().componentsInChildren<engine::Renderer>()) {
            if (!picture->isActiveAndEnabled()) {
                continue;
            }
            const Bounds seen = picture->bounds();
            ASSERT_TRUE(seen.min().x > low.x - TOLERANCE && seen.min().y > low.y - TOLERANCE &&
                        seen.max().x < high.x + TOLERANCE && seen.max().y < high.y + TOLERANCE)
                << "Her " << picture->sceneObject().name() << " " << when << " reaches from " << seen.min().x - low.x
                << ", " << seen.min().y - low.y << " to " << seen.max().x - high.x << ", " << seen.max().y - high.y
                << " beyond the glass's corners.";
        }
    }
    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }
    /// Restarts the game and opens that floor there again, giving what moves a second to settle.
    void reopenAfterARestart(const std::string& floorButton, float x) {
        restart();
        open(floorButton, x);
        stepSeconds(1);
    }
    /// Pans along the ceiling, where nothing is in the way.
    /// A finger takes the thing up by its middle and steers it along the way, a little each frame.
    void carry(std::string_view name, const std::vector<Vector2>& way, float pull = 0.15f, int frames = 40) {
        Vector2 finger = middleOf(name);
        player.down(0, screen(finger));
        step(15);
        for (const Vector2& to : way) {
            for (int frame = 0; frame < frames; ++frame) {
                finger += (to - middleOf(name)) * pull;
                player.move(0, screen(finger));
            }
        }
        step(5);
        player.up(0);
        stepSeconds(0.5f);
    }
    /// A finger sweeps the thing along a straight line at an even pace, slowly enough for what it meets to notice.
    void sweep(std::string_view name, Vector2 to) {
        Vector2 finger = middleOf(name);
        player.down(0, screen(finger));
        step(15);
        const Vector2 offset = middleOf(name) - finger;
        const Vector2 start = finger;
        const Vector2 end = to - offset;
        const int frames = static_cast<int>(glm::distance(start, end) / 0.07f);
        for (int frame = 1; frame <= frames; ++frame) {
            player.move(0, screen(start + (end - start) * (static_cast<float>(frame) / frames)));
            step(1);
        }
        player.up(0);
        stepSeconds(0.5f);
    }
    void tapPart(std::string_view object, std::string_view part) {
        const Vector2 at = XY(thing(object).sceneObject().find(part)->transform().position());
        player.tap(screen(at));
        stepSeconds(0.5f);
    }
};

TEST_F(GamesTest, TheBootScoresOnTheGardenFieldAndTheButtonSetsTheScoreBack) {
    open("GardenLawn", 4);
    auto& ball = dynamic_cast<FootballInit&>(thing("FieldBall"));
    ASSERT_TRUE(ball.IsPlayable());
    const Vector2 at = middleOf("FieldBall");
    // The boot comes from the right, and runs through the ball towards the red goal.
    carry("field_boot", {at + Vector2(0.9f, 0)});
    sweep("field_boot", at + Vector2(-2.5f, 0));
    ASSERT_TRUE(stepUntil([&] { return text("FootballField", "Scoreboard/Blue") == "1"; }, 60 * 8))
        << "The red goal gives blue a point.";
    ASSERT_TRUE(stepUntil([&] { return ball.draggable().IsInteractable(); }, 60 * 3)) << "It is back for the kick-off.";
    tapPart("FootballField", "ResetButton");
    EXPECT_EQ(text("FootballField", "Scoreboard/Blue"), "0");
}

// A ball let go over the back of the pitch beside a goal lies lower, in the goal's mouth: at the back it stood over the
// top of the goal's near post, as if it rested on the frame in the air.
TEST_F(GamesTest, TheGardenBallLetGoBesideAGoalDoesNotRestOnItsFrame) {
    open("GardenLawn", 4);
    SceneObject& field = thing("FootballField").sceneObject();
    const Vector2 origin = XY(field.transform().position());
    const SceneObject& ball = *thing("FieldBall").sceneObject().find("Picture/Ball");
    for (const auto& [name, corner] :
         {std::pair("GoalRed", Vector2(-3.05f, 1.42f)), std::pair("GoalBlue", Vector2(3.05f, 1.42f))}) {
        SCOPED_TRACE(name);
        const SceneObject& goal = *field.find(name);
        // The near post stands a unit high on the goal's foot.
        const float postTop = goal.transform().position().y + 1;
        carry("FieldBall", {origin + corner + Vector2(0, 0.3f)});
        stepSeconds(1);
        ASSERT_EQ(thing("FieldBall").IsSnappedToSurface()->GetInit().sceneObject().name(), "Pitch");
        const Rect seen = ball.requireComponent<engine::Renderer>().bounds().rect();
        EXPECT_LT(std::abs((seen.x + seen.xMax()) / 2 - goal.transform().position().x), 0.5f) << "It lies at the goal.";
        EXPECT_LT(seen.max().y, postTop) << "It is not up at the top of the frame.";
    }
}

// Each goal of the garden's pitch stands up from its own foot: Nia, who stands on the lawn beside a goal with her feet
// in front of its foot, is drawn in front of it, and behind it with her feet behind its foot. The goals were drawn with
// the pitch, which lies flat and is drawn by its front edge, so a goal's net lay over her chin, body and legs where she
// stood in front of it. Beside the blue goal the sun lounger puts whoever is let go behind the goal out in front.
TEST_F(GamesTest, WhoeverStandsInFrontOfAGardenGoalIsDrawnInFrontOfItAndWhoeverStandsBehindItBehind) {
    constexpr std::string_view HEAD = "Figure/Root/rig_Pelvis/rig_Torso/Head/Grip";
    constexpr std::string_view PELVIS = "Figure/Root/rig_Pelvis";
    open("GardenLawn", 7);
    const auto order = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    const auto carryNia = [&](Vector2 feet) {
        const float hips = partOf("nia", PELVIS).y - thing("nia").position2D().y;
        liftAndCarry("nia", partOf("nia", HEAD), PELVIS, feet + Vector2(0, hips), 10, 1.5f);
    };
    SceneObject& field = thing("FootballField").sceneObject();
    // By how much her feet are let go behind the goal's foot, a little in front and within the frame's depth.
    const std::vector<std::pair<const char*, std::vector<float>>> goals = {{"GoalBlue", {-0.12f}},
                                                                           {"GoalRed", {-0.12f, 0.3f}}};
    for (const auto& [name, aheads] : goals) {
        SCOPED_TRACE(name);
        const engine::Renderer& goal = field.find(name)->requireComponent<engine::Renderer>();
        const Vector2 foot = XY(goal.transform().position());
        // Along the front of the pitch until the goal is in sight.
        for (int pans = 0; std::abs(thing("nia").position2D().x - foot.x) > 3; ++pans) {
            ASSERT_LT(pans, 4);
            const Vector2 at = thing("nia").position2D();
            carryNia({at.x + std::clamp(foot.x - at.x, -2.5f, 2.5f), foot.y - 0.6f});
            lookAt(thing("nia").position2D().x);
        }
        lookAt(foot.x);
        for (const float ahead : aheads) {
            // On the lawn beside the goal's front post, outside the pitch.
            carryNia(foot + Vector2(name == std::string_view("GoalBlue") ? 0.45f : -0.45f, ahead));
            const Init& nia = thing("nia");
            ASSERT_EQ(nia.IsSnappedToSurface()->GetInit().sceneObject().name(), "Ground");
            const float feet = nia.sortingPosition().worldPos().y - foot.y;
            ASSERT_LT(std::abs(feet - ahead), 0.05f) << "She stands where she was let go.";
            int met = 0;
            for (const engine::Renderer* part : nia.sceneObject().componentsInChildren<engine::Renderer>()) {
                if (!part->isActiveAndEnabled() || !part->bounds().rect().overlaps(goal.bounds().rect())) {
                    continue;
                }
                ++met;
                EXPECT_EQ(order(goal).isBehind(order(*part)), feet < 0)
                    << part->sceneObject().name() << ", her feet " << feet << " behind the goal's foot";
            }
            EXPECT_GT(met, 0) << "She stands where the goal is drawn.";
        }
    }
}

TEST_F(GamesTest, TwoSnailsRaceInTheAttic) {
    open("HomeAttic", 9.4f);
    const Transform& track = thing("SnailTrack").transform();
    carry("snail_pink", {XY(track.sceneObject().find("StartFront")->transform().position()) + Vector2(0, 0.25f)});
    carry("snail_mint", {XY(track.sceneObject().find("StartBack")->transform().position()) + Vector2(0, 0.25f)});
    auto& race = dynamic_cast<SnailRaceControllerInit&>(thing("SnailTrack"));
    tapPart("SnailTrack", "FlagButton");
    ASSERT_TRUE(race.isRaceInProgress()) << "Both wait at their starts, and race.";
    ASSERT_TRUE(stepUntil([&] { return !race.isRaceInProgress(); }, 60 * 8));
    EXPECT_TRUE(race.hasFinished(thing("snail_pink")));
    EXPECT_FALSE(race.isGateOpened());
}

/// Both snails race, and the pink one wins on the front trail; or the mint one races alone on the back trail.
class SnailCupTest : public GamesTest, public testing::WithParamInterface<bool> {};

TEST_P(SnailCupTest, TheSnailRacesCupIsSeenWholeBesideTheSnailsAtTheirFinishes) {
    const bool mintAlone = GetParam();
    open("HomeAttic", 9.4f);
    const Transform& track = thing("SnailTrack").transform();
    if (!mintAlone) {
        carry("snail_pink", {XY(track.sceneObject().find("StartFront")->transform().position()) + Vector2(0, 0.25f)});
    }
    carry("snail_mint", {XY(track.sceneObject().find("StartBack")->transform().position()) + Vector2(0, 0.25f)});
    auto& race = dynamic_cast<SnailRaceControllerInit&>(thing("SnailTrack"));
    tapPart("SnailTrack", "FlagButton");
    ASSERT_TRUE(stepUntil([&] { return !race.isRaceInProgress(); }, 60 * 8));
    // The other one arrives too.
    stepSeconds(3);
    const auto drawnOf = [](SceneObject& object) {
        std::vector<Bounds> boxes;
        for (const engine::Renderer* renderer : object.componentsInChildren<engine::Renderer>()) {
            if (renderer->isActiveAndEnabled()) {
                boxes.push_back(renderer->bounds());
            }
        }
        return boxes;
    };
    // The cup goes to the winner's trail.
    SceneObject& board = thing("SnailTrack").sceneObject();
    const SceneObject* cup = board.find("Trails/BackPrize/Winner/Trophy");
    cup = cup ? cup : board.find("Trails/FrontPrize/Winner/Trophy");
    ASSERT_TRUE(cup && cup->isActiveInHierarchy());
    const Bounds cupBox = cup->component<engine::SpriteRenderer>()->bounds();
    std::vector<Bounds> snails = drawnOf(thing("snail_mint").sceneObject());
    std::ranges::copy(drawnOf(thing("snail_pink").sceneObject()), std::back_inserter(snails));
    EXPECT_GE(shownOf(cupBox, snails), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Games, SnailCupTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "MintAlone" : "BothRacing";
});

TEST_F(GamesTest, FiveBlocksTumbleInTheGravityChamberAndOneIsTakenOutAgain) {
    open("WorkshopGroundFloor", -7);
    auto& chamber = dynamic_cast<GravityChamberInit&>(thing("GravityChamber"));
    const Vector2 inside = XY(chamber.sceneObject().find("Inside")->transform().position());
    for (const char* block : {"chamber_block_coral", "chamber_block_sky", "chamber_block_sun", "chamber_block_leaf",
                              "chamber_block_lilac"}) {
        lookAt((middleOf(block).x + inside.x) / 2);
        carry(block, {inside});
        EXPECT_TRUE(chamber.entryOf(thing(block)) && chamber.entryOf(thing(block))->floats()) << block;
    }
    EXPECT_EQ(chamber.floatingCount(), 5U);

    // Taken out again, a block lands on the floor and floats no more. A floating block is turned, so the finger
    // takes it by its box.
    const Vector2 grip(
        thing("chamber_block_lilac").sceneObject().componentsInChildren<engine::Collider>().front()->bounds().center);
    player.down(0, screen(grip));
    step(15);
    ASSERT_TRUE(thing("chamber_block_lilac").GetProperty<IDraggable>()->IsDragged());
    const Vector2 out = inside + Vector2(3.5f, -1.2f);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, screen(grip + (out - grip) * (static_cast<float>(frame) / 40)));
        step(1);
    }
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(chamber.entryOf(thing("chamber_block_lilac")));
    EXPECT_TRUE(thing("chamber_block_lilac").IsSnappedToSurface());
    EXPECT_EQ(chamber.floatingCount(), 4U);
}

TEST_F(GamesTest, TheInventorCarriedIntoTheGravityChamberStillFloatsThereAfterARestart) {
    open("WorkshopGroundFloor", -6);
    const auto chamber = [] { return &dynamic_cast<GravityChamberInit&>(thing("GravityChamber")); };
    const auto floats = [&] {
        const auto* entry = chamber()->entryOf(thing("inventor"));
        return entry && entry->floats();
    };
    // A finger takes her by the head, and steers her by the hips into the middle of the chamber.
    const auto part = [](const char* path) {
        return XY(Handle(thing("inventor").sceneObject().find(path))->transform().position());
    };
    Vector2 finger = part("Figure/Head/Grip") + Vector2(0, 0.25f);
    player.down(0, screen(finger));
    step(15);
    const Vector2 inside = XY(chamber()->sceneObject().find("Inside")->transform().position());
    for (int frame = 0; frame < 60; ++frame) {
        finger += (inside - part("Hips")) * 0.15f;
        player.move(0, screen(finger));
    }
    step(5);
    player.up(0);
    ASSERT_TRUE(stepUntil(floats, 60));
    // Tumbling about, she floats on, and nothing puts her down on the floor.
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_TRUE(floats()) << "frame " << frame;
        ASSERT_FALSE(thing("inventor").IsSnappedToSurface()) << "frame " << frame;
        step(1);
    }
    leave();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    // From the first frame on she floats where she was left, and is never put down on the floor meanwhile.
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_FALSE(thing("inventor").IsSnappedToSurface()) << "frame " << frame;
        step(1);
    }
    EXPECT_TRUE(floats());
    EXPECT_EQ(chamber()->floatingCount(), 1U);
}

// The inventor is taller than the chamber's glass: while she floats she is drawn smaller, all of her within it, as she
// tumbles and as the stick pushes her against each wall, also after a restart; taken out, she is her own size again.
TEST_F(GamesTest, TheInventorFloatsWhollyWithinTheGlassOfTheGravityChamberAndComesOutHerOwnSize) {
    const auto chamber = [] { return &dynamic_cast<GravityChamberInit&>(thing("GravityChamber")); };
    const auto floats = [&] {
        const auto* entry = chamber()->entryOf(thing("inventor"));
        return entry && entry->floats();
    };
    const auto tumble = [&](std::string_view when) {
        for (const Vector2& push : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(-1, 0), Vector2(0, -1)}) {
            chamber()->joystick().SetDataFromSave(push);
            for (int frame = 0; frame < 150; ++frame) {
                step(1);
                ASSERT_TRUE(floats()) << when << ", frame " << frame;
                if (frame % 5 == 0) {
                    expectTheInventorWithinTheGlass(
                        format("{}, pushed by ({}, {}), at frame {}", when, push.x, push.y, frame));
                }
            }
        }
        chamber()->joystick().SetDataFromSave({});
    };
    open("WorkshopGroundFloor", -6);
    const Vector3 ownSize = thing("inventor").transform().localScale();
    const Vector2 inside = XY(chamber()->sceneObject().find("Inside")->transform().position());
    carryByHead("inventor", inside, 0.5f);
    ASSERT_TRUE(stepUntil(floats, 60));
    stepSeconds(1);
    tumble("carried in");
    leave();
    reopenAfterARestart("WorkshopGroundFloor", -6);
    ASSERT_TRUE(floats());
    tumble("after a restart");

    // Taken out by the head, she lands on the floor beside the chamber at her own size.
    carryByHead("inventor", inside + Vector2(4, -1));
    EXPECT_FALSE(chamber()->entryOf(thing("inventor")));
    EXPECT_LT(glm::distance(thing("inventor").transform().localScale(), ownSize), 1e-4f);
}

// A child takes the inventor by the head and lets her go with her head in the middle of the chamber's glass, her hips
// over its lower corner: she floats drawn smaller, all of her within the glass, and so again once she is carried to
// the glass's corner while she floats and let go there. Her box was left reaching into the walls, and she floated on
// in the corner, her legs out over the glass's frame.
TEST_F(GamesTest, TheInventorLetGoWithHerHipsOverTheCornerOfTheGravityChambersGlassFloatsWhollyWithinIt) {
    const auto chamber = [] { return &dynamic_cast<GravityChamberInit&>(thing("GravityChamber")); };
    const auto floats = [&] {
        const auto* entry = chamber()->entryOf(thing("inventor"));
        return entry && entry->floats();
    };
    open("WorkshopGroundFloor", -6);
    const Transform& glass = chamber()->sceneObject().find("Inside")->transform();
    const Vector2 low = XY(glass.position()) - XY(glass.lossyScale()) / 2.f;
    const Vector2 high = XY(glass.position()) + XY(glass.lossyScale()) / 2.f;
    const auto expectWithinTheGlass = [&](std::string_view when) {
        ASSERT_TRUE(stepUntil(floats, 60)) << when;
        // Let go, it takes the place of its box in the glass.
        step(10);
        for (int frame = 0; frame < 180; frame += 10) {
            expectTheInventorWithinTheGlass(format("{} at frame {}", when, frame));
            step(10);
        }
    };
    // The finger takes her by the face, above where she is touched, and is let go over the middle of the chamber.
    const Option<Vector2> touched = player.place("grown_up");
    ASSERT_TRUE(touched);
    player.drag(*touched + Vector2(0, 150), std::string("GravityChamber"));
    expectWithinTheGlass("let go by the head");

    player.drag(screen(partOf("inventor", "Figure/Head/Grip")), screen(Vector2(high.x, low.y) + Vector2(-0.2f, 0.2f)));
    expectWithinTheGlass("let go in the corner");
}

// What floats in the chamber comes back from a restart where it was and turned as it was, and waits there while the
// floor loads; then it floats on from there, without a jump.
TEST_F(GamesTest, BlocksFloatingInTheGravityChamberComeBackWhereTheyWereAndTurnedAsTheyWere) {
    open("WorkshopGroundFloor", -7);
    auto& chamber = dynamic_cast<GravityChamberInit&>(thing("GravityChamber"));
    const Vector2 inside = XY(chamber.sceneObject().find("Inside")->transform().position());
    const std::vector<std::string> blocks = {"chamber_block_coral", "chamber_block_sky", "chamber_block_sun"};
    for (const std::string& block : blocks) {
        lookAt((middleOf(block).x + inside.x) / 2);
        carry(block, {inside});
    }
    stepSeconds(2);
    // Out of sight the chamber goes on, as it is never culled, and they are saved where they float when the game
    // leaves, a few frames after they are looked at here.
    lookAt(12);
    stepSeconds(0.5f);
    const auto turnedBy = [](float from, float to) { return std::abs(std::remainder(to - from, 360.f)); };
    struct Place {
        Vector2 at;
        float turned = 0;
    };
    const auto where = [&] {
        std::vector<Place> found;
        for (const std::string& block : blocks) {
            found.push_back({thing(block).position2D(), thing(block).transform().eulerAngles().z});
        }
        return found;
    };
    std::vector<Place> saved = where();
    leave();
    for (const std::string_view when : {"after a restart", "after a second restart"}) {
        restart();
        showMap();
        player.untilOnMap("WorkshopGroundFloor");
        player.tap("WorkshopGroundFloor");
        // Until a frame after the loading, nothing moves them; after it, they float on from there.
        int loadedFor = -1;
        std::optional<std::vector<Place>> restored;
        std::vector<Place> last = saved;
        for (int frame = 0; frame < 600 && loadedFor < 60; ++frame) {
            step(1);
            const auto loading = GameControllerInit::initializedFtr().value();
            if (!loading || !(*loading)->commonArgsFtr().value() || !find("GravityChamber")) {
                continue;
            }
            if ((*loading)->loadingIsCompleteFuture().isCompleted()) {
                ++loadedFor;
            }
            const std::vector<Place> now = where();
            if (!restored) {
                // Where they float now, which is where the game saved them, little more than a drift away from
                // where they were looked at before leaving.
                restored = now;
                for (std::size_t index = 0; index < blocks.size(); ++index) {
                    ASSERT_LT(glm::distance(saved[index].at, now[index].at), 0.05f) << when << ": " << blocks[index];
                    ASSERT_LT(turnedBy(saved[index].turned, now[index].turned), 5.f) << when << ": " << blocks[index];
                }
            }
            for (std::size_t index = 0; index < blocks.size(); ++index) {
                if (loadedFor < 1) {
                    ASSERT_LT(glm::distance((*restored)[index].at, now[index].at), 1e-4f)
                        << when << ": " << blocks[index] << " moved at frame " << frame;
                    ASSERT_LT(turnedBy((*restored)[index].turned, now[index].turned), 0.01f)
                        << when << ": " << blocks[index] << " turned at frame " << frame;
                } else {
                    ASSERT_LT(turnedBy(last[index].turned, now[index].turned), 10.f)
                        << when << ": " << blocks[index] << " jumped round at frame " << frame;
                }
            }
            last = now;
        }
        ASSERT_EQ(loadedFor, 60) << when;
        EXPECT_EQ(dynamic_cast<GravityChamberInit&>(thing("GravityChamber")).floatingCount(), blocks.size()) << when;
        lookAt(12);
        stepSeconds(0.5f);
        saved = where();
        leave();
    }
}

// Let go with her body at the edge of the glass, over the belt's end, the inventor falls in with the depth of the floor
// that she was to land on, and so lay behind the wall once a restart had sorted the chamber nearer the wall.
TEST_F(GamesTest, TheInventorWhoFallsIntoTheGravityChamberIsStillSeenFloatingThereAfterARestart) {
    const auto floats = [] {
        const auto* entry = dynamic_cast<GravityChamberInit&>(thing("GravityChamber")).entryOf(thing("inventor"));
        return entry && entry->floats();
    };
    // The wainscot along the wall behind her.
    const auto wall = [] {
        const Vector2 hips = partOf("inventor", "Hips");
        for (const engine::Renderer* renderer : app().scenes().components<engine::Renderer>()) {
            if (renderer->isActiveAndEnabled() && renderer->sceneObject().name() == "Wainscot" &&
                std::abs(renderer->bounds().center.x - hips.x) < renderer->bounds().size().x / 2) {
                return renderer->bounds().center.z;
            }
        }
        throw std::runtime_error("No wall behind her.");
    };
    open("WorkshopGroundFloor", -6);
    carryByHead("inventor", partOf("ConveyorBelt", "Top") + Vector2(-1.0f, 1.1f));
    ASSERT_TRUE(stepUntil(floats, 60));
    EXPECT_LT(thing("inventor").transform().position().z, wall()) << "She is drawn in front of the wall.";
    leave();
    reopenAfterARestart("WorkshopGroundFloor", -6);
    ASSERT_TRUE(floats());
    EXPECT_LT(thing("inventor").transform().position().z, wall()) << "She is still drawn in front of the wall.";
    EXPECT_LT(thing("inventor").transform().position().z, thing("GravityChamber").transform().position().z)
        << "She floats at the chamber's front.";
}

TEST_F(GamesTest, TheBootScoresOnTheFoosballTableAndTheButtonSetsTheScoreBack) {
    open("WorkshopGroundFloor", 11.3f);
    auto& ball = dynamic_cast<FootballInit&>(thing("FoosballBall"));
    ASSERT_TRUE(ball.IsPlayable());
    const Vector2 at = middleOf("FoosballBall");
    // The boot goes round the table's left end, clear of the ball, and runs through it towards the blue goal.
    carry("foosball_boot", {at + Vector2(-2.2f, -1.2f), at + Vector2(-2.2f, 0), at - Vector2(0.7f, 0)});
    sweep("foosball_boot", at + Vector2(2, 0));
    ASSERT_TRUE(stepUntil([&] { return text("Foosball", "Red") == "1"; }, 60 * 8))
        << "The blue goal gives red a point.";
    ASSERT_TRUE(stepUntil([&] { return ball.draggable().IsInteractable(); }, 60 * 3)) << "It is served again.";
    tapPart("Foosball", "ResetButton");
    EXPECT_EQ(text("Foosball", "Red"), "0");
    EXPECT_EQ(text("Foosball", "Blue"), "0");
}

TEST_F(GamesTest, ATapOnTheFoosballTablesBodyKnocksOnItAndSquashesItAsOnOtherFurniture) {
    open("WorkshopGroundFloor", 11.3f);
    const auto playing = [](std::string_view clip) {
        return std::ranges::count_if(app().scenes().components<AudioSource>(), [clip](const AudioSource* source) {
            return source->isPlaying() && source->clip() && source->clip()->name() == clip;
        });
    };
    const auto knocks = [&] { return playing("knock"); };
    const Transform& picture = thing("Foosball").sceneObject().find("Picture")->transform();
    auto& ball = dynamic_cast<FootballInit&>(thing("FoosballBall"));
    const Vector2 ballAt = middleOf("FoosballBall");
    ASSERT_EQ(knocks(), 0);
    // Its cabinet under the top, left of the red score, away from the boot between its legs and the button at its
    // right.
    player.tap(screen(XY(thing("Foosball").transform().position()) + Vector2(-0.9f, 0.82f)));
    bool knocked = false;
    float squashed = 1;
    for (int frame = 0; frame < 40; ++frame) {
        knocked = knocked || knocks() > 0;
        squashed = std::min(squashed, picture.localScale().y);
        step();
    }
    EXPECT_TRUE(knocked);
    EXPECT_LT(squashed, 0.99f) << "It squashes.";
    stepSeconds(1);
    EXPECT_NEAR(picture.localScale().y, 1, 1e-3f) << "and stands as it stood.";
    // A tap on the body is not the button's: the game goes on as it was.
    EXPECT_EQ(text("Foosball", "Red"), "0");
    EXPECT_TRUE(ball.draggable().IsInteractable());
    EXPECT_LT(glm::distance(middleOf("FoosballBall"), ballAt), 0.05f);
    // The boot seen between its legs, within the box that a finger takes the table by, is the finger's, and the tap is
    // the boot's alone: it squeaks, and the table neither knocks nor squashes.
    ASSERT_EQ(playing("squeak"), 0);
    ASSERT_EQ(knocks(), 0);
    const Vector2 boot = middleOf("foosball_boot");
    ASSERT_LT(boot.y, thing("Foosball").transform().position().y + 0.62f) << "It is seen below the cabinet.";
    player.tap(screen(boot));
    bool squeaked = false;
    knocked = false;
    squashed = 1;
    for (int frame = 0; frame < 40; ++frame) {
        squeaked = squeaked || playing("squeak") > 0;
        knocked = knocked || knocks() > 0;
        squashed = std::min(squashed, picture.localScale().y);
        step();
    }
    EXPECT_TRUE(squeaked);
    EXPECT_FALSE(knocked);
    EXPECT_NEAR(squashed, 1, 1e-3f);
}

TEST_F(GamesTest, TheTicketMachinePrintsATicketWithItsNumber) {
    open("WorkshopGroundFloor", -3.2f);
    auto& machine = dynamic_cast<ObjectPrinterInit&>(thing("TicketMachine"));
    ASSERT_EQ(machine.currentlySnappedCount(), 0U);
    // The number takes the place of the smile on the screen.
    const auto smiles = [&] {
        return machine.sceneObject().find("Face")->component<engine::Renderer>()->isActiveAndEnabled();
    };
    EXPECT_TRUE(smiles());
    player.tap(screen(middleOf("TicketMachine")));
    ASSERT_TRUE(stepUntil([&] { return machine.currentlySnappedCount() == 1; }, 60 * 3))
        << "A ticket sits in the slot.";
    EXPECT_EQ(text("TicketMachine", "Screen"), "1");
    EXPECT_FALSE(smiles());
    // While it sits there, the machine prints no other.
    player.tap(screen(middleOf("TicketMachine")));
    stepSeconds(1.5f);
    EXPECT_EQ(machine.currentlySnappedCount(), 1U);
    EXPECT_EQ(text("TicketMachine", "Screen"), "1");
}

TEST_F(GamesTest, ATicketTakenFromTheTicketMachineAndHeldBackAtItsSlotGoesBackIn) {
    open("WorkshopGroundFloor", -3.2f);
    auto& machine = dynamic_cast<ObjectPrinterInit&>(thing("TicketMachine"));
    player.tap(screen(middleOf("TicketMachine")));
    ASSERT_TRUE(stepUntil([&] { return machine.currentlySnappedCount() == 1; }, 60 * 3));
    std::string ticket;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto template_ = object->maybeTemplateAddress();
        if (template_ && template_->v == "tickets/ticket") {
            ticket = nameOf(*object);
        }
    }
    ASSERT_FALSE(ticket.empty());
    const Vector2 inTheSlot = middleOf(ticket);

    carry(ticket, {inTheSlot + Vector2(-2.2f, -1.2f)});
    ASSERT_EQ(machine.currentlySnappedCount(), 0U) << "It has been taken out.";
    EXPECT_EQ(text("TicketMachine", "Screen"), "");

    // Held where it stuck out of the slot, it is let go there, and slides back in.
    carry(ticket, {inTheSlot});
    EXPECT_EQ(machine.currentlySnappedCount(), 1U);
    EXPECT_LT(glm::distance(middleOf(ticket), inTheSlot), 0.05f);
    EXPECT_EQ(text("TicketMachine", "Screen"), "1");
}

} // namespace
} // namespace dv::game
