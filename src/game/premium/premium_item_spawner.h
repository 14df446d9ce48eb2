#pragma once

#include "core/async/task.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_data.h"

namespace dv::game {

class PremiumItemSpawnerInit;
class SnapperHolder;

/// Hands out a fixed row of things, one at a time, in its holder: whenever the holder is empty, the next one appears
/// there. Once the last has been taken, it stays empty. It saves how far it has got.
class PremiumItemSpawner final : public InteractableObjectBase {
public:
    using Init = PremiumItemSpawnerInit;

    static void describe(TypeBuilder<PremiumItemSpawner>& type);

    PremiumItemSpawner();
    ~PremiumItemSpawner() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }
    std::span<const InteractableObjectHolderBundleAssetRef> objectsToSpawn() const { return _objectsToSpawn; }

private:
    friend class PremiumItemSpawnerInit;

    std::vector<InteractableObjectHolderBundleAssetRef> _objectsToSpawn;
    /// A `SnapperHolder` that holds the present thing, and an `ObjectStateController` that follows it.
    std::vector<Owned<ISerializedInteractable>> _properties;
};

class PremiumItemSpawnerInit final : public InteractableObjectBaseInit {
public:
    PremiumItemSpawnerInit(PremiumItemSpawner& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(int spawnedObjectsCount) { _spawnedObjectsCount = spawnedObjectsCount; }

    SnapperHolder& holder() const;
    /// How many have been taken from the row, which is also the place of the next.
    int spawnedObjectsCount() const { return _spawnedObjectsCount; }
    /// Hands out the next thing when the holder is empty.
    void CheckSpawn(const PostLoadInitCommonArgs& commonArgs);

private:
    Task<> postLoad(CommonArgs commonArgs);

    Handle<PremiumItemSpawner> _backing;
    int _spawnedObjectsCount = 0;
};

class PremiumItemSpawnerSaveData final : public ISaveData {
public:
    static constexpr std::string_view OBJECT_LOCATION = "loc";
    static constexpr std::string_view SPAWNED_OBJECTS = "indx";
    static constexpr std::string_view SNAPPER_HOLDER = "hold";

    PremiumItemSpawnerSaveData(PropertySaveDataPtr holderSaveData, int spawnedObjectsCount, IObjectLocation location)
        : holderSaveData(std::move(holderSaveData)),
          spawnedObjectsCount(spawnedObjectsCount),
          _objectLocation(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const PropertySaveDataPtr holderSaveData;
    const int spawnedObjectsCount;

    SaveDataType GetDataType() const override { return SaveDataType::PremiumSpawner; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
