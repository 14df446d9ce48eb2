#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/spawners/spawner_behaviour.h"

namespace dv::game {

class ObjectSpawnerInit;

/// How many objects a spawner hands out before it stops, and what happens then.
struct ObjectSpawnerLimitData {
    static void describe(TypeBuilder<ObjectSpawnerLimitData>& type);

    int _count = 0;
    /// Run once, on the spawn that reaches the count. One that destroys or replaces the spawner leaves that last object
    /// behind in the room.
    TriggeredActionsWithInteractableObjectBaseInit _onLimitReachedActions;
    /// Run at every later attempt, which spawns nothing.
    TriggeredActionsWithInteractableObjectBaseInit _onTryToGetAfterLimitReachedActions;
};

/// A fixed thing that hands out new objects. How a finger gets one is up to its behaviour; the spawner puts each at
/// its spawn point and remembers it, and the remembered ones count towards its limit for the rest of the visit.
class ObjectSpawner final : public InteractableObjectBase {
public:
    using Init = ObjectSpawnerInit;
    using LimitData = ObjectSpawnerLimitData;

    static void describe(TypeBuilder<ObjectSpawner>& type);

    ObjectSpawner();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    SpawnerBehaviourBase& spawnerBehaviour() const { return *_spawnerBehaviour; }

private:
    friend class ObjectSpawnerInit;

    Owned<SpawnerBehaviourBase> _spawnerBehaviour;
    /// New objects become its children.
    Handle<Transform> spawnTransform;
    Option<ObjectSpawnerLimitData> _limitData;
};

class ObjectSpawnerInit final : public InteractableObjectBaseInit, public IObjectSpawner, public ITriggerRoleSource {
public:
    ObjectSpawnerInit(ObjectSpawner& backing, const Args& args);
    ~ObjectSpawnerInit() override;

    Handle<InteractableObjectBaseInit> SpawnObject(const SpawnableItemBundleAssetRef& address) override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    Option<TouchResult> GetActiveDraggablePart(const TouchQuery& touch) override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(std::span<const IObjectId> ids, ObjectResolver& objectResolver);

    /// True for a behaviour that a tap on the spawner itself works.
    bool isClickable() const;
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

    /// Empty when its behaviour failed to set up.
    SpawnerBehaviourBaseInit* spawnBehaviour() const { return _spawnBehaviour.get(); }
    /// In spawn order, those destroyed since included.
    const std::vector<Handle<InteractableObjectBaseInit>>& spawnedObjects() const { return spawnedObjects_; }

private:
    Handle<ObjectSpawner> _backing;
    std::vector<Handle<InteractableObjectBaseInit>> spawnedObjects_;
    Owned<SpawnerBehaviourBaseInit> _spawnBehaviour;
    CommonArgs _commonArgs;
};

namespace ObjectSpawnerRules {

/// False without a limit.
bool IsLimitReachedStatic(const Option<ObjectSpawnerLimitData>& limitData,
                          std::span<const Handle<InteractableObjectBaseInit>> spawnedObjects);

/// The rule that both kinds of spawner share: checks the limit, spawns the template or the garment at the spawn point,
/// makes it a child of that point, remembers it, and schedules the limit's actions for `target`.
Handle<InteractableObjectBaseInit> SpawnObjectStatic(const SpawnableItemBundleAssetRef& address,
                                                     Option<ObjectSpawnerLimitData>& limitData,
                                                     Transform& spawnTransform,
                                                     std::vector<Handle<InteractableObjectBaseInit>>& spawnedObjects,
                                                     InteractableObjectBaseInit& target);

/// For a spawner loaded with as many of its objects about as its limit allows: runs the limit's list at once, as the
/// spawn that reached the limit did, so that the spawner looks as it was left, unless that list takes an object away.
void ShowLimitReachedAfterLoad(Option<ObjectSpawnerLimitData>& limitData,
                               std::span<const Handle<InteractableObjectBaseInit>> spawnedObjects,
                               InteractableObjectBaseInit& target, const CommonArgs& commonArgs);

} // namespace ObjectSpawnerRules

class ObjectSpawnerSaveData final : public ISaveData {
public:
    static constexpr std::string_view SPAWNED = "spwn";
    static constexpr std::string_view LOCATION_KEY = "loc";

    ObjectSpawnerSaveData(std::vector<IObjectId> inits, IObjectLocation location)
        : inits(std::move(inits)), location(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const std::vector<IObjectId> inits;
    const IObjectLocation location;

    SaveDataType GetDataType() const override { return SaveDataType::ObjectSpawner; }
    const IObjectLocation& GetLocation() const override { return location; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return None; }
    void restore(const RestoreArgs& args) const override;
};

class ObjectSpawnerForwarder final : public InteractableObjectForwarder<ObjectSpawner> {};

} // namespace dv::game
