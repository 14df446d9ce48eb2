/*
 * Binds a group's three settings to field names for the type system, which need not match the
 * members' own.
 */
#include "engine/ui/canvas_group.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& type) {
    type.base<Component>();
    type.field("alpha", &CanvasGroup::_alpha);
    type.field("interactable", &CanvasGroup::_interactable);
    type.field("takesTouches", &CanvasGroup::_takesTouches);
}

} // namespace dv::engine
