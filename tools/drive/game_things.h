#pragma once

#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"

namespace dv::drive {

/// The game's `ThingOfCollider`. It is inline because the rest of the driver knows only the engine.
inline engine::SceneObject* gameThingOf(engine::Collider& collider) {
    // TODO(touch routing): answer with the interactable object that the collider forwards to, and null without one.
    return &collider.sceneObject();
}

} // namespace dv::drive
