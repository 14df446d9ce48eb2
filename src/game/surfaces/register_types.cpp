/*
 * Makes surfaces, their forwarders and the reader of a surface's saved record known under the
 * names that data uses.
 */
#include "core/types/type_registry.h"
#include "game/surfaces/surface.h"

namespace dv::game {

void registerSurfaceTypes(TypeRegistry& types) {
    types.add<Surface>("Surface");
    types.add<SurfaceForwarder>("SurfaceForwarder");
    SerializedInteractableConverter::add(SerializedPropertyType::Surface, SurfaceSaveData::ReadFromJObject);
}

} // namespace dv::game
