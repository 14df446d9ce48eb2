#pragma once

#include "engine/render/draw_list.h"
#include "engine/text/rich_text.h"

namespace dv::engine {

/// A text set in a box: broken into lines, aligned and ready to draw at any scale. Make one when the text, the style or
/// the box changes, and keep it. Laying out needs no graphics device.
class TextLayout {
public:
    /// A character's place: from its pen position to the next one's, and over the height of its line.
    struct Cell {
        StyledCharacter character;
        Rect area;
        float baseline = 0;
    };

    TextLayout() = default;
    /// The box has y up. A text that does not fit overflows it, on the sides that its alignment leaves free.
    TextLayout(std::string_view text, const TextStyle& style, const Rect& box);

    /// The room the text wants at the style's full size: on unbroken lines, or wrapped to a width.
    static Vector2 measure(std::string_view text, const TextStyle& style, Option<float> width = None);

    /// The rectangle that the lines take up.
    const Rect& extent() const { return _extent; }
    Vector2 size() const;
    /// The style's size, or the smaller one that made the text fit.
    float fontSize() const { return _fontSize; }
    int lineCount() const { return _lineCount; }
    const std::vector<Cell>& cells() const { return _cells; }

    /// The ids of the links, in order.
    const std::vector<std::string>& links() const { return _links; }
    /// The id of the link under a point of the box.
    Option<std::string> linkAt(Vector2 point) const;

    /// Adds the glyphs, with their colours multiplied by `tint`.
    void draw(DrawList& list, const Matrix4& boxToWorld, const Color& tint = {1, 1, 1, 1},
              MaskInteraction maskInteraction = MaskInteraction::None) const;

private:
    std::vector<Cell> _cells;
    std::vector<std::string> _links;
    Rect _extent;
    float _fontSize = 0;
    int _lineCount = 0;
};

} // namespace dv::engine
