/*
 * Adds four polygon types to the registry, each under a string that matches its class name, for
 * lookup by that name.
 */
#include "core/types/type_registry.h"
#include "game/polygons/line_renderer_contours.h"
#include "game/polygons/polygon_builder.h"

namespace dv::game {

void registerPolygonTypes(TypeRegistry& types) {
    types.add<LineRendererContours>("LineRendererContours");
    types.add<PolygonBuilder>("PolygonBuilder");
    types.add<PolygonMeshType>("PolygonMeshType");
    types.add<QuadMeshType>("QuadMeshType");
}

} // namespace dv::game
