/*
 * Registers the packing machine under its type name, and the reader for its save data.
 */
#include "core/types/type_registry.h"
#include "game/packing/packing_machine.h"

namespace dv::game {

void registerPackingTypes(TypeRegistry& types) {
    types.add<PackingMachine>("PackingMachine");
    SaveDataConverter::add(SaveDataType::PackingMachine, PackingMachineSaveData::ReadFromJObject);
}

} // namespace dv::game
