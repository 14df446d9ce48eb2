/*
 * Registers the hanger, its forwarder, the rack and the rack's two layouts by name, and lists the
 * hanger, but not the rack, among the properties without records.
 */
#include "core/types/type_registry.h"
#include "game/clothing_hangers/clothing_hangers.h"
#include "game/objects/properties_without_records.h"

namespace dv::game {

void registerClothingHangerTypes(TypeRegistry& types) {
    types.add<ClothingHanger>("ClothingHanger");
    PropertiesWithoutRecords::add<ClothingHanger>();
    types.add<ClothingHangerForwarder>("ClothingHangerForwarder");
    types.add<ClothingHangers>("ClothingHangers");
    types.add<ClothingHangers::RackPoints>("RackPoints");
    types.add<ClothingHangers::SingleRackPoint>("SingleRackPoint");
}

} // namespace dv::game
