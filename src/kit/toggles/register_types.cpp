/*
 * Enters the concrete element classes in a type registry as kinds of IElementBase, each under a
 * string name. A toggle owns its elements through that base class, so kinds with quite different
 * targets and values can stand in one list.
 */
#include "core/types/type_registry.h"
#include "kit/toggles/toggle_elements.h"

namespace dv::kit {

// The string and the class are passed separately, and nothing here checks that they agree. When
// adding or renaming a kind, compare both halves of its line.
void registerToggleTypes(TypeRegistry& types) {
    using namespace StateToggleElement;
    types.addKind<IElementBase, LocalScale>("LocalScale");
    types.addKind<IElementBase, LocalPosition2D>("LocalPosition2D");
    types.addKind<IElementBase, LocalRotation2D>("LocalRotation2D");
    types.addKind<IElementBase, AnchoredPositionX>("AnchoredPositionX");
    types.addKind<IElementBase, AnchoredPositionY>("AnchoredPositionY");
    types.addKind<IElementBase, RectTransformSimpleAnchorsX>("RectTransformSimpleAnchorsX");
    types.addKind<IElementBase, RectTransformSimpleAnchorsY>("RectTransformSimpleAnchorsY");
    types.addKind<IElementBase, RectTransformAnchorsX>("RectTransformAnchorsX");
    types.addKind<IElementBase, RectTransformAnchorsY>("RectTransformAnchorsY");
    types.addKind<IElementBase, RectTransformOffsets>("RectTransformOffsets");
    types.addKind<IElementBase, RectTransformMinOffsetX>("RectTransformMinOffsetX");
    types.addKind<IElementBase, RectTransformMinOffsetY>("RectTransformMinOffsetY");
    types.addKind<IElementBase, RectTransformMaxOffsetX>("RectTransformMaxOffsetX");
    types.addKind<IElementBase, RectTransformMaxOffsetY>("RectTransformMaxOffsetY");
    types.addKind<IElementBase, RectTransformPivotY>("RectTransformPivotY");
    types.addKind<IElementBase, RectTransformSizeX>("RectTransformSizeX");
    types.addKind<IElementBase, RectTransformSizeY>("RectTransformSizeY");
    types.addKind<IElementBase, RectTransformSize>("RectTransformSize");
    types.addKind<IElementBase, CanvasGroupAlpha>("CanvasGroupAlpha");
    types.addKind<IElementBase, GraphicColor>("GraphicColor");
    types.addKind<IElementBase, SpriteRendererColor>("SpriteRendererColor");
    types.addKind<IElementBase, ImageSprite>("ImageSprite");
    types.addKind<IElementBase, ImagePixelsPerUnitMultiplier>("ImagePixelsPerUnitMultiplier");
    types.addKind<IElementBase, SpriteRendererSprite>("SpriteRendererSprite");
    types.addKind<IElementBase, ToggleSceneObject>("ToggleSceneObject");
    types.addKind<IElementBase, ToggleBehaviour>("ToggleBehaviour");
    types.addKind<IElementBase, ToggleRenderer>("ToggleRenderer");
    types.addKind<IElementBase, ToggleShowMaskGraphic>("ToggleShowMaskGraphic");
    types.addKind<IElementBase, ToggleParticleEmission>("ToggleParticleEmission");
    // This name and the next differ from the singular kinds above by little more than an "s".
    // These two write one value to a whole list of targets.
    types.addKind<IElementBase, ToggleSceneObjects>("ToggleSceneObjects");
    types.addKind<IElementBase, ToggleParticlesEmissions>("ToggleParticlesEmissions");
    types.addKind<IElementBase, ParticleSystemColor>("ParticleSystemColor");
    types.addKind<IElementBase, AnimatorParameterInt>("AnimatorParameterInt");
    types.addKind<IElementBase, AnimatorParameterBool>("AnimatorParameterBool");
    // The value is a Color, in spite of the general name: its Apply and Extract handle no other
    // type.
    types.addKind<IElementBase, MaterialProperty>("MaterialProperty");
    types.addKind<IElementBase, RunTweenAction>("RunTweenAction");
    // Unlike the kinds built on ElementBase, this one has no values of its own. It holds further
    // IElementBase elements and passes the calls on to them, so elements can be nested.
    types.addKind<IElementBase, DelegateToAnotherStateToggle>("DelegateToAnotherStateToggle");
}

} // namespace dv::kit
