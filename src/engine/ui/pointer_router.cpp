/*
 * Follows each finger from press to lift and turns its touches into hover, press and drag events.
 * A touch that begins fills the finger's slot in `_pointers`; later touches update that slot, and
 * the end or a break-off empties it. In between, `route` finds the foremost graphic under the
 * finger and passes its object to `hover`, `press`, `drag` or `release`. The press and drag
 * targets are chosen once, at the press, and `send` delivers to them.
 */
#include "engine/ui/pointer_router.h"

#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ray_caster.h"

namespace dv::engine {

namespace {

/// How far a finger moves before it drags, in screen heights: ten pixels at 720 lines.
constexpr float DRAG_THRESHOLD = 10.f / 720;

template <class Handler>
Handler* asListening(Component* component) {
    return component->isActiveAndEnabled() ? dynamic_cast<Handler*>(component) : nullptr;
}

// An object whose only such handlers are disabled is passed over, and its ancestors are tried.
// Null if none is found or the object is null.
template <class Handler>
SceneObject* nearestWith(SceneObject* object) {
    while (object && std::ranges::none_of(object->components<Component>(), asListening<Handler>)) {
        object = object->parent();
    }
    return object;
}

template <class Handler>
void send(const Handle<SceneObject>& target, void (Handler::*handle)(const PointerEvent&), const PointerEvent& event) {
    if (!target) {
        return;
    }
    for (Component* component : target->components<Component>()) {
        // Caught for each component, so that one failing handler doesn't keep the event from the
        // others.
        try {
            if (Handler* handler = asListening<Handler>(component)) {
                // What a click starts belongs to the scene of the button, as if it came from one of its callbacks.
                component->taskScope()->run([&] { (handler->*handle)(event); });
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

} // namespace

PointerRouter::PointerRouter(Application& application)
    : _hook(application.addHook(Phase::Interface, [this] { routeTouches(); })) {
    input();
}

SceneObject* PointerRouter::pressTargetOf(SceneObject* hit) {
    return nearestWith<PressHandler>(hit);
}

SceneObject* PointerRouter::dragTargetOf(SceneObject* hit) {
    return nearestWith<DragHandler>(hit);
}

void PointerRouter::routeTouches() {
    for (const Touch& touch : input().touches()) {
        route(touch);
    }
}

void PointerRouter::route(const Touch& touch) {
    Option<Pointer>& pointer = _pointers[touch.fingerId];
    if (touch.phase == TouchPhase::Began && isOn()) {
        pointer = Pointer{.event = {.fingerId = touch.fingerId, .pressPosition = touch.position}};
    }
    // Also ends here for a touch that began while routing was off: it stays ignored until the
    // finger comes down anew.
    if (!pointer) {
        return;
    }
    pointer->event.position = touch.position;
    pointer->event.delta = touch.delta;

    // Switching off in the middle of a touch counts as a cancel, so handlers still get their
    // release, drag end and exit.
    const bool isBrokenOff = !isOn() || touch.phase == TouchPhase::Canceled;
    const std::vector<UiHit> hits = isBrokenOff ? std::vector<UiHit>() : RayCaster::castAll(touch.position);
    const Handle<SceneObject> hit = hits.empty() ? nullptr : &hits.front().graphic->sceneObject();
    if (isBrokenOff || touch.phase == TouchPhase::Ended) {
        release(*pointer, hit.get());
        pointer.reset();
    } else if (touch.phase == TouchPhase::Began) {
        pointer->event.pressedObject = hit;
        pointer->event.camera = hits.empty() ? nullptr : hits.front().camera;
        hover(*pointer, hit.get());
        // The handle is asked again, since a hover handler may have destroyed the object.
        press(*pointer, hit.get());
    } else {
        hover(*pointer, hit.get());
        drag(*pointer);
    }
}

// Compares the whole chain of ancestors with the previous one. When a finger slides from one
// button to another in the same panel, the first exits and the second enters, but the panel hears
// nothing. A null hit makes everything exit.
void PointerRouter::hover(Pointer& pointer, SceneObject* hit) {
    std::vector<Handle<SceneObject>> now;
    for (SceneObject* object = hit; object; object = object->parent()) {
        now.emplace_back(object);
    }
    const std::vector<Handle<SceneObject>> before = std::exchange(pointer.hovered, now);
    for (const Handle<SceneObject>& object : before) {
        if (std::ranges::find(now, object) == now.end()) {
            send(object, &HoverHandler::onPointerExit, pointer.event);
        }
    }
    for (const Handle<SceneObject>& object : now) {
        if (std::ranges::find(before, object) == before.end()) {
            send(object, &HoverHandler::onPointerEnter, pointer.event);
        }
    }
}

void PointerRouter::press(Pointer& pointer, SceneObject* hit) {
    pointer.pressTarget = pressTargetOf(hit);
    pointer.dragTarget = dragTargetOf(hit);
    send(pointer.pressTarget, &PressHandler::onPointerDown, pointer.event);
    send(pointer.dragTarget, &DragHandler::onDragPossible, pointer.event);
}

void PointerRouter::drag(Pointer& pointer) {
    PointerEvent& event = pointer.event;
    if (!pointer.dragTarget || event.delta == Vector2(0)) {
        return;
    }
    if (!event.isDragging) {
        // On a screen of 1440 lines the finger has to be 20 pixels from the press. Once a drag has
        // begun, the distance no longer matters.
        if (glm::distance(event.position, event.pressPosition) <
            DRAG_THRESHOLD * static_cast<float>(screen().height())) {
            return;
        }
        event.isDragging = true;
        send(pointer.dragTarget, &DragHandler::onDragBegin, event);
        if (pointer.pressTarget != pointer.dragTarget) {
            // Emptying the press target keeps `release` from sending a second release or a click.
            // If one object is both targets, it stays pressed and can still be clicked after the
            // drag.
            send(std::exchange(pointer.pressTarget, {}), &PressHandler::onPointerUp, event);
        }
    }
    send(pointer.dragTarget, &DragHandler::onDrag, event);
}

void PointerRouter::release(Pointer& pointer, SceneObject* hit) {
    // Decided before any handler runs, since the release may change the hierarchy. Without the
    // first test, a press and a lift over nothing would compare equal.
    const bool isClick = pointer.pressTarget && pointer.pressTarget == pressTargetOf(hit);
    send(pointer.pressTarget, &PressHandler::onPointerUp, pointer.event);
    if (isClick) {
        send(pointer.pressTarget, &PressHandler::onPointerClick, pointer.event);
    }
    if (pointer.event.isDragging) {
        send(pointer.dragTarget, &DragHandler::onDragEnd, pointer.event);
    }
    hover(pointer, nullptr);
}

} // namespace dv::engine
