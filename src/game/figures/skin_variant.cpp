/*
 * Shows an existing skin under substituted materials, textures and palettes, without changing that
 * skin. When applied, it lays its own substitutions over those it was given and hands the result
 * to the source, where they are looked up as pictures are placed. The queries for palettes,
 * materials and textures work the other way round: they take what the base class collects and
 * exchange the entries afterwards. The variant's own conditions gate both applying and the checked
 * locators.
 */
#include "game/figures/skin_variant.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "game/figures/skin_templates.h"
#include "game/figures/textures_provider.h"

namespace dv::game {
namespace {

std::string countLabel(std::size_t count, std::string_view things) {
    // A count of zero leaves no trace in the label: 2 materials, 0 textures and 1 palette give "(2
    // materials) (1 palettes) ".
    return count == 0 ? "" : format("({} {}) ", count, things);
}

} // namespace

using SkinVariant = TovoSpineAnimationSkinAssetOverride;

void SkinVariant::describe(TypeBuilder<SkinVariant>& type) {
    type.base<Conditional>();
    type.field("_source", &SkinVariant::_source).notNull();
    type.field("_requireAllSpritesToBeReplaced", &SkinVariant::_requireAllSpritesToBeReplaced);
    type.field("_requireAllPalettesToBeReplaced", &SkinVariant::_requireAllPalettesToBeReplaced);
    type.field("_removeAllAttachmentsIfConditionsNotMet", &SkinVariant::_removeAllAttachmentsIfConditionsNotMet);
    type.field("_sourceMaterialOverrides", &SkinVariant::_sourceMaterialOverrides);
    type.field("_textureOverrides", &SkinVariant::_textureOverrides);
    type.field("_paletteOverrides", &SkinVariant::_paletteOverrides);
}

std::string SkinVariant::labelText() const {
    return format("Cloned `{}` {}{}{}", assetNameOr(_source, "null"),
                  countLabel(_sourceMaterialOverrides.size(), "materials"),
                  countLabel(_textureOverrides.size(), "textures"), countLabel(_paletteOverrides.size(), "palettes"));
}

// The parameter is a copy, so the caller's overrides stay as they were. Own entries are set last
// and replace incoming ones for the same original: if an outer variant maps A to B and this one
// maps A to C, the source receives A to C. Overrides by locator pass through untouched.
SkinOverrides SkinVariant::mergedInto(SkinOverrides overrides) const {
    const auto merge = [](auto& incoming, const auto& own) {
        for (const auto& [original, substitute] : own) {
            incoming.set(original, substitute);
        }
    };
    merge(overrides.sourceMaterialOverrides, _sourceMaterialOverrides);
    merge(overrides.textureOverrides, _textureOverrides);
    merge(overrides.paletteOverrides, _paletteOverrides);
    return overrides;
}

void SkinVariant::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                              const PaletteChoices& thisSlotPalettes) const {
    // Unmet conditions stop here: the source is not applied, and without the removal flag no
    // attachment is touched.
    if (!conditionsAreMet(args, true)) {
        if (_removeAllAttachmentsIfConditionsNotMet) {
            for (const AttachmentLocator& locator : GetAllLocators(*args.templatesCache)) {
                args.MarkAttachmentForDeletion(locator);
            }
        }
    } else if (_source) {
        if (args.logState) {
            Log::Error(format("[ApplyToSkin] TovoSpineAnimationSkinAssetOverride name={} debugId={}", _source->name(),
                              debugId));
        }
        _source->ApplyToSkin(args, debugId, mergedInto(overrides), thisSlotPalettes);
    }
}

void SkinVariant::visitParts(ITemplatesCache&, const PartVisitor& visit) const {
    if (_source) {
        visit(*_source);
    }
}

void SkinVariant::appendPalettes(Palettes& palettes, bool shared, ITemplatesCache& templatesCache) const {
    // Both kinds are collected whatever was asked, since a substitute may be shared where its
    // original is not. A slot palette exchanged for a shared one is thus reported when shared is
    // true. Originals without a substitute are left out.
    Palettes originals;
    Part::appendPalettes(originals, false, templatesCache);
    Part::appendPalettes(originals, true, templatesCache);
    for (const Handle<TovoAnimationColorsPalette>& original : originals) {
        if (const auto* substitute = _paletteOverrides.find(original);
            substitute && (*substitute)->isShared() == shared) {
            palettes.push_back(*substitute);
        }
    }
}

std::vector<Handle<Material>> SkinVariant::GetSourceMaterials(ITemplatesCache& templatesCache) const {
    std::vector<Handle<Material>> materials = Part::GetSourceMaterials(templatesCache);
    for (Handle<Material>& material : materials) {
        if (const Handle<Material>* substitute = _sourceMaterialOverrides.find(material)) {
            material = *substitute;
        }
    }
    return materials;
}

std::vector<Handle<TexturesProviderForTovo>> SkinVariant::GetTextures(ITemplatesCache& templatesCache) const {
    // Merging into empty overrides yields this variant's entries alone, as no outer ones are known
    // here.
    const SkinOverrides own = mergedInto({});
    std::vector<Handle<TexturesProviderForTovo>> textures = Part::GetTextures(templatesCache);
    for (Handle<TexturesProviderForTovo>& texture : textures) {
        if (const TextureOverrideData* substitute = own.textureOverrides.find(texture)) {
            texture = substitute->texture;
        }
    }
    return textures;
}

SkinVariant::Locators SkinVariant::AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const {
    return _source && conditionsAreMet(args, true) ? _source->AllLocatorsWithCheckedConditions(args) : Locators();
}

} // namespace dv::game
