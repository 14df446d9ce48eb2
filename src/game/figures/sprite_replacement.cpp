/*
 * Places authored pictures on a skeleton's attachments, settling texture, colours and material on
 * the way. An authored SpriteReplacement builds a short-lived SpriteReplacementImpl over itself
 * and lets that do the work. Applying goes through the whitelist, the colours, the conditions, the
 * search for the attachment, the texture and last the material, then reports the outcome through
 * args.OnAttachmentUsed. A step that fails before then returns early, at most marking the
 * attachment for deletion.
 */
#include "game/figures/sprite_replacement.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/figures/figure.h"
#include "game/figures/textures_provider.h"

namespace dv::game {
namespace {

std::string paletteNames(const PaletteChoices& choices) {
    return MkStr(ToVector(choices, [](const auto& choice) { return assetNameOr(choice.first, "null"); }), ", ");
}

/// The figure's choice for the palette, or else for its fallback.
Option<PaletteSettings> findChoice(const Handle<TovoAnimationColorsPalette>& palette, const PaletteChoices& shared,
                                   const PaletteChoices& thisSlot) {
    // The palette must not be null. A shared palette is sought only among the shared choices, any
    // other only among those of this slot.
    if (const auto* index = (palette->isShared() ? shared : thisSlot).find(palette)) {
        return PaletteSettings{palette, *index};
    }
    // The fallback is sought in both sets, this slot first, whatever its own kind. The result
    // carries the fallback itself, so that the index belongs to the palette it is paired with: if
    // the palette has no choice and its fallback has index 3 among the shared ones, the result is
    // the fallback with 3. A fallback's own fallback is not followed.
    if (const auto& fallback = palette->fallbackPalette()) {
        for (const PaletteChoices* choices : {&thisSlot, &shared}) {
            if (const auto* index = choices->find(*fallback)) {
                return PaletteSettings{*fallback, *index};
            }
        }
    }
    return None;
}

// Skips a null palette, so callers may pass a handle unchecked. One call covers one kind; a full
// list takes a call for each value of shared.
void appendIf(bool shared, const Handle<TovoAnimationColorsPalette>& palette,
              std::vector<Handle<TovoAnimationColorsPalette>>& palettes) {
    if (palette && palette->isShared() == shared) {
        palettes.push_back(palette);
    }
}

} // namespace

void AuthoredPalette::describe(TypeBuilder<AuthoredPalette>& type) {
    type.field("_palette", &AuthoredPalette::_palette).notNull();
}

// The wrapper is created even around an empty palette, so the owned pointer is set although the
// palette inside may be missing.
AuthoredPalette::AuthoredPalette(Handle<TovoAnimationColorsPalette> palette)
    : _palette(makeOwned<TovoAnimationColorsPaletteWrapper>(palette)) {}

AuthoredPalette::AuthoredPalette(Owned<ITovoAnimationColorsPalette> palette) : _palette(std::move(palette)) {
    // Tests the member, because the parameter has already been moved from.
    if (!_palette) {
        throw UnmatchedCase(_palette.handle());
    }
}

Option<Handle<ITovoAnimationColorsPalette>> AuthoredPicture::colorsPalette() const {
    // An override counts even when there is no texture. With neither, the result is None.
    if (_colorsPaletteOverride) {
        return Some(_colorsPaletteOverride->palette());
    }
    return _texture ? OptionA(Handle<ITovoAnimationColorsPalette>(_texture->paletteProperty())) : None;
}

void AuthoredPlace::describe(TypeBuilder<AuthoredPlace>& type) {
    type.base<Conditional>();
    type.field("_locator", &AuthoredPlace::_locator);
    type.field("_materialOverride", &AuthoredPlace::_materialOverride);
}

void SpriteReplacementImpl::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                                        const PaletteChoices& thisSlotPalettes) const {
    // Without a whitelist every place passes. With one, a place that is not on it is marked for
    // deletion rather than just skipped, and its conditions are not looked at.
    if (args.locatorsWhitelist && !args.locatorsWhitelist->contains(locator())) {
        args.MarkAttachmentForDeletion(locator());
        if (args.logState) {
            Log::Error(format("[ApplyToSkin] whitelist removed `{}` `{}`.", locator(), debugId));
        }
        return;
    }
    // Chosen ahead of the conditions, so a palette error is logged even when the conditions then
    // fail.
    const Option<PaletteSettings> colors = chooseColors(args, debugId, overrides, thisSlotPalettes);

    if (!_place->conditionsAreMet(args, true)) {
        if (args.logState) {
            Log::Error(format("[ApplyToSkin] conditions not passed for `{}` {} {}. conds=[{}]", debugId, texture(),
                              locator(), _place->conditionsLabel(args, true)));
        }
        // Without this flag the attachment stays as it is, which lets several replacements with
        // different conditions name the same place.
        if (_removeAttachmentIfConditionsNotMet) {
            args.MarkAttachmentForDeletion(locator());
        }
        return;
    }

    const auto located = locator().Locate(args.skeletonData, debugId);
    if (const std::string* error = located.ifLeft()) {
        Log::Error(*error);
        return;
    }
    // Reading the right side is valid only because the error case has returned. The three names
    // refer into the located value, which must live until the hand-over below.
    const auto& [slot, name, placeholder] = *located.ifRight();
    if (placeholder->kind() == Attachment::Kind::Point) {
        Log::Error(format("Attachment `{}` is not a mesh or region attachment! Skipping showing it. debugId={}",
                          locator(), debugId));
        return;
    }

    const Handle<TexturesProviderForTovo> picture = chooseTexture(debugId, overrides, *placeholder);
    // The reason has already been logged by chooseTexture.
    if (!picture) {
        return;
    }
    if (args.logState) {
        Log::Error(format("[ApplyToSkin] Replacing sprite attachment `{}` in `{}` with `{}`", *placeholder, debugId,
                          picture->sprite()),
                   picture);
    }
    // Flip and offset come from the authored picture even when an override has exchanged its
    // texture.
    args.OnAttachmentUsed(locator(), placeholder,
                          {.slotIndex = slot,
                           .attachmentName = name,
                           .spriteReplacement = picture,
                           .sourceMaterial = {chooseMaterial(args, overrides, colors)},
                           .maybePalette = colors,
                           .flipX = _picture->flipX(),
                           .extraOffset = _picture->extraOffset()});
}

// None means that the picture is shown without palette settings; it does not stop the replacement.
Option<PaletteSettings> SpriteReplacementImpl::chooseColors(const SkinArgs& args, const SkinDebugPath& debugId,
                                                            const SkinOverrides& overrides,
                                                            const PaletteChoices& thisSlotPalettes) const {
    const Option<Handle<ITovoAnimationColorsPalette>> authored = _picture->colorsPalette();
    if (!authored || !*authored) {
        return None;
    }
    // A single entry leaves nothing to choose, so neither the overrides nor the figure's choices
    // are consulted.
    if (authored->as<SingleEntryPalette>()) {
        return PaletteSettings{*authored, {}};
    }
    Handle<TovoAnimationColorsPalette> palette = (*authored)->AsTovoAnimationColorsPalette();
    // The exchange comes before the search, so the figure's choice is sought for the substitute.
    // If P is exchanged for Q and the figure has only chosen index 2 for P, the result is None,
    // unless Q has P as its fallback: then it is P with 2.
    if (const auto* substitute = overrides.paletteOverrides.find(palette)) {
        palette = *substitute;
    }
    const Option<PaletteSettings> choice = palette ? findChoice(palette, args.sharedPalettes, thisSlotPalettes) : None;
    // Having no choice is an ordinary case and is not logged, unlike a choice that Create refuses
    // below.
    if (!choice) {
        return None;
    }
    const Option<PaletteSettings> settings = PaletteSettings::Create(choice->palette, choice->paletteIndex);
    if (!settings) {
        Log::Error(format("[ApplyToSkin] #2 Failed to create palette settings for `{}` in `{}`, paletteIndex={}! "
                          "Available shared palettes: {}\nAvailable this slot palettes: {}",
                          choice->palette, debugId, choice->paletteIndex, paletteNames(args.sharedPalettes),
                          paletteNames(thisSlotPalettes)));
    }
    return settings;
}

Handle<Material> SpriteReplacementImpl::chooseMaterial(const SkinArgs& args, const SkinOverrides& overrides,
                                                       const Option<PaletteSettings>& colors) const {
    // An override for the place is final: it beats the other sources and is not exchanged again.
    if (const Handle<Material>* forPlace = overrides.sourceMaterialOverridesByLocator.find(locator())) {
        return *forPlace;
    }
    const Option<Handle<Material>> ofEntry = colors ? colors->palette->GetMaterialOverride(colors->paletteIndex) : None;
    // The place's own material goes first, then that of the chosen palette entry, then the
    // animation's default. Whichever wins is the key for the exchange below: if the place names
    // none, the entry gives M and the overrides map M to N, the result is N. The default can be
    // exchanged in the same way.
    const Handle<Material> own =
        (_place->materialOverride() | ofEntry).GetOrElse(args.spineAnimation.defaultMaterial());
    const Handle<Material>* substitute = overrides.sourceMaterialOverrides.find(own);
    return substitute ? *substitute : own;
}

Handle<TexturesProviderForTovo> SpriteReplacementImpl::chooseTexture(const SkinDebugPath& debugId,
                                                                     const SkinOverrides& overrides,
                                                                     const Attachment& placeholder) const {
    // Checked before the overrides, as the authored texture is the key by which a substitute is
    // found.
    if (!texture()) {
        Log::Error(format("Texture was not set for `SpriteReplacement`! Skipping showing it. debugId={}", debugId));
        return {};
    }
    const TextureOverrideData* substitute = overrides.textureOverrides.find(texture());
    const Handle<TexturesProviderForTovo> picture = substitute ? substitute->texture : texture();
    // From here on the checks concern the substitute if there is one. An unusable substitute means
    // no picture at all, not a return to the authored one.
    if (!picture || !picture->hasSprite()) {
        Log::Error(format("Sprite was not set for `SpriteReplacement`! Skipping showing it. debugId={}", debugId));
        return {};
    }
    if (picture->splitResultTextures()) {
        Log::Error(format("SpriteReplacement cannot use split result textures! Attachment `{}` in `{}` with `{}`",
                          placeholder, debugId, picture->sprite()),
                   picture);
        return {};
    }
    return picture;
}

void SpriteReplacementImpl::appendPalettes(Palettes& palettes, bool shared, ITemplatesCache&) const {
    // The loop runs at most once, over the optional palette. A palette that is present but null
    // throws when shared ones are asked for and is only logged otherwise.
    for (const Handle<ITovoAnimationColorsPalette>& palette : _picture->colorsPalette()) {
        if (palette) {
            appendIf(shared, palette->AsTovoAnimationColorsPalette(), palettes);
        } else if (shared) {
            throw UnmatchedCase(palette);
        } else {
            Log::Error(format("Palette is null for {}", ToString()));
        }
    }
}

std::vector<Handle<TexturesProviderForTovo>> SpriteReplacementImpl::GetTextures(ITemplatesCache&) const {
    return ToVector(OptionA(texture()));
}

auto SpriteReplacementImpl::AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const -> Locators {
    // The skeleton is not consulted, so a locator listed here may still fail to be found when the
    // skin is applied.
    return _place->conditionsAreMet(args, true) ? Locators{locator()} : Locators();
}

void SpriteReplacement::describe(TypeBuilder<SpriteReplacement>& type) {
    type.base<Conditional>();
    type.field("_locator", &SpriteReplacement::_locator);
    // Adds the picture's fields to this type directly. The place's fields are listed here by hand
    // too, since AuthoredPlace is not named as a base; a field added to its description has to be
    // repeated here.
    describeIn(type);
    type.field("_materialOverride", &SpriteReplacement::_materialOverride);
    type.field("_removeAttachmentIfConditionsNotMet", &SpriteReplacement::_removeAttachmentIfConditionsNotMet);
}

// Both handles view this same object, once as the place and once as the picture, so locator and
// texture are read from it and not copied. Only the flag is copied.
SpriteReplacementImpl SpriteReplacement::replacement() const {
    const AnyHandle self(this);
    return {Handle<const AuthoredPlace>::within(self, this), Handle<const AuthoredPicture>::within(self, this),
            _removeAttachmentIfConditionsNotMet};
}

std::string SpriteReplacement::labelText() const {
    return format("SpriteReplace: {} {}", locator().labelText(), conditionsLabel());
}

void SpriteReplacement::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                                    const PaletteChoices& thisSlotPalettes) const {
    replacement().ApplyToSkin(args, debugId, overrides, thisSlotPalettes);
}

void SpriteReplacement::appendPalettes(Palettes& palettes, bool shared, ITemplatesCache&) const {
    if (texture()) {
        // A texture without a palette adds nothing, since appendIf skips null.
        appendIf(shared, texture()->paletteProperty(), palettes);
    }
}

} // namespace dv::game
