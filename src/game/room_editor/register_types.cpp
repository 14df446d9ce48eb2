/*
 * Makes the room editor known to the rest of the program in a single call: its components under
 * text names, a factory for its scene data, and the JSON readers of its two records. Code
 * elsewhere can then reach them by name, by tag or through an abstract base without including
 * their headers. The call has to come before anything that looks one of them up.
 */
#include "core/types/type_registry.h"
#include "game/location/game_controller.h"
#include "game/objects/properties_without_records.h"
#include "game/room_editor/color_button_data.h"
#include "game/room_editor/group_header.h"
#include "game/room_editor/item_ui.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/records.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/room_parts.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/selected_item_buttons.h"
#include "game/room_editor/trash_can.h"
#include "game/room_editor/wall_parts.h"

namespace dv::game {

// Declared by hand, so the signature has to stay equal to that of the definition, or the program
// will not link.
void RegisterRoomEditorScreenParts();

void registerRoomEditorTypes(TypeRegistry& types) {
    RegisterRoomEditorScreenParts();
    types.add<RoomEditorUI>("RoomEditorUI");
    types.add<RoomEditorCategoryUI>("RoomEditorCategoryUI");
    types.add<RoomEditorItemUI>("RoomEditorItemUI");
    types.add<RoomEditorLayoutGroupUI>("RoomEditorLayoutGroupUI");
    types.add<RoomEditorPresetsPopup>("RoomEditorPresetsPopup");
    types.add<RoomEditorSelectedItemButtons>("RoomEditorSelectedItemButtons");
    types.add<OutlineMonoHelper>("OutlineMonoHelper");
    types.add<RoomEditorBaseboard>("RoomEditorBaseboard");
    types.add<RoomEditorWallCanvas>("RoomEditorWallCanvas");
    types.add<ColorButton>("ColorButton");
    types.add<PaintableUsingSpinePaletteForwarder>("PaintableUsingSpinePaletteForwarder");
    types.add<RoomEditorPaintReceiver>("RoomEditorPaintReceiver");
    // This type needs both calls: the one above enters it by name, this one lists it as a property
    // that keeps no record.
    PropertiesWithoutRecords::add<RoomEditorPaintReceiver>();
    types.add<RoomEditorPaintTransmitter>("RoomEditorPaintTransmitter");
    types.add<RoomEditorTrashCan>("RoomEditorTrashCan");
    types.add<RoomEditorInGameGizmoButton>("RoomEditorInGameGizmoButton");

    // Stores a function, not an object: scene data is made when the factory is called, and the
    // caller owns the result. The lambda captures nothing, so whatever a scene needs has to arrive
    // in the arguments.
    RegisterRoomEditorData([](const RoomEditorDataArgs& args) -> Owned<RoomEditorDataForCurrentScene> {
        return makeOwned<RoomEditorSceneData>(args.commonArgsFtr, args.cameraTransform, args.settings, args.bundleCache,
                                              args.uiCamera, args.roomEditorPresetsSprite);
    });
    // The registered name can be shorter than the C++ one: RoomEditorDoorProperty goes by
    // "RoomEditorDoor". A lookup has to use the text.
    types.add<RoomEditorAnalyticsZoneProperty>("RoomEditorAnalyticsZone");
    types.add<RoomEditorBackgroundProperty>("RoomEditorBackground");
    types.add<RoomEditorDoorProperty>("RoomEditorDoor");
    types.add<RoomEditorElevator>("RoomEditorElevator");
    types.add<RoomEditorElevatorOpeningProperty>("RoomEditorElevatorOpening");
    types.add<RoomEditorTransporterProperty>("RoomEditorTransporter");
    types.add<RoomEditorTruckControllerProperty>("RoomEditorTruckController");
    RegisterRoomPartsForHouse();

    using Tag = SerializedPropertyType;
    using SerializedInteractableConverter::add;
    // The tag has to be the one that the record's GetDataType returns. If the two tags here were
    // swapped, an analytics zone's record would go to the transporter's reader and throw for want
    // of its start.
    add(Tag::RoomEditorAnalyticsZone, RoomEditorAnalyticsZoneSaveData::ReadFromJObject);
    add(Tag::RoomEditorTransporter, RoomEditorTransporterSaveData::ReadFromJObject);
}

} // namespace dv::game
