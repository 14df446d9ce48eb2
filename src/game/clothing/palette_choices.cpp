/*
 * Collects the palettes that a skin offers for its own slot and settles on one entry for each.
 */
#include "game/clothing/palette_choices.h"

#include "game/figures/skin_assets.h"

namespace dv::game {

Palettes thisSlotPalettesOf(const TovoSpineAnimationSkinAssetBase& skin, ITemplatesCache& templatesCache) {
    Palettes palettes;
    skin.GetThisSlotColorPalettes_CanHaveDuplicates(palettes, templatesCache);
    return palettes;
}

PaletteChoices choosePalettes(const Palettes& palettes, const PaletteChoices& chosen) {
    PaletteChoices choices;
    for (const auto& palette : palettes) {
        // A palette can be listed twice. Its first use decides, so that a second one cannot
        // replace a random entry with another.
        if (!choices.contains(palette)) {
            const TovoAnimationColorsPaletteIndex* index = chosen.find(palette);
            choices.set(palette, index ? *index : palette->randomEntryOrDefaultIdx());
        }
    }
    return choices;
}

} // namespace dv::game
