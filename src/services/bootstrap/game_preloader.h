#pragma once

#include "core/reactive/rx_ref.h"

namespace dv::engine {
class Camera;
class EventSystem;
class Transform;
} // namespace dv::engine

namespace dv::services {

class IKidLock;

namespace TovoRizirizidConsts {
inline constexpr const char* MENU_SCENE = "Intro VuveRozuve";
}

/// What the game gets from the services when they are all up.
struct GameHandOver {
    Handle<Camera> uiCamera;
    /// An overlay canvas with a ray caster, above everything else.
    Handle<Transform> guiParent;
    RxRef<bool> mainScreenVisibleRx;
    std::string menuSceneName;
    Handle<IKidLock> kidLock;
    /// A canvas that `uiCamera` draws.
    Handle<Transform> uiScreenSpaceParent;
    /// It is disabled; the game enables it once there is something to touch.
    Handle<EventSystem> eventSystem;
};

/// The component of the resource template "RizirizidPreloader", where the services end and the game begins.
class IGamePreloader {
public:
    /// Called once, while the first scene wakes. It starts loading the menu, and returns.
    virtual void startGame(const GameHandOver& handOver) = 0;

protected:
    ~IGamePreloader() = default;
};

} // namespace dv::services
