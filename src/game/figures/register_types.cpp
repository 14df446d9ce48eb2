/*
 * Enters the figure types into the registry it is given, each under a string name. Plain types go
 * in through add; conditions and float effects go in through addKind, which also takes the
 * interface they stand in for. One further call ties .svg assets to a loader function for textures
 * providers. No state is kept here, and a new figure type needs its own line, as nothing is found
 * automatically.
 */
#include "engine/assets/asset_loader.h"
#include "game/figures/change_sorting_data_size.h"
#include "game/figures/figure.h"
#include "game/figures/layered_controller.h"
#include "game/figures/skin_presence.h"
#include "game/figures/skin_removal.h"
#include "game/figures/skin_templates.h"
#include "game/figures/skin_variant.h"
#include "game/figures/textures_provider.h"
#include "game/figures/transform_overrides.h"

namespace dv::game {

// Each name is a literal, so renaming a C++ class leaves its registered name unchanged until the
// string is edited too.
void registerFigureTypes(TypeRegistry& types) {
    types.add<TovoSpineAnimation>("TovoSpineAnimation");
    types.add<SeparatorSlotDataObjects>("SeparatorSlotDataObjects");
    types.add<TovoSpineAnimationController>("TovoSpineAnimationController");
    types.add<TovoSpineAnimationLayer>("TovoSpineAnimationLayer");

    types.add<TovoSpineBoolAsset>("TovoSpineBoolAsset");
    types.add<TovoSpineEnumCaseAsset>("TovoSpineEnumCaseAsset");
    types.add<TovoSpineEnumTypeAsset>("TovoSpineEnumTypeAsset");
    types.add<TovoSpineSlotSeparatorTagAsset>("TovoSpineSlotSeparatorTagAsset");

    namespace Conditions = TovoSpineConditions;
    // The interface comes first, the concrete type second. The alias and the namespace stay on the
    // C++ side: Conditions::BoolCondition is registered as plain "BoolCondition".
    types.addKind<Conditions::ICondition, Conditions::AnimationIsPlayingCondition>("AnimationIsPlayingCondition");
    types.addKind<Conditions::ICondition, Conditions::BoolCondition>("BoolCondition");
    types.addKind<Conditions::ICondition, Conditions::EnumCondition>("EnumCondition");
    types.addKind<Conditions::ICondition, Conditions::NestedCondition>("NestedCondition");
    types.addKind<Conditions::ICondition, Conditions::SkinIsPresentCondition>("SkinIsPresentCondition");
    types.addKind<Conditions::ICondition, Conditions::TemplateIsPresentCondition>("TemplateIsPresentCondition");

    types.addKind<IFloatEffect, FloatEffect::LocalPositionX>("LocalPositionX");
    types.addKind<IFloatEffect, FloatEffect::LocalPositionY>("LocalPositionY");
    types.addKind<IFloatEffect, FloatEffect::LocalRotationZ>("LocalRotationZ");
    types.addKind<IFloatEffect, FloatEffect::LocalScale>("LocalScale");
    types.addKind<IFloatEffect, FloatEffect::SetAnimationLayerAlpha>("SetAnimationLayerAlpha");

    // The three palette types share ITovoAnimationColorsPalette, but they go in through add, so
    // these calls do not name that interface.
    types.add<SingleEntryPalette>("SingleEntryPalette");
    types.add<TovoAnimationColorsPalette>("TovoAnimationColorsPalette");
    types.add<TovoAnimationColorsPaletteWrapper>("TovoAnimationColorsPaletteWrapper");
    types.add<TexturesProviderForTovo>("TexturesProviderForTovo");
    // The type has its plain registration above; this adds a loader for one extension, passing
    // fromSvg as a function without calling it here.
    addAssetLoader<TexturesProviderForTovo>(types, ".svg", TexturesProviderForTovo::fromSvg);

    // The base is registered in its own right as well; the derived asset's describe pulls in its
    // fields through type.base.
    types.add<TovoSpineAnimationSkinAsset>("TovoSpineAnimationSkinAsset");
    types.add<TovoSpineAnimationSkinAssetBase>("TovoSpineAnimationSkinAssetBase");
    types.add<TovoSpineAnimationSkinPartsGroup>("TovoSpineAnimationSkinPartsGroup");
    types.add<TovoSpineAnimationSkinPartsSubGroup>("TovoSpineAnimationSkinPartsSubGroup");
    types.add<TovoSpineAnimationSkinTemplatesAsset>("TovoSpineAnimationSkinTemplatesAsset");

    types.add<ChangeSortingDataSize>("ChangeSortingDataSize");
    types.add<ImplementTemplates>("ImplementTemplates");
    types.add<InspectorComment>("InspectorComment");
    types.add<OverrideTransformPosition>("OverrideTransformPosition");
    types.add<OverrideTransformRotation>("OverrideTransformRotation");
    types.add<OverrideTransformScale>("OverrideTransformScale");
    types.add<RemoveAllAttachmentsFrom>("RemoveAllAttachmentsFrom");
    types.add<RemoveAttachment>("RemoveAttachment");
    types.add<RemoveAttachments>("RemoveAttachments");
    types.add<SpriteReplacement>("SpriteReplacement");
    types.add<TovoSpineAnimationSkinAssetOverride>("TovoSpineAnimationSkinAssetOverride");
    types.add<TovoSpineAnimationSkinAssetWrapper>("TovoSpineAnimationSkinAssetWrapper");
    types.add<TovoSpineAnimationSkins>("TovoSpineAnimationSkins");
    types.add<UseSkeletonVisual>("UseSkeletonVisual");
}

} // namespace dv::game
