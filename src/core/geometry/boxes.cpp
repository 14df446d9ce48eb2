/*
 * Measures what a set of rectangles leaves free of a box. The area comes from a sweep: the covers
 * are clipped to the box, their vertical sides cut it into columns, and the joined y stretches of
 * each column are added up. The other two questions rest on `reachesInto`, whose strict
 * comparisons let neighbours touch.
 */
#include "core/geometry/boxes.h"

#include "core/collections/pooled.h"

#include <algorithm>

namespace dv {
namespace {

bool reachesInto(const MinMaxVector2& cover, const MinMaxVector2& patch) {
    return cover.min.x < patch.max.x && cover.max.x > patch.min.x && cover.min.y < patch.max.y &&
           cover.max.y > patch.min.y;
}

} // namespace

float UncoveredShare(const MinMaxVector2& box, std::span<const MinMaxVector2> covers) {
    const Vector2 size = box.max - box.min;
    // Also keeps the division at the end from being by zero.
    if (size.x <= 0 || size.y <= 0) {
        return 1;
    }
    Pooled<std::vector<MinMaxVector2>> clipped;
    Pooled<std::vector<float>> edges;
    edges->push_back(box.min.x);
    edges->push_back(box.max.x);
    for (const MinMaxVector2& cover : covers) {
        // Clipping a cover that lies outside the box would give an inverted rectangle.
        if (reachesInto(cover, box)) {
            const MinMaxVector2& part =
                clipped->emplace_back(glm::max(cover.min, box.min), glm::min(cover.max, box.max));
            edges->push_back(part.min.x);
            edges->push_back(part.max.x);
        }
    }
    if (clipped->empty()) {
        return 1;
    }
    std::ranges::sort(*edges);
    // Column by column between the covers' sides, the covered stretches of each column, joined where they overlap.
    Pooled<std::vector<MinMaxFloat>> stretches;
    float covered = 0;
    for (std::size_t i = 1; i < edges->size(); ++i) {
        const float left = (*edges)[i - 1];
        const float right = (*edges)[i];
        // Covers that share a side give the same edge twice, and so a column without width.
        if (right <= left) {
            continue;
        }
        stretches->clear();
        for (const MinMaxVector2& part : *clipped) {
            // No part has a side strictly inside a column, so it spans the column wholly or not at
            // all. The exact comparison works because the edges are copies of these same values.
            if (part.min.x <= left && part.max.x >= right) {
                stretches->push_back({part.min.y, part.max.y});
            }
        }
        // The order by lower end lets one running `reached` stand for all earlier stretches. With
        // the box starting at 0, the stretches 0..4, 2..6 and 3..5 add 4, 2 and 0, a height of 6.
        std::ranges::sort(*stretches, {}, &MinMaxFloat::min);
        float height = 0;
        float reached = box.min.y;
        for (const MinMaxFloat& stretch : *stretches) {
            height += std::max(stretch.max - std::max(stretch.min, reached), 0.f);
            reached = std::max(reached, stretch.max);
        }
        covered += (right - left) * height;
    }
    // Rounding could carry the result slightly past either end.
    return std::clamp(1 - covered / (size.x * size.y), 0.f, 1.f);
}

bool IsUncovered(const MinMaxVector2& patch, std::span<const MinMaxVector2> covers) {
    return std::ranges::none_of(covers, [&](const MinMaxVector2& cover) { return reachesInto(cover, patch); });
}

bool HasUncoveredSquare(const MinMaxVector2& box, std::span<const MinMaxVector2> covers, float side) {
    if (box.max.x - box.min.x < side || box.max.y - box.min.y < side) {
        return false;
    }
    // A free square can be slid left until it meets the box's side or a cover, and down likewise, so it is enough to
    // try the squares whose left side and bottom lie on those.
    Pooled<std::vector<float>> lefts;
    Pooled<std::vector<float>> bottoms;
    lefts->push_back(box.min.x);
    bottoms->push_back(box.min.y);
    for (const MinMaxVector2& cover : covers) {
        // A left side counts only if the square still fits to its right: in a box of 0..10 with a
        // side of 4, a cover ending at 6 gives a candidate and one ending at 7 does not.
        if (cover.max.x >= box.min.x && cover.max.x + side <= box.max.x) {
            lefts->push_back(cover.max.x);
        }
        if (cover.max.y >= box.min.y && cover.max.y + side <= box.max.y) {
            bottoms->push_back(cover.max.y);
        }
    }
    for (const float left : *lefts) {
        // The left side and the bottom may come from different covers, so every pair is tried.
        for (const float bottom : *bottoms) {
            if (IsUncovered({{left, bottom}, {left + side, bottom + side}}, covers)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace dv
