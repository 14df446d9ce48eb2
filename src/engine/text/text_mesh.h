#pragma once

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"

namespace dv::engine {

/// A text in the world, such as the digits of a clock. Its sizes are authored pixels, 100 to the unit, like a sprite's.
class TextMesh : public Renderer {
public:
    static void describe(TypeBuilder<TextMesh>& type);

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    const TextStyle& style() const { return _style; }
    void setStyle(const TextStyle& style) { _style = style; }
    const Color& color() const { return _style.color; }
    void setColor(const Color& color) { _style.color = color; }

    /// With a box, centred on the object, the text wraps, fits and aligns in it. Without, it aligns on the object's
    /// position and breaks only where it says so.
    void setBox(Option<Vector2> size) { _box = size; }

    const TextLayout& layout() const;

    Bounds localBounds() const override;
    void draw(DrawList& list) override;

private:
    /// A layout with what it was made from: clips and tweens write the fields without going through the setters.
    struct Cached {
        std::string text;
        TextStyle style;
        Option<Vector2> box;
        TextLayout layout;
    };

    std::string _text;
    TextStyle _style;
    Option<Vector2> _box;
    mutable Option<Cached> _cached;
};

} // namespace dv::engine
