#include "game/objects/drag_listeners.h"

#include "game/objects/interactable_object.h"
#include "game/objects/trigger_roles.h"

namespace dv::game {
namespace {

/// The keys under which holders that may take what is dragged are filed.
template <class Visit>
void keysOf(const DraggedObjectsState& dragged, Visit visit) {
    using Kind = DragListeners::HolderKey::Kind;
    // No holder takes what no snapper brings.
    if (!hasRole(dragged.flags, TriggerForwarderType::Snapper)) {
        return;
    }
    for (const Handle<SnapType>& type : dragged.snapTypes) {
        visit({Kind::Plain, type.get()});
    }
    for (const Handle<CharacterSnapType>& type : dragged.characterSnapTypes) {
        visit({Kind::Character, type.get()});
    }
    if (!dragged.characterSnapTypes.empty()) {
        visit({Kind::AnyCharacter, nullptr});
    }
}

} // namespace

std::vector<Handle<InteractableObjectBaseInit>> DragListeners::listeners(const DraggedObjectsState* before,
                                                                         const DraggedObjectsState* now) {
    const std::uint64_t round = ++_round;
    std::vector<Handle<InteractableObjectBaseInit>> alive;
    alive.reserve(_listeners.size());
    for (const auto& listener : _listeners) {
        if (listener) {
            alive.push_back(listener);
        }
    }
    // A holder that took what was dragged must let it go as much as one that takes what is dragged now must take it.
    const auto addFiledUnder = [&](const HolderKey& key) {
        const auto found = _holders.find(key);
        if (found == _holders.end()) {
            return;
        }
        for (const Filed& filed : found->second) {
            if (InteractableObjectBaseInit* object = filed.object.get();
                object && std::exchange(object->_heardInRound, round) != round) {
                alive.push_back(filed.object);
            }
        }
    };
    for (const DraggedObjectsState* dragged : {before, now}) {
        if (dragged) {
            keysOf(*dragged, addFiledUnder);
        }
    }
    return alive;
}

bool DragListeners::isFiledUnder(const InteractableObjectBaseInit& object, HolderKey key) const {
    const auto found = _holders.find(key);
    return found != _holders.end() &&
           std::ranges::any_of(found->second, [&](const Filed& filed) { return filed.object == &object; });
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
    unfile(object);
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
    for (const auto& [key, filed] : _holders) {
        for (const Filed& each : filed) {
            if (InteractableObjectBaseInit* object = each.object.remains()) {
                object->_holderKeys.clear();
                object->_filedAsHolder = false;
                object->_dragListeners.reset();
            }
        }
    }
    _holders.clear();
    _holderCount = 0;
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

void DragListeners::file(InteractableObjectBaseInit& object, std::vector<HolderKey> keys) {
    if (object._filedAsHolder && std::ranges::equal(object._holderKeys, keys, {}, &HolderSlot::key)) {
        return;
    }
    unfile(object);
    object._filedAsHolder = true;
    ++_holderCount;
    object._holderKeys.reserve(keys.size());
    for (const HolderKey& key : keys) {
        std::vector<Filed>& filed = _holders[key];
        object._holderKeys.push_back({key, filed.size()});
        filed.push_back({Handle(object), object._holderKeys.size() - 1});
    }
    // Its colliders stand where what is dragged now puts them, which it may not have heard of.
    object._somethingIsDragged = _state;
}

void DragListeners::unfile(InteractableObjectBaseInit& object) {
    if (!std::exchange(object._filedAsHolder, false)) {
        return;
    }
    --_holderCount;
    for (const auto& [key, slot] : object._holderKeys) {
        const auto found = _holders.find(key);
        if (found == _holders.end()) {
            continue;
        }
        std::vector<Filed>& filed = found->second;
        // An object that went without leaving may have left its place to another, which keeps it then.
        if (slot >= filed.size() || !(filed[slot].object == &object)) {
            continue;
        }
        if (slot + 1 < filed.size()) {
            Filed last = filed.back();
            if (InteractableObjectBaseInit* moved = last.object.remains()) {
                moved->_holderKeys[last.keyIndex].slot = slot;
            }
            filed[slot] = std::move(last);
        }
        filed.pop_back();
        if (filed.empty()) {
            _holders.erase(found);
        }
    }
    object._holderKeys.clear();
}

} // namespace dv::game
