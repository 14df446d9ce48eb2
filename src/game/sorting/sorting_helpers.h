#pragma once

// The rule that gives things their depth. Each is a slab just in front of a running z, and hands on the next free z.
// A smaller z is nearer the viewer.

#include "core/collections/pooled.h"
#include "game/sorting/sortable.h"

namespace dv::game {

class ObjectInFront;

/// Which of some siblings of equal priority ends up furthest back.
enum class SortingType {
    /// The highest.
    YPosition = 0,
    OldestToNewest = 1,
    /// The first, and priorities do not count.
    Index = 2,
    /// The rightmost.
    XPosition = 3,
    YPositionReversed = 4,
    XPositionReversed = 5,
    NewestToOldest = 6,
};

namespace SortingLayers {
constexpr int CHARACTER_SELECTION = 1;
constexpr int ITEMS_IN_CHARACTER_SELECTION = 2;
constexpr int REGULAR_DRAGGED_ITEMS = 3;
} // namespace SortingLayers

namespace SortingHelpers {

using SortingType = game::SortingType;

/// The gap after every slab.
constexpr float DEPTH_PADDING = 0.02f;
constexpr float DEPTH_PADDING_FOR_DRAGGED = 0.5f;
constexpr float DEPTH_PADDING_FOR_CHARACTER_EDITOR = 4;

/// Places one slab. A transform that is gone takes no room.
float SetWorldPosForSorting(const MovableAbstraction& transform, float zSoFar, float depthZ, float centerOffsetZ);
float SortItselfWithoutCheckingForObjGroupStatic(float zSoFar, const MovableAbstraction& transform,
                                                 const SortingData& sortingData);
/// The `zSoFar` that would leave it where it is.
float GetInitialZSoFarForSortingUnconventionallyStatic(const MovableAbstraction& transform,
                                                       const SortingData& sortingData);

/// Negative, zero or positive. A position that is not a number comes before every other.
int ComparePosition(std::uint64_t aHashCode, float aPosition, std::uint64_t bHashCode, float bPosition);

/// Whether, of two siblings, `back` is laid out before `front` and so drawn behind it; each with its place in the
/// list of siblings, by which the orders by age go.
bool IsLaidOutBefore(ISortable& back, std::size_t backIndex, ISortable& front, std::size_t frontIndex,
                     SortingType sortingType);

/// Lays out siblings from back to front, and then the object in front of them. That and the registry may be null.
float SortObjectsV2(std::span<ISortable* const> items, float zSoFar, SortingType sortingType,
                    const ObjectInFront* objectInFront, int recursionDepth, ObjectResolver* maybeResolver);

/// The same for any list. `selector` gives an item's `ISortable*`, or null to leave the item out.
template <std::ranges::range Items, class Selector>
float SortObjectsV2(const Items& items, Selector selector, float zSoFar, SortingType sortingType,
                    const ObjectInFront* objectInFront, int recursionDepth, ObjectResolver* maybeResolver) {
    Pooled<std::vector<ISortable*>> sortables;
    for (const auto& item : items) {
        sortables->push_back(std::invoke(selector, item));
    }
    return SortObjectsV2(*sortables, zSoFar, sortingType, objectInFront, recursionDepth, maybeResolver);
}

} // namespace SortingHelpers
} // namespace dv::game
