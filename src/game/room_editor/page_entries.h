#pragma once

// What the pages of one sub-category put into the catalogue list: groups of entries, by pack where a page is sorted by
// pack, built only when the sub-category is opened.

#include "game/room_editor/category_ui_init.h"

namespace dv::game {

/// The editor's placeable room parts by what they are; the parts register how to tell them, and an object is taken as
/// one of them while nothing is registered.
struct RoomEditorRoomPartKinds {
    std::function<bool(const InteractableObjectBaseInit&)> isElevator;
    std::function<bool(const InteractableObjectBaseInit&)> isBackground;

    static RoomEditorRoomPartKinds& registered();
};

/// The groups of each page of the sub-category, in page order, as one list that follows the pages that change.
RxVal<EntriesGroups> GetLayoutItemsList(const RoomEditorCategoryUIInit::Args& inputs,
                                        const RoomEditorSubCategoryData& subCategory,
                                        const Option<Handle<RoomEditorPack>>& maybePackFilter,
                                        const std::vector<RoomEditorPackWithIndex>& allPacksStates);

/// The group of what no pack holds, when it has entries, then each pack's in the order of the settings' list.
std::vector<SubCategoryEntriesGroup> CommonPacksOrderingCode(
    const std::vector<RoomEditorPackWithIndex>& allPacksStates,
    const std::function<Option<SubCategoryEntriesGroup>(const Option<Handle<RoomEditorPack>>&)>& getGroup);

/// The colours that a page of shared palettes offers, in its order.
std::vector<std::pair<TovoAnimationColorsPaletteIndex, const ColorEntry*>>
MultiPaintPaletteEntries(const TovoAnimationColorsPalette& palette, bool showHiddenPalettes);

} // namespace dv::game
