/*
 * Builds attachments that show a palette picture in place of a placeholder. Each constructor
 * copies the original attachment, puts in the new region, and remaps the texture coordinates
 * through the picture's provider. It also stores one set of extra channels for the whole
 * attachment, with the sprite's place on its page, the colour indices and the texture index.
 * `pageTextureOf` unpacks what `CalcCommonData` packed, so the bit layout must stay the same in
 * both and in the shader.
 */
#include "game/figures/palette_attachments.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"

#include <bit>

namespace dv::game {
namespace {

std::uint32_t limited(std::uint32_t index, int bits) {
    // 11 bits give a limit of 2047, so 2048 becomes 2047. Without the clamp, the extra bits would
    // spill into the neighbouring index.
    const std::uint32_t limit = (1u << bits) - 1;
    if (index > limit) {
        Log::Error(format("Palette index {} is greater than {}. Hard limit reached.", index, limit));
    }
    return std::min(index, limit);
}

} // namespace

float Encode3Uints(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3) {
    std::uint32_t bits = limited(p1, 11);
    bits |= limited(p2, 11) << 11;
    // For 1, 2 and 3 the bits are 1 + 2 * 2048 + 3 * 4194304 = 12587009.
    bits |= limited(p3, 10) << 22;
    // Keeps the bits as they are; a numeric conversion would round large values and lose the
    // lowest index.
    return std::bit_cast<float>(bits);
}

PropertyId pageTextureOf(const ExtraChannels& channels) {
    // The position is the texture index, so the order must agree with `MAIN_TEXTURES`.
    constexpr std::array<PropertyId, 4> TEXTURES{"_MainTex", "_MainTex2", "_MainTex3", "_MainTex4"};
    // Shifting out the two 11-bit colours leaves the 10 bits in which `CalcCommonData` put the
    // texture index.
    const std::uint32_t index = std::bit_cast<std::uint32_t>(channels[2].x) >> 22;
    return TEXTURES.at(std::min<std::size_t>(index, TEXTURES.size() - 1));
}

void UvTransformSettings::describe(TypeBuilder<UvTransformSettings>& type) {
    type.field("offsetX", &UvTransformSettings::offsetX);
    type.field("offsetY", &UvTransformSettings::offsetY);
    type.field("widthRatio", &UvTransformSettings::widthRatio);
    type.field("heightRatio", &UvTransformSettings::heightRatio);
}

Vector2 IUVCoordinatesOffsetXProvider::RemapAndEncodeUvs(Vector2 regionUV,
                                                         const UvTransformSettings& extraOffset) const {
    // The extra ratio is added to the provider's and not multiplied, which is why all-zero
    // settings change nothing. With x 0.5, offset 0.1 and ratio 2, the result is (0.5 - 0.1) * 2 =
    // 0.8.
    return {(regionUV.x - offsetX() + extraOffset.offsetX) * (widthRatio() + extraOffset.widthRatio),
            (regionUV.y - offsetY() + extraOffset.offsetY) * (heightRatio() + extraOffset.heightRatio)};
}

ExtraChannels IUVCoordinatesOffsetXProvider::CalcCommonData(float u, float v, float width, float height,
                                                            const ColorIndices& colors, std::uint8_t textureIdx,
                                                            float aspectRatio) const {
    const auto [c1, c2, c3, c4, c5, c6, c7, c8] = colors;
    const Vector2 first = firstFourPalettesUvxOffset().GetOrElse({0, 0});
    // Without an offset of its own, the second mask area is read where the first one is.
    const Vector2 second = secondFourPalettesUvxOffset().GetOrElse(first);
    return {Vector4(width, height, u, v),
            Vector4(first.y, second.y, Encode3Uints(c3, c4, c5), Encode3Uints(c6, c7, c8)),
            Vector4(Encode3Uints(c1, c2, textureIdx), aspectRatio, 0.f, 0.f)};
}

TovoRegionAttachment::TovoRegionAttachment(const RegionAttachment& other, const PalettePicture& picture)
    : RegionAttachment(other) {
    const AtlasRegion& place = region.emplace(picture.region);
    size = picture.provider.regionSize() / PIXELS_PER_UNIT;
    // Takes no arguments and works on the attachment itself, so the region and the size are set
    // before it.
    fitToRegion();
    _channels = picture.provider.CalcCommonData(place.u, place.v, place.u2 - place.u, place.v2 - place.v,
                                                picture.colors, picture.textureIdx, size.x / size.y);

    // Mirroring swaps only the u values. The corners keep their order, so the shape stays and the
    // picture turns over.
    const float right = picture.flipX ? 0 : 1;
    const float left = 1 - right;
    textureCoordinates = {Vector2(right, 1), Vector2(left, 1), Vector2(left, 0), Vector2(right, 0)};
    for (Vector2& coordinate : textureCoordinates) {
        coordinate = picture.provider.RemapAndEncodeUvs(coordinate, picture.extraOffset);
    }
}

TovoMeshAttachment::TovoMeshAttachment(const MeshAttachment& other, const PalettePicture& picture)
    : MeshAttachment(other) {
    // A mesh's coordinates span the whole canvas, of which the region may cover only a part.
    const AtlasRegion& place = region.emplace(picture.region);
    const Vector2 perPixel = Vector2(place.u2 - place.u, place.v2 - place.v) / place.packedSize;
    // The offset's y counts from the bottom while v runs from the top, so the top margin is what
    // remains: height 100, offset 10 and packed height 60 leave 30.
    const Vector2 margin(place.offset.x, place.fullSize.y - place.offset.y - place.packedSize.y);
    // Steps back from the packed region to the corner of the full canvas. If 100 packed pixels
    // span u 0.2 to 0.3, a pixel is 0.001; a left margin of 20 gives corner 0.18, and a canvas 150
    // wide gives extent 0.15.
    const Vector2 corner = Vector2(place.u, place.v) - margin * perPixel;
    const Vector2 extent = place.fullSize * perPixel;
    _channels = picture.provider.CalcCommonData(corner.x, corner.y, extent.x, extent.y, picture.colors,
                                                picture.textureIdx, place.fullSize.x / place.fullSize.y);

    textureCoordinates.clear();
    // Starts from the geometry's own coordinates, since the copied ones may already be remapped.
    for (Vector2 coordinate : geometry().regionCoordinates) {
        if (picture.flipX) {
            // Mirrors the magnitude and keeps the sign: 0.25 becomes 0.75, and -0.25 becomes
            // -0.75.
            coordinate.x = (1 - std::abs(coordinate.x)) * (coordinate.x < 0 ? -1 : 1);
        }
        textureCoordinates.push_back(picture.provider.RemapAndEncodeUvs(coordinate, picture.extraOffset));
    }
}

} // namespace dv::game
