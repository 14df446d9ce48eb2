/*
 * Describes the forwarder as a component and exposes its one method to calls by name.
 */
#include "game/motion/animation_event_forwarder.h"

#include "core/types/type_builder.h"

namespace dv::game {

void AnimationEventForwarder::describe(TypeBuilder<AnimationEventForwarder>& type) {
    type.base<Component>();
    type.method("Play", &AnimationEventForwarder::Play);
}

} // namespace dv::game
