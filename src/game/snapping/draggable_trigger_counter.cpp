/*
 * Keeps the set of draggable colliders inside this trigger up to date. Entering adds a forwarder
 * if it passes the filters, and leaving removes it. Both change a copy and then store the whole
 * set, so observers never see one half changed.
 */
#include "game/snapping/draggable_trigger_counter.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/dragging/draggable_interface.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

void DraggableTriggerCounter::describe(TypeBuilder<DraggableTriggerCounter>& type) {
    type.base<Component>();
    type.field("_blackList", &DraggableTriggerCounter::_blackList).notNull();
}

void DraggableTriggerCounter::onTriggerEnter(Collider& other) {
    const Handle<TriggerForwarder> forwarder = other.sceneObject().component<TriggerForwarder>();
    // The empty handles are ruled out first, since the later tests follow them.
    if (!forwarder || !forwarder->parentObject() || !forwarder->parentObject()->HasProperty<IDraggable>() ||
        Contains(_blackList, forwarder) || other.sceneObject().component<DraggableTriggerCounterBlacklist>()) {
        return;
    }
    Triggers triggers = _triggerObjects.value();
    triggers.insert(forwarder);
    _triggerObjects.setValue(std::move(triggers));
}

void DraggableTriggerCounter::onTriggerExit(Collider& other) {
    // What is being destroyed leaves too, and can then no longer be asked whether it is draggable.
    Triggers triggers = _triggerObjects.value();
    // Matches by scene object instead of repeating the filters of onTriggerEnter, and sweeps out
    // emptied handles in the same pass, whichever collider left.
    std::erase_if(triggers, [&](const Handle<TriggerForwarder>& forwarder) {
        return !forwarder || &forwarder->sceneObject() == &other.sceneObject();
    });
    _triggerObjects.setValue(std::move(triggers));
}

} // namespace dv::game
