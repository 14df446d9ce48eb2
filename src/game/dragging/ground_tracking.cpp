// Draws what is dragged along a surface among the things that stand on it, before it is dropped.

#include "core/reactive/zip.h"
#include "engine/loop/clocks.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/sorting/room_layers.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface.h"
#include "game/touch/interactions.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

// The pause between two steps of the routine. With a probe forced every five steps, a resting
// object is looked at about every 0.75 seconds.
constexpr float PROBE_SECONDS = 0.15f;
constexpr float COMPARE_SECONDS = 0.1f;
// Longer than one step, so that a moving object doesn't cause a sort at each of them.
constexpr float SORT_SECONDS = 0.2f;
/// A resting finger is probed for all the same, every so many steps.
constexpr int STEPS_BETWEEN_PROBES = 5;
// Squared, so it stands for a move of 0.1 between two comparisons.
constexpr float SQR_MOVED_DISTANCE = 0.01f;
/// An object that is further than this from its landing is in the air.
constexpr float GROUND_DISTANCE = 0.25f;

/// The surface that one dragged object is on just now.
class Ground {
public:
    explicit Ground(IDraggable& draggable)
        : _init(draggable.GetInit()), _isTouching(draggable.maybeIsTouchingGroundWhenDraggedSurfaceValue()) {}

    // Moves the object from its old surface to the new one; an empty handle means that it is in
    // the air. Leaving comes first, so the object is listed with one surface at a time, and
    // setting the same surface again adds no second entry.
    void set(const Handle<Surface>& surface) {
        if (surface != _surface) {
            leave();
            _surface = surface;
            enter();
        }
        _isTouching.setValue(static_cast<bool>(surface));
    }

private:
    void leave() const {
        if (!_surface) {
            return;
        }
        std::erase(_surface->objectsToSortAdditionally(), _init);
        // Takes back just the parent that enter gave. If the object has meanwhile got another
        // parent, or has really landed on this surface, the parent belongs to someone else and
        // stays.
        if (_init && _init->getTransform() && _init->transform().parent() == &_surface->snapParent() &&
            !_init->IsSnappedToSurface()) {
            _init->getTransform().SetParentAdvanced(nullptr);
        }
    }

    void enter() const {
        if (!_surface) {
            return;
        }
        _surface->objectsToSortAdditionally().push_back(_init);
        // An object that already has a parent keeps it; it is then sorted with the surface but not
        // attached to it.
        if (!_init->transform().parent()) {
            _init->getTransform().SetParentAdvanced(&_surface->snapParent());
        }
    }

    Handle<InteractableObjectBaseInit> _init;
    RxRef<bool> _isTouching;
    Handle<Surface> _surface;
};

// Both must hold: the object is treated as a regular item at cutouts, and its collision size
// counts as small.
bool isSmallItem(const InteractableObjectBaseInit& init, const GameSettings& settings) {
    return init.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::RegularItem &&
           settings.globalDraggableSettings().placementOnSurfaceCutoutsSettings().IsSmallObject(
               init.currentSortingData().collisionSize2D());
}

Handle<Surface> surfaceRightBelow(const IDraggable& draggable, const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& init = draggable.GetInit();
    // The way from the object's position to the point it falls by, at its present size and facing.
    // An offset of (0.2, -1) with a factor of 1.5 and a world scale of (-1, 1) becomes (-0.3,
    // -1.5).
    const Vector2 toGround = init.startOffsetForFalling() * draggable.currentScalingFactor() *
                             XY(init.getTransform().GetWorldScaleForXFlipping());
    const auto landing = commonArgs.sortingManager->TryGetFallPosition(
        init,
        {.pos = init.position2D() + toGround, .includeDisabledSurfaceSceneObjects = true, .goesFartherAlong = true});
    // The landing is compared with the object's own position, not with the probed point. A landing
    // 0.2 away counts as touching; at 0.25 or more the object is in the air.
    if (!landing || glm::distance(landing->fallResult.resultTransformWorldPos, init.position2D()) >= GROUND_DISTANCE) {
        return {};
    }
    const Handle<SurfaceForwarder> forwarder = landing->fallResult.AsSurfaceForwarder();
    return forwarder ? forwarder->GetProperty() : nullptr;
}

Handle<IObjectGroup> TryFindSurfaceParentForSorting(const ISurface& surface) {
    // A floor area of the house is sorted by the whole floor that it is snapped to, which lays out its rooms.
    InteractableObjectBaseInit& init = surface.GetInit();
    // The holder is used if it has room layers. In any other case, snapped or not, the surface's
    // own group is returned, which may be empty.
    if (const auto snapper = init.GetProperty<ICustomSnapper>()) {
        if (const Option<SnapperData> data = snapper->snapData().value();
            data && data->snappedTo && data->snappedTo->GetInit().GetProperty<IHasRoomLayers>()) {
            return data->snappedTo;
        }
    }
    return init.objectGroupData();
}

/// Only its group, if that is enough.
void sortAround(const Surface& surface, bool wasSortedOnBefore, const PostLoadInitCommonArgs& commonArgs) {
    const Handle<IObjectGroup> group = TryFindSurfaceParentForSorting(surface);
    // Sorting one group is enough when the last sort was on this same surface. A new surface, a
    // missing group or a location with room editor state gets a sort of the whole scene.
    if (group && wasSortedOnBefore && !commonArgs.initParameters->roomEditorStateForThisLocation) {
        group->SortItself(0, group->GetInit().getInitialZSoFarForSortingUnconventionally());
    } else {
        commonArgs.ScheduleSceneSort();
    }
}

// Probes for the surface below until the object is gone or the routine is stopped. The parameters
// are taken by value because the routine outlives the call that starts it, and references would
// dangle after the first pause. It doesn't clear the ground when it ends; whoever stops it has to.
Routine CheckForGround(Handle<IDraggable> draggable, std::shared_ptr<Ground> ground, CommonArgs commonArgs,
                       bool allowSorting) {
    const Handle<InteractableObjectBaseInit> init = draggable->GetInit();
    float lastTimeSorted = 0;
    float lastTimePositionsCompared = 0;
    bool wasInteracting = false;
    Vector2 previousPosition;
    Handle<Surface> sortedOn;

    co_yield StepWait::nextFrame();
    for (int step = 0; draggable && init && init->getTransform(); ++step) {
        const float time = clocks().gameTime();
        // True at steps 0, 5, 10 and so on, so the first step probes whether or not the object has
        // moved.
        bool changed = step % STEPS_BETWEEN_PROBES == 0;
        if (time - lastTimePositionsCompared > COMPARE_SECONDS) {
            changed |= SqrMagnitude(init->position2D() - previousPosition) > SQR_MOVED_DISTANCE;
            previousPosition = init->position2D();
            lastTimePositionsCompared = time;
        }
        // An interaction other than landing on a surface means that the object is about to go
        // somewhere else, so it counts as off the ground. When such an interaction begins or ends,
        // a probe follows even if the finger rests.
        const auto interaction = commonArgs->interactedObjects->GetActiveInteraction(init);
        const bool isInteracting =
            interaction && interaction->resolvedInteractions.type != InteractionType::FallOnSurface;
        changed |= std::exchange(wasInteracting, isInteracting) != isInteracting;

        if (changed) {
            const Handle<Surface> surface = isInteracting ? nullptr : surfaceRightBelow(*draggable, *commonArgs);
            // Has to come before the sorting position is worked out, since it may change the
            // parent, and with it the local position used below.
            ground->set(surface);
            if (surface && allowSorting) {
                const Vector2 toGround =
                    init->localOffsetForSorting() * XY(init->getTransform().GetScaleForXFlipping());
                init->SetLocalSortingPosition({XY(init->localPosition()) + toGround, init->transform().parent()});
                if (time - lastTimeSorted > SORT_SECONDS) {
                    // The surface is remembered when a sort really happens. If A was sorted at
                    // 1.00 and B is reached at 1.15, that sort is skipped; at 1.30 the last one is
                    // still A, so B gets the full sort it needs.
                    sortAround(*surface, std::exchange(sortedOn, surface) == surface, *commonArgs);
                    lastTimeSorted = time;
                }
            }
        }
        co_yield StepWait::seconds(PROBE_SECONDS);
    }
}

} // namespace

void IDraggable::SetupSortingOnNearestSurface(const ITracker& tracker, const PostLoadInitCommonArgs& commonArgs) {
    const auto ground = std::make_shared<Ground>(*this);
    // Clears a touching flag that an earlier drag may have left, and the tracker does the same at
    // its end. Both stand before the early return, so they also hold for objects that aren't
    // tracked.
    ground->set({});
    tracker.Track([ground] { ground->set({}); });
    if (!shouldFallDown() || isSmallItem(GetInit(), commonArgs.gameSettings())) {
        return;
    }

    const bool isCharacter = GetInit().isCharacter();
    const auto isTracked = [isCharacter](const DraggedCondition& condition, bool roomEditorIsOpen) {
        // Characters are tracked while the room editor is closed, everything else while it is
        // open.
        return condition.isDragged && roomEditorIsOpen != isCharacter;
    };
    Zip(draggedCondition(), commonArgs.roomEditorIsOpenRx(), isTracked)
        .SubscribeWithSubTracker(tracker, [self = Handle(this), ground, args = CommonArgs(commonArgs),
                                           isCharacter](bool tracks, const ITracker& whileTracked) {
            // Takes the object off the surface that the previous routine last set, before a new
            // routine starts or tracking pauses.
            ground->set({});
            if (tracks && self) {
                // Characters are attached to the surface and get the touching flag, but the
                // routine doesn't sort for them.
                whileTracked.Track(ASync::StartRoutine(CheckForGround(self, ground, args, !isCharacter)));
            }
        });
}

} // namespace dv::game
