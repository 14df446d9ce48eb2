#include "drive/game_things.h"

#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/draggable_interface.h"
#include "game/location/game_controller.h"
#include "game/objects/interactable_object.h"
#include "game/objects/layers.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::drive {

namespace {

/// Whether a finger there would come down on a character. Some of her zones lie over nothing of hers, such as the
/// top of a bare head, or a garment's place she does not fill, and there the game passes a finger on and may let it
/// drag the view; a few pixels off, the same finger takes her, or pulls off what she wears. A pan that starts on her
/// keeps clear of all that.
bool isOnCharacter(Vector2 screenPoint) {
    const Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) {
        return false;
    }
    const Vector2 world(camera->screenToWorld(screenPoint));
    return std::ranges::any_of(engine::collisionWorld().overlapPoint(world, game::Layers::TOUCH_RAYCAST_MASK),
                               [](const Handle<engine::Collider>& collider) {
                                   const auto* forwarder = collider->sceneObject().component<game::TriggerForwarder>();
                                   const auto thing = forwarder ? forwarder->parentObject() : nullptr;
                                   return thing && thing->isCharacter();
                               });
}

} // namespace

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
    return touches && touches->pansAt(finger, screenPoint) && !isOnCharacter(screenPoint);
}

engine::SceneObject* gamePicksUpAt(int finger, Vector2 screenPoint) {
    const Handle<game::InteractionsManagerInit> touches = touchesOfTheLocation();
    const Handle<game::IDraggable> draggable = touches ? touches->picksUpAt(finger, screenPoint) : nullptr;
    return draggable ? &draggable->GetInit().sceneObject() : nullptr;
}

} // namespace dv::drive
