/*
 * Declares a skin that holds no pictures itself: it refers to a source skin, applies it under its
 * own substitutions, and adjusts the answers about palettes, materials and textures to match.
 */
#pragma once

#include "game/figures/skin_assets.h"

namespace dv::game {

/// Another skin with some of its materials, pictures and palettes exchanged. Of nested ones the innermost wins.
/// It reports only the palettes that it puts in.
class TovoSpineAnimationSkinAssetOverride final : public ITovoSpineAnimationSkin,
                                                  public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<TovoSpineAnimationSkinAssetOverride>& type);

    using Overrides = SkinOverrides;
    using TextureOverrideData = game::TextureOverrideData;

    const Handle<TovoSpineAnimationSkinAssetBase>& source() const { return _source; }

    std::string labelText() const override;
    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;
    void appendPalettes(Palettes& palettes, bool shared, ITemplatesCache& templatesCache) const override;
    std::vector<Handle<Material>> GetSourceMaterials(ITemplatesCache& templatesCache) const override;
    std::vector<Handle<TexturesProviderForTovo>> GetTextures(ITemplatesCache& templatesCache) const override;
    Locators AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const override;

private:
    void visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const override;
    SkinOverrides mergedInto(SkinOverrides overrides) const;

    // May be empty even though it is described as not null: applying under met conditions then
    // does nothing, and there is no part to visit.
    Handle<TovoSpineAnimationSkinAssetBase> _source;
    /// Notes for designers.
    bool _requireAllSpritesToBeReplaced = false;
    bool _requireAllPalettesToBeReplaced = false;
    // Decides what unmet conditions do: mark all of the skin's locators for deletion, or leave the
    // attachments alone.
    bool _removeAllAttachmentsIfConditionsNotMet = false;
    // The dictionaries map an original to its substitute. When a picture is placed, a substitute
    // is not looked up again, so entries do not chain.
    SerializableDictionary<Handle<Material>, Handle<Material>> _sourceMaterialOverrides;
    SerializableDictionary<Handle<TexturesProviderForTovo>, TextureOverrideData> _textureOverrides;
    SerializableDictionary<Handle<TovoAnimationColorsPalette>, Handle<TovoAnimationColorsPalette>> _paletteOverrides;
};

} // namespace dv::game
