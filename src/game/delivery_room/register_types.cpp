/*
 * Registers the delivery room type by name in the given type registry.
 */
#include "core/types/type_registry.h"
#include "game/delivery_room/baby_delivery_room.h"

namespace dv::game {

void registerDeliveryRoomTypes(TypeRegistry& types) {
    types.add<BabyDeliveryRoom>("BabyDeliveryRoom");
}

} // namespace dv::game
