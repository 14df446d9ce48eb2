#pragma once

#include "engine/ui/layout_group.h"

namespace dv::engine {

/// Where the size of a line's children comes from, along one axis.
enum class ChildSize {
    /// They keep the size of their rectangles.
    Own,
    /// They get what they ask for, as far as there is room.
    Preferred,
    /// The same, and they share all the room that is left.
    Fill,
};

/// Puts its children one after another; see `RowLayout` and `ColumnLayout`.
class LineLayout : public LayoutGroup {
public:
    static void describe(TypeBuilder<LineLayout>& type);

    float spacing() const { return _spacing; }
    void setSpacing(float spacing) { _spacing = spacing; }
    void setChildSize(Axis axis, ChildSize size) { (axis == AXIS_X ? _childWidth : _childHeight) = size; }

    LayoutSizes layoutSizes(Axis axis) override;

protected:
    explicit LineLayout(Axis direction) : _direction(direction) {}

    void arrangeChildren(Axis axis) override;

private:
    LayoutSizes sizesOfChild(const UiRect& child, Axis axis) const;
    void arrangeAlong();
    void arrangeAcross(Axis axis);

    Axis _direction;
    float _spacing = 0;
    ChildSize _childWidth = ChildSize::Own;
    ChildSize _childHeight = ChildSize::Own;
};

/// From left to right.
class RowLayout : public LineLayout {
public:
    static void describe(TypeBuilder<RowLayout>& type);
    RowLayout() : LineLayout(AXIS_X) {}
};

/// From top to bottom.
class ColumnLayout : public LineLayout {
public:
    static void describe(TypeBuilder<ColumnLayout>& type);
    ColumnLayout() : LineLayout(AXIS_Y) {}
};

} // namespace dv::engine
