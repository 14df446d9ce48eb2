/*
 * Builds pairs of holder and record in two coroutines, each with a Pairing of its own. For spawned
 * objects the templates are loaded first, then each template group is cloned and its copies are
 * paired along with their nested holders. Objects that belong to the scene are looked up by id
 * instead, and nothing is made for them. Both coroutines count their progress in the shared
 * PartitionedSaveFiles, and turn what is thrown on the way into the text they return.
 */
#include "game/saving/save_loader.h"

#include "core/collections/matching.h"
#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/world_skeleton.h"
#include "game/location/loading_screen.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/saving/time_slice.h"
#include "kit/transforms/hierarchy.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game::SaveLoader {
namespace {

using Holder = InteractableObjectHolder;
using Templates = OrderedMap<TemplateAddress, Handle<Holder>>;

constexpr float GRID_STEP = 5;

/// The pairs of one step of a load, as they are found.
class Pairing {
public:
    // The count is read from `_load`, as the parameter is already moved from by then. So `_load`
    // must stay declared before `_totalCount`: members are initialised in that order.
    explicit Pairing(Load load) : _load(std::move(load)), _totalCount(_load.saveFiles.all().size()) {}

    PartitionedSaveFiles& partition() const { return *_load.partitionedSaveFiles; }
    const HolderRecords& pairs() const { return _pairs; }

    // The first record of a holder wins. A second one ends the load with an exception when
    // `allowToFail` is set, and is otherwise logged and ignored.
    void add(Handle<Holder> holder, const SaveDataPtr& record) {
        const SaveDataPtr* old = _pairs.find(holder);
        if (!old) {
            _pairs.set(holder, record);
        } else if (_load.allowToFail) {
            throw std::runtime_error(format("`{}` has more than one record.", holder));
        } else {
            Log::Error(format("Duplicate key `{}` in ToDictionarySafe, already: `{}` new: `{}`. Ignoring.",
                              ToString(holder), ToString(*old), ToString(record)));
        }
    }

    // The count is kept in the partition, so that Pairings over the same partition go on with one
    // count. It moves by one for a whole template group, however many copies that has.
    void advanceProgress() const {
        ++partition().spawnedCount;
        if (_load.loadingScreen) {
            _load.loadingScreen->SetSpawnProgress(partition().spawnedCount, static_cast<std::uint32_t>(_totalCount));
        }
    }

    Task<> finish() const {
        if (_load.loadingScreen) {
            _load.loadingScreen->SetGoalProgress(0.99f);
        }
        return ObjectResolver::CommonAwaitForHelpingAnrs();
    }

    /// From the handler of the failure. Gives its text.
    std::string giveUp(std::span<const Handle<Holder>> unpaired = {}) const {
        // A copy may be both in `_pairs` and in `unpaired`, and nested holders follow the copy
        // that contains them, so DestroySafeSceneObject has to cope with handles whose object is
        // already gone.
        if (_load.allowToFail) {
            std::ranges::for_each(_pairs | std::views::keys, DestroySafeSceneObject);
            std::ranges::for_each(unpaired, DestroySafeSceneObject);
        }
        return messageOf(std::current_exception());
    }

private:
    Load _load;
    std::size_t _totalCount;
    HolderRecords _pairs;
};

// An address that yields nothing is left out of the result, and instantiateGroups logs it later.
// The partition is held by reference across the pauses, so it has to outlive the task and keep its
// groups unchanged meanwhile.
Task<Templates> loadTemplates(const PartitionedSaveFiles& partition, Handle<IBundleCache> bundleCache,
                              std::size_t bundleCount) {
    const std::size_t groupCount = partition.allDynamicsGrouped.size();
    const LogTimeScope scope(format("LoadAndSpawnSavedObjects.LocalBundles Load<InteractableObjectHolder> "
                                    "count={} objs={} (with breaks)",
                                    bundleCount, groupCount),
                             true);
    Templates templates;
    TimeSlice slice;
    std::size_t group = 0;
    for (const TemplateAddress& address : partition.allDynamicsGrouped | std::views::keys) {
        if (const Handle<Holder> original = bundleCache->Load<Holder>(address)) {
            templates.set(address, original);
        }
        if (slice.isOver()) {
            co_await slice.giveFrameBack(format("bundleCache.Load: Processed {} / {}, took {}ms so far.", group,
                                                groupCount, slice.milliseconds()));
        }
        ++group;
    }
    co_return templates;
}

bool isAnimated(const SceneObject& original) {
    return original.componentInChildren<Animator>(Inactive::Include) ||
           original.componentInChildren<WorldSkeleton>(Inactive::Include);
}

Holder& makeCopy(const Holder& original, const TemplateAddress& address, Vector3 position, SceneObject& disabledParent,
                 bool mustWake) {
    Owned<SceneObject> copy = cloneDetached(original.sceneObject());
    Holder& holder = copy->requireComponent<Holder>();
    holder.setResourceAddress(address);
    copy->transform().setLocalRotation({});
    if (mustWake) {
        // Without a parent, the local position is the world position. It is set before the scene
        // adopts the copy, so that the copy wakes at its place in the grid.
        copy->transform().setLocalPosition(position);
        disabledParent.scene()->adopt(std::move(copy));
    } else {
        // Adopted first here, because the world position depends on the transform of the parent.
        disabledParent.adopt(std::move(copy)).transform().setPosition(position);
    }
    return holder;
}

void pairCopy(Pairing& pairing, Holder& copy, const SaveDataPtr& record) {
    copy.SetupDebug();
    pairing.add(copy, record);

    std::vector<Holder*> holders = copy.sceneObject().componentsInChildren<Holder>(Inactive::Include);
    // The search also finds the copy itself, which is paired already. Holders that are not
    // addressed as nested objects have no nested id to match by.
    std::erase_if(holders, [&](Holder* holder) {
        return holder == &copy || holder->addressType() != ObjectIdType::NestedObjectId;
    });
    const SpawnableInstanceId& instance = record->GetLocation().GetObjectId().as<SpawnableObjectId>()->instanceId;
    const std::vector<SaveDataPtr>* records = pairing.partition().allNestedGrouped.find(instance);
    const auto idOf = [](const SaveDataPtr& nested) {
        return *nested->GetLocation().GetObjectId().as<NestedObjectId>();
    };

    const auto logRecordWithoutHolder = [&](const SaveDataPtr& nested) {
        std::string names;
        for (const Holder* holder : holders) {
            names += format("{}{}=>{}", names.empty() ? "" : ",", holder->sceneObject().name(), holder->nestedId());
        }
        Log::Error(format("Save file contains nested object `{}`, but real InteractableObjectHolder was not found.\n"
                          "All InteractableObjectHolders: [{}]\nparent={}=>{}",
                          idOf(nested), names, copy.sceneObject().name(), record->GetLocation()),
                   &copy);
    };
    // Matches by nested id. With holders 1 and 2 and records 2 and 3, holder 2 is paired, holder 1
    // is noted as newly found and record 3 is logged. Without records for the instance, all the
    // nested holders count as newly found.
    MatchWith(
        holders, records ? std::span(*records) : std::span<const SaveDataPtr>(), &Holder::nestedId,
        [&](const SaveDataPtr& nested) { return idOf(nested).nestedId; },
        [&](Holder* holder, const SaveDataPtr& nested) { pairing.add(holder, nested); },
        [&](Holder* holder) {
            pairing.partition().newNestedObjectsFound.set(holder, {{holder->nestedId(), instance}});
        },
        logRecordWithoutHolder);
}

/// `copies` holds those of the group at hand.
Task<> instantiateGroups(Pairing& pairing, const Templates& templates, Handle<SceneObject> disabledSceneObject,
                         std::vector<Handle<Holder>>& copies) {
    const auto& groups = pairing.partition().allDynamicsGrouped;
    std::size_t itemCount = 0;
    for (const auto& records : groups | std::views::values) {
        itemCount += records.size();
    }
    const LogTimeScope scope(format("LoadAndSpawnSavedObjects.instantiating groups {}, items={} "
                                    "allDynamicTemplatesLoaded={} (with breaks)",
                                    groups.size(), itemCount, templates.size()),
                             true);
    TimeSlice slice;
    std::size_t group = 0;
    // Gives a task to await: that of the time slice when the time is up, else an empty one, so
    // that the loop goes on.
    const auto breakIfDue = [&] {
        return slice.isOver() ? slice.giveFrameBack(format("---Instantiate: Processed {} / {}, took {}ms.", group,
                                                           groups.size(), slice.milliseconds()))
                              : Task<>();
    };
    for (const auto& [address, records] : groups) {
        // The earlier copies have all been through pairCopy by now, so a failure from here on
        // finds them in the pairs.
        copies.clear();
        if (const Handle<Holder>* original = templates.find(address)) {
            const bool mustWake = isAnimated((*original)->sceneObject());
            // The whole group is cloned without a pause. A copy is listed as soon as it is made,
            // so that giveUp also reaches those that have no pair yet.
            for (std::size_t row = 0; row < records.size(); ++row) {
                // The column is the progress count, which stays the same within a group. With a
                // count of 3 and row 2, the copy stands at x = 10000 + 5 * 3 = 10015 and y = 10000
                // + 5 * 2 = 10010.
                const Vector2 cell(static_cast<float>(pairing.partition().spawnedCount), static_cast<float>(row));
                const Vector3 position(START_POS_FOR_SPAWNED_OBJECTS + GRID_STEP * cell, 0);
                copies.push_back(makeCopy(**original, address, position, *disabledSceneObject, mustWake));
            }
            for (std::size_t row = 0; row < records.size(); ++row) {
                pairCopy(pairing, *copies[row], records[row]);
                co_await breakIfDue();
            }
        } else {
            Log::Error(format("Failed loading asset from address: `{}` .", address));
        }
        // Comes after the cloning, as it also moves the next group to a column of its own.
        pairing.advanceProgress();
        co_await breakIfDue();
        ++group;
    }
}

// Holders with the same id stay together in the order in which they came. A group is made only to
// receive a holder, so its front can be taken unchecked.
OrderedMap<SceneObjectId, std::vector<Handle<Holder>>> bySceneId(std::span<const Handle<Holder>> sceneHolders) {
    OrderedMap<SceneObjectId, std::vector<Handle<Holder>>> groups;
    for (const Handle<Holder>& holder : sceneHolders) {
        if (holder->addressType() == ObjectIdType::StaticObjectId) {
            groups[holder->sceneObjectId()].push_back(holder);
        }
    }
    for (const auto& [id, holders] : groups) {
        if (holders.size() > 1) {
            std::string paths;
            for (const Handle<Holder>& holder : holders) {
                paths += "\n   " + DebugPath(holder->transform());
            }
            Log::Error(format("Multiple static objects with the same id: `{}`:{}.", id, paths));
        }
    }
    return groups;
}

} // namespace

void LoadAndSpawnDynamicSavedObjectsResult::discard() const {
    std::ranges::for_each(spawnedObjects | std::views::keys, DestroySafeSceneObject);
}

Task<Either<std::string, LoadAndSpawnDynamicSavedObjectsResult>>
LoadAndSpawnSavedObjects(Load load, Handle<IBundleCache> bundleCache, std::vector<std::string> bundlesToLoad,
                         Handle<SceneObject> disabledSceneObject) {
    // Stands outside the try block together with `copies`, because the handler needs both to clean
    // up.
    Pairing pairing(std::move(load));
    std::vector<Handle<Holder>> copies;
    try {
        const Templates templates = co_await loadTemplates(pairing.partition(), bundleCache, bundlesToLoad.size());
        co_await instantiateGroups(pairing, templates, disabledSceneObject, copies);
        co_await pairing.finish();
        co_return LoadAndSpawnDynamicSavedObjectsResult{pairing.pairs(), pairing.partition().newNestedObjectsFound};
    } catch (...) {
        co_return pairing.giveUp(copies);
    }
}

Task<Either<std::string, LoadSavedSceneObjectsResult>>
FilterSceneObjectsSaveDatas(Load load, std::vector<Handle<InteractableObjectHolder>> sceneHolders) {
    const LogTimeScope scope("FilterSceneObjectsSaveDatas (with breaks)", true);
    Pairing pairing(std::move(load));
    try {
        const auto holders = bySceneId(sceneHolders);
        // A record without a holder still advances the progress. Where several holders share the
        // id, the first takes the record and the others stay without.
        for (const auto& [id, record] : pairing.partition().statics) {
            if (const auto* withThatId = holders.find(id)) {
                pairing.add(withThatId->front(), record);
            }
            pairing.advanceProgress();
        }
        co_await pairing.finish();
        co_return LoadSavedSceneObjectsResult{pairing.pairs()};
    } catch (...) {
        co_return pairing.giveUp();
    }
}

} // namespace dv::game::SaveLoader
