#pragma once

namespace dv::engine {
class AudioSource;
class CanvasGroup;
class Component;
class Graphic;
class Mask;
class Material;
class ParticleSystem;
class SceneObject;
class ScrollView;
class Sprite;
class SpriteRenderer;
class Transform;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {

/// How one value of an engine object is read and written. Tweeners and toggle elements are built on these.
template <class T, class V>
struct ObjectProperty {
    using Target = T;
    using Value = V;

    V (*get)(const T& target);
    void (*set)(T& target, const V& value);
};

template <const auto& property>
using TargetOf = std::remove_cvref_t<decltype(property)>::Target;
template <const auto& property>
using ValueOf = std::remove_cvref_t<decltype(property)>::Value;

/// One that ends in axes leaves the other axes as they are.
namespace ObjectProperties {

extern const ObjectProperty<Transform, Vector3> position;
extern const ObjectProperty<Transform, Vector3> localPosition;
extern const ObjectProperty<Transform, Vector3> localScale;
extern const ObjectProperty<Transform, Vector3> localEulerAngles;
extern const ObjectProperty<Transform, Quaternion> rotation;
extern const ObjectProperty<Transform, Quaternion> localRotation;
extern const ObjectProperty<Transform, Vector2> positionXY;
extern const ObjectProperty<Transform, Vector2> localPositionXY;
extern const ObjectProperty<Transform, float> localPositionX;
extern const ObjectProperty<Transform, float> localPositionY;
extern const ObjectProperty<Transform, float> localPositionZ;
extern const ObjectProperty<Transform, float> localScaleX;
extern const ObjectProperty<Transform, float> localScaleY;
extern const ObjectProperty<Transform, float> localScaleZ;
extern const ObjectProperty<Transform, float> localEulerAnglesX;
extern const ObjectProperty<Transform, float> localEulerAnglesY;
extern const ObjectProperty<Transform, float> localEulerAnglesZ;
/// Writing it divides by the scale of the parent, if there is one.
extern const ObjectProperty<Transform, Vector3> lossyScale;

extern const ObjectProperty<UiRect, Vector2> anchoredPosition;
extern const ObjectProperty<UiRect, Vector2> pivot;
extern const ObjectProperty<UiRect, Vector2> offsetMin;
extern const ObjectProperty<UiRect, Vector2> offsetMax;
extern const ObjectProperty<UiRect, Vector2> extraSize;
extern const ObjectProperty<UiRect, Vector2> size;
extern const ObjectProperty<UiRect, float> anchoredPositionX;
extern const ObjectProperty<UiRect, float> anchoredPositionY;
extern const ObjectProperty<UiRect, float> offsetMinX;
extern const ObjectProperty<UiRect, float> offsetMinY;
extern const ObjectProperty<UiRect, float> offsetMaxX;
extern const ObjectProperty<UiRect, float> offsetMaxY;
extern const ObjectProperty<UiRect, float> extraSizeX;
extern const ObjectProperty<UiRect, float> extraSizeY;
extern const ObjectProperty<UiRect, float> pivotY;
extern const ObjectProperty<UiRect, float> width;
extern const ObjectProperty<UiRect, float> height;
/// The lower left offset, then the upper right one.
extern const ObjectProperty<UiRect, Vector4> offsets;
/// The lower anchor and the upper one, along one axis.
extern const ObjectProperty<UiRect, Vector2> anchorsX;
extern const ObjectProperty<UiRect, Vector2> anchorsY;
/// These three read the lower anchor and write both.
extern const ObjectProperty<UiRect, Vector2> simpleAnchors;
extern const ObjectProperty<UiRect, float> simpleAnchorsX;
extern const ObjectProperty<UiRect, float> simpleAnchorsY;

extern const ObjectProperty<ScrollView, Vector2> scrollPosition;
extern const ObjectProperty<Graphic, Color> graphicColor;
extern const ObjectProperty<Graphic, float> graphicColorAlpha;
extern const ObjectProperty<CanvasGroup, float> canvasGroupAlpha;
extern const ObjectProperty<UiImage, float> imageFillAmount;
extern const ObjectProperty<UiImage, Handle<Sprite>> imageSprite;
/// The larger it is, the smaller are borders and tiles.
extern const ObjectProperty<UiImage, float> imagePixelsPerUnit;
extern const ObjectProperty<Mask, bool> maskShowsGraphic;

extern const ObjectProperty<SpriteRenderer, Color> spriteRendererColor;
extern const ObjectProperty<SpriteRenderer, Handle<Sprite>> spriteRendererSprite;
extern const ObjectProperty<SpriteRenderer, Vector2> spriteRendererSize;
extern const ObjectProperty<SpriteRenderer, float> spriteRendererSizeX;
extern const ObjectProperty<SpriteRenderer, float> spriteRendererSizeY;

extern const ObjectProperty<Material, Color> materialColor;
extern const ObjectProperty<AudioSource, float> volume;
extern const ObjectProperty<SceneObject, bool> active;
extern const ObjectProperty<Component, bool> enabled;
extern const ObjectProperty<ParticleSystem, bool> emitting;

} // namespace ObjectProperties
} // namespace dv::kit
