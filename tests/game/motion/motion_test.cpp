/*
 * Runs the animations that carry an item to its place and compares where they leave it with where
 * GetFinalPosition said it would end. make builds a rack from JSON with the animation under test
 * on it, run starts that animation for the rack's item, step lets frames pass, and place reads the
 * item's position under the rack. Predictions are positions in the location, so with the rack at x
 * = 10 they differ from place by that much. Further tests cover stopping, copying and comparing,
 * the search for free room between other things, and animations that go on by themselves, such as
 * swirling, swimming and bobbing.
 */
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/animation/animator.h"
#include "engine/collision/box_collider.h"
#include "engine/tween/tween_player.h"
#include "game/motion/animation_collections.h"
#include "game/motion/animation_event_forwarder.h"
#include "game/motion/fit_with_cutouts_animation.h"
#include "game/motion/move_animations.h"
#include "game/motion/path_animations.h"
#include "game/register_types.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"
#include "support/game/near.h"

#include <set>

namespace dv::test {
namespace {

using namespace dv::game;

// Exists to own one animation of whatever kind the JSON names, so every kind can be tested through
// the same object.
struct Rack final : Component {
    static void describe(TypeBuilder<Rack>& type) {
        type.base<Component>();
        // The name must be the key that make writes into the rack's JSON.
        type.field("animation", &Rack::animation);
    }

    Owned<IAnimation> animation;
};

/// A rack at (10, 0) with a few points and shapes, and on it an item 1 by 1 that stands on its pivot.
class MotionTest : public AppTest {
protected:
    // The game's own types come along with Rack, since the JSON names animations, colliders and
    // tween players besides it.
    void registerTypes(TypeRegistry& types) override {
        game::registerTypes(types);
        types.add<Rack>("Rack");
    }

    // Points rack and item to new objects on each call. The returned animation belongs to the
    // rack's component and ends with it. Box reaches from -2 to 2 and from -1 to 1 under the rack,
    // which the expected numbers in the tests come from.
    IAnimation& make(const std::string& animation, Vector2 itemPosition = {}) {
        rack = makeObject(R"({"position": [10, 0], "Rack": {"animation": )" + animation + R"(}, "children": {
            "Item": {}, "Other": {}, "Marker": {"position": [1, 2]}, "End": {"position": [4, 0]},
            "Box": {"BoxCollider": {"size": [4, 2]}}, "Slot": {"BoxCollider": {"size": [0.5, 0.25]}},
            "Outer": {"CircleCollider": {"radius": 2}}, "Inner": {"CircleCollider": {"radius": 0.5}},
            "Door": {"TweenPlayer": {"end": [0, 3, 0], "duration": 0.5}}}})");
        // The item is moved after the rack is built, so the animation starts from this place under
        // the rack.
        item = part("Item");
        item->setLocalPosition({itemPosition, 0});
        return *rack->component<Rack>()->animation;
    }

    Transform& part(std::string_view name) const { return rack->find(name)->transform(); }
    Collider& box() const { return *rack->find("Box")->component<Collider>(); }
    Vector2 place() const { return XY(item->localPosition()); }
    // Takes data as it stands at the call, so a test that changes it has to do so before. Calling
    // the returned value stops the run, and letting go of it does not.
    AnimationDispose run(IAnimation& animation, bool isImmediately = false, Vector3 snapOffset = {}) {
        return animation.Animate(item, isImmediately, snapOffset, data);
    }
    // Passes the rack's present transform, so a test that mirrors the rack must do that first.
    GetFinalPositionResult predict(const IAnimation& animation, Vector3 snapOffset = {}) const {
        return animation.GetFinalPosition(SnapParentPlace::Of(rack->transform()), snapOffset, item, data);
    }

    // These handles do not own what they point to. Some tests call make again and go on using an
    // animation from the rack before.
    Handle<SceneObject> rack;
    Handle<Transform> item;
    // The item is 1 by 1 with its middle at (0.2, 0.5) from its pivot, so it reaches from 0.3 left
    // of the pivot to 0.7 right of it and stands on it. Mirrored, the two sides swap.
    TargetData data{SortingData({1, 1, 0.1f}, {0.2f, 0.5f, 0}, 0.2f)};
};

TEST_F(MotionTest, EachMoveEndsWhereItPredictsWhetherTimedOrAtOnce) {
    // Each row gives the end under the rack for an item that starts at (5, 3) with an offset of
    // (0.1, 0.3). Fitted into Box, it stops at x = 1.3, as 1.3 + 0.7 is Box's right edge at 2, and
    // at y = 0, as its top then meets 1. Mirrored, it has 0.3 on the right and stops at 1.7. Slot
    // is narrower than the item, so the item's middle goes to Slot's middle: -0.2 + 0.2 = 0.
    const struct {
        std::string animation;
        Vector2 end;
        Vector2 mirroredEnd;
    } cases[] = {
        {R"({"MoveAnimation": {"localPosition": [1, 1]}})", {1.1f, 1.3f}, {1.1f, 1.3f}},
        {R"({"MoveAnimationV2": {"localPosition": "Marker"}})", {-0.9f, -1.7f}, {1.1f, -1.7f}},
        {R"("MovePositionAtTopAnimation")", {-0.2f, -1}, {0.2f, -1}},
        {R"({"MoveCurveAnimation": {"endPoint": "End"}})", {4.1f, 0.3f}, {4.1f, 0.3f}},
        {R"({"MovePathAnimation": {"path": ["End", "Marker"]}})", {1.1f, 2.3f}, {1.1f, 2.3f}},
        {R"({"MoveToFitColliderAnimation": "Box"})", {1.3f, 0}, {1.7f, 0}},
        {R"({"MoveToFitColliderAnimation": {"fitCollider": "Box", "snapperSize": "CenterPoint"}})",
         {1.8f, 0.5f},
         {2.2f, 0.5f}},
        {R"({"MoveToFitColliderAnimation": "Slot"})", {-0.2f, -0.125f}, {0.2f, -0.125f}},
        {R"({"MoveToFitIntoPocketAnimation": {"lineWidth": 2, "pocketDepth": 0.3}})", {0.2f, -0.3f}, {0.6f, -0.3f}},
        {R"({"MoveToFitIntoPocketAnimation": {"lineWidth": 20, "pocketDepth": 0.8}})", {5, -0.5f}, {5, -0.5f}},
        {R"({"MoveToFitOntoLineAnimation": {"lineCenter": [1, 1], "lineWidth": 0.5}})", {0.7f, 1.3f}, {1.1f, 1.3f}},
        {R"({"MoveToFitOntoLineAnimation2": ["Marker", "End"]})", {3.3f, 2.3f}, {3.7f, 2.3f}},
    };
    for (const auto& [json, end, mirroredEnd] : cases) {
        // The pass that runs at once is also the mirrored one, so two passes cover both ways to
        // run and both facings.
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(json + (atOnce ? ", mirrored and at once" : ""));
            IAnimation& animation = make(json, {5, 3});
            item->setLocalScale({atOnce ? -1 : 1, 1, 1});
            const Vector2 expected = atOnce ? mirroredEnd : end;
            const Vector3 offset(0.1f, 0.3f, 0);
            // The prediction is asked for before the run, because fitting moves start from where
            // the item stands. Adding (10, 0) turns the place under the rack into one in the
            // location.
            EXPECT_TRUE(near(XY(*predict(animation, offset).position()), expected + Vector2(10, 0)));

            const AnimationDispose running = run(animation, atOnce, offset);
            // A run made at once is over when Animate returns, without a frame in between; a timed
            // one has just begun.
            EXPECT_EQ(running.isRunning(), !atOnce);
            EXPECT_EQ(animation.isPlaying(), !atOnce);
            // Twenty frames are a third of a second, longer than these moves take by default.
            step(atOnce ? 0 : 20);
            EXPECT_TRUE(near(place(), expected));
            EXPECT_FALSE(running.isRunning() || animation.isPlaying());
        }
    }
}

// Under a rack that shows mirrored, as the part of a piece of furniture that the room editor has turned round does,
// each move that ends its item under the rack ends where it predicts in the location: the prediction added the item's
// place under the rack and the offset to the rack's position as they stood, which is the mirror image of where the item
// goes.
TEST_F(MotionTest, UnderATurnedRoundRackEachMoveEndsWhereItPredicts) {
    for (const char* json :
         {R"({"MoveAnimation": {"localPosition": [1, 1]}})", R"({"MoveAnimationV2": {"localPosition": "Marker"}})",
          R"("MovePositionAtTopAnimation")", R"({"MoveOnlyX": [0, 2]})", R"({"MoveOnlyY": [0, 2]})",
          R"({"MoveToFitIntoPocketAnimation": {"lineWidth": 2, "pocketDepth": 0.3}})",
          R"({"MoveToFitOntoLineAnimation": {"lineCenter": [1, 1], "lineWidth": 0.5}})",
          R"({"AnimationCollection": ["Sequential", [{"MoveAnimation": [0.2, [1, 0]]}]]})",
          R"({"MoveCurveAnimation": {"endPoint": "End"}})"}) {
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(std::string(json) + (atOnce ? ", at once" : ""));
            IAnimation& animation = make(json);
            // The mirroring comes after make, which builds a fresh rack with its usual scale. With
            // it, the item of the first animation goes to 1 + 0.4 = 1.4 under the rack and so
            // stands at 10 - 1.4 = 8.6 in the location, not at 11.4.
            rack->transform().setLocalScale({-1, 1, 1});
            const Vector3 offset(0.4f, 0.3f, 0);
            const Vector2 predicted = XY(*predict(animation, offset).position());
            run(animation, atOnce, offset);
            step(atOnce ? 0 : 20);
            // Compares in the location, since place() reads under the rack and would not notice
            // the mirroring.
            EXPECT_TRUE(near(predicted, XY(item->position()))) << predicted.x << " for " << item->position().x;
        }
    }
}

// A holder's offset for its item goes the holder's way, as the moves under the holder take it: the moves that carry the
// item through the location added it as it stood, which under a holder that the room editor has turned round put the
// item on the far side.
TEST_F(MotionTest, AHoldersOffsetGoesTheHoldersWayForEveryMove) {
    for (const float facing : {1.f, -1.f}) {
        // Under the mirrored rack End stands at x = 6 and Marker at 9, so the names are swapped to
        // keep the left end of the line first.
        const std::string line = facing > 0 ? R"(["Marker", "End"])" : R"(["End", "Marker"])";
        for (const std::string& json : {std::string(R"({"MoveAnimation": {"localPosition": [1, 1]}})"),
                                        std::string(R"({"MoveCurveAnimation": {"endPoint": "End"}})"),
                                        std::string(R"({"MovePathAnimation": {"path": ["End", "Marker"]}})"),
                                        R"({"MoveToFitOntoLineAnimation2": )" + line + "}"}) {
            for (const bool atOnce : {false, true}) {
                SCOPED_TRACE(format("{} facing {}{}", json, facing, atOnce ? ", at once" : ""));
                // Builds a new rack for each offset, so both runs start from the same state, and
                // returns the end in the location after checking it against the prediction.
                const auto endWith = [&](Vector3 offset) {
                    IAnimation& animation = make(json, {2, 0});
                    rack->transform().setLocalScale({facing, 1, 1});
                    const Vector2 predicted = XY(*predict(animation, offset).position());
                    run(animation, atOnce, offset);
                    step(atOnce ? 0 : 20);
                    EXPECT_TRUE(near(predicted, XY(item->position()))) << predicted.x << " for " << item->position().x;
                    return XY(item->position());
                };
                // Subtracting the end without an offset leaves what the offset alone did: 0.4 to
                // the right under a rack facing 1, and 0.4 to the left under one facing -1. The
                // height is the same for both.
                const Vector2 moved = endWith({0.4f, 0.3f, 0}) - endWith({});
                EXPECT_TRUE(near(moved, {0.4f * facing, 0.3f})) << moved.x << ", " << moved.y;
            }
        }
    }
}

TEST_F(MotionTest, OneAxisMovesLeaveTheRestAloneAndOnlySomeTakeNoTimeForAtOnce) {
    // With a duration of 0 the item is at its end without a frame. The offset of 5 is not added to
    // y, and x stays at 1.
    run(make(R"({"MoveOnlyY": [0, 2]})", {1, 1}), false, {5, 5, 5});
    EXPECT_EQ(item->localPosition(), Vector3(1, 2, 0));
    // Along z the offset does count: 2 + 5 = 7.
    run(make(R"({"MoveOnlyZ": [0, 2]})", {1, 1}), false, {5, 5, 5});
    EXPECT_EQ(item->localPosition(), Vector3(1, 1, 7));
    // The move along x takes the next frame even with a duration of 0, so it is still running
    // here.
    EXPECT_TRUE(run(make(R"({"MoveOnlyX": [0, 2]})", {1, 1})).isRunning());
    step();
    EXPECT_EQ(item->localPosition(), Vector3(2, 1, 0));
}

TEST_F(MotionTest, AStoppedRunLeavesTheItemWhereItIs) {
    IAnimation& arch = make(R"({"MoveCurveAnimation": [1, "End"]})");
    const AnimationDispose stop = run(arch);
    // Half of the one second has passed, so the item is halfway to End at x = 2, at 0.5 above the
    // straight line.
    step(30);
    stop();
    step(60);
    EXPECT_TRUE(near(place(), {2, 0.5f}));
    // Stopping leaves the animation's own flag set; what ends is the run that was handed out.
    EXPECT_TRUE(arch.isPlaying());

    // The run is stopped in the same statement that starts it, before any frame, so the item must
    // stay exactly at (5, 3).
    run(make(R"({"MoveToFitColliderAnimation": "Box"})", {5, 3}))();
    step(20);
    EXPECT_EQ(place(), Vector2(5, 3));
}

TEST_F(MotionTest, RunsOutliveTheirItemAndTheirAnimation) {
    for (const char* json : {R"("MoveAnimation")", R"({"MoveToFitColliderWithCutoutsAnimation": "Box"})",
                             R"({"FloatingAnimation": {"floatingAnimations": ["FloatCurve"]}})",
                             R"({"AnimationCollection": ["Sequential", ["MoveAnimation", "RotateAnimation"]]})"}) {
        for (const bool itemGoes : {true, false}) {
            const AnimationDispose stop = run(make(json, {5, 3}));
            // Either the item is destroyed or the animation is deleted while the run is still
            // going, so a run may rely on neither of them being there in later frames.
            itemGoes ? item->sceneObject().destroyNow() : rack->component<Rack>()->animation.reset();
            step(30);
            EXPECT_FALSE(stop.isRunning()) << json;
            // Stopping a run that is already over, and doing it twice, has to be harmless.
            stop();
            stop();
        }
    }
}

TEST_F(MotionTest, ATurnGoesTheShorterWayAndLeavesNothingOnTheTracker) {
    IAnimation& turn = make(R"({"RotateAnimation": [1, 10]})");
    const ITracker tracker = AsDisposableTracker(item->sceneObject());
    item->setLocalEulerAngles({0, 0, 350});
    // Hands over a tracker as the fourth part of its own target data, so the test can count what
    // the turn leaves registered on it.
    turn.Animate(item, false, {}, {{}, {}, {}, tracker});
    // From 350 to 10 is 20 degrees by way of 0. Three quarters of the second make 15 of them: 350
    // + 15 = 365, which reads as 5.
    step(45);
    EXPECT_NEAR(item->localEulerAngles().z, 5, 0.01);
    step(20);
    EXPECT_FALSE(turn.isPlaying());
    EXPECT_EQ(tracker.trackedCount(), 0);
}

TEST_F(MotionTest, WhatIsTooBigIsScaledDownOrRefused) {
    run(make(R"({"MoveToFitColliderAnimation": {"fitCollider": "Slot", "maybeScaleDownToFitIn": "ScaleBoth"}})"));
    step(20);
    // Slot is 0.5 by 0.25 and the item 1 by 1. The smaller ratio, 0.25, applies to both axes so
    // that the item keeps its shape.
    EXPECT_EQ(item->localScale(), Vector3(0.25f, 0.25f, 1));
    // Box and Slot stand at the same point, so the line between them has no length.
    EXPECT_TRUE(predict(make(R"({"MoveToFitOntoLineAnimation2": ["Box", "Slot"]})")).isFailure());

    // Slot is smaller than the item, so there is no place to predict. A run at once still moves
    // the item, to (0, 0) under the rack.
    IAnimation& shelf = make(R"({"MoveToFitColliderWithCutoutsAnimation": "Slot"})", {5, 3});
    EXPECT_TRUE(predict(shelf).isFailure());
    run(shelf, true);
    EXPECT_EQ(place(), Vector2());
}

TEST_F(MotionTest, ASequenceWaitsForItsOwnRunsOnly) {
    IAnimation& sequence = make(R"({"AnimationCollection": ["Sequential", [
        {"MoveAnimation": [0.2, [1, 0]]}, {"RotateAnimation": [0.2, 90]}, {"ScaleAnimation": {"endScale": 2}}]]})");
    // Three parts of 0.2 seconds each, the last by its default, one after another.
    EXPECT_FLOAT_EQ(sequence.duration(), 0.6f);
    // Turning and scaling do not shift the item, so the end is that of the one move: 10 + 1.
    EXPECT_EQ(predict(sequence).position(), Vector3(11, 0, 0));

    const AnimationDispose stop = run(sequence);
    // 18 frames are 0.3 seconds: the move is done, the turn of 0.2 seconds is about half done at
    // 45 degrees, and the scaling has not begun, so the scale must still be 1 after the stop.
    step(18);
    stop();
    step(60);
    EXPECT_EQ(place(), Vector2(1, 0));
    EXPECT_NEAR(item->localEulerAngles().z, 45, 10);
    EXPECT_EQ(item->localScale().x, 1);

    // The stopped turn has left its flag set.
    EXPECT_FALSE(run(sequence, true).isRunning());
    // The sequence gets to its last part in spite of the turn's flag, so it does not wait for that
    // flag.
    EXPECT_EQ(item->localScale().x, 2);
}

TEST_F(MotionTest, EmptyOnesDoNothing) {
    EXPECT_EQ(make(R"("AnimationCollection")").duration(), 0);
    IAnimation& path = make(R"("MovePathAnimation")", {1, 1});
    // A path without points has no end, so the prediction says so instead of giving the item's
    // place, and neither way of running moves the item or stays playing.
    EXPECT_EQ(predict(path), GetFinalPositionResult::NoResultPossible());
    run(path, true);
    run(path);
    step(2);
    EXPECT_EQ(place(), Vector2(1, 1));
    EXPECT_FALSE(path.isPlaying());
}

TEST_F(MotionTest, ACopyDiffersInNothingUntilItIsComparedWithAnother) {
    const IAnimation& original =
        make(R"({"AnimationCollection": ["Sequential", [{"MoveCurveAnimation": [1, "End"]}]]})");
    EXPECT_TRUE(original.GetDiff(original.DeepCopy().get()).empty());
    EXPECT_EQ(original.GetDiff(nullptr), std::vector<std::string>{"null"});
    // make builds a second rack here while the first one's animation is still in use. The sizes
    // differ, so the members are not compared one by one.
    EXPECT_EQ(original.GetDiff(&make(R"("AnimationCollection")")),
              (std::vector<std::string>{"_animationBehaviour: diff", "_animations: different sizes"}));
}

TEST_F(MotionTest, EachKindCopiesAndComparesByItsOwnRule) {
    // Says what DeepCopy does for a kind: gives a copy of the same kind, gives nothing, or throws.
    enum class Copy { Kept, None, Throws };
    const std::vector<std::string> null{"null"};
    const std::vector<std::string> nothing;
    struct Kind {
        std::string animation;
        Copy copy;
        /// Empty where the comparison throws.
        Option<std::vector<std::string>> againstNone;
    };
    // The rules do not follow from the names: MoveOnlyZ can be copied while MoveOnlyX and
    // MoveOnlyY throw, and MoveAnimationV2 gives no copy and also throws on a comparison. Some
    // kinds report no difference even against nothing. A new kind needs a row of its own.
    const std::vector<Kind> kinds = {
        {R"({"MoveAnimation": [0.5, [1, 2]]})", Copy::Kept, null},
        {R"({"MoveAnimationV2": [0.5, "Marker"]})", Copy::None, None},
        {R"({"MoveOnlyX": [0.5, 1]})", Copy::Throws, None},
        {R"({"MoveOnlyY": [0.5, 1]})", Copy::Throws, None},
        {R"({"MoveOnlyZ": [0.5, 1]})", Copy::Kept, null},
        {R"({"MovePositionAtTopAnimation": [0.5, [1, 2]]})", Copy::Kept, null},
        {R"({"MoveCurveAnimation": [1, "End"]})", Copy::Kept, null},
        {R"({"RotateAnimation": [0.5, 90]})", Copy::Kept, null},
        {R"({"ScaleAnimation": {"startScale": [1, 1, 1], "endScale": [2, 2, 2]}})", Copy::Kept, null},
        {R"({"TweenComponentAnimation": "Door"})", Copy::Kept, null},
        {R"({"MovePathAnimation": {"path": ["Marker", "End"]}})", Copy::Kept, null},
        {R"({"MoveSpiralAnimation": {"fitInCircleCollider": "Outer", "fitOutsideCircleCollider": "Inner"}})",
         Copy::Kept, null},
        {R"({"MoveToFitColliderAnimation": "Box"})", Copy::Kept, null},
        {R"({"MoveToFitColliderWithCutoutsAnimation": "Box"})", Copy::None, nothing},
        {R"({"MoveToFitIntoPocketAnimation": {"lineWidth": 2, "pocketDepth": 0.3}})", Copy::None, nothing},
        {R"({"MoveToFitOntoLineAnimation": {"lineWidth": 2}})", Copy::None, nothing},
        {R"({"MoveToFitOntoLineAnimation2": ["Marker", "End"]})", Copy::None, nothing},
        {R"({"FloatingAnimation": {"floatingAnimations": ["FloatCurve"]}})", Copy::None, nothing},
        {R"("EmptyAnimation")", Copy::Kept, null},
        {R"({"AnimationCollection": ["Sequential", ["MoveAnimation", "RotateAnimation"]]})", Copy::Kept, null},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.animation);
        const IAnimation& animation = make(kind.animation);
        switch (kind.copy) {
        case Copy::Kept: {
            const Owned<IAnimation> copy = animation.DeepCopy();
            ASSERT_TRUE(copy);
            EXPECT_NE(copy.get(), &animation);
            // Through a reference typeid gives the kind of the object itself rather than
            // IAnimation, so a copy of another kind would be caught.
            const IAnimation& copied = *copy;
            EXPECT_EQ(typeid(copied), typeid(animation));
            EXPECT_THAT(animation.GetDiff(copy.get()), testing::IsEmpty());
            break;
        }
        case Copy::None:
            EXPECT_FALSE(animation.DeepCopy());
            break;
        case Copy::Throws:
            EXPECT_THROW(animation.DeepCopy(), NotImplementedError);
            break;
        }
        if (kind.againstNone) {
            EXPECT_EQ(animation.GetDiff(nullptr), *kind.againstNone);
            EXPECT_THAT(animation.GetDiff(&animation), testing::IsEmpty());
        } else {
            // Such a kind throws whatever it is compared with, even itself.
            EXPECT_THROW(animation.GetDiff(nullptr), NotImplementedError);
            EXPECT_THROW(animation.GetDiff(&animation), NotImplementedError);
        }
    }
}

TEST_F(MotionTest, ACopyKeepsWhatItsKindKeepsAndAComparisonSeesWhatItsKindSees) {
    // Two animations on one rack, so that they may point to the same things.
    const auto linesOf = [&](const std::string& animation, const std::string& other) {
        const auto& both = dynamic_cast<const AnimationCollection&>(
            make(format(R"({{"AnimationCollection": ["Parallel", [{}, {}]]}})", animation, other)));
        return both.animations()[0]->GetDiff(both.animations()[1].get());
    };

    // A spiral's copy has no layers of its own, so it fits itself into the ring; the layers are never compared.
    const std::string drain =
        R"({"MoveSpiralAnimation": {"fitInCircleCollider": "Outer", "fitOutsideCircleCollider": "Inner")";
    EXPECT_THAT(linesOf(drain + R"(, "maybeSnapToLayers": [1, 2, 3]}})", drain + "}}"), testing::IsEmpty());
    // Just the upper speed differs enough to be reported; the 1e-6 in the position is within what
    // counts as equal.
    EXPECT_THAT(linesOf(drain + "}}", drain + R"(, "speedRange": [0.05, 0.2], "localPosition": [0, 1e-6]}})"),
                testing::ElementsAre("_speedRange: max: diff"));
    IAnimation& layered = make(drain + R"(, "maybeSnapToLayers": [1, 2, 3]}})", {0, 1.9f});
    const Owned<IAnimation> spiral = layered.DeepCopy();
    EXPECT_FALSE(dynamic_cast<const MoveSpiralAnimation&>(*spiral).maybeSnapToLayers());
    // Starts the copy and stops it at once, so what shows is where it first puts the item. That is
    // 1.9, whereas the same start with layers 1, 2 and 3 gives 1.5, halfway between two of them.
    run (*spiral)();
    EXPECT_TRUE(near(place(), {0, 1.9f}, 0.05f));

    // A scale's start is not compared; its end is.
    EXPECT_THAT(linesOf(R"({"ScaleAnimation": {"startScale": [1, 1, 1]}})", R"("ScaleAnimation")"), testing::IsEmpty());
    EXPECT_THAT(linesOf(R"({"ScaleAnimation": {"endScale": [1, 1, 1]}})", R"("ScaleAnimation")"),
                testing::ElementsAre("_endScale: diff"));

    // An authored tween's copy plays as long as it does; a fit's copy found the same place.
    const auto& doors = dynamic_cast<AnimationCollection&>(make(
        R"({"AnimationCollection": ["Parallel", [{"TweenComponentAnimation": "Door"}, {"TweenComponentAnimation": "Door"}]]})"));
    run(*doors.animations()[0]);
    EXPECT_TRUE(doors.animations()[0]->DeepCopy()->isPlaying());
    // Both name the same Door, but only the first has been run, and each animation keeps its own
    // flag.
    EXPECT_THAT(doors.animations()[0]->GetDiff(doors.animations()[1].get()), testing::ElementsAre("_isPlaying: diff"));
    const std::string fit = R"({"MoveToFitColliderAnimation": "Box"})";
    const auto& fits = dynamic_cast<AnimationCollection&>(
        make(format(R"({{"AnimationCollection": ["Parallel", [{}, {}]]}})", fit, fit), {5, 3}));
    // A prediction alone stores the place it found in the animation. This is why the copy made
    // afterwards agrees with it, while the second one, which was not asked, differs.
    predict(*fits.animations()[0]);
    EXPECT_THAT(fits.animations()[0]->GetDiff(fits.animations()[0]->DeepCopy().get()), testing::IsEmpty());
    EXPECT_THAT(fits.animations()[0]->GetDiff(fits.animations()[1].get()),
                testing::ElementsAre("_finishPosition: diff"));
    EXPECT_THAT(
        linesOf(fit, R"({"MoveToFitColliderAnimation": {"fitCollider": "Box", "maybeScaleDownToFitIn": "ScaleX"}})"),
        testing::IsEmpty());

    // A collection copies each member by its rule, and compares each one with the other's at its place.
    const IAnimation& members = make(R"({"AnimationCollection": [
        "Sequential", [{"MoveAnimationV2": [0.5, "Marker"]}, {"MoveAnimation": 0.3}, null]]})");
    const Owned<IAnimation> copy = members.DeepCopy();
    const auto& copied = dynamic_cast<const AnimationCollection&>(*copy).animations();
    // The copy keeps three places in order, with nothing where a member could not be copied or was
    // null, so later members can still be matched by index.
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_FALSE(copied[0]);
    EXPECT_TRUE(dynamic_cast<const MoveAnimation*>(copied[1].get()));
    EXPECT_FALSE(copied[2]);
    // The first member is a MoveAnimationV2, whose comparison throws, and the collection lets that
    // through.
    EXPECT_THROW(members.GetDiff(copy.get()), NotImplementedError);
    // One member that cannot be copied makes the copying of the whole collection throw.
    EXPECT_THROW(make(R"({"AnimationCollection": ["Parallel", ["MoveOnlyX"]]})").DeepCopy(), NotImplementedError);
    // The first pair differs in duration and is marked with its index 0. The second pair adds no
    // line, because a MoveToFitOntoLineAnimation reports nothing against null.
    EXPECT_THAT(make(R"({"AnimationCollection": ["Parallel", ["MoveAnimation", "MoveToFitOntoLineAnimation"]]})")
                    .GetDiff(&make(R"({"AnimationCollection": ["Parallel", [{"MoveAnimation": 1}, null]]})")),
                testing::ElementsAre("_animations: _duration: diff [0]"));
}

TEST_F(MotionTest, SharedSetsRunTogetherAndMayRepeatNoKindOnTheWayDown) {
    // The sets refer to each other by their plain names within this file, while the code below
    // loads them as "sets/" and the name.
    assets().addFile("sets.assets.json", R"({
        "move": {"AnimationContainerData": {"animations": [{"MoveAnimation": [0.5, [1, 0]]}, {"RotateAnimation": [0.2, 90]}]}},
        "glide": {"AnimationContainerData": {"animations": ["MoveAnimation"]}},
        "siblings": {"AnimationContainerData": {"animations": [{"AnimationContainer": "move"}, {"AnimationContainer": "glide"}]}},
        "twice": {"AnimationContainerData": {"animations": ["MoveAnimation", {"AnimationContainer": "move"}]}},
        "loop": {"AnimationContainerData": {"animations": [{"AnimationContainer": "loop"}]}}})");
    const auto errorsOf = [](const std::string& name) {
        return assets().load<AnimationContainerData>("sets/" + name)->Validate();
    };
    // "siblings" has MoveAnimation in both of its sets and is still valid, as neither set lies
    // inside the other. In "twice" the kind stands above a set that holds it again. "loop"
    // contains itself and is reported by its own name, so the check comes to an end there.
    EXPECT_TRUE(errorsOf("siblings").empty());
    EXPECT_EQ(errorsOf("twice").at(0).error, "Duplicate animation types detected: \n[MoveAnimation, 2]");
    EXPECT_EQ(errorsOf("loop").at(0).error, "Duplicate animation types detected: \n[loop, 2]");

    IAnimation& shared = make(R"({"AnimationContainer": "sets/move"})");
    // The parts run side by side, so the longest one counts, not the sum of 0.7.
    EXPECT_EQ(shared.duration(), 0.5f);
    run(shared);
    // A quarter of a second is half of the move and already past the end of the 0.2-second turn.
    step(15);
    EXPECT_TRUE(near(place(), {0.5f, 0}));
    EXPECT_NEAR(item->localEulerAngles().z, 90, 0.01);
}

TEST_F(MotionTest, AnAuthoredTweenIsFinishedAtOnceWithoutLosingItsDuration) {
    IAnimation& door = make(R"({"TweenComponentAnimation": "Door"})");
    // The Door reaches its end of 3 without a frame. Its duration must still be 0.5 afterwards, or
    // the timed run below would be over too soon.
    run(door, true);
    EXPECT_EQ(part("Door").localPosition().y, 3);
    EXPECT_EQ(door.duration(), 0.5f);

    run(door);
    // The second run starts over from below 3. It takes 30 frames, so it is still playing after 10
    // and finished after 35.
    step(10);
    EXPECT_TRUE(door.isPlaying());
    EXPECT_LT(part("Door").localPosition().y, 3);
    step(25);
    EXPECT_FALSE(door.isPlaying());
}

TEST_F(MotionTest, ItemsOnAShelfSettleSideBySideAlsoWhenItIsMirrored) {
    for (const float facing : {1.f, -1.f}) {
        auto& shelf = dynamic_cast<MoveToFitColliderWithCutoutsAnimation&>(
            make(R"({"MoveToFitColliderWithCutoutsAnimation": "Box"})", {0, -0.5f}));
        part("Box").setLocalScale({facing, 1, 1});
        // The item's own patch is large enough to cover the whole box, so the prediction below
        // could not succeed if that patch counted.
        std::vector<Cutout> taken{CutoutEntry{item, {10, 0}, {9, 9}, {}}};
        // Captures the list by reference, so the entry added further down is seen without setting
        // the function again.
        shelf.getCutoutsList = [&](const Droppable&, std::vector<Cutout>& results) { results = taken; };
        EXPECT_TRUE(near(XY(*predict(shelf).position()), {10, -0.5f})) << "Its own patch is not in its way.";

        taken.emplace_back(CutoutEntry{part("Other"), {10.5f, 0}, {1, 2}, {}});
        // The neighbour's patch begins at 10.5 - 0.5 = 10 in the location, which is 0 under the
        // rack. The item reaches 0.7 to the right of its pivot, so it has to stop a little left of
        // -0.7.
        run(shelf);
        step(20);
        EXPECT_LT(place().x, -0.699f);
        EXPECT_GT(place().x, -0.76f);
    }
}

TEST_F(MotionTest, WhatFallsOnAFloorGoesStraightDownBeforeItGoesAside) {
    make(R"("EmptyAnimation")");
    // The sofa covers x from 9.5 to 10.5 and y from -0.5 to 1, which leaves the strip between -1
    // and -0.5 free in front of it.
    const std::vector<Cutout> sofa{CutoutEntry{part("Other"), {10, 0.25f}, {1, 1.5f}, {}}};
    const auto land = [&](Vector2 from, PlacementRules rules = {}) {
        return TypicalSurfaceFallForObject(data, item, from, box(), sofa, rules);
    };
    // The item comes down on the sofa's column and stops below it. Its bottom area is 0.2 high, so
    // at -0.71 that area ends at -0.51, just clear of the sofa's lower edge.
    EXPECT_TRUE(near(*land({9.8f, 5}), {9.8f, -0.71f}, 0.02f));
    // Let go far above the floor, as over the floor above while the lift takes the view down to this one, it keeps
    // clear of the sofa all the same, rather than landing behind it.
    EXPECT_TRUE(near(*land({9.8f, 14}), {9.8f, -0.71f}, 0.02f));
    EXPECT_TRUE(near(*land({8.4f, -0.9f}), {8.4f, -0.9f}));
    // The floor ends at x = 12 and the item reaches 0.7 to the right, so 11.3 is the furthest it
    // may stand unless the rule below lets it out on that side.
    EXPECT_LE(land({13, -0.9f})->x, 11.3f);
    EXPECT_EQ(land({13, -0.9f}, {.allowOutsideRight = true})->x, 13);
    // The heights allowed here lie wholly above the area, which ends at 1, so there is no place at
    // all.
    EXPECT_EQ(land({9.8f, 5}, {.clampYWp = MinMaxFloat{5, 6}}), None);

    // A carpet has only a narrowed strip along its top inside.
    data.surfaceCutoutsBehavior = SurfaceCutoutsBehavior::ItemsLikeCarpet;
    // land reads data anew on each call, so the behaviour set just above applies here.
    EXPECT_TRUE(near(*land({13, -1.8f}, {.allowOutsideRight = true}), {11.375f, -1.8f}, 0.1f));
}

TEST_F(MotionTest, AThingSticksOutOfTheTopOfItsAreaOnlyAsFarAsTheAreaLets) {
    // The box's area reaches up to 1. Each thing, 1 wide, is let go with its middle at 3.
    make(R"("EmptyAnimation")");
    using Top = AllowPlacingOutsideColliderYTopEdge;
    // Examples: a thing 2 high that is let go with its middle at 3 may stay there under Allow,
    // with its top at 4. Under AllowWithLimit its bottom comes down to 0.5, half a unit inside,
    // and its top to 2.5. For a thing 0.2 high, the limit is 1 - 0.25 = 0.75.
    const struct {
        Top rule;
        float height;
        /// The highest its top may come to.
        float highest;
    } cases[] = {
        {Top::Disallow, 0.2f, 1},
        {Top::Disallow, 1.5f, 1},
        {Top::Allow, 2, 4},
        // Half a unit of it stays inside, and a quarter of a unit at least of the area above a low one stays free.
        {Top::AllowWithLimit, 2, 2.5f},
        {Top::AllowWithLimit, 0.2f, 0.75f},
    };
    for (const auto& [rule, height, highest] : cases) {
        SCOPED_TRACE(format("{} {}", ToString(rule), height));
        const Option<Vector2> pivot =
            CalculateBestPositionForPlacement(box(), {item, {10, 3}, {1, height}, {}}, {}, {.allowOutsideTop = rule});
        ASSERT_TRUE(pivot);
        EXPECT_LE(pivot->y + height / 2, highest + 1e-4f);
        // The place is searched for in small steps, so it may fall slightly short of the highest
        // one, but by less than 0.03.
        EXPECT_GT(pivot->y + height / 2, highest - 0.03f);
    }

    // What only touches the place where the thing stands is in its way.
    const CutoutEntry resting{item, {10, -0.5f}, {1, 1}, {}};
    EXPECT_EQ(CalculateBestPositionForPlacement(box(), resting, {}, {}), Some(Vector2(10, -0.5f)));
    // The neighbour begins at 11 - 0.5 = 10.5, exactly where the resting thing ends. The shared
    // edge alone sends it to the left.
    const std::vector<Cutout> touching{CutoutEntry{part("Other"), {11, -0.5f}, {1, 1}, {}}};
    EXPECT_LT(CalculateBestPositionForPlacement(box(), resting, touching, {})->x, 10);
}

TEST_F(MotionTest, WhatFallsOnAFullFloorGoesDownTheNearestColumnWithRoomAndThenAllAround) {
    // The box's area lies from 8 to 12 and from -1 to 1. A thing half a unit wide is let go at (10, 0.5), over a
    // wardrobe that takes the whole depth of the floor from 9.6 to 10.3: the columns straight down each end below the
    // floor, until the first that clears the wardrobe, 23 steps of 0.025 to the right, takes it at the top.
    make(R"("EmptyAnimation")");
    const CutoutEntry falling{item, {10, 0.5f}, {0.5f, 0.5f}, {}};
    const std::vector<Cutout> wardrobe{CutoutEntry{part("Other"), {9.95f, 0}, {0.7f, 2}, {}}};
    const PlacementRules straightDown{.prioritizeDroppingFirst = true};
    // The second set of rules limits the height and opens the bottom; both must lead to the same
    // column.
    for (const PlacementRules& rules : {straightDown, PlacementRules{.clampYWp = MinMaxFloat{-0.5f, 0.9f},
                                                                     .allowOutsideBottom = true,
                                                                     .prioritizeDroppingFirst = true}}) {
        SCOPED_TRACE(rules.clampYWp ? "between heights" : "in the area");
        const Option<Vector2> place = CalculateBestPositionForPlacement(box(), falling, wardrobe, rules);
        ASSERT_TRUE(place);
        // The wardrobe ends at 10.3 and the thing is 0.25 wide on each side. After 22 steps its
        // edge lies at 10.55 - 0.25 = 10.3 and just touches, which counts as in the way, so the
        // 23rd step is the first free one. To the left it would take 27.
        EXPECT_TRUE(near(*place, {10 + 0.025f * 23, 0.5f}, 1e-5f)) << ToString(*place);
    }

    // One from 9.5 to 10.5, which no column clears, sends it all around, to the first ring that reaches past it.
    const std::vector<Cutout> wider{CutoutEntry{part("Other"), {10, 0}, {1, 2}, {}}};
    const Option<Vector2> aside = CalculateBestPositionForPlacement(box(), falling, wider, straightDown);
    ASSERT_TRUE(aside);
    // At 0.75 to the side the thing would just touch the wardrobe's edge at 10.5; at 0.8 it is
    // clear, and its height of 0.5 is kept.
    EXPECT_TRUE(near(*aside, {10.8f, 0.5f}, 1e-4f)) << ToString(*aside);
}

TEST_F(MotionTest, ADrainSwirlsItsItemClockwiseUntilItIsInTheMiddle) {
    const std::string drain =
        R"({"MoveSpiralAnimation": {"fitInCircleCollider": "Outer", "fitOutsideCircleCollider": "Inner",
        "speedRange": [0.1, 0.5], "inwardSpeedRange": [0.5, 2])";
    // Stopped before any frame, so this shows the starting place alone: from 1.9 the item goes to
    // 1.5, the middle between the layers at 1 and 2.
    run(make(drain + R"(, "maybeSnapToLayers": [1, 2, 3]}})", {0, 1.9f}))();
    EXPECT_TRUE(near(place(), {0, 1.5f}));

    IAnimation& spiral = make(drain + "}}", {-0.2f, 5});
    // Running at once just skips the way into the ring: from a height of 5 the item is put at 1.9,
    // inside the outer radius of 2, and the swirl then goes on over time.
    run(spiral, true);
    EXPECT_TRUE(near(place(), {-0.2f, 1.9f}));
    step(60);
    // It began at the top, so being on the right a second later means that it turns clockwise.
    EXPECT_GT(place().x, 0.5f);
    // The item's upper side keeps pointing away from the middle as it goes round.
    EXPECT_TRUE(near(XY(item->up()), Normalized(place()), 0.05f));

    // An inactive rack holds the swirl where it is, and it has to go on from there, not start
    // again, once the rack is active.
    rack->setActive(false);
    const Vector2 paused = place();
    step(10);
    EXPECT_EQ(place(), paused);
    rack->setActive(true);
    EXPECT_TRUE(stepUntil([&] { return !spiral.isPlaying(); }, 90));
    EXPECT_LT(glm::length(place()), 0.05f);
}

TEST_F(MotionTest, AFishStaysInItsTankAndFacesWhereItSwims) {
    // Left open after the collider's key, so that the same fish can be put into Box and into Slot.
    const std::string fish = R"({"FloatingAnimation": {"floatingAnimations": [{"FloatWithinBoxCollider":
        {"transitionEase": "linear", "pauseDuration": 0.1, "transitionSpeed": 4, "fitCollider": )";
    // With the middle on the pivot, the item needs 0.5 on each side, which leaves the pivot 1.5
    // either way in x and 0.5 in y inside Box.
    data.sortingData.setLocalCollisionCenterOffset({});
    run(make(fish + R"("Box"}}]}})"));
    float travelled = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const Vector2 before = place();
        const float facing = item->localScale().x;
        step();
        travelled += glm::distance(before, place());
        // The facing is read before the frame, so the fish may not move the other way in the very
        // frame in which it turns.
        ASSERT_GE((place().x - before.x) * facing, 0);
        // Dividing by the room of 3 by 1 gives both axes the same limit of one half; the extra
        // 0.001 is for rounding.
        ASSERT_TRUE(near(place() / Vector2(3, 1), {}, 0.501f));
    }
    // Keeps the checks above from passing for a fish that just stands still.
    EXPECT_GT(travelled, 2);

    run(make(fish + R"("Slot"}}]}})"));
    step(60);
    EXPECT_EQ(item->localScale().x, 1) << "It has no room to swim sideways.";
}

TEST_F(MotionTest, AFishSetsOffTheWayItFaces) {
    // A fish that was saved facing one way is found facing it again: its first glide does not turn it, unless it is
    // at the edge that it faces, or past it. The box leaves the fish's centre 1.5 of room either side.
    const std::string fish = R"({"FloatingAnimation": {"floatingAnimations": [{"FloatWithinBoxCollider":
        {"transitionEase": "linear", "pauseDuration": 0.1, "transitionSpeed": 4, "fitCollider": "Box"}}]}})";
    data.sortingData.setLocalCollisionCenterOffset({});
    struct Case {
        float x;
        float facing;
        float facingAfter;
    };
    // At 1.9 the fish is past the 1.5 that its middle may reach, so the one way back in is to the
    // left, and it turns from 1 to -1. At 1.4 facing -1 it has room ahead and keeps its facing.
    for (const Case& test : {Case{0, 1, 1}, Case{0, -1, -1}, Case{1.2f, 1, 1}, Case{-1.2f, -1, -1}, Case{1.4f, -1, -1},
                             Case{1.5f, 1, 1}, Case{1.9f, 1, -1}, Case{-1.9f, -1, 1}}) {
        // Where a glide goes is drawn at random, so several seeds are tried; the same seeds give
        // the same glides when a case fails.
        for (int seed = 0; seed < 6; ++seed) {
            RandomSeed(seed);
            IAnimation& animation = make(fish, {test.x, 0});
            item->setLocalScale({test.facing, 1, 1});
            const AnimationDispose stop = run(animation);
            step(10);
            EXPECT_EQ(item->localScale().x, test.facingAfter)
                << test.x << " facing " << test.facing << ", seed " << seed;
            EXPECT_GE((place().x - test.x) * test.facingAfter, 0) << test.x << " facing " << test.facing;
            // Ends this fish, so that it does not swim on and draw random numbers beside the next
            // one.
            stop();
        }
    }
    // Later glides go anywhere in the box.
    std::set<float> facings;
    IAnimation& animation = make(fish, {0, 0});
    run(animation);
    // Five seconds are enough for several glides. The set must hold exactly -1 and 1, so a turn
    // flips the scale in one go, with no widths in between.
    for (int frame = 0; frame < 300; ++frame) {
        step();
        facings.insert(item->localScale().x);
    }
    EXPECT_EQ(facings, (std::set<float>{-1, 1}));
}

TEST_F(MotionTest, RestoredItemsBobOutOfStep) {
    IAnimation& bob =
        make(R"({"FloatingAnimation": {"floatingAnimations": [{"FloatCurve": {"offsetCurveOverTimeY": "linear"}}]}})");
    for (const bool restored : {false, true}) {
        // Both things start from the same height, so a difference after the run comes from the
        // bobbing alone.
        item->setLocalPosition({});
        part("Other").setLocalPosition({});
        const AnimationDispose first = run(bob, restored);
        // One animation carries two items at a time, each with a run of its own to stop.
        const AnimationDispose second = bob.Animate(part("Other"), restored, {}, data);
        step(20);
        EXPECT_GT(place().y, 0);
        // Fresh items start the curve together and stay level, while restored ones must be at
        // different heights.
        EXPECT_EQ(place().y != part("Other").localPosition().y, restored);
        first();
        second();
        // With both of its runs stopped the animation no longer counts as playing.
        EXPECT_FALSE(bob.isPlaying());
    }
}

TEST_F(MotionTest, AnIdleAnimatorTakesEachVariantOnceInACycle) {
    // The randomizer's 2 is the highest variant and not the number of them, so a cycle has three:
    // 0, 1 and 2. The looping clip is 100 seconds long, so one frame hardly moves its normalized
    // time.
    assets().addFile("idle.asset.json", R"({"AnimatorGraph": {"parameters": {"Variant": 0}, "states": [
        {"name": "Idle", "ownClip": {"length": 100, "wrap": "Loop"},
         "behaviours": ["AnimatorStartTimeRandomizer", {"AnimatorRandomizer": ["Variant", 2]}]},
        {"name": "Knock", "ownClip": {"length": 1, "events": [[0.05, "Play"]]}}]}})");
    SceneObject& cat = makeObject(R"({"Animator": {"graph": "idle"}, "AnimationEventForwarder": {}})");
    Animator& animator = *cat.component<Animator>();
    std::set<float> startTimes;
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<int> variants;
        for (int entry = 0; entry < 3; ++entry) {
            // Playing the state enters it again even if it is the present one, and each entry
            // draws a new variant and a new start time.
            animator.play("Idle");
            step();
            variants.insert(animator.getInt("Variant"));
            startTimes.insert(animator.normalizedTime());
        }
        EXPECT_EQ(variants, (std::set{0, 1, 2}));
    }
    // Three cycles of three entries, each with a start time different from all the others.
    EXPECT_EQ(startTimes.size(), 9U);

    int events = 0;
    // The subscription is tied to the cat, while the counter is a local of this test.
    AsDisposableTracker(cat).Track(
        cat.component<AnimationEventForwarder>()->onEventHappened().Subscribe([&](Unit) { ++events; }));
    animator.play("Knock");
    // Ten frames are about 0.17 seconds, past the event at 0.05 but far from the end of the clip,
    // so it is heard once.
    step(10);
    EXPECT_EQ(events, 1);
}

} // namespace
} // namespace dv::test
