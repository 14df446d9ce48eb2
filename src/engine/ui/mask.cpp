/*
 * Describes the mask's base and its one field to the type system.
 */
#include "engine/ui/mask.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void Mask::describe(TypeBuilder<Mask>& type) {
    type.base<Component>();
    type.field("showGraphic", &Mask::_showGraphic);
}

} // namespace dv::engine
