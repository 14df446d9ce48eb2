#pragma once

#include "core/reactive/tracker.h"
#include "engine/render/image.h"
#include "engine/render/property_block.h"
#include "game/figures/palette_attachments.h"
#include "game/figures/palettes.h"

namespace dv::game {

/// The properties of the palette shader: its pictures by texture index, and the colours.
inline constexpr std::array<PropertyId, 4> MAIN_TEXTURES{MAIN_TEXTURE, "_MainTex2", "_MainTex3", "_MainTex4"};
inline constexpr PropertyId PALETTE_TEXTURE = "_PaletteTex";

/// The material that a picture is drawn with, before its texture is put in.
struct MaterialBlock {
    Handle<Material> sourceMaterialWithPlaceholderTexture;

    bool operator==(const MaterialBlock&) const = default;
};

/// The colours of all the figures of a location, in one small texture that their vertices point into. A colour keeps
/// its texel for good. New ones are uploaded once a frame.
class SpineMaterialsCache final : public Object {
public:
    static constexpr int PALETTE_TEXTURE_SIZE = 128;
    static constexpr std::uint16_t PALETTE_COLOR_NOT_SET = 0;

    /// A texture's place in a material.
    struct TextureEntry {
        Handle<Texture> tex;
        std::uint8_t idx = 0;
        AtlasPage page;
    };

    /// A picture that a skin wants in a slot.
    struct Entry {
        int slotIndex = 0;
        std::string attachmentName;
        Handle<TexturesProviderForTovo> spriteReplacement;
        MaterialBlock sourceMaterial;
        Option<PaletteSettings> maybePalette;
        bool flipX = false;
        UvTransformSettings extraOffset;
    };

    /// The tracker ends its texture and its materials.
    explicit SpineMaterialsCache(const ITracker& tracker);
    ~SpineMaterialsCache() override;

    Handle<Texture> palettesTexture() const { return _palettesTexture.handle(); }

    /// All zeros without a palette or its entry. When the texture is full, that is logged and new colours get 0.
    ColorIndices FindColorIndices(const Option<PaletteSettings>& maybePalette);
    void UpdatePaletteTextureIfNeeded();
    void UpdatePalettesTexture();

    /// A copy of the material with the picture's texture and the palette texture.
    Owned<Material> copyMaterial(const Material& sourceMaterial, const Handle<Texture>& tex) const;
    /// The same, but made once and kept.
    TextureEntry GetOrInstantiateMaterialNotBatched(const Handle<Material>& sourceMaterial, const Handle<Texture>& tex);

    /// A region or a mesh like `copyFrom` that shows the entry's picture; of anything else, a plain copy.
    static AttachmentRef GetRemappedCloneOfAttachmentOptimized(const Attachment& copyFrom, const Entry& entry,
                                                               const TextureEntry& texture, const ColorIndices& colors);

private:
    std::uint16_t indexOf(const Color& color);
    void release();
    void onExpire() override { _lifetime.Dispose(); }

    DisposableTracker _lifetime;
    std::unordered_map<PaletteSettings, ColorIndices> _paletteCache;
    std::map<std::array<float, 4>, std::uint16_t> _paletteColorCache;
    std::map<std::pair<AnyHandle, AnyHandle>, Owned<Material>> _notBatchedMaterials;
    Image _palettesTextureColors{Vector2Int(PALETTE_TEXTURE_SIZE)};
    Owned<Texture> _palettesTexture;
    std::uint16_t _currentFreeColorIndex = 1;
    bool _palettesDirty = false;
};

} // namespace dv::game
