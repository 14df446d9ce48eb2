/*
 * Registers both clock components, and the mesh text field as a kind of text field.
 */
#include "core/types/type_registry.h"
#include "game/clocks/clocks.h"

namespace dv::game {

void registerClockTypes(TypeRegistry& types) {
    types.add<Clock>("Clock");
    types.add<DigitalClock>("DigitalClock");
    types.addKind<ITextField, TextMeshField>("TextMeshField");
}

} // namespace dv::game
