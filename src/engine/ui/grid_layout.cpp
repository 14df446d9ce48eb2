/*
 * Children fill lines of cells, and the grid works on one axis at a time: it reports how much room
 * it would like, and places each child on that axis. Both rest on the same count of columns and
 * rows, fixed by the constraint or found from the rectangle's size. A flexible grid's height
 * follows from its present width, so the width has to be settled first.
 */
#include "engine/ui/grid_layout.h"

#include "core/types/type_builder.h"

namespace dv::engine {

namespace {

// Rounds up: seven cells at three per line need (7 - 1) / 3 + 1 = 3 lines. Adding perLine to cells
// first could overflow, since perLine may be the largest int.
int linesFor(int cells, int perLine) {
    return cells <= 0 ? 0 : (cells - 1) / perLine + 1;
}

} // namespace

void GridLayout::describe(TypeBuilder<GridLayout>& type) {
    type.base<LayoutGroup>();
    type.field("cellSize", &GridLayout::_cellSize);
    type.field("spacing", &GridLayout::_spacing);
    type.field("startCorner", &GridLayout::_startCorner);
    type.field("flow", &GridLayout::_flow);
    type.field("constraint", &GridLayout::_constraint);
    type.field("count", &GridLayout::_count);
}

void GridLayout::setStart(GridCorner corner, GridFlow flow) {
    _startCorner = corner;
    _flow = flow;
}

void GridLayout::setConstraint(GridConstraint constraint, int count) {
    _constraint = constraint;
    _count = count;
}

// There is one gap fewer than there are cells: three of 100 with a spacing of 10 take 3 * 110 - 10
// = 320.
float GridLayout::lengthOf(Axis axis, int cells) const {
    return cells <= 0 ? 0 : static_cast<float>(cells) * (_cellSize[axis] + _spacing[axis]) - _spacing[axis];
}

// One spacing is added to the room because the last cell needs none after it: 320 with a pitch of
// 110 gives 330 / 110 = 3.
int GridLayout::cellsThatFit(Axis axis) const {
    const float pitch = _cellSize[axis] + _spacing[axis];
    if (pitch <= 0) {
        return std::numeric_limits<int>::max();
    }
    // The thousandth forgives a rectangle that is an exact fit but for rounding.
    const float cells = (uiRect().size()[axis] - padding().along(axis) + _spacing[axis] + 0.001f) / pitch;
    // At least one, as the result is used as a divisor.
    return std::isinf(cells) ? 1 : std::max(1, FloorToInt(cells));
}

Vector2Int GridLayout::capacityFor(int cellCount) const {
    const int count = std::max(_count, 1);
    const int lines = std::max(linesFor(cellCount, count), 1);
    if (_constraint == GridConstraint::Flexible) {
        return {cellsThatFit(AXIS_X), cellsThatFit(AXIS_Y)};
    }
    // Seven children with a count of 2 make four lines: two columns by four rows, or four columns
    // by two rows.
    return _constraint == GridConstraint::Columns ? Vector2Int(count, lines) : Vector2Int(lines, count);
}

LayoutSizes GridLayout::layoutSizes(Axis axis) {
    const int cellCount = static_cast<int>(layoutChildren().size());
    const auto room = [&](int cells) { return padding().along(axis) + lengthOf(axis, cells); };
    if (_constraint != GridConstraint::Flexible) {
        const float size = room(capacityFor(cellCount)[axis]);
        return {size, size};
    }
    // A flexible grid would like to be square, and is as high as its width makes it.
    if (axis == AXIS_X) {
        // Ten children prefer ceil(sqrt(10)) = 4 cells of width, with one cell as the minimum.
        return {room(1), room(CeilToInt(std::sqrt(static_cast<float>(cellCount))))};
    }
    const float height = room(linesFor(cellCount, cellsThatFit(AXIS_X)));
    return {height, height};
}

void GridLayout::arrangeChildren(Axis axis) {
    const std::vector<UiRect*> children = layoutChildren();
    const int cellCount = static_cast<int>(children.size());
    if (cellCount == 0) {
        return;
    }
    const Axis along = _flow == GridFlow::Rows ? AXIS_X : AXIS_Y;
    const Axis across = _flow == GridFlow::Rows ? AXIS_Y : AXIS_X;
    const Vector2Int capacity = capacityFor(cellCount);
    const int perLine = capacity[along];
    Vector2Int block;
    block[along] = std::min(perLine, cellCount);
    // Filling by columns can use fewer columns than are fixed: five children in four columns have
    // two rows, so two per line and only three lines.
    block[across] = std::min(capacity[across], linesFor(cellCount, perLine));

    const int lastLine = (cellCount - 1) / perLine;
    Vector2Int lastBlock = block;
    if (alignsLastLineAlone()) {
        lastBlock[along] = cellCount - lastLine * perLine;
    }
    const bool isReversed = axis == AXIS_X
                                ? _startCorner == GridCorner::TopRight || _startCorner == GridCorner::BottomRight
                                : _startCorner == GridCorner::BottomLeft || _startCorner == GridCorner::BottomRight;

    for (int index = 0; index < cellCount; ++index) {
        const int line = index / perLine;
        const int cells = (line == lastLine ? lastBlock : block)[axis];
        const int counted = axis == along ? index % perLine : line;
        // A short last line that starts from the right or the bottom counts back from its own end, not from that of
        // the full lines: counted from theirs, its cells would lie beyond its own block, out past the grid's edge.
        const int cell = isReversed ? cells - 1 - counted : counted;
        const float start =
            startOffset(axis, lengthOf(axis, cells)) + static_cast<float>(cell) * (_cellSize[axis] + _spacing[axis]);
        placeChild(*children[index], axis, start, _cellSize[axis]);
    }
}

} // namespace dv::engine
