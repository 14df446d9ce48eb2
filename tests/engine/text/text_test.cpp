/*
 * Follows text from its tags and line breaks to the pixels on the screen. The tests of layout and
 * parsing work on plain values and read a layout back through linesOf or its cells. The tests of
 * drawing spawn a TextMesh through showText, capture the picture and look at its ink.
 */
#include "engine/text/text_mesh.h"
#include "support/engine/picture_test.h"

namespace dv::test {
namespace {

using namespace engine;
using testing::ElementsAre;

/// The ASCII text of each line.
std::vector<std::string> linesOf(const TextLayout& layout) {
    std::vector<std::string> lines;
    // No cell has this baseline, so the first one opens a line and back() is not called on an
    // empty vector.
    float baseline = INFINITY;
    for (const TextLayout::Cell& cell : layout.cells()) {
        // Keeps the new baseline and compares the old one. A line without cells adds no string,
        // which is why empty lines are tested by lineCount.
        if (std::exchange(baseline, cell.baseline) != cell.baseline) {
            lines.emplace_back();
        }
        lines.back() += static_cast<char>(cell.character.code);
    }
    return lines;
}

class TextTest : public PictureTest {
protected:
    TextMesh& showText(std::string text, float size) {
        auto& mesh = spawn<TextMesh>();
        mesh.setText(std::move(text));
        mesh.setStyle({.size = size, .color = Color::white()});
        mesh.transform().setPosition({1, 1, 0});
        return mesh;
    }
};

TEST_F(TextTest, LinesBreakBetweenWordsAndInsideOnlyTheWordsThatAreTooLong) {
    const TextStyle style;
    // Exactly as wide as two words of three letters and the space between them.
    const Rect box{0, 0, TextLayout::measure("mmm mmm", style).x, 500};
    // Spaces at a break vanish, a hyphen stays at the end of its line, and a newline breaks in any
    // case.
    EXPECT_THAT(linesOf(TextLayout("mmm mmm   mmm-mmmm\nm", style, box)), ElementsAre("mmm mmm", "mmm-", "mmmm", "m"));
    // The long word first moves to a line of its own and is then cut where the box ends, after six
    // letters.
    EXPECT_THAT(linesOf(TextLayout("m mmmmmmmm", style, box)), ElementsAre("m", "mmmmmm", "mm"));
    // Even a box without any width takes one character to a line, so the layout comes to an end.
    EXPECT_THAT(linesOf(TextLayout("ab", style, {})), ElementsAre("a", "b"));
    EXPECT_EQ(TextLayout("mmm mmm mmm", {.wrap = false}, box).lineCount(), 1);
    // The lines are a, an empty one, b, and another empty one after the last newline.
    EXPECT_EQ(TextLayout("a\n\nb\n", style, box).lineCount(), 4);
    EXPECT_EQ(TextLayout::measure("mmm mmm mmm", style, box.width), TextLayout("mmm mmm mmm", style, box).size());
    EXPECT_EQ(TextLayout::measure("", style), Vector2());
    // None of the above may have opened the screen's device: measuring and layout do without it.
    EXPECT_FALSE(screen().hasDevice());
}

TEST_F(TextTest, AlignmentPlacesEachLineInTheBox) {
    // Spans 10 to 310 across and 20 to 220 upwards, so the top edge is 220 and the bottom edge 20.
    const Rect box{10, 20, 300, 200};
    const auto layOut = [&](HorizontalAlignment horizontal, VerticalAlignment vertical) {
        return TextLayout("wide line\nno ", {.horizontal = horizontal, .vertical = vertical}, box);
    };
    const TextLayout first = layOut(HorizontalAlignment::Left, VerticalAlignment::Top);
    EXPECT_FLOAT_EQ(first.cells().front().area.xMin(), 10);
    EXPECT_FLOAT_EQ(first.extent().yMax(), 220);
    const TextLayout last = layOut(HorizontalAlignment::Right, VerticalAlignment::Bottom);
    EXPECT_NEAR(last.cells().back().area.xMax(), 310, 0.01f);
    EXPECT_NEAR(last.cells().back().area.yMin(), 20, 0.01f);
    EXPECT_LT(
        glm::distance(layOut(HorizontalAlignment::Center, VerticalAlignment::Middle).extent().center(), box.center()),
        0.01f);
}

TEST_F(TextTest, FittingShrinksJustEnoughAndKeepsWordsWhole) {
    const TextStyle style{.size = 60, .minSize = 10};
    EXPECT_EQ(TextLayout("Hi", style, {0, 0, 200, 100}).fontSize(), 60);
    // The box is far too small, but the size stops at minSize and the text overflows.
    EXPECT_EQ(TextLayout("Hi", style, {0, 0, 2, 2}).fontSize(), 10);

    const TextLayout word("Grandmother", style, {0, 0, 200, 400});
    EXPECT_EQ(word.lineCount(), 1);
    // Between 198.9 and 200.1 of the 200 available: the word shrinks to fit and no further.
    EXPECT_NEAR(word.size().x, 199.5f, 0.6f);

    const TextLayout sentence("Ask a grown-up to help you with this", style, {0, 0, 200, 80});
    EXPECT_GT(sentence.lineCount(), 1);
    EXPECT_LE(sentence.size().y, 80.1f);
    // Guards against shrinking too far, as the sentence may also wrap to use the height.
    EXPECT_GT(sentence.fontSize(), 15);
}

TEST_F(TextTest, TagsNestAndWhatIsNoTagStaysText) {
    const StyledText text =
        parseRichText("<b>a<color=#00ff0080><size=50%>b</size><i>c</i></color></b><u>d", {.color = {1, 0, 0}});
    ASSERT_EQ(text.characters.size(), 4u);
    const auto& c = text.characters;
    // Bold ends before d, while the underline that is not closed runs to the end of the text.
    EXPECT_THAT((std::array{c[0].bold, c[2].bold, c[3].bold, c[2].italic, c[3].italic, c[3].underlined}),
                ElementsAre(true, true, false, true, false, true));
    EXPECT_THAT((std::array{c[1].scale, c[2].scale}), ElementsAre(0.5f, 1));
    // The last two digits of the tag are the alpha: 0x80 is 128 of 255.
    EXPECT_EQ(c[2].color, Color::fromHex(0x00ff00, 128 / 255.f));
    EXPECT_EQ(c[3].color, Color(1, 0, 0));

    const Rect wide{0, 0, 9000, 100};
    // Unknown names, values that cannot be used and lone brackets all stay as written. The box is
    // wide enough that nothing wraps.
    for (const char* plain : {"1 < 2 > 0", "<x>", "<>", "</>", "a<b", "<color=#12>", "<size=-3>", "<=>"}) {
        EXPECT_THAT(linesOf(TextLayout(plain, {}, wide)), ElementsAre(plain));
    }
    // The first bracket is text and the second begins a tag. The closing tag without an opening
    // one is dropped.
    EXPECT_THAT(linesOf(TextLayout("a<<b>b</color><br>c", {}, wide)), ElementsAre("a<b", "c"));
    EXPECT_THAT(linesOf(TextLayout("<b>", {.richText = false}, wide)), ElementsAre("<b>"));
    // The letter, the invalid byte and the four-byte sequence count as one character each.
    EXPECT_EQ(parseRichText("a\xff\xf0\x9f\x98\x80", {}).characters.size(), 3u);
}

TEST_F(TextTest, ALinkIsFoundOnEveryLineThatItCovers) {
    const TextLayout layout(R"(a <link="https://example.org/?q=1">b<br>c</link> d <link=more>e</link>)", {},
                            {0, 0, 400, 200});
    const auto linkOn = [&](char32_t letter) {
        // The letter must occur in the text, since the result is used without a check.
        const auto cell =
            std::ranges::find(layout.cells(), letter, [](const auto& cell) { return cell.character.code; });
        return layout.linkAt(cell->area.center()).GetOrElse("");
    };
    EXPECT_THAT((std::array{linkOn('a'), linkOn('b'), linkOn('c'), linkOn('d'), linkOn('e')}),
                ElementsAre("", "https://example.org/?q=1", "https://example.org/?q=1", "", "more"));
}

TEST_F(TextTest, LatinAndCyrillicAreDrawnInsideTheirBoundsWithGlyphsOfTheirOwn) {
    TextMesh& mesh = showText("", 100);
    std::vector<Image> drawn;
    for (const char* letter : {"R", "Я", "ж", "ž", "z", "<b>z</b>", "\u4e2d"}) {
        mesh.setText(letter);
        const Image image = capture();
        // Each picture is compared with all the earlier ones, so a letter drawn as another, or a
        // bold one drawn as regular, is caught.
        EXPECT_THAT(drawn, testing::Not(testing::Contains(image))) << letter;
        drawn.push_back(image);
    }

    mesh.setStyle({.size = 30, .color = Color::white()});
    mesh.setText("<u>Žaisk</u> <i>čia</i>\n<color=orange><b>Привет!</b></color>");
    const Rect ink = inkedArea(capture());
    const Rect bounds = mesh.bounds().rect();
    // A unit of the world is 100 pixels in the picture.
    EXPECT_LT(glm::distance(ink.center(), bounds.center() * 100.f), 4);
    EXPECT_LT(glm::distance(ink.size(), bounds.size() * 100.f), 10);
}

TEST_F(TextTest, EdgesStayCrispWhenTheTextIsEnlarged) {
    showText("l", 20).transform().setLocalScale(Vector3(30));
    const Image image = capture();
    int solid = 0;
    int blurred = 0;
    // Looks along a single row that crosses the stem of the letter.
    for (int x = 0; x < image.width(); ++x) {
        const int level = image.at(x, 150).r;
        solid += level == 255;
        blurred += level > 0 && level < 255;
    }
    EXPECT_GT(solid, 30);
    // Two pixels for each side of the stem. A picture of the letter enlarged 30 times would blur
    // over many more.
    EXPECT_LE(blurred, 4);
}

} // namespace
} // namespace dv::test
