#pragma once

#include "game/figures/separators.h"
#include "game/sorting/sortable.h"

#include <deque>

namespace dv::game {

/// The pieces of a figure, back to front: its segments and whatever lies between them. It lasts for one sort.
class FigureSortingList {
public:
    /// A segment, with the active objects that are authored before and after it.
    void AddAllFrom(const ISeparatorSlotData& slotData);
    /// Something that has no footprint of its own. One that is gone is left out.
    void add(const Handle<Transform>& transform, float depth);
    void add(const Renderer& separatorRenderer, Transform& transform);
    void add(ISortable& sortable) { _pieces.push_back(&sortable); }

    std::span<ISortable* const> pieces() const { return _pieces; }
    /// Gives each its slab, and hands back the next free z. The registry may be null.
    float sort(float zSoFar, int recursionDepth, ObjectResolver* maybeResolver) const;

private:
    std::vector<ISortable*> _pieces;
    std::deque<SortableThing> _standIns;
};

} // namespace dv::game
