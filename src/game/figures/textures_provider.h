#pragma once

#include "game/figures/palette_attachments.h"
#include "game/figures/palettes.h"

namespace dv::engine {
class AssetFile;
}

namespace dv::game {

/// A picture as skins use it: its sprite, its palette, and where in the sprite the details and the masks lie.
/// Every SVG of the content is one. Its name is its identity (`ByAssetName`).
class TexturesProviderForTovo final : public Asset, public IUVCoordinatesOffsetXProvider {
public:
    static void describe(TypeBuilder<TexturesProviderForTovo>& type);

    enum class VisualType { NotSet = 0, RegionAttachment = 1, MeshAttachment = 2 };

    /// Throws when the picture names a palette that does not exist.
    static Owned<TexturesProviderForTovo> fromSvg(const AssetFile& file);

    const Handle<Sprite>& sprite() const { return _sprite; }
    bool hasSprite() const { return static_cast<bool>(_sprite); }
    /// The areas are on up to three textures of their own. Only a preview can show that.
    bool splitResultTextures() const { return _splitResultTextures; }
    const Handle<Sprite>& sprite2() const { return _sprite2; }
    const Handle<Sprite>& sprite3() const { return _sprite3; }
    /// Empty for a picture without colour channels.
    const Handle<TovoAnimationColorsPalette>& paletteProperty() const { return _palette; }

    bool isRegion() const { return _visualType == VisualType::RegionAttachment; }
    bool isMesh() const { return _visualType == VisualType::MeshAttachment; }
    bool isMeshAndSprite() const { return isMesh() && hasSprite(); }

    Option<Vector2> firstFourPalettesUvxOffset() const override { return _firstFourPalettes; }
    Option<Vector2> secondFourPalettesUvxOffset() const override { return _secondFourPalettes; }
    Option<Vector2> detailsUvxOffset() const { return _details; }
    /// That of a canvas with the sprite's pivot in its middle.
    Vector2 regionSize() const override { return _regionSizeV2; }
    float offsetX() const override { return _offsetX; }
    float offsetY() const override { return _offsetY; }
    float widthRatio() const override { return _widthRatio; }
    float heightRatio() const override { return _heightRatio; }

    /// Shows the picture without a figure: makes the mesh a quad whose longer side runs from -1 to 1, and gives a
    /// copy of a material such as "figures/palette_preview". The palette's colours go into the mesh's channels, or for
    /// a split picture into the copy. Throws without a sprite, unless it is split.
    Owned<Material> CreateDataForMeshPreview(const Material& sourceMaterial,
                                             const Option<PaletteSettings>& maybePalette, Mesh& meshToFill) const;

private:
    /// Of one area, given that of the sprite.
    Vector2 areaSize(Vector2 spriteSize) const;
    void fillSplitPreview(Material& material, Mesh& mesh) const;
    void fillPreview(Material& material, const ColorEntry* colors, Mesh& mesh) const;

    Handle<Sprite> _sprite;
    Handle<Sprite> _sprite2;
    Handle<Sprite> _sprite3;
    bool _splitResultTextures = false;
    VisualType _visualType = VisualType::NotSet;
    Handle<TovoAnimationColorsPalette> _palette;
    Option<Vector2> _firstFourPalettes;
    Option<Vector2> _secondFourPalettes;
    Option<Vector2> _details;
    float _offsetX = 0;
    float _widthRatio = 0;
    float _offsetY = 0;
    float _heightRatio = 0;
    Vector2 _regionSizeV2{0, 0};
};

} // namespace dv::game
