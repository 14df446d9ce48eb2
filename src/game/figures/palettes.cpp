/*
 * Finds the colours behind a palette index, and lists, picks and checks the entries of a palette.
 * A palette's entries are its own followed by those of the palettes it inherits, depth first;
 * `appendPairs` collects them in that order for counting, positions and random choice, and `Get`
 * searches in the same order. Both hold a visit from `_inheriting` while they recurse, so palettes
 * that inherit each other do not recurse forever. Results point at entries inside the palettes and
 * are not copies.
 */
#include "game/figures/palettes.h"

#include "core/collections/random_choice.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/render/material.h"

namespace dv::game {
namespace {

// The bound is exclusive: an alpha of exactly this value is left out of the colours to sample.
constexpr float LEAST_SAMPLED_ALPHA = 0.01f;

} // namespace

void TovoAnimationColorsPaletteIndex::describe(TypeBuilder<TovoAnimationColorsPaletteIndex>& type) {
    type.field("_paletteId", &TovoAnimationColorsPaletteIndex::_paletteId);
}

TovoAnimationColorsPaletteIndex TovoAnimationColorsPaletteIndex::random() {
    return TovoAnimationColorsPaletteIndex(NewGuid());
}

std::int32_t TovoAnimationColorsPaletteIndex::GetHashCode() const {
    // Blank ids share one hash, so an empty id and one of spaces land in the same bucket.
    return IsNullOrWhitespace(_paletteId) ? 1 : HashOf(_paletteId);
}

void ColorEntry::describe(TypeBuilder<ColorEntry>& type) {
    // The colours come first, so that an array of them is an entry.
    constexpr std::array NAMES{"_color1", "_color2", "_color3", "_color4", "_color5", "_color6", "_color7", "_color8"};
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        // Names and members are paired by position, so `NAMES` must follow the order of
        // `CHANNELS`.
        type.field(NAMES[i], memberFor(CHANNELS[i]));
    }
    type.field("_devTitle", &ColorEntry::_devTitle);
    type.field("_weightToRandomize", &ColorEntry::_weightToRandomize);
    type.field("_hideInProduction", &ColorEntry::_hideInProduction);
    type.field("_customMaterial", &ColorEntry::_customMaterial);
}

Color ColorEntry::* ColorEntry::memberFor(ChannelId channel) {
    constexpr std::array MEMBERS{&ColorEntry::_color1, &ColorEntry::_color2, &ColorEntry::_color3,
                                 &ColorEntry::_color4, &ColorEntry::_color5, &ColorEntry::_color6,
                                 &ColorEntry::_color7, &ColorEntry::_color8};
    // Channel numbers start at 1, so a zero-initialised channel is rejected here instead of
    // reading before the start of the array. `Color3` gives `MEMBERS[2]`.
    if (channel < ChannelId::Color1 || channel > ChannelId::Color8) {
        throw UnmatchedCase(channel);
    }
    return MEMBERS[static_cast<int>(channel) - 1];
}

std::string ColorEntry::shaderPropName(ChannelId channel) {
    // `Color3` gives "_Color3", which must be the property's name in the shader.
    return format("_Color{}", static_cast<int>(channel));
}

Color ColorEntry::FirstNonTransparentColor() const {
    // Goes in channel order and takes any alpha above zero, however faint.
    const auto channel = FirstOpt(CHANNELS, [this](ChannelId id) { return GetColor(id).a > 0; });
    return channel ? GetColor(*channel) : Color::clear();
}

void ColorEntry::applyTo(Material& material) const {
    // Sets transparent colours too, so that nothing stays from a palette applied to the material
    // before.
    for (const ChannelId channel : CHANNELS) {
        material.setColor(shaderPropName(channel), GetColor(channel));
    }
}

void ColorReplacementEntry::describe(TypeBuilder<ColorReplacementEntry>& type) {
    type.field("_colors", &ColorReplacementEntry::colors);
}

std::vector<Color> ColorReplacementEntry::nonEmptyColors() const {
    return Filter(colors, [](const Color& color) { return color.a > LEAST_SAMPLED_ALPHA; });
}

Option<Handle<Material>> ITovoAnimationColorsPalette::GetMaterialOverride(const Index& index) const {
    const ColorEntry* entry = Get(index);
    // An index without an entry gives None and is not an error.
    return entry ? entry->customMaterial() : None;
}

void ITovoAnimationColorsPalette::ApplyPalette(const Index& index, Material& material) const {
    // With an unknown index the material keeps the colours it has.
    if (const ColorEntry* entry = Get(index)) {
        entry->applyTo(material);
    }
}

void TovoAnimationColorsPalette::describe(TypeBuilder<TovoAnimationColorsPalette>& type) {
    using Self = TovoAnimationColorsPalette;
    type.field("_purpose", &Self::_purpose);
    type.field("_defaultColorsForSampling", &Self::_defaultColorsForSampling);
    type.field("_defaultColorsToExclude", &Self::_defaultColorsToExclude);
    type.field("_color1UseCase", &Self::_color1UseCase);
    type.field("_color2UseCase", &Self::_color2UseCase);
    type.field("_color3UseCase", &Self::_color3UseCase);
    type.field("_color4UseCase", &Self::_color4UseCase);
    type.field("_color5UseCase", &Self::_color5UseCase);
    type.field("_color6UseCase", &Self::_color6UseCase);
    type.field("_color7UseCase", &Self::_color7UseCase);
    type.field("_color8UseCase", &Self::_color8UseCase);
    type.field("_defaultPaletteIndex", &Self::_defaultPaletteIndex);
    type.field("_fallbackPalette", &Self::_fallbackPalette);
    // `notNull`, because the recursion dereferences each inherited palette without a check.
    type.field("_inheritPalettes", &Self::_inheritPalettes).notNull();
    type.field("_colors", &Self::_colors);
    type.field("_mainColorChannelId", &Self::_mainColorChannelId);
}

bool TovoAnimationColorsPalette::isShared() const {
    // A purpose outside the known range throws, so a palette that `Validate` would report as
    // having none should not get here.
    if (_purpose < Purpose::Skin || _purpose > Purpose::SkinShared) {
        throw UnmatchedCase(_purpose);
    }
    return _purpose == Purpose::SkinShared;
}

void TovoAnimationColorsPalette::appendPairs(std::vector<Pair>& pairs) const {
    // The visit lasts for the whole block, inherited palettes included. If A inherits B and B
    // inherits A, listing A gives A's entries, then B's, and the second entry into A adds nothing.
    if (const auto visit = _inheriting.enter(*this)) {
        for (const auto& [index, entry] : _colors) {
            // The pointer leads into this palette's own `_colors`, so a list of pairs must not be
            // kept past a change to the palettes it came from.
            pairs.emplace_back(index, &entry);
        }
        for (const Handle<TovoAnimationColorsPalette>& inherited : _inheritPalettes) {
            inherited->appendPairs(pairs);
        }
    }
}

auto TovoAnimationColorsPalette::entriesPairsInSerializedOrder_slow() const -> std::vector<Pair> {
    // Built afresh at each call by walking the whole inheritance, so it is better not called in a
    // loop.
    std::vector<Pair> pairs;
    appendPairs(pairs);
    return pairs;
}

int TovoAnimationColorsPalette::entriesCount() const {
    // Nothing removes duplicates: an index defined both here and in an inherited palette counts
    // for each.
    return static_cast<int>(entriesPairsInSerializedOrder_slow().size());
}

// The lookup goes as deep as the inheritance does. The entries counted, listed and rolled include those of palettes
// inherited at any depth, so an entry that a picker offered or that a random choice took must also be found here;
// otherwise it would colour nothing.
const ColorEntry* TovoAnimationColorsPalette::Get(const Index& index) const {
    const auto visit = _inheriting.enter(*this);
    if (!visit) {
        // Already being searched further up the call chain. Null means not found on this path, and
        // the caller goes on with its next inherited palette.
        return nullptr;
    }
    const ColorEntry* entry = _colors.find(index);
    // Stops at the first hit, so a palette's own entry hides an inherited one with the same index,
    // and an earlier inherited palette wins over a later one.
    for (auto inherited = _inheritPalettes.begin(); !entry && inherited != _inheritPalettes.end(); ++inherited) {
        entry = (*inherited)->Get(index);
    }
    return entry;
}

auto TovoAnimationColorsPalette::GetByIndex(int position) const -> Option<Pair> {
    // Own entries come before inherited ones, so adding an own entry shifts the position of each
    // inherited one; the index is what can be stored. The `dv::` is needed because the member
    // function `Get` hides the free one.
    return dv::Get(entriesPairsInSerializedOrder_slow(), position);
}

int TovoAnimationColorsPalette::IndexOf(const Index& index) const {
    // With a repeated index this is the first position, which is also the entry that `Get`
    // returns.
    return dv::IndexOf(entriesPairsInSerializedOrder_slow(), [&](const Pair& pair) { return pair.first == index; })
        .GetOrElse(-1);
}

auto TovoAnimationColorsPalette::randomEntryOrDefaultIdx() const -> Index {
    // The default counts only while it still has an entry, its own or inherited; otherwise the
    // choice is random.
    if (_defaultPaletteIndex && Get(*_defaultPaletteIndex)) {
        return *_defaultPaletteIndex;
    }
    return RandomWeighted(entriesPairsInSerializedOrder_slow(),
                          [](const Pair& pair) { return pair.second->weightToRandomize(); })
        .first;
}

Color TovoAnimationColorsPalette::GetMainColor(const Index& index) const {
    const ColorEntry* entry = Get(index);
    if (!entry) {
        return Color::clear();
    }
    if (const Color main = entry->GetColor(_mainColorChannelId); main.a > 0) {
        return main;
    }
    const Color first = entry->FirstNonTransparentColor();
    // Reached with a transparent colour only when no channel has alpha above zero. The last
    // channel is then returned, which keeps its red, green and blue, unlike the clear colour for a
    // missing entry.
    return first.a > 0 ? first : entry->GetColor(ColorEntry::ChannelId::Color8);
}

ValidationErrors TovoAnimationColorsPalette::Validate() const {
    // The value-initialised purpose stands for one that was never set.
    if (_purpose == Purpose{}) {
        return {{format("Palette `{}` has no purpose.", name()), ErrorCategory::Critical_BadSetup}};
    }
    return {};
}

void TovoAnimationColorsPaletteWrapper::describe(TypeBuilder<TovoAnimationColorsPaletteWrapper>& type) {
    type.field("_palette", &TovoAnimationColorsPaletteWrapper::_palette);
}

void SingleEntryPalette::describe(TypeBuilder<SingleEntryPalette>& type) {
    type.field("_entry", &SingleEntryPalette::_entry);
}

Option<PaletteSettings> PaletteSettings::Create(Handle<ITovoAnimationColorsPalette> palette,
                                                TovoAnimationColorsPaletteIndex paletteIndex) {
    // The palette must not be null. The index is looked up before it is moved, and settings made
    // here therefore had an entry at that time.
    return palette->Get(paletteIndex) ? Some(PaletteSettings{palette, std::move(paletteIndex)}) : None;
}

void TovoAnimationColorsPaletteIndexReferenceSerialized::describe(
    TypeBuilder<TovoAnimationColorsPaletteIndexReferenceSerialized>& type) {
    type.field("_palette", &TovoAnimationColorsPaletteIndexReferenceSerialized::palette);
    type.field("_index", &TovoAnimationColorsPaletteIndexReferenceSerialized::index);
}

ValidationErrors TovoAnimationColorsPaletteIndexReferenceSerialized::Validate() const {
    // A reference without a palette passes; only an index that its palette cannot find, inherited
    // entries included, is an error.
    if (palette && !palette->Get(index)) {
        return {{format("Palette `{}` has no entry with index `{}`.", palette->name(), index.paletteId()),
                 ErrorCategory::Critical_BadReferenceById}};
    }
    return {};
}

} // namespace dv::game
