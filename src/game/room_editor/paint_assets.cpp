/*
 * Decides which paint and which picture of it a surface gets, and checks that the authored data of
 * a paint agrees with itself. A paint is matched to a set through the ids in its own list, and its
 * picture is then found by comparing use types by name. The describe functions state the rules for
 * single fields, while the Validate functions check what spans several fields or objects. The
 * lookups run no validation themselves, so they handle null lists and missing handles on their
 * own.
 */
#include "game/room_editor/paint_assets.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "game/figures/textures_provider.h"

namespace dv::game {

void PaintableUsingSpinePaletteUseTypeAsset::describe(TypeBuilder<PaintableUsingSpinePaletteUseTypeAsset>&) {}

// Hashes the name alone because Equals compares nothing else; the two must change together, or
// equal use types could hash differently.
std::int32_t PaintableUsingSpinePaletteUseTypeAsset::GetHashCode() const {
    return HashOf(name());
}

bool PaintableUsingSpinePaletteUseTypeAsset::Equals(const PaintableUsingSpinePaletteUseTypeAsset* other) const {
    return other && name() == other->name();
}

bool sameUseType(const Handle<PaintableUsingSpinePaletteUseTypeAsset>& a,
                 const Handle<PaintableUsingSpinePaletteUseTypeAsset>& b) {
    // Covers the same object and also two null handles, so past the next check both handles can be
    // dereferenced.
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    return a->Equals(b.get());
}

void PaintableUsingSpinePaletteAsset::CustomContourSegment::describe(TypeBuilder<CustomContourSegment>& type) {
    type.field("_endUvY", &CustomContourSegment::_endUvY);
    type.field("_paletteChannelId", &CustomContourSegment::_paletteChannelId);
    type.field("_outlineColor", &CustomContourSegment::_outlineColor);
    type.field("_useOutlineColor", &CustomContourSegment::_useOutlineColor);
}

Either<ColorEntry::ChannelId, Color> PaintableUsingSpinePaletteAsset::CustomContourSegment::color() const {
    using Result = Either<ColorEntry::ChannelId, Color>;
    return _useOutlineColor ? Result::Right(_outlineColor) : Result::Left(_paletteChannelId);
}

// Names the field that color() ignores in the current mode: with _useOutlineColor set, the channel
// id has no effect, otherwise the fixed colour has none.
std::vector<std::string> PaintableUsingSpinePaletteAsset::CustomContourSegment::BlacklistedValidationFields() const {
    if (_useOutlineColor) {
        return {"_paletteChannelId"};
    }
    return {"_outlineColor"};
}

void PaintableUsingSpinePaletteAsset::Entry::describe(TypeBuilder<Entry>& type) {
    type.field("_useType", &Entry::_useType).notNull();
    type.field("_texture", &Entry::_texture).notNull();
    type.field("_sourceMaterial", &Entry::_sourceMaterial).notNull();
    type.field("_customContourSegments", &Entry::_customContourSegments).notNull();
}

ValidationErrors PaintableUsingSpinePaletteAsset::Entry::Validate() const {
    // A missing texture raises no error here, since describe already marks the field as not null.
    if (_texture && !_texture->splitResultTextures()) {
        return {{"PaintableUsingSpinePaletteAsset only supports textures that are split into separate textures!",
                 ErrorCategory::Critical_BadSetup}};
    }
    return {};
}

void PaintableUsingSpinePaletteAsset::describe(TypeBuilder<PaintableUsingSpinePaletteAsset>& type) {
    using Self = PaintableUsingSpinePaletteAsset;
    type.field("_belongsToGroups", &Self::_belongsToGroups).notNull().nonEmpty();
    type.field("_maybeRoomEditorDefaultPaletteIndex", &Self::_maybeRoomEditorDefaultPaletteIndex);
    type.field("_uvMulti", &Self::_uvMulti).nonZero();
    type.field("_uvMultiScreenshot", &Self::_uvMultiScreenshot).nonZero();
    // Left without a not-null rule because a paint may rely on _outlineColor instead; Validate
    // checks the two together.
    type.field("_palette", &Self::_palette);
    type.field("_outlineColor", &Self::_outlineColor);
    type.field("_entries", &Self::_entries).notNull().nonEmpty();
}

bool PaintableUsingSpinePaletteAsset::BelongsToGroup(const PaintableUsingSpinePaletteAssets& group) const {
    // A null list is logged as an error, while an empty one just matches nothing.
    if (!_belongsToGroups) {
        Log::Error("_belongsToGroups is null for " + name() + "!", this);
        return false;
    }
    return std::ranges::any_of(*_belongsToGroups, [&](const BundleAssetRef<PaintableUsingSpinePaletteAssets>& ref) {
        // Compares the reference's address with the id of the set, so the referenced asset itself
        // is not needed here.
        return ref.addressStr() == group.assetIdBaseGuid();
    });
}

// The first match wins if two entries share a use type. The pointer leads into _entries, so it
// must not outlive the paint or a change to that vector.
const PaintableUsingSpinePaletteAsset::Entry*
PaintableUsingSpinePaletteAsset::entryFor(const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType) const {
    for (const Entry& entry : _entries) {
        if (sameUseType(entry.useType(), useType)) {
            return &entry;
        }
    }
    return nullptr;
}

ValidationErrors PaintableUsingSpinePaletteAsset::Validate() const {
    ValidationErrors errors = AnyAssetMarkerTypeWithAssetId::Validate();
    const Color& c = _outlineColor;
    // Alpha counts too: opaque black (0, 0, 0, 1) sums to 1 and passes as assigned, while the
    // default (0, 0, 0, 0) sums to 0 and does not.
    if (!_palette && c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f) {
        errors.emplace_back("Neither palette nor outline color is assigned to this PaintableUsingSpinePaletteAsset. At "
                            "least one of them must be assigned.",
                            ErrorCategory::Critical_BadSetup);
    }
    // The entries by the palette of their pictures, in the order in which each palette first appears.
    std::vector<Handle<TovoAnimationColorsPalette>> palettes;
    for (const Entry& entry : _entries) {
        // An entry without a texture counts as having no palette, so pictures with palettes A, A
        // and none give the list A, null, which is two different palettes.
        Handle<TovoAnimationColorsPalette> palette = entry.texture() ? entry.texture()->paletteProperty() : nullptr;
        if (std::ranges::find(palettes, palette) == palettes.end()) {
            palettes.push_back(std::move(palette));
        }
    }
    // Two missing palettes match, which lets a paint without any palette pass; otherwise the asset
    // ids decide, not the handles.
    const auto sameAsset = [](const Handle<TovoAnimationColorsPalette>& a,
                              const Handle<TovoAnimationColorsPalette>& b) {
        return (!a && !b) || (a && b && a->assetIdBaseGuid() == b->assetIdBaseGuid());
    };
    for (const Handle<TovoAnimationColorsPalette>& palette : palettes) {
        if (palettes.size() > 1) {
            errors.emplace_back(format("There are {} different palettes assigned to textures in this {}. ",
                                       palettes.size(), "PaintableUsingSpinePaletteAsset") +
                                    "All textures must use the same palette.",
                                ErrorCategory::Critical_BadSetup);
        }
        // With the list A, null and the paint's own palette A, only the null one is reported here.
        if (!sameAsset(palette, _palette)) {
            errors.emplace_back(
                "Palette assigned to textures and palette assigned to PaintableUsingSpinePaletteAsset do "
                "not match. Either assign palettes to all textures and to the asset, or leave all "
                "unassigned.",
                ErrorCategory::Critical_BadSetup);
        }
    }
    return errors;
}

// The set names only its default; which paints belong to it is recorded in each paint's
// _belongsToGroups.
void PaintableUsingSpinePaletteAssets::describe(TypeBuilder<PaintableUsingSpinePaletteAssets>& type) {
    type.field("_defaultAsset", &PaintableUsingSpinePaletteAssets::_defaultAsset).notNull();
}

} // namespace dv::game
