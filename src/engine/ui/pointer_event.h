#pragma once

#include "core/math/vector.h"
#include "core/objects/handle.h"

namespace dv::engine {

class Camera;
class SceneObject;

/// One finger, as the interface sees it. Positions are screen pixels, y up. The only mouse button that reaches the
/// interface is the primary one, as finger 0.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;
    /// The movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    /// The object whose graphic the press hit, and the camera that it was hit through (empty on an overlay).
    Handle<SceneObject> pressedObject;
    Handle<Camera> camera;
    bool isDragging = false;
};

// A component takes part by implementing some of these, and hears events while it is enabled and active.

/// Hears of a finger that is over a graphic on its object or below. A finger enters as it comes down, and exits as it
/// lifts.
class HoverHandler {
public:
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}

protected:
    ~HoverHandler() = default;
};

/// A press goes to the nearest object at or above the hit graphic that has such a handler, and so does its release,
/// wherever the finger is by then. The release comes early when another object starts to drag with that finger.
class PressHandler {
public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    /// After the release, if the finger lifted over the same object and no other object dragged with it.
    virtual void onPointerClick(const PointerEvent&) {}

protected:
    ~PressHandler() = default;
};

/// A drag goes to the nearest object at or above the pressed graphic that has such a handler.
class DragHandler {
public:
    /// At the press, which may yet turn out to be a click.
    virtual void onDragPossible(const PointerEvent&) {}
    /// The finger has left the neighbourhood of the press.
    virtual void onDragBegin(const PointerEvent&) {}
    /// In each frame in which it moved, the first one included.
    virtual void onDrag(const PointerEvent&) {}
    virtual void onDragEnd(const PointerEvent&) {}

protected:
    ~DragHandler() = default;
};

} // namespace dv::engine
