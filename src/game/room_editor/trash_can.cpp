#include "game/room_editor/trash_can.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/scene_data.h"
#include "game/saving/spawning.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void RoomEditorTrashCan::describe(TypeBuilder<RoomEditorTrashCan>& type) {
    type.field("_collider", &RoomEditorTrashCan::_collider).notNull();
    type.field("_availableTween", &RoomEditorTrashCan::_availableTween).notNull();
}

Option<Handle<InteractableObjectBaseInit>> SetupTrashCan(RxVal<bool>& availableToDeleteRx, RoomEditorUI& screen,
                                                         RoomEditorSceneData& sceneData,
                                                         const PostLoadInitCommonArgs& commonArgs,
                                                         const ITracker& tracker) {
    const RoomEditorSettings& settings = sceneData.settings().backing();
    availableToDeleteRx = RxValStatic(false);
    if (!settings.showTrashCanInRoomEditor() || !screen.trashCanPivot() ||
        settings.trashCanBundleRef().address().v.empty()) {
        return None;
    }
    const Handle<UiRect> pivot = screen.trashCanPivot();
    const Handle<InteractableObjectHolderInit> spawned =
        Spawning::Spawn(pivot->transform().position(), settings.trashCanBundleRef().address(), commonArgs);
    if (!spawned) {
        // Spawning has said why; the editor works on without a trash can.
        return None;
    }
    const Handle<InteractableObjectBaseInit> trashCan(spawned->interactableInit());
    RoomEditorTrashCan* parts = trashCan->sceneObject().component<RoomEditorTrashCan>();
    const Handle<RoomEditorTrashCan> partsHandle = parts ? Handle(*parts) : Handle<RoomEditorTrashCan>();
    const Handle<ObjectResolver> resolver = commonArgs.resolver;
    tracker.Track([trashCan, resolver] {
        if (trashCan && resolver) {
            Spawning::Destroy(*trashCan, *resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    });

    const Handle<Camera> worldSpaceCamera(commonArgs.cameraController().MainCamera());
    // Only what the player spawned and can drag may go: scene objects and nested ones stay.
    availableToDeleteRx = commonArgs.initParameters->pickedUpObjectsRx.Map([](const PickedUpObjects& pickedUp) {
        return std::ranges::any_of(pickedUp, [](const Handle<InteractableObjectBaseInit>& object) {
            return object && object->objectId().AsSpawnableObjectId().isSome() && object->HasProperty<IDraggable>();
        });
    });
    const Handle<kit::FlowTweenManagerV2> topLeft = screen.topLeftSideShowTween();
    // Resuming backwards from the start moves nothing, so the can would stand as its template was drawn until the
    // first thing is held. It starts at the end of its tween that says whether anything can go, and so do the buttons
    // beside it, which otherwise stood over the can that is offered at once for what a finger held as the editor
    // opened.
    auto first = std::make_shared<bool>(true);
    availableToDeleteRx.Subscribe(tracker, [partsHandle, topLeft, first](bool available) {
        if (partsHandle && partsHandle->availableTween()) {
            const kit::TweenManager manager = partsHandle->availableTween()->manager();
            if (*first) {
                if (available) {
                    manager.stopAndResetToEnd();
                } else {
                    manager.stopAndResetToStart();
                }
            }
            manager.resume(available);
        }
        if (topLeft) {
            const kit::TweenManager buttons = topLeft->manager();
            if (*first && available) {
                buttons.stopAndResetToStart();
            }
            buttons.resume(!available);
        }
        *first = false;
    });

    const Handle<Camera> uiCamera = sceneData.uiCamera();
    kit::ASync::onUpdate().Subscribe(tracker, [trashCan, pivot, uiCamera, worldSpaceCamera] {
        if (!trashCan || !pivot || !worldSpaceCamera) {
            return;
        }
        const Vector3 pivotPosition = pivot->transform().position();
        const Vector3 viewport = uiCamera ? uiCamera->worldToViewport(pivotPosition) : pivotPosition;
        const Vector3 world = worldSpaceCamera->viewportToWorld(viewport);
        const MovableAbstraction& movable = trashCan->getTransform();
        movable.SetPosition3D(Vector3(world.x, world.y, movable.z()));
    });
    return Some(trashCan);
}

} // namespace dv::game
