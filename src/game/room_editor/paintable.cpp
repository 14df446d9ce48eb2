#include "game/room_editor/paintable.h"

#include "core/types/type_builder.h"

namespace dv::game {

void PaintableUsingSpinePaletteAssetsSingleSavableEntry::describe(
    TypeBuilder<PaintableUsingSpinePaletteAssetsSingleSavableEntry>& type) {
    type.field("assets", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::assets).notNull();
    type.field("asset", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::asset).notNull();
    type.field("paletteIndex", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::paletteIndex);
}

} // namespace dv::game
