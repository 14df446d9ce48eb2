#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>

namespace dv::engine {

struct View;

/// Which cells of a coarse grid over the view something touches. It may see an overlap where there is none, but never
/// misses one.
class Coverage {
public:
    /// A rectangle of cells.
    struct Patch {
        /// Around the box from `min` to `max`. What lies outside the view counts as being on its edge.
        Patch(const View& view, Vector2 min, Vector2 max);

        std::uint64_t columns;
        int firstRow;
        int lastRow;
    };

    void add(const Patch& patch);
    bool overlaps(const Patch& patch) const;
    bool overlaps(const Coverage& other) const;
    /// Takes in the cells of another.
    void add(const Coverage& other);

private:
    static constexpr int COLUMNS = 64;
    static constexpr int ROWS = 32;

    /// One bit for each column.
    std::array<std::uint64_t, ROWS> _rows{};
};

} // namespace dv::engine
