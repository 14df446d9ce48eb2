/*
 * Registers the washing machine by name, and its saved record with the function that reads it.
 */
#include "core/types/type_registry.h"
#include "game/laundry/washing_machine.h"

namespace dv::game {

void registerLaundryTypes(TypeRegistry& types) {
    types.add<WashingMachine>("WashingMachine");
    SaveDataConverter::add(SaveDataType::WashingMachine, WashingMachineSaveData::ReadFromJObject);
}

} // namespace dv::game
