#pragma once

#include "core/collections/ordered_set.h"
#include "core/objects/handle.h"

#include <cstddef>

namespace dv::game {

class Draggable;
class InteractableObjectBaseInit;

/// The draggables whose fall may still be under way, and their objects, so that a save need not ask every object of
/// the location whether it is falling.
///
/// A draggable enters whenever it makes a fall tween, which is the only thing that makes it fall; it leaves when it is
/// found lying still or dead. The list may thus hold more than what falls, never less.
class FallingDraggables {
public:
    void enter(Draggable& draggable);
    /// Forgets those that lie still or are gone, and says whether any is left.
    bool prune();
    /// Whether a draggable of this object may be falling. An object whose fall begins meanwhile is known at once.
    bool mayFall(const Handle<InteractableObjectBaseInit>& init) const { return _objects.contains(init); }

private:
    /// Never smaller than this, so that a few falls do not each prune.
    static constexpr std::size_t PRUNE_AT = 64;

    OrderedSet<Handle<Draggable>> _draggables;
    OrderedSet<Handle<InteractableObjectBaseInit>> _objects;
    std::size_t _pruneAt = PRUNE_AT;
};

} // namespace dv::game
