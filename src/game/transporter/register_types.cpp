/*
 * Registers the transporter types by name and, for the two that have save data, the function that
 * reads it back from JSON.
 */
#include "core/types/type_registry.h"
#include "game/transporter/transporter.h"

namespace dv::game {

void registerTransporterTypes(TypeRegistry& types) {
    types.add<Transporter>("Transporter");
    types.add<TransporterForwarder>("TransporterForwarder");
    SaveDataConverter::add(SaveDataType::Transporter, TransporterSaveData::ReadFromJObject);
    types.add<TransportVehicle>("TransportVehicle");
    SaveDataConverter::add(SaveDataType::TransportVehicle, TransportVehicleSaveData::ReadFromJObject);
}

} // namespace dv::game
