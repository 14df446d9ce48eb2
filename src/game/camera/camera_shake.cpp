/*
 * Plays a camera shake chosen by type from a list of authored entries. StartShake finds the entry
 * and hands the camera's transform to its action, which runs the shake as a tween.
 */
#include "game/camera/camera_shake.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"

namespace dv::game {

void CameraShakeAction::describe(TypeBuilder<CameraShakeAction>& type) {
    type.field("duration", &CameraShakeAction::duration);
    type.field("strength", &CameraShakeAction::strength);
    type.field("vibrato", &CameraShakeAction::vibrato);
    type.field("randomness", &CameraShakeAction::randomness);
}

// The task ends with the tween, so a caller can await the whole shake.
Task<> CameraShakeAction::StartAction(Transform& cameraTransform) const {
    return tweenShake(cameraTransform, {duration, strength, vibrato, randomness}).finished();
}

void CameraActionManager::CameraShakeData::describe(TypeBuilder<CameraShakeData>& type) {
    type.field("type", &CameraShakeData::type);
    type.field("shake", &CameraShakeData::shake);
}

void CameraActionManager::describe(TypeBuilder<CameraActionManager>& type) {
    type.base<Component>();
    type.field("gameCamera", &CameraActionManager::_gameCamera).notNull();
    type.field("shakeData", &CameraActionManager::_shakeData);
    // Registered by name, so that authored events can call it.
    type.method("StartShake", &CameraActionManager::StartShake);
}

void CameraActionManager::StartShake(CameraShakeType type) {
    // The first entry of the type wins; later duplicates are never played.
    if (const auto entry = std::ranges::find(_shakeData, type, &CameraShakeData::type); entry != _shakeData.end()) {
        // Nobody awaits the shake, so the call returns while it is still running.
        entry->shake.StartAction(_gameCamera->transform()).forget();
    }
}

} // namespace dv::game
