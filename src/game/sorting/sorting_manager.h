#pragma once

#include "core/reactive/ref.h"
#include "game/objects/init_parameters.h"
#include "game/sorting/landing.h"
#include "game/sorting/sorting_event_handler.h"

#include <span>
#include <unordered_set>

namespace dv::game {

class FloorInit;
class IObjectDrawer;
struct FallOptions;

/// What a `SortingManager` works with.
struct SortingManagerArgs {
    Handle<FloorManagerInit> floorManager;
    Handle<ObjectResolver> objectResolver;
    Handle<CameraControllerInit> cameraController;
    Handle<SortingEventHandler> sortingEventHandler;
    IVal<bool> isLoadingSave;
    RxVal<PickedUpObjects> pickedUpObjectsRx;
    Observable<Unit> onLateUpdateObs;
    IVal<bool> disableSortingWhenDropped;
    ITracker tracker;
    /// Lays out what is in the open drawer from that z on, and gives the next free one. May be empty.
    std::function<float(int recursionDepth, float zSoFar)> sortCharacterSelectionObjects = nullptr;
    Handle<GameSettings> gameSettings;
    /// Either may be empty.
    Handle<IObjectDrawer> drawer = {};
    Handle<RoomEditorDataForCurrentScene> roomEditorDataOpt = {};
};

/// Owns a location's draw order, and decides where things land.
///
/// Objects keep their x and y and are given a z, the smaller in front. The whole scene is laid out from back to front
/// on request, at most once a frame; what fingers hold is put in front of that after every frame.
class SortingManager final : public Object {
public:
    explicit SortingManager(SortingManagerArgs args);

    /// Every object has had its post-load step.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);
    /// Lets the floor's loose objects settle onto surfaces. Without `force`, only the first time.
    void HandleObjectsInGivenFloorAndRegisterSorting(FloorInit& floor, bool initial, bool force);
    /// Lets one loose object land as its floor settles, whether that floor is shown or not, as a fixed piece that a
    /// shelf has left off as the location loads: a hidden floor is not settled until the view comes to it, and
    /// meanwhile the piece would lie on nothing and be saved so.
    void SettleByItself(InteractableObjectBaseInit& init);

    /// Lays out the whole scene now. Ask `SortingEventHandler` instead.
    void SortGroupsV2();
    /// Lays out the whole scene now if a sort has been asked for since the last one, as what tells by the draw order
    /// what already hides what must first have it: things that come to rest one after another within a frame, as
    /// those that a floor's layout, the bin or a shelf that is taken away lets fall, are otherwise drawn where they
    /// stood before until the frame ends, and the next to land takes one that lies in sight for one hidden already.
    void SortIfAskedFor();
    /// Runs `falls` with each landing in it taking the draw order as it stands, as a floor that is being rebuilt lets
    /// what lay on its old pieces fall before the new ones are handed over, where a sort would find them half made.
    void KeepingTheOrderWhile(const std::function<void()>& falls);
    /// Lays out the whole scene now where a landing (`Drop`, `PutOnTheStackBelow`) is about to tell by the draw order
    /// which of `compared` hides which, and that order may have changed for them since the last sort: one of them has
    /// landed since, or lies on what has, or something else has asked for a sort, which does not say what it moved.
    /// Outside a landing, as where what is picked up looks for the surface under it, the order stays as it stands
    /// until the frame ends. What has not moved keeps its place among the rest in a sort, so that a landing among
    /// things that lay still meanwhile has the order already, and only the few that meet what came down before them in
    /// the frame pay for a sort. Says whether it sorted: the depths read before then are those of the old order. The
    /// draw order is the scene's: a sort changes no answer of the manager but through the depths that the landing
    /// reads.
    bool SortBeforeComparing(std::span<const InteractableObjectBaseInit* const> compared) const;
    /// The next free z in front of the scene; None before the first sort.
    Option<float> lastZAfterSortingEverything() const { return _lastZAfterSortingEverything; }

    /// The backdrop that is drawn behind everything else. The location hands it over once it has spread it.
    void setParallax(Handle<InteractableObjectBaseInit> parallax) { _parallax = parallax; }
    const Handle<InteractableObjectBaseInit>& parallax() const { return _parallax; }

    /// Puts the object on the surface below it, into the drawer, or else on the nearest ground, and starts its fall.
    void Drop(const EndInteractionData& data);
    /// Where the object would land. It moves nothing.
    Option<ColliderPositionPair> TryGetFallPosition(InteractableObjectBaseInit& init, const FallSearch& search) const;
    /// Puts what a finger has just let go onto the stack that it is let go over, as a block onto a block, and says
    /// whether it did; otherwise it is to fall.
    bool PutOnTheStackBelow(InteractableObjectBaseInit& init, bool ignoreCharacterSelection);
    /// Lets the object fall onto the surface under its foot where it stands, as a preset lays its pieces: nothing in
    /// front hides that place. Says whether it fell.
    bool PutInItsPlace(InteractableObjectBaseInit& init, const FallOptions& options);
    /// What held the object is about to let it go out of the floor it lies in, if any: a fall of its own that follows
    /// keeps to that floor while it is hidden. Told to the sorting manager of the object's location, once it has one.
    static void NoteFloorLeft(const InteractableObjectBaseInit& init) { NoteFloorLeft(init, init); }
    /// The object has just come out of `source`, as what a machine makes does: its fall keeps to the floor of `source`.
    static void NoteFloorLeft(const InteractableObjectBaseInit& init, const InteractableObjectBaseInit& source);
    /// The object has just been made in `place`, as a garment that a character takes off is made where she stands: its
    /// fall keeps to the floor that holds `place`.
    static void NoteFloorLeft(const InteractableObjectBaseInit& init, const SceneObject& place);
    /// The object has just been made at that point, loose in the world, as what a machine drops and a visitor's
    /// luggage are: its fall keeps to the floor that reaches over the point.
    static void NoteFloorLeft(const InteractableObjectBaseInit& init, Vector2 point);

private:
    /// The room left between the room editor's catalogue and what is let go beside it, in pixels.
    static constexpr float CATALOGUE_GAP_PIXELS = 12;
    /// How far sideways, in the world, what a finger lets go would have to come down to lie clear of where the room
    /// editor's catalogue stands once it is open, and whether it comes down there on what it comes down on where it
    /// was let go.
    struct ClearOfTheCatalogue {
        /// 0 where the catalogue would not cover it.
        float by = 0;
        bool onTheSameThing = false;
    };
    /// The same for the fall starting at `start`.
    ClearOfTheCatalogue outFromUnderTheCatalogue(InteractableObjectBaseInit& init, const EndInteractionData& data,
                                                 Vector2 start) const;
    /// The open drawer's strip, when it would hide the whole top of the thing standing with its pivot there, and it
    /// would have the thing.
    Option<ColliderPositionPair> drawerHiding(InteractableObjectBaseInit& init, Vector2 pivot) const;
    /// Where a finger that only tapped the thing took it from, on what it lay on, where that still takes it.
    Option<ColliderPositionPair> whereItLayAgain(const EndInteractionData& data) const;

    void onExpire() override;
    std::vector<Handle<InteractableObjectBaseInit>> roomBackgroundsAndElevator() const;
    void alignElevatorSurface() const;
    void PickUp(InteractableObjectBaseInit& init);
    void sortHeldObjects();
    void settle(FloorInit& floor);
    void rememberFloorLeft(const InteractableObjectBaseInit& init, const FloorInit* floor);
    /// The floor that a fall from `start` belongs to: the one that holds the object, or else the one that it was let go
    /// from or came out of; none for what came from outside every floor, and none where `start` lies within the reach
    /// of another floor. Forgets the floor left once a floor is shown.
    const FloorInit* floorOfFall(const InteractableObjectBaseInit& init, Vector2 start);

    /// What has been let go out of the floor and still stands loose where it was, waiting for its own fall, as what
    /// stood on a part of the floor that the room editor lays out afresh does. It is still of that floor: what falls
    /// before it comes down onto it, and then with it, as onto a piece that has already fallen, and not onto whatever
    /// else of the floor is nearest.
    LoosePieces loosePiecesOf(const FloorInit& floor) const;
    /// `keptTo` is the floor that a fall by itself keeps to; none lets it land on any floor shown.
    ColliderPositionPair GetClosestGround(const EndInteractionData& data, Vector2 start, const FloorInit* keptTo) const;
    float clampToFloor(const EndInteractionData& data, float y) const;
    /// Puts it where it lands, at the height of that place unless `keepsItsHeight`, held to its floor.
    void land(const EndInteractionData& data, ColliderPositionPair& landing, bool keepsItsHeight);
    /// Drops it again once a floor is shown.
    void dropWhenAFloorShows(const EndInteractionData& data);
    /// False when the landing has taken the object, so that it does not fall.
    bool SnapAndSetPosition(const EndInteractionData& data, ColliderPositionPair& landing);
    Vector2 fitIntoOutline(const EndInteractionData& data, const ColliderPositionPair& landing) const;

    /// Lets a loose thing land as a floor settles: on the surface it is meant for, or where it falls.
    static void landByItself(InteractableObjectBaseInit& init);

    SortingManagerArgs _args;
    DisposableTracker _tracker;
    /// What switches off what is out of the view; known once the location has loaded.
    Handle<ObjectCullingManager> _culling;
    Handle<InteractableObjectBaseInit> _parallax;
    Option<float> _lastZAfterSortingEverything;
    /// Asks for a sort after a landing, noting what came down with the thing that landed, as it moved in the order.
    void askForASortAfterLanding(InteractableObjectBaseInit& landed);

    /// A sort has been asked for since the last one was made, outside the loading of a save.
    bool _sortAskedFor = false;
    /// Of those asked for since then, one did not come from a landing, which would have said what it moved.
    bool _orderUnknown = false;
    /// A landing is asking for a sort, and has noted what it moved.
    bool _askingAfterLanding = false;
    /// What has landed since the last sort, with all that it holds, each of which may have another place in the order.
    std::unordered_set<const InteractableObjectBaseInit*> _landedSinceSort;
    /// A floor's loose things are landing by themselves as it settles.
    bool _settling = false;
    /// A landing is under way. What only asks where a thing would land, as what is carried looks for the surface under
    /// it in the frame it is picked up, takes the order as it stands: it lands only later, by the order of that frame.
    bool _landing = false;
    /// What has been let go out of a floor, with that floor, until it lands.
    std::vector<std::pair<Handle<const InteractableObjectBaseInit>, Handle<const FloorInit>>> _floorsLeft;
    /// What is being put in its place, while it falls there.
    Handle<const InteractableObjectBaseInit> _puttingInPlace;
};

} // namespace dv::game
