/*
 * Gives palette colours texels in one shared texture, and builds the materials and attachments
 * that draw with them. A colour first goes into an image in memory and sets a dirty flag; the
 * frame update then uploads the image once, however many colours came in. The indices returned for
 * a palette are packed into a new attachment's vertex data, while the material copies bind the
 * same texture so that the shader can look them up. Everything held here is let go when
 * `_lifetime` ends.
 */
#include "game/figures/materials_cache.h"

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/figures/textures_provider.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

constexpr float MOST_ALPHA_OF_UNSET = 0.0001f;

} // namespace

SpineMaterialsCache::SpineMaterialsCache(const ITracker& tracker)
    : _palettesTexture(makeOwned<Texture>(_palettesTextureColors,
                                          TextureSettings{.filter = TextureFilter::Nearest, .verbatim = true})) {
    tracker.Track(_lifetime);
    // The callback uses `this`, so it is subscribed for `_lifetime` and not for longer.
    ASync::onUpdate().Subscribe(_lifetime, [this] { UpdatePaletteTextureIfNeeded(); });
    _lifetime.Track([this] { release(); });
}

SpineMaterialsCache::~SpineMaterialsCache() = default;

void SpineMaterialsCache::release() {
    _palettesTexture.reset();
    _notBatchedMaterials.clear();
    _paletteCache.clear();
    _paletteColorCache.clear();
}

ColorIndices SpineMaterialsCache::FindColorIndices(const Option<PaletteSettings>& maybePalette) {
    const ColorEntry* entry = maybePalette ? maybePalette->palette->Get(maybePalette->paletteIndex) : nullptr;
    if (!entry) {
        return {};
    }
    // A palette setting has its colours read once; later calls return the stored indices without
    // reading them again.
    const auto [known, isNew] = _paletteCache.try_emplace(*maybePalette);
    if (isNew) {
        // Position i of the result belongs to `CHANNELS[i]`, the order in which `CalcCommonData`
        // unpacks it.
        std::ranges::transform(ColorEntry::CHANNELS, known->second.begin(),
                               [&](ColorEntry::ChannelId channel) { return indexOf(entry->GetColor(channel)); });
    }
    return known->second;
}

std::uint16_t SpineMaterialsCache::indexOf(const Color& color) {
    if (color.a <= MOST_ALPHA_OF_UNSET) {
        return PALETTE_COLOR_NOT_SET;
    }
    // The key is the float components before conversion, so two colours that convert to the same
    // `Color32` still take two texels.
    const std::array key{color.r, color.g, color.b, color.a};
    if (const auto known = _paletteColorCache.find(key); known != _paletteColorCache.end()) {
        return known->second;
    }
    const std::span<Color32> texels = _palettesTextureColors.pixels();
    // Texel 0 stands for an unset colour and counting starts at 1, so 128 x 128 = 16384 texels
    // hold 16383 colours. `FindColorIndices` keeps the 0 with the palette, so a palette reports a
    // full texture only at its first lookup.
    if (_currentFreeColorIndex >= texels.size()) {
        Log::Error(format("SpineMaterialsCache: the palette texture is full, so {} is left uncoloured.", color));
        return PALETTE_COLOR_NOT_SET;
    }
    texels[_currentFreeColorIndex] = Color32::from(color);
    _paletteColorCache.emplace(key, _currentFreeColorIndex);
    _palettesDirty = true;
    return _currentFreeColorIndex++;
}

void SpineMaterialsCache::UpdatePaletteTextureIfNeeded() {
    // The flag is cleared as it is read, so a frame without new colours uploads nothing.
    if (std::exchange(_palettesDirty, false)) {
        UpdatePalettesTexture();
    }
}

void SpineMaterialsCache::UpdatePalettesTexture() {
    _palettesTexture->setPixels(_palettesTextureColors);
}

Owned<Material> SpineMaterialsCache::copyMaterial(const Material& sourceMaterial, const Handle<Texture>& tex) const {
    Owned<Material> copy = sourceMaterial.copy();
    copy->setTexture(MAIN_TEXTURE, tex);
    // Uploads write into this same texture, so copies made earlier also see colours that are added
    // later.
    copy->setTexture(PALETTE_TEXTURE, palettesTexture());
    return copy;
}

auto SpineMaterialsCache::GetOrInstantiateMaterialNotBatched(const Handle<Material>& sourceMaterial,
                                                             const Handle<Texture>& tex) -> TextureEntry {
    // An unknown pair gets an empty slot here, which is filled below. The map owns the copy, so
    // the returned handle is good until `release` clears the map.
    Owned<Material>& copy = _notBatchedMaterials[{sourceMaterial, tex}];
    if (!copy) {
        copy = copyMaterial(*sourceMaterial, tex);
    }
    // Index 0, because the copy has the picture in its first texture property.
    return {tex, 0, {.material = copy.handle()}};
}

AttachmentRef SpineMaterialsCache::GetRemappedCloneOfAttachmentOptimized(const Attachment& copyFrom, const Entry& entry,
                                                                         const TextureEntry& texture,
                                                                         const ColorIndices& colors) {
    const Sprite& sprite = *entry.spriteReplacement->sprite();
    PalettePicture picture{.provider = *entry.spriteReplacement,
                           .region = AtlasRegion::of(sprite, texture.page),
                           .colors = colors,
                           .flipX = entry.flipX,
                           .extraOffset = entry.extraOffset,
                           .textureIdx = texture.idx};
    if (const auto* mesh = dynamic_cast<const MeshAttachment*>(&copyFrom)) {
        return TovoMeshAttachment::NewLinkedMesh(*mesh, picture);
    }
    if (const auto* region = dynamic_cast<const RegionAttachment*>(&copyFrom)) {
        const Vector2 pivot = sprite.pivot();
        // A mirrored picture needs a mirrored pivot: 0.25 from the left becomes 0.75, which is
        // where that point of the art is now shown.
        picture.region = picture.region.centredOn({entry.flipX ? 1 - pivot.x : pivot.x, pivot.y});
        return std::make_shared<TovoRegionAttachment>(*region, picture);
    }
    return copyFrom.copy();
}

} // namespace dv::game
