/*
 * Checks that a transform's world values are right as soon as it or an ancestor changes, with no
 * step of the scene before they are read. The fixture's parent and child start unplaced, and the
 * expected values are worked out by hand for nesting, mirrored scales, reparenting, unusable
 * numbers and change notices.
 */
#include "support/engine/app_test.h"

namespace dv::engine {
namespace {

// Angles are compared as plain numbers too, so -30 does not match 330.
MATCHER_P3(IsNear, x, y, z, "") {
    *result_listener << ToString(arg);
    return glm::distance(arg, Vector3(x, y, z)) < 1e-3F;
}

class TransformTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        parent = &SceneObject::create("parent").transform();
        child = &parent->sceneObject().createChild("child").transform();
    }

    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, WorldValuesFollowAtOnce) {
    child->setLocalPosition({1, 0, 0.001F});
    EXPECT_THAT(child->position(), IsNear(1, 0, 0.001));
    parent->setPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 1});
    // The local (1, 0) is scaled to (2, 0), turned a quarter to (0, 2) and then moved by (10, 0).
    EXPECT_THAT(child->position(), IsNear(10, 2, 0.001));
    EXPECT_THAT(child->right(), IsNear(0, 1, 0));

    child->setPosition({8, 0, 0});
    EXPECT_THAT(child->localPosition(), IsNear(0, 1, 0));
    EXPECT_THAT(Vector3(child->worldToLocal() * Vector4(child->transformPoint({3, 4, 5}), 1)), IsNear(3, 4, 5));
}

TEST_F(TransformTest, AMirroredParentTurnsItsChildTheOtherWay) {
    parent->setLocalScale({-2, 2, 1});
    child->setLocalEulerAngles({0, 0, 30});
    // A scale negative on one axis reverses the sense of turning: 30 becomes -30, read as 330.
    EXPECT_THAT(child->eulerAngles(), IsNear(0, 0, 330));
    EXPECT_THAT(child->lossyScale(), IsNear(-2, 2, 1));
    child->setEulerAngles({0, 0, 10});
    EXPECT_THAT(child->localEulerAngles(), IsNear(0, 0, 350));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    parent->setLocalScale({-2, 2, 1});
    child->setLocalPosition({1, 2, 3});
    child->setLocalEulerAngles({0, 0, 30});
    const Vector3 corner = child->transformPoint({1, 1, 0});
    Transform& other = SceneObject::create("other").transform();
    other.setPosition({5, 5, 0});
    other.setLocalEulerAngles({0, 0, 45});
    other.setLocalScale({0.5F, -0.5F, 1});

    // On each parent x and y are scaled by the same size, so no change of parent needs a shear,
    // which position, angles and scale could not hold.
    for (Transform* next : {&other, static_cast<Transform*>(nullptr), parent}) {
        child->setParent(next);
        EXPECT_THAT(child->transformPoint({1, 1, 0}), IsNear(corner.x, corner.y, corner.z));
    }
    child->setParent(nullptr, Keep::Local);
    EXPECT_THAT(child->position(), IsNear(1, 2, 3));
}

TEST_F(TransformTest, BadNumbersDoNotSpread) {
    // The flattened z has no inverse and must come back as 0, not as infinity or NaN.
    parent->setLocalScale({2, 2, 0});
    EXPECT_THAT(child->inverseTransformPoint({4, 2, 7}), IsNear(2, 1, 0));
    EXPECT_THROW(child->setPosition({std::nanf(""), 0, 0}), std::invalid_argument);
    EXPECT_THAT(child->position(), IsNear(0, 0, 0));
}

TEST_F(TransformTest, WatchersAndStampsNoticeAnAncestorsMoveAndNothingElse) {
    struct Watcher : Component {
        int notices = 0;
        void onEnable() override { watchTransform(true); }
        void onTransformChanged() override { ++notices; }
    };
    const Watcher& watcher = child->sceneObject().addComponent<Watcher>();
    const auto stamp = child->changeStamp();
    parent->setLocalPosition(parent->localPosition());
    step();
    EXPECT_EQ(watcher.notices, 0);
    EXPECT_EQ(child->changeStamp(), stamp);

    // Two moves in a row give one notice, which is there before any step.
    parent->setLocalPosition({1, 0, 0});
    parent->setLocalPosition({2, 0, 0});
    EXPECT_EQ(watcher.notices, 1);
    EXPECT_NE(child->changeStamp(), stamp);
    child->setParent(nullptr, Keep::Local);
    EXPECT_EQ(watcher.notices, 2);
}

} // namespace
} // namespace dv::engine
