/*
 * Makes the types of the house and of the room editor's catalogue known to the type registry by
 * name, and installs the hooks by which room editor settings are loaded and reset.
 * registerHouseTypes is the one entry point and calls the two helpers for the catalogue and for
 * save records. Save records go to a converter of their own and not to the registry.
 */
#include "core/types/type_registry.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_items.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/location/preloader.h"
#include "game/room_editor/floor_preset.h"
#include "game/room_editor/paintable.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

void registerCatalogueTypes(TypeRegistry& types) {
    using namespace room_editor_pages;
    // The names are plain text, independent of the C++ names: RoomEditorCategoryData is known as
    // "CategoryData". Renaming a class therefore leaves its registered name as it was.
    types.add<RoomEditorAssets>("RoomEditorAssets");
    types.add<RoomEditorCategoryData>("CategoryData");
    types.add<RoomEditorSubCategoryData>("SubCategoryData");
    types.add<RoomEditorPack>("RoomEditorPack");
    // Pages are held through their base, IRoomEditorShowData, so each concrete kind is added under
    // that base with its own name. A new kind of page needs a line here too.
    types.addKind<IRoomEditorShowData, WallEditMode>("WallEditMode");
    types.addKind<IRoomEditorShowData, EditorAllItemsMode>("EditorAllItemsMode");
    types.addKind<IRoomEditorShowData, AnalyticsZoneEditMode>("AnalyticsZoneEditMode");
    types.addKind<IRoomEditorShowData, TransporterEditMode>("TransporterEditMode");
    types.addKind<IRoomEditorShowData, ElevatorSettings>("ElevatorSettings");
    types.addKind<IRoomEditorShowData, BackgroundSettings>("BackgroundSettings");
    types.addKind<IRoomEditorShowData, PresetSettings>("PresetSettings");
    types.addKind<IRoomEditorShowData, Spawnables>("Spawnables");
    // This kind and the two like it, for whole floors and for doors, add no fields to Spawnables.
    // Their own names are what tells them apart.
    types.addKind<IRoomEditorShowData, LightSwitches>("LightSwitches");
    types.addKind<IRoomEditorShowData, LightSwitchesForWholeFloor>("LightSwitchesForWholeFloor");
    types.addKind<IRoomEditorShowData, Doors>("Doors");
    types.addKind<IRoomEditorShowData, ShowPaintsData>("ShowPaintsData");
    types.addKind<IRoomEditorShowData, ShowPaintsDataMulti>("ShowPaintsDataMulti");
}

// Pairs each property tag with the function that reads its save data from JSON. Mind the word
// order: the tag says SideWall, while the class it belongs to says WallSide.
void registerRecords() {
    using Tag = SerializedPropertyType;
    using SerializedInteractableConverter::add;
    add(Tag::PaintableUsingSpinePalette, PaintableUsingSpinePaletteSaveData::ReadFromJObject);
    add(Tag::RoomEditorWall, RoomEditorWallSaveData::ReadFromJObject);
    add(Tag::RoomEditorSideWall, RoomEditorWallSideSaveData::ReadFromJObject);
    add(Tag::RoomEditorWholeFloor, RoomEditorWholeFloorSaveData::ReadFromJObject);
    add(Tag::RoomEditorFloorColliders, RoomEditorFloorCollidersSaveData::ReadFromJObject);
}

} // namespace

void registerHouseTypes(TypeRegistry& types) {
    // The hooks capture nothing, so they may be called long after this function has returned.
    RegisterRoomEditorSettingsLoading({
        .resetStatics = [] { RoomEditorSettings::ResetStatics(); },
        .switchGlobalPaintEffectOff = [] { RoomEditorSettings::SetGlobalPaintEffectOff(); },
        .load = [](const IBundleCache& cache,
                   const BundleAssetRef<RoomEditorSettings>& address) -> Owned<RoomEditorSettingsInit> {
            // The settings object is built on the loaded asset together with the assets that this
            // asset chooses to use. If loading gives nothing, the result is an empty Owned, which
            // the caller has to test for.
            if (const Handle<RoomEditorSettings> settings = cache.Load(address)) {
                return makeOwned<RoomEditorSettingsInit>(*settings, settings->assetsToUse());
            }
            return {};
        },
        .useDemoAssets = [](const RoomEditorSettingsInit& settings) { return settings.backing().useDemoAssets(); },
    });
    // Concrete types with no shared base to be looked up by, so they go in with plain add.
    types.add<ColorChangeGradientAnimation>("ColorChangeGradientAnimation");
    types.add<RoomEditorDarknessOverlay>("RoomEditorDarknessOverlay");
    types.add<RoomEditorDraggableForwarder>("RoomEditorDraggableForwarder");
    types.add<RoomEditorFloorColliders>("RoomEditorFloorColliders");
    types.add<RoomEditorFloorPreset>("RoomEditorFloorPreset");
    types.add<RoomEditorFloorSeparatorVisual>("RoomEditorFloorSeparatorVisual");
    types.add<RoomEditorFloorVisual>("RoomEditorFloorVisual");
    types.add<RoomEditorPaintTransmitterForwarder>("RoomEditorPaintTransmitterForwarder");
    types.add<RoomEditorSettings>("RoomEditorSettings");
    types.add<RoomEditorWall>("RoomEditorWall");
    types.add<RoomEditorWallSide>("RoomEditorWallSide");
    types.add<RoomEditorWholeFloor>("RoomEditorWholeFloor");
    types.add<PaintableUsingSpinePalette>("PaintableUsingSpinePalette");
    types.add<PaintableUsingSpinePaletteEntry>("PaintableUsingSpinePaletteEntry");
    types.add<PaintableUsingSpinePaletteAsset>("PaintableUsingSpinePaletteAsset");
    types.add<PaintableUsingSpinePaletteAssets>("PaintableUsingSpinePaletteAssets");
    types.add<PaintableUsingSpinePaletteUseTypeAsset>("PaintableUsingSpinePaletteUseTypeAsset");
    // Called from here so that a caller has only registerHouseTypes to remember.
    registerCatalogueTypes(types);
    registerRecords();
}

} // namespace dv::game
