#pragma once

#include "core/async/task.h"
#include "core/async/task_scope.h"
#include "core/collections/ordered_map.h"
#include "core/collections/ordered_set.h"
#include "core/objects/owned.h"
#include "core/reactive/subject.h"
#include "game/objects/drag_listeners.h"
#include "game/saving/save_data.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

namespace dv::engine {
class Scene;
}

namespace dv::game {

class IFixedUpdatable;
class IUpdatable;
struct SaveFiles;

/// What the registry needs of the drawer.
class IObjectDrawer {
public:
    struct Item {
        Handle<InteractableObjectBaseInit> init;
        /// The items of any other tab, such as the character editor's, are saved nowhere.
        bool isInRegularTab = true;
    };

    virtual ~IObjectDrawer() = default;

    /// With everything that rides on the items.
    virtual std::vector<Item> AllItemsInside() const = 0;
    virtual bool RemoveItem(InteractableObjectBaseInit& init, bool isImmediately) = 0;
    /// Takes out the item that the object rides on, and gives the step that puts it back.
    virtual std::function<void()> RemoveRootItem(InteractableObjectBaseInit& nestedItem) = 0;
    virtual Option<std::string> analyticsNameOf(const TabId& tabId) const = 0;
};

/// What the registry needs of the transporter's runtime object.
class IObjectTransporter {
public:
    virtual ~IObjectTransporter() = default;

    /// The objects whose records go into the file that all locations share.
    virtual std::vector<IObjectLocation> AllItemsInside() const = 0;
};

/// The registry of a location: it builds the objects from the save, knows each of them by configuration and by id, runs
/// their updates, and turns them into the next save. Objects are added and removed through `Spawning`.
///
/// A lookup gives an empty handle for an object that is not registered.
class ObjectResolver final : public Object, public TaskOwner {
public:
    using InitHandle = Handle<InteractableObjectBaseInit>;
    using HolderInitHandle = Handle<InteractableObjectHolderInit>;
    /// Takes the place of the post-load step. It gets the nested objects, then the spawned one.
    using CustomPostLoad = std::function<void(std::span<const InitHandle>)>;
    using SavedObjects = std::vector<std::pair<InitHandle, SaveDataPtr>>;
    /// An object by its id, and what it was last loaded or saved as, in case its next record cannot be made. The
    /// record stays as long as the entry, also when the object dies before it is deleted.
    struct Registered {
        HolderInitHandle holder;
        /// The holder's runtime object, which makes the record: the holder only passes the call on.
        InitHandle init;
        SaveDataPtr lastRecord;
    };

    /// What the registry is built from (object_resolver_creation.h).
    struct CreateArgs;

    // Building the location, which is the active scene. Long loops give a frame back now and then.

    /// Makes and restores every object. One with a record that fails is logged and left out.
    static Task<Owned<ObjectResolver>> Create(CreateArgs args);
    /// For the caller of `Create`, afterwards.
    Task<> PostLoad();
    static Task<> CommonAwaitForHelpingAnrs();
    /// Restores a group of objects in one go. Their records are all that they can look up.
    static void SetupStates(const PostLoadInitCommonArgs& commonArgs, const SavedObjects& savedObjects);

    /// For `Create`.
    explicit ObjectResolver(const CreateArgs& args);

    const PostLoadInitCommonArgs& commonArgs() const { return *_commonArgs; }
    IBundleCache& bundleCache() const;
    /// Empty when the location has none.
    const Handle<IObjectDrawer>& drawer() const { return _drawer; }
    /// That of the location's scene.
    TaskScope* taskScope() const override;

    // Lookups

    InitHandle TryGetObjectInit(Handle<InteractableObjectBase> objectBase, bool logErrorIfNone) const;
    InitHandle TryGetObjectById(const IObjectId& objectId) const;
    HolderInitHandle TryGetObjectHolder(InitHandle objectBase) const;

    const OrderedMap<Handle<InteractableObjectBase>, HolderInitHandle>& monoToHolder() const { return _monoToHolder; }
    const OrderedMap<InitHandle, HolderInitHandle>& initToHolder() const { return _initToHolder; }
    /// How many times an object has entered `initToHolder`, which tells whether any has come since it was last looked
    /// at.
    std::uint64_t entries() const { return _entries; }
    /// The registered objects that a change of what is dragged must be told.
    DragListeners& dragListeners() const { return *_dragListeners; }
    const OrderedMap<IObjectId, Registered>& idToHolder() const { return _idToHolder; }
    /// A template that has no copies has no entry.
    const OrderedMap<TemplateAddress, OrderedSet<InitHandle>>& spawnedInits() const { return _spawnedInits; }
    const OrderedMap<SceneObjectId, InitHandle>& sceneInits() const { return _sceneInits; }

    /// Not for the objects that the location opens with.
    Observable<InitHandle> objectWasAdded() const { return _objectWasAdded; }
    Observable<InitHandle> objectWasRemoved() const { return _objectWasRemoved; }
    Observable<InitHandle> preObjectDestroy() const { return _preObjectDestroy; }

    // Adding and removing. A refusal is logged and changes nothing.

    /// Builds, registers and post-loads a fresh copy of a template and its nested objects.
    HolderInitHandle AddSpawnable(InteractableObjectHolder& holder, const CustomPostLoad& customPostLoadWithNested = {},
                                  const Option<SpawnableLocation>& locationOverride = None);
    bool AddSpawnable(InteractableObjectHolderInit& holderInit);
    bool AddNested(InteractableObjectHolderInit& holderInit);
    /// Announces that the object is about to go. It is in no save from now on.
    void PreObjectDestroy(InteractableObjectBaseInit& init);
    /// Whether the object has been announced to go and is not gone yet, as food is while it shrinks in a mouth.
    bool IsAnnouncedForDestruction(const InteractableObjectBaseInit& init) const;
    /// Forgets the object and ends what it runs; its scene object is left to the caller. May be repeated. A scene
    /// object stays gone after the next load.
    void DeleteObject(InteractableObjectBaseInit& init);
    void DeleteObject(InteractableObjectHolderInit& holderInit);

    // The location's loops

    /// One object's exception is logged, and the others still run.
    void Update();
    /// An exception ends the step.
    void FixedUpdate();

    /// The records are in the order of their ids, so that the same world always gives the same bytes.
    SaveFiles CreateSaveFiles();
    /// The same, with the records still to be put in order (`SaveFiles::SortRecords`), which the writer does off the
    /// main thread.
    SaveFiles CreateUnsortedSaveFiles();

private:
    class Builder;

    const InteractableObjectInitParameters& initParameters() const { return *_initParameters; }
    void enter(InteractableObjectHolderInit& holderInit);
    void enterBySource(InteractableObjectBaseInit& init);
    void stopRunning(InteractableObjectBaseInit& init);
    /// The record that the object makes now, or its last good one if it cannot. A last one that the new one replaces
    /// goes into `replaced`.
    static SaveDataPtr recordOf(const IObjectId& id, Registered& entry, std::vector<SaveDataPtr>& replaced);
    /// The record that the object with that id was loaded as, or made when it had none. The first one holds.
    void keepLoadedRecord(const IObjectId& id, SaveDataPtr record);
    /// Those of every entry that has one, by id.
    std::unordered_map<IObjectId, SaveDataPtr> lastRecords() const;
    Option<std::vector<IObjectLocation>> transporterContents() const;
    /// Readies the blocks that the next save makes its records in, before it comes, as the location grows.
    void prepareForSaving();
    void dispose();
    void onExpire() override;

    Handle<const InteractableObjectInitParameters> _initParameters;
    Handle<IObjectDrawer> _drawer;
    Handle<Scene> _scene;
    Owned<PostLoadInitCommonArgs> _commonArgs;

    OrderedMap<Handle<InteractableObjectBase>, HolderInitHandle> _monoToHolder;
    OrderedMap<InitHandle, HolderInitHandle> _initToHolder;
    std::uint64_t _entries = 0;
    Owned<DragListeners> _dragListeners = makeOwned<DragListeners>();
    OrderedMap<IObjectId, Registered> _idToHolder;
    OrderedMap<TemplateAddress, OrderedSet<InitHandle>> _spawnedInits;
    OrderedMap<SceneObjectId, InitHandle> _sceneInits;

    Subject2<InitHandle> _objectWasAdded;
    Subject2<InitHandle> _objectWasRemoved;
    Subject2<InitHandle> _preObjectDestroy;

    /// What the location was loaded from. Held apart, so that the files that only look objects up need not know it.
    std::shared_ptr<const SaveFiles> _loadedFiles;
    /// The loaded records that came to no object, through no wish of the player's. Every save passes them on.
    std::unordered_set<IObjectId> _unbuilt;
    std::unordered_set<IObjectId> _announcedForDestruction;
    /// The scene objects that are gone, since they were loaded or since they were destroyed in play. The scene would
    /// bring each back, so every save says that it is gone.
    std::set<SceneObjectId> _destroyedSceneObjects;
    /// How many objects the blocks for a save's records were readied for.
    std::size_t _readyForObjects = 0;

    // Kept only so that a frame allocates nothing.
    std::vector<Handle<IUpdatable>> _updating;
    std::vector<Handle<IFixedUpdatable>> _fixedUpdating;
};

} // namespace dv::game
