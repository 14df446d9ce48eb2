/*
 * Sets the valid range of a distance limit, which needs a transform and a maximum of zero or more,
 * and turns a yes-or-no block into Disable or Enable.
 */
#include "game/dragging/draggable_interface.h"

#include "core/types/type_builder.h"

namespace dv::game {

void DistanceLimitData::describe(TypeBuilder<DistanceLimitData>& type) {
    type.field("_transformToLimitDistanceFrom", &DistanceLimitData::transformToLimitDistanceFrom).notNull();
    type.field("_maxDistance", &DistanceLimitData::maxDistance).nonNegative();
}

// Lifts or sets the block of this one key, so an object that another key blocks stays blocked
// after false.
void IDraggable::SetBlockedState(const std::string& objectId, bool blocked) {
    if (blocked) {
        Disable(objectId);
    } else {
        Enable(objectId);
    }
}

} // namespace dv::game
