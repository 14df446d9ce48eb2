/*
 * Applies skins to a figure by running lists of operations in their authored order against one
 * shared SkinArgs. An asset and an in-place list both hand their operations to applyEach; a
 * wrapper is an operation that leads on to another asset if its conditions are met, and
 * UseSkeletonVisual merges a skin of the skeleton into the main skin. Nested skins thus become a
 * depth-first walk, in which guards on the assets stop a skin that leads back to itself. Template
 * searches and part visits run over the same lists.
 */
#include "game/figures/skin_assets.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/rig.h"

namespace dv::game {
namespace {

void applyEach(const SkinOperations& operations, std::string_view kind, const std::string& name, SkinArgs& args,
               SkinDebugPath& debugId, const SkinOverrides& overrides, const PaletteChoices& thisSlotPalettes) {
    // These traces use Log::Error as well, so a line that starts with [ApplyToSkin] reports
    // progress and not a failure.
    if (args.logState) {
        Log::Error(format("[ApplyToSkin] {}: name={} debugId={}", kind, name, debugId));
    }
    for (const Owned<ITovoSpineAnimationSkin>& operation : operations) {
        // Each operation has its own try, so one that throws is logged and the next still runs;
        // whatever it had already changed in args stays.
        try {
            operation->ApplyToSkin(args, debugId, overrides, thisSlotPalettes);
        } catch (...) {
            Log::Error(format("Error applying skin {} to {}. See next exception for details.",
                              operation ? operation->labelText() : "null", name));
            Log::Exception(std::current_exception());
        }
    }
}

} // namespace

void TovoSpineAnimationSkinAssetBase::describe(TypeBuilder<TovoSpineAnimationSkinAssetBase>& type) {
    using Self = TovoSpineAnimationSkinAssetBase;
    type.field("_skins", &Self::_skins).notNull();
    type.field("_defaultColorInCharacterEditor", &Self::_defaultColorInCharacterEditor);
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_weightToRandomize", &Self::_weightToRandomize);
    type.field("_orderInCharacterEditor", &Self::_orderInCharacterEditor);
}

void TovoSpineAnimationSkinAssetBase::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId,
                                                  const SkinOverrides& overrides,
                                                  const PaletteChoices& thisSlotPalettes) const {
    // The result of enter is kept in a variable so that it lives through the loop. If entry is
    // refused, the asset adds nothing: when one asset leads to a second and that back to the
    // first, the walk ends here.
    if (const auto visit = _applying.enter(*this)) {
        applyEach(_skins, "TovoSpineAnimationSkinAssetBase", name(), args, debugId, overrides, thisSlotPalettes);
    }
}

bool TovoSpineAnimationSkinAssetBase::implementsTemplates(
    const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) const {
    // A refused re-entry counts as no match, so other branches still decide the answer. This guard
    // is separate from the one for applying, so a search can start while the same asset is being
    // applied.
    const auto visit = _searching.enter(*this);
    return visit && std::ranges::any_of(_skins, [&](const auto& operation) {
               return operation && operation->implementsTemplates(templates);
           });
}

// Hands over direct parts only; going deeper is up to the visitor. The guard is held during each
// call, so a visitor that comes back to this asset gets no parts from it.
void TovoSpineAnimationSkinAssetBase::visitParts(ITemplatesCache&, const PartVisitor& visit) const {
    if (const auto onPath = _querying.enter(*this)) {
        for (const Owned<ITovoSpineAnimationSkin>& operation : _skins) {
            visit(*operation);
        }
    }
}

void TovoSpineAnimationSkinAsset::describe(TypeBuilder<TovoSpineAnimationSkinAsset>& type) {
    type.base<TovoSpineAnimationSkinAssetBase>();
    type.field("_forGroup", &TovoSpineAnimationSkinAsset::_forGroup).notNull();
    type.field("_subGroup", &TovoSpineAnimationSkinAsset::_subGroup);
}

// A missing group is logged but still returned as an empty handle, so callers have to test it.
const Handle<TovoSpineAnimationSkinPartsGroup>& TovoSpineAnimationSkinAsset::group() const {
    if (!_forGroup) {
        Log::Error("No group set for skin asset: " + name(), this);
    }
    return _forGroup;
}

std::string SkinEntry::ToString() const {
    return assetNameOr(asset, "null") + "; " + MkStr(thisSlotPalettes, ", ");
}

void SkinEntrySerialized::describe(TypeBuilder<SkinEntrySerialized>& type) {
    type.field("_asset", &SkinEntrySerialized::asset).notNull();
    type.field("_thisSlotPalettes", &SkinEntrySerialized::thisSlotPalettes);
}

SkinEntrySerialized::operator SkinEntry() const {
    SkinEntry entry{asset};
    // The authored pairs go into the map in their order: ["dolls/palettes/cloth", "coral"] makes
    // the cloth palette the key and coral its entry.
    for (const auto& [palette, index] : thisSlotPalettes) {
        entry.thisSlotPalettes.set(palette, index);
    }
    return entry;
}

void TovoSpineAnimationSkins::describe(TypeBuilder<TovoSpineAnimationSkins>& type) {
    type.field("_name", &TovoSpineAnimationSkins::_name);
    type.field("_skins", &TovoSpineAnimationSkins::_skins).notNull();
}

// There is no guard here: the list owns its operations and so cannot hold itself.
void TovoSpineAnimationSkins::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                                          const PaletteChoices& thisSlotPalettes) const {
    applyEach(_skins, "TovoSpineAnimationSkins", _name, args, debugId, overrides, thisSlotPalettes);
}

void TovoSpineAnimationSkins::visitParts(ITemplatesCache&, const PartVisitor& visit) const {
    for (const Owned<ITovoSpineAnimationSkin>& operation : _skins) {
        visit(*operation);
    }
}

void TovoSpineAnimationSkinAssetWrapper::describe(TypeBuilder<TovoSpineAnimationSkinAssetWrapper>& type) {
    type.base<Conditional>();
    type.field("_asset", &TovoSpineAnimationSkinAssetWrapper::_asset).notNull();
}

std::string TovoSpineAnimationSkinAssetWrapper::labelText() const {
    return format("Copy from `{}`    {}", assetNameOr(_asset, "null"), conditionsLabel());
}

void TovoSpineAnimationSkinAssetWrapper::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId,
                                                     const SkinOverrides& overrides,
                                                     const PaletteChoices& thisSlotPalettes) const {
    // The asset is tested first, so the conditions are not evaluated without one. The result is
    // stored so that the trace and the call below agree.
    const bool applies = _asset && conditionsAreMet(args, true);
    if (args.logState) {
        constexpr std::string_view KIND = "TovoSpineAnimationSkinAssetWrapper";
        const std::string place = format("name={} debugId={}", assetNameOr(_asset, "null"), debugId);
        const std::string label = conditionsLabel(args, true);
        Log::Error(applies ? format("[ApplyToSkin] {} {} {}", KIND, place, label)
                           : format("[ApplyToSkin] {} `{}` SKIPPED, bad variables! {} {}", KIND, _asset, label, place));
    }
    if (applies) {
        _asset->ApplyToSkin(args, debugId, overrides, thisSlotPalettes);
    }
}

// Conditions are left out, as there are no SkinArgs to test them against: a wrapper that would be
// skipped now still counts.
bool TovoSpineAnimationSkinAssetWrapper::implementsTemplates(
    const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) const {
    return _asset && _asset->implementsTemplates(templates);
}

void TovoSpineAnimationSkinAssetWrapper::visitParts(ITemplatesCache&, const PartVisitor& visit) const {
    if (_asset) {
        visit(*_asset);
    }
}

void UseSkeletonVisual::describe(TypeBuilder<UseSkeletonVisual>& type) {
    type.field("_skinName", &UseSkeletonVisual::_skinName).nonEmpty();
}

void UseSkeletonVisual::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides&,
                                    const PaletteChoices&) const {
    const Skin* skin = args.skeletonData.findSkin(_skinName);
    // An unknown name is logged even without logState, and the main skin stays as it was.
    if (!skin) {
        Log::Error(format("Skin {} not found in skeleton data.", _skinName));
        return;
    }
    args.mainSkin.merge(*skin);
    if (args.logState) {
        Log::Error(format("[ApplyToSkin] Applying skin {} to {}", _skinName, debugId));
    }
}

void InspectorComment::describe(TypeBuilder<InspectorComment>& type) {
    type.field("_comment", &InspectorComment::_comment);
}

} // namespace dv::game
