/*
 * Registers the conveyor belt type under the name by which it is known.
 */
#include "core/types/type_registry.h"
#include "game/conveyor_belt/conveyor_belt.h"

namespace dv::game {

void registerConveyorBeltTypes(TypeRegistry& types) {
    types.add<ConveyorBelt>("ConveyorBelt");
}

} // namespace dv::game
