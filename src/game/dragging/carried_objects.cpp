/*
 * Handles what a carried object takes along with it: marking it as dragged, swaying a stack, and
 * pulling off things whose cord is too short. The three public functions are independent, and each
 * returns a Disposable that ends its effect, or an empty one when there is nothing to act on.
 * Their state lives in the scheduled callbacks, which hold objects by handle and test them, as an
 * object may vanish during the drag.
 */
#include "game/dragging/carried_objects.h"

#include "game/dragging/drag_traits.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/zones/distance.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

constexpr float DISTANCE_CHECK_SECONDS = 0.1f;
/// The share of its lag that the top of a stack makes up in each frame.
constexpr float SWAY_CATCH_UP = 0.08f;
/// Keeps the top above the root even for flat things.
constexpr float SWAY_TOP_LIFT = 0.1f;

void collectObjectsBelow(SceneObject& parent, const ObjectResolver& resolver, Objects& found) {
    // Starts at the children, so the carrier itself is not collected. The search goes on below a
    // child without an object too, since one may sit deeper down.
    for (SceneObject* child : parent.children()) {
        const auto* holder = child->component<InteractableObjectHolder>();
        if (holder && holder->hasInteractableObject()) {
            if (const auto object = resolver.TryGetObjectInit(holder->interactableObject(), false)) {
                found.push_back(object);
            }
        }
        collectObjectsBelow(*child, resolver, found);
    }
}

/// Leaves alone what another finger has taken meanwhile.
void changeState(const Objects& objects, DraggedState from, DraggedState to) {
    for (const auto& object : objects) {
        if (object && object->draggedState() == from) {
            object->SetDraggingState(to);
        }
    }
}

struct Sway {
    /// From the bottom up.
    Objects stack;
    /// From the lowest object to the top, at rest.
    Vector2 reach;
    /// Where the top lags behind.
    float trailX = 0;
    /// Tall and narrow things lean more.
    float strength = 0;

    // Moves the trailing point 8% of the way to where the top would rest, then turns the stack
    // towards it. If the root jumps from 0 to 1 with reach (0, 1), trailX becomes 0.08 and lean.x
    // is -0.92 before normalizing, so the angle is positive and the top leans back to the left.
    // Returns false once the root is gone.
    bool step() {
        const Handle<InteractableObjectBaseInit> root = stack.front();
        if (!root) {
            return false;
        }
        const float rootX = root->position2D().x;
        trailX += (rootX + reach.x - trailX) * SWAY_CATCH_UP;
        const Vector2 lean = Normalized(Vector2(trailX - rootX, reach.y));
        const float angle = std::atan2(-lean.x, lean.y) * RADIANS_TO_DEGREES;
        const auto ice = root->GetProperty<IMayBeFrozen>();
        // Each object gets an equal share, as local turns add up where one object is the child of
        // another. A frozen root holds the stack upright.
        turnEach(ice && ice->isFrozen() ? 0 : strength * angle / static_cast<float>(stack.size()));
        return true;
    }

    void turnEach(float degrees) const {
        for (const auto& object : stack) {
            if (object) {
                const Transform* parent = object->transform().parent();
                // A mirrored parent reverses the sense of a local turn, so the sign of its x scale
                // is multiplied in to make the whole stack lean the same way.
                object->getTransform().SetLocalEulerAnglesZ(parent ? degrees * Sign(parent->lossyScale().x) : degrees);
            }
        }
    }
};

bool isBeyondItsCord(const InteractableObjectBaseInit& object) {
    const auto draggable = object.GetProperty<IDraggable>();
    const Option<DistanceLimitData> limit = draggable ? draggable->limitDistance() : None;
    // An object without a draggable or a limit is not beyond anything, and one at exactly the
    // greatest distance is still within.
    return limit &&
           glm::distance(object.position2D(), XY(limit->transformToLimitDistanceFrom->position())) > limit->maxDistance;
}

} // namespace

Disposable ChangeLayerOfPickedUpObjects(InteractableObjectBaseInit& carrier, const ObjectResolver& resolver) {
    Objects carried;
    collectObjectsBelow(carrier.sceneObject(), resolver, carried);
    if (carried.empty()) {
        return {};
    }
    const Disposable marking =
        ASync::NextFrame([carried] { changeState(carried, DraggedState::NotDragged, DraggedState::NonRootDragged); });
    return Disposable([carried, marking] {
        // The marking waits for the next frame, so it is called off first: a drag that ends before
        // then must not mark objects afterwards.
        marking.Dispose();
        changeState(carried, DraggedState::NonRootDragged, DraggedState::NotDragged);
    });
}

Disposable AddStackSwayingEffect(InteractableObjectBaseInit& carrier) {
    const auto sway = std::make_shared<Sway>();
    carrier.GetASingleStackOfSnapperHolderStackedObjects(sway->stack);
    if (sway->stack.size() < 2) {
        return {};
    }
    const Vector2 top = sway->stack.back()->position2D() + Vector2(0, SWAY_TOP_LIFT);
    sway->reach = top - sway->stack.front()->position2D();
    // The trailing point starts at the top itself, so there is no lag until the root moves.
    sway->trailX = top.x;
    for (const auto& object : sway->stack) {
        const Vector2 size = object->currentSortingData().collisionSize2D();
        // An object 1 wide and 2 tall adds 5.5 - 1 = 4.5, and one 3 wide and 1 tall adds 0. Two of
        // the former give 9 / 6 = 1.5.
        sway->strength += std::max(0.f, size.y * 2.75f - size.x);
    }
    sway->strength /= 6;

    const IRoutine swaying = ASync::EveryFrame([sway] { return sway->step(); });
    return Disposable([sway, swaying] {
        // Stopped before the stack is straightened, so that no later step tilts it again.
        swaying.Stop();
        sway->turnEach(0);
    });
}

Disposable HandleDistanceLimit(IDraggable& carrier) {
    // What sits in the carrier and what lies on it alike.
    const std::vector<Handle<IObjectGroup>> groups = HoldingPartsOf(carrier.GetInit());
    if (groups.empty()) {
        return {};
    }
    Objects carried;
    for (const Handle<IObjectGroup>& group : groups) {
        group->RunActionOnSnappedObjectsRecursive(
            [&](InteractableObjectBaseInit& object) {
                carried.emplace_back(object);
                return VisitResult::Continue;
            },
            0);
    }
    // Whether each was within its cord's reach at the pick-up: what the carrier then takes beyond it is pulled out at
    // the cord's end, and lands where the cord reaches. What was already beyond it only drops.
    auto within = std::make_shared<std::vector<bool>>();
    for (const auto& object : carried) {
        // A missing object gets an entry as well, which keeps the indexes equal to those of
        // carried.
        within->push_back(object && !isBeyondItsCord(*object));
    }
    return ASync::EveryXSeconds(DISTANCE_CHECK_SECONDS, [carrier = Handle(carrier), carried, within] {
        for (std::size_t i = 0; i < carried.size(); ++i) {
            const auto& object = carried[i];
            if (!object || object->wasDestroyed()) {
                continue;
            }
            if (const auto distance = object->GetProperty<Distance>()) {
                distance->UpdateDistance();
            }
            if (isBeyondItsCord(*object)) {
                // Unsnapped before it falls, so that it is free of its holder. Returning false
                // ends the watch with the first object found beyond its cord.
                SnappingExts::UnsnapThisFromEverything(*object);
                SnappingExts::FallUnlessPlaced(
                    *object,
                    {.fallIfNoDraggable = true, .ignoreCharacterSelection = true, .pulledByItsCord = (*within)[i]});
                return false;
            }
        }
        // The watch outlasts the drag while the carrier falls, as the fall can also take things
        // beyond their cords.
        return carrier && (carrier->IsDragged() || carrier->isFalling());
    });
}

} // namespace dv::game
