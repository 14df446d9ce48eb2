#pragma once

#include "core/values/either.h"
#include "game/saving/save_file.h"

namespace dv::game {

class ILoadingScreen;

/// Pairs the records of a save with scene objects, which it instantiates for those that were spawned. The registry
/// builds the runtime objects afterwards. A left is the text of an exception.
namespace SaveLoader {

/// Copies wait in a grid out here until their records are applied.
constexpr float START_POS_FOR_SPAWNED_OBJECTS = 10000;

using HolderRecords = OrderedMap<Handle<InteractableObjectHolder>, SaveDataPtr>;

struct LoadAndSpawnDynamicSavedObjectsResult {
    /// Each copy, followed by those of its nested objects that have a record.
    HolderRecords spawnedObjects;
    OrderedMap<Handle<InteractableObjectHolder>, NestedObjectLocation> newNestedObjectsFound;

    /// Destroys the copies, when the load is given up.
    void discard() const;
};

struct LoadSavedSceneObjectsResult {
    HolderRecords staticObjects;
};

struct LoadStaticsAndDynamicObjectsResult {
    LoadSavedSceneObjectsResult staticObjects;
    LoadAndSpawnDynamicSavedObjectsResult dynamicObjects;
    /// What they were loaded from. The registry writes back the records that came to no object.
    SaveFiles saveFiles;
};

struct LoadAndSpawnDynamicSavedObjectsResults {
    SaveFiles saveFiles;
    std::shared_ptr<PartitionedSaveFiles> partitionedSaveFiles;
    Either<std::string, LoadAndSpawnDynamicSavedObjectsResult> loadAndSpawnSavedObjectsResult;
};

/// What both steps of one load work on.
struct Load {
    SaveFiles saveFiles;
    std::shared_ptr<PartitionedSaveFiles> partitionedSaveFiles;
    /// May be empty.
    Handle<ILoadingScreen> loadingScreen;
    /// A failure then destroys the objects that were paired so far.
    bool allowToFail = true;
};

/// Copies go under the inactive `disabledSceneObject`, so that they do not wake yet. Animated ones have to, and become
/// root objects of its scene.
Task<Either<std::string, LoadAndSpawnDynamicSavedObjectsResult>>
LoadAndSpawnSavedObjects(Load load, Handle<IBundleCache> bundleCache, std::vector<std::string> bundlesToLoad,
                         Handle<SceneObject> disabledSceneObject);

/// A record whose object is no longer in the scene is dropped.
Task<Either<std::string, LoadSavedSceneObjectsResult>>
FilterSceneObjectsSaveDatas(Load load, std::vector<Handle<InteractableObjectHolder>> sceneHolders);

} // namespace SaveLoader
} // namespace dv::game
