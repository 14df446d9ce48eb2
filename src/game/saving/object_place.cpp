// The parts of records and locations that look at live objects, and so belong to the main thread.

#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/floating_objects_host.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_data.h"

namespace dv::game {

void EmptySceneObjectSaveData::restore(const RestoreArgs& args) const {
    // What cannot be dragged stays where it is authored, so that a later version of the house may move it.
    if (_position && args.init.getTransform() && args.init.HasProperty<IDraggable>()) {
        // A temporary record is built so that the position goes through the same cases as that of
        // a full record.
        BaseSaveData{_location, *_position}.ApplyPosition(args.init, *args.commonArgs.resolver);
    }
}

BaseSaveData BaseSaveData::of(const InteractableObjectBaseInit& init) {
    return {init.objectLocation(), init.GetPosition()};
}

// The place has exactly one form, so at most one branch runs. A place in a tab matches none of
// them, and the object's transform is left alone.
void BaseSaveData::ApplyPosition(InteractableObjectBaseInit& init, ObjectResolver& resolver) const {
    if (const auto regular = position.AsRegularPosition()) {
        init.getTransform().SetLocalPosition(*regular);
    } else if (const auto nested = position.AsNestedPosition()) {
        init.getTransform().SetLocalPosition(nested->position);
    } else if (const auto chamber = position.AsGravityChamberId()) {
        // The chamber is looked up among the registered objects, so it must be registered before
        // the objects that float in it are placed.
        const Handle<InteractableObjectBaseInit> host = resolver.TryGetObjectById(IObjectId(chamber->id));
        const Handle<IFloatingObjectsHost> floating = host ? host->GetProperty<IFloatingObjectsHost>() : nullptr;
        if (!floating) {
            Log::Error(format("Gravity chamber `{}` was not found for `{}`!", chamber->id, init.AsString()));
            // Without its chamber the object stays where it is, since the saved position is local
            // to the chamber.
            return;
        }
        // The chamber takes the object first and the saved position and angle are set afterwards,
        // so that they have the last word.
        floating->AddObjectFromSave(init);
        Transform& transform = init.transform();
        transform.setLocalPosition(chamber->localPosition);
        const Vector3 euler = transform.localEulerAngles();
        // Only the turn about z is saved, so x and y are kept: with a saved 30, angles of (0, 180,
        // 5) become (0, 180, 30).
        transform.setLocalEulerAngles({euler.x, euler.y, chamber->localRotation});
    }
}

std::string IObjectLocation::AsString(const ObjectResolver& resolver) const {
    // Only scene objects are looked up. One that is not registered, or whose holder has died, is
    // shown as "Unresolved".
    if (const auto* scene = _id.as<SceneObjectId>()) {
        const auto init = resolver.TryGetObjectById(_id);
        return format("SceneLocation[objectId={}, name={}]", *scene, init ? init->AsString() : "Unresolved");
    }
    if (const auto* spawnable = _id.as<SpawnableObjectId>()) {
        return format("SpawnableLocation[{}]", spawnable->AsShortReadableString());
    }
    return format("NestedObjectLocation[nestedId={}]", _id);
}

} // namespace dv::game
