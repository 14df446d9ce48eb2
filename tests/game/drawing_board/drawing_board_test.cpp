/*
 * Draws on boards with fingers, with a crayon and through a clickable's action, and checks the
 * outcome in two forms: pixels read back from the board's render texture, and the encoded picture
 * under "tex" in its save record. Most tests open two boards of one template, so that paint or
 * saved text leaking from one to the other can be seen. The fixture maps places of the world to
 * pixels, which lets strokes and checks use the same coordinates. Frames are stepped between input
 * and reading, because paint may still land after a finger has lifted.
 */
#include "core/json/json.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "game/clickables/clickable.h"
#include "game/drawing_board/drawing_board.h"
#include "game/photos/picture_text.h"
#include "game/saving/save_data.h"
#include "support/engine/picture_test.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// Channels run from 0 to 1, so each is a byte over 255: PLUM is 74, 53, 72 in bytes.
constexpr Color PAPER{1, 250 / 255.f, 240 / 255.f};
constexpr Color PLUM{0x4a / 255.f, 0x35 / 255.f, 0x48 / 255.f};

class DrawingBoardTest : public LocationTest {
protected:
    // Middle and size of the paper in world units, for the board that openWithBoards puts at x 0.
    // The paper reaches 1.235 to each side and about 0.77 up and down. Moving that board means
    // changing these too, or pictureAt reads the wrong pixels.
    static constexpr Vector2 PAPER_MIDDLE{0, GROUND_Y + 1.7875f};
    static constexpr Vector2 PAPER_SIZE{2.47f, 1.545f};

    // The second board stands 4 to the right, a distance that pictureAt repeats as its offset.
    // With papers 2.47 wide, a stroke on one stays clear of the other.
    void openWithBoards() {
        open(R"({"Board": {"extends": "drawing_board/board", "position": [0, -2.5]},
                 "Other": {"extends": "drawing_board/board", "position": [4, -2.5]}})");
    }
    DrawingBoardInit& board(std::string_view name = "Board") const {
        // A cast to a reference throws if the named object is no drawing board, so a wrong name
        // cannot pass unnoticed.
        return dynamic_cast<DrawingBoardInit&>(object(name));
    }
    /// The picture's pixel at a place of the world on the first board.
    Color32 pictureAt(Vector2 world, std::string_view name = "Board") const {
        const engine::Image image = board(name).renderTexture().readPixels();
        // Gives the distance from the paper's middle as a share of its size, from -0.5 to 0.5. A
        // place 0.6 right and 0.2 up gives about 0.24 and 0.13, so the pixel lies at 0.74 of the
        // width and 0.63 of the height. Nothing is clamped: the place must lie on the paper. A
        // name other than "Board" gets the offset of 4.
        const Vector2 offset = (world - PAPER_MIDDLE - (name == "Board" ? Vector2() : Vector2(4, 0))) / PAPER_SIZE;
        return image.at(static_cast<int>((offset.x + 0.5f) * image.width()),
                        static_cast<int>((offset.y + 0.5f) * image.height()));
    }
    /// A stroke from one place to another, in small steps.
    void stroke(int finger, Vector2 from, Vector2 to) {
        // The finger is left down at the end, so that a test can look at the board in mid-stroke;
        // the caller has to lift it.
        player.down(finger, screen(from));
        step(2);
        for (int at = 1; at <= 10; ++at) {
            player.move(finger, screen(from + (to - from) * (static_cast<float>(at) / 10)));
            step();
        }
    }
};

TEST_F(DrawingBoardTest, AFingerDrawsWhereItGoesAndWhatIsDrawnComesBackAfterARestart) {
    openWithBoards();
    const Vector2 left = PAPER_MIDDLE + Vector2(-0.6f, 0.2f);
    const Vector2 right = PAPER_MIDDLE + Vector2(0.6f, 0.2f);
    EXPECT_THAT(pictureAt(left), Looks(PAPER, 8)) << "A new board shows its paper.";

    stroke(0, left, right);
    EXPECT_EQ(board().paintingFingers(), 1u);
    player.up(0);
    step(3);
    EXPECT_EQ(board().paintingFingers(), 0u) << "Its emitter went back when the finger lifted.";
    for (const float along : {0.f, 0.5f, 1.f}) {
        EXPECT_THAT(pictureAt(left + (right - left) * along), Looks(PLUM, 40)) << along;
    }
    EXPECT_THAT(pictureAt(PAPER_MIDDLE + Vector2(0, -0.4f)), Looks(PAPER, 8)) << "Only the stroke is drawn.";
    EXPECT_THAT(pictureAt(PAPER_MIDDLE + Vector2(4, 0.2f), "Other"), Looks(PAPER, 8))
        << "A board of the same template keeps its own picture.";

    const Json record = SaveDataConverter::WriteJson(*board().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 36);
    EXPECT_FALSE(record.at("tex").asString().empty());
    relaunch();
    EXPECT_THAT(pictureAt(PAPER_MIDDLE + Vector2(0, 0.2f)), Looks(PLUM, 48));
    // The texts must be identical, although the pixel checks around this one allow more than they
    // did before the relaunch.
    EXPECT_EQ(SaveDataConverter::WriteJson(*board().CreateSaveData()).at("tex"), record.at("tex"))
        << "An unchanged board writes back what it was given.";
    EXPECT_THAT(pictureAt(PAPER_MIDDLE + Vector2(0, -0.4f)), Looks(PAPER, 12));
}

TEST_F(DrawingBoardTest, ItsPictureIsEncodedAgainOnlyAfterSomethingDrewIntoItAndAlwaysMatchesAFreshEncoding) {
    openWithBoards();
    const auto saved = [&] { return SaveDataConverter::WriteJson(*board().CreateSaveData()).at("tex").asString(); };
    // Encodes the texture directly, past anything the board keeps, so comparing it with saved()
    // shows whether the saved text is out of date.
    const auto fresh = [&] { return PictureText::FromTexture(board().renderTexture()); };
    const std::string paper = saved();
    EXPECT_EQ(saved(), paper);
    EXPECT_EQ(paper, fresh());

    // Saved while the finger is still down, again after it lifted, and again once the last of the paint has landed.
    const Vector2 left = PAPER_MIDDLE + Vector2(-0.6f, 0.2f);
    stroke(0, left, PAPER_MIDDLE + Vector2(0.6f, 0.2f));
    const std::string drawing = saved();
    EXPECT_NE(drawing, paper);
    EXPECT_EQ(drawing, fresh());
    player.up(0);
    // Compared after each frame, because a text kept from the first frame after the lift would be
    // wrong if more paint landed in the next.
    for (int frame = 0; frame < 4; ++frame) {
        step();
        EXPECT_EQ(saved(), fresh()) << frame;
    }
    const std::string lifted = saved();
    stroke(1, PAPER_MIDDLE + Vector2(0, -0.5f), PAPER_MIDDLE + Vector2(0.3f, 0.4f));
    player.up(1);
    step(3);
    EXPECT_NE(saved(), lifted);
    EXPECT_EQ(saved(), fresh());
    EXPECT_EQ(SaveDataConverter::WriteJson(*board("Other").CreateSaveData()).at("tex").asString(), paper)
        << "The other board keeps its own.";

    // A picture put onto it counts as drawn too.
    board().PutTextureOntoDrawingBoard(*makeOwned<engine::Texture>(engine::Image({8, 8}, Color32::from(PLUM))));
    EXPECT_EQ(saved(), fresh());
    EXPECT_NE(saved(), lifted);
}

TEST_F(DrawingBoardTest, TwoFingersDrawTwoStrokesAndLiftingOneStopsOnlyItsOwn) {
    openWithBoards();
    const Vector2 top = PAPER_MIDDLE + Vector2(-0.8f, 0.45f);
    const Vector2 bottom = PAPER_MIDDLE + Vector2(-0.8f, -0.45f);
    player.down(0, screen(top));
    player.down(1, screen(bottom));
    step(2);
    EXPECT_EQ(board().paintingFingers(), 2u);
    // Eight moves of 0.2 take both fingers from 0.8 left of the middle to 0.8 right of it.
    for (int at = 1; at <= 8; ++at) {
        player.move(0, screen(top + Vector2(0.2f * at, 0)));
        player.move(1, screen(bottom + Vector2(0.2f * at, 0)));
        step();
    }
    player.up(1);
    step(2);
    EXPECT_EQ(board().paintingFingers(), 1u);
    // The first finger turns down from the end of its stroke, 0.6 in all. The place checked at 0.3
    // down is one it reaches only after the other finger has lifted.
    for (int at = 1; at <= 4; ++at) {
        player.move(0, screen(top + Vector2(1.6f, -0.15f * at)));
        step();
    }
    player.up(0);
    step(2);
    EXPECT_THAT(pictureAt(top + Vector2(0.8f, 0)), Looks(PLUM, 40));
    EXPECT_THAT(pictureAt(bottom + Vector2(0.8f, 0)), Looks(PLUM, 40));
    EXPECT_THAT(pictureAt(top + Vector2(1.6f, -0.3f)), Looks(PLUM, 40)) << "The finger left on goes on drawing.";
}

TEST_F(DrawingBoardTest, ACrayonDrawsInItsColourOnlyWhileItIsAgainstTheBoard) {
    openWithBoards();
    spawn("drawing_board/crayon_coral", {-3, GROUND_Y});
    auto& tip = *object("crayon_coral").sceneObject().find("Tip");
    EXPECT_FALSE(tip.isActiveSelf());

    // The crayon's tip is 0.84 above where the finger holds it by its foot.
    const Vector2 held = PAPER_MIDDLE + Vector2(-0.5f, -0.84f - 0.2f);
    player.down(0, "crayon_coral");
    step(12);
    // With the tip 0.84 above the finger, this puts it 0.5 left of the paper's middle and 0.2
    // below it. The ten moves that follow end 0.5 to the right, still on the paper.
    player.move(0, screen(held));
    ASSERT_TRUE(stepUntil([&] { return tip.isActiveSelf(); }, 120)) << "It paints once it is in the board's zone.";
    for (int at = 1; at <= 10; ++at) {
        player.move(0, screen(held + Vector2(0.1f * at, 0)));
        step();
    }
    player.move(0, screen({-4, GROUND_Y + 1}));
    ASSERT_TRUE(stepUntil([&] { return !tip.isActiveSelf(); }, 120)) << "Away from the board it stops.";
    player.up(0);
    settle();
    const engine::Image image = board().renderTexture().readPixels();
    int coral = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const Color32 pixel = image.at(x, y);
            // Adds one for each pixel whose channels are all within 30 of 244, 124, 106. Bare
            // paper fails by its green, 250, and the plum of a finger's stroke by its red, 74, so
            // neither is counted.
            coral += std::abs(pixel.r - 0xf4) < 30 && std::abs(pixel.g - 0x7c) < 30 && std::abs(pixel.b - 0x6a) < 30;
        }
    }
    EXPECT_GT(coral, 100) << "The crayon drew a line.";
}

TEST_F(DrawingBoardTest, ADamagedPictureIsRefusedAndTheBoardKeepsItsPaper) {
    openWithBoards();
    for (const std::string bad : {"!!!", "", "AAAA"}) {
        // Starts from a sound record and replaces just the picture, so that nothing else in it can
        // be the cause of a refusal.
        Json record = SaveDataConverter::WriteJson(*board().CreateSaveData());
        record["tex"] = bad;
        // Answers each id with an empty pointer, as this record is restored on its own, without
        // the saves of other objects.
        const SaveDataLookup noOthers = [](const IObjectId&) { return SaveDataPtr(); };
        SetStateFromSaveResult later;
        SaveDataConverter::ReadFromJObject(record)->restore({board(), *board().maybeCommonArgs(), noOthers, later});
        EXPECT_TRUE(log.take("the saved picture is refused")) << bad;
        EXPECT_THAT(pictureAt(PAPER_MIDDLE), Looks(PAPER, 8)) << bad;
    }
}

TEST_F(DrawingBoardTest, AnActionBakesOneOfItsPicturesOntoTheBoardAndLeavesAnythingElseAlone) {
    // Builds a clickable with a single baking action. Doubled braces come out of format as single
    // ones; the two plain pairs take the target's name and the list of textures, which may be
    // empty.
    const auto bell = [](std::string_view target, std::string_view textures) {
        return objectWith("test/thing",
                          format(R"("Clickable": {{"actions": [{{"BakeTextureIntoDrawingBoard": {{
                                     "target": "{}", "oneOfTheTextures": [{}]}}}}]}})",
                                 target, textures),
                          R"("position": [2, -2.5], "active": true)");
    };
    // Bell aims at the board with one picture, Dud aims at Bell, which is not a drawing board, and
    // Mute aims at the board with no picture to choose from.
    open(format(R"({{"Board": {{"extends": "drawing_board/board", "position": [0, -2.5]}},
                     "Bell": {}, "Dud": {}, "Mute": {}}})",
                bell("Board", R"("/test/doll/plain")"), bell("Bell", R"("/test/doll/plain")"), bell("Board", "")));
    const auto ring = [&](std::string_view name) {
        // The action is invoked directly instead of by a tap, so it does not matter that all three
        // stand in the same place.
        finish(object(name).GetProperty<Clickable>()->InvokeAction(commonArgs()));
    };
    constexpr Color SKY{0x8e / 255.f, 0xcb / 255.f, 0xea / 255.f};

    // The two that must bake nothing go first, while the paper is still bare and a stray picture
    // would show.
    ring("Dud");
    EXPECT_THAT(pictureAt(PAPER_MIDDLE), Looks(PAPER, 8)) << "A bell aimed at itself bakes nothing anywhere.";
    ring("Mute");
    EXPECT_TRUE(log.take("Exception while running 0th action BakeTextureIntoDrawingBoard!"))
        << "An empty list of pictures is a fault of the set-up, and is reported.";
    EXPECT_TRUE(log.take("Can't pick a random item of an empty list."));
    EXPECT_THAT(pictureAt(PAPER_MIDDLE), Looks(PAPER, 8));

    ring("Bell");
    EXPECT_THAT(pictureAt(PAPER_MIDDLE), Looks(SKY, 12)) << "The picture covers the paper.";
    relaunch();
    EXPECT_THAT(pictureAt(PAPER_MIDDLE), Looks(SKY, 16)) << "It is kept as what was drawn is.";
}

} // namespace
} // namespace dv::game
