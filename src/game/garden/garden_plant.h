#pragma once

#include "engine/tween/easing.h"
#include "game/garden/garden_holders.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::game {

class GardenPlantInit;
class IAnimation;
class Snapper;

/// Where a fruit grows on the plant, and how it gets there.
struct GardenPlantSpawnData {
    static void describe(TypeBuilder<GardenPlantSpawnData>& type);

    Handle<Transform> positionTransform;
    Owned<IAnimation> animation;
};

/// The bush that a bed grows. It snaps onto the bed, and its fruits hang on it, one at each of its points; it grows in
/// with a spring when it first appears. It remembers which point each fruit left on it came from.
class GardenPlant final : public InteractableObjectBase {
public:
    using Init = GardenPlantInit;
    using SpawnData = GardenPlantSpawnData;

    static void describe(TypeBuilder<GardenPlant>& type);

    GardenPlant();
    ~GardenPlant() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class GardenPlantInit;

    /// A `Snapper`, with which it stands in the bed, and the `GardenPlantFruits` that hold its fruits.
    std::vector<Owned<ISerializedInteractable>> _properties;
    std::vector<GardenPlantSpawnData> _spawnDatas;
    InteractableObjectHolderBundleAssetRef _gardenPlantFruit;
    Handle<Transform> _snapParent;
    Option<ObjectInFront> _objectInFront;
    engine::EaseKind _ease = engine::EaseKind::OutElastic;
    float _duration = 1;
    float _overshootOrAmplitude = 1;
    float _period = 0.3f;
};

/// Holds the plant's fruits. Nothing else snaps onto it, and a fruit that is taken off is crossed off its list.
class GardenPlantFruits final : public GardenHolderCore {
public:
    static void describe(TypeBuilder<GardenPlantFruits>& type);

    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                        KeepLocal keep = {}) override;
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;
};

class GardenPlantInit final : public InteractableObjectBaseInit {
public:
    GardenPlantInit(GardenPlant& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    Snapper& snapper() const;
    GardenPlantFruits& fruits() const;
    /// For each fruit on it, in the order of its holder's list, the point that it grew at.
    const std::vector<int>& snappedIndexes() const { return _snappedIndexes; }

    /// Grows a fruit at each point and springs in. Called by the bed that has just spawned it.
    void Spawn();
    /// A fruit has been taken off: its entry goes from the list.
    void fruitLeaves(ICustomSnapper& snapper);
    /// Puts the saved fruits back on their points. Those that cannot be found are logged and left out.
    void SetStateFromSave(const std::vector<int>& snappedIndexes, const SnapperHolderSaveData& holderData,
                          const RestoreArgs& args);

private:
    /// None when that fruit cannot hang on this plant.
    Option<HolderData> holderDataFor(InteractableObjectBaseInit& fruit);
    void hang(const HolderData& data, std::size_t point, bool isImmediately, bool keepLocalRotation);

    Handle<GardenPlant> _backing;
    Vector3 _initialScale;
    CommonArgs _commonArgs;
    std::vector<int> _snappedIndexes;
};

/// The plant's record: where it is, the fruits on it, and the point of each.
class GardenPlantSaveData final : public ISaveData {
public:
    static constexpr std::string_view SNAPPED_INDEXES = "msk";

    GardenPlantSaveData(BaseSaveData base, SnapperHolderSaveData holderData, std::vector<int> snappedIndexes)
        : baseSaveData(std::move(base)), holderData(std::move(holderData)), snappedIndexes(std::move(snappedIndexes)) {}
    /// Throws when "msk" is missing.
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const SnapperHolderSaveData holderData;
    const std::vector<int> snappedIndexes;

    SaveDataType GetDataType() const override { return SaveDataType::GardenPlant; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
