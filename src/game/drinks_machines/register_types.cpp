/*
 * Registers LiquidMachine by name and ties its save data type to the function that reads it.
 */
#include "core/types/type_registry.h"
#include "game/drinks_machines/liquid_machine.h"

namespace dv::game {

void registerDrinksMachineTypes(TypeRegistry& types) {
    types.add<LiquidMachine>("LiquidMachine");
    SaveDataConverter::add(SaveDataType::LiquidMachine, LiquidMachineSaveData::ReadFromJObject);
}

} // namespace dv::game
