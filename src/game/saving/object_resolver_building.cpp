// How a location's objects are made, restored and post-loaded.

#include "game/saving/object_resolver.h"

#include "engine/loop/waits.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver_creation.h"
#include "game/saving/profiler_counters.h"
#include "game/saving/time_slice.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

using Records = std::unordered_map<IObjectId, SaveDataPtr>;

/// The restoring of one group of objects: each record once, and then the steps that were put off, pass by pass.
class Restoring {
public:
    Restoring(const PostLoadInitCommonArgs& commonArgs, Records idToSaveData)
        : _commonArgs(commonArgs), _idToSaveData(std::make_shared<Records>(std::move(idToSaveData))) {}

    // Hands the object its record, together with a lookup of other records and the list on which
    // it can put off what cannot be done yet. An exception, also one from an empty `init`, is
    // logged and goes no further, so that the rest of the group is still restored.
    void SetupStateForSingleItem(ObjectResolver::InitHandle init, const ISaveData& saveData) {
        // The lookup holds its own share of the records, so a deferred step that keeps a copy of
        // it can still look things up later. An id with no record gives null.
        const SaveDataLookup getSaveData = [records = _idToSaveData](const IObjectId& id) {
            const auto found = records->find(id);
            return found == records->end() ? nullptr : found->second;
        };
        try {
            saveData.restore({*init, *_commonArgs, getSaveData, _deferred});
        } catch (...) {
            Log::Error(format("Exception while setting save state to `{}`.", saveData.GetLocation().GetObjectId()),
                       init ? &init->transform() : nullptr);
            Log::Exception(std::current_exception());
        }
    }

    /// Tries the next deferred step. False when there is none left to try.
    bool runNextAction() {
        if (_pass == 0 && actionsLeft() > 0) {
            Log::Info(format("{}: There are {} actions left to be executed.", TITLE, actionsLeft()));
        }
        // The first call comes here with `_pass` at 0 and an empty `_done`, which merely opens
        // pass 1. Later a pass ends when `_next` has reached the end of the list. With three steps
        // of which the second fails, `_done` is {0, 2}, both are taken out, and pass 2 starts with
        // one step left.
        if (_pass == 0 || _next == _deferred.GetActionsForNextIteration().size()) {
            // Taken out together and not as they succeed, since `_next` and `_done` are places in
            // the list and would point at other steps if it shrank during a pass.
            _deferred.RemoveAt(_done);
            _done.clear();
            ++_pass;
            _next = 0;
        }
        // The check comes before the step is tried, so passes 1 to 9 run and whatever remains on
        // reaching pass 10 is reported and given up. When nothing is left the list is empty too,
        // and the loop logs nothing.
        if (actionsLeft() == 0 || _pass == GIVE_UP_PASS) {
            for (const auto& action : _deferred.GetActionsForNextIteration()) {
                Log::Error(format("{}: Failed to apply save data after {} iterations: {}", TITLE, _pass, action.error),
                           action.context);
            }
            return false;
        }
        // A copy, since the step may add to the list. Those done are taken out when the pass ends.
        if (tryAction(SetStateFromSaveResult::Action(_deferred.GetActionsForNextIteration()[_next]))) {
            _done.push_back(_next);
        }
        // Moves on after a failure as well: the failed step waits for the next pass, when the
        // steps after it may have made it possible.
        ++_next;
        return true;
    }

    std::string progress(int milliseconds) const {
        return format("{}: iteration={}, left={}, took {}ms.", TITLE, _pass, actionsLeft(), milliseconds);
    }

private:
    static constexpr auto TITLE = "ObjectResolver.SetupStates.actionsForNextIteration";
    static constexpr int GIVE_UP_PASS = 10;

    // The steps done in this pass are still in the list, hence the subtraction. `_done` holds
    // places within that list, so the result cannot drop below zero.
    std::size_t actionsLeft() const { return _deferred.GetActionsForNextIteration().size() - _done.size(); }

    bool tryAction(const SetStateFromSaveResult::Action& action) const {
        try {
            // The step gets the number of the pass, from 1 up, and answers whether it is done.
            return action.retry(_pass);
        } catch (...) {
            Log::Error("ObjectResolver.SetupStates.GetActionsForNextIteration(): Exception while retrying action: " +
                           action.error + ".",
                       action.context);
            Log::Exception(std::current_exception());
            // A step that throws counts as not done and is tried again in the next pass.
            return false;
        }
    }

    CommonArgs _commonArgs;
    /// Shared with the lookups, which deferred steps copy.
    std::shared_ptr<const Records> _idToSaveData;
    SetStateFromSaveResult _deferred;
    /// The places of the steps done in this pass, in rising order.
    std::vector<std::size_t> _done;
    int _pass = 0;
    std::size_t _next = 0;
};

} // namespace

// The working state of one `Create`. `createSavedObjects` has to run first: it fills
// `_savedObjects`, which `SetupStatesAsync` restores, and `_failedCopies`, which
// `CollectNewNestedObjects` consults. Restoring comes last, when every object that a record may
// refer to has been registered.
class ObjectResolver::Builder {
public:
    // Keeps references to both, so they must outlive the builder and the tasks it starts. In
    // `Create` all of them live in the same coroutine.
    Builder(ObjectResolver& resolver, const CreateArgs& args) : _resolver(resolver), _args(args) {}

    Task<> createSavedObjects() {
        const LogTimeScope scope("ObjectResolver.Create: all new InteractableObjectHolder.Init", true);
        const auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::createInits);
        co_await createAll(_args.spawnResults.dynamicObjects.spawnedObjects, "dynamic");
        co_await createAll(_args.spawnResults.staticObjects.staticObjects, "static");
    }

    void CollectUnsavedStaticObjects() {
        for (const auto& holder : _args.sceneHolders) {
            // An object with a record has been dealt with, even if its creation failed or the
            // record says that it is destroyed. Without this check such an object would come back
            // here as a new one.
            if (_args.spawnResults.staticObjects.staticObjects.contains(holder)) {
                continue;
            }
            if (holder->addressType() == ObjectIdType::StaticObjectId) {
                createUnsaved(*holder, SceneLocation{holder->sceneObjectId()});
            } else {
                Log::Error(format("{} should have a scene location, but had: {} ", DebugPath(holder->transform()),
                                  holder->GetSource()),
                           holder);
            }
        }
    }

    void CollectNewNestedObjects() {
        const auto& dynamics = _args.spawnResults.dynamicObjects;
        // These are nested objects that the spawning found and the save has no record of. Those of
        // a failed copy are passed over, because their parent's scene object has been destroyed.
        for (const auto& [holder, location] : dynamics.newNestedObjectsFound) {
            if (!dynamics.spawnedObjects.contains(holder) &&
                !_failedCopies.contains(location.nestedId.parentInstanceId)) {
                createUnsaved(*holder, location);
            }
        }
    }

    /// Notes the spawned objects that are missing, whatever the reason, together with their nested objects.
    void noteUnbuiltCopies() {
        // Goes by what is in the registry, so it must run after all creation. It takes two walks,
        // since a nested record may stand before its parent's: if the copy with instance id 7 is
        // missing, the first walk notes 7, and the second finds the records whose parent is 7
        // wherever they are.
        const std::vector<SaveDataPtr> records = _resolver._loadedFiles->all();
        std::unordered_set<SpawnableInstanceId> missing;
        for (const SaveDataPtr& record : records) {
            const IObjectId& id = record->GetLocation().GetObjectId();
            if (const auto* spawnable = id.as<SpawnableObjectId>(); spawnable && !_resolver._idToHolder.contains(id)) {
                missing.insert(spawnable->instanceId);
                _resolver._unbuilt.insert(id);
            }
        }
        for (const SaveDataPtr& record : records) {
            const IObjectId& id = record->GetLocation().GetObjectId();
            if (const auto* nested = id.as<NestedObjectId>(); nested && missing.contains(nested->parentInstanceId)) {
                _resolver._unbuilt.insert(id);
            }
        }
    }

    Task<> SetupStatesAsync() {
        const LogTimeScope scope("ObjectResolver.SetupStatesAsync (with breaks)", true);
        const auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::setupStatesAsync);
        // The lookup covers the whole registry, including objects that had no record in the save,
        // as `createUnsaved` has given them one. Those can be looked up but are not restored
        // themselves.
        Restoring restoring(_resolver.commonArgs(), _resolver.lastRecords());
        TimeSlice slice;
        for (std::size_t index = 0; index < _savedObjects.size(); ++index) {
            restoring.SetupStateForSingleItem(_savedObjects[index].first, *_savedObjects[index].second);
            if (slice.isOver()) {
                co_await slice.giveFrameBack(format("SetupStatesAsync: Processed {} / {}, took {}ms.", index,
                                                    _savedObjects.size(), slice.milliseconds()));
            }
        }
        // Starts after each saved object has had its first turn, as a deferred step may depend on
        // an object that comes later in the list.
        while (restoring.runNextAction()) {
            if (slice.isOver()) {
                co_await slice.giveFrameBack(restoring.progress(slice.milliseconds()));
            }
        }
    }

private:
    // The label is taken by value so that the coroutine has its own copy across the waits.
    // `records` is a reference and must stay alive until the task ends.
    Task<> createAll(const SaveLoader::HolderRecords& records, std::string label) {
        for (const auto& [holder, record] : records) {
            createSaved(holder, record, label);
            ++_handledCount;
            if (_slice.isOver()) {
                co_await _slice.giveFrameBack(format(
                    "ObjectResolver.Create: all {} new InteractableObjectHolder.Init: Processed {} / {}, took {}ms.",
                    label, _handledCount, records.size(), _slice.milliseconds()));
            }
        }
    }

    void createSaved(Handle<InteractableObjectHolder> holder, const SaveDataPtr& record, const std::string& label) {
        const IObjectLocation& location = record->GetLocation();
        const IObjectId& id = location.GetObjectId();
        // The copy's scene object went as a whole when it failed. This relies on the copy's record
        // having been handled before those of its nested objects. `noteUnbuiltCopies` later notes
        // their ids, so nothing is noted here.
        if (const auto* nested = id.as<NestedObjectId>(); nested && _failedCopies.contains(nested->parentInstanceId)) {
            return;
        }
        // Comes before `create`, so that a destroyed object never enters the registry.
        if (record->GetDataType() == SaveDataType::DestroyedSceneObject) {
            destroyAgain(*holder, id);
            return;
        }
        try {
            const auto specialLocation = record->GetObjectWorldPosition().FlatMap(&ItemPositionSaveData::ToRuntime);
            InteractableObjectHolderInit& holderInit = create(*holder, location, specialLocation);
            // Queued for restoring, which waits until all objects exist. The record is also kept
            // in the registry, for the lookups and as what a save falls back on if the object
            // cannot make a new one.
            _savedObjects.emplace_back(holderInit.interactableInit(), record);
            _resolver.keepLoadedRecord(id, record);
        } catch (...) {
            Log::Error(format("Error creating {} InteractableObjectHolder.Init for {} at {}. "
                              "This object will be skipped in loading. Exception: {}",
                              label, holder, location, messageOf(std::current_exception())),
                       holder);
            Log::Exception(std::current_exception());
            // The record is passed on by every save, so that a failure to build the object does
            // not lose it.
            _resolver._unbuilt.insert(id);
            // A spawned copy is removed from the scene, and its id makes the walk skip its nested
            // objects. Any other object that fails keeps its scene object, without being
            // registered.
            if (const auto* spawnable = id.as<SpawnableObjectId>()) {
                _failedCopies.insert(spawnable->instanceId);
                DestroySafeSceneObject(holder);
            }
        }
    }

    /// An object that the player has done away with, which the scene or its template brought back. What lies within
    /// it and is not gone itself is kept, in its place.
    void destroyAgain(InteractableObjectHolder& holder, const IObjectId& id) {
        if (const auto* scene = id.as<SceneObjectId>()) {
            _resolver._destroyedSceneObjects.insert(*scene);
        }
        SceneObject& gone = holder.sceneObject();
        for (auto* inside : gone.componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
            // Checked anew for each holder, as an earlier move may have taken it out already. If A
            // lies in the destroyed object and B in A, then once A has been moved B is outside as
            // well, and stays under A.
            if (inside != &holder && inside->sceneObject().isWithin(gone)) {
                inside->transform().setParent(gone.transform().parent());
            }
        }
        // Last, since it would take along whatever still lies within.
        gone.destroy();
    }

    void createUnsaved(InteractableObjectHolder& holder, const IObjectLocation& location) {
        // The record is made before anything is restored, so it shows the object as it was
        // created. Other objects can look it up while they are restored.
        _resolver.keepLoadedRecord(location.GetObjectId(), create(holder, location, None).CreateSaveData());
    }

    InteractableObjectHolderInit& create(InteractableObjectHolder& holder, const IObjectLocation& location,
                                         const Option<ItemPositionRuntime>& specialLocation) {
        const InteractableObjectInitParameters& parameters = _resolver.initParameters();
        InteractableObjectHolderInit& holderInit =
            holder.createInit(location, parameters, specialLocation, parameters.mainGameTracker);
        // Must come before `enter`, after which the id would be found every time. A duplicate is
        // logged and still entered.
        if (_resolver._idToHolder.contains(location.GetObjectId())) {
            Log::Error(format("More than one object has the id `{}`. Only the first is found by it, and saved.",
                              location.GetObjectId()),
                       &holder);
        }
        _resolver.enter(holderInit);
        _resolver.enterBySource(holderInit.interactableInit());
        return holderInit;
    }

    ObjectResolver& _resolver;
    const CreateArgs& _args;
    SavedObjects _savedObjects;
    /// Their nested objects are left out with them.
    std::unordered_set<SpawnableInstanceId> _failedCopies;
    // Shared by the dynamic and the static walk, so the second goes on with the time the first has
    // left.
    TimeSlice _slice;
    int _handledCount = 0;
};

// `args` is taken by value and so lives in the coroutine for as long as the builder refers to it.
Task<Owned<ObjectResolver>> ObjectResolver::Create(CreateArgs args) {
    Owned<ObjectResolver> resolver = makeOwned<ObjectResolver>(args);
    Builder builder(*resolver, args);
    co_await builder.createSavedObjects();
    co_await CommonAwaitForHelpingAnrs();
    builder.CollectUnsavedStaticObjects();
    builder.CollectNewNestedObjects();
    builder.noteUnbuiltCopies();

    // The tracker may outlast the registry, so it gets a handle, which is checked before use, and
    // no ownership.
    args.initParameters->mainGameTracker.Track([handle = resolver.handle()] {
        if (handle) {
            handle->dispose();
        }
    });
    // Has to come before the restoring, which hands these arguments to each object.
    if (args.fillCommonArgs) {
        args.fillCommonArgs(*resolver->_commonArgs);
    }
    args.postLoadCommonArgsPromise.TryComplete(resolver->_commonArgs);

    co_await builder.SetupStatesAsync();
    co_await CommonAwaitForHelpingAnrs();
    co_return std::move(resolver);
}

Task<> ObjectResolver::PostLoad() {
    const auto keys = _initToHolder | std::views::keys;
    // A copy of the keys, because a post-load may add or remove objects, and so may other code
    // while a frame is given back. Objects that enter after this point are not visited here.
    const std::vector<InitHandle> inits(keys.begin(), keys.end());
    TimeSlice slice;
    for (std::size_t index = 0; index < inits.size(); ++index) {
        try {
            // An earlier object's post-load may have destroyed it.
            if (inits[index] && !inits[index]->wasDestroyed()) {
                inits[index]->PostLoad(commonArgs());
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        if (slice.isOver()) {
            co_await slice.giveFrameBack(
                format("PostLoad: Processed {} / {}, took {}ms.", index, inits.size(), slice.milliseconds()));
        }
    }
}

Task<> ObjectResolver::CommonAwaitForHelpingAnrs() {
    return nextFrame();
}

void ObjectResolver::SetupStates(const PostLoadInitCommonArgs& commonArgs, const SavedObjects& savedObjects) {
    // Keyed by the id of the object and not by the one written in its record, so a record made
    // under another id is found under that of the object it now restores. The map is complete
    // before the first restore, so a duplicate throws while the group is still untouched.
    Records idToSaveData;
    for (const auto& [init, record] : savedObjects) {
        if (!idToSaveData.emplace(init->objectId(), record).second) {
            throw std::invalid_argument(format("The group has more than one record of `{}`.", init->objectId()));
        }
    }
    Restoring restoring(commonArgs, std::move(idToSaveData));
    for (const auto& [init, record] : savedObjects) {
        restoring.SetupStateForSingleItem(init, *record);
    }
    // Runs without a break, so all passes finish before the caller goes on.
    while (restoring.runNextAction()) {
    }
}

} // namespace dv::game
