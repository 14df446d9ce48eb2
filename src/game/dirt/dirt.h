#pragma once

#include "engine/assets/asset.h"
#include "game/objects/interactable_object_base.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/zones/interaction_zone.h"

namespace dv::engine {
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class DirtInit;
class DirtControllerInit;
class DirtControllerData;

/// A smudge on a wall or a floor. Rubbing it with something that its zone takes, such as a sponge, fades it; once it is
/// faint enough it is gone for good.
class Dirt final : public InteractableObjectBase {
public:
    using Init = DirtInit;

    static void describe(TypeBuilder<Dirt>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class DirtInit;

    Owned<InteractionZone> _interactionZone = makeOwned<InteractionZone>();
    Handle<SpriteRenderer> _dirtSprite;
    /// Pictures that a designer may choose from. The runtime keeps the authored one.
    std::vector<Handle<Sprite>> _possibleDirtSprites;
    /// At or below this much of the smudge left, the rest vanishes at once.
    float _disappearTransparencyLevel = 0.35f;
    /// Seconds of rubbing that would take all of it away.
    float _removalDuration = 2;
};

class DirtInit final : public InteractableObjectBaseInit, public IInteractionZone {
public:
    DirtInit(Dirt& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// Shows the smudge at once, wholly dirty.
    void SetStateFromSave(bool isVisible);
    /// Lets the smudge fade in, and makes it dirty once it is there.
    void SetDirtActive(bool isActive);

    bool isDirtEnabled() const { return _isDirtEnabled; }
    /// 1 is wholly dirty, and 0 clean.
    float currentDirtProgress() const { return _currentDirtProgress; }

    // The zone is the embedded one's, but for what happens while something stays in it.
    const ZoneTypeTable& GetTypes() const override { return _backing->_interactionZone->GetTypes(); }
    void AddType(const ZoneEntry& entry) override { _backing->_interactionZone->AddType(entry); }
    void RemoveType(const ZoneEntry& entry) override { _backing->_interactionZone->RemoveType(entry); }
    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override;
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    /// One step of rubbing.
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                               Handle<TriggerForwarder> zoneTrigger) override;
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    Handle<TriggerForwarder> specificTriggerForwarder() const override;
    bool canReverseInteract() const override { return _backing->_interactionZone->canReverseInteract(); }
    InteractableObjectBaseInit& GetInit() const override { return _backing->_interactionZone->GetInit(); }
    RxVal<ObjectsInZone> activeDraggables() const override { return _backing->_interactionZone->activeDraggables(); }

private:
    void setAlpha(float alpha) const;

    Handle<Dirt> _backing;
    bool _isDirtEnabled = false;
    float _currentDirtProgress = 0;
};

/// Whether a smudge is still there, and its place on the surface that it lies on, if it lies on one.
class DirtSaveData final : public ISaveData {
public:
    static constexpr std::string_view STATE = "state";

    DirtSaveData(IObjectLocation location, bool isVisible, Option<ItemPositionSaveData> position = None)
        : isVisible(isVisible), _objectLocation(std::move(location)), _position(std::move(position)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const bool isVisible;

    SaveDataType GetDataType() const override { return SaveDataType::Dirt; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    /// The surface puts the smudge back there when it takes it up again.
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return _position; }
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
    Option<ItemPositionSaveData> _position;
};

/// Where dirt may appear, and what it looks like.
class DirtControllerData final : public Asset {
public:
    static void describe(TypeBuilder<DirtControllerData>& type);

private:
    std::vector<InteractableObjectHolderBundleAssetRef> _dirtTemplates;
    float _dirtSpawnDelay = 10;

    friend class DirtControllerInit;
};

/// Keeps the record of which spot holds which smudge. It spawns nothing by itself: the smudges come from the scene and
/// the saves.
class DirtController final : public InteractableObjectBase {
public:
    using Init = DirtControllerInit;

    static void describe(TypeBuilder<DirtController>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class DirtControllerInit;

    std::vector<Handle<Transform>> _dirtSpawnTransforms;
    Handle<DirtControllerData> _dirtControllerData;
};

/// Spawn-point index, and the smudge there.
using SpawnedDirt = std::map<int, IObjectId>;

class DirtControllerInit final : public InteractableObjectBaseInit, public IUpdatable {
public:
    DirtControllerInit(DirtController& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(SpawnedDirt spawned) { _spawnedObjects = std::move(spawned); }
    IUpdatable* HasUpdate() override { return this; }
    void Update() override;

    /// Neither places anything.
    void SpawnDirt() {}
    void SpawnDirtInternal(int index, const PostLoadInitCommonArgs& commonArgs) {}

    const SpawnedDirt& spawnedObjects() const { return _spawnedObjects; }
    const std::set<int>& spawnedDirtIndexes() const { return _spawnedDirtIndexes; }

private:
    Handle<DirtController> _backing;
    SpawnedDirt _spawnedObjects;
    std::set<int> _spawnedDirtIndexes;
    CommonArgs _commonArgs;
    float _timer = 0;
};

/// The spots and their smudges, and the controller's place on the surface that it lies on, if it lies on one.
class DirtControllerSaveData final : public ISaveData {
public:
    static constexpr std::string_view SPAWNED = "drt";

    DirtControllerSaveData(IObjectLocation location, SpawnedDirt spawned, Option<ItemPositionSaveData> position = None)
        : spawnedDirtIndexes(std::move(spawned)),
          _objectLocation(std::move(location)),
          _position(std::move(position)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const SpawnedDirt spawnedDirtIndexes;

    SaveDataType GetDataType() const override { return SaveDataType::DirtController; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return _position; }
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
    Option<ItemPositionSaveData> _position;
};

} // namespace dv::game
