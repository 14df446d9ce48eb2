#include "engine/register_types.h"

namespace dv::engine {

void registerAssetTypes(TypeRegistry& types);
void registerSceneTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    registerAssetTypes(types);
    registerSceneTypes(types);
}

} // namespace dv::engine
