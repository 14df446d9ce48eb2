#pragma once

// How the colours of a skin or a garment are chosen.

#include "game/figures/palettes.h"

namespace dv::game {

using Palettes = std::vector<Handle<TovoAnimationColorsPalette>>;

/// The palettes that are chosen for that skin alone, once for each use.
Palettes thisSlotPalettesOf(const TovoSpineAnimationSkinAssetBase& skin, ITemplatesCache& templatesCache);

/// A choice for each of those palettes and no others: the one in `chosen`, or else the default or a random one.
PaletteChoices choosePalettes(const Palettes& palettes, const PaletteChoices& chosen = {});

} // namespace dv::game
