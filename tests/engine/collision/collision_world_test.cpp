/*
 * Exercises a collision world through the events and queries that game code sees. A test places
 * objects that carry a witness and a collider, changes something, and asks heard() for the notes
 * written since it last asked. A contact is told to both sides, so it normally shows as a pair
 * such as "a+b", "b+a", while an empty list means that the contacts stayed as they were. Each
 * expectation therefore builds on the contacts that the earlier ones left standing.
 */
#include "engine/collision/collision_world.h"

#include "engine/collision/body.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/circle_collider.h"
#include "engine/collision/polygon_collider.h"
#include "engine/collision/trigger_listener.h"
#include "support/engine/app_test.h"

namespace dv::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Events = std::vector<std::string>;

/// Notes "a+b" when b enters a, and "a-b" when it leaves.
struct Witness : Component, TriggerListener {
    explicit Witness(Events& events) : events(events) {}

    // The note is written before the hook runs, so an enter is on record even when the hook throws
    // or destroys the other object.
    void onTriggerEnter(Collider& other) override {
        events.push_back(sceneObject().name() + "+" + other.sceneObject().name());
        if (whenEntered) {
            whenEntered(other);
        }
    }
    void onTriggerExit(Collider& other) override {
        events.push_back(sceneObject().name() + "-" + other.sceneObject().name());
    }

    Events& events;
    std::function<void(Collider&)> whenEntered;
};

class Collision : public test::AppTest {
protected:
    template <class Shape = BoxCollider>
    Shape& place(const std::string& name, Vector3 position, int layer = 0) {
        SceneObject& object = SceneObject::create(name);
        object.transform().setPosition(position);
        object.setLayer(layer);
        object.addComponent<Witness>(_events);
        return object.addComponent<Shape>();
    }

    /// What has been heard by the end of the next fixed step.
    Events heard() {
        // A frame lasts 1/60 s and a fixed step 0.02 s, so a single frame may run no step, while
        // two frames, 0.033 s, hold at least one.
        step(2);
        // Emptied in place, because the witnesses go on referring to this same vector.
        return std::exchange(_events, {});
    }

    static Events namesOf(const std::vector<RayHit>& hits) {
        Events names;
        for (const RayHit& hit : hits) {
            names.push_back(hit.collider->sceneObject().name());
        }
        return names;
    }

private:
    Events _events;
};

// The box a ends at x 0.5 and the circle has a radius of 0.5, so they part once the centres are
// more than 1 apart. Depth plays no part: b stays at z 5.
TEST_F(Collision, MovedCollidersEnterAndLeaveOnce) {
    place("a", {});
    auto& b = place<CircleCollider>("b", {3, 0, 5});
    SceneObject& carrier = SceneObject::create("carrier");
    b.sceneObject().setParent(&carrier);
    EXPECT_THAT(heard(), IsEmpty());

    b.transform().setPosition({0.9f, 0, 5});
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    b.transform().setPosition({0.5f, 0, 5});
    EXPECT_THAT(heard(), IsEmpty());
    // Moves b through its parent alone, to 0.55 + 0.5 = 1.05, which leaves a gap of 0.05.
    carrier.transform().setPosition({0.55f, 0, 0});
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    b.setRadius(1);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
}

// The hook is a bar from (0, 0) to (4, 1) with a column at its right end, x 3 to 4, up to y 4. At
// first b covers (1, 2) to (2, 3), above the bar and left of the column, where a test against the
// bounds or the convex hull would report a contact.
TEST_F(Collision, ConcaveCollidersFollowMirroringAndTurning) {
    const std::vector<Vector2> hook{{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {0, 1}};
    auto& a = place<PolygonCollider>("a", {});
    a.setPoints(hook);
    auto& b = place("b", {1.5f, 2.5f, 0});
    EXPECT_THAT(heard(), IsEmpty()) << "in the bend of the hook";

    b.transform().setPosition({-3.5f, 3, 0});
    // Mirroring puts the column at x -4 to -3, where b now covers (-4, 2.5) to (-3, 3.5).
    a.transform().setLocalScale({-1, 1, 1});
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    // Half a turn on top of the mirroring sends (x, y) to (x, -y), so the column ends up at x 3 to
    // 4 below the axis, away from b.
    a.transform().setEulerAngles({0, 0, 180});
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    EXPECT_EQ(a.points(), hook);
}

// Each way is tried on a new b while a stays, so an earlier b that was still in the world would
// show up as an extra note or hit in a later round.
TEST_F(Collision, EveryWayOfGoingGivesTheExit) {
    const std::pair<const char*, void (*)(Collider&)> ways[] = {
        {"disabled", [](Collider& c) { c.setEnabled(false); }},
        {"deactivated", [](Collider& c) { c.sceneObject().setActive(false); }},
        {"component destroyed", [](Collider& c) { c.destroy(); }},
        {"object destroyed", [](Collider& c) { c.sceneObject().destroy(); }},
        {"object destroyed at once", [](Collider& c) { c.sceneObject().destroyNow(); }},
        {"flung out of the world", [](Collider& c) { c.transform().setPosition(Vector3(1e30f)); }},
    };
    place("a", {});
    for (const auto& [name, go] : ways) {
        auto& b = place("b", {});
        EXPECT_THAT(heard(), ElementsAre("a+b", "b+a")) << name;
        go(b);
        EXPECT_THAT(heard(), testing::UnorderedElementsAre("a-b", "b-a")) << name;
        // A ray without direction asks what lies at its origin. Ending the contact is not enough:
        // the queries must have lost b too.
        EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 1)), ElementsAre("a")) << name;
    }
}

TEST_F(Collision, ACollidersReturnIsANewEnterAtItsNewPlace) {
    place("a", {});
    auto& b = place("b", {5, 0, 0});
    EXPECT_THAT(heard(), IsEmpty());
    b.sceneObject().setActive(false);
    b.transform().setPosition({});
    EXPECT_THAT(heard(), IsEmpty());
    b.sceneObject().setActive(true);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
}

// A contact needs three things: layers that the matrix lets meet, at least one trigger, and at
// least one simulated collider, where a collider without a body counts as simulated. The test
// breaks and mends these one after another.
TEST_F(Collision, LayersTriggersAndBodiesFilterContacts) {
    collisionWorld().setLayerMatrix(LayerMatrix().allow(6, 31));
    auto& a = place("a", {}, 6);
    auto& b = place("b", {}, 6);
    EXPECT_THAT(heard(), IsEmpty());
    b.sceneObject().setLayer(31);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));

    // a is now neither simulated nor a trigger, but b, a trigger without a body, is both, so the
    // contact goes on.
    a.sceneObject().addComponent<Body>().setSimulated(false);
    a.setTrigger(false);
    EXPECT_THAT(heard(), IsEmpty()) << "one simulated trigger is enough";
    auto& body = b.sceneObject().addComponent<Body>();
    body.setSimulated(false);
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    // Queries take no notice of simulation: both are found although they have no contact.
    EXPECT_EQ(collisionWorld().overlapPoint({}).size(), 2u);
    body.setSimulated(true);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    b.setTrigger(false);
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    b.setTrigger(true);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    collisionWorld().setLayerMatrix({});
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
}

// The body of b stays passive throughout, so whether there is a contact depends on the side of a
// alone.
TEST_F(Collision, ABodyAndItsCollidersFollowComponentsThatComeAndGo) {
    collisionWorld().setLayerMatrix(LayerMatrix().allow(1, 1));
    auto& a = place("a", {}, 1);
    auto& b = place("b", {}, 1);
    auto& passive = a.sceneObject().addComponent<Body>();
    passive.setSimulated(false);
    b.sceneObject().addComponent<Body>().setSimulated(false);
    EXPECT_THAT(heard(), IsEmpty()) << "two passive bodies never meet";

    // A collider that comes after the body last told its colliders is told too.
    auto& second = a.sceneObject().addComponent<CircleCollider>();
    EXPECT_THAT(heard(), IsEmpty());
    passive.setSimulated(true);
    // Each of the two colliders of a makes a contact of its own, so both sides hear two enters
    // under the same names.
    EXPECT_THAT(heard(), testing::UnorderedElementsAre("a+b", "a+b", "b+a", "b+a"));

    // One that has gone is not, and a collider whose body has gone is simulated as if it never had one.
    second.destroyNow();
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    passive.setSimulated(false);
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    passive.destroyNow();
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
}

TEST_F(Collision, AChangeOfLayerMidContactKeepsEndsOrBeginsItAsTheLayersMeet) {
    collisionWorld().setLayerMatrix(LayerMatrix().allow(1, 1).allow(1, 2).allow(3, 3));
    place("a", {}, 1);
    auto& b = place("b", {}, 1);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    b.sceneObject().setLayer(2);
    EXPECT_THAT(heard(), IsEmpty()) << "the new layer meets the old partner too";
    b.sceneObject().setLayer(3);
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    auto& c = place("c", {}, 3);
    EXPECT_THAT(heard(), ElementsAre("b+c", "c+b"));

    // Moved while away, and again on its return; then gone from the layer it went to.
    b.sceneObject().setActive(false);
    b.sceneObject().setLayer(1);
    EXPECT_THAT(heard(), ElementsAre("b-c", "c-b"));
    b.sceneObject().setActive(true);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    // c now meets a on layer 1. It would meet b there too, but b goes before the next step, so no
    // note pairs b with c.
    c.sceneObject().setLayer(1);
    b.sceneObject().destroyNow();
    EXPECT_THAT(heard(), ElementsAre("b-a", "a-b", "a+c", "c+a"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 1)), testing::UnorderedElementsAre("a", "c"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 1, 1 << 3)), IsEmpty());
}

// Several changes are made between two steps and have to be combined: a collider that took up its
// new layer but kept its old place, or the reverse, would be missed by contacts or queries.
TEST_F(Collision, AColliderChangedInLayerOrBodyAsItMovesIsMetAndFoundWhereItWent) {
    collisionWorld().setLayerMatrix(LayerMatrix().allow(1, 1).allow(1, 3));
    place("a", {}, 1);
    auto& b = place("b", {9, 0, 0}, 2);
    EXPECT_THAT(heard(), IsEmpty());
    b.transform().setPosition({});
    b.sceneObject().setLayer(3);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    // With no direction and no length the ray is a point. The last argument is a mask with one bit
    // for each layer, here bit 3.
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 3)), ElementsAre("b"));

    b.sceneObject().setLayer(1);
    b.transform().setPosition({9, 0, 0});
    // The passive body alone would not end the contact, as a still counts as simulated; the move
    // to x 9 does.
    b.sceneObject().addComponent<Body>().setSimulated(false);
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({9, 0}, {}, 0, 1 << 1)), ElementsAre("b"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 1)), ElementsAre("a"));
    b.transform().setPosition({0.5f, 0, 0});
    b.sceneObject().setLayer(3);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    EXPECT_EQ(b.bounds().center.x, 0.5f);
}

// Layers 2 and 3 come to share a tree, but a on layer 1 meets only 2, and 3 meets only itself.
// Contacts and queries therefore have to go by the layer of each collider and not by the tree that
// it lies in.
TEST_F(Collision, LayersThatShareATreeAreStillToldApart) {
    collisionWorld().setLayerMatrix(LayerMatrix().allow(1, 2).allow(3, 3));
    place("a", {}, 1);
    auto& b = place("b", {}, 3);
    EXPECT_THAT(heard(), IsEmpty());
    // Those already placed go to the shared tree.
    collisionWorld().shareTree((1 << 2) | (1 << 3));
    b.sceneObject().setLayer(2);
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 3)), IsEmpty());
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 2)), ElementsAre("b"));
    place("c", {}, 3);
    EXPECT_THAT(heard(), IsEmpty()) << "the layers of a tree meet as their own";
    b.sceneObject().setLayer(3);
    EXPECT_THAT(heard(), ElementsAre("a-b", "b-a", "b+c", "c+b"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 2)), IsEmpty());
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, (1 << 1) | (1 << 3))),
                testing::UnorderedElementsAre("a", "b", "c"));

    // Moved within it, and then in trees of their own again.
    b.transform().setPosition({9, 0, 0});
    EXPECT_THAT(heard(), ElementsAre("b-c", "c-b"));
    collisionWorld().shareTree(1 << 2);
    EXPECT_THAT(namesOf(collisionWorld().rayCast({9, 0}, {}, 0, 1 << 3)), ElementsAre("b"));
    b.sceneObject().setLayer(2);
    b.transform().setPosition({});
    EXPECT_THAT(heard(), ElementsAre("a+b", "b+a"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 2)), ElementsAre("b"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({}, {}, 0, 1 << 3)), ElementsAre("c"));
}

// a overlaps b, c and d, which do not touch one another. While a hears of b, the handler destroys
// b and moves c away, so "b+a", "b-a" and any note about c never come. For d it throws after the
// note is written; the error goes to the log and d still hears of a.
TEST_F(Collision, HandlersMayDestroyMoveAndThrow) {
    auto& a = place("a", {});
    place("b", {0.9f, 0, 0});
    auto& c = place("c", {-0.9f, 0, 0});
    place("d", {0, 0.9f, 0}).setSize({0.1f, 1});
    a.sceneObject().component<Witness>()->whenEntered = [&](Collider& other) {
        if (other.sceneObject().name() == "d") {
            throw std::runtime_error("clumsy");
        }
        other.sceneObject().destroyNow();
        c.transform().setPosition({-9, 0, 0});
    };
    EXPECT_THAT(heard(), ElementsAre("a+b", "a-b", "a+d", "d+a"));
    EXPECT_TRUE(log.take("clumsy"));
}

// Hits come by distance and, where that is equal, with the lower z first. front and back both
// begin at y 0.5, 4.5 below the start of the ray, so z 1 precedes z 2; low follows at 7.5.
TEST_F(Collision, QueriesSeeMovesAtOnceAndComeInOrder) {
    place("low", {0, -3, 0}, 8);
    place("back", {0, 0, 2}, 8);
    place("other layer", {0, 0, 0}, 9);
    auto& front = place("front", {7, 0, 1}, 8);
    step(2);
    // No step comes before the query, which has to take in the move from x 7 by itself.
    front.transform().setPosition({0, 0, 1});

    const auto hits = collisionWorld().rayCast({0.25f, 5}, {0, -3}, 100, 1 << 8);
    ASSERT_THAT(namesOf(hits), ElementsAre("front", "back", "low"));
    // The direction has a length of 3, yet the point lies on the top edge of low, -3 + 0.5 = -2.5.
    EXPECT_EQ(hits[2].point, Vector2(0.25f, -2.5f));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({0.25f, 0}, {}, 1500)), ElementsAre("other layer", "front", "back"));
    EXPECT_EQ(collisionWorld().rayCast({0.25f, 0}, {0, -1}, 100, 1 << 8)[0].point, Vector2(0.25f, 0));
    EXPECT_THAT(collisionWorld().rayCast({NAN, 0}, {0, -1}, 100), IsEmpty());

    // A change of layer is seen at once.
    front.sceneObject().setLayer(9);
    EXPECT_THAT(namesOf(collisionWorld().rayCast({0.25f, 5}, {0, -3}, 100, 1 << 8)), ElementsAre("back", "low"));
    EXPECT_THAT(namesOf(collisionWorld().rayCast({0.25f, 5}, {0, -3}, 100, 1 << 9)),
                ElementsAre("other layer", "front"));
    front.sceneObject().setLayer(8);
    EXPECT_THAT(namesOf(collisionWorld().rayCast({0.25f, 5}, {0, -3}, 100, 1 << 8)),
                ElementsAre("front", "back", "low"));
}

// The centre of the box is its position plus the offset, (1, 1) + (1, 0) = (2, 1), and half the
// size on either side gives x 1 to 3 and y 0.5 to 1.5.
TEST_F(Collision, MeasurementsFollowTheTransformEvenWhileInactive) {
    auto& box = place("box", {1, 1, 4});
    box.setSize({2, 1});
    box.setOffset({1, 0});
    EXPECT_EQ(box.bounds(), Bounds::fromMinMax({1, 0.5f, 4}, {3, 1.5f, 4}));
    // The scale turns the offset into -2 and the size into (4, 2), which puts the centre at (-1,
    // 1); the bounds still run from lower to upper.
    box.transform().setLocalScale({-2, 2, 1});
    EXPECT_EQ(box.bounds(), Bounds::fromMinMax({-3, 0, 4}, {1, 2, 4}));
    box.sceneObject().setActive(false);
    box.transform().setPosition({});
    EXPECT_EQ(box.closestPoint({5, 5}), Vector2(0, 1));
    // It now covers x from -4 to 0 and y from -1 to 1.
    auto& touching = place<CircleCollider>("touching", {0.4f, 0.9f, 0}, 7);
    EXPECT_TRUE(box.overlaps(touching));
    EXPECT_TRUE(touching.overlaps(box));
    touching.transform().setPosition({0.6f, 0, 0});
    EXPECT_FALSE(box.overlaps(touching));

    auto& circle = place<CircleCollider>("circle", {});
    circle.transform().setLocalScale({1, -4, 1});
    // A circle stays round: the larger scale counts on both axes, without its sign, so the radius
    // is 0.5 * 4 = 2.
    EXPECT_TRUE(circle.contains({1.9f, 0}));
    circle.transform().setLocalScale({});
    EXPECT_FALSE(circle.contains({0.1f, 0}));
}

} // namespace
} // namespace dv::engine
