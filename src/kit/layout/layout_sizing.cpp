/*
 * Passes a child's layout wishes through a wrapper, and caps the width that a label asks for. The
 * wrapper's three layout methods share one lazy child search.
 */
#include "kit/layout/layout_sizing.h"

#include "core/types/type_builder.h"
#include "engine/ui/label.h"

namespace dv::kit {

LayoutSource* LayoutSizePassthrough::childSource() const {
    // Searches only while either handle is empty. Both are overwritten for each child, so a match
    // always comes from a single child.
    for (int index = 0; !(_layoutElement && _rt) && index < sceneObject().childCount(); ++index) {
        SceneObject& child = sceneObject().child(index);
        _layoutElement = child.component<LayoutSource>();
        _rt = child.component<UiRect>();
    }
    return _rt ? _layoutElement.get() : nullptr;
}

LayoutSizes LayoutSizePassthrough::layoutSizes(Axis axis) {
    LayoutSource* source = childSource();
    return source ? source->layoutSizes(axis) : LayoutSizes();
}

int LayoutSizePassthrough::layoutPriority() const {
    const LayoutSource* source = childSource();
    return source ? source->layoutPriority() : 0;
}

void LayoutSizePassthrough::arrange(Axis axis) {
    // `layoutSizes` must run first, as its search fills `_rt`. Zero is applied; a negative size
    // leaves the child alone.
    if (const float preferred = layoutSizes(axis).preferred; preferred >= 0) {
        _rt->setSize(axis, preferred);
    }
}

void MaxWidthLayoutElement::describe(TypeBuilder<MaxWidthLayoutElement>& type) {
    type.base<Component>();
    type.field("_layoutElement", &MaxWidthLayoutElement::_layoutElement).notNull();
    type.field("_text", &MaxWidthLayoutElement::_text).notNull();
    type.field("_maxWidth", &MaxWidthLayoutElement::_maxWidth);
}

void MaxWidthLayoutElement::onAfterUpdate() {
    // With the default limit, a text 700 wide asks for 620 and one 300 wide for 300.
    _layoutElement->setPreferred(AXIS_X, std::min(_text->preferredWidth(), _maxWidth));
}

} // namespace dv::kit
