/*
 * Enters the tweening types in a `TypeRegistry` under fixed names. `registerTweeningTypes` is the
 * way in: it first adds the timeline elements, tweeners and then callbacks, which all share one
 * base class, and then the types that are added without a base. The names are string literals, so
 * renaming a class leaves its registered name as it was, and the two have to be kept in step by
 * hand.
 */
#include "core/types/type_registry.h"
#include "kit/tweening/adaptive/tween_adaptive.h"
#include "kit/tweening/authored/callbacks.h"
#include "kit/tweening/authored/nested_managers.h"
#include "kit/tweening/authored/tweeners.h"
#include "kit/tweening/components/component_eases.h"
#include "kit/tweening/components/component_timeline.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/players/clip_players.h"
#include "kit/tweening/players/opti_two_state_animation.h"

namespace dv::kit {
namespace {

/// Toggle elements go by many of the same names.
template <class Kind>
void addElement(TypeRegistry& types, std::string_view name) {
    // Passing the base class along ties the name to that kind of element. Tweeners and callbacks
    // both come through here with the same base, so a new name must differ from those in both
    // lists.
    types.addKind<ISerializedTweenTimelineElementBase, Kind>(name);
}

void registerTweeners(TypeRegistry& types) {
    // Axis variants are types of their own, and a property has only those listed: there is
    // `PivotY` but no `PivotX`, and `RectTransformAnchorsX` and `RectTransformAnchorsY` have no
    // joint form.
    addElement<Tweeners::AnchoredPosition>(types, "AnchoredPosition");
    addElement<Tweeners::AnchoredPositionX>(types, "AnchoredPositionX");
    addElement<Tweeners::AnchoredPositionY>(types, "AnchoredPositionY");
    addElement<Tweeners::PivotY>(types, "PivotY");
    addElement<Tweeners::RectTransformOffsetMin>(types, "RectTransformOffsetMin");
    addElement<Tweeners::RectTransformOffsetMax>(types, "RectTransformOffsetMax");
    addElement<Tweeners::RectTransformSize>(types, "RectTransformSize");
    addElement<Tweeners::RectTransformSizeX>(types, "RectTransformSizeX");
    addElement<Tweeners::RectTransformSizeY>(types, "RectTransformSizeY");
    addElement<Tweeners::RectTransformSimpleAnchors>(types, "RectTransformSimpleAnchors");
    addElement<Tweeners::RectTransformSimpleAnchorsX>(types, "RectTransformSimpleAnchorsX");
    addElement<Tweeners::RectTransformSimpleAnchorsY>(types, "RectTransformSimpleAnchorsY");
    addElement<Tweeners::RectTransformAnchorsX>(types, "RectTransformAnchorsX");
    addElement<Tweeners::RectTransformAnchorsY>(types, "RectTransformAnchorsY");
    addElement<Tweeners::ScrollRectNormalizedPosition>(types, "ScrollRectNormalizedPosition");
    // Position has an `XY` form besides the single axes, while scale and rotation do not.
    // `LocalRotation2D` is registered apart from `LocalRotationZ`, so one name can't stand in for
    // the other.
    addElement<Tweeners::LocalPosition>(types, "LocalPosition");
    addElement<Tweeners::LocalPositionXY>(types, "LocalPositionXY");
    addElement<Tweeners::LocalPositionX>(types, "LocalPositionX");
    addElement<Tweeners::LocalPositionY>(types, "LocalPositionY");
    addElement<Tweeners::LocalPositionZ>(types, "LocalPositionZ");
    addElement<Tweeners::LocalScale>(types, "LocalScale");
    addElement<Tweeners::LocalScaleX>(types, "LocalScaleX");
    addElement<Tweeners::LocalScaleY>(types, "LocalScaleY");
    addElement<Tweeners::LocalScaleZ>(types, "LocalScaleZ");
    addElement<Tweeners::LocalRotation>(types, "LocalRotation");
    addElement<Tweeners::LocalRotationX>(types, "LocalRotationX");
    addElement<Tweeners::LocalRotationY>(types, "LocalRotationY");
    addElement<Tweeners::LocalRotationZ>(types, "LocalRotationZ");
    addElement<Tweeners::LocalRotation2D>(types, "LocalRotation2D");
    // `ImageColor` and `GraphicColor` are separate entries with separate classes, and so are the
    // image and canvas group alphas.
    addElement<Tweeners::ImageColor>(types, "ImageColor");
    addElement<Tweeners::GraphicColor>(types, "GraphicColor");
    addElement<Tweeners::ImageAlpha>(types, "ImageAlpha");
    addElement<Tweeners::ImageFillAmount>(types, "ImageFillAmount");
    addElement<Tweeners::SpriteRendererColor>(types, "SpriteRendererColor");
    addElement<Tweeners::SpriteRendererSizeX>(types, "SpriteRendererSizeX");
    addElement<Tweeners::SpriteRendererSizeY>(types, "SpriteRendererSizeY");
    addElement<Tweeners::CanvasGroupAlpha>(types, "CanvasGroupAlpha");
    addElement<Tweeners::MaterialColor>(types, "MaterialColor");
    addElement<Tweeners::AudioSourceVolume>(types, "AudioSourceVolume");
    addElement<Tweeners::PositionBetweenTargets>(types, "PositionBetweenTargets");
    addElement<Tweeners::PositionBetweenTargetsXY>(types, "PositionBetweenTargetsXY");
    addElement<Tweeners::ScaleBetweenTargets>(types, "ScaleBetweenTargets");
    addElement<Tweeners::RectSizeBetweenTargets>(types, "RectSizeBetweenTargets");
    addElement<Tweeners::UpdateLayout>(types, "UpdateLayout");
    // Registered as an element, so it can sit in a timeline beside the other tweeners.
    // `FlowTweenManagerV2` is added below as a type of its own, under a different name.
    addElement<Tweeners::TweenManager>(types, "TweenManager");
}

// These classes are not in `Tweeners`, but they are registered as the same kind of element, so a
// timeline can hold them alongside tweeners.
void registerCallbacks(TypeRegistry& types) {
    addElement<ParticleSystemPlay>(types, "ParticleSystemPlay");
    addElement<ParticleSystemStop>(types, "ParticleSystemStop");
    addElement<ChangeImageSprite>(types, "ChangeImageSprite");
    addElement<EnableSceneObjectCallback>(types, "EnableSceneObjectCallback");
    addElement<EnableBehaviourCallback>(types, "EnableBehaviourCallback");
    addElement<EnableRendererCallback>(types, "EnableRendererCallback");
    addElement<RandomNumberInRangeLegacyTextCallback>(types, "RandomNumberInRangeLegacyTextCallback");
    addElement<RandomNumberInRangeTextCallback>(types, "RandomNumberInRangeTextCallback");
    addElement<RandomSpriteInSpriteRendererCallback>(types, "RandomSpriteInSpriteRendererCallback");
    addElement<RandomSpriteInImageCallback>(types, "RandomSpriteInImageCallback");
    addElement<TweenManagerCallback>(types, "TweenManagerCallback");
}

} // namespace

void registerTweeningTypes(TypeRegistry& types) {
    registerTweeners(types);
    registerCallbacks(types);
    types.add<FlowTweenManagerV2>("FlowTweenManagerV2");
    types.add<FlowTweenTimeline>("FlowTweenTimeline");
    types.add<TimelineReference>("TimelineReference");
    // Added without the element base, unlike the entries of `registerCallbacks`.
    types.add<Callback_EngineEvent>("Callback_EngineEvent");
    types.add<Ease_AnimationCurve>("Ease_AnimationCurve");
    // Not the "Punch" of an authored `SerializedEaseV2`: that one is matched by name in
    // `readComplex` and needs no entry here.
    types.add<Ease_Punch>("Ease_Punch");
    types.add<TweenAdaptive>("TweenAdaptive");
    types.add<OptiTwoStateAnimation>("OptiTwoStateAnimation");
    types.add<OptiMomentFactorAnimation>("OptiMomentFactorAnimation");
    types.add<OptiListAnimation>("OptiListAnimation");
    // `OptiListAnimation::GetClip` asks for templates by this component and takes their `Clip`, so
    // the two types belong together.
    types.add<OptiListAnimationBrefab>("OptiListAnimationBrefab");
    types.add<RandomAnimationTimeAndSpeed>("RandomAnimationTimeAndSpeed");
}

} // namespace dv::kit
