/*
 * Measuring and setting text are done on demand and kept in one cache, keyed by the text, the
 * opaque style and the rectangle. Each reader goes through setting(), which empties the cache when
 * a key differs, so the setters need not tell it of a change. Alpha stays out of the key and comes
 * in only when drawing.
 */
#include "engine/ui/label.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void Label::describe(TypeBuilder<Label>& type) {
    type.base<Graphic>();
    type.field("text", &Label::_text);
    type.field("size", &Label::_size);
    type.field("minSize", &Label::_minSize);
    type.field("bold", &Label::_bold);
    type.field("horizontal", &Label::_horizontal);
    type.field("vertical", &Label::_vertical);
    type.field("wrap", &Label::_wrap);
    type.field("lineSpacing", &Label::_lineSpacing);
    type.field("richText", &Label::_richText);
}

// The style members have no initial values of their own, so a default style supplies them and the
// graphic's colour.
Label::Label() {
    setStyle({});
}

TextStyle Label::style() const {
    return {.size = _size,
            .minSize = _minSize,
            .color = color(),
            .bold = _bold,
            .horizontal = _horizontal,
            .vertical = _vertical,
            .wrap = _wrap,
            .lineSpacing = _lineSpacing,
            .richText = _richText};
}

void Label::setStyle(const TextStyle& style) {
    _size = style.size;
    _minSize = style.minSize;
    setColor(style.color);
    _bold = style.bold;
    _horizontal = style.horizontal;
    _vertical = style.vertical;
    _wrap = style.wrap;
    _lineSpacing = style.lineSpacing;
    _richText = style.richText;
}

Label::Setting& Label::setting() const {
    // Alpha is applied when drawing, so that a fade does not set the text anew in every frame.
    TextStyle opaque = style();
    opaque.color.a = 1;
    const Rect box = uiRect().rect();
    if (_setting.text != _text || _setting.style != opaque || _setting.box != box) {
        // The new value names no layout or measures, so all three stay empty until they are asked
        // for again.
        _setting = {.text = _text, .style = opaque, .box = box};
    }
    return _setting;
}

float Label::preferredWidth() const {
    Setting& now = setting();
    if (!now.preferredWidth) {
        // Rounded up, lest a box of just this width break the line after all.
        now.preferredWidth = std::ceil(TextLayout::measure(now.text, now.style).x);
    }
    return *now.preferredWidth;
}

float Label::preferredHeight() const {
    Setting& now = setting();
    if (!now.preferredHeight) {
        // Only a wrapped text depends on the width, so without wrapping no limit is passed.
        now.preferredHeight = std::ceil(TextLayout::measure(now.text, now.style, _wrap ? Some(now.box.width) : None).y);
    }
    return *now.preferredHeight;
}

// The layout is discarded by the next call after a change of text, style or rectangle, so the
// reference must not be kept.
const TextLayout& Label::layout() const {
    Setting& now = setting();
    return now.layout ? *now.layout : now.layout.emplace(now.text, now.style, now.box);
}

Option<std::string> Label::linkAt(Vector2 screenPoint, const Camera* camera) const {
    return uiRect().screenToLocal(screenPoint, camera).FlatMap([&](Vector2 point) { return layout().linkAt(point); });
}

LayoutSizes Label::layoutSizes(Axis axis) {
    return {.preferred = axis == AXIS_X ? preferredWidth() : preferredHeight()};
}

void Label::draw(DrawList& list, const Color& shade) const {
    // The layout was set opaque, so the colour's alpha comes in here: 0.5 under a shade of 0.8
    // draws at 0.4.
    layout().draw(list, transform().localToWorld(), shade.withAlpha(shade.a * color().a));
}

} // namespace dv::engine
