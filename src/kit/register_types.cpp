/*
 * Fills the type registry with the engine's types and then the kit's, group by group, through one
 * call.
 */
#include "kit/register_types.h"

#include "engine/register_types.h"

namespace dv::kit {

// Declared here rather than in a header, so each signature must match its definition elsewhere or
// linking fails.
void registerActionTypes(TypeRegistry& types);
void registerButtonTypes(TypeRegistry& types);
void registerComponentTypes(TypeRegistry& types);
void registerLayoutTypes(TypeRegistry& types);
void registerLinkTypes(TypeRegistry& types);
void registerListTypes(TypeRegistry& types);
void registerMeshTypes(TypeRegistry& types);
void registerMotionTypes(TypeRegistry& types);
void registerToggleTypes(TypeRegistry& types);
void registerTransformTypes(TypeRegistry& types);
void registerTweeningTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    engine::registerTypes(types);
    // A new group needs a call here as well as its declaration above; a declaration alone
    // compiles, but adds nothing to the registry.
    registerActionTypes(types);
    registerButtonTypes(types);
    registerComponentTypes(types);
    registerLayoutTypes(types);
    registerLinkTypes(types);
    registerListTypes(types);
    registerMeshTypes(types);
    registerMotionTypes(types);
    registerToggleTypes(types);
    registerTransformTypes(types);
    registerTweeningTypes(types);
}

} // namespace dv::kit
