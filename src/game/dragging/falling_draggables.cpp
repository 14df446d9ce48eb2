/*
 * Keeps the list of draggables that may be falling, together with their objects. Enter adds to
 * both and prune rebuilds the objects from what still falls.
 */
#include "game/dragging/falling_draggables.h"

#include "game/dragging/draggable.h"
#include "game/objects/interactable_object.h"

#include <algorithm>
#include <vector>

namespace dv::game {

void FallingDraggables::enter(Draggable& draggable) {
    if (!draggable.hasOwner()) {
        return;
    }
    // Bounds the list in a long session between saves.
    if (_draggables.size() >= _pruneAt) {
        // Pruning comes before the insertion, so the newcomer can't be dropped. If 50 remain, the
        // next prune is at 100; if 10 remain, at 64.
        prune();
        _pruneAt = std::max(PRUNE_AT, 2 * _draggables.size());
    }
    _draggables.insert(Handle(draggable));
    _objects.insert(draggable.maybeOwner());
}

bool FallingDraggables::prune() {
    // Gathered first, because erasing from the set while looping over it could break the loop.
    std::vector<Handle<Draggable>> still;
    for (const Handle<Draggable>& draggable : _draggables) {
        if (!draggable || !draggable->isFalling()) {
            still.push_back(draggable);
        }
    }
    for (const Handle<Draggable>& draggable : still) {
        _draggables.erase(draggable);
    }
    // Rebuilt rather than erased one by one, since an object may have another draggable that still
    // falls.
    _objects.clear();
    for (const Handle<Draggable>& draggable : _draggables) {
        _objects.insert(draggable->maybeOwner());
    }
    return !_draggables.empty();
}

} // namespace dv::game
