#pragma once

#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace dv::engine {

/// A text in a rectangle, with rich-text tags and links. Its colour is the graphic's, which starts as plum.
/// In a layout it prefers the width of its longest line, and the height that it needs at its present width.
class Label : public Graphic, public LayoutSource {
public:
    static void describe(TypeBuilder<Label>& type);
    Label();

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }

    /// With the graphic's colour as its colour.
    TextStyle style() const;
    void setStyle(const TextStyle& style);
    float fontSize() const { return _size; }
    void setFontSize(float size) { _size = size; }

    float preferredWidth() const;
    float preferredHeight() const;

    /// The text as it is set in the rectangle now.
    const TextLayout& layout() const;
    /// The id of the link under a screen point. `camera` is null on an overlay.
    Option<std::string> linkAt(Vector2 screenPoint, const Camera* camera) const;

    LayoutSizes layoutSizes(Axis axis) override;
    void draw(DrawList& list, const Color& shade) const override;

private:
    /// What was worked out from the text, kept until the text, the style or the rectangle changes.
    struct Setting {
        std::string text;
        TextStyle style;
        Rect box;
        Option<TextLayout> layout;
        Option<float> preferredWidth;
        Option<float> preferredHeight;
    };

    Setting& setting() const;

    std::string _text;
    float _size;
    Option<float> _minSize;
    bool _bold;
    HorizontalAlignment _horizontal;
    VerticalAlignment _vertical;
    bool _wrap;
    float _lineSpacing;
    bool _richText;

    mutable Setting _setting;
};

} // namespace dv::engine
