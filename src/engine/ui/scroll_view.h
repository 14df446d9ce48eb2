#pragma once

#include "core/reactive/subject.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_rect.h"

namespace dv::engine {

/// What happens at the ends of the content.
enum class ScrollMovement {
    /// There are no ends.
    Unrestricted,
    /// It can be pulled past them, and springs back.
    Elastic,
    Clamped,
};

/// Lets a finger drag a content rectangle behind a viewport, and lets it glide on afterwards. It needs a graphic on its
/// object or below to be touched, and a `Mask` to hide what is outside. A subclass calls the handlers that it
/// overrides.
class ScrollView : public UiComponent, public DragHandler {
public:
    static void describe(TypeBuilder<ScrollView>& type);

    const Handle<UiRect>& content() const { return _content; }
    void setContent(Handle<UiRect> content) { _content = content; }
    /// The window on the content: its own rectangle unless another was given.
    UiRect& viewport() const { return _viewport ? *_viewport : uiRect(); }
    void setViewport(Handle<UiRect> viewport) { _viewport = viewport; }

    bool scrollsHorizontally() const { return _horizontal; }
    bool scrollsVertically() const { return _vertical; }
    void setScrollsHorizontally(bool scrolls) { _horizontal = scrolls; }
    void setScrollsVertically(bool scrolls) { _vertical = scrolls; }
    ScrollMovement movement() const { return _movement; }
    void setMovement(ScrollMovement movement) { _movement = movement; }
    void setInertia(bool hasInertia) { _inertia = hasInertia; }

    /// (0, 0) shows the content's bottom left corner and (1, 1) its top right. Past the ends it is outside 0..1. On an
    /// axis along which the content fits into the viewport it is 0.
    Vector2 normalizedPosition() const;
    /// Setting an axis to a new place stops the gliding along it.
    void setNormalizedPosition(Vector2 position);
    void setNormalizedPosition(Axis axis, float position);

    /// Of the content, in its parent's units a second.
    Vector2 velocity() const { return _velocity; }
    void setVelocity(Vector2 velocity) { _velocity = velocity; }
    void stopMovement() { _velocity = {}; }
    /// Whether a finger is dragging it right now.
    bool isDragging() const { return _drag.isSome(); }

    /// The normalized position, after each frame's update in which the content or the viewport moved or changed size.
    const Observable<Vector2>& onScrolled() const { return _scrolled; }

    void onDragPossible(const PointerEvent& event) override;
    void onDragBegin(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;

protected:
    void onAfterUpdate() override;
    void onDisable() override;

private:
    struct Drag {
        int fingerId;
        Vector2 fingerStart;
        Vector2 contentStart;
    };
    /// Both in the space of the content's parent. Content that is smaller than the view is widened to its size.
    struct Extents {
        Rect view;
        Rect content;

        bool operator==(const Extents&) const = default;
    };

    bool scrolls(Axis axis) const { return axis == AXIS_X ? _horizontal : _vertical; }
    Extents extents() const;
    /// How far the content would be past its ends after a further move.
    Vector2 overshoot(Vector2 move) const;
    Option<Vector2> fingerPoint(const PointerEvent& event) const;
    void moveContentTo(Vector2 position);
    void glide(float seconds);

    Handle<UiRect> _content;
    Handle<UiRect> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    ScrollMovement _movement = ScrollMovement::Elastic;
    /// Roughly the seconds in which it springs back.
    float _elasticity = 0.1f;
    bool _inertia = true;
    /// The share of its speed that is left after gliding for a second.
    float _speedKept = 0.12f;

    Vector2 _velocity;
    Option<Drag> _drag;
    Vector2 _lastPosition;
    Option<Extents> _lastExtents;
    Subject2<Vector2> _scrolled;
};

} // namespace dv::engine
