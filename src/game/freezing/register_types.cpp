/*
 * Makes the freezing component, its shared settings and the reader for saved freeze levels known
 * to the type registry.
 */
#include "core/types/type_registry.h"
#include "game/freezing/freezable.h"

namespace dv::game {

void registerFreezingTypes(TypeRegistry& types) {
    types.add<Freezable>("Freezable");
    types.add<FreezableSettings>("FreezableSettings");
    SerializedInteractableConverter::add(SerializedPropertyType::Freezable, FreezableSaveData::ReadFromJObject);
}

} // namespace dv::game
