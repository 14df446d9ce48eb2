/*
 * Checks that a two-segment arm bends until its hand meets a target, while a head part turns to
 * face that target. Each arm test builds a scene from a JSON template through the fixture, lets
 * frames pass and reads the resulting transforms back in world space. Solving depends on movement,
 * so several tests shift the target before stepping. The last test calls the angle functions
 * directly and needs no scene.
 */
#include "game/following_arm/following_arm.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;

class FollowingArmTest : public LocationTest {
protected:
    /// An arm of two segments of 1 from its shoulder at (0, -2), its head at the shoulder.
    void openArm(std::string_view settings, std::string_view members = "", std::string_view followTarget = "Target") {
        // Doubled braces come out of format as single ones. Members must bring its own trailing
        // comma, since none follows its slot, while settings comes after a comma and closes the
        // object.
        const std::string arm = format(R"({{"Arm": {{"extends": "test/thing", "position": [0, -2.5], {}
          "InteractableObjectHolder": {{"interactableObject": {{"properties": {{"FollowingArm": {{
            "rotatedPart": "Head", "rotationTarget": "Target", "startTransform": "Shoulder",
            "endTransform": "Shoulder/Elbow/Hand", "followTarget": "{}", {}}}}}}}}},
          "children": {{"Shoulder": {{"position": [0, 0.5]}}, "Shoulder/Elbow": {{"position": [1, 0]}},
                       "Shoulder/Elbow/Hand": {{"position": [1, 0]}}, "Head": {{"position": [0, 0.5]}},
                       "Target": {{"position": [1, 1.5]}}, "Low": {{"position": [-1, 0]}}, "High": {{"position": [1, 2]}}}}}}}})",
                                       members, followTarget, settings);
        open(arm);
    }
    SceneObject& part(const std::string& path) const { return *object("Arm").sceneObject().find(path); }
    Vector2 hand() const { return XY(part("Shoulder/Elbow/Hand").transform().position()); }
    Vector2 target() const { return XY(part("Target").transform().position()); }
    void moveTarget(Vector2 world) { part("Target").transform().setPosition(Vector3(world, 0)); }
    FollowingArm& arm() const { return *object("Arm").GetProperty<FollowingArm>(); }
};

TEST_F(FollowingArmTest, ItsHandReachesTheTargetAndTheHeadFacesIt) {
    openArm(R"("accuracy": 5)");
    stepSeconds(0.1f);
    EXPECT_LT(glm::distance(hand(), target()), 0.05f);
    moveTarget({-1, -1});
    stepSeconds(0.1f);
    EXPECT_LT(glm::distance(hand(), target()), 0.05f);
    // The head at (0, -2) turns its foot towards (-1, -1), up and to the left: 135 degrees and a quarter turn.
    const float z = part("Head").transform().eulerAngles().z;
    EXPECT_NEAR(std::fmod(z + 360, 360.f), 225, 0.5f);
}

// Bent by 30 to 60 degrees, two segments of 1 span 2cos(15) = 1.93 down to 2cos(30) = 1.73. The
// goals lie 1.51, 1.12, 2 and 1.51 from the shoulder, so each one pulls the elbow against a limit.
TEST_F(FollowingArmTest, ALimitedJointNeverLeavesItsRange) {
    openArm(R"("angleLimits": [{"Transform": "Shoulder/Elbow", "min": 30, "max": 60}])");
    for (const Vector2& goal : {Vector2(-1.5f, -2.2f), Vector2(0.5f, -3), Vector2(2, -2), Vector2(-0.2f, -0.5f)}) {
        moveTarget(goal);
        stepSeconds(0.1f);
        const float shoulder = part("Shoulder").transform().eulerAngles().z;
        const float elbow = part("Shoulder/Elbow").transform().eulerAngles().z;
        // Adding 720 keeps the difference positive for fmod: an elbow at 20 and a shoulder at 350
        // give 390, thus 30.
        const float relative = std::fmod(elbow - shoulder + 720, 360.f);
        EXPECT_GE(relative, 30 - 0.01f) << goal.x << ", " << goal.y;
        EXPECT_LE(relative, 60 + 0.01f) << goal.x << ", " << goal.y;
    }
}

// The target is a child of the arm, so the mirroring takes it to (-1, -1) as well, and the unbent
// hand to (-2, -2).
TEST_F(FollowingArmTest, AMirroredArmStillBendsTowardsTheTarget) {
    openArm("", R"("scale": [-1, 1],)");
    stepSeconds(0.1f);
    EXPECT_LT(glm::distance(hand(), target()), 0.05f);
}

TEST_F(FollowingArmTest, WithDampingTheHandApproachesOverSeveralFrames) {
    openArm(R"("accuracy": 1, "damping": 0.5)");
    moveTarget({-1.2f, -1.6f});
    player.wait(1);
    const float first = glm::distance(hand(), target());
    EXPECT_GT(first, 0.05f) << "Not there in one step.";
    // The target must seem to move for each solve: the rotated part's head turns on it.
    for (int frame = 0; frame < 30; ++frame) {
        moveTarget({-1.2f, frame % 2 ? -1.6f : -1.59f});
        player.wait(1);
    }
    // The last frame, 29, is odd and puts the target back at -1.6, so both distances are measured
    // to the same goal.
    EXPECT_LT(glm::distance(hand(), target()), first);
}

TEST_F(FollowingArmTest, ItSolvesOnlyWhenThePartOrWhatItFacesMoves) {
    openArm("", "", "Low");
    stepSeconds(0.1f);
    const int solves = arm().solveCount();
    EXPECT_GE(solves, 1);
    part("Low").transform().setPosition({-1.5f, -2.5f, 0});
    stepSeconds(0.1f);
    EXPECT_EQ(arm().solveCount(), solves) << "Only the follow target moved.";
    moveTarget({0.5f, -1});
    stepSeconds(0.1f);
    EXPECT_GT(arm().solveCount(), solves);
}

TEST_F(FollowingArmTest, AMoveTargetOutsideItsRectangleIsPutOnTheNearestEdge) {
    openArm(R"("clampPositionData": {"moveTarget": "Target", "clampPosMin": "Low", "clampPosMax": "High"})");
    moveTarget({4, -3.5f});
    player.wait(1);
    // Low and High stand at (-1, -2.5) and (1, -0.5) in the world. The target is outside on both
    // axes, so it ends on a corner.
    EXPECT_TRUE(near(target(), {1, -2.5f}, 1e-4f));
}

TEST(FollowingArmMaths, AnglesAreNormalisedClampedAndSignedClockwise) {
    struct Case {
        float angle, min, max, clamped;
    };
    // Angles are brought into 0 to 360 before the limits apply: -315 becomes 45, which lies within
    // 30 to 60 and stays.
    for (const Case& c : {Case{-30, 0, 360, 330}, Case{725, 0, 360, 5}, Case{10, 30, 60, 30}, Case{90, 30, 60, 60},
                          Case{-315, 30, 60, 45}}) {
        EXPECT_NEAR(FollowingArm::ClampAngle(c.angle, c.min, c.max), c.clamped, 1e-3f) << c.angle;
    }
    EXPECT_NEAR(FollowingArm::SignedAngle({1, 0, 0}, {0, -1, 0}), 90, 1e-3f) << "Clockwise is positive.";
    EXPECT_NEAR(FollowingArm::SignedAngle({1, 0, 0}, {0, 1, 0}), -90, 1e-3f);
    // A vector without length has no direction, and the result must be exactly 0, not NaN.
    EXPECT_EQ(FollowingArm::SignedAngle({0, 0, 0}, {0, 1, 0}), 0);
    EXPECT_NEAR(FollowingArm::SignedAngle({1, 0, 0}, {1, 0, 0}), 0, 1e-3f);
}

} // namespace
} // namespace dv::game
