/*
 * Resolves what an action is aimed at, either a plain position or a movable in the scene, into a
 * position, a log context or the registered object.
 */
#include "game/actions/action_kinds.h"

#include "game/saving/object_resolver.h"

namespace dv::game {

Vector3 positionOf(const ActionTarget& target) {
    return target.isLeft() ? *target.ifLeft() : target.ifRight()->position3D();
}

AnyHandle contextOf(const ActionTarget& target) {
    return target.isRight() ? target.ifRight()->component() : AnyHandle();
}

std::string pathOf(const InteractableObjectBaseInit& init) {
    return init.getTransform().DebugPath();
}

Handle<InteractableObjectBaseInit> registeredObject(const InteractableObjectHolder& holder, const ActionRun& run) {
    return run.args.commonArgs->resolver->TryGetObjectInit(holder.interactableObject(), true);
}

Handle<InteractableObjectBaseInit> registeredObject(const ActionTarget& target, const ActionRun& run) {
    const MovableAbstraction* movable = target.ifRight();
    // A place has no movable, and a movable may be empty or lack a holder. These cases end in the
    // error below, as does a holder whose object the resolver does not find.
    const auto* holder = movable && *movable ? movable->sceneObject().component<InteractableObjectHolder>() : nullptr;
    const auto init = holder ? registeredObject(*holder, run) : nullptr;
    if (!init) {
        Log::Error(format("Failed to get object init for `{}`", ToString(target)), contextOf(target));
    }
    return init;
}

bool letFall(InteractableObjectBaseInit& init, bool immediately) {
    return init.TryFalling({.fallIfNoDraggable = true, .immediately = immediately, .ignoreCharacterSelection = true});
}

} // namespace dv::game
