/*
 * Builds tweeners for common values of engine objects. Each factory settles a start and an end and
 * hands them to between(), directly or through a more general factory, together with the mutator
 * that will write the value. A start or end that the caller leaves out is read from the object
 * when the factory is called, not when the tween plays. To chain tweens that have not run yet, the
 * overloads taking a previous tweener start from its stored end instead.
 */
#include "kit/tweening/object_tweeners.h"

#include "engine/render/material.h"

namespace dv::kit {

void TweenMutatorsU::rendererTint(const Color& value, const Handle<Renderer>& target, bool isRelative) {
    // The target may be gone by the time the tween writes, in which case there is nothing to tint.
    if (!target) {
        return;
    }
    for (const Handle<Material>& material : target->ownMaterials()) {
        // A relative value is added to the colour each material has at that moment, so differences
        // between materials remain and repeated calls add up: 0.1 applied twice to a red of 0.2
        // gives 0.4. An absolute value makes them all alike.
        material->setColor(MAIN_COLOR, isRelative ? material->color() + value : value);
    }
}

namespace Tweener {
namespace {

// type_identity_t keeps the mutator out of template deduction: A and T come from the other
// arguments, and whatever is passed as mutator is then converted to the matching type.
template <class A, class T>
TweenerPtr<A, Handle<T>> between(Handle<T> target, A start, A end, Ease ease, float duration,
                                 std::type_identity_t<TweenMutator<A, Handle<T>>> mutator, bool relative = false) {
    return a(TweenOf<A>(start, end, relative, std::move(ease), TweenOps::fromNumeric<A>, duration), target,
             std::move(mutator));
}

} // namespace

// The tweener is given a Handle and not the reference, so a mutator can test whether the target
// still exists, as rendererTint does.
OfTransform tweenTransformVector(Transform& t, Vector3 start, Vector3 to, Ease ease, float duration,
                                 TweenMutator<Vector3, Handle<Transform>> mutator, bool relative) {
    return between(Handle(t), start, to, std::move(ease), duration, std::move(mutator), relative);
}

OfRect tweenRectTransformVector(UiRect& t, Vector2 start, Vector2 to, Ease ease, float duration,
                                TweenMutator<Vector2, Handle<UiRect>> mutator) {
    return between(Handle(t), start, to, std::move(ease), duration, std::move(mutator));
}

OfTransform tweenPosition(Transform& t, Vector3 start, Vector3 to, Ease ease, float duration, bool relative) {
    return tweenTransformVector(t, start, to, std::move(ease), duration, TweenMutatorsU::position, relative);
}

OfTransform tweenPosition(Transform& t, Vector3 to, Ease ease, float duration) {
    return tweenPosition(t, t.position(), to, std::move(ease), duration);
}

// Runs from zero to the offset with the relative flag set, so start and end are distances and not
// places. The other factories here that take an offset work out an absolute end instead.
OfTransform tweenPositionRelative(Transform& t, Vector3 offset, Ease ease, float duration) {
    return tweenPosition(t, Vector3(0), offset, std::move(ease), duration, true);
}

OfTransform tweenPositionRelative(const OfTransform& previous, Vector3 offset, Ease ease, float duration) {
    // The live position would be wrong here if `previous` has yet to play. With an end of (1, 0,
    // 0) and an offset of (0, 2, 0) the new tween runs from (1, 0, 0) to (1, 2, 0). `previous`
    // must not be null, and its end has to be a position, not an offset.
    const Vector3 start = previous->tween.end;
    return between(previous->t, start, start + offset, std::move(ease), duration, TweenMutatorsU::position);
}

OfTransform tweenLocalPosition(Transform& t, Vector3 start, Vector3 to, Ease ease, float duration) {
    return tweenTransformVector(t, start, to, std::move(ease), duration, TweenMutatorsU::localPosition);
}

OfTransform tweenLocalPositionFrom(Transform& t, Vector3 from, Ease ease, float duration) {
    // The present position becomes the end, so call this while the object stands where it should
    // come to rest, not in the middle of another tween.
    return tweenLocalPosition(t, from, t.localPosition(), std::move(ease), duration);
}

OfTransform tweenScale(Transform& t, Vector3 from, Vector3 to, Ease ease, float duration) {
    return tweenTransformVector(t, from, to, std::move(ease), duration, TweenMutatorsU::localScale);
}

OfTransform tweenScaleFrom(Transform& t, Vector3 from, Ease ease, float duration) {
    return tweenScale(t, from, t.localScale(), std::move(ease), duration);
}

// `to` is the scale that is reached, not an amount to add: from a scale of 2, a `to` of 3 ends at
// 3. Only the start is taken from the object.
OfTransform tweenScaleRelative(Transform& t, Vector3 to, Ease ease, float duration) {
    return tweenScale(t, t.localScale(), to, std::move(ease), duration);
}

OfTransform tweenScaleMultiply(Transform& t, float multiplier, Ease ease, float duration) {
    // The product is fixed at the time of the call: (1, 2, 1) with a multiplier of 1.5 ends at
    // (1.5, 3, 1.5), even if the scale changes before the tween plays.
    return tweenScaleRelative(t, t.localScale() * multiplier, std::move(ease), duration);
}

// The angles are blended as plain numbers, like a position, with no search for the shorter way
// round: 350 to 10 turns back through 180. Pass 350 to 370 to go forward by 20.
OfTransform tweenLocalRotation(Transform& t, Vector3 from, Vector3 to, Ease ease, float duration) {
    return tweenTransformVector(t, from, to, std::move(ease), duration, TweenMutatorsU::localEulerAngles);
}

TweenerPtr<Color, Handle<Graphic>> tweenColor(Graphic& g, Color from, Color to, Ease ease, float duration) {
    return between(Handle(g), from, to, std::move(ease), duration, TweenMutatorsU::graphicColor);
}

TweenerPtr<Color, Handle<SpriteRenderer>> tweenColor(SpriteRenderer& s, Color from, Color to, Ease ease,
                                                     float duration) {
    return between(Handle(s), from, to, std::move(ease), duration, TweenMutatorsU::spriteRendererColor);
}

TweenerPtr<float, Handle<Graphic>> tweenColorAlpha(Graphic& g, float from, float to, Ease ease, float duration) {
    return between(Handle(g), from, to, std::move(ease), duration, TweenMutatorsU::graphicColorAlpha);
}

TweenerPtr<float, Handle<UiImage>> tweenFillAmount(UiImage& i, float from, float to, Ease ease, float duration) {
    return between(Handle(i), from, to, std::move(ease), duration, TweenMutatorsU::imageFillAmount);
}

OfRect tweenAnchoredPosition(UiRect& t, Vector2 start, Vector2 to, Ease ease, float duration) {
    return tweenRectTransformVector(t, start, to, std::move(ease), duration, TweenMutatorsU::anchoredPosition);
}

OfRect tweenAnchoredPosition(UiRect& t, Vector2 to, Ease ease, float duration) {
    return tweenAnchoredPosition(t, t.anchoredPosition(), to, std::move(ease), duration);
}

OfRect tweenAnchoredPositionRelative(UiRect& t, Vector2 offset, Ease ease, float duration) {
    // The offset is added once, at the call, and the tween then writes absolute positions: from
    // (10, 0), an offset of (5, 0) ends at (15, 0) whatever else moves the rect meanwhile.
    return tweenAnchoredPosition(t, t.anchoredPosition() + offset, std::move(ease), duration);
}

OfRect tweenAnchoredPositionRelative(const OfRect& previous, Vector2 offset, Ease ease, float duration) {
    // Continues from where `previous` is going to end, so a chain of steps can be built before any
    // of them plays.
    const Vector2 start = previous->tween.end;
    return between(previous->t, start, start + offset, std::move(ease), duration, TweenMutatorsU::anchoredPosition);
}

} // namespace Tweener
} // namespace dv::kit
