#pragma once

#include "engine/ui/layout_group.h"

namespace dv::engine {

enum class GridCorner { TopLeft, TopRight, BottomLeft, BottomRight };
/// Whether a row or a column is filled before the next is begun.
enum class GridFlow { Rows, Columns };
/// What `count` fixes. A flexible grid takes as many cells as fit.
enum class GridConstraint { Flexible, Columns, Rows };

/// Puts its children into equal cells.
class GridLayout : public LayoutGroup {
public:
    static void describe(TypeBuilder<GridLayout>& type);

    Vector2 cellSize() const { return _cellSize; }
    void setCellSize(Vector2 size) { _cellSize = size; }
    Vector2 spacing() const { return _spacing; }
    void setSpacing(Vector2 spacing) { _spacing = spacing; }
    void setStart(GridCorner corner, GridFlow flow);
    /// A count below 1 is taken as 1.
    void setConstraint(GridConstraint constraint, int count);

    LayoutSizes layoutSizes(Axis axis) override;

protected:
    void arrangeChildren(Axis axis) override;

    /// Whether a last line that is not full is aligned as a block of its own. Otherwise it starts where the others do.
    virtual bool alignsLastLineAlone() const { return false; }

private:
    /// The columns and rows that there is room for.
    Vector2Int capacityFor(int cellCount) const;
    int cellsThatFit(Axis axis) const;
    float lengthOf(Axis axis, int cells) const;

    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    GridCorner _startCorner = GridCorner::TopLeft;
    GridFlow _flow = GridFlow::Rows;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _count = 2;
};

} // namespace dv::engine
