/*
 * Exposes an interactable configuration's fields to the type system under fixed names, and passes
 * the configuration's expiry on to the properties it is made of.
 */
#include "game/objects/interactable_object_base.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/objects/property.h"

namespace dv::game {

void InteractableObjectBase::describe(TypeBuilder<InteractableObjectBase>& type) {
    using Base = InteractableObjectBase;
    type.field("debugName", &Base::_debugName);
    type.field("_sortingPivot", &Base::_sortingPivot);
    type.field("_surfaceCutoutsBehavior", &Base::_surfaceCutoutsBehavior);
    type.field("_allowPlacingBelowScreenEdge", &Base::_allowPlacingBelowScreenEdge);
    type.field("_sortingData", &Base::_sortingData);
    type.field("_sortingDatas", &Base::_sortingDatas);
    type.field("_additionalCutoutColliders", &Base::_additionalCutoutColliders).notNull();
}

void InteractableObjectBase::onExpire() {
    for (const auto& property : properties()) {
        // Slots may be empty, hence the check. With the base class's own `properties()` the span
        // is empty and nothing happens here.
        if (property) {
            property->expire();
        }
    }
}

} // namespace dv::game
