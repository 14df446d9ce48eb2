#include "drive/game_things.h"

#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "game/location/game_controller.h"
#include "game/objects/interactable_object.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::drive {

engine::SceneObject* gameThingOf(engine::Collider& collider) {
    const auto* forwarder = collider.sceneObject().component<game::TriggerForwarder>();
    return forwarder && forwarder->parentObject() ? &forwarder->parentObject()->sceneObject() : nullptr;
}

bool gamePansAt(int finger, Vector2 screenPoint) {
    const Option<Handle<game::GameControllerInit>> location = game::GameControllerInit::initializedFtr().value();
    const Handle<game::InteractionsManagerInit> touches =
        location && *location ? (*location)->interactionManager() : nullptr;
    return touches && touches->pansAt(finger, screenPoint);
}

} // namespace dv::drive
