#pragma once

#include "engine/collision/collision_world.h"
#include "game/forward.h"
#include "game/objects/input_manager.h"

#include <span>
#include <variant>

namespace dv::game {

/// A touch, as it is put to one of the objects under it. It lasts for the call.
struct TouchQuery {
    /// Everything under the finger, nearest first.
    std::span<const RayHit> raycastHits;
    const PostLoadInitCommonArgs& commonArgs;
    Ray ray;
    /// The collider through which this object was hit.
    TriggerForwarder& forwarder;
    int fingerId;
    IInputManager& inputManager;
    /// False when a lifted finger only asks whether its tap still lands on the same object: nothing may change then.
    bool doSideEffects;

    Vector2 position() const { return Vector2(ray.origin); }
};

/// What an object makes of a touch. No result at all means "ask the next object".
class TouchResult {
public:
    /// The object took the touch, and nothing is dragged.
    struct Consumed {
        Handle<InteractableObjectBaseInit> init;
    };
    /// The search ends, and the touch goes to the camera.
    struct NotConsumed {};
    /// `action` runs when the finger lifts, if the touch was a tap.
    struct WaitForTouchUp {
        Handle<InteractableObjectBaseInit> init;
        std::function<void()> action;
        /// The objects behind are still asked, so that one may be dragged while the tap is pending.
        bool allowClickingThroughWhenDragging = false;
    };
    struct Drag {
        Handle<IDraggable> draggable;
        /// Handed back to the draggable when the drag ends.
        bool shouldBlockClickable = false;
    };

    TouchResult(Consumed result) : _case(std::move(result)) {}
    TouchResult(NotConsumed result) : _case(result) {}
    TouchResult(WaitForTouchUp result) : _case(std::move(result)) {}
    TouchResult(Drag result) : _case(std::move(result)) {}

    /// The result if it is of that case, else null.
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&_case);
    }

    /// The object that the touch ended up with; empty when it was not consumed.
    Handle<InteractableObjectBaseInit> init() const;
    std::string ToString() const;

private:
    std::variant<Consumed, NotConsumed, WaitForTouchUp, Drag> _case;
};

/// The room editor of a location answers touches on the parts of its house itself, before the objects do: a wall,
/// floor or separator that is touched is chosen to be painted.
class ISceneClickAnswers {
public:
    virtual ~ISceneClickAnswers() = default;

    /// None lets the object answer as it would without the editor. `onRoot` tells a touch on the object's own root
    /// from one on a part of it.
    virtual Option<TouchResult> AnswerSceneClick(InteractableObjectBaseInit& init, TriggerForwarder& forwarder,
                                                 bool onRoot) const = 0;
};

} // namespace dv::game
