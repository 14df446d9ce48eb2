/*
 * Throws a ball at a hoop built from templates and checks how long the hoop holds it, where it
 * flies and which notes its actions leave. Each test first calls openHoop with the snap animation
 * it wants, then lets the ball go over the net with shoot or snaps it through the holder directly.
 * A curved animation carries the ball to the ring and ends with it released to the ground, while
 * an empty one leaves it held in place. The results are read from the ball's snapper, its position
 * and the notes.
 */
#include "game/basketball/basketball_game.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snapper_holder.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class BasketballTest : public FingerTest {
protected:
    // The animation is raw JSON pasted into the single-brace slot after snapAnimation; the other
    // braces are doubled so that the formatter prints them as they are. Ball and hoop both name
    // snap/types/Small, which is what lets them pair.
    void openHoop(std::string_view animation) {
        addTemplate("ball", objectWith("test/toy",
                                       R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
        addTemplate("hoop", fmt::format(R"({{
          "InteractableObjectHolder": {{"interactableObject": {{"BasketballGame": {{
            "sortingData": {{"size": [1, 2.5, 0.01], "centerOffset": [0, 1.25, 0], "bottomAreaYSize": 0.1}},
            "forwarder": ".",
            "properties": {{
              "SnapperHolder": {{"snapTypes": [{{"DefaultHolderType": "snap/types/Small"}}], "snapParent": "Net",
                                 "snapAnimation": {}}},
              "ClickableParts": {{"clickableParts": ["Net"]}}
            }},
            "actionsOnSnap": [{{"Note": "swish"}}]
          }}}}}},
          "BoxCollider": {{"size": [1.2, 1], "offset": [0, 2.4]}},
          "TriggerForwarder": {{}},
          "children": {{
            "Net": {{"position": [0, 2.4], "BoxCollider": {{"size": [0.6, 0.4]}}, "TriggerForwarder": {{}},
                     "ClickablePart": {{"clickActions": {{"actions": [{{"Note": "twang"}}]}}}}}},
            "Ring": {{"position": [0, 2.2, -0.5]}}
          }}
        }})",
                                        animation));
        // With the hoop at (2, -2.5), the net's offset of 2.4 puts it at (2, -0.1) and the ring's
        // 2.2 puts it at height -0.3. The positions in shoot and in the tests rest on these sums.
        open(R"({"Hoop": {"extends": "hoop", "position": [2, -2.5]}})");
    }

    // Grabs the ball half a unit above its position, carries it over the hoop and down to the net
    // at (2, -0.1), and lets go there. No frame is stepped after the release, so callers can still
    // read the ball's place at that moment.
    void shoot(InteractableObjectBaseInit& ball) {
        player.down(0, screen(ball.position2D() + Vector2(0, 0.5f)));
        hover(0, {2, 1});
        hover(0, {2, -0.1f});
        player.up(0);
    }
};

TEST_F(BasketballTest, ABallFliesHighThroughTheRingAndFallsToTheGround) {
    openHoop(R"({"MoveCurveAnimation": {"duration": 1, "endPoint": "Ring", "ease": "Linear"}})");
    InteractableObjectBaseInit& ball = spawn("ball", {-2, -2.5f});
    const float startZ = ball.transform().position().z;
    shoot(ball);
    step();
    EXPECT_EQ(notes(), "swish");
    ASSERT_TRUE(ball.GetProperty<ICustomSnapper>()->IsSnapped());
    // Starts below the ground, so that the first frame's height replaces it.
    float highest = -10;
    // Thirty frames are half of the one-second flight.
    for (int i = 0; i < 30; ++i) {
        step();
        highest = std::max(highest, ball.position2D().y);
    }
    EXPECT_GT(highest, -2.5f + 2.2f + 0.5f) << "It flies above the ring";
    EXPECT_NEAR(ball.transform().position().z, object("Hoop").transform().position().z - 0.5f, 0.05f)
        << "At half of its flight it has the ring's depth";
    EXPECT_NE(ball.transform().position().z, startZ);

    // This runs past the rest of the flight and leaves about a second for the fall.
    stepSeconds(1.5f);
    EXPECT_FALSE(ball.GetProperty<ICustomSnapper>()->IsSnapped());
    EXPECT_TRUE(ball.IsSnappedToSurface()) << "It has fallen to the ground below";
    EXPECT_NEAR(ball.position2D().x, 2, 0.3f);
}

TEST_F(BasketballTest, ABallSnappedAtOnceIsThroughTheRingAtOnceAndAnotherTakesItsTime) {
    openHoop(R"({"MoveCurveAnimation": {"duration": 1, "endPoint": "Ring", "ease": "Linear"}})");
    SnapperHolder& hoop = dynamic_cast<BasketballGameInit&>(object("Hoop")).hoop();
    for (const ActionApplyType applyType : {ActionApplyType::Immediate, ActionApplyType::OverTime}) {
        InteractableObjectBaseInit& ball = spawn("ball", {-2, -2.5f});
        // The finger is left out here, because the test has to choose the apply type itself. It
        // therefore goes through the holder's steps by hand: pair the snap types, ask whether the
        // ball is accepted, free it from the ground, then snap it.
        const Handle<ICustomSnapper> snapper = ball.GetProperty<ICustomSnapper>();
        const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(hoop, *snapper);
        ASSERT_TRUE(pair);
        SizeRestrictionFitsNoCache noCache;
        const Option<CanSnap> accepted = hoop.CanSnapSomethingOnIt(ball, *pair, noCache, true).AsCanSnap();
        ASSERT_TRUE(accepted);
        ball.TrySurfaceUnsnap();
        hoop.SnapSomethingOnIt(HolderData::CreateAndSetState(hoop, *snapper, ball, *pair, true), applyType, *accepted);
        // Three frames are a small part of the one-second flight, so a ball snapped over time must
        // still be held here.
        step(3);
        EXPECT_EQ(notes(), applyType == ActionApplyType::Immediate ? "swish!" : "swish") << "Its actions are as quick";
        EXPECT_EQ(snapper->IsSnapped().isSome(), applyType == ActionApplyType::OverTime)
            << "Snapped at once, it has flown through already";
        stepSeconds(2);
        EXPECT_FALSE(snapper->IsSnapped());
        EXPECT_TRUE(ball.IsSnappedToSurface());
        EXPECT_NEAR(ball.position2D().x, 2, 0.3f);
    }
}

TEST_F(BasketballTest, ATappedRingAnswersAndStillTakesTheNextBall) {
    openHoop(R"({"MoveCurveAnimation": {"duration": 1, "endPoint": "Ring", "ease": "Linear"}})");
    // The tap lands on the net at (2, -0.1) while no ball is there, so the net's own click action
    // answers.
    player.tap(screen(Vector2(2, -2.5f + 2.4f)));
    step(3);
    EXPECT_EQ(notes(), "twang");

    InteractableObjectBaseInit& ball = spawn("ball", {-2, -2.5f});
    shoot(ball);
    step();
    EXPECT_EQ(notes(), "swish") << "A ball let go over the ring is no tap";
    EXPECT_TRUE(ball.GetProperty<ICustomSnapper>()->IsSnapped());
}

TEST_F(BasketballTest, WithoutACurveTheBallStaysWhereItWasLetGo) {
    openHoop(R"({"EmptyAnimation": {}})");
    InteractableObjectBaseInit& ball = spawn("ball", {-2, -2.5f});
    shoot(ball);
    // Read before any frame passes, so a later shift by the animation would show up against it.
    const Vector2 released = ball.position2D();
    stepSeconds(1);
    ASSERT_TRUE(ball.GetProperty<ICustomSnapper>()->IsSnapped());
    EXPECT_NEAR(ball.position2D().x, released.x, 0.01f);
    EXPECT_NEAR(ball.position2D().y, released.y, 0.01f);
    save();
    // Matches just the start of the entry, so the values that follow may vary.
    EXPECT_NE(savedText().find(R"({"t":100,"loc")"), std::string::npos);
}

} // namespace
} // namespace dv::game
