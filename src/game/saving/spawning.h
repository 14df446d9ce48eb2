#pragma once

#include "engine/tween/tween.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"

#include <source_location>

/// How objects come into a running location and leave it.
///
///     Spawning::Spawn(position, {"food/apple"}, commonArgs, {.fall = true});
///     Spawning::Destroy(owner(), *commonArgs.resolver, Spawning::DeletePurpose::Destroy);
namespace dv::game::Spawning {

using DestroyMode = game::DestroyMode;
using Inits = std::vector<Handle<InteractableObjectBaseInit>>;

/// The key that blocks an object that is about to be destroyed.
constexpr auto DISABLE_TAG = "deletion";

/// How a new object falls, and one whose support is destroyed.
inline const FallOptions FALL_ANYWAY{.fallIfNoDraggable = true, .ignoreCharacterSelection = true};

/// The location switches it off when the player leaves.
bool allowSpawning();
void setAllowSpawning(bool allow);

struct SpawnOptions {
    ObjectResolver::CustomPostLoad customPostLoadWithNested;
    /// Without one, the object gets a fresh id.
    Option<SpawnableLocation> locationOverride;
    bool fall = false;
};

/// Empty, after a log, when nothing was spawned.
Handle<InteractableObjectHolderInit> Spawn(Vector3 worldPosition, const TemplateAddress& address,
                                           const PostLoadInitCommonArgs& commonArgs, const SpawnOptions& options = {});
/// A copy that is only to be looked at: neither registered nor post-loaded.
Handle<InteractableObjectHolderInit>
SpawnWithoutAddingToResolver(Vector3 worldPosition, const TemplateAddress& address, Transform* parent,
                             const InteractableObjectInitParameters& initParameters, const IBundleCache& bundleCache);

// Groups of records

/// The same group with other ids, so that it can live beside the first. Scene objects keep theirs, with an error,
/// unless there is a generator for them.
std::vector<SaveDataPtr>
GenerateNewIds(std::span<const SaveDataPtr> saveDatas,
               const std::function<SpawnableObjectId(const TemplateAddress&)>& customSpawnableGenerator = {},
               const std::function<SceneObjectId(const SceneObjectId&)>& sceneIdGenerator = {});

/// Spawns or finds the object of each record, restores them all, then post-loads them all. Gives the scene objects,
/// then each copy after its nested objects.
Inits SpawnObjectsFromSavedStates(std::span<const SaveDataPtr> datasArray, Vector3 worldPosition,
                                  const PostLoadInitCommonArgs& commonArgs, const ObjectIdMapper& idMapper = {});

/// Shows a group inside the user interface in place of the world.
struct UiSettings {
    Handle<Transform> parent;
    bool disableCollidersAndTriggerForwarders = false;
};

struct GroupOptions {
    Option<UiSettings> uiSettingsOpt;
    bool generateNewIds = false;
    bool fall = false;
};

struct SpawnedGroup {
    /// The object of the first record, if that could be spawned.
    Handle<InteractableObjectBaseInit> main;
    /// Removes the group.
    Disposable disposable;
};

Option<SpawnedGroup> SpawnObjectWithSnappedObjects(std::span<const SaveDataPtr> saveDatas, Vector3 worldPosition,
                                                   const PostLoadInitCommonArgs& commonArgs,
                                                   const GroupOptions& options = {});

// Destroying

/// Why an object is removed, and so which permission it must give.
enum class DeletePurpose { Trashcan = 0, Destroy = 1, ForceDestroy = 2 };

/// Shrinks the object and then destroys it, with whatever is on it and may go too. The rest falls off at once.
/// Gives the tween; None when the object refuses, which is logged, or when `duration` is 0 and it is gone already.
Option<Tween> Destroy(InteractableObjectBaseInit& baseInit, ObjectResolver& resolver, DeletePurpose purpose,
                      float duration = 0.25f, float destroyScale = 0,
                      const std::source_location& caller = std::source_location::current());

/// Takes the object off whatever it is on, lets fall what may not go with it, and gives what may.
Inits CollectAllDestructibleChildrenAndUnsnapNonDestructibleChildren(InteractableObjectBaseInit& init,
                                                                     DeletePurpose purpose);

/// Drops all that the object carries, and destroys it at once in a puff.
void UnsnapEverythingAndDestroy(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                                DeletePurpose purpose, bool playTypicalParticle = true);

} // namespace dv::game::Spawning
