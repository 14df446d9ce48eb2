// Which placed objects the room editor outlines.

#include "core/reactive/zip.h"
#include "core/values/unmatched_case.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/scene_data.h"

namespace dv::game {

// The setting decides when the outline shows, and is read once, at this call. In both subscribing
// cases the outline is made on whileSo, the tracker for the current value, so it ends when the
// value changes. The subscriptions themselves end with the object.
void RoomEditorSceneData::OutlineDraggable(InteractableObjectBaseInit& init, float zOffset,
                                           ObjectEnableDragFlags dragFlags) {
    // Both are held as handles because the subscriptions call outline later, when either may be
    // gone; it then does nothing.
    const Handle<InteractableObjectBaseInit> object(init);
    const Handle<RoomEditorSceneData> self(*this);
    const auto outline = [object, self](const ITracker& tracker, float offset) {
        if (object && self) {
            RoomEditorSettings::SetupOutlineForInSceneObject(*object, tracker, offset, "", Some(self->rawImagesPool()),
                                                             Some(self->spriteRenderersPool()));
        }
    };
    switch (settings().backing().outlineShowingSetting()) {
    case ShowOutlineSetting::DontShow:
        return;
    case ShowOutlineSetting::ShowForSelectedItem:
        _maybeSelectedAssetInScene.SubscribeWithSubTracker(
            init.sceneObjectTracker(),
            [object, outline, zOffset](const Option<SelectedAssetInScene>& selected, const ITracker& whileSo) {
                if (selected && selected->first == object) {
                    // A little further in depth than the outline for all items: 0.1 becomes 0.101.
                    outline(whileSo, zOffset + 0.001f);
                }
            });
        return;
    case ShowOutlineSetting::ShowForAllItems:
        // What may be dragged outside the editor as well is not the editor's to show.
        if (hasFlag(dragFlags, ObjectEnableDragFlags::NonRoomEditor)) {
            return;
        }
        // True only while the editor is open and its current mode shares a flag with this object,
        // so closing the editor or changing to another mode takes the outline down.
        Zip(_objectEnableDragFlags, _isOpen,
            [dragFlags](ObjectEnableDragFlags mode, bool open) { return open && hasFlag(dragFlags, mode); })
            .SubscribeWithSubTracker(init.sceneObjectTracker(),
                                     [outline, zOffset](bool movable, const ITracker& whileSo) {
                                         if (movable) {
                                             outline(whileSo, zOffset);
                                         }
                                     });
        return;
    }
    throw UnmatchedCase(settings().backing().outlineShowingSetting());
}

} // namespace dv::game
