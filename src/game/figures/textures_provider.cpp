/*
 * Builds picture records out of SVG files and lays such a record out on a quad for previews.
 * `fromSvg` measures how the rendered strip divides into areas side by side, the details first and
 * then the masks, and keeps that as ratios and offsets. `CreateDataForMeshPreview` reads the same
 * fields later: it copies the material, empties the mesh and hands both to one of two fillers,
 * depending on whether the areas share a sprite or have textures of their own.
 */
#include "game/figures/textures_provider.h"

#include "core/types/type_builder.h"
#include "engine/assets/content_reader.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_picture.h"
#include "game/figures/materials_cache.h"

#include <bit>

namespace dv::game {
namespace {

/// Half of each side, the longer one being 1.
Vector2 fittedHalfSize(Vector2 size) {
    // A size of 200 x 100 gives (1, 0.5), so a quad from minus to plus this is 2 wide and 1 high.
    // The longer side is the divisor and must not be 0.
    return size / std::max(size.x, size.y);
}

/// A colour in the bits of a float, red in the lowest byte, as the preview shader unpacks it. The float must then never
/// be computed with.
float packedColor(const Color& color) {
    const Color32 bytes = Color32::from(color);
    // Bytes 1, 2, 3, 4 for red, green, blue and alpha give 0x04030201. An alpha of 255 with a blue
    // of 128 or more sets every exponent bit, which is an infinity or a NaN as a float: only the
    // bits mean anything.
    return std::bit_cast<float>(static_cast<std::uint32_t>(bytes.r) | static_cast<std::uint32_t>(bytes.g) << 8 |
                                static_cast<std::uint32_t>(bytes.b) << 16 | static_cast<std::uint32_t>(bytes.a) << 24);
}

} // namespace

void TexturesProviderForTovo::describe(TypeBuilder<TexturesProviderForTovo>& type) {
    using Self = TexturesProviderForTovo;
    type.field("_sprite", &Self::_sprite);
    type.field("_sprite2", &Self::_sprite2);
    type.field("_sprite3", &Self::_sprite3);
    type.field("_splitResultTextures", &Self::_splitResultTextures);
    type.field("_visualType", &Self::_visualType);
    type.field("_palette", &Self::_palette);
    type.field("_firstFourPalettes", &Self::_firstFourPalettes);
    type.field("_secondFourPalettes", &Self::_secondFourPalettes);
    type.field("_details", &Self::_details);
    type.field("_offsetX", &Self::_offsetX);
    // The member starts at 0, which this rule excludes, so a ratio has to be given. `fromSvg`
    // works out its own.
    type.field("_widthRatio", &Self::_widthRatio).nonZero();
    type.field("_offsetY", &Self::_offsetY);
    type.field("_heightRatio", &Self::_heightRatio).nonZero();
    type.field("_regionSizeV2", &Self::_regionSizeV2);
}

Owned<TexturesProviderForTovo> TexturesProviderForTovo::fromSvg(const AssetFile& file) {
    const SvgPicture picture(file.read());
    auto provider = makeOwned<TexturesProviderForTovo>();
    // Many folders have a "sleeve", and those are not the same picture.
    provider->setName(file.address());
    provider->_sprite = assets().load<Sprite>(file.path());
    // The farther edge on each axis, doubled. A pivot of (30, 50) in a 100 x 80 picture leaves
    // (70, 30) on the other side, so the result is (140, 100). The absolute values keep this right
    // for a pivot outside the picture.
    provider->_regionSizeV2 = 2.f * glm::max(glm::abs(picture.pivot()), glm::abs(picture.size() - picture.pivot()));

    const auto areas = static_cast<float>(picture.areaCount());
    const auto stripWidth = static_cast<float>(picture.rasterSize().x);
    // A lone area has no neighbour to be kept apart from, so it fills the strip: offset 0 and
    // ratio 1.
    const float gap = areas > 1 ? SvgPicture::AREA_GAP : 0;
    // Each area has a gap on both sides. Were the gap 2, a strip of 300 with 3 areas would give
    // 300 / 3 - 4 = 96, hence an offset of -2 / 96 and a ratio of 0.32.
    const float areaWidth = stripWidth / areas - 2 * gap;
    // Counted in widths of an area, unlike the ratio below, which is a share of the strip.
    provider->_offsetX = -gap / areaWidth;
    provider->_widthRatio = areaWidth / stripWidth;
    provider->_heightRatio = 1;
    provider->_details = Vector2(0, 0);
    // Offsets are set only for areas that exist, because `areaSize` counts the set ones. With 3
    // areas they hold 1/3 and 2/3 of the strip; with 2, only the first is set, to 1/2.
    if (areas > 1) {
        provider->_firstFourPalettes = Vector2(0, 1 / areas);
    }
    if (areas > 2) {
        provider->_secondFourPalettes = Vector2(0, 2 / areas);
    }

    if (!picture.palette().empty()) {
        ContentReader reader(file);
        {
            // The block ends this step before `finish` is called, so that it covers nothing but
            // the palette.
            const FieldReader::Step step(reader, "data-palette");
            reader.read(valueRef(provider->_palette), picture.palette());
        }
        reader.finish();
    }
    return provider;
}

Vector2 TexturesProviderForTovo::areaSize(Vector2 spriteSize) const {
    // Each option adds 0 or 1. With all three set, a 600 x 100 sprite has areas of 200 x 100, gaps
    // included. With none set the count is raised to 1, which avoids a division by zero and takes
    // the whole sprite as one area.
    const int areas = _firstFourPalettes.isSome() + _secondFourPalettes.isSome() + _details.isSome();
    return {spriteSize.x / static_cast<float>(std::max(areas, 1)), spriteSize.y};
}

Owned<Material> TexturesProviderForTovo::CreateDataForMeshPreview(const Material& sourceMaterial,
                                                                  const Option<PaletteSettings>& maybePalette,
                                                                  Mesh& meshToFill) const {
    meshToFill.clear();
    Owned<Material> material = sourceMaterial.copy();
    // Null without palette settings. A split picture then keeps the colours of the copied
    // material, and the other kind packs zeros.
    const ColorEntry* colors = maybePalette ? maybePalette->palette->Get(maybePalette->paletteIndex) : nullptr;
    if (_splitResultTextures) {
        if (colors) {
            colors->applyTo(*material);
        }
        fillSplitPreview(*material, meshToFill);
    } else {
        fillPreview(*material, colors, meshToFill);
    }
    return material;
}

void TexturesProviderForTovo::fillSplitPreview(Material& material, Mesh& mesh) const {
    const std::array sprites{_sprite, _sprite2, _sprite3};
    Option<Vector2> firstSize;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // A missing sprite sets null, so that no texture of the source material stays behind in
        // the copy.
        material.setTexture(MAIN_TEXTURES[i], sprites[i] ? sprites[i]->texture() : nullptr);
        // The first sprite present decides the shape of the quad; without any it is a square.
        if (sprites[i] && !firstSize) {
            firstSize = sprites[i]->pixelSize();
        }
    }
    const Vector2 size = areaSize(firstSize.GetOrElse({1, 1}));

    std::vector<Vector3> positions;
    std::vector<Vector2> coordinates;
    for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        // The quad starts at -1 on both axes instead of being centred: 200 x 100 runs from -1 to 1
        // across and from -1 to 0 in height.
        positions.emplace_back(2.f * fittedHalfSize(size) * corner - 1.f, 0);
        coordinates.push_back(RemapAndEncodeUvs({corner.x, corner.y * size.x / size.y}, {}));
    }
    mesh.setPositions(positions);
    mesh.setChannel(0, coordinates);
    mesh.setTriangles(std::array{0, 1, 2, 0, 3, 2});
}

void TexturesProviderForTovo::fillPreview(Material& material, const ColorEntry* colors, Mesh& mesh) const {
    material.setTexture(MAIN_TEXTURE, _sprite->texture());
    const Vector2 size = _sprite->pixelSize();
    // The quad has the shape of one area, while the ratio given to `CalcCommonData` below is that
    // of the whole sprite.
    const Vector2 half = fittedHalfSize(areaSize(size));
    mesh.setPositions(std::array{Vector3(-half.x, -half.y, 0), Vector3(half.x, -half.y, 0), Vector3(half.x, half.y, 0),
                                 Vector3(-half.x, half.y, 0)});
    // The colours ride in the vertices, not in the material, so that previews of one page share a draw call: colours 1
    // and 2 after the masks' offsets, 3 to 6 in the last channel, 7 and 8 after the coordinate.
    std::array<float, 8> packed{};
    // Without colours all eight stay 0, which is transparent black once unpacked.
    if (colors) {
        std::ranges::transform(ColorEntry::CHANNELS, packed.begin(),
                               [&](ColorEntry::ChannelId channel) { return packedColor(colors->GetColor(channel)); });
    }
    std::vector<Vector4> coordinates;
    // Matched to the positions above by index, so the two lists can only be reordered together.
    for (const Vector2& corner : {Vector2(1, 1), Vector2(0, 1), Vector2(0, 0), Vector2(1, 0)}) {
        coordinates.emplace_back(RemapAndEncodeUvs(corner, {}), packed[6], packed[7]);
    }
    mesh.setChannel(0, coordinates);

    const AtlasRegion place = AtlasRegion::of(*_sprite, {});
    const ExtraChannels common =
        CalcCommonData(place.u, place.v, place.u2 - place.u, place.v2 - place.v, {}, 0, size.x / size.y);
    // Only x and y of the second common vector are kept; colours 1 and 2 take the place of its z
    // and w.
    const std::array<Vector4, 3> channels{common[0], Vector4(common[1].x, common[1].y, packed[0], packed[1]),
                                          Vector4(packed[2], packed[3], packed[4], packed[5])};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // Channel 0 already holds the coordinates, hence the + 1. All vertices get the same value,
        // so a packed colour does not vary across the quad. The positions must be set by now,
        // since `vertexCount` sizes these arrays.
        mesh.setChannel(i + 1, std::vector(mesh.vertexCount(), channels[i]));
    }
    mesh.setTriangles(std::array{0, 1, 2, 0, 2, 3});
}

} // namespace dv::game
