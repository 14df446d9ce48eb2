#pragma once

#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "kit/tweening/object_properties.h"
#include "kit/tweening/tweener.h"

namespace dv::kit {

/// The mutators for engine objects. Each does nothing once its target is gone, so a tween may outlive that.
namespace TweenMutatorsU {

template <const auto& property>
void ofProperty(const ValueOf<property>& value, const Handle<TargetOf<property>>& target, bool isRelative) {
    if (target) {
        property.set(*target, isRelative ? TweenOps::add(property.get(*target), value) : value);
    }
}

inline constexpr auto position = ofProperty<ObjectProperties::position>;
inline constexpr auto localPosition = ofProperty<ObjectProperties::localPosition>;
inline constexpr auto localScale = ofProperty<ObjectProperties::localScale>;
inline constexpr auto localEulerAngles = ofProperty<ObjectProperties::localEulerAngles>;
inline constexpr auto rotation = ofProperty<ObjectProperties::rotation>;
inline constexpr auto anchoredPosition = ofProperty<ObjectProperties::anchoredPosition>;
inline constexpr auto graphicColor = ofProperty<ObjectProperties::graphicColor>;
inline constexpr auto graphicColorAlpha = ofProperty<ObjectProperties::graphicColorAlpha>;
inline constexpr auto canvasGroupAlpha = ofProperty<ObjectProperties::canvasGroupAlpha>;
inline constexpr auto spriteRendererColor = ofProperty<ObjectProperties::spriteRendererColor>;
inline constexpr auto textColor = graphicColor;
inline constexpr auto imageFillAmount = ofProperty<ObjectProperties::imageFillAmount>;

/// The main colour of every material of the renderer, which gets copies of its own for it.
void rendererTint(const Color& value, const Handle<Renderer>& target, bool isRelative);

} // namespace TweenMutatorsU

/// Those without a start or an end take the target's value as it is when they are made, not when they play.
namespace Tweener {

using OfTransform = TweenerPtr<Vector3, Handle<Transform>>;
using OfRect = TweenerPtr<Vector2, Handle<UiRect>>;

OfTransform tweenTransformVector(Transform& t, Vector3 start, Vector3 to, Ease ease, float duration,
                                 TweenMutator<Vector3, Handle<Transform>> mutator, bool relative = false);
OfRect tweenRectTransformVector(UiRect& t, Vector2 start, Vector2 to, Ease ease, float duration,
                                TweenMutator<Vector2, Handle<UiRect>> mutator);

OfTransform tweenPosition(Transform& t, Vector3 start, Vector3 to, Ease ease, float duration, bool relative = false);
OfTransform tweenPosition(Transform& t, Vector3 to, Ease ease, float duration);
/// Adds the offset bit by bit, on top of whatever else moves the object.
OfTransform tweenPositionRelative(Transform& t, Vector3 offset, Ease ease, float duration);
/// Goes on from where `previous` ends.
OfTransform tweenPositionRelative(const OfTransform& previous, Vector3 offset, Ease ease, float duration);
OfTransform tweenLocalPosition(Transform& t, Vector3 start, Vector3 to, Ease ease, float duration);
OfTransform tweenLocalPositionFrom(Transform& t, Vector3 from, Ease ease, float duration);

OfTransform tweenScale(Transform& t, Vector3 from, Vector3 to, Ease ease, float duration);
OfTransform tweenScaleFrom(Transform& t, Vector3 from, Ease ease, float duration);
/// `to` is the scale that it ends at, not a change.
OfTransform tweenScaleRelative(Transform& t, Vector3 to, Ease ease, float duration);
OfTransform tweenScaleMultiply(Transform& t, float multiplier, Ease ease, float duration);
/// Between Euler angles, axis by axis.
OfTransform tweenLocalRotation(Transform& t, Vector3 from, Vector3 to, Ease ease, float duration);

TweenerPtr<Color, Handle<Graphic>> tweenColor(Graphic& g, Color from, Color to, Ease ease, float duration);
TweenerPtr<Color, Handle<SpriteRenderer>> tweenColor(SpriteRenderer& s, Color from, Color to, Ease ease,
                                                     float duration);
TweenerPtr<float, Handle<Graphic>> tweenColorAlpha(Graphic& g, float from, float to, Ease ease, float duration);
TweenerPtr<float, Handle<UiImage>> tweenFillAmount(UiImage& i, float from, float to, Ease ease, float duration);

OfRect tweenAnchoredPosition(UiRect& t, Vector2 start, Vector2 to, Ease ease, float duration);
OfRect tweenAnchoredPosition(UiRect& t, Vector2 to, Ease ease, float duration);
OfRect tweenAnchoredPositionRelative(UiRect& t, Vector2 offset, Ease ease, float duration);
/// Goes on from where `previous` ends.
OfRect tweenAnchoredPositionRelative(const OfRect& previous, Vector2 offset, Ease ease, float duration);

} // namespace Tweener
} // namespace dv::kit
