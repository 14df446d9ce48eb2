/*
 * Runs three motion components in a test application and checks where they leave their transforms
 * after a known number of frames.
 */
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "kit/motion/gyro_parallax.h"
#include "kit/motion/physics_center_rect.h"
#include "kit/motion/shear_transform.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using Motion = test::AppTest;

TEST_F(Motion, TiltingShiftsAParallaxedObjectUpToTheLock) {
    Transform& cloud = spawn<GyroParallaxed>().transform();
    cloud.setLocalPosition({1, 2, 3});
    input().gyroscope().report({10, 10, 0});
    stepSeconds(1);
    // Both axes have moved by 99, x up and y down: 1 + 99 = 100 and 2 - 99 = -97, while z keeps
    // its 3.
    EXPECT_TRUE(Approx(cloud.localPosition(), Vector3(100, -97, 3)));

    input().gyroscope().report({});
    GyroOffset::instance().setEnabled(true);
    step();
    // Without rotation one frame multiplies the settled 0.99 by 0.99 again, and enabling does not
    // clear what had built up.
    EXPECT_FLOAT_EQ(GyroOffset::instance().offset.x, 0.99f * 0.99f);

    input().gyroscope().report({10, 10, 0});
    GyroOffset::instance().setEnabled(false);
    step(2);
    EXPECT_EQ(cloud.localPosition(), Vector3(1, 2, 3));
}

TEST_F(Motion, ShearingSquashesOneDiagonal) {
    const Transform& tile = spawn<ShearTransform>().sceneObject().createChild("Tile").transform();
    step();
    const float squash = std::sqrt(3.f) / 2;
    EXPECT_TRUE(Approx(tile.transformPoint({1, 1, 0}), Vector3(1, 1, 0)));
    EXPECT_TRUE(Approx(tile.transformPoint({-1, 1, 0}), Vector3(-squash, squash, 0)));
}

TEST_F(Motion, FollowsTheScreenCentreWithinLimits) {
    Camera& camera = spawn<Camera>();
    camera.transform().setPosition({30, 4, -10});
    PhysicsCenterRect& follower = spawn<PhysicsCenterRect>();
    follower.transform().setPosition({1, 1, 1});
    follower.SetMainCamera(camera);
    follower.m_Y = true;
    step();
    EXPECT_TRUE(Approx(follower.transform().position(), Vector3(1, 4, 1)));

    follower.m_X = true;
    follower.m_MinMax = {-5, 5};
    step();
    // The camera's x of 30 is cut to the upper limit 5; its z of -10 is not followed.
    EXPECT_TRUE(Approx(follower.transform().position(), Vector3(5, 4, 1)));
}

} // namespace
} // namespace dv::kit
