/*
 * Registers the zone and distance types under their names, so that they can be looked up by these
 * strings; the abstract IDistanceTarget is left out and its three concrete targets are added.
 */
#include "core/types/type_registry.h"
#include "game/objects/properties_without_records.h"
#include "game/zones/distance.h"
#include "game/zones/zone_charged_item.h"
#include "game/zones/zone_entering_forwarder.h"

namespace dv::game {

void registerZoneTypes(TypeRegistry& types) {
    types.add<DelayedEnterEffects>("DelayedEnterEffects");
    types.add<InteractionZone>("InteractionZone");
    // What is inside a zone is not saved, so the type is also listed among the properties without
    // records.
    PropertiesWithoutRecords::add<InteractionZone>();
    types.add<InteractionZoneForwarder>("InteractionZoneForwarder");
    types.add<ZoneChargedItem>("ZoneChargedItem");
    types.add<ZoneEntering>("ZoneEntering");
    PropertiesWithoutRecords::add<ZoneEntering>();
    types.add<ZoneEnteringData>("ZoneEnteringData");
    types.add<ZoneEnteringForwarder>("ZoneEnteringForwarder");
    types.add<ZoneTypeObject>("ZoneTypeObject");

    types.add<CameraViewportDistanceTarget>("CameraViewportDistanceTarget");
    types.add<Distance>("Distance");
    types.add<DraggableDistanceTarget>("DraggableDistanceTarget");
    types.add<TransformDistanceTarget>("TransformDistanceTarget");
}

} // namespace dv::game
