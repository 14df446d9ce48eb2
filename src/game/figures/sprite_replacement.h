#pragma once

#include "game/figures/skin_operation.h"

namespace dv::game {

/// An authored palette of any kind: a palette's address, or `{"palette": {"SingleEntryPalette": [colours]}}`.
class AuthoredPalette {
public:
    static void describe(TypeBuilder<AuthoredPalette>& type);

    explicit AuthoredPalette(Handle<TovoAnimationColorsPalette> palette = {});
    /// Throws for an empty one.
    explicit AuthoredPalette(Owned<ITovoAnimationColorsPalette> palette);

    const Handle<ITovoAnimationColorsPalette>& palette() const { return _palette.handle(); }

private:
    Owned<ITovoAnimationColorsPalette> _palette;
};

/// How a skin names a picture and says how to show it.
class AuthoredPicture {
public:
    const Handle<TexturesProviderForTovo>& texture() const { return _texture; }
    bool flipX() const { return _flipX; }
    UvTransformSettings extraOffset() const { return _extraOffset.GetOrElse({}); }
    /// The override if there is one, else the picture's own.
    Option<Handle<ITovoAnimationColorsPalette>> colorsPalette() const;

protected:
    /// The fields become the kind's own, so that its short forms reach them.
    template <class Kind>
    static void describeIn(TypeBuilder<Kind>& type) {
        type.field("_texture", &AuthoredPicture::_texture);
        type.field("_colorsPaletteOverride", &AuthoredPicture::_colorsPaletteOverride);
        type.field("_extraOffset", &AuthoredPicture::_extraOffset);
        type.field("_flipX", &AuthoredPicture::_flipX);
    }

private:
    Handle<TexturesProviderForTovo> _texture;
    Option<AuthoredPalette> _colorsPaletteOverride;
    Option<UvTransformSettings> _extraOffset;
    bool _flipX = false;
};

/// How a skin or a template names a place for a picture.
class AuthoredPlace : public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<AuthoredPlace>& type);

    const AttachmentLocator& locator() const { return _locator; }
    const Option<Handle<Material>>& materialOverride() const { return _materialOverride; }

protected:
    AttachmentLocator _locator;
    Option<Handle<Material>> _materialOverride;
};

/// Puts one picture into one place, in the colours that the figure has chosen. Whatever it cannot show is logged.
class SpriteReplacementImpl final : public ITovoSpineAnimationSkinNonSerializeReference {
public:
    SpriteReplacementImpl(Handle<const AuthoredPlace> place, Handle<const AuthoredPicture> picture,
                          bool removeAttachmentIfConditionsNotMet = false)
        : _place(place), _picture(picture), _removeAttachmentIfConditionsNotMet(removeAttachmentIfConditionsNotMet) {}

    const AttachmentLocator& locator() const { return _place->locator(); }
    const Handle<TexturesProviderForTovo>& texture() const { return _picture->texture(); }

    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;
    void appendPalettes(Palettes& palettes, bool shared, ITemplatesCache&) const override;
    std::vector<Handle<TexturesProviderForTovo>> GetTextures(ITemplatesCache&) const override;
    Locators GetAllLocators(ITemplatesCache&) const override { return {locator()}; }
    Locators AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const override;

    std::string ToString() const { return format("SpriteReplacementImpl({})", locator()); }

private:
    TovoSpineConditions::ConditionList dependencyConditions() const override { return _place->conditions(); }

    Option<PaletteSettings> chooseColors(const SkinArgs& args, const SkinDebugPath& debugId,
                                         const SkinOverrides& overrides, const PaletteChoices& thisSlotPalettes) const;
    Handle<Material> chooseMaterial(const SkinArgs& args, const SkinOverrides& overrides,
                                    const Option<PaletteSettings>& colors) const;
    /// Empty, after an error, when there is none to show.
    Handle<TexturesProviderForTovo> chooseTexture(const SkinDebugPath& debugId, const SkinOverrides& overrides,
                                                  const Attachment& placeholder) const;

    Handle<const AuthoredPlace> _place;
    Handle<const AuthoredPicture> _picture;
    bool _removeAttachmentIfConditionsNotMet;
};

/// The same as an authored operation.
class SpriteReplacement final : public ITovoSpineAnimationSkin, public AuthoredPlace, public AuthoredPicture {
public:
    static void describe(TypeBuilder<SpriteReplacement>& type);

    using PaletteSettings = AuthoredPalette;

    std::string labelText() const override;
    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;
    void appendPalettes(Palettes& palettes, bool shared, ITemplatesCache&) const override;
    std::vector<Handle<TexturesProviderForTovo>> GetTextures(ITemplatesCache&) const override { return {texture()}; }

    std::string ToString() const { return format("SpriteReplacement({})", locator()); }

private:
    void visitParts(ITemplatesCache&, const PartVisitor& visit) const override { visit(replacement()); }
    SpriteReplacementImpl replacement() const;

    bool _removeAttachmentIfConditionsNotMet = false;
};

} // namespace dv::game
