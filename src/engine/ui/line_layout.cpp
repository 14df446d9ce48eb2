/*
 * Lays children out in a line, and reports what the whole line asks for. `sizesOfChild` turns the
 * rule for an axis into one child's sizes, and `layoutSizes` joins these into a total.
 * `arrangeAlong` divides the room by that total, while `arrangeAcross` treats each child by
 * itself. Both read the group's current size, so that has to be settled before they run.
 */
#include "engine/ui/line_layout.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void LineLayout::describe(TypeBuilder<LineLayout>& type) {
    type.base<LayoutGroup>();
    type.field("spacing", &LineLayout::_spacing);
    type.field("childWidth", &LineLayout::_childWidth);
    type.field("childHeight", &LineLayout::_childHeight);
}

void RowLayout::describe(TypeBuilder<RowLayout>& type) {
    type.base<LineLayout>();
}

void ColumnLayout::describe(TypeBuilder<ColumnLayout>& type) {
    type.base<LineLayout>();
}

LayoutSizes LineLayout::sizesOfChild(const UiRect& child, Axis axis) const {
    const ChildSize rule = axis == AXIS_X ? _childWidth : _childHeight;
    if (rule == ChildSize::Own) {
        // Minimum and preferred are equal and there is no share, so neither scarce nor spare room
        // changes the child.
        return {child.size()[axis], child.size()[axis], 0};
    }
    LayoutSizes sizes = layoutSizesOf(child, axis);
    if (rule == ChildSize::Fill) {
        sizes.flexible = std::max(sizes.flexible, 1.f);
    }
    return sizes;
}

LayoutSizes LineLayout::layoutSizes(Axis axis) {
    // Along the line sizes add up; across it the largest child decides.
    const auto combine = [&](float& total, float size) {
        total = axis == _direction ? total + size : std::max(total, size);
    };
    const std::vector<UiRect*> children = layoutChildren();
    LayoutSizes total{0, 0, 0};
    for (const UiRect* child : children) {
        const LayoutSizes sizes = sizesOfChild(*child, axis);
        combine(total.min, sizes.min);
        combine(total.preferred, sizes.preferred);
        combine(total.flexible, sizes.flexible);
    }
    // Three children of 50 with spacing 10 and padding 5 on each side ask for 150 + 20 + 10 = 180.
    // The check for empty keeps the unsigned `size() - 1` from wrapping round.
    const float gaps = axis == _direction && !children.empty() ? _spacing * static_cast<float>(children.size() - 1) : 0;
    const float fixed = gaps + padding().along(axis);
    return {total.min + fixed, total.preferred + fixed, total.flexible};
}

void LineLayout::arrangeChildren(Axis axis) {
    axis == _direction ? arrangeAlong() : arrangeAcross(axis);
}

void LineLayout::arrangeAlong() {
    const Axis axis = _direction;
    // Gaps and padding are in both the minimum and the preferred total, so they are never
    // squeezed. With totals of 100 and 200 and a room of 150, a child between 20 and 60 gets 40.
    const LayoutSizes total = layoutSizes(axis);
    const float room = uiRect().size()[axis];
    // Everyone gets the minimum, then the same part of the way to the preferred size, then a share of the rest.
    const float granted = InverseLerp(total.min, total.preferred, room);
    // With 60 left over and 3 shares in total, each share is worth 20.
    const float perShare = total.flexible > 0 ? std::max(room - total.preferred, 0.f) / total.flexible : 0;
    const float used = Lerp(total.min, total.preferred, granted) + perShare * total.flexible;

    // `startOffset` adds the padding itself, so the block is passed without it.
    float start = startOffset(axis, used - padding().along(axis));
    for (UiRect* child : layoutChildren()) {
        const LayoutSizes sizes = sizesOfChild(*child, axis);
        const float size = Lerp(sizes.min, sizes.preferred, granted) + perShare * sizes.flexible;
        placeChild(*child, axis, start, size);
        start += size + _spacing;
    }
}

void LineLayout::arrangeAcross(Axis axis) {
    const float room = uiRect().size()[axis] - padding().along(axis);
    for (UiRect* child : layoutChildren()) {
        const LayoutSizes sizes = sizesOfChild(*child, axis);
        // In a room of 100, a child that prefers 60 gets 60, or 100 if it is flexible; a minimum
        // of 120 wins even though it overflows.
        const float size = std::max(sizes.min, sizes.flexible > 0 ? room : std::min(room, sizes.preferred));
        placeChild(*child, axis, startOffset(axis, size), size);
    }
}

} // namespace dv::engine
