/*
 * Describes the trigger to the type system, without any fields.
 */
#include "engine/ui/pointer_trigger.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void PointerTrigger::describe(TypeBuilder<PointerTrigger>& type) {
    type.base<Component>();
}

} // namespace dv::engine
