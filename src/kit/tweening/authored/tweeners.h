/*
 * Turns properties of scene, UI, rendering and audio objects into authored tweeners. The base
 * class eases the time into a factor and, if `canApply` agrees, passes the result of `lerp` to
 * `set`; the two templates here supply both through a property's own `get` and `set`. `OfProperty`
 * blends two stored values, while `BetweenTargets` reads its ends from other objects at each step.
 * Most kinds therefore only name a property and the colour that tools draw them in. No kind
 * records what its target had before it played, so going back to time 0 applies the eased start,
 * not the earlier value.
 */
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "kit/tweening/authored/serialized_tweener.h"
#include "kit/tweening/object_properties.h"

/// The kinds of authored tweener, each under the name that it is authored by. Code may change one while it plays:
///
///     flow->serializedTimeline().elementsOfType<Tweeners::RectTransformSize>().at(0)->setEnd(size);
namespace dv::kit::Tweeners {

/// Takes one property of its target from one authored value to another.
template <const auto& property, const Color& color, class Target = TargetOf<property>>
class OfProperty : public SerializedTweenerV2<Target, ValueOf<property>> {
public:
    using Value = ValueOf<property>;

    // An ease may give a factor outside 0 to 1: for a float from 10 to 20, a factor of 1.1 gives
    // 21.
    Value lerp(float percentage) const final { return blend(this->start(), this->end(), percentage); }
    // Neither `get` nor `set` checks the target. Playback asks `canApply` first; code that calls
    // them directly has to check `hasTarget` itself.
    Value get() const final { return property.get(*this->target()); }
    void set(const Value& value) final { property.set(*this->target(), value); }
    Color editorColor() const final { return color; }
};

/// Its start and its end are two other objects, which it follows while they move.
template <const auto& property, const Color& color>
class BetweenTargets : public SerializedTweenerV2<TargetOf<property>, ValueOf<property>, Handle<TargetOf<property>>> {
public:
    using Value = ValueOf<property>;

    // Nothing is cached between steps. With ends at 4 and 8 a factor of 0.25 gives 5; if the
    // second end has moved to 12 by the time the factor is 0.5, the result is 8. The target should
    // not be one of its own ends, as each step would then start from what the last one wrote.
    Value lerp(float percentage) const final {
        return blend(property.get(*this->start()), property.get(*this->end()), percentage);
    }
    Value get() const final { return property.get(*this->target()); }
    // Not final, unlike in `OfProperty`, so that a kind can adjust the blended value before it is
    // written.
    void set(const Value& value) override { property.set(*this->target(), value); }
    Color editorColor() const final { return color; }
    // `lerp` dereferences both ends, so the target alone is not enough. `isValid` still asks only
    // for the target: a tweener that lacks an end counts as valid, and its steps do nothing.
    bool canApply() const final { return this->hasTarget() && this->start() && this->end(); }
};

// Each kind is a class and not an alias, because `elementsOfType` tells them apart by
// `dynamic_cast`. Asking for `AnchoredPosition` does not find an `AnchoredPositionX`.
class AnchoredPosition final : public OfProperty<ObjectProperties::anchoredPosition, cPosition> {};
class AnchoredPositionX final : public OfProperty<ObjectProperties::anchoredPositionX, cPosition> {};
class AnchoredPositionY final : public OfProperty<ObjectProperties::anchoredPositionY, cPosition> {};
class PivotY final : public OfProperty<ObjectProperties::pivotY, cPosition> {};
class RectTransformOffsetMin final : public OfProperty<ObjectProperties::offsetMin, cAnchors> {};
class RectTransformOffsetMax final : public OfProperty<ObjectProperties::offsetMax, cAnchors> {};
class RectTransformSize final : public OfProperty<ObjectProperties::extraSize, cAnchors> {};
class RectTransformSizeX final : public OfProperty<ObjectProperties::extraSizeX, cAnchors> {};
class RectTransformSizeY final : public OfProperty<ObjectProperties::extraSizeY, cAnchors> {};
class RectTransformSimpleAnchors final : public OfProperty<ObjectProperties::simpleAnchors, cAnchors> {};
class RectTransformSimpleAnchorsX final : public OfProperty<ObjectProperties::simpleAnchorsX, cAnchors> {};
class RectTransformSimpleAnchorsY final : public OfProperty<ObjectProperties::simpleAnchorsY, cAnchors> {};
class RectTransformAnchorsX final : public OfProperty<ObjectProperties::anchorsX, cAnchors> {};
class RectTransformAnchorsY final : public OfProperty<ObjectProperties::anchorsY, cAnchors> {};
class ScrollRectNormalizedPosition final : public OfProperty<ObjectProperties::scrollPosition, cPosition> {};

class LocalPosition final : public OfProperty<ObjectProperties::localPosition, cPosition> {};
class LocalPositionXY final : public OfProperty<ObjectProperties::localPositionXY, cPosition> {};
class LocalPositionX final : public OfProperty<ObjectProperties::localPositionX, cPosition> {};
class LocalPositionY final : public OfProperty<ObjectProperties::localPositionY, cPosition> {};
class LocalPositionZ final : public OfProperty<ObjectProperties::localPositionZ, cPosition> {};
class LocalScale final : public OfProperty<ObjectProperties::localScale, cScale> {};
class LocalScaleX final : public OfProperty<ObjectProperties::localScaleX, cScale> {};
class LocalScaleY final : public OfProperty<ObjectProperties::localScaleY, cScale> {};
class LocalScaleZ final : public OfProperty<ObjectProperties::localScaleZ, cScale> {};
class LocalRotation final : public OfProperty<ObjectProperties::localRotation, cRotation> {};
class LocalRotationX final : public OfProperty<ObjectProperties::localEulerAnglesX, cRotation> {};
class LocalRotationY final : public OfProperty<ObjectProperties::localEulerAnglesY, cRotation> {};
class LocalRotationZ final : public OfProperty<ObjectProperties::localEulerAnglesZ, cRotation> {};
// Drives the same property as `LocalRotationZ` but is a distinct type, so a search for one does
// not return the other.
class LocalRotation2D final : public OfProperty<ObjectProperties::localEulerAnglesZ, cRotation> {};

// The third argument narrows the target to `UiImage`; `GraphicColor` writes the same property but
// accepts the target type that the property itself declares.
class ImageColor final : public OfProperty<ObjectProperties::graphicColor, cColor, UiImage> {};
class GraphicColor final : public OfProperty<ObjectProperties::graphicColor, cColor> {};
class ImageAlpha final : public OfProperty<ObjectProperties::graphicColorAlpha, cAlpha, UiImage> {};
class ImageFillAmount final : public OfProperty<ObjectProperties::imageFillAmount, cPlain> {};
class SpriteRendererColor final : public OfProperty<ObjectProperties::spriteRendererColor, cColor> {};
class SpriteRendererSizeX final : public OfProperty<ObjectProperties::spriteRendererSizeX, cScale> {};
class SpriteRendererSizeY final : public OfProperty<ObjectProperties::spriteRendererSizeY, cScale> {};
class CanvasGroupAlpha final : public OfProperty<ObjectProperties::canvasGroupAlpha, cAlpha> {};
class MaterialColor final : public OfProperty<ObjectProperties::materialColor, cColor> {};
class AudioSourceVolume final : public OfProperty<ObjectProperties::volume, cPlain> {};

class PositionBetweenTargetsXY final : public BetweenTargets<ObjectProperties::positionXY, cPosition> {};
class ScaleBetweenTargets final : public BetweenTargets<ObjectProperties::lossyScale, cScale> {};
class RectSizeBetweenTargets final : public BetweenTargets<ObjectProperties::size, cPlain> {};

class PositionBetweenTargets final : public BetweenTargets<ObjectProperties::position, cPosition> {
public:
    // Needed because this kind has a field beyond those that the base describes.
    static void describe(TypeBuilder<PositionBetweenTargets>& type);

    // The blend still covers all three axes; with `_ignoreZ` only the write differs. A blend of
    // (3, 4, 9) on a target whose z is 2 writes (3, 4, 2).
    void set(const Vector3& value) override;

private:
    /// The target keeps its depth.
    bool _ignoreZ = false;
};

/// Has its target laid out afresh for as long as it lasts.
class UpdateLayout final : public SerializedTweenerUnit<UiRect> {
public:
    // The time is ignored: a step marks the layout whichever way the timeline plays, and the
    // duration only sets how long steps keep coming.
    void applyStateAt(float time) override;
};

} // namespace dv::kit::Tweeners
