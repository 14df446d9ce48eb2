/*
 * Enters the particles pool in the type registry under its class name.
 */
#include "core/types/type_registry.h"
#include "game/particles/particles_pool.h"

namespace dv::game {

void registerParticlesTypes(TypeRegistry& types) {
    types.add<ParticlesPool>("ParticlesPool");
}

} // namespace dv::game
