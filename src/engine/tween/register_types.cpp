/*
 * Makes the tween player known to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "engine/tween/tween_player.h"

namespace dv::engine {

void registerTweenTypes(TypeRegistry& types) {
    types.add<TweenPlayer>("TweenPlayer");
}

} // namespace dv::engine
