/*
 * Places a rectangle by turning its anchors, pivot, position and extra size into the local
 * position of its transform. The setters end in `apply`, which moves the transform and, when the
 * rectangle has changed, settles the child rectangles and tells listeners about a new size. The
 * transform may also be moved directly, so `anchoredPosition` compares it with where it was last
 * left, and a setter that keeps the position must read it before changing what that reading
 * depends on. Sizes are worked out on demand through the chain of parents.
 */
#include "engine/ui/ui_rect.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/render/camera.h"

namespace dv::engine {

namespace {

constexpr std::pair<std::string_view, Anchors> ANCHOR_PRESETS[] = {
    {"TopLeft", {{0, 1}, {0, 1}}},    {"Top", {{0.5f, 1}, {0.5f, 1}}},          {"TopRight", {{1, 1}, {1, 1}}},
    {"Left", {{0, 0.5f}, {0, 0.5f}}}, {"Center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"Right", {{1, 0.5f}, {1, 0.5f}}},
    {"BottomLeft", {{0, 0}, {0, 0}}}, {"Bottom", {{0.5f, 0}, {0.5f, 0}}},       {"BottomRight", {{1, 0}, {1, 0}}},
    {"Fill", {{0, 0}, {1, 1}}},       {"FillWidth", {{0, 0.5f}, {1, 0.5f}}},    {"FillHeight", {{0.5f, 0}, {0.5f, 1}}},
    {"TopEdge", {{0, 1}, {1, 1}}},    {"BottomEdge", {{0, 0}, {1, 0}}},         {"LeftEdge", {{0, 0}, {0, 1}}},
    {"RightEdge", {{1, 0}, {1, 1}}},
};

} // namespace

Anchors Anchors::fromJson(const Json& json) {
    if (json.isArray() && json.size() == 4) {
        return {{json.at(0).asFloat(), json.at(1).asFloat()}, {json.at(2).asFloat(), json.at(3).asFloat()}};
    }
    // The names are gathered for the error, which is reached by an unknown name as well as by a
    // value of the wrong kind.
    std::string names;
    for (const auto& [name, anchors] : ANCHOR_PRESETS) {
        if (json.isString() && json.asString() == name) {
            return anchors;
        }
        names += format("{}, ", name);
    }
    json.throwExpected(names + "or four numbers");
}

void UiRect::describe(TypeBuilder<UiRect>& type) {
    type.base<Component>();
    type.field("anchor", &UiRect::_anchor).setter(&UiRect::setAnchors);
    type.field("pivot", &UiRect::_pivot);
    type.field("position", &UiRect::_position).setter(&UiRect::setAnchoredPosition);
    type.field("size", &UiRect::_size).setter(&UiRect::setExtraSize);
    // Never authored: it lets a clone know that its transform has not been moved.
    type.field("settledAt", &UiRect::_settledAt);
}

UiRect& UiRect::of(SceneObject& object) {
    return object.ensureComponent<UiRect>();
}

UiRect* UiRect::parentRect() const {
    const SceneObject* parent = sceneObject().parent();
    return parent ? parent->component<UiRect>() : nullptr;
}

void UiRect::setAnchors(const Anchors& anchors) {
    // Both are read before the anchors change: an unset pivot is the middle of the anchors and
    // would otherwise shift with them. Storing it here fixes it from now on.
    _position = anchoredPosition();
    _pivot = pivot();
    _anchor = anchors;
    apply();
}

void UiRect::setPivot(Vector2 pivot) {
    _position = anchoredPosition();
    _pivot = pivot;
    apply();
}

// While the transform is where it was left, the stored position holds. Otherwise it is reckoned
// back: with an anchor point at 50 and the transform moved to 75, the position is 25.
Vector2 UiRect::anchoredPosition() const {
    const Vector2 local(transform().localPosition());
    if (local == _settledAt) {
        return _position;
    }
    // A parent that has just been resized must not change what an earlier move meant.
    const bool sameParent = _settledAnchorPoint && _settledParent == sceneObject().parent();
    return local - (sameParent ? *_settledAnchorPoint : anchorPoint());
}

void UiRect::setAnchoredPosition(Vector2 position) {
    _position = position;
    apply();
}

void UiRect::setExtraSize(Vector2 size) {
    _size = size;
    settle();
}

Vector2 UiRect::size() const {
    // In a parent 200 wide, anchors from 0 to 1 and an extra size of -20 give 180. Equal anchors
    // need no look at the parent.
    return _anchor.min == _anchor.max ? _size : _size + parentSize() * (_anchor.max - _anchor.min);
}

void UiRect::setSize(Vector2 size) {
    setExtraSize(size - parentSize() * (_anchor.max - _anchor.min));
}

void UiRect::setSize(Axis axis, float size) {
    _size[axis] = size - parentSize()[axis] * (_anchor.max[axis] - _anchor.min[axis]);
    settle();
}

Vector2 UiRect::offsetMin() const {
    return anchoredPosition() - _size * pivot();
}

Vector2 UiRect::offsetMax() const {
    return anchoredPosition() + _size * (1.f - pivot());
}

void UiRect::setOffsetMin(Vector2 offset) {
    setOffsets(offset, offsetMax());
}

void UiRect::setOffsetMax(Vector2 offset) {
    setOffsets(offsetMin(), offset);
}

void UiRect::setOffsets(Vector2 min, Vector2 max) {
    _size = max - min;
    // Offsets of 10 and 110 give a size of 100, and a pivot of 0.5 then puts the position at 60.
    setAnchoredPosition(min + _size * pivot());
}

Rect UiRect::rect() const {
    const Vector2 whole = size();
    const Vector2 corner = -whole * pivot();
    return {corner.x, corner.y, whole.x, whole.y};
}

std::array<Vector3, 4> UiRect::worldCorners() const {
    const Rect area = rect();
    const Transform& space = transform();
    return {space.transformPoint({area.xMin(), area.yMin(), 0}), space.transformPoint({area.xMin(), area.yMax(), 0}),
            space.transformPoint({area.xMax(), area.yMax(), 0}), space.transformPoint({area.xMax(), area.yMin(), 0})};
}

Option<Vector2> UiRect::screenToLocal(Vector2 screenPoint, const Camera* camera) const {
    // Cameras look straight along z, so only the x and y of the rectangle's two axes matter.
    const Matrix4& toWorld = transform().localToWorld();
    const Vector2 right(toWorld[0]);
    const Vector2 up(toWorld[1]);
    const float area = right.x * up.y - right.y * up.x;
    if (std::abs(area) < 1e-12f) {
        return None;
    }
    const Vector2 point = (camera ? Vector2(camera->screenToWorld(screenPoint)) : screenPoint) - Vector2(toWorld[3]);
    // Solves point = right * x + up * y by Cramer's rule, so turned and scaled rectangles work
    // too. With right (2, 0), up (0, 4) and a point of (6, 8) it gives (24, 16) / 8 = (3, 2).
    return Vector2(point.x * up.y - point.y * up.x, right.x * point.y - right.y * point.x) / area;
}

Vector2 UiRect::localToScreen(Vector2 localPoint, const Camera* camera) const {
    const Vector3 world = transform().transformPoint(Vector3(localPoint, 0));
    return Vector2(camera ? camera->worldToScreen(world) : world);
}

bool UiRect::containsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    const Option<Vector2> local = screenToLocal(screenPoint, camera);
    return local && rect().contains(*local);
}

Vector2 UiRect::parentSize() const {
    const UiRect* parent = parentRect();
    return parent ? parent->size() : Vector2(0);
}

Vector2 UiRect::anchorPoint() const {
    const UiRect* parent = parentRect();
    if (!parent) {
        return {};
    }
    // The origin of the parent's space is the parent's pivot, hence the subtraction. With a parent
    // 200 wide, anchors from 0 to 1, an own pivot of 0.25 and a parent pivot of 0.5, this is 200 *
    // (0.25 - 0.5) = -50.
    return parent->size() * (_anchor.min + (_anchor.max - _anchor.min) * pivot() - parent->pivot());
}

void UiRect::settle() {
    _position = anchoredPosition();
    apply();
}

void UiRect::apply() {
    _settledAnchorPoint = anchorPoint();
    _settledParent = sceneObject().parent();
    _settledAt = *_settledAnchorPoint + _position;
    if (const Vector3 local = transform().localPosition(); Vector2(local) != _settledAt) {
        transform().setLocalPosition(Vector3(_settledAt, local.z));
    }

    const Rect now = rect();
    // Stored before children and listeners run, so that a nested call compares with the current
    // rectangle. An unchanged one ends the descent here. A new pivot, which shifts the corner,
    // still reaches the children, as their anchor points depend on it, but only a new size is
    // announced.
    const Option<Rect> before = std::exchange(_settledRect, now);
    if (before == Some(now)) {
        return;
    }
    for (SceneObject* child : sceneObject().children()) {
        if (UiRect* childRect = child->component<UiRect>()) {
            childRect->settle();
        }
    }
    if (before && before->size() != now.size()) {
        announceSize();
    }
}

void UiRect::announceSize() {
    // A listener may resize the rectangle in turn, and two that disagree would never stop.
    if (std::exchange(_announcing, true)) {
        return;
    }
    for (Component* component : sceneObject().components<Component>()) {
        auto* listener = dynamic_cast<SizeListener*>(component);
        // A listener that throws is logged here, so that the others are still told and the flag is
        // cleared afterwards.
        try {
            if (listener && component->isActiveAndEnabled()) {
                listener->onSizeChanged();
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    _announcing = false;
}

UiRect& UiComponent::uiRect() const {
    if (!_uiRect) {
        _uiRect = UiRect::of(sceneObject());
    }
    return *_uiRect;
}

} // namespace dv::engine
