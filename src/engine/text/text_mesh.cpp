/*
 * Draws a text as a renderer in the scene. Bounds and drawing both go through one cached layout,
 * which is rebuilt on demand when the text, style or box differs from what it was made from.
 */
#include "engine/text/text_mesh.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void TextMesh::describe(TypeBuilder<TextMesh>& type) {
    type.base<Renderer>();
    type.field("_text", &TextMesh::_text).shortForm();
    type.field("_style", &TextMesh::_style);
    type.field("_box", &TextMesh::_box);
}

const TextLayout& TextMesh::layout() const {
    if (!_cached || _cached->text != _text || _cached->style != _style || _cached->box != _box) {
        TextStyle style = _style;
        // The layout then gets a rectangle of zero size at the origin, which leaves no width to
        // wrap or shrink to.
        if (!_box) {
            style.wrap = false;
            style.minSize.reset();
        }
        _cached = Cached{_text, _style, _box, TextLayout(_text, style, Rect::fromCenter({}, _box.GetOrElse({})))};
    }
    return _cached->layout;
}

Bounds TextMesh::localBounds() const {
    const Rect& extent = layout().extent();
    return Bounds::fromSize(Vector3(extent.center() / PIXELS_PER_UNIT, 0), Vector3(extent.size() / PIXELS_PER_UNIT, 0));
}

void TextMesh::draw(DrawList& list) {
    Matrix4 boxToWorld = transform().localToWorld();
    // Brings the layout's pixels to world units, as localBounds does: 250 pixels become 2.5 units.
    boxToWorld[0] /= PIXELS_PER_UNIT;
    boxToWorld[1] /= PIXELS_PER_UNIT;
    const Color tint = properties().get<Color>(MAIN_COLOR).GetOrElse(sharedMaterial().color());
    layout().draw(list, boxToWorld, tint, maskInteraction());
}

} // namespace dv::engine
