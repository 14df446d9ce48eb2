#pragma once

#include "game/objects/sorting_data.h"
#include "game/sorting/sorting_position.h"
#include "kit/transforms/movable_abstraction.h"

namespace dv::game {

/// Something with a place in the draw order. Each takes a slab of depth just in front of `zSoFar` and hands back the
/// next free z, which is smaller.
class ISortable {
public:
    virtual ~ISortable() = default;

    virtual bool doNotSort() const { return false; }
    /// A lower priority ends up further back, wherever it stands.
    virtual int sortingPriority() const { return 0; }
    virtual SortingPosition sortingPosition() const { return {}; }
    virtual const MovableAbstraction& getTransform() const = 0;
    virtual const SortingData& currentSortingData() const = 0;
    /// The group that lays out this thing together with what it holds, if it has one.
    virtual Handle<IObjectGroup> ownObjectGroup() const { return {}; }
    /// Breaks ties between equal positions, the same way in every sort.
    virtual std::uint64_t hashCode() const = 0;

    /// The `zSoFar` that would leave it where it is, for re-sorting one stack without the whole scene.
    float getInitialZSoFarForSortingUnconventionally() const;
    virtual float SortItself(int recursionDepth, float zSoFar);
    float SortItselfWithoutCheckingForObjGroup(float zSoFar);
};

/// A property whose object is drawn in two layers with something else between them, as a lift's opening is, with the
/// cabin that stands in it between the shade of its shaft and its doors. Its object's sort hands over to it.
class ISortsBetweenItsLayers {
public:
    virtual ~ISortsBetweenItsLayers() = default;
    /// Places the object's layers, and what goes between them, in front of `zSoFar`; gives the next free z.
    virtual float SortLayers(int recursionDepth, float zSoFar) = 0;
};

/// The lightest sortable: a transform with a footprint.
class SortableThing final : public ISortable {
public:
    SortableThing(MovableAbstraction transform, SortingData sortingData)
        : _transform(std::move(transform)), _sortingData(std::move(sortingData)) {}

    const MovableAbstraction& getTransform() const override { return _transform; }
    const SortingData& currentSortingData() const override { return _sortingData; }
    std::uint64_t hashCode() const override;

private:
    MovableAbstraction _transform;
    SortingData _sortingData;
};

} // namespace dv::game
