/*
 * Two scroll views that change how dragging and position behave. The first decides at the start of
 * each finger's drag whether it or its ancestors get the events, and keeps to that until the drag
 * ends. The second works out a permitted range of positions once, in `onStart`, and holds the view
 * within it on every update.
 */
#include "kit/layout/scroll_views.h"

#include "core/types/type_builder.h"

namespace dv::kit {

void ScrollRectExtension::onDragPossible(const PointerEvent& event) {
    // The direction is not known yet, so both the ancestors and this view are told.
    InvokeEventInParent(&DragHandler::onDragPossible, event);
    ScrollView::onDragPossible(event);
}

void ScrollRectExtension::onDragBegin(const PointerEvent& event) {
    const Vector2 move = glm::abs(event.delta);
    // On a list that scrolls only vertically, a first move of (8, 3) goes to the ancestors and (3,
    // 8) stays here. An exact diagonal stays here too, as both comparisons are strict.
    if ((!scrollsHorizontally() && move.x > move.y) || (!scrollsVertically() && move.x < move.y)) {
        _routeToParent.insert(event.fingerId);
        InvokeEventInParent(&DragHandler::onDragBegin, event);
    } else {
        // Drops a route left over from an earlier drag of this finger that never got its end.
        _routeToParent.erase(event.fingerId);
        ScrollView::onDragBegin(event);
    }
}

void ScrollRectExtension::onDrag(const PointerEvent& event) {
    if (_routeToParent.contains(event.fingerId)) {
        InvokeEventInParent(&DragHandler::onDrag, event);
    } else {
        ScrollView::onDrag(event);
    }
}

void ScrollRectExtension::onDragEnd(const PointerEvent& event) {
    // `erase` returns how many entries it removed, so one call both finds where the drag went and
    // forgets the finger.
    if (_routeToParent.erase(event.fingerId) > 0) {
        InvokeEventInParent(&DragHandler::onDragEnd, event);
    } else {
        ScrollView::onDragEnd(event);
    }
}

void ScrollRectExtension::InvokeEventInParent(void (DragHandler::*handle)(const PointerEvent&),
                                              const PointerEvent& event) const {
    // Starting at the parent keeps this view from receiving its own event again.
    const SceneObject* parent = sceneObject().parent();
    if (!parent) {
        return;
    }
    for (Component* component : parent->componentsInParents<Component>()) {
        // Handlers are found by a cast across the component's bases; the loop does not stop at the
        // first one.
        if (auto* handler = dynamic_cast<DragHandler*>(component); handler && component->isActiveAndEnabled()) {
            (handler->*handle)(event);
        }
    }
}

void ScrollRectWithCustomClamping::describe(TypeBuilder<ScrollRectWithCustomClamping>& type) {
    type.base<ScrollView>();
    type.field("_leftEdge", &ScrollRectWithCustomClamping::_leftEdge);
    type.field("_rightEdge", &ScrollRectWithCustomClamping::_rightEdge);
    type.field("_initialNormalizedPosition", &ScrollRectWithCustomClamping::_initialNormalizedPosition);
}

void ScrollRectWithCustomClamping::onEnable() {
    if (!_scrollingAllowed) {
        Log::Debug(sceneObject().name() + " scroll rect disabled.");
    }
}

void ScrollRectWithCustomClamping::onStart() {
    // Set before the checks, so the initial position applies even when one of them returns early.
    setNormalizedPosition(AXIS_X, _initialNormalizedPosition);
    if (_rightEdge.x < _leftEdge.x) {
        Log::Error(dv::format("Right edge is to the left of the left edge. {} < {}", _rightEdge.x, _leftEdge.x));
        return;
    }
    const float rectWidth = uiRect().width() * transform().localScale().x;
    const float contentWidth =
        content()->width() * content()->transform().localScale().x * viewport().transform().localScale().x;
    if (contentWidth < rectWidth) {
        const std::string& name = sceneObject().name();
        Log::Debug("Screen width > Content width of " + name + ". Disabling scroll rect of " + name + ".");
        // Opens the full range from 0 to 1, so the clamp no longer narrows the position.
        _max = 1;
        _scrollingAllowed = false;
        setEnabled(false);
        return;
    }
    const float half = rectWidth / 2;
    const float maxOffset = contentWidth / 2 - half;
    // The edges limit what is visible, while the position follows the view's centre, hence the
    // half width. With a view of 1000, content of 3000 and the default edges, the centre may go
    // from -542.75 to 542.75 within offsets of -1000 to 1000, giving about 0.229 to 0.771.
    _min = InverseLerpUnclamped(-maxOffset, maxOffset, _leftEdge.x + half);
    _max = InverseLerpUnclamped(-maxOffset, maxOffset, _rightEdge.x - half);
}

void ScrollRectWithCustomClamping::onUpdate() {
    setNormalizedPosition(AXIS_X, Clamp(normalizedPosition().x, _min, _max));
}

void ScrollRectWithCustomClamping::onAfterUpdate() {
    // The flag is tested here and in `onDragBegin` as well, so enabling the component again does
    // not bring scrolling back.
    if (_scrollingAllowed) {
        ScrollView::onAfterUpdate();
    }
}

void ScrollRectWithCustomClamping::onDragBegin(const PointerEvent& event) {
    if (_scrollingAllowed) {
        ScrollView::onDragBegin(event);
    }
}

} // namespace dv::kit
