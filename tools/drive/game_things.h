#pragma once

#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "game/objects/interactable_object.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::drive {

/// The game's `ThingOfCollider`. It is inline because the rest of the driver knows only the engine.
inline engine::SceneObject* gameThingOf(engine::Collider& collider) {
    const auto* forwarder = collider.sceneObject().component<game::TriggerForwarder>();
    return forwarder && forwarder->parentObject() ? &forwarder->parentObject()->sceneObject() : nullptr;
}

} // namespace dv::drive
