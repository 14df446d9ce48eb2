/*
 * Enters `TextMesh` in the type registry under that same name.
 */
#include "core/types/type_registry.h"
#include "engine/text/text_mesh.h"

namespace dv::engine {

void registerTextTypes(TypeRegistry& types) {
    types.add<TextMesh>("TextMesh");
}

} // namespace dv::engine
