#pragma once

// A picture's eight colour channels take their colours from one entry of a palette.

#include "core/collections/ordered_map.h"
#include "core/collections/serializable_dictionary.h"
#include "game/figures/asset_identity.h"
#include "game/figures/forward.h"
#include "services/bundles/asset_marker.h"

namespace dv::game {

/// Names an entry of a palette, also in save files.
class TovoAnimationColorsPaletteIndex {
public:
    static void describe(TypeBuilder<TovoAnimationColorsPaletteIndex>& type);

    TovoAnimationColorsPaletteIndex() = default;
    explicit TovoAnimationColorsPaletteIndex(std::string paletteId) : _paletteId(std::move(paletteId)) {}
    /// One with a new id.
    static TovoAnimationColorsPaletteIndex random();

    const std::string& paletteId() const { return _paletteId; }

    std::string ToString() const { return "PaletteIdx(" + _paletteId + ")"; }
    std::int32_t GetHashCode() const;
    bool operator==(const TovoAnimationColorsPaletteIndex&) const = default;

private:
    std::string _paletteId;
};

/// The colours of channels 1 to 8. A transparent one leaves its channel uncoloured.
class ColorEntry {
public:
    static void describe(TypeBuilder<ColorEntry>& type);

    enum class ChannelId { Color1 = 1, Color2, Color3, Color4, Color5, Color6, Color7, Color8 };
    static constexpr std::array CHANNELS{ChannelId::Color1, ChannelId::Color2, ChannelId::Color3, ChannelId::Color4,
                                         ChannelId::Color5, ChannelId::Color6, ChannelId::Color7, ChannelId::Color8};
    /// "_Color1" to "_Color8"
    static std::string shaderPropName(ChannelId channel);

    Color GetColor(ChannelId channel) const { return this->*memberFor(channel); }
    void SetColor(ChannelId channel, const Color& color) { this->*memberFor(channel) = color; }
    Color FirstNonTransparentColor() const;
    /// Writes the eight colours into the material's properties.
    void applyTo(Material& material) const;

    float weightToRandomize() const { return _weightToRandomize; }
    /// Pickers leave such an entry out.
    bool hideInProduction() const { return _hideInProduction; }
    /// Takes the place of the figure's default material.
    const Option<Handle<Material>>& customMaterial() const { return _customMaterial; }

private:
    static Color ColorEntry::* memberFor(ChannelId channel);

    std::string _devTitle;
    float _weightToRandomize = 100;
    bool _hideInProduction = false;
    Color _color1, _color2, _color3, _color4, _color5, _color6, _color7, _color8;
    Option<Handle<Material>> _customMaterial;
};

/// Colours that a designer samples from a drawing.
struct ColorReplacementEntry {
    static void describe(TypeBuilder<ColorReplacementEntry>& type);

    std::vector<Color> colors;

    std::vector<Color> nonEmptyColors() const;
};

/// A palette asset, a reference to one, or one entry written in place.
class ITovoAnimationColorsPalette {
public:
    using Index = TovoAnimationColorsPaletteIndex;
    using Pair = std::pair<Index, const ColorEntry*>;

    virtual ~ITovoAnimationColorsPalette() = default;

    virtual int entriesCount() const = 0;
    /// Null when there is no such entry.
    virtual const ColorEntry* Get(const Index& index) const = 0;
    virtual Option<Pair> GetByIndex(int position) const = 0;
    /// -1 when there is no such entry.
    virtual int IndexOf(const Index& index) const = 0;
    /// Empty unless it is or refers to an asset.
    virtual Handle<TovoAnimationColorsPalette> AsTovoAnimationColorsPalette() = 0;

    Option<Handle<Material>> GetMaterialOverride(const Index& index) const;
    /// Gives a preview material the entry's colours; without the entry, nothing changes.
    void ApplyPalette(const Index& index, Material& material) const;
};

/// Its entries are its own and then, depth first, those of the palettes that it inherits.
class TovoAnimationColorsPalette final : public AssetMarkerTypeWithAssetId<TovoAnimationColorsPalette>,
                                         public ITovoAnimationColorsPalette {
public:
    static void describe(TypeBuilder<TovoAnimationColorsPalette>& type);

    using ColorEntry = game::ColorEntry;
    enum class Purpose { Skin = 1, Clothing = 2, SkinShared = 3 };

    Purpose purpose() const { return _purpose; }
    /// One choice holds for the whole figure, and not for each skin. Throws when the purpose is not set.
    bool isShared() const;
    const Option<Index>& defaultPaletteIndex() const { return _defaultPaletteIndex; }
    /// The palette whose choice is used while this one has none.
    const Option<Handle<TovoAnimationColorsPalette>>& fallbackPalette() const { return _fallbackPalette; }
    std::span<const Handle<TovoAnimationColorsPalette>> inheritPalettes() const { return _inheritPalettes; }
    ColorEntry::ChannelId mainColorChannelId() const { return _mainColorChannelId; }
    std::span<const ColorReplacementEntry> defaultColorsForSampling() const { return _defaultColorsForSampling; }
    std::span<const Color> defaultColorsToExclude() const { return _defaultColorsToExclude; }

    /// Without the inherited ones.
    const SerializableDictionary<Index, ColorEntry>& entriesDict() const { return _colors; }
    std::vector<Pair> entriesPairsInSerializedOrder_slow() const;
    /// The default if it exists, else one by weight. Throws for a palette without entries.
    Index randomEntryOrDefaultIdx() const;
    /// The colour that stands for the entry on a button.
    Color GetMainColor(const Index& index) const;

    int entriesCount() const override;
    const ColorEntry* Get(const Index& index) const override;
    Option<Pair> GetByIndex(int position) const override;
    int IndexOf(const Index& index) const override;
    Handle<TovoAnimationColorsPalette> AsTovoAnimationColorsPalette() override { return this; }

    ValidationErrors Validate() const override;

private:
    void appendPairs(std::vector<Pair>& pairs) const;

    Purpose _purpose{};
    std::vector<ColorReplacementEntry> _defaultColorsForSampling;
    std::vector<Color> _defaultColorsToExclude;
    std::string _color1UseCase, _color2UseCase, _color3UseCase, _color4UseCase;
    std::string _color5UseCase, _color6UseCase, _color7UseCase, _color8UseCase;
    Option<Index> _defaultPaletteIndex;
    Option<Handle<TovoAnimationColorsPalette>> _fallbackPalette;
    std::vector<Handle<TovoAnimationColorsPalette>> _inheritPalettes;
    SerializableDictionary<Index, ColorEntry> _colors;
    ColorEntry::ChannelId _mainColorChannelId = ColorEntry::ChannelId::Color1;

    CycleGuard _inheriting;
};

/// The entry that is chosen of each palette.
using PaletteChoices = OrderedMap<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>;

/// How a field that can hold any palette holds an asset.
class TovoAnimationColorsPaletteWrapper final : public Object, public ITovoAnimationColorsPalette {
public:
    static void describe(TypeBuilder<TovoAnimationColorsPaletteWrapper>& type);

    TovoAnimationColorsPaletteWrapper() = default;
    explicit TovoAnimationColorsPaletteWrapper(Handle<TovoAnimationColorsPalette> palette) : _palette(palette) {}

    const Handle<TovoAnimationColorsPalette>& palette() const { return _palette; }

    int entriesCount() const override { return _palette ? _palette->entriesCount() : 1; }
    const ColorEntry* Get(const Index& index) const override { return _palette ? _palette->Get(index) : nullptr; }
    Option<Pair> GetByIndex(int position) const override { return _palette ? _palette->GetByIndex(position) : None; }
    int IndexOf(const Index& index) const override { return _palette ? _palette->IndexOf(index) : -1; }
    Handle<TovoAnimationColorsPalette> AsTovoAnimationColorsPalette() override { return _palette; }

private:
    Handle<TovoAnimationColorsPalette> _palette;
};

/// Fixed colours: it gives its entry whatever is asked for.
class SingleEntryPalette final : public Object, public ITovoAnimationColorsPalette {
public:
    static void describe(TypeBuilder<SingleEntryPalette>& type);

    ColorEntry& entry() { return _entry; }
    const ColorEntry& entry() const { return _entry; }

    int entriesCount() const override { return 1; }
    const ColorEntry* Get(const Index&) const override { return &_entry; }
    Option<Pair> GetByIndex(int) const override { return Pair({}, &_entry); }
    int IndexOf(const Index&) const override { return 0; }
    Handle<TovoAnimationColorsPalette> AsTovoAnimationColorsPalette() override { return {}; }

private:
    ColorEntry _entry;
};

/// A palette and one of its entries.
struct PaletteSettings {
    Handle<ITovoAnimationColorsPalette> palette;
    TovoAnimationColorsPaletteIndex paletteIndex;

    /// None unless the palette has that entry.
    static Option<PaletteSettings> Create(Handle<ITovoAnimationColorsPalette> palette,
                                          TovoAnimationColorsPaletteIndex paletteIndex);

    std::int32_t GetHashCode() const { return HashFields(palette, paletteIndex); }
    bool operator==(const PaletteSettings&) const = default;
};

/// An authored choice: `["dolls/palettes/cloth", "coral"]`.
class TovoAnimationColorsPaletteIndexReferenceSerialized : public ICustomValidation {
public:
    static void describe(TypeBuilder<TovoAnimationColorsPaletteIndexReferenceSerialized>& type);

    TovoAnimationColorsPaletteIndexReferenceSerialized() = default;
    TovoAnimationColorsPaletteIndexReferenceSerialized(Handle<TovoAnimationColorsPalette> palette,
                                                       TovoAnimationColorsPaletteIndex index)
        : palette(palette), index(std::move(index)) {}
    virtual ~TovoAnimationColorsPaletteIndexReferenceSerialized() = default;

    Handle<TovoAnimationColorsPalette> palette;
    TovoAnimationColorsPaletteIndex index;

    ValidationErrors Validate() const override;
    std::int32_t GetHashCode() const { return HashFields(palette, index); }
    bool operator==(const TovoAnimationColorsPaletteIndexReferenceSerialized& other) const {
        return palette == other.palette && index == other.index;
    }
};

} // namespace dv::game
