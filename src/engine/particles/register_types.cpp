/*
 * Adds the two particle components to a type registry, each under the name given as text.
 */
#include "core/types/type_registry.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"

namespace dv::engine {

void registerParticleTypes(TypeRegistry& types) {
    types.add<ParticleRenderer>("ParticleRenderer");
    types.add<ParticleSystem>("ParticleSystem");
}

} // namespace dv::engine
