#pragma once

#include "engine/ui/layout.h"

namespace dv::engine {

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct Padding {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    /// One number for all sides, or `[left, top, right, bottom]`.
    static Padding fromJson(const Json& json);

    /// Both sides together.
    float along(Axis axis) const { return axis == AXIS_X ? left + right : top + bottom; }
    /// The left or the top side.
    float before(Axis axis) const { return axis == AXIS_X ? left : top; }

    bool operator==(const Padding&) const = default;
};

/// The base of components that place their object's children.
///
/// It moves them only when the arrangement comes out differently from the last one, so in between a tween may play
/// with a child.
class LayoutGroup : public UiComponent, public LayoutSource, public LayoutController {
public:
    static void describe(TypeBuilder<LayoutGroup>& type);

    const Padding& padding() const { return _padding; }
    void setPadding(const Padding& padding) { _padding = padding; }
    Alignment alignment() const { return _alignment; }
    void setAlignment(Alignment alignment) { _alignment = alignment; }

    void arrange(Axis axis) final;
    void forgetArrangement() final;

protected:
    void onWake() override { uiRect(); }

    /// Calls `placeChild` for each child that it has a place for. It may place along both axes in either pass.
    virtual void arrangeChildren(Axis axis) = 0;

    /// The active children that have a rectangle and are not ignored, in order.
    std::vector<UiRect*> layoutChildren() const;
    /// Where the alignment puts a block in spare room: 0 at the left or top, 1 at the right or bottom.
    float alignmentAlong(Axis axis) const;
    /// How far from the left or top edge a block of that size starts, given the padding and the alignment.
    float startOffset(Axis axis, float blockSize) const;
    /// `start` counts from the left or top edge. The child is anchored to the top left corner.
    void placeChild(UiRect& child, Axis axis, float start, float size);

private:
    struct Placement {
        Handle<UiRect> child;
        Axis axis;
        float start;
        float size;
        float pivot;

        bool operator==(const Placement&) const = default;
    };

    Padding _padding;
    Alignment _alignment = Alignment::TopLeft;

    std::vector<Placement> _planned;
    std::array<std::vector<Placement>, 2> _applied;
};

} // namespace dv::engine
