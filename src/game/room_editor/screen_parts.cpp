/*
 * Fills two shared tables of callbacks, one for the catalogue's items and one for the parts of the
 * screen, with the functions that do the work. Code that holds only the tables can then wire
 * dragging, the trash can, the layout, the selected item's buttons and painting without calling
 * those pieces by name. The registration has to run before a callback is used. Most of the
 * callbacks take the screen and tie what they make to its tracker, so that it ends with the
 * editor.
 */
#include "engine/assets/instantiate.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/paint_effect.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/item_drag.h"
#include "game/room_editor/item_ui.h"
#include "game/room_editor/items_layout.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/selected_item_buttons.h"
#include "game/room_editor/trash_can.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

// Both tables are taken by reference and their entries assigned, so a second call just replaces
// them with equal ones.
void RegisterRoomEditorScreenParts() {
    RoomEditorItemUI::Behaviours& behaviours = RoomEditorItemUI::behaviours();
    // Translates between two sets of types: what the item and its caller know is sorted into
    // button parts and drag arguments, and Setup does the rest. An item without an icon gets a
    // null entry and a null seen record.
    behaviours.wireDragging = [](RoomEditorItemUI& item, const RoomEditorItemUI::CommonArgs& common,
                                 const RoomEditorItemUI::DragArgs& drag,
                                 const RoomEditorItemUI::DragSubjects& subjects) {
        const RoomEditorItemDrag::ButtonParts buttonParts{
            .item = Handle(&item),
            .button = Handle(&item.button()),
            .hideInProductionGo = item.hideInProductionGo(),
            .paintableIconGo = item.paintableIconGo(),
            .imageTemplate = item.imageTemplate(),
        };
        RoomEditorItemDrag::Args args{
            .mainTracker = common.mainTracker,
            .commonArgs = CommonArgs(drag.commonArgs.get()),
            .spawnInitFunc = drag.spawnInitFunc,
            .showPreviewAsScreenshotOfButtonWhenDragged = drag.showPreviewAsScreenshotOfButtonWhenDragged,
            .spawnOnClick = drag.spawnOnClick,
            .category = drag.category,
            .allowDraggingRef = drag.allowDraggingRef,
            .roomEditorSettings = common.roomEditorSettings,
            .screenshotMakerInit = drag.screenshotMakerInit,
            .entry = common.icon ? common.icon->id() : ItemDataPtr(),
            .seen = common.icon ? common.icon->notificationWasSeen() : SeenItemsStorageEntryPtr(),
            .onMovedOutsideOfViewport = subjects.onMovedOutsideOfViewport,
            .onSpawned = subjects.onSpawned,
        };
        RoomEditorItemDrag::Setup(buttonParts, args);
    };
    behaviours.outlineRawImage = [](RawImage& image, const ITracker& tracker, RoomEditorSceneData&) {
        RoomEditorSettings::SetupOutlineForUiObject(image, tracker, "", None);
    };

    RoomEditorScreenParts& parts = roomEditorScreenParts();

    // The trash can is set up with the `availableToDeleteRx` of the very object that is returned,
    // so the caller gets the value and the trash can that belong together.
    parts.setupTrashCan = [](RoomEditorUIInit& screen) {
        RoomEditorScreenParts::TrashCan made;
        made.trashCanInit = SetupTrashCan(made.availableToDeleteRx, screen.backing(), screen.args(),
                                          screen.commonArgs(), screen.tracker());
        return made;
    };

    parts.createItemsLayout = [](RoomEditorUIInit& screen) -> std::shared_ptr<RoomEditorItemsLayoutLinks> {
        return CreateItemsLayout(screen, screen.args(), screen.commonArgs());
    };

    parts.setupSelectedItemButtons = [](RoomEditorUIInit& screen) {
        const Handle<RoomEditorSelectedItemButtons>& buttonsTemplate = screen.backing().selectedItemButtonsTemplate();
        // Without a template the screen's three fields set at the end of this callback keep their
        // values, so their readers must cope with there being no buttons.
        if (!buttonsTemplate) {
            return;
        }
        RoomEditorSelectedItemButtons& buttons =
            instantiate(*buttonsTemplate, {.parent = buttonsTemplate->sceneObject().parent()});
        buttons.sceneObject().setActive(true);
        // Ties the copy to the screen's tracker, since it is a scene object of its own that the
        // template's parent would otherwise keep.
        kit::TrackObject(screen.tracker(), Handle<SceneObject>(&buttons.sceneObject()));
        const RoomEditorSelectedItemButtons::ColorBar bar = buttons.Init({
            .tracker = screen.tracker(),
            .commonArgs = CommonArgs(&screen.commonArgs()),
            .roomEditorSideBarExpandedRx = screen.expandedRx,
            .maybeSelectedAssetInScene =
                screen.stateRx.Map([](const SelectionStatePtr& state) { return state->maybeSelectedAssetInScene; }),
            .selectedPalettesRx = screen.selectedPalettesRx,
            .settings = Handle<RoomEditorSettingsInit>(&screen.args().settings()),
            .allSpawnableItemsMemo = screen.allSpawnableItemsMemo,
        });
        // These are filled in last because the colour bar's two values exist only once Init has
        // returned.
        screen.selectedItemButtons = Handle(&buttons);
        screen.colorBarThing = Some(bar.thing);
        screen.colorBarShown = Some(bar.expanded);
    };

    parts.createPaintEffect = [](RoomEditorUIInit& screen) {
        // One spread of paint for each opening, gone when the editor closes.
        auto effect = std::make_shared<Owned<RoomEditorPaintEffectInit>>(
            makeOwned<RoomEditorPaintEffectInit>(screen.args().settings(), screen.tracker()));
        // The caller gets a plain handle that does not own the effect. The owner lives in the
        // shared pointer captured by the tracker's callback below; without that capture the effect
        // would be destroyed on return.
        const Handle<RoomEditorPaintEffectInit> handle(effect->get());
        screen.tracker().Track([effect] { *effect = {}; });
        return handle;
    };

    // An item without a transmitter gives an empty function, so the caller must test the result
    // before calling it.
    parts.paintTransmitterValidity = [](InteractableObjectBaseInit& item) -> std::function<void(bool)> {
        const Handle<RoomEditorPaintTransmitter> transmitter = item.GetProperty<RoomEditorPaintTransmitter>();
        if (!transmitter) {
            return nullptr;
        }
        return [transmitter](bool valid) {
            // Tested again at each call, because the returned function can outlive the
            // transmitter.
            if (transmitter) {
                transmitter->isValid().SetInstant(valid);
            }
        };
    };
}

} // namespace dv::game
