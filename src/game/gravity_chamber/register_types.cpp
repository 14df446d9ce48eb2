/*
 * Registers two component types by name and ties the chamber's save data type to its JSON reader.
 */
#include "core/types/type_registry.h"
#include "game/gravity_chamber/gravity_chamber.h"

namespace dv::game {

void registerGravityChamberTypes(TypeRegistry& types) {
    types.add<GravityChamber>("GravityChamber");
    types.add<CollisionEnterForwarder>("CollisionEnterForwarder");
    SaveDataConverter::add(SaveDataType::GravityChamber, GravityChamberSaveData::ReadFromJObject);
}

} // namespace dv::game
