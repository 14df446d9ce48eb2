#pragma once

#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/states/condition_providers.h"

namespace dv::game {

class GardenSeedBagInit;

/// A bag of seeds: held over a garden bed as it completes a step, it gives one seed, which is the plant that will grow
/// there. A bag with a limit goes once its last seed is taken. It is dragged, held in hands and enters zones like any
/// tool: those are its properties.
class GardenSeedBag final : public InteractableObjectBase {
public:
    using Init = GardenSeedBagInit;

    static void describe(TypeBuilder<GardenSeedBag>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class GardenSeedBagInit;

    InteractableObjectHolderBundleAssetRef _gardenPlantBush;
    /// A `Draggable`, a `HandHeld`, a `ZoneEntering` whose kinds name the bag, an `ObjectStateController`, and maybe a
    /// `Snapper`. A `Weighable` of `GardenSeedBagInit::WEIGHT` is added when there is none.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// None for a bag that never runs out.
    Option<int> _limit;
};

class GardenSeedBagInit final : public InteractableObjectBaseInit, public IGardenSeedBag {
public:
    static constexpr float WEIGHT = 0.1f;

    GardenSeedBagInit(GardenSeedBag& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(int seedUses) { _usesOfSeeds = seedUses; }

    /// The last seed is given as the bag goes.
    Option<TemplateAddress> TakeSingleSeedFromBag() override;
    int usesOfSeeds() const { return _usesOfSeeds; }

private:
    Handle<GardenSeedBag> _backing;
    int _usesOfSeeds = 0;
    Handle<ObjectResolver> _resolver;
};

class GardenSeedBagSaveData final : public ISaveData {
public:
    static constexpr std::string_view USES = "uses";

    GardenSeedBagSaveData(BaseSaveData base, int seedUses) : baseSaveData(std::move(base)), seedUses(seedUses) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const int seedUses;

    SaveDataType GetDataType() const override { return SaveDataType::GardenSeedBag; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
