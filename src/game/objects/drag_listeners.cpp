#include "game/objects/drag_listeners.h"

#include "game/objects/interactable_object.h"

namespace dv::game {

std::vector<Handle<InteractableObjectBaseInit>> DragListeners::listeners() {
    std::vector<Handle<InteractableObjectBaseInit>> alive;
    alive.reserve(_listeners.size());
    for (const auto& listener : _listeners) {
        if (listener) {
            alive.push_back(listener);
        }
    }
    return alive;
}

void DragListeners::registered(InteractableObjectBaseInit& object) {
    object._dragListeners = this;
    // A newcomer hears what is dragged when it is next told, as every object that registers since then does.
    if (object.isAlive() && object.mayBeMovedByADrag()) {
        join(object, false);
    }
}

void DragListeners::unregistered(InteractableObjectBaseInit& object) {
    leave(object);
    object._dragListeners.reset();
}

void DragListeners::clear() {
    for (const auto& listener : _listeners) {
        if (InteractableObjectBaseInit* object = listener.remains()) {
            object->_dragListenerSlot = NOWHERE;
            object->_dragListeners.reset();
        }
    }
    _listeners.clear();
}

void DragListeners::join(InteractableObjectBaseInit& object, bool takeTheState) {
    if (object._dragListenerSlot != NOWHERE) {
        return;
    }
    object._dragListenerSlot = _listeners.size();
    _listeners.emplace_back(object);
    // It heard of no drag while it stood aside, and none of them could have moved its colliders.
    if (takeTheState) {
        object._somethingIsDragged = _state;
    }
}

void DragListeners::leave(InteractableObjectBaseInit& object) {
    const std::size_t slot = std::exchange(object._dragListenerSlot, NOWHERE);
    // An object that went without leaving may have left its place to another, which keeps it then.
    if (slot >= _listeners.size() || !(_listeners[slot] == &object)) {
        return;
    }
    if (slot + 1 < _listeners.size()) {
        Handle<InteractableObjectBaseInit> last = _listeners.back();
        if (InteractableObjectBaseInit* moved = last.remains()) {
            moved->_dragListenerSlot = slot;
        }
        _listeners[slot] = std::move(last);
    }
    _listeners.pop_back();
}

} // namespace dv::game
