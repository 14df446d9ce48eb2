/*
 * Gives the pieces of the house short answers drawn from their location's room editor, falling
 * back to a fixed answer where there is none, and marks the current floor changed through the
 * piece's owner.
 */
#include "game/house/house_common.h"

#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/whole_floor.h"
#include "game/objects/init_parameters.h"

namespace dv::game::house {

void SetWholeFloorDirty(const ISerializedInteractable& piece) {
    if (!piece.hasOwner()) {
        Log::Error("Couldn't mark whole floor as dirty!");
        return;
    }
    // Without common arguments yet, or without a current floor, nothing is marked and nothing is
    // logged.
    if (const CommonArgs commonArgs = piece.owner().maybeCommonArgs()) {
        if (const Handle<RoomEditorWholeFloor> floor = commonArgs->currentWholeFloorRx().value()) {
            floor->SetDirty();
        }
    }
}

bool isUserAssets(const InteractableObjectInitParameters& parameters) {
    const Handle<RoomEditorDataForCurrentScene>& editor = parameters.roomEditorStateForThisLocation;
    return !editor || &editor->currentAssets() == &editor->settings().backing().assetsUser();
}

RxVal<bool> canEditWalls(const InteractableObjectInitParameters& parameters) {
    const Handle<RoomEditorDataForCurrentScene>& editor = parameters.roomEditorStateForThisLocation;
    return editor ? editor->wallEditMode() : RxVal<bool>(RxValStatic(false));
}

} // namespace dv::game::house
