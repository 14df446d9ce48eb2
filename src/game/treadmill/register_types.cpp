/*
 * Makes the treadmill known by name to the type registry, and its save reader to the converter.
 */
#include "core/types/type_registry.h"
#include "game/treadmill/treadmill.h"

namespace dv::game {

void registerTreadmillTypes(TypeRegistry& types) {
    types.add<Treadmill>("Treadmill");
    SaveDataConverter::add(SaveDataType::Treadmill, TreadmillSaveData::ReadFromJObject);
}

} // namespace dv::game
