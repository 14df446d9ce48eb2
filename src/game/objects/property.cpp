/*
 * Binds a property to its object, whose task scope its coroutines then use; without an owner the
 * scope is null.
 */
#include "game/objects/property.h"

#include "game/objects/interactable_object.h"

namespace dv::game {

void ISerializedInteractable::initializeFor(InteractableObjectBaseInit& init) {
    // Set first, so that `Initialize` can already call `owner()`.
    _owner = init;
    Initialize(init);
}

Option<SortingData> ISerializedInteractable::GetCustomSortingDataForSnapping(const ISnapperSnapType*,
                                                                             const InteractableObjectBaseInit*) const {
    return None;
}

TaskScope* ISerializedInteractable::taskScope() const {
    return _owner ? _owner->taskScope() : nullptr;
}

} // namespace dv::game
