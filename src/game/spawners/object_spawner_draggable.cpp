/*
 * A tap spawns one of the configured objects, picked at random, through the rules shared with the
 * fixed spawner, then runs the configured actions and drops the object beside the container. The
 * objects handed out are held in one list, which the limit check, the load step and the save
 * record all read. Initialize has to come first, because spawning needs the stored init. A saved
 * state must be put back before PostLoadInit, which compares the restored list with the limit.
 */
#include "game/spawners/object_spawner_draggable.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "game/actions/world/drop_beside.h"
#include "game/dragging/draggable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/photos/photo_camera.h"
#include "game/saving/record_json.h"

namespace dv::game {

void ObjectSpawnerDraggable::describe(TypeBuilder<ObjectSpawnerDraggable>& type) {
    type.base<ClickDraggableBase>();
    type.field("_objectsToSpawn", &ObjectSpawnerDraggable::_objectsToSpawn).nonEmpty();
    type.field("_spawnTransform", &ObjectSpawnerDraggable::_spawnTransform).notNull();
    type.field("_actionsForBeforeSpawning", &ObjectSpawnerDraggable::_actionsForBeforeSpawning);
    type.field("_limitData", &ObjectSpawnerDraggable::_limitData);
}

// Keeps the init that spawning, tapping and PostLoadInit test before they act. The limit's two
// action lists are bound only when a limit is set.
void ObjectSpawnerDraggable::Initialize(InteractableObjectBaseInit& init) {
    ClickDraggableBase::Initialize(init);
    interactableObjectInit = init;
    _actionsForBeforeSpawning.Initialize(init);
    if (_limitData) {
        _limitData->_onLimitReachedActions.Initialize(init);
        _limitData->_onTryToGetAfterLimitReachedActions.Initialize(init);
    }
}

// Gives an empty handle before Initialize, and also when the shared rules refuse the spawn because
// the limit is reached, so callers must test the result. Without a spawn transform the object
// appears at the spawner's own transform.
Handle<InteractableObjectBaseInit> ObjectSpawnerDraggable::SpawnObject(const SpawnableItemBundleAssetRef& address) {
    if (!interactableObjectInit) {
        return {};
    }
    Transform& at = _spawnTransform ? *_spawnTransform : interactableObjectInit->transform();
    return ObjectSpawnerRules::SpawnObjectStatic(address, _limitData, at, _spawnedObjects, *interactableObjectInit);
}

void ObjectSpawnerDraggable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    ClickDraggableBase::PostLoadInit(commonArgs);
    // Runs after the saved objects are back in the list; with the list still empty, a spawner used
    // up before saving would not be shown as such.
    if (interactableObjectInit) {
        ObjectSpawnerRules::ShowLimitReachedAfterLoad(_limitData, _spawnedObjects, *interactableObjectInit,
                                                      CommonArgs(commonArgs));
    }
}

void ObjectSpawnerDraggable::OnClickAction() {
    ClickDraggableBase::OnClickAction();
    if (_objectsToSpawn.empty() || !interactableObjectInit) {
        return;
    }
    // The index is valid only while range leaves out its upper bound: three objects need 0, 1 or
    // 2.
    const auto& chosen =
        _objectsToSpawn[static_cast<std::size_t>(rng().range(0, static_cast<int>(_objectsToSpawn.size())))];
    const Handle<InteractableObjectBaseInit> spawned = SpawnObject(chosen);
    const CommonArgs commonArgs = interactableObjectInit->maybeCommonArgs();
    // An empty handle is the normal outcome once the limit is reached, and then there is nothing
    // to drop.
    if (!spawned || !commonArgs) {
        return;
    }
    InteractableObjectBaseInit& spawner = *interactableObjectInit;
    Transform& container = _spawnTransform ? *_spawnTransform : spawner.transform();
    // The container's depth and sorting are read at the tap, before the actions run, so changes
    // those actions make to either are not seen here.
    const DropContainer from{container, draggable().GetInit().FindMinZAfterAllObjectsInsideOfIt(),
                             spawner.currentSortingData()};
    Task<> drop = DropItemOnTheGroundNextToContainer(spawned, from, commonArgs, 0.2f, false);
    // The tap returns without waiting for the actions or the drop.
    beforeSpawning(std::move(drop), commonArgs).forget();
}

// The object already exists while these actions run; what waits for them is the end of the drop.
// Both parameters are taken by value so that they live in the coroutine across its suspensions.
Task<> ObjectSpawnerDraggable::beforeSpawning(Task<> drop, CommonArgs commonArgs) {
    co_await _actionsForBeforeSpawning.InvokeAction(interactableObjectInit, TriggerActionsParams(commonArgs));
    co_await drop;
}

PropertySaveDataPtr ObjectSpawnerDraggable::CreateSaveData() const {
    auto record = std::dynamic_pointer_cast<const DraggableSaveData>(draggable().CreateSaveData());
    // A draggable without a record of this type gets a default one, since ReadFromJObject refuses
    // a spawner record that lacks it.
    if (!record) {
        record = makeShared<const DraggableSaveData>(false);
    }
    return makeShared<ObjectSpawnerDraggableSaveData>(std::move(record),
                                                      SpawnedObjectIds(_spawnedObjects, "ObjectSpawnerDraggable"));
}

// Adds to the list without clearing it, so it expects a spawner that has handed out nothing yet.
// The objects bypass SpawnObject, so the limit's actions do not run here.
void ObjectSpawnerDraggable::SetStateFromSave(const ObjectSpawnerDraggableSaveData& saveData,
                                              ObjectResolver& objectResolver) {
    for (const Handle<InteractableObjectBaseInit>& object :
         ResolveSpawnedObjects(saveData.spawnedInits, objectResolver)) {
        _spawnedObjects.push_back(object);
    }
    if (saveData.draggable) {
        draggable().SetStateFromSave(*saveData.draggable);
    }
}

// The record

PropertySaveDataPtr ObjectSpawnerDraggableSaveData::ReadFromJObject(const Json& obj) {
    auto draggable =
        std::dynamic_pointer_cast<const DraggableSaveData>(DraggableSaveData::ReadFromJObject(obj.at(DRAGGABLE)));
    if (!draggable) {
        throw std::runtime_error("ObjectSpawnerDraggable: its draggable's record cannot be read.");
    }
    // The list of spawned ids is optional: a missing or null member reads as no objects, unlike
    // the draggable's record above.
    const Json* spawned = optionalMember(obj, SPAWNED);
    std::vector<IObjectId> ids = spawned && !spawned->isNull() ? readObjectIds(*spawned) : std::vector<IObjectId>();
    return makeShared<ObjectSpawnerDraggableSaveData>(std::move(draggable), std::move(ids));
}

void ObjectSpawnerDraggableSaveData::WriteToJObject(Json& obj) const {
    // The draggable's members go into an object of their own, so their keys cannot collide with
    // the spawner's.
    Json members = Json::object();
    if (draggable) {
        draggable->WriteToJObject(members);
    }
    obj[DRAGGABLE] = std::move(members);
    obj[SPAWNED] = toJson(spawnedInits);
}

std::vector<IObjectId> ObjectSpawnerDraggableSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = draggable ? draggable->GetReferencedObjectIds() : std::vector<IObjectId>();
    ids.insert(ids.end(), spawnedInits.begin(), spawnedInits.end());
    return ids;
}

PropertySaveDataPtr ObjectSpawnerDraggableSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The record's fields are const, so mapping builds a new record. If the draggable's part maps
    // to nothing usable, the old part is kept, while the spawned ids are still mapped.
    auto mapped = draggable
                      ? std::dynamic_pointer_cast<const DraggableSaveData>(draggable->MapReferencedObjectIds(mapper))
                      : nullptr;
    return makeShared<ObjectSpawnerDraggableSaveData>(mapped ? mapped : draggable, mapObjectIds(spawnedInits, mapper));
}

void ObjectSpawnerDraggableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto spawner = restore.GetPropertyOrLog<ObjectSpawnerDraggable>()) {
        spawner->SetStateFromSave(*this, *restore.commonArgs.resolver);
    }
}

} // namespace dv::game
