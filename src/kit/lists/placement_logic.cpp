/*
 * Three ways to turn entry sizes into rectangles: `SimplePlacement` fills line after line,
 * `PackRects` gathers rows and spreads their members, and `Masonry` stacks entries in lanes of
 * equal width. Each `Place` writes the rectangles into the shared records, appends the entries it
 * placed to `placed`, and returns the content's length with paddings. The pointers in `placed`
 * lead into the caller's `items`, which must outlive them.
 */
#include "kit/lists/placement_logic.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"

namespace dv::kit {

namespace {

/// `along` and `across` count from the paddings.
Rect rectAt(const PlacementSpace& space, float along, float across, Vector2 size) {
    Vector2 corner = space.paddingBefore;
    // Indexing by axis lets the same code serve both scroll directions.
    corner[space.along] += along;
    corner[space.across()] += across;
    return {corner.x, corner.y, size.x, size.y};
}

float withPaddings(const PlacementSpace& space, float length) {
    return length + (space.paddingBefore[space.along] + space.paddingAfter[space.along]);
}

/// None if no entry has a width of its own.
Option<float> laneWidthFor(std::span<const DynamicLayoutItem> items, Axis across) {
    constexpr float NONE = std::numeric_limits<float>::max();
    float narrowest = NONE;
    for (const auto& [entry, record] : items) {
        // Zero, infinite and NaN widths are passed over, and so are stretched entries, since they
        // take the whole breadth instead of a width of their own.
        if (const float width = entry->rectSize()[across]; std::isnormal(width) && !entry->extendsAlong(across)) {
            narrowest = std::min(narrowest, width);
        }
    }
    return narrowest > 0 && narrowest < NONE ? Some(narrowest) : None;
}

std::size_t laneCount(float wholeLanes) {
    // A sliver of an entry must not ask for more lanes than there is memory for.
    constexpr float MOST_LANES = 1 << 16;
    // The finite check comes first because converting NaN or infinity to an integer is undefined.
    // The clamp gives at least one lane, so 0.4 becomes 1.
    return std::isfinite(wholeLanes) ? static_cast<std::size_t>(Clamp(wholeLanes, 1, MOST_LANES)) : 1;
}

} // namespace

// Example with 100 available, a spacing of 10 and three entries 40 wide: the first lies at 0 and
// the second at 50. For the third, 100 is filled and 40 more do not fit, so it starts the next
// line.
float SimplePlacement::Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                             std::vector<const DynamicLayoutItem*>& placed) const {
    const Axis across = space.across();
    float lineStart = 0;
    float lineDepth = 0;
    float filled = 0;
    const auto closeLine = [&] {
        lineStart += lineDepth + space.spacing[space.along];
        lineDepth = filled = 0;
    };

    for (const DynamicLayoutItem& item : items) {
        const auto& [entry, record] = item;
        placed.push_back(&item);
        Vector2 size = entry->rectSize();
        if (filled > 0) {
            filled += space.spacing[across];
        }
        // A stretched entry gets a line to itself: the open line is closed before it and its own
        // right after.
        if (entry->extendsAlong(across)) {
            if (filled > 0) {
                closeLine();
            }
            size[across] = space.available[across];
            record->rect = rectAt(space, lineStart, filled, size);
            lineDepth = size[space.along];
            closeLine();
        } else {
            if (filled + size[across] > space.available[across]) {
                closeLine();
            }
            record->rect = rectAt(space, lineStart, filled, size);
            // The deepest entry decides where the next line starts.
            lineDepth = std::max(lineDepth, size[space.along]);
            filled += size[across];
        }
    }
    return withPaddings(space, lineStart + lineDepth);
}

struct PackRects::Row {
    struct Member {
        const DynamicLayoutItem* item;
        Vector2 size;
    };

    std::vector<Member> members;
    /// With the spacing between the members.
    Vector2 size;
};

void PackRects::describe(TypeBuilder<PackRects>& type) {
    type.field("_changeOrderToBestFitItems", &PackRects::_changeOrderToBestFitItems);
    type.field("_centeringType", &PackRects::_centeringType);
}

float PackRects::Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                       std::vector<const DynamicLayoutItem*>& placed) const {
    if (space.along == AXIS_X) {
        Log::Error("PackRects placement logic is not implemented yet.");
        return 0;
    }
    float y = space.paddingBefore.y;
    // The end of the last row, without the spacing that follows it. With paddings of 10 and 5,
    // rows of 40 and 30 and a spacing of 8, the rows end at 50 and 88, and the length is 93.
    float bottom = 0;
    for (const Row& row : formRows(space, items)) {
        const Gaps gaps = gapsOf(row, space);
        float x = space.paddingBefore.x + gaps.before;
        for (const auto& [item, size] : row.members) {
            // A lower member is centred in its row: 20 high in a row of 40 is moved down by 10.
            item->second->rect = {x, y + (row.size.y - size.y) * 0.5f, std::min(space.available.x, size.x), size.y};
            placed.push_back(item);
            x += gaps.between + size.x;
        }
        y += row.size.y;
        bottom = std::max(bottom, y);
        y += space.spacing.y;
    }
    return bottom + space.paddingAfter.y;
}

std::vector<PackRects::Row> PackRects::formRows(const PlacementSpace& space,
                                                std::span<const DynamicLayoutItem> items) const {
    std::vector<Row> rows;
    for (const DynamicLayoutItem& item : items) {
        const Vector2 size = item.first->rectSize();
        const auto growthOf = [&](const Row& row) { return std::max(0.f, size.y - row.size.y); };

        Row* best = nullptr;
        // With the flag every row is a candidate, so a later entry may fill a gap further up;
        // without it only the last row is, which keeps the order. The test for no rows is needed
        // because `last(1)` of an empty span is undefined.
        for (Row& row : std::span(rows).last(_changeOrderToBestFitItems || rows.empty() ? rows.size() : 1)) {
            const bool fits = row.size.x + size.x + space.spacing.x <= space.available.x;
            // Picks the row that would grow least in height, and the earliest on a tie. An entry
            // 40 high prefers a row of 40 to one of 20, which would grow by 20.
            if (fits && (!best || growthOf(row) < growthOf(*best))) {
                best = &row;
            }
        }
        if (best) {
            best->members.push_back({&item, size});
            best->size = {best->size.x + (size.x + space.spacing.x), std::max(best->size.y, size.y)};
        } else {
            // Reached without a fit test, so an entry wider than the space still gets a row. The
            // first member brings no spacing, so a row of three counts two.
            rows.push_back({{{&item, size}}, size});
        }
    }
    return rows;
}

PackRects::Gaps PackRects::gapsOf(const Row& row, const PlacementSpace& space) const {
    float taken = 0;
    for (const Row::Member& member : row.members) {
        taken += member.size.x;
    }
    // What the members leave free, spacing not deducted. With 100 available and two members of 30
    // it is 40: the first case gives gaps of 13.3 throughout, the second 0 before and 40 between,
    // and the third, with a spacing of 10, 15 before and 10 between.
    const float spare = space.available.x - taken;
    const auto count = static_cast<float>(row.members.size());
    switch (_centeringType) {
    case CenteringType::UseEqualSpacingBetweenBeforeAndAfterAllItems:
        return {spare / (count + 1), spare / (count + 1)};
    case CenteringType::UseEqualSpacingBetweenItemsOnly:
        // A single member has no gap between, and the test avoids a division by zero.
        return {0, count > 1 ? spare / (count - 1) : 0};
    case CenteringType::UseActualSpacingXForItemsBetweenButUseEqualSpacingForFirstAndLastItemToEdges:
        return {(spare - space.spacing.x * (count - 1)) * 0.5f, space.spacing.x};
    }
    throw UnmatchedCase(_centeringType);
}

float Masonry::Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                     std::vector<const DynamicLayoutItem*>& placed) const {
    const Axis across = space.across();
    const Option<float> laneWidth = laneWidthFor(items, across);
    const float pitch = laneWidth ? *laneWidth + space.spacing[across] : 0;
    // Lanes need one spacing fewer than their number, so one is added to the space before
    // dividing: 320 available, a lane of 100 and a spacing of 10 give 330 / 110, which is 3 lanes.
    std::vector<float> fills(
        laneWidth ? laneCount(std::floor((space.available[across] + space.spacing[across]) / pitch)) : 1);

    for (const DynamicLayoutItem& item : items) {
        const auto& [entry, record] = item;
        Vector2 size = entry->rectSize();
        if (!std::isnormal(size[across])) {
            // An entry skipped here is missing from `placed` and keeps the rectangle it had.
            continue;
        }
        placed.push_back(&item);

        // All lanes, which holds for stretched entries and when there is no lane width. Otherwise
        // the width is rounded up to lanes, so 150 over lanes of 100 takes 2.
        std::size_t span = fills.size();
        if (entry->extendsAlong(across)) {
            size[across] = space.available[across];
        } else if (laneWidth) {
            span = std::min(span, laneCount(std::ceil(size[across] / *laneWidth)));
        }
        const auto lanesFrom = [&](std::size_t lane) { return std::span(fills).subspan(lane, span); };

        std::size_t chosen = 0;
        // An entry can start no higher than the fullest lane it covers. With fills of 50, 20 and
        // 30 and a span of 2, lane 0 gives 50 and lane 1 gives 30, so lane 1 is chosen; on a tie
        // the first lane stays.
        float level = std::ranges::max(lanesFrom(0));
        for (std::size_t lane = 1; lane + span <= fills.size(); ++lane) {
            if (const float here = std::ranges::max(lanesFrom(lane)); here < level) {
                chosen = lane;
                level = here;
            }
        }
        const float start = level > 0 ? level + space.spacing[space.along] : 0;
        record->rect = rectAt(space, start, static_cast<float>(chosen) * pitch, size);
        // Every covered lane is raised to the entry's end, and gaps above it are not filled later.
        // Continuing the example with a spacing of 10 and a size of 60, the entry starts at 40 and
        // the fills become 50, 100 and 100.
        std::ranges::fill(lanesFrom(chosen), start + size[space.along]);
    }
    return withPaddings(space, std::ranges::max(fills));
}

} // namespace dv::kit
