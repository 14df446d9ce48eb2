/*
 * Moves a content rectangle behind a viewport, by finger or by its own speed. Both are measured in
 * the space of the content's parent, and overshoot() tells from their boxes how far a move would
 * pull an end of the content into the view. While a finger holds the content, the drag handlers
 * place it and onAfterUpdate() only measures its speed; once the finger is gone, glide() spends
 * that speed. Subscribers hear at the end of the frame, after the content has been placed.
 */
#include "engine/ui/scroll_view.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"

namespace dv::engine {

namespace {

/// Distances below this are the rounding of floats, not movement.
constexpr float ROUNDING = 0.01f;
/// Below this many units a second, the content is at rest.
constexpr float REST_SPEED = 1;
/// Roughly the seconds over which the finger's speed is averaged.
constexpr float SPEED_MEMORY = 0.06f;

/// How far the content follows a finger that pulls it `distance` past its end: half at first, and never by more than
/// half the view.
float resisted(float distance, float viewSize) {
    // With a view of 100, a pull of 100 gives 0.5 * 100 * 100 / 200 = 25, and the sign of the pull
    // is kept. The test for zero also avoids 0 / 0 in an empty view.
    return distance == 0 ? 0 : 0.5f * distance * viewSize / (viewSize + std::abs(distance));
}

/// One step of a critically damped spring that rests at zero.
void springStep(float& offset, float& speed, float stiffness, float seconds) {
    // This is the exact solution of the spring and not a sum of small steps, so a long frame
    // cannot make it swing out. From offset 10 at speed 0, stiffness 20 and 0.05 seconds give (10
    // + 200 * 0.05) * 0.368 = 7.4.
    const float decay = std::exp(-stiffness * seconds);
    // Taken before the offset changes, because both results need the old one.
    const float push = speed + stiffness * offset;
    offset = (offset + push * seconds) * decay;
    speed = (speed - stiffness * push * seconds) * decay;
}

/// The upright box around a rectangle in another object's space; the world's for null.
Rect boxIn(const UiRect& rect, const Transform* space) {
    // The limits start the wrong way round, so that the first corner replaces both.
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : rect.worldCorners()) {
        const Vector2 point(space ? space->inverseTransformPoint(corner) : corner);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::fromMinMax(min, max);
}

} // namespace

void ScrollView::describe(TypeBuilder<ScrollView>& type) {
    type.base<Component>();
    type.field("content", &ScrollView::_content).notNull();
    type.field("viewport", &ScrollView::_viewport);
    type.field("horizontal", &ScrollView::_horizontal);
    type.field("vertical", &ScrollView::_vertical);
    type.field("movement", &ScrollView::_movement);
    type.field("elasticity", &ScrollView::_elasticity);
    type.field("inertia", &ScrollView::_inertia);
    type.field("speedKept", &ScrollView::_speedKept);
}

ScrollView::Extents ScrollView::extents() const {
    // Local values are used where possible: they are exact, and stay right while a popup is scaled to nothing.
    const UiRect& window = viewport();
    const Transform& place = _content->transform();
    const Rect view = place.parent() == &window.transform() ? window.rect() : boxIn(window, place.parent());

    const Vector2 scale(place.localScale());
    // A mirrored content has a negative scale but still a positive size; its center below keeps
    // the sign.
    const Vector2 ownSize = _content->size() * glm::abs(scale);
    const Vector2 ownCenter = Vector2(place.localPosition()) + _content->rect().center() * scale;
    // Short content keeps to the side that its pivot is on.
    const Vector2 spare = glm::max(view.size() - ownSize, 0.f);
    // Content 60 high in a view of 100 has 40 to spare. With its pivot at the top, the center
    // moves by 40 * (0.5 - 1) = -20, so the widened box grows downwards only.
    return {view, Rect::fromCenter(ownCenter + spare * (0.5f - _content->pivot()), ownSize + spare)};
}

Vector2 ScrollView::overshoot(Vector2 move) const {
    Vector2 past;
    if (_movement == ScrollMovement::Unrestricted) {
        return past;
    }
    const auto [view, content] = extents();
    for (const Axis axis : {AXIS_X, AXIS_Y}) {
        const float gapBefore = content.min()[axis] + move[axis] - view.min()[axis];
        const float gapAfter = content.max()[axis] + move[axis] - view.max()[axis];
        if (scrolls(axis)) {
            // A view of 0..100 and content of -50..150 that moves by 70 leave a gap of 20 at the
            // low end, and by -70 one of -20 at the high end. Subtracting the result from the move
            // brings the content back to its end.
            past[axis] = gapBefore > ROUNDING ? gapBefore : gapAfter < -ROUNDING ? gapAfter : 0;
        }
    }
    return past;
}

Vector2 ScrollView::normalizedPosition() const {
    Vector2 position;
    if (!_content) {
        return position;
    }
    const auto [view, content] = extents();
    for (const Axis axis : {AXIS_X, AXIS_Y}) {
        // With a view of 0..100 and content of -50..150, 100 units are hidden and the position is
        // 50 / 100 = 0.5. The threshold avoids dividing by almost nothing.
        if (const float hidden = content.size()[axis] - view.size()[axis]; hidden > ROUNDING) {
            position[axis] = (view.min()[axis] - content.min()[axis]) / hidden;
        }
    }
    return position;
}

void ScrollView::setNormalizedPosition(Vector2 position) {
    setNormalizedPosition(AXIS_X, position.x);
    setNormalizedPosition(AXIS_Y, position.y);
}

void ScrollView::setNormalizedPosition(Axis axis, float position) {
    if (!_content) {
        return;
    }
    const auto [view, content] = extents();
    Vector2 move;
    // The inverse of normalizedPosition(). The position is not limited to 0..1, and the axis need
    // not be one that a finger can scroll.
    move[axis] = view.min()[axis] - position * (content.size()[axis] - view.size()[axis]) - content.min()[axis];
    // Setting the place where it already is leaves the gliding alone.
    if (std::abs(move[axis]) > ROUNDING) {
        _content->setAnchoredPosition(_content->anchoredPosition() + move);
        _velocity[axis] = 0;
    }
}

Option<Vector2> ScrollView::fingerPoint(const PointerEvent& event) const {
    // The parent's space stays put while the content moves, so points from different moments of a
    // drag can be compared.
    const UiRect* space = _content->parentRect();
    return (space ? *space : viewport()).screenToLocal(event.position, event.camera.get());
}

void ScrollView::onDragPossible(const PointerEvent&) {
    stopMovement();
}

void ScrollView::onDragBegin(const PointerEvent& event) {
    // The newest finger takes over.
    if (const Option<Vector2> point = _content ? fingerPoint(event) : None) {
        _drag = Drag{event.fingerId, *point, _content->anchoredPosition()};
        // Whatever moved the content before the drag must not count as the finger's speed.
        _lastPosition = _drag->contentStart;
    }
}

void ScrollView::onDrag(const PointerEvent& event) {
    const Option<Vector2> point = _content && _drag && _drag->fingerId == event.fingerId ? fingerPoint(event) : None;
    if (!point) {
        return;
    }
    // Counted from the start of the drag and not from the last event, so neither rounding nor
    // resistance adds up.
    Vector2 position = _drag->contentStart + *point - _drag->fingerStart;
    // overshoot() expects a move from where the content is now, not a position.
    const Vector2 past = overshoot(position - _content->anchoredPosition());
    position -= past;
    if (_movement == ScrollMovement::Elastic) {
        const Vector2 viewSize = extents().view.size();
        position += Vector2(resisted(past.x, viewSize.x), resisted(past.y, viewSize.y));
    }
    moveContentTo(position);
}

void ScrollView::onDragEnd(const PointerEvent& event) {
    if (_drag && _drag->fingerId == event.fingerId) {
        _drag.reset();
    }
}

void ScrollView::moveContentTo(Vector2 position) {
    const Vector2 now = _content->anchoredPosition();
    // An axis that does not scroll keeps its present place, whatever was asked.
    const Vector2 allowed(_horizontal ? position.x : now.x, _vertical ? position.y : now.y);
    if (allowed != now) {
        _content->setAnchoredPosition(allowed);
    }
}

void ScrollView::glide(float seconds) {
    Vector2 position = _content->anchoredPosition();
    // Past an end, an elastic axis is driven by the spring, even without inertia; otherwise its
    // speed fades. Both work on the same velocity, so content that glides over its end carries its
    // speed into the spring.
    const Vector2 past = overshoot({});
    for (const Axis axis : {AXIS_X, AXIS_Y}) {
        float& speed = _velocity[axis];
        if (_movement == ScrollMovement::Elastic && past[axis] != 0) {
            float left = past[axis];
            // The default elasticity of 0.1 gives a stiffness of 20. The lower limit avoids a
            // division by zero.
            springStep(left, speed, 2 / std::max(_elasticity, 0.001f), seconds);
            // Both must be small: at its farthest point the content is slow too, but not yet home.
            if (std::abs(speed) < REST_SPEED && std::abs(left) < REST_SPEED) {
                speed = left = 0;
            }
            position[axis] += left - past[axis];
        } else {
            // The power makes the fading independent of the frame rate: at 0.12 kept, a speed of
            // 1000 is about 120 after a second, in 30 frames or in 60.
            speed *= _inertia && scrolls(axis) ? std::pow(Clamp01(_speedKept), seconds) : 0;
            speed = std::abs(speed) < REST_SPEED ? 0 : speed;
            position[axis] += speed * seconds;
        }
    }
    if (_movement == ScrollMovement::Clamped) {
        const Vector2 beyond = overshoot(position - _content->anchoredPosition());
        position -= beyond;
        // Only the axis that hit its end loses its speed.
        _velocity = {beyond.x == 0 ? _velocity.x : 0, beyond.y == 0 ? _velocity.y : 0};
    }
    moveContentTo(position);
}

void ScrollView::onAfterUpdate() {
    if (!_content) {
        return;
    }
    // Unscaled, so that scrolling goes on while the game's time is slowed or stopped.
    const float seconds = clocks().unscaledDeltaTime();
    if (!_drag) {
        glide(seconds);
    } else if (_inertia && seconds > 0) {
        const Vector2 speed = (_content->anchoredPosition() - _lastPosition) / seconds;
        // The older speed keeps a share of e^(-seconds / 0.06), about 76% in a frame of 1/60
        // second. A finger that rests before it lifts therefore lets the speed die away.
        _velocity = Lerp(speed, _velocity, std::exp(-seconds / SPEED_MEMORY));
    }
    _lastPosition = _content->anchoredPosition();

    // Stores the new extents and compares the old ones in one step. Nothing is stored before the
    // first frame, so that one counts as a change.
    if (const Option<Extents> now = extents(); std::exchange(_lastExtents, now) != now) {
        _scrolled.Push(normalizedPosition());
    }
}

void ScrollView::onDisable() {
    // Without this, a drag cut short would still hold the content when the view is enabled again.
    _drag.reset();
    stopMovement();
}

} // namespace dv::engine
