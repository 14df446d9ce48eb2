#pragma once

#include "core/async/task.h"
#include "core/reactive/rx_ref.h"
#include "engine/tween/easing.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/references.h"
#include "game/saving/object_id.h"

namespace dv::game {

class BlackHoleInit;
class BlackHoleObjectSpawnerInit;
class ICustomSnapperHolder;
class IAnimation;
struct SnappedState;

/// Drops new objects into a black hole every so often, while its projection is on. It remembers what it made, and the
/// oldest goes when there are too many.
class BlackHoleObjectSpawner final : public Object {
public:
    using Init = BlackHoleObjectSpawnerInit;

    static void describe(TypeBuilder<BlackHoleObjectSpawner>& type);

    /// Gives it a new identity, for a spawner that an author has just copied.
    void SetUniqueId();

    std::span<const InteractableObjectHolderBundleAssetRef> objectsToSpawn() const { return _objectsToSpawn; }
    const Handle<Transform>& spawnPosition() const { return _spawnPosition; }
    float initialDelay() const { return _initialDelay; }
    float spawnInterval() const { return _spawnInterval; }
    std::uint32_t objectLimit() const { return _objectLimit; }
    const std::string& uniqueId() const { return _uniqueId; }

    std::vector<InteractableObjectHolderBundleAssetRef> _objectsToSpawn;
    Handle<Transform> _spawnPosition;
    float _initialDelay = 2;
    float _spawnInterval = 4;
    std::uint32_t _objectLimit = 5;
    std::string _uniqueId;
};

/// What a spawner of a black hole has made and still lives, oldest first.
class BlackHoleSpawnerSaveData {
public:
    static constexpr std::string_view SPAWNED_OBJECTS = "spwn";
    static constexpr std::string_view UNIQUE_ID = "uid";

    BlackHoleSpawnerSaveData(std::vector<IObjectId> objectIds, std::string uniqueId)
        : objectIds(std::move(objectIds)), uniqueId(std::move(uniqueId)) {}
    /// Both keys must be there.
    static BlackHoleSpawnerSaveData ReadFromJObject(const Json& obj);
    Json WriteToJObject() const;
    BlackHoleSpawnerSaveData MapReferencedObjectIds(const ObjectIdMapper& mapper) const;

    std::vector<IObjectId> objectIds;
    std::string uniqueId;
};

/// A black hole in a hologram: what spirals into the centre of the hologram's holder is swallowed there. It shrinks
/// away, and is kept in a hidden store, still snapped to the holder, unless one of the black hole's own spawners made
/// it: then it is destroyed. When the store is full, or the projection is tapped, the black hole spews out the oldest
/// five, and a few new ones when it is nearly empty; they fly out and fall onto what is below.
class BlackHole final : public Object {
public:
    using Init = BlackHoleInit;
    using ObjectSpawner = BlackHoleObjectSpawner;

    static constexpr auto BLOCKING_KEY = "BlackHole";
    /// How many the store gives back at once.
    static constexpr std::size_t SPEW_COUNT = 5;
    /// Below this many in store, a spew brings fresh ones too.
    static constexpr std::size_t FRESH_BELOW = 4;
    static constexpr int FRESH_COUNT = 3;
    static constexpr float SPEW_SCALE_DURATION = 0.2f;

    static void describe(TypeBuilder<BlackHole>& type);

    float blackHoleRange() const { return _blackHoleRange; }
    float destroyDuration() const { return _destroyDuration; }
    engine::Easing destroyEase() const { return engine::Easing(_destroyEase, _easeOvershoot); }
    const Option<int>& maybeAutoSpewOutLimit() const { return _maybeAutoSpewOutLimit; }
    const Handle<Transform>& destroyedObjectsParent() const { return _destroyedObjectsParent; }

    float _blackHoleRange = 1;
    float _destroyDuration = 0.5f;
    engine::EaseKind _destroyEase = engine::EaseKind::InCubic;
    float _easeOvershoot = 1;
    Option<int> _maybeAutoSpewOutLimit = Some(10);
    TriggeredActions _effectsOnDestroy;
    TriggeredActions _effectsAfterDestroy;
    Handle<Transform> _destroyedObjectsParent;
    /// Empty for a black hole that nobody feeds.
    std::vector<Owned<BlackHoleObjectSpawner>> _objectSpawners;
};

class BlackHoleObjectSpawnerInit final : public Object, public TaskOwner {
public:
    BlackHoleObjectSpawnerInit(BlackHoleObjectSpawner& backing, InteractableObjectBaseInit& owner,
                               ICustomSnapperHolder& snapperHolder);

    /// Starts counting down, and forgets what is destroyed.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs, Handle<Object> hologram,
                  std::function<bool()> hologramIsEnabled,
                  std::function<void(const InteractableObjectBaseInit&)> actionOnDestroy);
    /// One of its templates at its spawn position; None when nothing was spawned.
    Handle<InteractableObjectBaseInit> SpawnRandomObject();
    /// Into the holder if it takes it, else it falls.
    void SnapOrDropObject(InteractableObjectBaseInit& object);

    BlackHoleSpawnerSaveData CreateSaveData() const;
    /// An id that is not found is logged and passed over.
    void SetStateFromSave(const BlackHoleSpawnerSaveData& saveData, ObjectResolver& resolver);

    const std::string& uniqueId() const { return _backing->uniqueId(); }
    RxVal<std::vector<Handle<InteractableObjectBaseInit>>> spawnedObjects() const { return _spawnedObjects; }
    bool made(const InteractableObjectBaseInit& object) const;

    TaskScope* taskScope() const override;

private:
    Task<> SpawningLoop(Handle<Object> hologram, std::function<bool()> hologramIsEnabled);
    Handle<InteractableObjectBaseInit> SpawnObject(const TemplateAddress& address);

    Handle<BlackHoleObjectSpawner> _backing;
    Handle<InteractableObjectBaseInit> _owner;
    Handle<ICustomSnapperHolder> _snapperHolder;
    CommonArgs _commonArgs;
    RxRef<std::vector<Handle<InteractableObjectBaseInit>>> _spawnedObjects;
};

class BlackHoleInit final : public Object, public TaskOwner {
public:
    /// The holder's animation must be a spiral, whose centre is the black hole's.
    BlackHoleInit(BlackHole& backing, InteractableObjectBaseInit& owner, ICustomSnapperHolder& snapperHolder,
                  Handle<IAnimation> snapAnimation);
    ~BlackHoleInit() override;

    /// `hologramIsEnabled` tells the spawners whether to count down.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs, Handle<Object> hologram,
                  std::function<bool()> hologramIsEnabled);
    /// Gives back up to five of the store, and fresh ones when it is nearly empty.
    void SpewOut();

    std::span<const Owned<BlackHoleObjectSpawnerInit>> objectSpawners() const { return _objectSpawners; }
    RxVal<std::vector<Handle<InteractableObjectBaseInit>>> destroyedObjectsList() const {
        return _destroyedObjectsList;
    }
    Vector2 center() const { return _center; }
    /// Whether the object, where it stands in the holder, is near enough to the centre to be swallowed. What has
    /// come within reach in the last frame before a save is swallowed at the next load.
    bool Reaches(const InteractableObjectBaseInit& object) const;

    TaskScope* taskScope() const override;

private:
    Task<> CheckIfFakeDestroy(Handle<InteractableObjectBaseInit> object, bool immediate);
    Task<> FakeDestroyObject(Handle<InteractableObjectBaseInit> object, CancellationToken token, bool immediate);
    void store(InteractableObjectBaseInit& object, Vector3 scale,
               const std::vector<Handle<InteractableObjectBaseInit>>& collected);
    void spewOne(InteractableObjectBaseInit& object);
    Vector2 randomPointInRange() const;

    Handle<BlackHole> _backing;
    Handle<InteractableObjectBaseInit> _owner;
    Handle<ICustomSnapperHolder> _snapperHolder;
    Vector2 _center{0, 0};
    Handle<Transform> _originalSnapParent;
    std::vector<Owned<BlackHoleObjectSpawnerInit>> _objectSpawners;
    RxRef<std::vector<Handle<InteractableObjectBaseInit>>> _destroyedObjectsList;
    CommonArgs _commonArgs;
    float _rangeSquared = 1;
};

} // namespace dv::game
