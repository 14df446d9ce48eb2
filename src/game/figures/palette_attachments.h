#pragma once

// What the palette shaders are told through each vertex:
//
//     channel 0   the coordinate within the sprite
//     channel 1   the sprite in its texture: width, height, u, v
//     channel 2   the offsets of the two mask areas; colours 3, 4, 5 packed; colours 6, 7, 8 packed
//     channel 3   colours 1, 2 and the texture index packed; the aspect ratio

#include "core/types/type_fwd.h"
#include "engine/skeleton/attachment.h"

namespace dv::game {

/// For channels 1 to 8, a texel of the palette texture; 0 for an uncoloured one.
using ColorIndices = std::array<std::uint16_t, 8>;

/// Packs 11, 11 and 10 bits into those of a float, which must then never be computed with. An index that does not fit
/// is logged and clamped.
float Encode3Uints(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3);

/// Where the palette shader samples the page for a vertex's texture coordinate: from the corner that the first extra
/// channel names, as far along as its size.
inline Vector2 pictureOnPage(const ExtraChannels& channels, Vector2 uv) {
    return Vector2(channels[0].z, channels[0].w) + uv * Vector2(channels[0].x, channels[0].y);
}

/// Which of the material's four textures the palette shader samples, by the index in the top bits of the third
/// channel's first value.
PropertyId pageTextureOf(const ExtraChannels& channels);

/// A source of sprites that knows where their areas lie.
class IUVCoordinatesOffsetXProvider {
public:
    /// Added to the provider's own remapping.
    struct UvTransformSettings {
        static void describe(TypeBuilder<UvTransformSettings>& type);

        float offsetX = 0;
        float offsetY = 0;
        float widthRatio = 0;
        float heightRatio = 0;
    };

    virtual ~IUVCoordinatesOffsetXProvider() = default;

    /// The y of each says how far to the right of the details that mask lies, as a fraction of the sprite.
    virtual Option<Vector2> firstFourPalettesUvxOffset() const = 0;
    virtual Option<Vector2> secondFourPalettesUvxOffset() const = 0;
    /// In pixels.
    virtual Vector2 regionSize() const = 0;
    virtual float offsetX() const = 0;
    virtual float offsetY() const = 0;
    virtual float widthRatio() const = 0;
    virtual float heightRatio() const = 0;

    /// Channel 0 for a point of the picture.
    Vector2 RemapAndEncodeUvs(Vector2 regionUV, const UvTransformSettings& extraOffset) const;
    /// Channels 1 to 3.
    ExtraChannels CalcCommonData(float u, float v, float width, float height, const ColorIndices& colors,
                                 std::uint8_t textureIdx, float aspectRatio) const;
};

using UvTransformSettings = IUVCoordinatesOffsetXProvider::UvTransformSettings;

/// The picture that goes into a placeholder, and its colours.
struct PalettePicture {
    const IUVCoordinatesOffsetXProvider& provider;
    AtlasRegion region;
    ColorIndices colors{};
    bool flipX = false;
    UvTransformSettings extraOffset;
    /// Which of its material's four textures it is on.
    std::uint8_t textureIdx = 0;
};

/// Takes the place of another region, at the provider's size.
class TovoRegionAttachment final : public RegionAttachment {
public:
    TovoRegionAttachment(const RegionAttachment& other, const PalettePicture& picture);

    const ExtraChannels* extraChannels() const override { return &_channels; }
    Vector2 onPage(Vector2 uv) const override { return pictureOnPage(_channels, uv); }
    PropertyId pageTexture() const override { return pageTextureOf(_channels); }
    AttachmentRef copy() const override { return std::make_shared<TovoRegionAttachment>(*this); }

private:
    ExtraChannels _channels;
};

/// Shares another mesh's geometry, and stretches the picture over it.
class TovoMeshAttachment final : public MeshAttachment {
public:
    TovoMeshAttachment(const MeshAttachment& other, const PalettePicture& picture);
    static AttachmentRef NewLinkedMesh(const MeshAttachment& other, const PalettePicture& picture) {
        return std::make_shared<TovoMeshAttachment>(other, picture);
    }

    const ExtraChannels* extraChannels() const override { return &_channels; }
    Vector2 onPage(Vector2 uv) const override { return pictureOnPage(_channels, uv); }
    PropertyId pageTexture() const override { return pageTextureOf(_channels); }
    AttachmentRef copy() const override { return std::make_shared<TovoMeshAttachment>(*this); }

private:
    ExtraChannels _channels;
};

} // namespace dv::game
