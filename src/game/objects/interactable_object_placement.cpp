// Where an object is: its footprint, its depth, what it lies on or belongs to, and what is stacked on it.

#include "core/values/unmatched_case.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

// Smaller z is nearer to the viewer. A front face at z 2 puts the next free depth at 1.99, so that
// two things never share one depth.
constexpr float GAP_IN_FRONT = 0.01f;
// Counts moves up the stack, unlisted ones included, and so ends the walk even if holders lead
// back to each other.
constexpr int MAX_STACK_HEIGHT = 100;

// From the object's position to the middle of the top edge of its collision box. Only the centre
// offset follows the flip: with centre (0.2, 0.5), height 1 and a scale of (-1, 1, 1) it gives
// (-0.2, 1). Its z is 0, so depth passes through unchanged.
Vector3 offsetOfTop(const InteractableObjectBaseInit& init) {
    const SortingData& footprint = init.currentSortingData();
    return Vector3(footprint.localCollisionCenterOffset2D(), 0) * init.getTransform().GetWorldScaleForXFlipping() +
           Vector3(0, footprint.collisionSize().y / 2, 0);
}

/// The object in a holder that has room for exactly that one.
InitHandle onlyObjectHeldBy(const InteractableObjectBaseInit& init) {
    const auto holder = init.GetProperty<ICustomSnapperHolder>();
    // No holder counts as an empty one, so the size check below also guards the later uses of
    // `holder`.
    const SnappedList snapped = holder ? holder->currentlySnapped().value() : SnappedList();
    if (snapped.size() != 1) {
        return {};
    }
    const HolderData& data = snapped[0].holderData;
    const auto limit =
        data.resolvedPair.iHolderType().customSimultaneouslySnappedLimit() | holder->simultaneouslySnappedLimit();
    const InitHandle& held = data.snapperObject;
    // A holder with room for more is no step of a stack, even while it happens to hold a single
    // object.
    return limit == 1U && held && held->sceneObject().isActiveInHierarchy() && held->HasProperty<ICustomSnapper>()
               ? held
               : nullptr;
}

struct StackStep {
    InitHandle next;
    /// What sits on a character is walked through, but is no part of the stack.
    bool isListed = false;
};

// Tries the object's own holder first, then the one on the front object of its group, then each
// member in turn. The first find wins, so a stack never branches.
StackStep stepUpFrom(InteractableObjectBaseInit& init) {
    if (const InitHandle held = onlyObjectHeldBy(init)) {
        return {held, !init.isCharacter()};
    }
    const auto group = init.ownObjectGroup();
    if (!group) {
        return {};
    }
    if (const auto inFront = group->objectInFront()) {
        const InitHandle front = inFront->GetObject(init.maybeObjectResolver());
        if (const InitHandle held =
                front && front->sceneObject().isActiveInHierarchy() ? onlyObjectHeldBy(*front) : nullptr) {
            // Whether it is listed depends on the group's own object, not on the front one that
            // holds it.
            return {held, !init.isCharacter()};
        }
    }
    if (ObjectGroup* members = group->asObjectGroup()) {
        // The step from a member lists what it finds once, as any step does: listed twice, a thing on a piece of a
        // group would sway twice as much as the rest of the stack.
        for (const InitHandle& member : members->GetAllObjects()) {
            // The recursion lets a member that is itself a group be searched in the same way, and
            // the member decides whether the find is listed.
            if (const StackStep step = stepUpFrom(*member); step.next) {
                return step;
            }
        }
    }
    return {};
}

} // namespace

SortingData* InteractableObjectBaseInit::GetSortingDataByTag(const std::string& tag) const {
    // The default footprint is kept apart from the tagged ones, so its tag has to be caught before
    // the lookup.
    return tag == SORTING_DATA_DEFAULT_TAG ? &_backing->sortingDataDefault() : _backing->sortingDatas().find(tag);
}

SortingData InteractableObjectBaseInit::CustomSortingDataForSnapping(const ISnapperSnapType*,
                                                                     const InteractableObjectBaseInit*) const {
    // Both arguments are ignored here: whatever it snaps to, the object keeps its current
    // footprint.
    return currentSortingData();
}

bool InteractableObjectBaseInit::doNotSort() const {
    return _holder->doNotSort();
}

int InteractableObjectBaseInit::sortingPriority() const {
    return _holder->sortingPriority();
}

Handle<IObjectGroup> InteractableObjectBaseInit::ownObjectGroup() const {
    return GetProperty<IObjectGroup>();
}

float InteractableObjectBaseInit::SortItself(int recursionDepth, float zSoFar) {
    if (const Handle<ISortsBetweenItsLayers> layered = GetProperty<ISortsBetweenItsLayers>()) {
        // Takes over completely: the common sorting below does not run for such an object.
        return layered->SortLayers(recursionDepth, zSoFar);
    }
    return ISortable::SortItself(recursionDepth, zSoFar);
}

void InteractableObjectBaseInit::SetLocalSortingPosition(const SortingPosition& position) {
    _sortingPosition = position;
    // While a save loads, the position is stored all the same, but the culling manager is not told
    // from here.
    if (!isLoadingSave()) {
        _initParameters->objectCullingManager->UpdateObject(*this, false, false);
    }
}

void InteractableObjectBaseInit::RecalculateLocalSortingPosition() {
    const Vector3 ground(currentSortingData().WorldPosForBottomAreaCenter(transform()), 0);
    SetLocalSortingPosition(SortingPosition::InferParentFromWp(transform(), ground));
}

// The point is local and takes no account of flipping, unlike `offsetOfTop`. For a pivot at the
// top, centre (0, 0.5) and height 1 give (0, 1).
Vector2 InteractableObjectBaseInit::localOffsetForSorting() const {
    const SortingData& footprint = currentSortingData();
    switch (_backing->sortingPivot()) {
    case SortingPivot::Bottom:
        return footprint.localBottomAreaBottomOffset2D();
    case SortingPivot::Top:
        return footprint.localCollisionCenterOffset2D() + Vector2(0, footprint.collisionSize().y / 2);
    }
    throw UnmatchedCase(_backing->sortingPivot());
}

Vector3 InteractableObjectBaseInit::position3D() const {
    return _transform.position3D();
}

Vector2 InteractableObjectBaseInit::position2D() const {
    return _transform.position2D();
}

Vector3 InteractableObjectBaseInit::localPosition() const {
    return _transform.localPosition();
}

Vector3 InteractableObjectBaseInit::positionAtTop() const {
    return position3D() + offsetOfTop(*this);
}

// The inverse of `positionAtTop`: with a top offset of (0, 2, 0), asking for (3, 5, 1) moves the
// object itself to (3, 3, 1).
void InteractableObjectBaseInit::setPositionAtTop(Vector3 position) {
    _transform.SetPosition3D(position - offsetOfTop(*this));
}

// The back face of this object alone; what is snapped to it is not asked. At z 1, with a centre
// offset of 0.5 and a depth of 2, it is 2.5.
float InteractableObjectBaseInit::FindMaxZBeforeAllObjectsInsideOfIt() const {
    return position3D().z + currentSortingData().localCollisionCenterOffset().z + currentSortingData().depth() / 2;
}

// The visit includes the object itself. With centre offsets of 0, an object at z 0 and 2 deep
// gives -1.01, one snapped to it at z -1 and 1 deep gives -1.51, and the result is -1.51.
float InteractableObjectBaseInit::FindMinZAfterAllObjectsInsideOfIt() {
    float minZ = position3D().z;
    RunActionOnThisAndAllSnappedObjectsRecursive(*this, [&](InteractableObjectBaseInit& init) {
        const SortingData& footprint = init.currentSortingData();
        const float frontFace = init.position3D().z + footprint.localCollisionCenterOffset().z - footprint.depth() / 2;
        minZ = std::min(minZ, frontFace - GAP_IN_FRONT);
        return VisitResult::Continue;
    });
    return minZ;
}

// Height and breadth come from this object alone, while the depth clears everything snapped to it.
Vector3 InteractableObjectBaseInit::centerPositionInFrontOfThisObjectAndItsChildren() {
    return {currentSortingData().WorldPosForCollisionCenter2D(transform()), FindMinZAfterAllObjectsInsideOfIt()};
}

bool InteractableObjectBaseInit::IsNestedObjectOf(const InteractableObjectBaseInit& parent) const {
    // Compares identity with the direct group only: a member of a group within `parent` does not
    // count.
    return _objectGroupData && &_objectGroupData->GetInit() == &parent;
}

// Records the surface on the object's side only, and tells the surface nothing.
void InteractableObjectBaseInit::SnapToSurface_FromSurfaceOnly(Handle<ISurface> surface) {
    _surfaceSnapData.setValue(surface);
}

void InteractableObjectBaseInit::TrySurfaceUnsnap() {
    if (const Handle<ISurface> surface = IsSnappedToSurface()) {
        // Noted while the object is still recorded as lying on the surface, since the steps below
        // end that.
        SortingManager::NoteFloorLeft(*this);
        surface->UnSnapSomethingFromIt_FromInteractableObjectOnly(*this);
    }
    _surfaceSnapData.setValue({});
}

bool InteractableObjectBaseInit::objectGroupAllowsToFall() const {
    const auto group = GetProperty<ObjectGroup>();
    return !group || group->shouldSnapToSurfaces();
}

bool InteractableObjectBaseInit::isDraggableAbleToFall() const {
    const auto draggable = GetProperty<IDraggable>();
    return draggable && draggable->shouldFallDown() && objectGroupAllowsToFall();
}

// A draggable that can fall does so in its own way; otherwise the sorting manager may drop the
// object directly. False means that no fall was begun.
bool InteractableObjectBaseInit::TryFalling(const FallOptions& options) {
    if (isDraggableAbleToFall()) {
        GetProperty<IDraggable>()->Fall(options);
        return true;
    }
    // Staying put is an expected outcome for these, so nothing is logged.
    if (HasProperty<IReturnsToHolder>()) {
        return false;
    }
    // An object whose draggable refuses to fall gets here too, and is dropped if the option is set
    // and its group allows it.
    if (!options.fallIfNoDraggable || !objectGroupAllowsToFall()) {
        Log::Error(format("Trying to make object fall, but it is not able to fall. {}", ToString()), _holder);
        return false;
    }
    const CommonArgs commonArgs = maybeCommonArgs();
    if (!commonArgs) {
        Log::Error(format("Trying to make object fall, but common args are not available. {}", ToString()), _holder);
        return false;
    }
    commonArgs->sortingManager->Drop({.init = this,
                                      .sortingData = currentSortingData(),
                                      .ignoreCharacterSelection = options.ignoreCharacterSelection,
                                      .includeInactiveSurfaces = options.includeInactiveSurfaces,
                                      .preferredWorldYPosition = options.preferredWorldYPosition,
                                      .isUserAction = options.isUserAction,
                                      .fallsFrom = options.fallsFrom,
                                      .fingerLetGo = options.fingerLetGo});
    return true;
}

// Appends from the bottom up, without clearing `result` or listing this object. If A holds B and B
// holds C, a call on A adds B, then C, and the third step finds nothing and ends it.
void InteractableObjectBaseInit::GetASingleStackOfSnapperHolderStackedObjects(std::vector<InitHandle>& result) {
    InitHandle current = this;
    for (int moves = 0; moves < MAX_STACK_HEIGHT; ++moves) {
        const StackStep step = stepUpFrom(*current);
        if (!step.next) {
            return;
        }
        if (step.isListed) {
            result.push_back(step.next);
        }
        // Moves on even from what was not listed: if a character holds A and A holds B, only B is
        // added.
        current = step.next;
    }
    // What was gathered up to the limit stays in `result`.
    Log::Error("Max iterations reached while trying to get a single stack of snapper holder stacked objects.");
}

} // namespace dv::game
