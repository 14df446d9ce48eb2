/*
 * Turns an order among siblings into z values. SortObjectsV2 ranks the siblings, sorts them from
 * back to front and passes a running z through them: each SortItself places its thing and returns
 * the next free z, which the next one starts from. A sortable with a group of its own hands the
 * call to that group one level deeper, and the depth count stops a descent that goes too far.
 * IsLaidOutBefore compares with the same ranking, so it can answer for two siblings without moving
 * either.
 */
#include "game/sorting/sorting_helpers.h"

#include "core/values/unmatched_case.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/object_group_interface.h"

namespace dv::game {
namespace {

// SortObjectsV2 and ISortable::SortItself each add one, so a single nested group can use up more
// than one level.
constexpr int MAX_RECURSION_DEPTH = 120;

/// A sibling with what it is ordered by, worked out once.
struct Ranked {
    ISortable* sortable;
    int priority;
    float position;
    // The hash code in the orders by position, the place among the siblings in the orders by age
    // and by Index.
    std::uint64_t tieBreaker;
};

Ranked rank(ISortable& sortable, SortingType type, std::size_t index) {
    switch (type) {
    case SortingType::YPosition:
    case SortingType::YPositionReversed:
        return {&sortable, sortable.sortingPriority(), sortable.sortingPosition().worldPos().y, sortable.hashCode()};
    case SortingType::XPosition:
    case SortingType::XPositionReversed:
        return {&sortable, sortable.sortingPriority(), sortable.sortingPosition().worldPos().x, sortable.hashCode()};
    case SortingType::OldestToNewest:
    case SortingType::NewestToOldest:
        // With equal positions, the index alone decides between siblings of equal priority.
        return {&sortable, sortable.sortingPriority(), 0, index};
    case SortingType::Index:
        return {&sortable, 0, 0, index};
    }
    throw UnmatchedCase(type);
}

/// Objects that stand level are told apart by their ids. A hash code lasts for one visit only, so with it two that
/// overlap could have changed places by the next.
int compareRanks(const Ranked& a, const Ranked& b, SortingType type) {
    const bool isByIndex =
        type == SortingType::OldestToNewest || type == SortingType::NewestToOldest || type == SortingType::Index;
    // Two positions that are NaN are not equal here, so they skip the ids and are told apart by
    // hash code.
    if (!isByIndex && a.position == b.position) {
        const auto* first = dynamic_cast<const InteractableObjectBaseInit*>(a.sortable);
        const auto* second = dynamic_cast<const InteractableObjectBaseInit*>(b.sortable);
        // Where just one of the two is such an object, it counts as the greater. Settling this
        // before ids and hash codes keeps a mixed set of siblings free of cycles, which the sort
        // could not handle.
        if (!first != !second) {
            return first ? 1 : -1;
        }
        if (first && first->objectId() != second->objectId()) {
            return first->objectId() < second->objectId() ? -1 : 1;
        }
    }
    return SortingHelpers::ComparePosition(a.tieBreaker, a.position, b.tieBreaker, b.position);
}

bool isDescending(SortingType type) {
    return type == SortingType::YPosition || type == SortingType::XPosition || type == SortingType::NewestToOldest;
}

// The lower priority goes further back whatever the sorting type; only the comparison within a
// priority is turned round. With YPosition, y 3 against y 1 compares as 1, times -1 gives -1, so y
// 3 is laid out first. Equal ranks give false, as the sort requires.
bool isRankedBefore(const Ranked& a, const Ranked& b, SortingType type) {
    return a.priority != b.priority ? a.priority < b.priority
                                    : (isDescending(type) ? -1 : 1) * compareRanks(a, b, type) < 0;
}

} // namespace

float ISortable::getInitialZSoFarForSortingUnconventionally() const {
    return SortingHelpers::GetInitialZSoFarForSortingUnconventionallyStatic(getTransform(), currentSortingData());
}

float ISortable::SortItself(int recursionDepth, float zSoFar) {
    // Returning the z unchanged means that the thing stays where it is and takes no room, while
    // its siblings are still laid out.
    if (recursionDepth > MAX_RECURSION_DEPTH) {
        Log::Error("Recursion depth exceeded in SortItselfV2 method. object=" + getTransform().ToString(),
                   getTransform().component());
        return zSoFar;
    }
    const Handle<IObjectGroup> group = ownObjectGroup();
    return group ? group->SortItself(recursionDepth + 1, zSoFar) : SortItselfWithoutCheckingForObjGroup(zSoFar);
}

float ISortable::SortItselfWithoutCheckingForObjGroup(float zSoFar) {
    return SortingHelpers::SortItselfWithoutCheckingForObjGroupStatic(zSoFar, getTransform(), currentSortingData());
}

std::uint64_t SortableThing::hashCode() const {
    return _transform.unsafeGetTransform().serial();
}

// The back face of the slab is put at zSoFar. From 10, with depth 2 and centre offset 0.5, the
// transform goes to 8.5, the slab reaches from 10 to 8, and 7.98 is returned.
float SortingHelpers::SetWorldPosForSorting(const MovableAbstraction& transform, float zSoFar, float depthZ,
                                            float centerOffsetZ) {
    if (!transform) {
        return zSoFar;
    }
    if (depthZ < 0) {
        Log::Error(format("DepthZ is negative in SetWorldPosForSorting method. transform={}, depthZ={}",
                          transform.ToString(), depthZ),
                   transform.component());
    }
    // Most things keep their depth from one sort to the next, and a move would wake their colliders.
    if (const float z = zSoFar - centerOffsetZ - depthZ * 0.5f; z != transform.z()) {
        // Only z is written, so that rounding cannot make a thing under a scaled parent creep.
        Vector3 local = transform.localPosition();
        const Transform* parent = transform.parent();
        // The whole world point is converted, since under a turned parent the local z can depend
        // on x and y as well.
        local.z = parent ? parent->inverseTransformPoint(Vector3(transform.position2D(), z)).z : z;
        transform.SetLocalPosition(local);
    }
    return zSoFar - depthZ - DEPTH_PADDING;
}

float SortingHelpers::SortItselfWithoutCheckingForObjGroupStatic(float zSoFar, const MovableAbstraction& transform,
                                                                 const SortingData& sortingData) {
    return SetWorldPosForSorting(transform, zSoFar, sortingData.depth(), sortingData.localCollisionCenterOffset().z);
}

float SortingHelpers::GetInitialZSoFarForSortingUnconventionallyStatic(const MovableAbstraction& transform,
                                                                       const SortingData& sortingData) {
    // Solves the placing formula of SetWorldPosForSorting for zSoFar: a transform at 8.5 with
    // offset 0.5 and depth 2 gives back 10.
    return transform.z() + sortingData.localCollisionCenterOffset().z + sortingData.depth() * 0.5f;
}

int SortingHelpers::ComparePosition(std::uint64_t aHashCode, float aPosition, std::uint64_t bHashCode,
                                    float bPosition) {
    // The leading flag puts NaN first, and the 0 in its place keeps the tuples comparable, so that
    // two NaNs fall through to their hash codes.
    const auto key = [](float position, std::uint64_t hashCode) {
        return std::tuple(!std::isnan(position), std::isnan(position) ? 0 : position, hashCode);
    };
    const auto order = key(aPosition, aHashCode) <=> key(bPosition, bHashCode);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The indices matter only by which is the smaller, and only in the orders by age and by Index.
bool SortingHelpers::IsLaidOutBefore(ISortable& back, std::size_t backIndex, ISortable& front, std::size_t frontIndex,
                                     SortingType sortingType) {
    return isRankedBefore(rank(back, sortingType, backIndex), rank(front, sortingType, frontIndex), sortingType);
}

float SortingHelpers::SortObjectsV2(std::span<ISortable* const> items, float zSoFar, SortingType sortingType,
                                    const ObjectInFront* objectInFront, int recursionDepth,
                                    ObjectResolver* maybeResolver) {
    Pooled<std::vector<Ranked>> siblings;
    for (ISortable* item : items) {
        if (item && !item->doNotSort()) {
            // The size before the insertion serves as the index, so items left out do not count
            // but the order of the rest is kept.
            siblings->push_back(rank(*item, sortingType, siblings->size()));
        }
    }
    std::ranges::sort(*siblings,
                      [sortingType](const Ranked& a, const Ranked& b) { return isRankedBefore(a, b, sortingType); });
    for (const Ranked& sibling : *siblings) {
        zSoFar = sibling.sortable->SortItself(recursionDepth + 1, zSoFar);
    }
    if (!objectInFront) {
        return zSoFar;
    }
    // Without a resolved object, the bare transform is placed by its own depth, centred on its
    // pivot.
    const Handle<InteractableObjectBaseInit> front = objectInFront->GetObject(maybeResolver);
    return front ? front->SortItself(recursionDepth + 1, zSoFar)
                 : SetWorldPosForSorting(objectInFront->transform(), zSoFar, objectInFront->objectDepth(), 0);
}

} // namespace dv::game
