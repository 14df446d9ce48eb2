/*
 * Breaks styled text into lines, places them in a box, and draws the result as quads. The
 * typesetter parses the text and measures each character once, in ems, so that it can try many
 * font sizes just by changing the width limit. The constructor picks a size, sets the lines, and
 * turns them into cells in the box's own units, with y pointing up. Hit tests and drawing then
 * work from the cells alone, without breaking lines again.
 */
#include "engine/text/text_layout.h"

#include "engine/text/font.h"

namespace dv::engine {
namespace {

// In ems.
constexpr float LINE_GAP = 0.12f;
constexpr float UNDERLINE_DROP = 0.16f;
constexpr float UNDERLINE_THICKNESS = 0.06f;
/// A text must fit a box of exactly its measured size, whatever the rounding.
constexpr float FIT_TOLERANCE = 0.001f;

// Sideways shift for each unit of height: a point 10 above the baseline moves 2 to the right, and
// one below it moves left.
constexpr float ITALIC_SLANT = 0.2f;
// Each step halves the range, so ten of them narrow it to 1/1024 of its width.
constexpr int FIT_STEPS = 10;

// Lines may break after these only; a no-break space is not among them and holds its words
// together.
bool isSpace(char32_t code) {
    return code == ' ' || code == '\t';
}

struct Line {
    std::size_t first = 0;
    std::size_t end = 0;
    /// Without the spaces at its end.
    float width = 0;
    /// Of its largest character.
    float scale = 0;
    /// Below the top of the block.
    float baseline = 0;
};

/// Lines of text, measured in ems.
struct Block {
    std::vector<Line> lines;
    Vector2 size;
    bool splitsWord = false;
};

/// A text's characters and their widths, ready to be broken into lines at any width.
class Typesetter {
public:
    // `advances` runs parallel to the characters. A tab is as wide as four spaces, a line break
    // has no width, and other control characters are measured as a space.
    Typesetter(std::string_view source, const TextStyle& style) : text(parseRichText(source, style)), _style(style) {
        for (const StyledCharacter& character : text.characters) {
            const float space = character.code == '\t' ? 4 : character.code == '\n' ? 0 : 1;
            const char32_t measured = character.code < ' ' ? ' ' : character.code;
            advances.push_back(font().advance(measured, character.bold) * space * character.scale);
        }
    }

    Block set(float maxWidth) const {
        Block block;
        for (std::size_t first = 0; first < advances.size();) {
            const std::size_t end = findBreak(first, maxWidth + FIT_TOLERANCE, block.splitsWord);
            addLine(block, first, end);
            first = end;
        }
        // A line break at the very end opens one more, empty line, which the loop above does not
        // reach.
        if (!advances.empty() && text.characters.back().code == '\n') {
            addLine(block, advances.size(), advances.size());
        }
        return block;
    }

    // The limit is in ems: a box 200 wide at size 20 leaves 10.
    Block setIn(const Rect& box, float size) const { return set(_style.wrap ? box.width / size : INFINITY); }

    /// The largest size allowed at which the text lies inside the box with its words whole, else the smallest.
    float fit(const Rect& box) const {
        const auto fits = [&](float size) {
            const Block block = setIn(box, size);
            const Vector2 room = box.size() / size + FIT_TOLERANCE;
            return !block.splitsWord && block.size.x <= room.x && block.size.y <= room.y;
        };
        // Without a smaller size to fall back on, the style's size is kept even if the text
        // overflows.
        if (!_style.minSize || *_style.minSize >= _style.size || fits(_style.size)) {
            return _style.size;
        }
        // The lower bound stays above zero even for a minimum of 0, because `setIn` divides by the
        // size.
        float small = std::max(*_style.minSize, _style.size / 1000);
        float large = _style.size;
        for (int step = 0; step < FIT_STEPS; ++step) {
            const float middle = (small + large) / 2;
            (fits(middle) ? small : large) = middle;
        }
        return small;
    }

    const StyledText text;
    std::vector<float> advances;

private:
    /// Where the line that starts at `first` ends. It takes at least one character.
    std::size_t findBreak(std::size_t first, float maxWidth, bool& splitsWord) const {
        std::size_t lastChance = first;
        float width = 0;
        for (std::size_t i = first; i < advances.size(); ++i) {
            const char32_t code = text.characters[i].code;
            if (code == '\n') {
                // The line break belongs to the line that it ends.
                return i + 1;
            }
            width += advances[i];
            // Spaces may run past the limit without causing a break. With characters one em wide
            // and a limit of 4, `ab cd` overflows at `d`, and the line ends after the space, at
            // index 3.
            if (width > maxWidth && i > first && !isSpace(code)) {
                // With no place to break since the line began, the word is cut before the
                // character that overflows, and `fit` learns of it through the flag.
                splitsWord |= lastChance == first;
                return lastChance == first ? i : lastChance;
            }
            // A hyphen allows a break after it only when it follows a character other than a
            // space, so `well-known` may be split but the minus of ` -5` stays with its number.
            if (isSpace(code) || (code == '-' && i > first && !isSpace(text.characters[i - 1].code))) {
                lastChance = i + 1;
            }
        }
        return advances.size();
    }

    void addLine(Block& block, std::size_t first, std::size_t end) const {
        // An empty line gets scale 1, so that it still takes up height; in others the largest
        // character decides.
        Line line{.first = first, .end = end, .scale = first == end ? 1.f : 0.f};
        float pen = 0;
        for (std::size_t i = first; i < end; ++i) {
            const StyledCharacter& character = text.characters[i];
            pen += advances[i];
            line.scale = std::max(line.scale, character.scale);
            // The width moves on only at visible characters, which leaves out spaces at the end
            // but counts those in between.
            if (character.code > ' ') {
                line.width = pen;
            }
        }

        line.baseline = font().ascent() * line.scale;
        if (!block.lines.empty()) {
            const Line& above = block.lines.back();
            const float pitch = font().descent() * above.scale + LINE_GAP + line.baseline;
            // Spacing stretches the distance between baselines and leaves the first line alone.
            // With an ascent of 0.8, a descent of 0.2 and scale 1, the distance is 1.12, and a
            // spacing of 1.5 makes it 1.68.
            line.baseline = above.baseline + pitch * _style.lineSpacing;
        }
        block.size = {std::max(block.size.x, line.width), line.baseline + font().descent() * line.scale};
        block.lines.push_back(line);
    }

    const TextStyle& _style;
};

/// The share of the spare room that goes before the text.
template <class Alignment>
float leadingShare(Alignment alignment) {
    // Relies on the numbers behind the enumerators: 0 puts no spare room before the text, 1 puts
    // half, and 2 puts all of it.
    return static_cast<float>(alignment) / 2;
}

} // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, const Rect& box) {
    // Written so that NaN is refused along with zero and negative sizes; the layout then has no
    // cells.
    if (!(style.size > 0)) {
        return;
    }
    const Typesetter typesetter(text, style);
    _links = typesetter.text.links;
    _fontSize = typesetter.fit(box);
    const Block block = typesetter.setIn(box, _fontSize);
    _lineCount = static_cast<int>(block.lines.size());

    const auto leftOf = [&](float width) { return box.x + (box.width - width) * leadingShare(style.horizontal); };
    const Vector2 size = block.size * _fontSize;
    // Of 60 spare units, a share of one half puts 30 above the text. If the text is taller than
    // the box, the spare room is negative and centred text sticks out equally at both ends.
    const float top = box.yMax() - (box.height - size.y) * leadingShare(style.vertical);
    _extent = {leftOf(size.x), top - size.y, size.x, size.y};

    for (const Line& line : block.lines) {
        const float baseline = top - line.baseline * _fontSize;
        const float bottom = baseline - font().descent() * line.scale * _fontSize;
        const float height = (font().ascent() + font().descent()) * line.scale * _fontSize;
        const float left = leftOf(line.width * _fontSize);
        float pen = 0;
        // Stops at the line's visible width, so trailing spaces and the line break get no cell and
        // thus no underline or link area.
        for (std::size_t i = line.first; i < line.end && pen < line.width; ++i) {
            const float advance = typesetter.advances[i];
            _cells.push_back({typesetter.text.characters[i],
                              {left + pen * _fontSize, bottom, advance * _fontSize, height},
                              baseline});
            pen += advance;
        }
    }
}

Vector2 TextLayout::measure(std::string_view text, const TextStyle& style, Option<float> width) {
    if (!(style.size > 0)) {
        return {};
    }
    // The width is turned into ems and the result back into the caller's units. This uses the
    // style's full size and does not shrink to `minSize`.
    return Typesetter(text, style).set(width && style.wrap ? *width / style.size : INFINITY).size * style.size;
}

Vector2 TextLayout::size() const {
    return _extent.size();
}

Option<std::string> TextLayout::linkAt(Vector2 point) const {
    // Spaces inside a link have cells as well, so a point between two of its words still finds it.
    for (const Cell& cell : _cells) {
        if (cell.character.link >= 0 && cell.area.contains(point)) {
            return _links[cell.character.link];
        }
    }
    return None;
}

void TextLayout::draw(DrawList& list, const Matrix4& boxToWorld, const Color& tint,
                      MaskInteraction maskInteraction) const {
    const auto addQuad = [&](const Cell& cell, const Paint& paint, const Rect& area, const Rect& uv, float slant) {
        const Color32 color = Color32::from(cell.character.color * tint);
        const auto corner = [&](float x, float y, float u, float v) {
            // The slant is measured from the baseline, so an italic character leans without
            // leaving its place on the line.
            return Vertex{Vector3(boxToWorld * Vector4(x + (y - cell.baseline) * slant, y, 0, 1)), {u, v}, color};
        };
        list.addQuad(paint, {corner(area.xMin(), area.yMin(), uv.xMin(), uv.yMin()),
                             corner(area.xMax(), area.yMin(), uv.xMax(), uv.yMin()),
                             corner(area.xMax(), area.yMax(), uv.xMax(), uv.yMax()),
                             corner(area.xMin(), area.yMax(), uv.xMin(), uv.yMax())});
    };

    Font& typeface = font();
    for (const Cell& cell : _cells) {
        const StyledCharacter& character = cell.character;
        if (character.code <= ' ') {
            continue;
        }
        const Font::Glyph& glyph = typeface.glyph(character.code, character.bold);
        if (!glyph.page) {
            continue;
        }
        // Glyph areas are in ems, so the character's own scale enters here; cell widths already
        // include it.
        const float em = _fontSize * character.scale;
        const Vector2 pen(cell.area.x, cell.baseline);
        addQuad(cell,
                {.texture = glyph.page,
                 .material = &typeface.material(),
                 .maskInteraction = maskInteraction,
                 .glyphs = true},
                Rect::fromMinMax(pen + glyph.area.min() * em, pen + glyph.area.max() * em), glyph.uv,
                character.italic ? ITALIC_SLANT : 0);
    }

    // Underlines come after all the glyphs, so that each kind is one draw call.
    const float pixel = 1 / (list.view().pixelsPerUnit * glm::length(Vector3(boxToWorld[1])));
    // At least one screen pixel, so that the line does not vanish on small text, but never more
    // than one em. At 100 pixels a unit and a box scale of 0.5, a pixel is 0.02, which wins over
    // 0.06 * 0.2 = 0.012 for a font size of 0.2.
    const float thickness = std::max(UNDERLINE_THICKNESS * _fontSize, std::min(pixel, _fontSize));
    for (const Cell& cell : _cells) {
        if (cell.character.underlined) {
            // Position and thickness ignore the character's scale, so the line stays straight and
            // even where sizes change.
            addQuad(cell, {.maskInteraction = maskInteraction},
                    {cell.area.x, cell.baseline - UNDERLINE_DROP * _fontSize, cell.area.width, thickness}, {}, 0);
        }
    }
}

} // namespace dv::engine
