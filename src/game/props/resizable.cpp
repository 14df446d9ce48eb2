/*
 * Resizes a rectangle by a handle dragged in the room editor and saves the result. The size lives
 * in one reactive value, _sizeRx: a drag and a restored record both write to it, and the
 * subscription made in Initialize carries each change to the UiRect. PostLoadInit decides when the
 * handle shows and starts a drag for a hold; without a room editor it stops after hiding the
 * handle.
 */
#include "game/props/resizable.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/record_json.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void Resizable::describe(TypeBuilder<Resizable>& type) {
    type.field("_resizeButton", &Resizable::_resizeButton).notNull();
    type.field("_vertical", &Resizable::_vertical);
    type.field("_horizontal", &Resizable::_horizontal);
    type.field("_graphicRaycaster", &Resizable::_graphicRaycaster).notNull();
}

// The rectangle's own size is read before the subscription exists, so that size, and not the
// default of 1 by 1, is the starting point. An object without a UiRect still holds and saves a
// size, but nothing here draws it.
void Resizable::Initialize(InteractableObjectBaseInit& init) {
    if (const Handle<UiRect> rect = init.sceneObject().component<UiRect>()) {
        _sizeRx.setValue(rect->size());
        _sizeRx.Subscribe(init.sceneObjectTracker(), [rect](Vector2 size) { rect->setSize(size); });
    }
}

void Resizable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Done before the early return, so the handle is hidden in a location without a room editor
    // too.
    _resizeButton->sceneObject().setActive(false);
    const auto roomEditor = commonArgs.initParameters->roomEditorStateForThisLocation;
    if (!roomEditor) {
        return;
    }
    // The handle lies in the world: the touch pipeline sees it only through this caster, for as long as the thing is.
    AddGraphicRaycasterForUI(commonArgs, _graphicRaycaster, owner().sceneObjectTracker());
    // An analytics zone is resized in the editor's zone mode; anything else in its hidden menu.
    const RxVal<bool> showsHandle = owner().GetProperty<IResizedInZoneMode>()
                                        ? roomEditor->analyticsZoneMode()
                                        : roomEditor->objectEnableDragFlags().Map([](ObjectEnableDragFlags flags) {
                                              return hasFlag(flags, ObjectEnableDragFlags::RoomEditorHiddenCategory);
                                          });
    showsHandle.Subscribe(owner().sceneObjectTracker(),
                          [this](bool isOn) { _resizeButton->sceneObject().setActive(isOn); });
    // The drag is subscribed with the hold's tracker, not the object's, which ties it to this one
    // hold. The arguments are copied into the callback because the reference passed in need not
    // last until a finger comes down.
    _resizeButton->startedHoldingAt().SubscribeWithSubTracker(
        owner().sceneObjectTracker(),
        [this, args = CommonArgs(commonArgs)](const Option<float>& heldSince, const ITracker& hold) {
            if (heldSince) {
                followFinger(args, hold);
            }
        });
}

void Resizable::followFinger(CommonArgs commonArgs, const ITracker& hold) {
    ASync::onUpdate().Subscribe(hold, [this, commonArgs, before = input().pointerPosition()]() mutable {
        const Camera& camera = commonArgs->cameraController().MainCamera();
        const Vector2 now = input().pointerPosition();
        // Both points go through the same camera in the same frame, so a camera that moves under a
        // resting finger adds nothing. The exchange also stores the present point for the next
        // frame.
        const Vector2 delta(camera.screenToWorld(now) - camera.screenToWorld(std::exchange(before, now)));
        // A locked axis is multiplied by zero. With _vertical off, a drag of (0.5, 0.2) turns a
        // size of (1, 1) into (1.5, 1).
        const Vector2 axes(_horizontal ? 1 : 0, _vertical ? 1 : 0);
        // A rectangle pulled past its own corner would turn inside out, so its sides stop at zero.
        _sizeRx.setValue(glm::max(_sizeRx.value() + delta * axes, Vector2(0)));
    });
}

void Resizable::showInitialLook(Transform& tr, const InitialLookArgs& args) {
    _resizeButton->sceneObject().setActive(false);
}

PropertySaveDataPtr Resizable::CreateSaveData() const {
    return makeShared<ResizableSaveData>(_sizeRx.value());
}

// A side missing from the record counts as 1, the same as the default of _sizeRx: a record with
// only x = 2 gives 2 by 1.
PropertySaveDataPtr ResizableSaveData::ReadFromJObject(const Json& obj) {
    const auto side = [&](const char* key) {
        const Json* value = optionalMember(obj, key);
        return value ? value->asFloat() : 1;
    };
    return makeShared<ResizableSaveData>(Vector2(side("x"), side("y")));
}

void ResizableSaveData::WriteToJObject(Json& obj) const {
    obj["x"] = size.x;
    obj["y"] = size.y;
}

void ResizableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto resizable = restore.GetPropertyOrLog<Resizable>()) {
        // Goes through the reactive value, so the subscription from Initialize resizes the
        // rectangle.
        resizable->setSize(size);
    }
}

} // namespace dv::game
