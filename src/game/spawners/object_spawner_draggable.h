#pragma once

#include "game/clickables/click_draggable.h"
#include "game/saving/property_save_data.h"
#include "game/spawners/object_spawner.h"

namespace dv::game {

class ObjectSpawnerDraggableSaveData;

/// A thing that is carried about like any other, and that a tap makes drop one of its objects on the ground beside it,
/// as a sack of toys does.
class ObjectSpawnerDraggable final : public ClickDraggableBase {
public:
    using SaveData = ObjectSpawnerDraggableSaveData;

    static void describe(TypeBuilder<ObjectSpawnerDraggable>& type);

    /// None: a tap is handled by the spawner itself.
    Handle<IClickable> GetIClickable() const override { return {}; }
    void OnClickAction() override;
    Handle<InteractableObjectBaseInit> SpawnObject(const SpawnableItemBundleAssetRef& address);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const ObjectSpawnerDraggableSaveData& saveData, ObjectResolver& objectResolver);

    /// In spawn order, those destroyed since included.
    const std::vector<Handle<InteractableObjectBaseInit>>& spawnedObjects() const { return _spawnedObjects; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    Task<> beforeSpawning(Task<> drop, CommonArgs commonArgs);

    std::vector<SpawnableItemBundleAssetRef> _objectsToSpawn;
    /// Where a new object appears, and what it is dropped beside.
    Handle<Transform> _spawnTransform;
    TriggeredActionsWithInteractableObjectBaseInit _actionsForBeforeSpawning;
    Option<ObjectSpawnerLimitData> _limitData;

    Handle<InteractableObjectBaseInit> interactableObjectInit;
    std::vector<Handle<InteractableObjectBaseInit>> _spawnedObjects;
};

class ObjectSpawnerDraggableSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view DRAGGABLE = "d";
    static constexpr std::string_view SPAWNED = "sp";

    ObjectSpawnerDraggableSaveData(std::shared_ptr<const DraggableSaveData> draggable,
                                   std::vector<IObjectId> spawnedInits)
        : draggable(std::move(draggable)), spawnedInits(std::move(spawnedInits)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::shared_ptr<const DraggableSaveData> draggable;
    const std::vector<IObjectId> spawnedInits;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ObjectSpawnerDraggable; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
