/*
 * Adds four types to the type registry it is given, each under a string that is spelled exactly
 * like its class.
 */
#include "core/types/type_registry.h"
#include "kit/meshes/color_polygon.h"
#include "kit/meshes/gradient_graphic.h"
#include "kit/meshes/line_on_transforms.h"

namespace dv::kit {

void registerMeshTypes(TypeRegistry& types) {
    types.add<ColorPolygonEx>("ColorPolygonEx");
    types.add<LineOnTransformsEx>("LineOnTransformsEx");
    types.add<TransformPolygonRounderEx>("TransformPolygonRounderEx");
    types.add<UIGradientGraphic>("UIGradientGraphic");
}

} // namespace dv::kit
