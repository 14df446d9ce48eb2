#pragma once

// Who a touch turns out to belong to.

#include "game/forward.h"

#include <variant>

namespace dv::game {

enum class UIRaycastTarget {
    OverlayUI = 0,
    /// An open popup and the character editor take every touch, wherever it is.
    Popup = 2,
    CharacterEditor = 3,
    WorldSpaceUI = 4,
};

/// A piece of the interface under a finger.
struct UIRaycastHit {
    UIRaycastTarget target;
    /// Only what stands in the world can lie behind an object.
    float z = std::numeric_limits<float>::lowest();
};

/// A tap that runs if its finger lifts on the same object, close to where it came down.
struct WaitForTouchUp {
    Handle<InteractableObjectBaseInit> objectIdentifier;
    std::function<void()> action;
};

struct TryToTouchObjectResult {
    struct InteractedWithObject {
        /// Empty when the object has acted on the touch and nothing is dragged.
        Handle<IDraggable> draggable = {};
        bool shouldBlockClickable = false;
        /// The object whose answer took the touch: the one that acted on it, or whose draggable is dragged.
        Handle<InteractableObjectBaseInit> object = {};
    };
    struct CameraGesture {};
    struct UITouch {};

    std::variant<InteractedWithObject, CameraGesture, UITouch> touchConsumedBy;
    Option<WaitForTouchUp> waitForTouchUp = None;
};

} // namespace dv::game
