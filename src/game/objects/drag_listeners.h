#pragma once

#include "core/objects/handle.h"
#include "game/objects/trigger_roles.h"

#include <memory>
#include <vector>

namespace dv::game {

class InteractableObjectBaseInit;

/// The registered objects of a location whose colliders a change of what is dragged may move: those that react to a
/// drag, and those whose colliders are not known to stand where they belong. A pick-up tells only these, and the others
/// take the state that they missed as they join. They lie in a flat array, each object knowing its place there, so that
/// telling them walks only them and joining or leaving costs the same however many there are.
class DragListeners final : public Object {
public:
    /// The place of an object that is not among them.
    static constexpr std::size_t NOWHERE = static_cast<std::size_t>(-1);

    /// What is dragged as it was last told, null while nothing is.
    const std::shared_ptr<const DraggedObjectsState>& state() const { return _state; }
    void setState(std::shared_ptr<const DraggedObjectsState> state) { _state = std::move(state); }

    /// A copy of the listeners, to tell the state: telling one may spawn, destroy, join and leave others.
    std::vector<Handle<InteractableObjectBaseInit>> listeners();
    std::size_t count() const { return _listeners.size(); }

    /// The registry calls these as an object enters and leaves it, and the object then joins or leaves by itself.
    void registered(InteractableObjectBaseInit& object);
    void unregistered(InteractableObjectBaseInit& object);
    /// Every object leaves, as the registry is emptied.
    void clear();

private:
    friend class InteractableObjectBaseInit;

    /// `takeTheState`: it is told what is dragged now, which it missed while it stood aside.
    void join(InteractableObjectBaseInit& object, bool takeTheState = true);
    void leave(InteractableObjectBaseInit& object);

    std::vector<Handle<InteractableObjectBaseInit>> _listeners;
    std::shared_ptr<const DraggedObjectsState> _state;
};

} // namespace dv::game
