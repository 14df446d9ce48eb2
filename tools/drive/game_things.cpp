#include "drive/game_things.h"

#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/draggable_interface.h"
#include "game/location/game_controller.h"
#include "game/objects/interactable_object.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::drive {

engine::SceneObject* gameThingOf(engine::Collider& collider) {
    const auto* forwarder = collider.sceneObject().component<game::TriggerForwarder>();
    return forwarder && forwarder->parentObject() ? &forwarder->parentObject()->sceneObject() : nullptr;
}

namespace {

Handle<game::InteractionsManagerInit> touchesOfTheLocation() {
    const Option<Handle<game::GameControllerInit>> location = game::GameControllerInit::initializedFtr().value();
    return location && *location ? (*location)->interactionManager() : nullptr;
}

} // namespace

bool gamePansAt(int finger, Vector2 screenPoint) {
    const Handle<game::InteractionsManagerInit> touches = touchesOfTheLocation();
    return touches && touches->pansAt(finger, screenPoint);
}

engine::SceneObject* gamePicksUpAt(int finger, Vector2 screenPoint) {
    const Handle<game::InteractionsManagerInit> touches = touchesOfTheLocation();
    const Handle<game::IDraggable> draggable = touches ? touches->picksUpAt(finger, screenPoint) : nullptr;
    return draggable ? &draggable->GetInit().sceneObject() : nullptr;
}

} // namespace dv::drive
