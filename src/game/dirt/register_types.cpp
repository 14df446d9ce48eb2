/*
 * Makes the dirt types known to the type registry by name and ties two save kinds to the functions
 * that read them.
 */
#include "core/types/type_registry.h"
#include "game/dirt/dirt.h"

namespace dv::game {

void registerDirtTypes(TypeRegistry& types) {
    types.add<Dirt>("Dirt");
    types.add<DirtController>("DirtController");
    types.add<DirtControllerData>("DirtControllerData");
    SaveDataConverter::add(SaveDataType::Dirt, DirtSaveData::ReadFromJObject);
    SaveDataConverter::add(SaveDataType::DirtController, DirtControllerSaveData::ReadFromJObject);
}

} // namespace dv::game
