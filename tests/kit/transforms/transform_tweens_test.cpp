/*
 * Drives a body and its transform with two tweens at once, then checks that destroying the object
 * ends the move.
 */
#include "engine/collision/body.h"
#include "kit/transforms/transform_tweens.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using TransformTweens = test::AppTest;

TEST_F(TransformTweens, MoveABodyInWholeStepsAndEndWithIt) {
    Body& body = spawn<Body>();
    Transform& transform = body.transform();
    const MovableAbstraction movable(MovableAbstraction::Case::Rigidbody2D, transform, body);
    const Tween move = MoveAsync(movable, {7, -14, 3}, 1, true).ease(EaseKind::Linear);
    ScaleAsync(transform, 2, 0.1F);
    step(20);
    // After 20 of 60 frames the move is at (2.33, -4.67, 1), and each axis shows its nearest whole
    // number.
    EXPECT_EQ(transform.position(), Vector3(2, -5, 1));
    EXPECT_EQ(transform.localScale(), Vector3(2, 2, 2));

    body.sceneObject().destroyNow();
    step();
    EXPECT_FALSE(move.isAlive());
}

} // namespace
} // namespace dv::kit
