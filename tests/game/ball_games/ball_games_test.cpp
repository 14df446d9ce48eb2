/*
 * Checks the ball games from the geometry up: how a moving rectangle crosses a boundary segment,
 * then how balls roll, bounce, score and return in whole scenes. The scene tests open a football
 * field or a foosball table, let it settle, and then kick a ball directly, tap a button or drag
 * the boot with a simulated finger. Results take frames to appear, so most waits step the game
 * until a condition holds, with a limit on the steps. Scores are read both from the controller and
 * from the scoreboard texts.
 */
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "game/ball_games/ball_game_controller.h"
#include "game/ball_games/football.h"
#include "game/ball_games/football_field.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable.h"
#include "game/surfaces/surface.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;
using Team = BallGameTeam;

TEST(FootballBoundaryTest, OnlyABallLeavingThroughASideCrossesIt) {
    // The left side of an area, running upwards: the area lies to its right.
    const FootballBoundary left = FootballBoundary::Between({0, 0}, {0, 2});
    struct Case {
        Vector2 rectMin, rectMax, direction;
        bool crosses;
        Vector2 reflection;
    };
    // A crossing needs both an overlap with the segment and a direction that leads out of the
    // area. The first three cases overlap but differ in direction; the fourth heads out but lies
    // wholly inside, from x 0.5 to 0.9. In the last, the reflection turns x round and keeps y, so
    // (-1, 1) becomes (1, 1).
    for (const Case& c : std::vector<Case>{
             {{-0.2f, 0.5f}, {0.3f, 0.8f}, {-1, 0}, true, {1, 0}},
             {{-0.2f, 0.5f}, {0.3f, 0.8f}, {1, 0}, false, {}},
             {{-0.2f, 0.5f}, {0.3f, 0.8f}, {0, 1}, false, {}},
             {{0.5f, 0.5f}, {0.9f, 0.8f}, {-1, 0}, false, {}},
             {{-0.2f, 0.5f}, {0.3f, 0.8f}, glm::normalize(Vector2(-1, 1)), true, glm::normalize(Vector2(1, 1))},
         }) {
        // Starts with a value no case expects, which shows that the call writes the result even
        // when nothing is crossed: it is then zero.
        Vector2 reflection{9, 9};
        EXPECT_EQ(left.CrossedBoundary(c.rectMin, c.rectMax, c.direction, reflection), c.crosses)
            << ToString(c.direction);
        EXPECT_TRUE(near(reflection, c.reflection, 1e-5f)) << ToString(c.direction);
    }
    // A segment whose ends meet has no side to leave through.
    Vector2 reflection;
    // The point lies inside the rectangle and the ball heads left, so nothing but the missing
    // length can make the answer false.
    EXPECT_FALSE(FootballBoundary::Between({0, 1}, {0, 1}).CrossedBoundary({-1, 0}, {1, 2}, {-1, 0}, reflection));
}

TEST(FootballBoundaryTest, TheRectangleIsTakenWithItsCornersAsTheyCome) {
    // A segment wholly inside the rectangle is found only while the first corner is the lower left one.
    EXPECT_TRUE(FootballBoundary::SegmentIntersectsRectangle({0.4f, 0.4f}, {0.6f, 0.6f}, {0, 0}, {1, 1}));
    EXPECT_FALSE(FootballBoundary::SegmentIntersectsRectangle({0.4f, 0.4f}, {0.6f, 0.6f}, {1, 1}, {0, 0}));
    // An edge that it crosses is found either way.
    EXPECT_TRUE(FootballBoundary::SegmentIntersectsRectangle({0.5f, -1}, {0.5f, 2}, {1, 1}, {0, 0}));
    Vector2 at;
    EXPECT_TRUE(FootballBoundary::SegmentIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, at));
    EXPECT_TRUE(near(at, {1, 0}, 1e-6f));
    EXPECT_FALSE(FootballBoundary::SegmentIntersection({0, 0}, {2, 0}, {0, 1}, {2, 1}, at)) << "parallel";
    // A failed call resets the point; it held (1, 0) from the crossing found before.
    EXPECT_EQ(at, Vector2(0, 0));
}

class BallGamesTest : public LocationTest {
protected:
    // The controller finds its ball by the path in "balls", while the ball is put on the pitch by
    // its own snap override. Both are needed: the first ties it to the game, the second makes it
    // playable. The boot waits to the left, at x -5, so that a drag to the right meets the ball.
    void openField() {
        open(R"({"Field": {"extends": "ball_games/football_field", "position": [0, -3.4],
                     "InteractableObjectHolder": {"interactableObject": {"FootballGameController": {
                         "balls": ["../Ball"]}}}},
                 "Ball": {"extends": "ball_games/football", "position": [0, -2.6],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId", "overrideSurfaceToSnapTo": "../Field/Pitch"}},
                 "Boot": {"extends": "ball_games/boot", "position": [-5, -2.5],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
        settle();
    }
    // Unlike the field, the table gets no list of balls and watches the one snapped to its top.
    // Spare has no snap override, so it starts off the table and can be added later as a second
    // ball.
    void openFoosball() {
        open(R"({"Table": {"extends": "ball_games/foosball_table", "position": [0, -3]},
                 "Ball": {"extends": "ball_games/football", "position": [0, -1.5],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId", "overrideSurfaceToSnapTo": "../Table/Top"}},
                 "Spare": {"extends": "ball_games/football", "position": [4, -2.5],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
        settle();
    }
    // The cast to a reference throws if the named object is of another type, so a wrong scene ends
    // the test here.
    FootballInit& ball(std::string_view name = "Ball") const { return dynamic_cast<FootballInit&>(object(name)); }
    BallGameControllerInit& game(std::string_view name) const {
        return dynamic_cast<BallGameControllerInit&>(object(name));
    }
    engine::SceneObject& part(std::string_view objectName, std::string_view path) const {
        engine::SceneObject* found = object(objectName).sceneObject().find(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }
    std::string text(std::string_view objectName, std::string_view path) const {
        return part(objectName, path).component<engine::TextMesh>()->text();
    }
    bool fireworks() const { return part("Field", "Fireworks").component<engine::ParticleSystem>()->isPlaying(); }
};

TEST_F(BallGamesTest, AKickedBallRollsSlowsAndBouncesOffTheSides) {
    openField();
    FootballInit& football = ball();
    ASSERT_TRUE(football.IsPlayable()) << "It lies on the pitch.";

    // The second argument is a strength from 0 to 1, not a speed: 2 + 0.5 * (5 - 2) gives 3.5.
    football.SetDirectionAndSpeed({0, 1}, 0.5f);
    EXPECT_EQ(football.speed(), 3.5f) << "Half way from 2 to 5; the kick's own turn costs nothing.";
    const float y = football.position2D().y;
    step(10);
    EXPECT_GT(football.position2D().y, y);
    EXPECT_LT(football.speed(), 3.5f) << "Friction.";
    ASSERT_TRUE(stepUntil([&] { return football.direction().value().y < 0; }, 120)) << "The far side sends it back.";
    const float afterBounce = football.speed();
    // The bounce leaves at most four fifths of the speed, here 2.8, and friction has already taken
    // some on the way. The 0.01 is slack for rounding.
    EXPECT_LT(afterBounce, 3.5f * 0.8f + 0.01f);
    ASSERT_TRUE(stepUntil([&] { return football.speed() <= 0; }, 600));
    const Vector2 still = football.position2D();
    step(10);
    EXPECT_EQ(football.position2D(), still) << "Stopped by friction.";

    // Picked up, it is no longer in play until a pitch has it again.
    football.SetDirectionAndSpeed({1, 0}, 0);
    // Strength 0 still means the lowest speed, 2, and not rest. The ball would therefore roll
    // during the next steps if the block did not hold it.
    football.draggable().Disable("test");
    EXPECT_FALSE(football.IsPlayable());
    step(5);
    EXPECT_EQ(football.position2D(), still) << "A blocked ball does not roll.";
    football.draggable().Enable("test");
}

TEST_F(BallGamesTest, AGoalFlashesCountsAndBringsTheBallBackBlockedUntilItIsThere) {
    openField();
    FootballGameControllerInit& field = dynamic_cast<FootballGameControllerInit&>(game("Field"));
    FootballInit& football = ball();
    // The field blocks dragging under its own key, so the test can tell this block from others and
    // use it to follow the goal from start to end.
    const std::string key = field.blockingKey();

    football.SetDirectionAndSpeed({-1, 0}, 1);
    // The sequence is checked in order: the ball is blocked and stopped, the scoreboard flashes,
    // the point is shown, the ball returns, the block is lifted. Each wait starts where the last
    // one ended, so a step that came too early would fail a check in between.
    ASSERT_TRUE(stepUntil([&] { return football.draggable().IsDraggingBlockedBy(key); }, 200))
        << "It reaches the red goal.";
    EXPECT_EQ(football.speed(), 0);
    EXPECT_EQ(text("Field", "Scoreboard/Blue"), "0") << "The point comes after the flash.";
    ASSERT_TRUE(stepUntil([&] { return field.scoreboard().color().a > 0.5f; }, 60));
    ASSERT_TRUE(stepUntil([&] { return text("Field", "Scoreboard/Blue") == "1"; }, 120));
    EXPECT_EQ(field.blueTeamScore(), 1U) << "The red goal gives blue a point.";
    EXPECT_EQ(text("Field", "Scoreboard/Red"), "0");
    EXPECT_TRUE(football.draggable().IsDraggingBlockedBy(key)) << "It rolls back first.";
    ASSERT_TRUE(stepUntil([&] { return !football.draggable().IsDraggingBlockedBy(key); }, 200));
    // The place is measured after the block is gone, since until then the ball may still be on its
    // way back.
    EXPECT_LE(glm::distance(football.position2D(), XY(part("Field", "KickOff").transform().position())), 0.41f);

    // The button sets both to zero and leaves the ball where it is.
    const Vector2 place = football.position2D();
    tap("ResetButton");
    ASSERT_TRUE(stepUntil([&] { return field.blueTeamScore() == 0; }, 60));
    EXPECT_EQ(text("Field", "Scoreboard/Blue"), "0");
    EXPECT_EQ(football.position2D(), place);
}

TEST_F(BallGamesTest, TheTenthPointWinsAndShowsZeroForBoth) {
    openField();
    BallGameControllerInit& field = game("Field");
    // The team passed is the one whose goal was hit, so nine calls with Blue put 9 on the red
    // side.
    for (int point = 0; point < 9; ++point) {
        field.ScoreIncrease(Team::Blue);
    }
    EXPECT_EQ(text("Field", "Scoreboard/Red"), "9");
    EXPECT_FALSE(fireworks());
    field.ScoreIncrease(Team::Blue);
    // Both texts change within the call itself, with no step in between, while the fireworks need
    // some frames to start.
    EXPECT_EQ(text("Field", "Scoreboard/Red"), "0");
    EXPECT_EQ(text("Field", "Scoreboard/Blue"), "0");
    EXPECT_TRUE(stepUntil([&] { return fireworks(); }, 30)) << "The win actions run.";
}

TEST_F(BallGamesTest, ADraggedBootKicksTheBallTheWayItMoves) {
    openField();
    FootballInit& football = ball();
    const Vector2 start = football.position2D();
    player.down(0, screen(object("Boot").position2D() + Vector2(0, 0.3f)));
    step(12);
    // Moves 0.08 a frame from x -4.8 to 1 past the ball, about 73 frames. Small moves matter: the
    // boot has to pass through the ball for a kick, and a single jump could carry it over.
    for (float x = -4.8f; x < start.x + 1; x += 0.08f) {
        // The finger holds it a little above itself.
        player.move(0, screen({x, start.y - 0.4f}));
        step(1);
    }
    EXPECT_TRUE(stepUntil([&] { return football.speed() > 0; }, 30)) << "The boot kicked it.";
    EXPECT_GT(football.direction().value().x, 0.5f) << "Rightwards, as the boot went.";
    // The finger is lifted after the kick has been checked, so the boot is still held while the
    // ball gets its speed.
    player.up(0);
    step(30);
    EXPECT_GT(football.position2D().x, start.x);
}

TEST_F(BallGamesTest, ABallOffThePitchIsOnlyNudgedAsideByAKick) {
    openField();
    auto& loose = dynamic_cast<FootballInit&>(spawn("ball_games/football", {-8, GROUND_Y}));
    settle();
    ASSERT_FALSE(loose.IsPlayable()) << "The floor is no pitch.";
    const Vector2 start = loose.position2D();
    player.down(0, screen(object("Boot").position2D() + Vector2(0, 0.3f)));
    step(12);
    float fastest = 0;
    // The same sweep as for a kick on the pitch, but leftwards, since this ball lies at x -8 and
    // the boot starts at -5.
    for (float x = -4.8f; x > start.x - 1; x -= 0.08f) {
        player.move(0, screen({x, start.y - 0.4f}));
        step(1);
        // The highest speed is kept over the whole sweep, because a short roll could be over by
        // the time a single check came.
        fastest = std::max(fastest, loose.speed());
    }
    player.up(0);
    // Gives the nudge time to finish, so that the ball is back on a surface when the last checks
    // are made.
    stepSeconds(1);
    EXPECT_EQ(fastest, 0) << "It never rolls there.";
    EXPECT_LT(loose.position2D().x, start.x - 0.5f) << "It was rolled aside the way the boot went.";
    EXPECT_TRUE(loose.IsSnappedToSurface());
    EXPECT_FALSE(loose.IsPlayable());
}

TEST_F(BallGamesTest, TheFoosballTableWatchesItsOneBallAndServesItFromTheMiddle) {
    openFoosball();
    FoosballGameControllerInit& table = dynamic_cast<FoosballGameControllerInit&>(game("Table"));
    ASSERT_EQ(table.watchedBall(), Handle<FootballInit>(ball()));

    // A second ball is refused, and its leaving does not make the table forget the first.
    Surface& top = dynamic_cast<Surface&>(*ball().IsSnappedToSurface());
    // Snaps the spare ball to the table top directly, as a drop would, which must give one logged
    // message and leave the watched ball as it was.
    top.SnapSomethingToIt(ball("Spare"), true);
    EXPECT_EQ(log.take("Multiple footballs snapped to foosball game controller. This is not supported."), 1);
    ball("Spare").TrySurfaceUnsnap();
    EXPECT_EQ(table.watchedBall(), Handle<FootballInit>(ball()));

    // A tap on the button serves the ball anew from the spawn point, without a point.
    ball().getTransform().SetPosition2D(ball().position2D() + Vector2(0.6f, 0.1f));
    // The ball has just been moved off its place, so finding it near the spawn point proves that
    // the button brought it there.
    tap("ResetButton");
    ASSERT_TRUE(stepUntil([&] { return ball().speed() > 0; }, 200));
    EXPECT_TRUE(near(ball().position2D(), XY(part("Table", "SpawnPoint").transform().position()), 0.15f));
    // The direction has length 1, so a y below -0.9 keeps it within about 26 degrees of straight
    // down.
    EXPECT_LT(ball().direction().value().y, -0.9f) << "Served downwards.";
    EXPECT_EQ(table.redTeamScore() + table.blueTeamScore(), 0U);

    // Served down, it bounces off the near rail and rolls on into a goal at last: a point for somebody.
    ball().SetDirectionAndSpeed({1, 0}, 1);
    // The kick just given replaces the downward serve with a full-strength roll to the right,
    // where the blue goal stands, so it is known which team scores.
    ASSERT_TRUE(stepUntil([&] { return table.redTeamScore() == 1; }, 600)) << "The blue goal gives red a point.";
    EXPECT_TRUE(stepUntil([&] { return ball().speed() > 0; }, 200)) << "And it is served again.";
}

TEST_F(BallGamesTest, ATappedNetOfBallsTurnsIntoItsBalls) {
    // Collider and sorting box agree: 0.6 high with the centre at 0.3, they reach from the
    // object's origin on the floor up to 0.6, where the tap can find them.
    addTemplate("test/ball_net", R"({
      "InteractableObjectHolder": {"addressType": "SpawnableObjectId", "interactableObject": {
        "sortingData": {"size": [0.7, 0.6, 0.01], "centerOffset": [0, 0.3, 0]},
        "properties": {
          "ClickDraggable": {},
          "SpawnerBag": {"items": ["ball_games/football"], "itemsToSpawn": 3}
        }
      }},
      "BoxCollider": {"size": [0.7, 0.6], "offset": [0, 0.3]},
      "TriggerForwarder": {},
      "Body": {}
    })");
    open();
    spawn("test/ball_net", {2, GROUND_Y});
    settle();
    // The bag lists one kind of item; the three balls come from itemsToSpawn, not from the length
    // of the list.
    ASSERT_EQ(property<SpawnerBag>("ball_net").items().size(), 1U);
    tap("ball_net");
    stepSeconds(1.5f);
    EXPECT_TRUE(objects("ball_net").empty()) << "It opened.";
    EXPECT_EQ(objects("football").size(), 3U);
    for (const auto& ball : objects("football")) {
        // The cast to a pointer gives null for another type, so a spawned object that merely bears
        // the name would fail here.
        EXPECT_TRUE(dynamic_cast<FootballInit*>(ball.get())) << ball->name();
    }
}

} // namespace
} // namespace dv::game
