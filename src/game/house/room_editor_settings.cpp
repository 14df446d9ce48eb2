/*
 * Turns the room editor's settings asset into what the running game looks up. The asset's fields
 * are registered by name, and its methods answer questions about its catalogues by walking their
 * lists. RoomEditorSettingsInit is built from the settings and one catalogue: it copies addresses
 * into sets and indexes the placements, so its own lookups need no such walk. Two values live in
 * application-local storage: the counter behind paintable surface ids, and the settings that the
 * last built RoomEditorSettingsInit left for Current().
 */
#include "game/house/room_editor_settings.h"

#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/house/room_editor_assets.h"
#include "game/objects/game_settings.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/wall_parts.h"

#include <algorithm>
#include <cmath>

namespace dv::game {
namespace {

/// What lasts as long as the application.
struct PaintableSurfaces {
    // The id handed out last; 0 means none yet.
    int count = 0;
};

// Written by the constructor of RoomEditorSettingsInit and read by Current().
struct CurrentSettings {
    Handle<RoomEditorSettings> settings;
};

std::set<TemplateAddress> addressesOf(const SerializableHashSet<InteractableObjectHolderBundleAssetRef>& templates) {
    std::set<TemplateAddress> addresses;
    for (const auto& reference : templates) {
        addresses.insert(reference.address());
    }
    return addresses;
}

// The catalogue is walked first, so its items come before doors and light switches that no page
// lists. An item listed on two pages gets two placements, even when both pages belong to the same
// sub-category.
OrderedMap<TemplateAddress, std::vector<RoomEditorAssetPlacement>> placementsIn(const RoomEditorSettings& settings,
                                                                                const RoomEditorAssets& catalogue) {
    OrderedMap<TemplateAddress, std::vector<RoomEditorAssetPlacement>> placements;
    for (const auto& category : catalogue.categories()) {
        for (const auto& subCategory : category->subCategories()) {
            for (const auto& page : subCategory->showDatasNonEmpty()) {
                for (const auto& item : page->allAssets()) {
                    placements[item.address()].push_back({category.handle(), subCategory.handle(), false});
                }
            }
        }
    }
    // Doors and light switches are part of the editor wherever they are listed.
    for (const auto* templates : {&settings.assetsDoors(), &settings.assetsLightSwitches()}) {
        for (const auto& item : *templates) {
            // Indexing alone does the work: it adds an empty list for an address that is new and
            // leaves the placements of one already found untouched.
            placements[item.address()];
        }
    }
    return placements;
}

// Items match by template address, so two separate references to the same template count as the
// same item.
bool lists(const std::vector<InteractableObjectHolderBundleAssetRef>& items, const TemplateAddress& address) {
    return std::ranges::any_of(items, [&](const auto& item) { return item.address() == address; });
}

bool lists(const std::vector<PaintAssetRef>& paints, const TemplateAddress& address) {
    return std::ranges::any_of(paints, [&](const auto& paint) { return paint.address() == address; });
}

} // namespace

void ColorChangeGradientAnimation::describe(TypeBuilder<ColorChangeGradientAnimation>& type) {
    type.field("_gradient", &ColorChangeGradientAnimation::_gradient);
    // Sample() divides by the duration, so zero has no meaning here.
    type.field("_duration", &ColorChangeGradientAnimation::_duration).nonZero();
}

// With a duration of 2 and a game time of 5, fmod gives 1 and the phase is 0.5, the middle of the
// gradient. The clamp keeps the phase within 0 to 1 whatever the division yields.
Color ColorChangeGradientAnimation::Sample() const {
    const float phase = std::fmod(clocks().gameTime(), _duration) / _duration;
    return _gradient.evaluate(std::clamp(phase, 0.f, 1.f));
}

void RoomEditorSettings::describe(TypeBuilder<RoomEditorSettings>& type) {
    type.field("_roomEditorUiTemplate", &RoomEditorSettings::_roomEditorUiTemplate);
    type.field("_trashCanBundleRef", &RoomEditorSettings::_trashCanBundleRef);
    type.field("_showTrashCanInRoomEditor", &RoomEditorSettings::_showTrashCanInRoomEditor);
    type.field("_roomEditorInGameGizmoButtonTemplate", &RoomEditorSettings::_roomEditorInGameGizmoButtonTemplate);
    type.field("_noFallDownSettings", &RoomEditorSettings::_noFallDownSettings);
    type.field("_disableCharacters", &RoomEditorSettings::_disableCharacters);
    type.field("_singleColorPaintableAsset", &RoomEditorSettings::_singleColorPaintableAsset);
    type.field("_wallPaintableAssets", &RoomEditorSettings::_wallPaintableAssets);
    type.field("_floorPaintableAssets", &RoomEditorSettings::_floorPaintableAssets);
    // Both catalogues are required, whichever is in use: assetsUser(), assetsDemo() and
    // assetsToUse() dereference them unchecked, and IsAssetPresent() reads both.
    type.field("_assets", &RoomEditorSettings::_assets).notNull();
    type.field("_assetsDemo", &RoomEditorSettings::_assetsDemo).notNull();
    type.field("_useDemoAssets", &RoomEditorSettings::_useDemoAssets);
    type.field("_allItemsPackIcon", &RoomEditorSettings::_allItemsPackIcon);
    type.field("_packs", &RoomEditorSettings::_packs).notNull();
    type.field("_spriteRendererOverlayMaterial", &RoomEditorSettings::_spriteRendererOverlayMaterial);
    type.field("_coloredWithPaletteOverlayMaterial", &RoomEditorSettings::_coloredWithPaletteOverlayMaterial);
    type.field("_editorTemplatePaths", &RoomEditorSettings::_editorTemplatePaths);
    type.field("_assetsLightSwitches", &RoomEditorSettings::_assetsLightSwitches);
    type.field("_assetsDoors", &RoomEditorSettings::_assetsDoors);
    type.field("_assetsLightSwitchesWholeFloor", &RoomEditorSettings::_assetsLightSwitchesWholeFloor);
    // The accessors of the two colour animations return references, so neither may be null.
    type.field("_colorOfSelectedItemInScene", &RoomEditorSettings::_colorOfSelectedItemInScene).notNull();
    type.field("_colorOfOfIllegalPlacementOfItemInScene", &RoomEditorSettings::_colorOfOfIllegalPlacementOfItemInScene)
        .notNull();
    type.field("_objectOutlineHelperTemplate", &RoomEditorSettings::_objectOutlineHelperTemplate).notNull();
    type.field("_outlineShowingSetting", &RoomEditorSettings::_outlineShowingSetting);
    type.field("_usePooling", &RoomEditorSettings::_usePooling);
    // The paint effect's curves and durations have no accessors; RoomEditorPaintEffectInit is a
    // friend of the class and can read them directly.
    type.field("_paintEffectCurve", &RoomEditorSettings::_paintEffectCurve);
    type.field("_paintEffectCurveBackwards", &RoomEditorSettings::_paintEffectCurveBackwards);
    type.field("_paintEffectDuration", &RoomEditorSettings::_paintEffectDuration);
    type.field("_paintEffectDurationBackwards", &RoomEditorSettings::_paintEffectDurationBackwards);
}

// Increments before returning, so the first id after a reset is 1 and 0 stays free.
int RoomEditorSettings::getNewPaintableSurfaceId() {
    return ++app().local<PaintableSurfaces>().count;
}

// Ids start again from 1 afterwards, so a surface that kept its id across this call could share it
// with a new one. Run it before any id is handed out.
void RoomEditorSettings::ResetStatics() {
    app().local<PaintableSurfaces>().count = 0;
    SetGlobalPaintEffectOff();
}

RoomEditorAssets& RoomEditorSettings::assetsToUse() const {
    return _useDemoAssets ? *_assetsDemo : *_assets;
}

// Looks through items and paints of both catalogues, regardless of _useDemoAssets, and stops at
// the first match. Each call scans the lists from the start.
bool RoomEditorSettings::IsAssetPresent(const TemplateAddress& address) const {
    return lists(_assets->allAssets(), address) || lists(_assets->allPaintAssets(), address) ||
           lists(_assetsDemo->allAssets(), address) || lists(_assetsDemo->allPaintAssets(), address);
}

// Names are compared rather than objects, so a sub-category taken from the demonstration catalogue
// can still be found in the player's. A category that matches without the wanted sub-category does
// not end the search, since a later one may carry the same name. With no categories at all,
// everything counts as hidden.
bool RoomEditorSettings::IsSubCategoryHidden(const RoomEditorCategoryData& cat,
                                             const RoomEditorSubCategoryData& subCat) const {
    // Always the player's catalogue, whichever is in use.
    for (const auto& category : _assets->categories()) {
        if (category->analyticsName() != cat.analyticsName()) {
            continue;
        }
        for (const auto& subCategory : category->subCategories()) {
            if (subCategory->analyticsName() == subCat.analyticsName()) {
                return false;
            }
        }
    }
    return true;
}

// Members are initialised in the order the class declares them, and allAssetsInside comes before
// _backing and _currentAssets. That is why placementsIn() takes the constructor's parameters and
// not those members, which are not yet set at that point. The sets and the index are copies: a
// later change to the settings or the catalogue does not reach them.
RoomEditorSettingsInit::RoomEditorSettingsInit(RoomEditorSettings& backing, RoomEditorAssets& currentAssets)
    : doorsAddresses(addressesOf(backing.assetsDoors())),
      lightSwitchesAddresses(addressesOf(backing.assetsLightSwitches())),
      lightSwitchesForWholeFloorAddresses(addressesOf(backing.assetsLightSwitchesWholeFloor())),
      allAssetsInside(placementsIn(backing, currentAssets)),
      _backing(backing),
      _currentAssets(currentAssets) {
    app().local<CurrentSettings>().settings = _backing;
}

// True does not promise an entry in allAssetsInside: a whole-floor light switch counts here, but
// is in that index only if a page of the catalogue lists it or it is also among the doors or the
// ordinary light switches.
bool RoomEditorSettingsInit::WorksTheRooms(const TemplateAddress& address) const {
    return doorsAddresses.contains(address) || lightSwitchesAddresses.contains(address) ||
           lightSwitchesForWholeFloorAddresses.contains(address);
}

const RoomEditorSettings* RoomEditorSettingsInit::Current() {
    return app().local<CurrentSettings>().settings.get();
}

} // namespace dv::game
