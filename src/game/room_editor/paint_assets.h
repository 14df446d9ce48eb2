#pragma once

// The paints of the room editor as authored data: a paint, the set of paints that a surface may wear, and the kind of
// surface that picks one picture of a paint.

#include "core/validation/validation.h"
#include "game/figures/palettes.h"
#include "services/bundles/addresses.h"
#include "services/bundles/asset_marker.h"

namespace dv::game {

class PaintableUsingSpinePaletteAssets;
class TexturesProviderForTovo;

/// A kind of surface that wears a paint: a wall, a floor, a baseboard. Two of them with one name are one kind.
class PaintableUsingSpinePaletteUseTypeAsset final : public Asset {
public:
    static void describe(TypeBuilder<PaintableUsingSpinePaletteUseTypeAsset>& type);

    std::int32_t GetHashCode() const;
    bool Equals(const PaintableUsingSpinePaletteUseTypeAsset* other) const;
};

/// Use types are compared by name; a missing one equals only another missing one.
bool sameUseType(const Handle<PaintableUsingSpinePaletteUseTypeAsset>& a,
                 const Handle<PaintableUsingSpinePaletteUseTypeAsset>& b);

/// One paint that the player can choose, with a picture for each kind of surface.
class PaintableUsingSpinePaletteAsset final
    : public services::AssetMarkerTypeWithAssetId<PaintableUsingSpinePaletteAsset> {
public:
    static void describe(TypeBuilder<PaintableUsingSpinePaletteAsset>& type);

    /// A stretch of the outline, up to a height in v, in a colour of its own.
    class CustomContourSegment : public IValidationFieldsBlacklist {
    public:
        static void describe(TypeBuilder<CustomContourSegment>& type);
        virtual ~CustomContourSegment() = default;

        float endUvY() const { return _endUvY; }
        /// The fixed colour, or the channel of the palette that colours it.
        Either<ColorEntry::ChannelId, Color> color() const;
        std::vector<std::string> BlacklistedValidationFields() const override;

        float _endUvY = 0;
        ColorEntry::ChannelId _paletteChannelId = ColorEntry::ChannelId::Color1;
        Color _outlineColor{};
        bool _useOutlineColor = false;
    };

    /// The picture of the paint for one kind of surface.
    class Entry : public ICustomValidation {
    public:
        static void describe(TypeBuilder<Entry>& type);
        Entry() = default;
        Entry(Handle<PaintableUsingSpinePaletteUseTypeAsset> useType, Handle<TexturesProviderForTovo> texture,
              Handle<Material> sourceMaterial)
            : _useType(std::move(useType)), _texture(std::move(texture)), _sourceMaterial(std::move(sourceMaterial)) {}
        virtual ~Entry() = default;

        const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType() const { return _useType; }
        const Handle<TexturesProviderForTovo>& texture() const { return _texture; }
        const Handle<Material>& sourceMaterial() const { return _sourceMaterial; }
        std::span<const CustomContourSegment> customContourSegments() const { return _customContourSegments; }

        ValidationErrors Validate() const override;

    private:
        Handle<PaintableUsingSpinePaletteUseTypeAsset> _useType;
        Handle<TexturesProviderForTovo> _texture;
        Handle<Material> _sourceMaterial;
        std::vector<CustomContourSegment> _customContourSegments;
    };

    /// Empty when the paint was authored without its sets.
    const Option<std::vector<BundleAssetRef<PaintableUsingSpinePaletteAssets>>>& belongsToGroups() const {
        return _belongsToGroups;
    }
    const Handle<TovoAnimationColorsPalette>& palette() const { return _palette; }
    std::span<const Entry> entries() const { return _entries; }
    const Color& outlineColor() const { return _outlineColor; }
    float uvMulti() const { return _uvMulti; }
    float uvMultiScreenshot() const { return _uvMultiScreenshot; }
    /// The colour that the catalogue shows for this paint.
    const Option<TovoAnimationColorsPaletteIndexReferenceSerialized>& maybeRoomEditorDefaultPaletteIndex() const {
        return _maybeRoomEditorDefaultPaletteIndex;
    }
    void setMaybeRoomEditorDefaultPaletteIndex(Option<TovoAnimationColorsPaletteIndexReferenceSerialized> value) {
        _maybeRoomEditorDefaultPaletteIndex = std::move(value);
    }
    bool showOutlineColorInInspector() const { return !_palette; }

    /// Whether a surface of that set may wear this paint.
    bool BelongsToGroup(const PaintableUsingSpinePaletteAssets& group) const;
    /// The picture for that kind of surface; null when the paint has none.
    const Entry* entryFor(const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType) const;

    ValidationErrors Validate() const override;

private:
    Option<std::vector<BundleAssetRef<PaintableUsingSpinePaletteAssets>>> _belongsToGroups;
    Option<TovoAnimationColorsPaletteIndexReferenceSerialized> _maybeRoomEditorDefaultPaletteIndex;
    float _uvMulti = 1;
    float _uvMultiScreenshot = 1;
    Handle<TovoAnimationColorsPalette> _palette;
    Color _outlineColor{0, 0, 0, 0};
    std::vector<Entry> _entries;
};

/// A family of paints that can take each other's place, one of them the default.
class PaintableUsingSpinePaletteAssets final
    : public services::AssetMarkerTypeWithAssetId<PaintableUsingSpinePaletteAssets> {
public:
    static void describe(TypeBuilder<PaintableUsingSpinePaletteAssets>& type);

    const BundleAssetRef<PaintableUsingSpinePaletteAsset>& defaultAsset() const { return _defaultAsset; }
    void setDefaultAsset(BundleAssetRef<PaintableUsingSpinePaletteAsset> value) { _defaultAsset = std::move(value); }

private:
    BundleAssetRef<PaintableUsingSpinePaletteAsset> _defaultAsset;
};

} // namespace dv::game
