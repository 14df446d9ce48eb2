#pragma once

#include "core/math/rect.h"
#include "core/types/type_fwd.h"
#include "engine/scene/transform.h"

#include <array>

namespace dv {
class Json;
}

namespace dv::engine {

class Camera;

/// It also indexes a vector: `size[axis]`.
enum Axis { AXIS_X, AXIS_Y };

/// The part of its parent that a rectangle is tied to, in fractions from the parent's bottom left corner. Where the two
/// corners differ the rectangle stretches with its parent.
struct Anchors {
    Vector2 min{0.5f, 0.5f};
    Vector2 max{0.5f, 0.5f};

    static Anchors at(Vector2 point) { return {point, point}; }
    static Anchors fill() { return {{0, 0}, {1, 1}}; }
    /// A preset's name, such as "TopLeft" or "Fill", or `[minX, minY, maxX, maxY]`.
    static Anchors fromJson(const Json& json);

    bool operator==(const Anchors&) const = default;
};

/// Implemented by components that want to know when the rectangle of their object has changed its size.
class SizeListener {
public:
    virtual void onSizeChanged() = 0;

protected:
    ~SizeListener() = default;
};

/// A rectangle transform: gives a scene object a size, and places it relative to its parent's rectangle.
///
/// It works through the object's `Transform`, whose position is the rectangle's pivot. Moving the transform directly is
/// fine and changes `anchoredPosition`. All values are right at once after a change, on inactive objects too.
class UiRect final : public Component {
public:
    static void describe(TypeBuilder<UiRect>& type);

    /// The object's rectangle, which is added if it has none.
    static UiRect& of(SceneObject& object);

    /// The rectangle of the parent object, or null.
    UiRect* parentRect() const;

    const Anchors& anchors() const { return _anchor; }
    /// Keeps the anchored position and the extra size, so the rectangle may move and change its size.
    void setAnchors(const Anchors& anchors);
    /// The point that it is placed by and turns and scales about, in fractions from its bottom left corner.
    Vector2 pivot() const { return _pivot.GetOrElse((_anchor.min + _anchor.max) * 0.5f); }
    void setPivot(Vector2 pivot);

    /// From the anchors to the pivot.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 position);
    /// What it has beyond the span of its anchors: on an axis that does not stretch, the whole size.
    Vector2 extraSize() const { return _size; }
    void setExtraSize(Vector2 size);

    Vector2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    /// These keep the anchors.
    void setSize(Vector2 size);
    void setSize(Axis axis, float size);

    /// From the lower left anchor to the lower left corner. Setting it leaves the opposite corner in place.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 offset);
    /// From the upper right anchor to the upper right corner.
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 offset);

    /// In the object's own space, where the pivot is the origin.
    Rect rect() const;
    /// Bottom left, top left, top right and bottom right. On an overlay canvas the world is the screen, in pixels.
    std::array<Vector3, 4> worldCorners() const;

    /// A point of the screen in the object's own space. `camera` is `Canvas::eventCamera()`: null for an overlay.
    /// None when the rectangle is scaled to nothing or seen edge on.
    Option<Vector2> screenToLocal(Vector2 screenPoint, const Camera* camera) const;
    Vector2 localToScreen(Vector2 localPoint, const Camera* camera) const;
    bool containsScreenPoint(Vector2 screenPoint, const Camera* camera) const;

    void onFieldsChanged() override { settle(); }

protected:
    void onAttached() override { settle(); }
    void onParentChanged() override { settle(); }

private:
    /// Moves the transform to where the anchors put it, and lets the descendants follow a new size.
    void settle();
    /// The same, for an `_position` that is known to be up to date.
    void apply();
    Vector2 parentSize() const;
    /// Where the pivot lies in the parent's space when the anchored position is zero.
    Vector2 anchorPoint() const;
    void setOffsets(Vector2 min, Vector2 max);
    void announceSize();

    Anchors _anchor;
    Option<Vector2> _pivot;
    Vector2 _position;
    Vector2 _size;
    /// Where `settle` left the transform. A transform that is elsewhere has been moved since.
    Vector2 _settledAt;

    /// The anchor point and the parent that `_settledAt` was reckoned from.
    Option<Vector2> _settledAnchorPoint;
    Handle<SceneObject> _settledParent;
    Option<Rect> _settledRect;
    bool _announcing = false;
};

/// A component that works on the rectangle of its object.
class UiComponent : public Component {
public:
    /// It is added if the object has none.
    UiRect& uiRect() const;

private:
    mutable Handle<UiRect> _uiRect;
};

} // namespace dv::engine
