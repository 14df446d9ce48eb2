/*
 * Exercises the transform helpers on real scene objects: walks through a hierarchy, scale and
 * rotation in world terms, destruction, keeper components and the handle that stands for a
 * transform or a body. The fixture gives each test a fresh chain, which the test then changes step
 * by step, so later expectations rest on what was set earlier in it. Keepers show their result
 * only after a step.
 */
#include "engine/collision/body.h"
#include "kit/transforms/hierarchy.h"
#include "kit/transforms/keepers.h"
#include "kit/transforms/movable_abstraction.h"
#include "kit/transforms/placement.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using testing::ElementsAre;

/// A/B/C, a chain of three.
class Transforms : public test::AppTest {
protected:
    void SetUp() override {
        start();
        a = SceneObject::create("A").transform();
        b = a->sceneObject().createChild("B").transform();
        c = b->sceneObject().createChild("C").transform();
    }

    Handle<Transform> a;
    Handle<Transform> b;
    Handle<Transform> c;
};

MATCHER_P3(IsNear, x, y, z, "") {
    return Approx(arg, Vector3(x, y, z));
}

TEST_F(Transforms, WalksUpwards) {
    EXPECT_EQ(DebugPath(*c), "A/B/C");
    EXPECT_EQ(DebugPath(*c, 1), "B/C");
    EXPECT_TRUE(IsParentOf(c, a) && IsParentOf(c, c));
    EXPECT_FALSE(IsParentOf(a, c) || IsParentOf(c, nullptr));

    const Handle top(a->sceneObject().addComponent<Body>());
    const Handle own(c->sceneObject().addComponent<Body>());
    a->sceneObject().setActive(false);
    EXPECT_THAT(GetComponentsInParents<Body>(c), ElementsAre(own, top));
    // False leaves out the object asked about, so C finds A's body and A finds none. That A is
    // inactive hides nothing.
    EXPECT_EQ(GetComponentInParents<Body>(c, false), top);
    EXPECT_FALSE(GetComponentInParents<Body>(a, false));
}

TEST_F(Transforms, SearchesDifferInOrderAndInWhatIsInactive) {
    const Handle nearer(a->sceneObject().createChild("C").transform());
    // Breadth first reaches the C directly under A, while FindByName goes down through B first.
    // With B inactive, FindByName passes over that branch and finds the other one.
    EXPECT_EQ(FindDeepChild(*a, "C"), nearer);
    EXPECT_EQ(FindByName(a, "C"), c);
    b->sceneObject().setActive(false);
    EXPECT_EQ(FindByName(a, "C"), nearer);
    EXPECT_THAT(GetChildTransforms(a), ElementsAre(b, nearer));

    SetLayerRecursively(*a, 7);
    EXPECT_EQ(c->sceneObject().layer(), 7);
}

TEST_F(Transforms, ScalesAndTurnsInTheWorld) {
    a->setLocalScale({2, 0, 4});
    SetLossyScale(*b, Vector3(1));
    // 1 / 2 and 1 / 4 cancel the parent's scale; the y axis, where the parent is 0 and nothing can
    // cancel it, ends at 1.
    EXPECT_THAT(b->localScale(), IsNear(0.5f, 1, 0.25f));

    a->setLocalScale(Vector3(2));
    TransformIdentity(*b);
    SetParentAdvanced(*c, nullptr);
    EXPECT_THAT(c->localScale(), IsNear(2, 2, 2));
    // True keeps the local scale of 2, so under A's 2 the world scale is 4; without it, leaving
    // the parent kept the world size.
    SetParentAdvanced(*c, b.get(), true);
    EXPECT_THAT(c->lossyScale(), IsNear(4, 4, 4));
    SetGlobalScale(*c, Vector3(1));
    EXPECT_THAT(c->localScale(), IsNear(0.5f, 0.5f, 0.5f));

    RotateAroundAdvanced(*a, {1, 0, 0}, {0, 0, 2}, 90);
    RotateAdvanced(*a, 0, 0, 10);
    // Seen from the pivot, A starts at (-1, 0) and a quarter turn takes it to (0, -1). The axis
    // has length 2, which does not lengthen the turn.
    EXPECT_THAT(a->position(), IsNear(1, -1, 0));
    EXPECT_NEAR(a->eulerAngles().z, 100, 0.01f);
}

// What faces the other way only because something above it does, as a cup on a turned-round table, faces the other
// way in the world and not under its parent.
TEST_F(Transforms, FacesInTheWorldAsItsMirrorsUpTheChainTogetherSay) {
    struct Case {
        float a, b, c;
        float own, world;
    };
    for (const Case& k : {Case{1, 1, 1, 1, 1}, Case{-1, 1, 1, 1, -1}, Case{1, 1, -0.5f, -1, -1}, Case{-2, 1, -1, -1, 1},
                          Case{-1, -1, -1, -1, -1}, Case{-1, 0, 1, 1, -1}}) {
        SCOPED_TRACE(format("{}, {}, {}", k.a, k.b, k.c));
        a->setLocalScale({k.a, 1, 1});
        b->setLocalScale({k.b, 1, 1});
        c->setLocalScale({k.c, 2, 3});
        // Own takes just the sign of C's x, world the product of the signs: -2, 1, -1 gives -1 and
        // 1. A zero counts as positive, and sizes such as 0.5, 2 and 3 drop out.
        EXPECT_THAT(GetScaleForXFlipping(*c), IsNear(k.own, 1, 1));
        EXPECT_THAT(GetWorldScaleForXFlipping(*c), IsNear(k.world, 1, 1));
        EXPECT_THAT(MovableAbstraction(*c).GetWorldScaleForXFlipping(), IsNear(k.world, 1, 1));
    }
}

TEST_F(Transforms, DestroysSafely) {
    DestroySafeSceneObject(b);
    EXPECT_TRUE(c);
    step();
    EXPECT_FALSE(c);
    DestroySafeSceneObject(b);

    const Owned<SceneObject> detached = SceneObject::createDetached("Template");
    const Handle part(detached->createChild("Part"));
    // Outside the scene there is no step to wait for: the part is gone at once.
    DestroySafe(part);
    EXPECT_FALSE(part);
}

TEST_F(Transforms, KeepersUndoTheParent) {
    b->setLocalScale({2, 3, 1});
    b->sceneObject().addComponent<KeepScalePositive>();
    a->setLocalScale({-1, 1, 1});
    for (int frame = 0; frame < 2; ++frame) {
        step();
        // The parent's -1 times -2 gives a positive 2; the second frame shows that the sign is not
        // turned back.
        EXPECT_THAT(b->localScale(), IsNear(-2, 3, 1));
    }

    c->sceneObject().addComponent<KeepScaleIdentity>();
    step();
    EXPECT_THAT(c->lossyScale(), IsNear(1, 1, 1));

    c->sceneObject().addComponent<KeepRotationAsIdentity>();
    SetLocalEulerAnglesZ(*a, 40);
    step();
    EXPECT_THAT(c->right(), IsNear(1, 0, 0));
}

TEST_F(Transforms, AMovableFromABodyStandsForItsTransform) {
    a->setPosition({10, 0, 5});
    Body& body = b->sceneObject().addComponent<Body>();
    const MovableAbstraction movable = body;
    EXPECT_EQ(movable, MovableAbstraction(b));
    EXPECT_FALSE(movable.AsRigidbody2D());

    movable.SetPosition2D({1, 2});
    EXPECT_THAT(b->position(), IsNear(1, 2, 5));
    movable.SetLocalPosition(Vector2(1, 2));
    EXPECT_THAT(b->position(), IsNear(11, 2, 5));

    const MovableAbstraction throughBody(MovableAbstraction::Case::Rigidbody2D, b, body);
    EXPECT_NE(throughBody, movable);
    // A z that differs by 0.00005 is left as it was.
    throughBody.SetPosition3D({3, 4, 5.00005f});
    EXPECT_EQ(b->position(), Vector3(3, 4, 5));

    body.destroyNow();
    EXPECT_TRUE(movable);
    EXPECT_FALSE(throughBody);
    EXPECT_THROW(throughBody.position2D(), DeadHandleError);
    EXPECT_EQ(MovableAbstraction().ToString(), "MovableAbstraction(UnsafeGetTransform, )");
}

} // namespace
} // namespace dv::kit
