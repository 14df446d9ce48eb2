/*
 * Registers the delivery components and settings under fixed names, and adds the reader that turns
 * a saved record of the `Truck` type back into a `TruckSaveData`.
 */
#include "core/types/type_registry.h"
#include "game/delivery/order_delivery_button.h"
#include "game/delivery/truck.h"

namespace dv::game {

void registerDeliveryTypes(TypeRegistry& types) {
    types.add<OrderDeliveryButton>("OrderDeliveryButton");
    types.add<EnumInput>("EnumInput");
    types.add<EnumInputForwarder>("EnumInputForwarder");
    types.add<TruckContentsSettings>("TruckContentsSettings");
    types.add<TruckController>("TruckController");
    types.add<TruckControllerForwarder>("TruckControllerForwarder");
    SaveDataConverter::add(SaveDataType::Truck, TruckSaveData::ReadFromJObject);
}

} // namespace dv::game
