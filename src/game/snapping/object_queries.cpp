/*
 * Answers questions about what an object hangs on and what hangs on it. The bounds and
 * CanLeaveTheLocation walk down through everything snapped to the object, with a visitor whose
 * result tells the walk to go on or stop. RidesAway climbs the other way, one holder, group or
 * surface at a time, and the remaining queries look at one object alone.
 */
#include "game/snapping/object_queries.h"

#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {

NestedWorldBounds CalculateNestedObjectsWorldBoundsForSnapping(InteractableObjectBaseInit& objectInit,
                                                               const ISnapperSnapType* snapperType,
                                                               const InteractableObjectBaseInit* maybeSnapperHolder) {
    const Vector2 rootPos = objectInit.CustomSortingDataForSnapping(snapperType, maybeSnapperHolder)
                                .WorldPosForCollisionCenter2D(objectInit.transform());
    // The box starts as a single point, so an object with nothing active on it gives a box of zero
    // size at its own centre. For a 2 by 1 footprint centred at (2, 1), x runs from 1 to 3; a
    // nested 2 by 2 one at (3, 1) then stretches x to 4 and y to 0..2.
    Vector2 min = rootPos;
    Vector2 max = rootPos;
    RunActionOnThisAndAllSnappedObjectsRecursive(objectInit, [&](InteractableObjectBaseInit& init) {
        if (init.sceneObject().isActiveInHierarchy()) {
            const SortingData footprint = init.CustomSortingDataForSnapping(snapperType, maybeSnapperHolder);
            const Vector2 center = footprint.WorldPosForCollisionCenter2D(init.transform());
            min = glm::min(min, center - footprint.collisionSize2D() * 0.5f);
            max = glm::max(max, center + footprint.collisionSize2D() * 0.5f);
        }
        // An inactive object adds nothing to the box, but the walk still goes on past it.
        return VisitResult::Continue;
    });
    return {min.x, max.x, min.y, max.y, rootPos};
}

bool IsSnappedToSomething(const InteractableObjectBaseInit& init) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const auto handHeld = init.GetProperty<IHandHeld>();
    return init.IsSnappedToSurface() || init.objectGroupData() || (snapper && snapper->IsSnapped()) ||
           (handHeld && handHeld->IsHandHeldSnapped()) || init.hasSpecialLocation();
}

bool HasAbilityToSnapToSurfaces(const InteractableObjectBaseInit& init) {
    const auto draggable = init.GetProperty<IDraggable>();
    return !init.doNotSort() && init.objectGroupAllowsToFall() &&
           !init.HasProperty<ISerializedInteractableForRoomEditorCannotSnapToSurfaces>() &&
           (!draggable || draggable->shouldFallDown()) && !init.objectLocation().asNested() && !init.objectGroupData();
}

bool RidesAway(IObjectGroup& place) {
    // Every step up counts, not only the outermost: the transporter itself may be part of its floor's group.
    const InteractableObjectBaseInit* object = &place.GetInit();
    // The depth limit ends the climb even if the attachments form a loop; the answer is then
    // false.
    for (int depth = 0; object && depth < MAX_VISIT_DEPTH; ++depth) {
        if (dynamic_cast<const IObjectTransporter*>(object)) {
            return true;
        }
        const auto snapper = object->GetProperty<ICustomSnapper>();
        const auto snap = snapper ? snapper->IsSnapped() : None;
        const IObjectGroup* above = object->objectGroupData().get();
        // A snap onto a holder takes precedence over group membership, and the surface is asked
        // only when neither gives a parent.
        if (snap && snap->snappedTo) {
            above = snap->snappedTo.get();
        }
        if (!above) {
            // A surface that is not also an object group casts to null, which ends the climb.
            above = dynamic_cast<const IObjectGroup*>(object->IsSnappedToSurface().get());
        }
        object = above ? &above->GetInit() : nullptr;
    }
    return false;
}

bool CanLeaveTheLocation(InteractableObjectBaseInit& init) {
    bool can = true;
    RunActionOnThisAndAllSnappedObjectsRecursive(init, [&](InteractableObjectBaseInit& object) {
        // Once false, the flag stays false, and Break ends the walk at the first object that must
        // stay.
        can = can && !object.objectLocation().asScene() && !IsTheLift(object);
        return can ? VisitResult::Continue : VisitResult::Break;
    });
    return can;
}

bool IsTheLift(const InteractableObjectBaseInit& init) {
    const CommonArgs commonArgs = init.maybeCommonArgs();
    const Handle<FloorManagerInit> floors = commonArgs ? commonArgs->floorManager : Handle<FloorManagerInit>();
    const Handle<Elevator> lift = floors ? floors->elevatorOptRx.value() : Handle<Elevator>();
    // Compares the addresses of the two holders, so it asks whether both belong to the very same
    // object. Without common args, a floor manager or a lift, the answer is false.
    return lift && &lift->holder() == &init.holder();
}

} // namespace dv::game
