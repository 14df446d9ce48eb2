/*
 * Registers the taxi and the ambulance by name, and ties each one's save record kind to its JSON
 * reader.
 */
#include "core/types/type_registry.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"

namespace dv::game {

void registerVisitorTypes(TypeRegistry& types) {
    types.add<TaxiController>("TaxiController");
    // The reader throws on a state number that `stateOnLoad` doesn't know, so no such record
    // reaches `restore`.
    SaveDataConverter::add(SaveDataType::Taxi, TaxiSaveData::ReadFromJObject);
    types.add<AmbulanceController>("AmbulanceController");
    SaveDataConverter::add(SaveDataType::Ambulance, AmbulanceSaveData::ReadFromJObject);
}

} // namespace dv::game
