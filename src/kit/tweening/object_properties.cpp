/*
 * Pairs a read and a write function for each value that tweens and toggles can handle, so that
 * they need not know the engine class behind it. Where one getter and one setter suffice, the pair
 * is generated from their member pointers; narrower properties, such as one axis or a plane, wrap
 * a wider one. Nothing here caches a value: the engine object is the only store, and a narrow
 * write first reads what is there now. The constants are initialised at compile time, so static
 * initialisers in other source files can use them.
 */
#include "kit/tweening/object_properties.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"

namespace dv::kit::ObjectProperties {
namespace {

// Declared without a body because it is only named inside decltype. T is deduced as the class that
// declares the getter, so naming an inherited getter through a derived class yields a property of
// the base, which does not convert to one of the derived class. A getter that returns a const
// reference still gives a plain value type.
template <class T, class Result>
ObjectProperty<T, std::remove_cvref_t<Result>> propertyReadBy(Result (T::*)() const);

// The member pointers are template arguments and not function arguments because ObjectProperty
// holds plain function pointers: a lambda that captured them would not convert. An overloaded
// getter or setter cannot be passed, since auto has no single type to deduce from it.
template <auto getter, auto setter>
constexpr decltype(propertyReadBy(getter)) accessors() {
    return {[](const auto& target) { return (target.*getter)(); },
            [](auto& target, const auto& value) { (target.*setter)(value); }};
}

// `whole` is bound by reference at compile time, which again leaves the lambdas without captures.
// The axis is not checked: it has to be 0 or 1 for a Vector2 and 0 to 2 for a Vector3.
template <const auto& whole, int axis>
constexpr ObjectProperty<TargetOf<whole>, float> axisOf() {
    return {[](const auto& target) -> float { return whole.get(target)[axis]; },
            [](auto& target, const float& value) {
                // Reading afresh on every write lets tweens on different axes run side by side.
                // With a local position of (1, 2, 3), writing 5 to axis 1 stores (1, 5, 3).
                auto all = whole.get(target);
                all[axis] = value;
                whole.set(target, all);
            }};
}

template <const auto& whole>
constexpr ObjectProperty<Transform, Vector2> planeOf() {
    // The write takes z from the current value: (4, 5) written over (1, 2, 7) gives (4, 5, 7).
    return {[](const Transform& t) { return Vector2(whole.get(t)); },
            [](Transform& t, const Vector2& value) { whole.set(t, Vector3(value, whole.get(t).z)); }};
}

template <Axis axis>
constexpr ObjectProperty<UiRect, float> sizeAlong() {
    return {[](const UiRect& r) -> float { return r.size()[axis]; },
            [](UiRect& r, const float& length) { r.setSize(axis, length); }};
}

// Packs the two anchors of one axis into a vector, the lower in x and the upper in y. Writing
// (0.4, 0.6) through anchorsX to min (0.2, 0) and max (0.8, 1) gives min (0.4, 0) and max (0.6,
// 1); the other axis is copied back unchanged.
template <Axis axis>
constexpr ObjectProperty<UiRect, Vector2> anchorsAlong() {
    return {[](const UiRect& r) { return Vector2(r.anchors().min[axis], r.anchors().max[axis]); },
            [](UiRect& r, const Vector2& span) {
                Anchors anchors = r.anchors();
                anchors.min[axis] = span.x;
                anchors.max[axis] = span.y;
                r.setAnchors(anchors);
            }};
}

// Works on top of anchorsAlong and closes the span to a point: a span of 0.2 to 0.8 reads as 0.2,
// and writing 0.5 makes it 0.5 to 0.5. Writing back the value just read therefore still moves the
// upper anchor.
template <const auto& span>
constexpr ObjectProperty<UiRect, float> anchorAlong() {
    return {[](const UiRect& r) -> float { return span.get(r).x; },
            [](UiRect& r, const float& place) { span.set(r, Vector2(place)); }};
}

// Finds the local scale that gives the wanted world scale by dividing each axis by that of the
// parent. Under a parent scaled (2, 4, 1), a wanted (6, 6, 6) becomes (3, 1.5, 6); a transform
// without a parent divides by 1.
void setWorldScale(Transform& transform, const Vector3& scale) {
    const Vector3 outer = transform.parent() ? transform.parent()->lossyScale() : Vector3(1);
    // Starts from the present local scale, so that an axis skipped below keeps the value it has.
    Vector3 local = transform.localScale();
    for (int axis = 0; axis < 3; ++axis) {
        // Under a parent that is squashed flat, no local scale would help.
        if (outer[axis] != 0) {
            local[axis] = scale[axis] / outer[axis];
        }
    }
    transform.setLocalScale(local);
}

// The order, lower left in x and y and upper right in z and w, has to match the getter of
// `offsets`, or a value read and written back would swap corners.
void setOffsets(UiRect& rect, const Vector4& corners) {
    rect.setOffsetMin({corners.x, corners.y});
    rect.setOffsetMax({corners.z, corners.w});
}

} // namespace

constinit const ObjectProperty<Transform, Vector3> position =
    accessors<&Transform::position, &Transform::setPosition>();
constinit const ObjectProperty<Transform, Vector3> localPosition =
    accessors<&Transform::localPosition, &Transform::setLocalPosition>();
constinit const ObjectProperty<Transform, Vector3> localScale =
    accessors<&Transform::localScale, &Transform::setLocalScale>();
constinit const ObjectProperty<Transform, Vector3> localEulerAngles =
    accessors<&Transform::localEulerAngles, &Transform::setLocalEulerAngles>();
constinit const ObjectProperty<Transform, Quaternion> rotation =
    accessors<&Transform::rotation, &Transform::setRotation>();
constinit const ObjectProperty<Transform, Quaternion> localRotation =
    accessors<&Transform::localRotation, &Transform::setLocalRotation>();
// The plane and axis properties below go through the setter of the whole value, so whatever that
// setter does happens on each of their writes as well.
constinit const ObjectProperty<Transform, Vector2> positionXY = planeOf<position>();
constinit const ObjectProperty<Transform, Vector2> localPositionXY = planeOf<localPosition>();
constinit const ObjectProperty<Transform, float> localPositionX = axisOf<localPosition, 0>();
constinit const ObjectProperty<Transform, float> localPositionY = axisOf<localPosition, 1>();
constinit const ObjectProperty<Transform, float> localPositionZ = axisOf<localPosition, 2>();
constinit const ObjectProperty<Transform, float> localScaleX = axisOf<localScale, 0>();
constinit const ObjectProperty<Transform, float> localScaleY = axisOf<localScale, 1>();
constinit const ObjectProperty<Transform, float> localScaleZ = axisOf<localScale, 2>();
// A write to one angle reads all three and sets all three again through setLocalEulerAngles.
constinit const ObjectProperty<Transform, float> localEulerAnglesX = axisOf<localEulerAngles, 0>();
constinit const ObjectProperty<Transform, float> localEulerAnglesY = axisOf<localEulerAngles, 1>();
constinit const ObjectProperty<Transform, float> localEulerAnglesZ = axisOf<localEulerAngles, 2>();
// The write needs the parent and so has a function of its own in place of a generated setter.
constinit const ObjectProperty<Transform, Vector3> lossyScale{[](const Transform& t) { return t.lossyScale(); },
                                                              setWorldScale};

constinit const ObjectProperty<UiRect, Vector2> anchoredPosition =
    accessors<&UiRect::anchoredPosition, &UiRect::setAnchoredPosition>();
constinit const ObjectProperty<UiRect, Vector2> pivot = accessors<&UiRect::pivot, &UiRect::setPivot>();
constinit const ObjectProperty<UiRect, Vector2> offsetMin = accessors<&UiRect::offsetMin, &UiRect::setOffsetMin>();
constinit const ObjectProperty<UiRect, Vector2> offsetMax = accessors<&UiRect::offsetMax, &UiRect::setOffsetMax>();
constinit const ObjectProperty<UiRect, Vector2> extraSize = accessors<&UiRect::extraSize, &UiRect::setExtraSize>();
// Written out by hand because setSize is also called with an axis and a length in sizeAlong, and
// accessors cannot choose between overloads.
constinit const ObjectProperty<UiRect, Vector2> size{[](const UiRect& r) { return r.size(); },
                                                     [](UiRect& r, const Vector2& size) { r.setSize(size); }};
constinit const ObjectProperty<UiRect, float> anchoredPositionX = axisOf<anchoredPosition, 0>();
constinit const ObjectProperty<UiRect, float> anchoredPositionY = axisOf<anchoredPosition, 1>();
constinit const ObjectProperty<UiRect, float> offsetMinX = axisOf<offsetMin, 0>();
constinit const ObjectProperty<UiRect, float> offsetMinY = axisOf<offsetMin, 1>();
constinit const ObjectProperty<UiRect, float> offsetMaxX = axisOf<offsetMax, 0>();
constinit const ObjectProperty<UiRect, float> offsetMaxY = axisOf<offsetMax, 1>();
constinit const ObjectProperty<UiRect, float> extraSizeX = axisOf<extraSize, 0>();
constinit const ObjectProperty<UiRect, float> extraSizeY = axisOf<extraSize, 1>();
constinit const ObjectProperty<UiRect, float> pivotY = axisOf<pivot, 1>();
constinit const ObjectProperty<UiRect, float> width = sizeAlong<AXIS_X>();
constinit const ObjectProperty<UiRect, float> height = sizeAlong<AXIS_Y>();
constinit const ObjectProperty<UiRect, Vector4> offsets{
    [](const UiRect& r) { return Vector4(r.offsetMin(), r.offsetMax()); }, setOffsets};
constinit const ObjectProperty<UiRect, Vector2> anchorsX = anchorsAlong<AXIS_X>();
constinit const ObjectProperty<UiRect, Vector2> anchorsY = anchorsAlong<AXIS_Y>();
// Moves both axes at once, whereas simpleAnchorsX and simpleAnchorsY each leave the anchors of the
// other axis alone.
constinit const ObjectProperty<UiRect, Vector2> simpleAnchors{
    [](const UiRect& r) { return r.anchors().min; },
    [](UiRect& r, const Vector2& point) { r.setAnchors(Anchors::at(point)); }};
constinit const ObjectProperty<UiRect, float> simpleAnchorsX = anchorAlong<anchorsX>();
constinit const ObjectProperty<UiRect, float> simpleAnchorsY = anchorAlong<anchorsY>();

constinit const ObjectProperty<ScrollView, Vector2> scrollPosition{
    [](const ScrollView& view) { return view.normalizedPosition(); },
    [](ScrollView& view, const Vector2& position) { view.setNormalizedPosition(position); }};
constinit const ObjectProperty<Graphic, Color> graphicColor = accessors<&Graphic::color, &Graphic::setColor>();
// Passes on only the alpha, while graphicColor writes the whole colour, alpha included. If both
// are tweened on one graphic, the later write decides the alpha.
constinit const ObjectProperty<Graphic, float> graphicColorAlpha{
    [](const Graphic& g) { return g.color().a; }, [](Graphic& g, const float& alpha) { g.setAlpha(alpha); }};
constinit const ObjectProperty<CanvasGroup, float> canvasGroupAlpha =
    accessors<&CanvasGroup::alpha, &CanvasGroup::setAlpha>();
constinit const ObjectProperty<UiImage, float> imageFillAmount =
    accessors<&UiImage::fillAmount, &UiImage::setFillAmount>();
constinit const ObjectProperty<UiImage, Handle<Sprite>> imageSprite =
    accessors<&UiImage::sprite, &UiImage::setSprite>();
// The factor is the reciprocal of the border scale: writing 4 sets 0.25, which reads back as 4.
// Factors below 0.01, zero and negative ones included, count as 0.01 and give a scale of 100,
// which avoids a division by zero.
constinit const ObjectProperty<UiImage, float> imagePixelsPerUnit{
    [](const UiImage& image) { return 1 / image.borderScale(); },
    [](UiImage& image, const float& factor) { image.setBorderScale(1 / std::max(factor, 0.01f)); }};
constinit const ObjectProperty<Mask, bool> maskShowsGraphic = accessors<&Mask::showsGraphic, &Mask::setShowsGraphic>();

constinit const ObjectProperty<SpriteRenderer, Color> spriteRendererColor =
    accessors<&SpriteRenderer::color, &SpriteRenderer::setColor>();
constinit const ObjectProperty<SpriteRenderer, Handle<Sprite>> spriteRendererSprite =
    accessors<&SpriteRenderer::sprite, &SpriteRenderer::setSprite>();
constinit const ObjectProperty<SpriteRenderer, Vector2> spriteRendererSize =
    accessors<&SpriteRenderer::size, &SpriteRenderer::setSize>();
constinit const ObjectProperty<SpriteRenderer, float> spriteRendererSizeX = axisOf<spriteRendererSize, 0>();
constinit const ObjectProperty<SpriteRenderer, float> spriteRendererSizeY = axisOf<spriteRendererSize, 1>();

// setColor needs to be told which colour of the material to write, so the pair cannot come from
// accessors.
constinit const ObjectProperty<Material, Color> materialColor{
    [](const Material& m) { return m.color(); },
    [](Material& m, const Color& color) { m.setColor(MAIN_COLOR, color); }};
constinit const ObjectProperty<AudioSource, float> volume = accessors<&AudioSource::volume, &AudioSource::setVolume>();
constinit const ObjectProperty<SceneObject, bool> active =
    accessors<&SceneObject::isActiveSelf, &SceneObject::setActive>();
constinit const ObjectProperty<Component, bool> enabled = accessors<&Component::isEnabled, &Component::setEnabled>();
// The write assigns to a field of what emission() returns, so that result has to refer to the
// system itself and not to a detached copy.
constinit const ObjectProperty<ParticleSystem, bool> emitting{
    [](const ParticleSystem& system) { return system.emission().enabled; },
    [](ParticleSystem& system, const bool& on) { system.emission().enabled = on; }};

} // namespace dv::kit::ObjectProperties
