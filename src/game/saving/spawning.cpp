/*
 * Makes live objects at run time, out of a template or out of saved records. Spawn is the common
 * path: it asks a switch kept in the app, clones the template and registers the copy with the
 * resolver. For saved records, the objects are spawned first, then get their states in one call,
 * and then run PostLoad. SpawnObjectWithSnappedObjects builds on this, with renewed ids if asked,
 * and returns the main object with a disposable that destroys it.
 */
#include "game/saving/spawning.h"

#include "core/collections/sequences.h"
#include "core/reactive/action_disposable.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/sorting/sorting_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/placement.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game::Spawning {
namespace {

struct SpawningSwitch {
    bool allowSpawning = true;
};

/// Null, after a log, when there is no such template.
InteractableObjectHolder* instantiateTemplate(const TemplateAddress& address, const IBundleCache& bundleCache,
                                              Vector3 worldPosition, Transform* parent) {
    const auto original = bundleCache.Load<InteractableObjectHolder>(address);
    if (!original) {
        Log::Error(format("Spawnable objects can not be scene objects, only templates. address=`{}`", address));
        return nullptr;
    }
    InteractableObjectHolder& copy =
        instantiate(*original, {parent ? &parent->sceneObject() : nullptr, worldPosition, Quaternion()});
    copy.setResourceAddress(address);
    return &copy;
}

std::vector<SaveDataPtr> mapIds(std::span<const SaveDataPtr> records, const ObjectIdMapper& mapper) {
    return ToVector(records, [&](const SaveDataPtr& record) { return record->MapReferencedObjectIds(mapper); });
}

// Does nothing when the object or the resolver is gone, or when the resolver does not hold the
// object. So it may be called twice for one object, as showInUi does for the main one.
void destroyAtOnce(const Handle<InteractableObjectBaseInit>& init, const Handle<ObjectResolver>& resolver) {
    if (init && resolver && resolver->TryGetObjectHolder(init)) {
        Destroy(*init, *resolver, DeletePurpose::ForceDestroy, 0);
    }
}

Disposable showInUi(InteractableObjectBaseInit& main, const Inits& inits, const UiSettings& settings,
                    const PostLoadInitCommonArgs& commonArgs) {
    SetParentAdvanced(main.transform(), settings.parent.get());
    main.transform().setLocalPosition({0, 0, 0});
    main.transform().setLocalScale({1, 1, 1});
    for (const auto& init : inits) {
        if (settings.disableCollidersAndTriggerForwarders) {
            for (Collider* collider : init->sceneObject().componentsInChildren<Collider>(Inactive::Include)) {
                collider->setEnabled(false);
            }
            for (auto* forwarder : init->sceneObject().componentsInChildren<TriggerForwarder>(Inactive::Include)) {
                forwarder->destroy();
            }
        }
        commonArgs.cullingManager().UnregisterObject(*init,
                                                     ObjectCullingManager::RemoveReason::UnregisterUpdatedManually);
    }
    // May run long after this function has returned, so it holds handles rather than references,
    // and its own copy of `inits`.
    return ActionDisposable([main = Handle(main), inits, resolver = commonArgs.resolver] {
        destroyAtOnce(main, resolver);
        for (const auto& init : inits) {
            destroyAtOnce(init, resolver);
        }
        // Still there if the resolver was gone or did not hold it. The scene object is then
        // destroyed directly.
        if (main) {
            main->sceneObject().destroy();
        }
    });
}

/// A new object is made at the root of the scene, out of every floor: its fall keeps to the floor where it was made,
/// which may be hidden while the child looks at another.
void fallFrom(InteractableObjectBaseInit& init, Vector2 madeAt) {
    SortingManager::NoteFloorLeft(init, madeAt);
    init.TryFalling(FALL_ANYWAY);
}

} // namespace

bool allowSpawning() {
    return app().local<SpawningSwitch>().allowSpawning;
}

// A flag and not a count: the last call wins, so whoever ends one ban also ends that of another.
void setAllowSpawning(bool allow) {
    app().local<SpawningSwitch>().allowSpawning = allow;
}

// An empty result comes, with a log, when spawning is off or there is no such template. What
// AddSpawnable throws is passed on. `commonArgs` must hold a resolver.
Handle<InteractableObjectHolderInit> Spawn(Vector3 worldPosition, const TemplateAddress& address,
                                           const PostLoadInitCommonArgs& commonArgs, const SpawnOptions& options) {
    if (!allowSpawning()) {
        Log::Error("Spawning is currently disabled globally! Tried to spawn: `" + address.v + "`");
        return {};
    }
    InteractableObjectHolder* copy = instantiateTemplate(address, commonArgs.bundleCache(), worldPosition, nullptr);
    if (!copy) {
        return {};
    }
    ObjectResolver& resolver = *commonArgs.resolver;
    Handle<InteractableObjectHolderInit> holderInit;
    try {
        holderInit = resolver.AddSpawnable(*copy, options.customPostLoadWithNested, options.locationOverride);
    } catch (...) {
        // One that could not be built would stand in the room as a picture that answers nothing.
        if (!copy->hasInteractableObject() || !resolver.TryGetObjectInit(copy->interactableObject(), false)) {
            // Only for a copy that the resolver does not know. One that it has taken in is left to
            // it, as its entry would otherwise outlive the object.
            copy->sceneObject().destroy();
        }
        throw;
    }
    // What the culling manager has just switched off stays so, until the view comes near.
    copy->sceneObject().setActive(holderInit && holderInit->interactableInit().sceneObjectDisablers().empty());
    if (holderInit && options.fall) {
        fallFrom(holderInit->interactableInit(), Vector2(worldPosition));
    }
    return holderInit;
}

// Hands the copy straight to createInit under a newly generated location. allowSpawning is not
// asked, so this works even while Spawn is switched off.
Handle<InteractableObjectHolderInit>
SpawnWithoutAddingToResolver(Vector3 worldPosition, const TemplateAddress& address, Transform* parent,
                             const InteractableObjectInitParameters& initParameters, const IBundleCache& bundleCache) {
    InteractableObjectHolder* copy = instantiateTemplate(address, bundleCache, worldPosition, parent);
    if (!copy) {
        return {};
    }
    return copy->createInit(SpawnableLocation::GenerateNew(address), initParameters, None,
                            initParameters.mainGameTracker);
}

// Needs two passes, because a nested object names its parent by instance id and may come before it
// in the records. The first renews spawnable and scene ids, the second points nested ids to the
// new instances.
std::vector<SaveDataPtr>
GenerateNewIds(std::span<const SaveDataPtr> saveDatas,
               const std::function<SpawnableObjectId(const TemplateAddress&)>& customSpawnableGenerator,
               const std::function<SceneObjectId(const SceneObjectId&)>& sceneIdGenerator) {
    // Remembers the new id for each renewed one, so that records that refer to the same object
    // still do so afterwards.
    OrderedMap<IObjectId, IObjectId> newIds;
    OrderedMap<SpawnableInstanceId, SpawnableInstanceId> newInstances;

    const auto renew = [&](const IObjectId& id) -> IObjectId {
        // A reference to nothing stays one, rather than come to name a new object of no template.
        if (id == IObjectId()) {
            return id;
        }
        if (const IObjectId* known = newIds.find(id)) {
            return *known;
        }
        if (const auto* spawnable = id.as<SpawnableObjectId>()) {
            const SpawnableObjectId fresh = customSpawnableGenerator
                                                ? customSpawnableGenerator(spawnable->templateAddress)
                                                : SpawnableObjectId::Generate(spawnable->templateAddress);
            newInstances.insert(spawnable->instanceId, fresh.instanceId);
            return newIds.set(id, fresh);
        }
        if (const auto* scene = id.as<SceneObjectId>()) {
            if (sceneIdGenerator) {
                return newIds.set(id, sceneIdGenerator(*scene));
            }
            Log::Error(format("SceneObjectId is not supported in GenerateNewIds! id=`{}`", id));
        }
        // Nested ids leave here unchanged and wait for the second pass. A scene id without a
        // generator keeps its old value.
        return id;
    };
    const auto followParent = [&](const IObjectId& id) -> IObjectId {
        if (const auto* nested = id.as<NestedObjectId>()) {
            if (const SpawnableInstanceId* parent = newInstances.find(nested->parentInstanceId)) {
                return NestedObjectId{nested->nestedId, *parent};
            }
            // The parent did not come up in the first pass, so the nested id keeps naming the old
            // instance.
            Log::Error(format("Failed to find parent for nested object id: {} when trying to regenerate ids.", id));
        }
        return id;
    };
    // If instance 7 becomes 9, the inner call leaves a nested id {2, 7} alone and the outer one
    // turns it into {2, 9}.
    return mapIds(mapIds(saveDatas, renew), followParent);
}

// Sorts the records before anything is spawned: spawnable ones are grouped by template, scene
// objects are looked up in the resolver, and nested ones wait until their parents exist. The
// result is therefore not in the order of the records.
Inits SpawnObjectsFromSavedStates(std::span<const SaveDataPtr> datasArray, Vector3 worldPosition,
                                  const PostLoadInitCommonArgs& commonArgs, const ObjectIdMapper& idMapper) {
    Inits initsToCallPostLoadOn;
    ObjectResolver::SavedObjects pairs;
    OrderedMap<TemplateAddress, std::vector<std::pair<SaveDataPtr, SpawnableObjectId>>> toSpawn;
    OrderedMap<IObjectId, SaveDataPtr> nestedRecords;

    for (const SaveDataPtr& record : datasArray) {
        const IObjectId& savedId = record->GetLocation().GetObjectId();
        const IObjectId id = idMapper ? idMapper(savedId) : savedId;
        if (id == IObjectId()) {
            throw UnmatchedCase(id);
        }
        if (savedId.as<NestedObjectId>()) {
            nestedRecords.insert(savedId, record);
        }
        if (const auto* spawnable = id.as<SpawnableObjectId>()) {
            toSpawn[spawnable->templateAddress].emplace_back(record, *spawnable);
        } else if (id.as<SceneObjectId>()) {
            if (const auto init = commonArgs.resolver->TryGetObjectById(id)) {
                initsToCallPostLoadOn.push_back(init);
                pairs.emplace_back(init, record);
            } else {
                Log::Error(format("Failed to find scene object by id: {} when spawning from saved states.", id));
            }
        }
    }

    // Given to Spawn, so that the objects it reports get their PostLoad below, once the states are
    // there.
    const auto collect = [&](std::span<const Handle<InteractableObjectBaseInit>> inits) {
        initsToCallPostLoadOn.insert(initsToCallPostLoadOn.end(), inits.begin(), inits.end());
    };
    for (const auto& [address, copies] : toSpawn) {
        for (const auto& [record, id] : copies) {
            // The copy takes the id of its record, so that ids in other records lead to it. An
            // empty result only skips this record.
            if (const auto holderInit = Spawn(worldPosition, address, commonArgs, {collect, SpawnableLocation{id}})) {
                pairs.emplace_back(holderInit->interactableInit(), record);
            } else {
                Log::Error(format("Failed spawning item: {}", address));
            }
        }
    }
    // Nested objects come into being with their parents, so they are looked up only now. A record
    // whose object is not there is passed over.
    for (const auto& [id, record] : nestedRecords) {
        const auto init = std::ranges::find(initsToCallPostLoadOn, id, [](const auto& of) { return of->objectId(); });
        if (init != initsToCallPostLoadOn.end()) {
            pairs.emplace_back(*init, record);
        }
    }

    // All the states go in before the first PostLoad, so that it can rely on those of other
    // objects.
    ObjectResolver::SetupStates(commonArgs, pairs);
    for (const auto& init : initsToCallPostLoadOn) {
        init->PostLoad(commonArgs);
    }
    return initsToCallPostLoadOn;
}

Option<SpawnedGroup> SpawnObjectWithSnappedObjects(std::span<const SaveDataPtr> saveDatas, Vector3 worldPosition,
                                                   const PostLoadInitCommonArgs& commonArgs,
                                                   const GroupOptions& options) {
    const LogTimeScope scope(format("SpawnObjectWithSnappedObjects for {} items full", saveDatas.size()));
    const std::vector<SaveDataPtr> records = options.generateNewIds ? GenerateNewIds(saveDatas) : ToVector(saveDatas);
    const Inits inits = SpawnObjectsFromSavedStates(records, worldPosition, commonArgs);
    // Also covers an empty `saveDatas`. Past this point there is at least one record, so `front`
    // below is valid.
    if (inits.empty()) {
        return None;
    }
    // The first object need not belong to the first record: if a spawnable record is followed by
    // one of a scene object, the scene object is found before the other is spawned and heads
    // `inits`. It stands in only when the object of the first record is missing.
    const auto ofFirstRecord = std::ranges::find(inits, records.front()->GetLocation().GetObjectId(),
                                                 [](const auto& init) { return init->objectId(); });
    const Handle<InteractableObjectBaseInit> main = ofFirstRecord == inits.end() ? inits.front() : *ofFirstRecord;
    if (options.uiSettingsOpt) {
        return SpawnedGroup{main, showInUi(*main, inits, *options.uiSettingsOpt, commonArgs)};
    }

    // Done after the states and PostLoad, so that the given position overrides whatever they left.
    // The culling manager is told after the move.
    main->getTransform().SetPosition3D(worldPosition);
    commonArgs.cullingManager().UpdateObject(*main, false, true);
    if (options.fall) {
        fallFrom(*main, Vector2(worldPosition));
    }
    // Destroys the main object alone, unlike the disposable of showInUi, which goes through all of
    // `inits`.
    return SpawnedGroup{main,
                        ActionDisposable([main, resolver = commonArgs.resolver] { destroyAtOnce(main, resolver); })};
}

} // namespace dv::game::Spawning
