#pragma once

#include "engine/input/input.h"
#include "engine/ui/pointer_event.h"

namespace dv::engine {

/// Turns each frame's touches into the events of pointer_event.h, on behalf of the enabled `EventSystem`s.
class PointerRouter {
public:
    explicit PointerRouter(Application& application);

    void noteEventSystem(bool enabled) { _eventSystems += enabled ? 1 : -1; }
    bool isOn() const { return _eventSystems > 0; }

    /// The object that a press on this object's graphic would go to, or null. Likewise for a drag.
    static SceneObject* pressTargetOf(SceneObject* hit);
    static SceneObject* dragTargetOf(SceneObject* hit);

private:
    struct Pointer {
        PointerEvent event;
        /// The object under the finger and its ancestors, innermost first.
        std::vector<Handle<SceneObject>> hovered;
        Handle<SceneObject> pressTarget;
        Handle<SceneObject> dragTarget;
    };

    void routeTouches();
    void route(const Touch& touch);
    static void hover(Pointer& pointer, SceneObject* hit);
    static void press(Pointer& pointer, SceneObject* hit);
    static void drag(Pointer& pointer);
    /// `hit` is null for a touch that was broken off, which is never a click.
    static void release(Pointer& pointer, SceneObject* hit);

    std::array<Option<Pointer>, MAX_FINGERS> _pointers;
    int _eventSystems = 0;
    FrameHook _hook;
};

} // namespace dv::engine
