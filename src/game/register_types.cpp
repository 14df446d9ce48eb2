#include "game/register_types.h"

#include "services/register_types.h"

namespace dv::game {

void registerActionsTypes(TypeRegistry& types);
void registerCameraTypes(TypeRegistry& types);
void registerClickableTypes(TypeRegistry& types);
void registerControlTypes(TypeRegistry& types);
void registerFloorTypes(TypeRegistry& types);
void registerGameAudioTypes(TypeRegistry& types);
void registerObjectTypes(TypeRegistry& types);
void registerParticlesTypes(TypeRegistry& types);
void registerPolygonTypes(TypeRegistry& types);
void registerSavingTypes(TypeRegistry& types);
void registerTouchTypes(TypeRegistry& types);
void registerZoneTypes(TypeRegistry& types);
void registerSnappingTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    services::registerTypes(types);
    registerActionsTypes(types);
    registerCameraTypes(types);
    registerClickableTypes(types);
    registerControlTypes(types);
    registerFloorTypes(types);
    registerGameAudioTypes(types);
    registerObjectTypes(types);
    registerParticlesTypes(types);
    registerPolygonTypes(types);
    registerSavingTypes(types);
    registerTouchTypes(types);
    registerZoneTypes(types);
    registerSnappingTypes(types);
}

} // namespace dv::game
