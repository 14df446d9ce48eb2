/*
 * Binds the catalogue's fields to their serialized names and gathers what its pages list. The
 * describe functions fill the tree of categories, sub-categories and pages, and the gathering
 * methods then walk that tree from the top. Item templates are collected through a virtual call
 * that every page answers, whereas single paints are picked out by the kind of page. The results
 * are new vectors, so callers may change them without touching the catalogue.
 */
#include "game/house/room_editor_assets.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/dragging/draggable.h"
#include "game/figures/textures_provider.h"
#include "game/house/room_items.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_ui.h"

#include <algorithm>

namespace dv::game {

// The quoted names are the serialized ones and are separate from the members: renaming a member is
// free, while changing a string changes which stored value is read.
void RoomEditorSubCategoryData::describe(TypeBuilder<RoomEditorSubCategoryData>& type) {
    type.field("_analyticsName", &RoomEditorSubCategoryData::_analyticsName);
    type.field("_buttonLinkId", &RoomEditorSubCategoryData::_buttonLinkId);
    type.field("_developerDescription", &RoomEditorSubCategoryData::_developerDescription);
    type.field("_globalItemScaleMulti", &RoomEditorSubCategoryData::_globalItemScaleMulti);
    type.field("_showDatas", &RoomEditorSubCategoryData::_showDatas).notNull();
}

std::string RoomEditorSubCategoryData::developerDescription() const {
    std::string description = _developerDescription;
    // Works on a copy, so the stored text keeps its slashes. "a/b/c" comes out as "a\b\c", of the
    // same length, since the escaped literal is a single character.
    std::ranges::replace(description, '/', '\\');
    return description;
}

void RoomEditorCategoryData::describe(TypeBuilder<RoomEditorCategoryData>& type) {
    type.field("_analyticsName", &RoomEditorCategoryData::_analyticsName);
    type.field("_categoryUI", &RoomEditorCategoryData::_categoryUI);
    type.field("_icon", &RoomEditorCategoryData::_icon);
    type.field("_iconSelected", &RoomEditorCategoryData::_iconSelected);
    type.field("_subCategories", &RoomEditorCategoryData::_subCategories).notNull();
}

void RoomEditorAssets::describe(TypeBuilder<RoomEditorAssets>& type) {
    type.field("_categories", &RoomEditorAssets::_categories).notNull();
}

// Pages that list no templates answer with an empty vector, so no kind has to be tested for. Pages
// of 3, 0 and 2 templates give 5. Categories, sub-categories and pages are dereferenced unchecked,
// so the lists must hold no nulls.
std::vector<InteractableObjectHolderBundleAssetRef> RoomEditorAssets::allAssets() const {
    std::vector<InteractableObjectHolderBundleAssetRef> assets;
    for (const auto& category : _categories) {
        for (const auto& subCategory : category->subCategories()) {
            for (const auto& page : subCategory->showDatasNonEmpty()) {
                // The vector was made for this call, so moving out of it leaves the page's own set
                // whole.
                std::ranges::move(page->allAssets(), std::back_inserter(assets));
            }
        }
    }
    return assets;
}

// Tests for the kind instead of calling the pages' allPaintAssets, because ShowPaintsDataMulti
// answers that as well and its palettes would be mixed in. That call also gives ids, while callers
// here get references.
std::vector<PaintAssetRef> RoomEditorAssets::allPaintAssets() const {
    std::vector<PaintAssetRef> paints;
    for (const auto& category : _categories) {
        for (const auto& subCategory : category->subCategories()) {
            for (const auto& page : subCategory->showDatasNonEmpty()) {
                // Palettes of many colours are not single paints.
                if (const auto* singlePaints = dynamic_cast<const room_editor_pages::ShowPaintsData*>(page.get())) {
                    // Copied, not moved: the span looks straight into the page's own list.
                    std::ranges::copy(singlePaints->assets(), std::back_inserter(paints));
                }
            }
        }
    }
    return paints;
}

namespace room_editor_pages {
namespace {

// Makes one id for each reference, in the same order and with repeats kept. Both kinds of paint
// page share it.
std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> idsOf(std::span<const PaintAssetRef> paints) {
    std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> ids;
    for (const PaintAssetRef& paint : paints) {
        ids.emplace_back(paint);
    }
    return ids;
}

} // namespace

std::vector<InteractableObjectHolderBundleAssetRef> WithAssets::allAssets() const {
    // The order is the one in which the set is iterated, and each template comes once.
    return {_assets.begin(), _assets.end()};
}

void EditorAllItemsMode::describe(TypeBuilder<EditorAllItemsMode>& type) {
    type.field("_itemsPerRow", &EditorAllItemsMode::_itemsPerRow);
}

void AnalyticsZoneEditMode::describe(TypeBuilder<AnalyticsZoneEditMode>& type) {
    // The set is declared in WithAssets but named through this class, because C++ lets a derived
    // class form a pointer to a protected member only through itself. Every kind with items
    // therefore lists it in its own describe.
    type.field("_assets", &AnalyticsZoneEditMode::_assets);
}

void TransporterEditMode::describe(TypeBuilder<TransporterEditMode>& type) {
    type.field("_assets", &TransporterEditMode::_assets);
}

void ElevatorSettings::describe(TypeBuilder<ElevatorSettings>& type) {
    type.field("_itemsPerRow", &ElevatorSettings::_itemsPerRow);
    type.field("_assets", &ElevatorSettings::_assets);
}

void BackgroundSettings::describe(TypeBuilder<BackgroundSettings>& type) {
    type.field("_itemsPerRow", &BackgroundSettings::_itemsPerRow);
    type.field("_assets", &BackgroundSettings::_assets);
}

// Also serves the kinds derived from Spawnables, which declare no describe of their own.
void Spawnables::describe(TypeBuilder<Spawnables>& type) {
    type.field("_itemsPerRow", &Spawnables::_itemsPerRow);
    type.field("_spacingOverride", &Spawnables::_spacingOverride);
    type.field("_assets", &Spawnables::_assets);
}

void ShowPaintsData::describe(TypeBuilder<ShowPaintsData>& type) {
    type.field("_itemsPerRow", &ShowPaintsData::_itemsPerRow);
    type.field("_paints", &ShowPaintsData::_paints);
    type.field("_spacingOverride", &ShowPaintsData::_spacingOverride);
    type.field("_previewTemplate", &ShowPaintsData::_previewTemplate);
    type.field("_draggedTemplate", &ShowPaintsData::_draggedTemplate);
    type.field("_replaceMaterialForPreview", &ShowPaintsData::_replaceMaterialForPreview);
    type.field("_addToPreviewScale", &ShowPaintsData::_addToPreviewScale);
    // This is the list that assets() and allPaintAssets() read. The _paints field above is a
    // separate reference to a set of paints and feeds neither.
    type.field("_assetsV2", &ShowPaintsData::_assetsV2);
}

std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> ShowPaintsData::allPaintAssets() const {
    return idsOf(_assetsV2);
}

void ShowPaintsDataMulti::describe(TypeBuilder<ShowPaintsDataMulti>& type) {
    type.field("_itemsPerRow", &ShowPaintsDataMulti::_itemsPerRow);
    type.field("_texture", &ShowPaintsDataMulti::_texture);
    type.field("_spacingOverride", &ShowPaintsDataMulti::_spacingOverride);
    // A list of sets here, where ShowPaintsData has a single one under the same name.
    type.field("_paints", &ShowPaintsDataMulti::_paints);
    type.field("_previewTemplate", &ShowPaintsDataMulti::_previewTemplate);
    type.field("_draggedTemplate", &ShowPaintsDataMulti::_draggedTemplate);
    type.field("_addToPreviewScale", &ShowPaintsDataMulti::_addToPreviewScale);
    type.field("_assetsV2", &ShowPaintsDataMulti::_assetsV2);
}

std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> ShowPaintsDataMulti::allPaintAssets() const {
    return idsOf(_assetsV2);
}

} // namespace room_editor_pages

void RoomEditorPack::describe(TypeBuilder<RoomEditorPack>& type) {
    type.field("_uiIcon", &RoomEditorPack::_uiIcon);
    // May be left empty: displayName() then reports none.
    type.field("_displayName", &RoomEditorPack::_displayName);
    type.field("_assets", &RoomEditorPack::_assets);
    type.field("_paintAssets", &RoomEditorPack::_paintAssets);
}

} // namespace dv::game
