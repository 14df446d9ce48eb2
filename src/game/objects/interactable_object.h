#pragma once

#include "core/async/task_scope.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/objects/drag_listeners.h"
#include "game/objects/interactable_object_base.h"
#include "game/objects/property.h"
#include "game/objects/property_index.h"
#include "game/objects/trigger_roles.h"
#include "game/saving/item_position.h"
#include "game/saving/object_location.h"
#include "game/sorting/sortable.h"

namespace dv {
template <class A>
class Future;
}

namespace dv::game {

struct TriggerEventData;

/// What a runtime object is built from.
struct InteractableObjectArgs {
    InteractableObjectHolder& holder;
    IObjectLocation objectLocation;
    const InteractableObjectInitParameters& initParameters;
    Option<ItemPositionRuntime> maybeSpecialLocation;
    ITracker mainGameTracker;
};

/// How an object is asked to fall.
struct FallOptions {
    /// Drop it even if it has no draggable that falls.
    bool fallIfNoDraggable = false;
    bool immediately = false;
    Option<float> preferredWorldYPosition;
    bool includeInactiveSurfaces = false;
    bool ignoreCharacterSelection = false;
    bool isUserAction = false;
    /// Where it falls from, when not from where it is: what a car puts out falls from beside the car, since the floor
    /// is kept clear under the car while it stands there. The thing still flies from where it is to where it lands.
    Option<Vector2> fallsFrom;
    /// Pulled out of what carried it by its cord, which it had been within the reach of: it lands where the cord
    /// reaches, as one let go by a finger there does.
    bool pulledByItsCord = false;
    /// A finger let it go, at the end of its drag: what a preset, a load or a snap puts down as the player's doing
    /// (`isUserAction`) was let go by none.
    bool fingerLetGo = false;
    /// The finger went up where it came down on it, as in a tap: what it lay on takes it back where it lay.
    bool onlyTapped = false;
};

/// One interactive object of the running location: what touch, dragging, snapping, sorting and saving talk to.
///
/// The registry constructs it, restores it from its record, calls `PostLoad`, and finally `WasDestroyed`, which ends
/// everything on its tracker. It lives as long as its scene object, so it can be read until the end of the frame in
/// which it was destroyed.
///
/// A derived constructor builds its own parts and ends with `SetupSimpleTriggers_FromDerivedClassConstructorEnd`.
class InteractableObjectBaseInit : public Object, public ISortable, public TaskOwner {
public:
    using Args = InteractableObjectArgs;

    ~InteractableObjectBaseInit() override;

    // Life cycle

    /// An override does its own work and calls this.
    virtual void PostLoad(const PostLoadInitCommonArgs& commonArgs);
    virtual std::shared_ptr<const ISaveData> CreateSaveData() const = 0;
    void WasDestroyed();
    bool wasDestroyed() const { return _wasDestroyed; }
    /// Owns whatever must end with the object.
    const ITracker& sceneObjectTracker() const { return _sceneObjectTracker; }

    // What it is and where it belongs

    InteractableObjectBase& backing() const { return *_backing; }
    InteractableObjectHolder& holder() const { return *_holder; }
    SceneObject& sceneObject() const;
    Transform& transform() const;
    /// Moves it through its rigid body when it has one.
    const MovableAbstraction& getTransform() const override { return _transform; }
    bool isActiveAndEnabled() const;

    const IObjectLocation& objectLocation() const { return _objectLocation; }
    const IObjectId& objectId() const { return _objectLocation.GetObjectId(); }
    Option<TemplateAddress> maybeTemplateAddress() const;

    /// The scene object's name when it was built.
    const std::string& name() const { return _name; }
    /// What analytics call it.
    virtual std::string GetObjectName() const;
    /// The scene object's name now.
    std::string AsString() const;
    virtual std::string ToString() const;
    std::string debugName() const override { return ToString(); }
    std::string SnappedToDebugStr() const;
    std::uint64_t hashCode() const override { return _hashCode; }

    // The location's services

    const InteractableObjectInitParameters& initParameters() const { return *_initParameters; }
    /// Completes once every object of the location exists, which is before any is restored.
    const Future<CommonArgs>& commonArgsFtr() const;
    /// Empty until then.
    CommonArgs maybeCommonArgs() const;
    Handle<ObjectResolver> maybeObjectResolver() const;
    AudioManagerInit& audio() const;
    IBundleCache& bundleCache() const;
    bool isLoadingSave() const;

    // Properties. `T` is a class or an interface. A custom object looks through its list, any other at itself.

    /// The first that is a `T`; empty when there is none.
    template <class T>
    Handle<T> GetProperty() const {
        return _propertyIndex.first<T>();
    }
    template <class T>
    bool HasProperty() const {
        return !GetProperty<T>().isEmpty();
    }
    template <class T>
    Handle<T> GetPropertyOrLog() const {
        const Handle<T> property = GetProperty<T>();
        if (property.isEmpty()) {
            logMissingProperty(typeid(T));
        }
        return property;
    }
    template <class T>
    std::vector<Handle<T>> HasProperties() const {
        return _propertyIndex.all<T>();
    }
    bool isCharacter() const { return HasProperty<ICharacterProperty>(); }

    // Updates, which the culling manager runs while the object is in sight. Null when it wants none.

    virtual IUpdatable* HasUpdate();
    virtual IFixedUpdatable* HasFixedUpdate();
    /// True when an owner updates it by hand, and it therefore always counts as visible.
    bool manualUpdateCalling() const { return _manualUpdateCalling; }
    void setManualUpdateCalling(bool manual);

    // Visibility

    /// The culling manager keeps it up to date.
    const RxRef<bool>& isVisibleRxCreate();
    /// Does nothing unless someone has asked for the value above.
    void setVisible_FromCullingOnly(bool visible);
    /// The scene object is inactive while any tag disables it.
    void SetDisableObjectTag(const std::string& tag, bool shouldDisable);
    const std::set<std::string>& sceneObjectDisablers() const { return _sceneObjectDisablers; }
    /// Whether its scene object comes on once no tag disables it: a fixed piece made switched off stays off while only
    /// the culling comes and goes.
    bool comesOnWithoutDisablers() const { return _initialActiveState; }
    bool cullObject() const;

    // Blocking. An object is interactive while no key blocks it and it is in no special location.

    RxVal<std::set<std::string>> blockers() const { return _blockersRx; }
    void DisableInteractions(const std::string& objectId);
    void EnableInteractions(const std::string& objectId);
    void SetInteractionsBlockState(const std::string& objectId, bool blocked);
    bool AreInteractionsBlockedBy(const std::string& objectId) const { return _blockers.contains(objectId); }
    bool shouldBlockInteractions() const;
    /// A touch on it is being handled: the tutorials may be waiting for one.
    void tellTutorialsOfTouch();

    // Deletion. Only spawned objects ever qualify, and never a character, a thing that goes back to its place by itself
    // or a bin that eats; no bin at all goes into a trash can. Each asks the holder, so that it may be asked before its
    // runtime object is built, when only the address type can tell.

    static bool IsAbleToBeDeleted(const InteractableObjectHolder& holder);
    static bool IsAbleToBeAllowedToBeThrownIntoTrashCan(const InteractableObjectHolder& holder);
    /// Also as the holder's own flag allows.
    static bool CanBeThrownIntoTrashCan(const InteractableObjectHolder& holder);
    bool IsAbleToBeDeleted_runtimeOnly() const;
    bool CanBeThrownIntoTrashCan_runtimeOnly() const;

    // The drawer and other places outside the room

    const RxRef<Option<ItemPositionRuntime>>& maybeSpecialLocationRx() const { return _maybeSpecialLocationRx; }
    bool hasSpecialLocation() const { return _maybeSpecialLocationRx.value().isSome(); }
    bool isInCharacterSelection() const;
    float GetWidthForCharacterSelection() const;
    /// Whoever lets go of this object calls this first, and what it returns afterwards: if the object rides on an item
    /// in the drawer, that item leaves its row meanwhile, so that it is measured anew.
    [[nodiscard]] std::function<void()> BeforeUnsnappingFromRootObjectInsideCharSelection();
    /// Its place in the form that a record stores.
    ItemPositionSaveData GetPosition() const;

    // Footprint and draw order

    const SortingData& currentSortingData() const override { return *_currentSortingData; }
    /// Chooses the footprint. A tag that has none gives the default one.
    const RxRef<std::string>& sortingDataTagRx() const { return _sortingDataTagRx; }
    RxVal<const SortingData*> sortingDataRx() const { return _sortingDataRx; }
    /// Null for a tag that has none.
    SortingData* GetSortingDataByTag(const std::string& tag) const;
    /// The footprint while it snaps as that type to that holder. Either may be null.
    virtual SortingData CustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                     const InteractableObjectBaseInit* snapperHolder) const;
    bool doNotSort() const override;
    int sortingPriority() const override;
    Handle<IObjectGroup> ownObjectGroup() const override;
    /// As any sortable does, unless a property of it lays it out in layers.
    float SortItself(int recursionDepth, float zSoFar) override;
    SortingPosition sortingPosition() const override { return _sortingPosition; }
    /// Also tells the culling manager, unless a save is loading.
    void SetLocalSortingPosition(const SortingPosition& position);
    void RecalculateLocalSortingPosition();
    Vector2 localOffsetForSorting() const;

    // Positions

    Vector3 position3D() const;
    Vector2 position2D() const;
    Vector3 localPosition() const;
    /// The top centre of the collision box.
    Vector3 positionAtTop() const;
    void setPositionAtTop(Vector3 position);
    Vector2 startOffsetForFalling() const { return currentSortingData().localBottomAreaTopOffset2D(); }
    /// The back face of its own slab.
    float FindMaxZBeforeAllObjectsInsideOfIt() const;
    /// Just in front of it and of everything it holds.
    float FindMinZAfterAllObjectsInsideOfIt();
    Vector3 centerPositionInFrontOfThisObjectAndItsChildren();

    // Groups, surfaces and falling

    /// The group that it is a member of.
    const Handle<IObjectGroup>& objectGroupData() const { return _objectGroupData; }
    void AssignToObjectGroup_FromObjectGroupOnly(Handle<IObjectGroup> group) { _objectGroupData = group; }
    void TryUnassignFromObjectGroup() { _objectGroupData.reset(); }
    bool IsNestedObjectOf(const InteractableObjectBaseInit& parent) const;

    /// The surface that it lies on; an empty handle when there is none.
    RxVal<Handle<ISurface>> surfaceSnapData() const { return _surfaceSnapData; }
    Handle<ISurface> IsSnappedToSurface() const { return _surfaceSnapData.value(); }
    virtual void SnapToSurface_FromSurfaceOnly(Handle<ISurface> surface);
    /// Takes it off its surface, if it lies on one.
    void TrySurfaceUnsnap();

    /// True when a fall or a drop was started.
    bool TryFalling(const FallOptions& options);
    bool isDraggableAbleToFall() const;
    bool objectGroupAllowsToFall() const;

    /// Appends what is stacked on it, upwards, for as long as each holder holds exactly the one thing it can.
    void GetASingleStackOfSnapperHolderStackedObjects(std::vector<Handle<InteractableObjectBaseInit>>& result);

    // Colliders

    const TriggerRoles& triggerForwarders() const { return _triggerForwarders; }
    /// For a property that brings colliders or roles of its own. The colliders' layers are worked out afresh next time.
    TriggerRoles& triggerForwardersToChange() {
        _collidersSettled = false;
        noteDragListening();
        return _triggerForwarders;
    }
    /// The forwarders at and below a transform, without those of other objects.
    static std::vector<TriggerForwarder*> GetTriggerForwardersStatic(Transform& transform);
    /// The trash-can collider of a footprint, relative to the object's pivot.
    static Rect CommonTrashcanColliderSizes(const SortingData& footprint);
    bool hasChildSurfaces() const { return _hasChildSurfaces; }

    // These three take effect when the dirty objects are next updated, the fourth at once.
    void SetDraggingState(DraggedState state);
    void BecameVisibleStateChange(bool isVisible);
    void BlockInteractionsStateChange();
    void SomethingIsDraggedStateChange(const std::shared_ptr<const DraggedObjectsState>& state);
    DraggedState draggedState() const { return _draggedState; }
    /// Puts each collider on the layer that the state above calls for.
    void CollidersStateChange();
    /// One of its colliders has been moved to another layer, or into or out of the physics, by something other than
    /// `CollidersStateChange`.
    void collidersMovedElsewhere() {
        if (!_placingColliders) {
            _collidersSettled = false;
            noteDragListening();
        }
    }
    /// Its holder has taken or dropped a snap type: what a drag may move of it is worked out afresh when it is next
    /// told.
    void snapTypesChanged() {
        _collidersSettled = false;
        noteDragListening();
    }
    /// The objects that wait for that. The interactions manager empties it every frame.
    static std::set<Handle<InteractableObjectBaseInit>>& dirtyInitsWithCollidersStateChange();

    // Touch

    virtual Option<TouchResult> TryHandleClickInternal(const TouchQuery& touch);
    /// The object's own clickable or draggable behaviour. `isSpecific`: the touch is known to be on the part it is
    /// dragged by.
    virtual Option<TouchResult> GetTouchResult(const TouchQuery& touch, bool isSpecific, bool shouldBlockClickable);
    Option<TouchResult> TryHandleClickablePartsOrSpecificDraggablePart(const TouchQuery& touch);
    virtual std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs);
    virtual Option<TouchResult> GetActiveDraggablePart(const TouchQuery& touch);

    /// Is its template in the room editor's catalogue?
    bool isPartOfRoomEditor() const;
    /// While the editor is open, the pick-up waits a moment so that a short tap only selects. True when picked up now.
    bool TryToPickUpIDraggableForRoomEditor(IDraggable& draggable, const TouchQuery& touch, bool isImmediately);
    /// Ends a touch on it, and says whether it may now fall.
    bool EndInteractionIDraggableForRoomEditor(IDraggable& draggable, bool shouldBlockClickable);
    /// Fires when a touch in the room editor turns out to be a tap.
    Observable<Unit> onClickAction();

    void EmitClickEvent(Vector2 worldPos) const;
    void EmitDragEvent(Vector2 worldPos, int fingerIdx) const;

    TaskScope* taskScope() const override;

protected:
    explicit InteractableObjectBaseInit(const Args& args);
    /// A stand-in that only owns colliders and answers touches, and is never registered.
    explicit InteractableObjectBaseInit(Transform& transform);

    /// Makes `GetProperty` search these in place of the object itself.
    void useProperties(std::span<const Owned<ISerializedInteractable>> properties);
    /// The same, with the object itself asked first: for one that stands in for some of its own properties.
    void useProperties(std::span<const Owned<ISerializedInteractable>> properties, Object& self);
    /// The same, with these asked first, in this order: the object itself and what answers beside it.
    void useProperties(std::span<const Owned<ISerializedInteractable>> properties,
                       std::initializer_list<Object*> first);
    /// Gives the colliders their roles, and adds the one that trash cans look for.
    void SetupSimpleTriggers_FromDerivedClassConstructorEnd();
    void onExpire() override;

private:
    static void logMissingProperty(const std::type_info& type);
    void onTrackerDisposed();
    void InitializeTriggerFields();
    void DynamicallySpawnTrashcanCollider();
    void FinishTriggersSetup(const PostLoadInitCommonArgs& commonArgs);
    void reportContact(const Handle<TriggerForwarder>& own, const TriggerEventData& event);
    /// A collider, its roles, and its layer if that is already known.
    struct Placing {
        Handle<TriggerForwarder> forwarder;
        TriggerForwarderType roles;
        Option<int> layer;
    };

    /// Works out the layer unless it is given.
    void updateLayer(TriggerForwarder& forwarder, TriggerForwarderType roles, Option<int> layer);
    int restingLayer(const TriggerForwarder& forwarder, TriggerForwarderType roles) const;
    /// Whether a collider of it may leave the layer it has with nothing dragged while that is dragged.
    bool mayReactTo(const DraggedObjectsState* dragged) const;
    /// Whether some drag or other may move a collider of it: one that it may react to, or any while its colliders are
    /// not known to stand where they belong. The layers of a collider that is hidden and was hidden already stay.
    bool mayBeMovedByADrag() const;
    /// The keys under which it may be filed as a holder, which a drag that has none of them leaves where it is: none
    /// when something else of it may react to a drag, or its colliders are not known to stand where they belong.
    Option<std::vector<DragListeners::HolderKey>> holderKeys() const;
    /// Joins the listeners to drags of the registry that holds it, among those that hear every drag or filed as a
    /// holder, or leaves them, as `mayBeMovedByADrag` and `holderKeys` now say.
    void noteDragListening();
    void placeColliders();
    void blockersChanged(bool blockStateChanged);
    void pickUp(IDraggable& draggable, const TouchQuery& touch);

    Handle<InteractableObjectHolder> _holder;
    Handle<InteractableObjectBase> _backing;
    Handle<const InteractableObjectInitParameters> _initParameters;
    IObjectLocation _objectLocation;
    MovableAbstraction _transform;
    std::string _name;
    std::uint64_t _hashCode;
    mutable Option<std::string> _objectRealName;
    DisposableOneUseTracker _sceneObjectTracker{DisposableOneUseTracker::LateUse::Expected};
    ITracker _mainGameTracker;
    bool _wasDestroyed = false;
    PropertyIndex _propertyIndex{*this};

    std::set<std::string> _sceneObjectDisablers;
    bool _initialActiveState = true;
    bool _manualUpdateCalling = false;
    Option<RxRef<bool>> _isVisibleRx;

    std::set<std::string> _blockers;
    RxRef<std::set<std::string>> _blockersRx;
    RxRef<Option<ItemPositionRuntime>> _maybeSpecialLocationRx;

    RxRef<std::string> _sortingDataTagRx{std::string(SORTING_DATA_DEFAULT_TAG)};
    RxRef<const SortingData*> _sortingDataRx;
    const SortingData* _currentSortingData;
    SortingPosition _sortingPosition;
    Handle<IObjectGroup> _objectGroupData;
    RxRef<Handle<ISurface>> _surfaceSnapData;

    TriggerRoles _triggerForwarders;
    /// Those that belong on the surface layer, which they leave only while this object is dragged.
    std::vector<Handle<TriggerForwarder>> _surfaceForwarders;
    bool _hasChildSurfaces = false;
    DraggedState _draggedState = DraggedState::NotDragged;
    bool _interactionsBlocked = false;
    bool _isVisible = true;
    bool _wasVisible = true;
    /// Shared by all objects; null while nothing is dragged.
    std::shared_ptr<const DraggedObjectsState> _somethingIsDragged;
    /// Every collider stands where `CollidersStateChange` last put it, and of what that read, only what is dragged
    /// elsewhere may have changed since. Then a new dragged state that none of its colliders can react to, as the one
    /// before, leaves every collider where it is, which is known without visiting them.
    bool _collidersSettled = false;
    /// While `CollidersStateChange` moves the colliders itself.
    bool _placingColliders = false;
    /// The roles of all its colliders together, as `CollidersStateChange` last found them.
    TriggerForwarderType _rolesOfAll = TriggerForwarderType::Main;
    /// Those of the registry that holds it while it is registered, and its place among them while it is one.
    Handle<DragListeners> _dragListeners;
    std::size_t _dragListenerSlot = DragListeners::NOWHERE;
    /// Whether it is filed among them as a holder, and under which keys.
    bool _filedAsHolder = false;
    std::vector<DragListeners::HolderSlot> _holderKeys;
    /// The last telling that found it filed, so that it is told once however many of its keys that telling has.
    std::uint64_t _heardInRound = 0;
    friend class DragListeners;

    Disposable _dragDelayDisposable;
    Option<Subject2<Unit>> _onClickAction;
};

} // namespace dv::game
