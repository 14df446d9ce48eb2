/*
 * Keeps the registry of a location's live objects and takes them through loading, updating and
 * destruction. `AddSpawnable` makes the inits of an object and its nested children, enters them in
 * maps by component, by init and by id, and then runs their `PostLoad`. `Update` and `FixedUpdate`
 * run the sets that the culling manager keeps. `DeleteObject` takes an object out of the maps
 * again, and `onExpire` cleans up those that are left. The maps describe the same objects, so a
 * change to one usually needs the same change in the others.
 */
#include "game/saving/object_resolver.h"

#include "core/objects/shared_arena.h"
#include "core/types/enum_names.h"
#include "engine/loop/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver_creation.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

/// A little more than a save's records take of the blocks that they are made in, for each object of the location.
constexpr std::size_t RECORD_BYTES = 384;

/// Calls `run` for each member that the set has now, unless it has left by its turn. `copy` is only a buffer.
template <class Facet, class Run>
void runEach(OrderedSet<Handle<Facet>>& members, std::vector<Handle<Facet>>& copy, Run run) {
    // A running member may add or remove members, which must not disturb the loop, so the loop
    // goes over a copy. If A removes B and adds C, B is skipped by the test below and C waits for
    // the next pass.
    copy.assign(members.begin(), members.end());
    for (const Handle<Facet>& member : copy) {
        // The handle's object is gone, so its entry is dropped from the set here.
        if (!member) {
            members.erase(member);
        } else if (members.contains(member)) {
            run(*member);
        }
    }
}

} // namespace

ObjectResolver::ObjectResolver(const CreateArgs& args)
    : _initParameters(args.initParameters),
      _drawer(args.drawer),
      _scene(app().scenes().active()),
      _commonArgs(makeOwned<PostLoadInitCommonArgs>()),
      _loadedFiles(std::make_shared<const SaveFiles>(args.spawnResults.saveFiles)) {
    // These arguments go to each `PostLoad` that the resolver runs itself. `_initParameters` is
    // dereferenced here, so it must not be null.
    _commonArgs->initParameters = _initParameters;
    _commonArgs->resolver = this;
    _commonArgs->floorManager = _initParameters->floorManager;
}

IBundleCache& ObjectResolver::bundleCache() const {
    return *_initParameters->cache;
}

// The scene is the one that was active when the resolver was made, not the one that is active now.
TaskScope* ObjectResolver::taskScope() const {
    return _scene ? &_scene->tasks() : nullptr;
}

ObjectResolver::InitHandle ObjectResolver::TryGetObjectInit(Handle<InteractableObjectBase> objectBase,
                                                            bool logErrorIfNone) const {
    // An empty handle is logged even when `logErrorIfNone` is false; the flag covers only objects
    // that are not found.
    if (objectBase.isEmpty()) {
        Log::Error("objectBase is null!");
        return {};
    }
    // An entry may outlast its holder, so the handle in it is tested as well as the entry.
    if (const HolderInitHandle* holderInit = _monoToHolder.find(objectBase); holderInit && *holderInit) {
        return (*holderInit)->interactableInit();
    }
    if (logErrorIfNone) {
        const InteractableObjectBase* base = objectBase.remains();
        const Handle<InteractableObjectHolder> holder = base ? base->holderForDetectingBrokenState : nullptr;
        Log::Error(format("Could not find initialized object {}, debugName=`{}`, {}.",
                          shortTypeName(base ? typeid(*base) : typeid(InteractableObjectBase)),
                          base ? base->debugName() : "", holder ? DebugPath(holder->transform()) : "NULL"),
                   holder);
    }
    return {};
}

ObjectResolver::InitHandle ObjectResolver::TryGetObjectById(const IObjectId& objectId) const {
    const Registered* entry = _idToHolder.find(objectId);
    // Null means either that the id is unknown or that its holder has died, so an id can be in the
    // map and still give null here.
    return entry && entry->holder ? InitHandle(entry->holder->interactableInit()) : nullptr;
}

ObjectResolver::HolderInitHandle ObjectResolver::TryGetObjectHolder(InitHandle objectBase) const {
    const HolderInitHandle* holderInit = _initToHolder.find(objectBase);
    return holderInit ? *holderInit : nullptr;
}

// Registers the object, then its nested children, and only then runs `PostLoad`, so that during
// loading they can find one another by id. An empty handle comes back when the object is already
// registered, is not spawnable, or is refused by the other overload.
ObjectResolver::HolderInitHandle ObjectResolver::AddSpawnable(InteractableObjectHolder& holder,
                                                              const CustomPostLoad& customPostLoadWithNested,
                                                              const Option<SpawnableLocation>& locationOverride) {
    if (_monoToHolder.contains(holder.interactableObject())) {
        return {};
    }
    if (holder.addressType() != ObjectIdType::SpawnableObjectId) {
        Log::Error(format("Scene objects can not be added. Location={}, holder={}", holder.GetSource(),
                          holder.sceneObject().name()));
        return {};
    }
    const auto create = [this](InteractableObjectHolder& of, const IObjectLocation& location) -> auto& {
        return of.createInit(location, initParameters(), None, initParameters().mainGameTracker);
    };
    // With an override the object keeps the id that it is given; otherwise it gets a new instance
    // id and counts as a new copy.
    const SpawnableLocation location =
        locationOverride ? *locationOverride : SpawnableLocation::GenerateNew(holder.resourceAddress());
    InteractableObjectHolderInit& holderInit = create(holder, location);
    if (!AddSpawnable(holderInit)) {
        // Nobody can delete it later, so it must not stay among the objects that are updated and culled.
        stopRunning(holderInit.interactableInit());
        return {};
    }

    std::vector<InitHandle> inits;
    for (auto* child : holder.sceneObject().componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
        // The search also returns the holder that it starts from, which is registered already.
        if (child == &holder) {
            continue;
        }
        if (child->addressType() != ObjectIdType::NestedObjectId) {
            Log::Error(format("Nested object [{}] does not have NestedId. This is not supported.", child->GetSource()));
            continue;
        }
        // The child's own id is joined with the instance id of this copy, so that the child "lid"
        // of copies 1 and 2 has two different ids.
        InteractableObjectHolderInit& nested =
            create(*child, NestedObjectLocation{{child->nestedId(), location.spawnableObjectId.instanceId}});
        AddNested(nested);
        inits.push_back(nested.interactableInit());
    }
    // The parent goes last, so its children have had their `PostLoad` before its own begins.
    inits.push_back(holderInit.interactableInit());

    // A custom function replaces the usual `PostLoad` calls, so it has to make them itself if the
    // objects need them.
    if (customPostLoadWithNested) {
        customPostLoadWithNested(inits);
    } else {
        for (const InitHandle& init : inits) {
            init->PostLoad(commonArgs());
        }
    }
    return holderInit;
}

// Each test guards one of the maps that `enter` fills, or the type of the location. On failure
// nothing has been entered, and the caller has to stop the object.
bool ObjectResolver::AddSpawnable(InteractableObjectHolderInit& holderInit) {
    InteractableObjectBaseInit& init = holderInit.interactableInit();
    const LocationType type = init.objectLocation().GetLocationType();
    if (_monoToHolder.contains(init.backing())) {
        Log::Error("Adding spawnable object manually, but it was already added.", &holderInit.backing());
    } else if (type != LocationType::SpawnableObject) {
        Log::Error(format("Wrong type of object trying to be added as spawnable: {}", enumName(type)),
                   &holderInit.backing());
    } else if (_initToHolder.contains(init)) {
        Log::Error(format("Trying to add spawnable object, but it was already added. obj={}", init.ToString()));
    } else if (_idToHolder.contains(init.objectId())) {
        // An id counts as taken even when the holder under it has died, in which case there is no
        // object to name and the message says "NULL".
        const InitHandle other = TryGetObjectById(init.objectId());
        Log::Error(format("Trying to add spawnable object, but it was already added. id={}, item={}", init.objectId(),
                          other ? other->AsString() : "NULL"),
                   other ? &other->transform() : nullptr);
    } else {
        enter(holderInit);
        // The addition is announced when the object can be found by id but is not yet in the index
        // by source.
        _objectWasAdded.Push(init);
        enterBySource(init);
        return true;
    }
    return false;
}

// Works as for a spawnable object, but leaves out `enterBySource`, which has no index for nested
// objects.
bool ObjectResolver::AddNested(InteractableObjectHolderInit& holderInit) {
    InteractableObjectBaseInit& init = holderInit.interactableInit();
    const LocationType type = init.objectLocation().GetLocationType();
    if (_monoToHolder.contains(init.backing())) {
        Log::Error("Adding nested object manually, but it was already added.");
    } else if (type != LocationType::NestedObject) {
        Log::Error(format("Wrong type of object trying to be added as nested object: {}", enumName(type)));
    } else if (_initToHolder.contains(init) || _idToHolder.contains(init.objectId())) {
        Log::Error("Trying to add nested object, but it was already added.");
    } else {
        enter(holderInit);
        _objectWasAdded.Push(init);
        return true;
    }
    return false;
}

// Does not look for duplicates itself, so callers must have made sure that neither the component,
// the init nor the id is registered.
void ObjectResolver::enter(InteractableObjectHolderInit& holderInit) {
    InteractableObjectBaseInit& init = holderInit.interactableInit();
    _monoToHolder.insert(init.backing(), holderInit);
    _initToHolder.insert(init, holderInit);
    ++_entries;
    _dragListeners->registered(init);
    _idToHolder.insert(init.objectId(), {.holder = holderInit, .init = init});
    _unbuilt.erase(init.objectId());
}

// A scene id names a single object, while a template address may have many copies and so leads to
// a set.
void ObjectResolver::enterBySource(InteractableObjectBaseInit& init) {
    if (const auto* scene = init.objectId().as<SceneObjectId>()) {
        _sceneInits.insert(*scene, init);
    } else if (const auto* spawnable = init.objectId().as<SpawnableObjectId>()) {
        _spawnedInits[spawnable->templateAddress].insert(init);
    }
}

// An object whose own actions announced it as it began to give is announced again as it goes, and is told of once.
void ObjectResolver::PreObjectDestroy(InteractableObjectBaseInit& init) {
    // Only the object that is registered under its id is remembered. The first call inserts the id
    // and goes on to announce, and a second finds it there and returns. An unregistered object is
    // announced at each call.
    if (TryGetObjectById(init.objectId()) == &init && !_announcedForDestruction.insert(init.objectId()).second) {
        return;
    }
    _preObjectDestroy.Push(init);
}

bool ObjectResolver::IsAnnouncedForDestruction(const InteractableObjectBaseInit& init) const {
    // The object is compared as well as the id, so that another object with the same id is not
    // taken for the announced one.
    return TryGetObjectById(init.objectId()) == &init && _announcedForDestruction.contains(init.objectId());
}

// The object may have died with its scene object already, so nothing here goes through its handles.
void ObjectResolver::DeleteObject(InteractableObjectBaseInit& init) {
    // An object that is not registered, such as one already deleted, is only stopped: no removal
    // is announced and the drawer is not touched.
    if (!_initToHolder.contains(init)) {
        stopRunning(init);
        return;
    }
    const HolderInitHandle holderInit = _initToHolder.at(init);
    const IObjectId& id = init.objectId();
    if (init.isAlive()) {
        // The component map is keyed by `backing`, which is asked for only while the object lives.
        // For a dead one the entry is found by its holder instead, with a walk through the map.
        _monoToHolder.erase(init.backing());
    } else if (const auto entry = std::ranges::find(_monoToHolder, holderInit, [](const auto& e) { return e.second; });
               entry != _monoToHolder.end()) {
        _monoToHolder.erase(Handle(entry->first));
    }
    _initToHolder.erase(init);
    _dragListeners->unregistered(init);
    const Registered* withThatId = _idToHolder.find(id);
    // The id is given up only if its entry leads to this holder, so that deleting one object
    // cannot unregister another that holds the same id.
    const bool ownsItsId = withThatId && withThatId->holder == holderInit;
    if (ownsItsId) {
        _idToHolder.erase(id);
        _announcedForDestruction.erase(id);
    }
    _objectWasRemoved.Push(init);

    if (const auto* scene = id.as<SceneObjectId>(); scene && ownsItsId) {
        _sceneInits.erase(*scene);
        // Scene objects alone are noted as destroyed; a spawned object just leaves its set of
        // copies.
        _destroyedSceneObjects.insert(*scene);
    } else if (const auto* spawnable = id.as<SpawnableObjectId>()) {
        OrderedSet<InitHandle>& copies = _spawnedInits[spawnable->templateAddress];
        copies.erase(init);
        // An empty set is dropped, so the index holds only templates that have copies. That also
        // clears the set that `[]` makes for an unknown address.
        if (copies.empty()) {
            _spawnedInits.erase(spawnable->templateAddress);
        }
    }
    if (_drawer) {
        _drawer->RemoveItem(init, true);
    }
    // Comes last, so that `WasDestroyed` runs when the object is out of the maps.
    stopRunning(init);
}

void ObjectResolver::DeleteObject(InteractableObjectHolderInit& holderInit) {
    DeleteObject(holderInit.interactableInit());
}

// Also serves objects that never got into the maps, so it relies on none of them. The object
// leaves the culling manager and its update sets before `WasDestroyed` runs, and an exception from
// there is logged so that the caller can finish.
void ObjectResolver::stopRunning(InteractableObjectBaseInit& init) {
    if (_initParameters && _initParameters->objectCullingManager) {
        ObjectCullingManager& culling = *_initParameters->objectCullingManager;
        culling.UnregisterObject(init, ObjectCullingManager::RemoveReason::Unregister);
        culling.runUpdateOns.remove(init);
    }
    try {
        init.WasDestroyed();
    } catch (...) {
        Log::Error(format("Exception while disposing tracker for {}. This is just a safety measure, so it should not "
                          "cause any issues.",
                          init.ToString()),
                   init.getTransform().unsafeGetTransform());
        Log::Exception(std::current_exception());
    }
}

void ObjectResolver::Update() {
    prepareForSaving();
    runEach(initParameters().objectCullingManager->runUpdateOns.runUpdateOn, _updating, [](IUpdatable& object) {
        // Caught for each object, so that one that fails does not cost the others their update.
        try {
            object.Update();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    });
}

void ObjectResolver::prepareForSaving() {
    // Once the location holds a quarter more objects than the blocks were readied for, and not for each new one.
    if (_idToHolder.size() <= _readyForObjects) {
        return;
    }
    // With 100 objects it readies blocks for 125, and the next time comes at 126, for 126 + 31 =
    // 157. The figure does not go down when objects are deleted.
    _readyForObjects = _idToHolder.size() + _idToHolder.size() / 4;
    // Each object keeps its last record until the next save has made another, so that two saves hold blocks at once.
    SharedArenaScope::prepare(_readyForObjects * RECORD_BYTES, 2);
}

void ObjectResolver::FixedUpdate() {
    // Has a buffer of its own, apart from that of `Update`.
    runEach(initParameters().objectCullingManager->runUpdateOns.runFixedUpdateOn, _fixedUpdating,
            [](IFixedUpdatable& object) { object.FixedUpdate(); });
}

// The clean-up of each object runs while the maps are still filled, so that it can look up others,
// and the maps are cleared afterwards. Unlike `DeleteObject`, it announces no removals.
void ObjectResolver::dispose() {
    // A copy, since one object's clean-up may delete another.
    for (const auto& [configuration, holderInit] : std::vector(_monoToHolder.begin(), _monoToHolder.end())) {
        try {
            // The clean-up of an earlier object may have ended this one, so the copied handle is
            // tested at its turn.
            if (holderInit) {
                holderInit->interactableInit().WasDestroyed();
            }
        } catch (...) {
            Log::Error(format("Error disposing game object tracker for {}. Exception: {}", configuration,
                              messageOf(std::current_exception())));
            Log::Exception(std::current_exception());
        }
    }
    _monoToHolder.clear();
    for (const auto& [init, holder] : _initToHolder) {
        // The object may be dead already, so the listeners are given what remains of it.
        if (InteractableObjectBaseInit* object = init.remains()) {
            _dragListeners->unregistered(*object);
        }
    }
    _dragListeners->clear();
    _initToHolder.clear();
    _idToHolder.clear();
    _spawnedInits.clear();
    _sceneInits.clear();
}

void ObjectResolver::onExpire() {
    // The clean-up comes first, as objects were handed the common arguments in `PostLoad` and may
    // still use them until it is done.
    dispose();
    _commonArgs->expire();
}

} // namespace dv::game
