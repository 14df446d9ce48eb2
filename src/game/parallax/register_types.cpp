/*
 * Enters both parallax types in the type registry, each under its class name.
 */
#include "core/types/type_registry.h"
#include "game/parallax/parallax.h"

namespace dv::game {

void registerParallaxTypes(TypeRegistry& types) {
    types.add<Parallax>("Parallax");
    types.add<ParallaxMono>("ParallaxMono");
}

} // namespace dv::game
