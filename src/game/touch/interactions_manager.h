#pragma once

#include "engine/collision/collision_world.h"
#include "engine/scene/component.h"
#include "game/camera/camera_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/input_manager.h"
#include "game/saving/object_resolver.h"
#include "game/touch/interactions.h"
#include "game/touch/touch_consumer.h"

namespace dv::engine {
class RayCaster;
}

namespace dv::game {

class InteractionsManagerInit;
class TouchResult;

/// The component whose life is that of a location's touch handling: the updates stop when it is destroyed.
class InteractionsManager final : public Component {
public:
    using Init = InteractionsManagerInit;
};

/// What the touch handling of a location works with.
struct InteractionsManagerArgs {
    Handle<InteractionsManager> backing;
    /// Filled by the location, but for the section on touch and `isLoadingSave`, which the manager fills.
    Handle<InteractableObjectInitParameters> initParameters;
    Handle<SortingEventHandler> sortingEventHandler;
    /// The parts of the interface that take a touch before the world does.
    std::vector<Handle<RayCaster>> graphicRaycasters = {};
    /// The manager keeps it up to date.
    RxRef<PickedUpObjects> pickedUpObjectsRx = {};
    /// True until `Create` has brought the location to life.
    RxRef<bool> isLoadingSave = RxRef<bool>(true);
    RxRef<bool> disableSortingWhenDropped = {};
    /// The location's tick after each frame's update.
    Observable<Unit> onLateUpdateObs;

    // The steps of the interface. Each may be empty.
    using PostLoadStep = std::function<void(const PostLoadInitCommonArgs&)>;
    /// Before the floors' own step.
    PostLoadStep postLoadDrawer = nullptr;
    /// While all floors are still active.
    PostLoadStep postLoadCharacterTab = nullptr;
    /// Once the current floor has settled.
    PostLoadStep postLoadHud = nullptr;
    /// Lays out what is in the open drawer from that z on, and gives the next free one.
    std::function<float(int recursionDepth, float zSoFar)> sortCharacterSelectionObjects = nullptr;
};

/// Decides whose each finger is (the interface's, an object's or the camera's), carries drags from pick-up to release,
/// and keeps the interactions between touching objects up to date.
class InteractionsManagerInit final : public Object, public ITriggerConsumer, public TaskOwner {
public:
    static constexpr float REEVALUATE_SECONDS = 0.4f;
    static constexpr float REEVALUATE_SECONDS_DRAGGED = 0.2f;
    /// A finger that lifts further than this many pixels from where it came down has not tapped.
    static constexpr float TAP_DISTANCE = 20;

    explicit InteractionsManagerInit(InteractionsManagerArgs args);
    ~InteractionsManagerInit() override;

    /// Builds the location's objects, runs all post-load steps and starts the updates. It takes several frames, and no
    /// finger is seen until it ends. The manager makes and owns the registry and the sorting manager, and enters
    /// all that belongs to touch and sorting into the common arguments; `fillCommonArgs`, if given, adds the rest.
    Task<CommonArgs> Create(ObjectResolver::CreateArgs registryArgs);

    // Dragging

    const DraggedObjects& draggedObjects() const { return _draggedObjects; }
    /// Whether a finger that came down at that point of the screen (y up) now would drag the view along, since nothing
    /// there would take it, nor wait for it to lift. The objects are only asked.
    bool pansAt(int fingerId, Vector2 screenPoint);
    /// What a finger that came down at that point of the screen (y up) now would pick up and carry along: null when it
    /// would touch anything else, or nothing. The objects are only asked.
    Handle<IDraggable> picksUpAt(int fingerId, Vector2 screenPoint);
    /// The objects that a finger that came down at that point of the screen (y up) now would be taken by: the one that
    /// would act on it or be dragged, and the one whose tap would wait for it to lift. Empty when it would pan the view
    /// or touch the interface. The objects are only asked.
    std::vector<Handle<InteractableObjectBaseInit>> takenAt(int fingerId, Vector2 screenPoint);
    /// Ends every drag without running its release.
    void DropAllDraggedObjects(bool immediately);
    /// Gives the object to a finger that is down and holds nothing, such as the one that pressed a button.
    bool PickUpObjectThroughCode(IDraggable& target, int fingerId, bool emitPickUpEvent, bool playPickUpSound);
    /// Whether the finger is down and neither drags an object, even one it has only pressed so far, nor waits to tap
    /// one as it lifts.
    bool IsFingerFree(int fingerId) const;
    /// Moves the finger that holds `source` over to `target`.
    bool ExchangePickedUpObject(IDraggable& source, IDraggable& target);
    /// Frees its finger and stops its interaction. It does not end the drag.
    void RemoveDraggedObject(IDraggable& draggable);
    /// What rides on a dragged object takes part in no interaction.
    static void SetInteractionsBlockedForDraggedItemStack(InteractableObjectBaseInit& objectInit, bool shouldBlock);

    // Contacts

    void TriggerEvent(std::shared_ptr<const ITrigger> trigger, bool triggerEnter) override;
    void BlockInteractionsStateChange(InteractableObjectBaseInit& init) override;

    TaskScope* taskScope() const override;

private:
    struct PendingTap {
        WaitForTouchUp tap;
        Vector2 downPosition;
    };

    void onExpire() override;

    // Set-up and updates
    void offerServices();
    void SetupPreObjectDestroy(ObjectResolver& resolver);
    void SetupTriggerForwardersUpdate();
    void followPickUps();
    void broadcast(const std::shared_ptr<const DraggedObjectsState>& state);
    static void UpdateDirtyInitsWithCollidersStateChange();
    void enterSorting(PostLoadInitCommonArgs& commonArgs, Handle<IObjectDrawer> drawer);
    Task<> postLoadLocation();
    void listenToFingers();
    Task<> RunUpdate(CancellationToken token);
    Task<> RunFixedUpdate(CancellationToken token);
    void Update();

    // The table of drags
    bool AddDraggable(IDraggable& draggable, int fingerId, const DraggedObjectData& data);
    void setPickedUp(const Handle<InteractableObjectBaseInit>& init, bool isPickedUp);
    /// Runs the release of the object's interaction; None when there is none to run.
    Option<OnReleaseResult> release(const Handle<InteractableObjectBaseInit>& init);
    /// Whether the object's interaction is with something on a floor other than the current one.
    bool touchesAnotherFloor(InteractableObjectBaseInit& init) const;

    // Routing
    void OnTouchDown(int fingerId, const TouchPositions& positions);
    void OnTouchHeld(int fingerId, const Ray& ray);
    void OnTouchUp(int fingerId, const TouchPositions& positions);
    /// Without `doSideEffects` the objects are only asked, and nothing changes.
    TryToTouchObjectResult TryTouchObject(int fingerId, const TouchPositions& positions, bool doSideEffects);
    Option<TouchResult> askObject(Collider& collider, std::span<const RayHit> hits, int fingerId, const Ray& ray,
                                  bool doSideEffects);
    std::vector<UIRaycastHit> RaycastUI(const TouchPositions& positions) const;
    /// `tapped`: the finger never went further than a tap goes from where it came down on the thing.
    void letGo(IDraggable& draggable, const DraggedObjectData& data, const TouchPositions& positions, bool tapped);
    /// Moves what a finger lets go at the left side, which it may reach only while the room editor's bin is shown, to
    /// where play lets a finger take it.
    void keepClearOfTheLeftSide(IDraggable& draggable, const TouchPositions& positions) const;
    void RunAction(const PendingTap& pending, int fingerId, const TouchPositions& positions);
    void moveCamera(Vector3 position, CameraTouch::Type type) const;

    InteractionsManagerArgs _args;
    /// Ends with the location, or with the manager.
    DisposableOneUseTracker _tracker{DisposableOneUseTracker::LateUse::Expected};
    Owned<Interactions> _interactedObjects = makeOwned<Interactions>();
    DraggedObjects _draggedObjects;
    /// Empty until every object exists.
    Owned<ObjectResolver> _objectResolver;
    /// The state that every object of the resolver heard last, and how many had entered it by then.
    struct Broadcast {
        std::shared_ptr<const DraggedObjectsState> state;
        std::uint64_t entries = 0;
    };
    Option<Broadcast> _broadcast;
    Owned<SortingManager> _sortingManager;
    CommonArgs _commonArgs;
    /// Empty until the location has loaded.
    Owned<InputManager> _inputManager;
    /// The finger that moves the camera.
    RxRef<Option<int>> _cameraTouch;
    std::map<int, PendingTap> _actionToRunOnTouchUp;
    /// The fingers that have not yet gone further than `TAP_DISTANCE` from where they came down, with that place. What
    /// one of them holds does not scroll the view at the screen's sides: it may still be a tap.
    std::map<int, Vector2> _fingersWhereTheyCameDown;
};

} // namespace dv::game
