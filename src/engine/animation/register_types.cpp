/*
 * Enters the animation classes in the given type registry, each under a string equal to its C++
 * name.
 */
#include "core/types/type_registry.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"

namespace dv::engine {

void registerAnimationTypes(TypeRegistry& types) {
    types.add<AnimationClip>("AnimationClip");
    types.add<AnimatorGraph>("AnimatorGraph");
    types.add<Animator>("Animator");
    types.add<ClipPlayer>("ClipPlayer");
}

} // namespace dv::engine
