/*
 * Enters the collision components in the registry it is handed, each under a name given as a
 * string, so renaming a C++ class leaves that name alone.
 */
#include "core/types/type_registry.h"
#include "engine/collision/body.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/circle_collider.h"
#include "engine/collision/floating_body.h"
#include "engine/collision/polygon_collider.h"

namespace dv::engine {

void registerCollisionTypes(TypeRegistry& types) {
    types.add<Body>("Body");
    types.add<BoxCollider>("BoxCollider");
    types.add<FloatingBody>("FloatingBody");
    types.add<CircleCollider>("CircleCollider");
    types.add<PolygonCollider>("PolygonCollider");
}

} // namespace dv::engine
