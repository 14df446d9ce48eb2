// The math board: it adds and takes away whatever tokens are in its slots, and shows its idle face otherwise.

#include "core/values/unmatched_case.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_mesh.h"
#include "game/math_board/math_board.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class MathBoardTest : public test::LocationTest {
protected:
    void openBoard() { open(R"({"Board": {"extends": "math_board/math_board", "position": [0, -0.5]}})"); }
    MathBoardInit& board() const { return dynamic_cast<MathBoardInit&>(object("Board")); }
    SnapperHolder& slot(std::string_view name) const { return property<SnapperHolder>(name); }
    Init& token(std::string_view name, float x) { return spawn(format("math_board/token_{}", name), {x, -2.5f}); }
    // Snaps the token by code instead of by a finger, then gives the board two frames to react. A
    // failed ASSERT here ends this helper and not the test that called it.
    void put(Init& token, std::string_view slotName) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(slot(slotName), token, commonArgs()));
        step(2);
    }
    // After unsnapping, the token is put down at x = 4, away from the board at x = 0.
    void takeOut(Init& token) {
        SnappingExts::UnsnapThisFromEverything(token, true);
        token.getTransform().SetPosition3D({4, -2.5f, 0});
        step(2);
    }
    /// The answer as the board shows it, or "idle" while its face shows.
    std::string shown() const {
        // Each reading also checks that face and answer are not both on or both off, so every call
        // of shown() tests this rule as well.
        const bool face = sceneObject("IdleFace").isActiveSelf();
        const engine::SceneObject& answer = sceneObject("Answer");
        EXPECT_NE(face, answer.isActiveSelf()) << "Either the face or the answer shows.";
        return face ? "idle" : answer.component<engine::TextMesh>()->text();
    }
};

TEST_F(MathBoardTest, ItShowsTheResultOfTheThreeTokensAndItsFaceOtherwise) {
    struct Case {
        const char* first;
        const char* sign;
        const char* second;
        const char* expected;
    };
    openBoard();
    EXPECT_EQ(shown(), "idle");
    // The sums cover a negative result, one of two digits, and 0, which must show as an answer and
    // not count as no result. The last two rows put a digit into the sign slot and a sign into a
    // number slot, and both leave the face showing.
    for (const Case& sum : {Case{"seven", "minus", "nine", "-2"}, Case{"nine", "plus", "nine", "18"},
                            Case{"zero", "minus", "zero", "0"}, Case{"three", "plus", "five", "8"},
                            Case{"seven", "seven", "two", "idle"}, Case{"plus", "plus", "two", "idle"}}) {
        SCOPED_TRACE(format("{} {} {}", sum.first, sum.sign, sum.second));
        Init& first = token(sum.first, -3);
        Init& sign = token(sum.sign, -2);
        Init& second = token(sum.second, -1);
        put(first, "FirstSlot");
        EXPECT_EQ(shown(), "idle");
        put(sign, "SignSlot");
        EXPECT_EQ(shown(), "idle");
        put(second, "SecondSlot");
        EXPECT_EQ(shown(), sum.expected);
        // Empties all three slots for the next row; the used tokens stay in the location.
        for (Init* one : {&first, &sign, &second}) {
            takeOut(*one);
        }
        EXPECT_EQ(shown(), "idle") << "Removing the tokens brings the face back.";
        // The stored result has to be cleared too, not just hidden behind the face.
        EXPECT_EQ(board().shownResult(), None);
    }
}

TEST_F(MathBoardTest, RemovingOneTokenHidesTheResultAndTheSumIsBackAfterARestart) {
    openBoard();
    Init& seven = token("seven", -3);
    Init& minus = token("minus", -2);
    Init& nine = token("nine", -1);
    put(seven, "FirstSlot");
    put(minus, "SignSlot");
    put(nine, "SecondSlot");
    ASSERT_EQ(shown(), "-2");
    // Two numbers without a sign make no sum, and putting the same token back is enough to bring
    // it about again.
    takeOut(minus);
    EXPECT_EQ(shown(), "idle");
    put(minus, "SignSlot");
    EXPECT_EQ(shown(), "-2");

    // The references to the tokens are from before the restart, so they are not used after this
    // point.
    relaunch();
    EXPECT_EQ(shown(), "-2") << "The slots keep their tokens, and the board reads them again.";
    EXPECT_EQ(board().shownResult(), Some(-2));
}

TEST(MathBoardSums, AnUnknownSignIsRefused) {
    EXPECT_EQ(MathBoard::CalculateResult(7, 9, MathBoard::MathSign::Subtract), -2);
    EXPECT_EQ(MathBoard::CalculateResult(7, 9, MathBoard::MathSign::Add), 16);
    // The cast yields a value that the enum's two tested signs do not cover; it must throw rather
    // than return some number.
    EXPECT_THROW(MathBoard::CalculateResult(1, 2, static_cast<MathBoard::MathSign>(5)), UnmatchedCase);
}

} // namespace
} // namespace dv::game
