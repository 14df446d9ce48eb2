#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"
#include "engine/tween/tweens.h"
#include "game/forward.h"

namespace dv::game {

struct CameraShakeAction {
    static void describe(TypeBuilder<CameraShakeAction>& type);

    float duration = 1;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;

    Task<> StartAction(Transform& cameraTransform) const;
};

enum class CameraShakeType { Easy = 0, Medium = 1, Hard = 2 };

/// Shakes the camera, for authored events to call.
class CameraActionManager final : public Component {
public:
    struct CameraShakeData {
        static void describe(TypeBuilder<CameraShakeData>& type);

        CameraShakeType type = CameraShakeType::Easy;
        CameraShakeAction shake;
    };

    static void describe(TypeBuilder<CameraActionManager>& type);

    /// Does nothing for a type that has no shake.
    void StartShake(CameraShakeType type);

private:
    Handle<Camera> _gameCamera;
    std::vector<CameraShakeData> _shakeData;
};

/// Marks a door in authored data, and does nothing.
class DoorScaler final : public Component {};

} // namespace dv::game
