/*
 * Turns boxes in the view into bits of a 64 by 32 grid, one word to a row, so that an overlap test
 * is a few ANDs. A patch is worked out once from its box and can then be both tested and added;
 * adding only ever sets bits.
 */
#include "engine/render/coverage.h"

#include "engine/render/drawable.h"

namespace dv::engine {
namespace {

/// Not-a-number gives the first cell.
int cellAt(float position, float viewMin, float viewMax, int cells) {
    const float cell = (position - viewMin) / (viewMax - viewMin) * static_cast<float>(cells);
    // Clamped while still a float, since casting one too large for an int is undefined. A position
    // right on the view's far edge gives `cells` and so falls in the last cell.
    return cell > 0 ? static_cast<int>(std::min(cell, static_cast<float>(cells - 1))) : 0;
}

} // namespace

Coverage::Patch::Patch(const View& view, Vector2 min, Vector2 max)
    : firstRow(cellAt(min.y, view.min.y, view.max.y, ROWS)), lastRow(cellAt(max.y, view.min.y, view.max.y, ROWS)) {
    constexpr std::uint64_t ALL = ~std::uint64_t(0);
    // Both end cells count: cells 2 to 4 give bits 2, 3 and 4. Neither shift exceeds 63, as a
    // shift by 64 would be undefined.
    columns = ALL << cellAt(min.x, view.min.x, view.max.x, COLUMNS) &
              ALL >> (COLUMNS - 1 - cellAt(max.x, view.min.x, view.max.x, COLUMNS));
}

void Coverage::add(const Patch& patch) {
    for (int row = patch.firstRow; row <= patch.lastRow; ++row) {
        _rows[row] |= patch.columns;
    }
}

bool Coverage::overlaps(const Patch& patch) const {
    for (int row = patch.firstRow; row <= patch.lastRow; ++row) {
        if (_rows[row] & patch.columns) {
            return true;
        }
    }
    return false;
}

bool Coverage::overlaps(const Coverage& other) const {
    for (int row = 0; row < ROWS; ++row) {
        if (_rows[row] & other._rows[row]) {
            return true;
        }
    }
    return false;
}

void Coverage::add(const Coverage& other) {
    for (int row = 0; row < ROWS; ++row) {
        _rows[row] |= other._rows[row];
    }
}

} // namespace dv::engine
