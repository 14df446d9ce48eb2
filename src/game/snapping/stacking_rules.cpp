#include "game/snapping/stacking_rules.h"

#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {
namespace {

constexpr int MAX_LIFTING_DEPTH = 100;

void applyRules(ICustomSnapperHolder& holder, bool applyRestrictions, StackingRules rules, std::string tag) {
    std::vector<Handle<SnapType>> types;
    for (const auto& [type, descriptor] : holder.GetSnapperHolderDefaultSnapTypes_RuntimeCached()) {
        types.push_back(type);
    }
    if (const auto stacking = std::ranges::find_if(types, IsStackingType); stacking != types.end()) {
        if (!rules.allowStackingOnChildren) {
            tag += " allowStackingOnChildren";
            holder.SetInteractionsBlockState(tag, applyRestrictions, *stacking);
        }
        types.erase(stacking);
    }
    if (!rules.allowSnappingOnItsChildren) {
        tag += " allowSnappingOnItsChildren";
        for (const Handle<SnapType>& type : types) {
            holder.SetInteractionsBlockState(tag, applyRestrictions, type);
        }
    }
}

void liftFrom(InteractableObjectBaseInit& item, InteractableObjectBaseInit& current, int depth,
              std::set<Handle<InteractableObjectBaseInit>>& visited) {
    if (!visited.emplace(current).second) {
        return;
    }
    if (depth >= MAX_LIFTING_DEPTH) {
        Log::Error(
            format("Snapper.TryChangeChildrenInteractionRecursive: Reached maximum recursion depth of {}! Stopping.",
                   MAX_LIFTING_DEPTH));
        return;
    }
    if (const auto holderObject = holderObjectOf(current)) {
        liftFrom(item, *holderObject, depth + 1, visited);
    } else if (const auto surface = current.IsSnappedToSurface()) {
        liftFrom(item, surface->GetInit(), depth + 1, visited);
    }
    // The item's own rules go on holding for what it carries. Each holder below lifts what it placed itself, under its
    // own tag: lifted under the tag of the holder that the item leaves, a rack's rules would stay on a plate that is
    // taken off another plate on the rack.
    if (&current != &item) {
        if (const auto holder = current.GetProperty<ICustomSnapperHolder>()) {
            holder->TryChangeChildrenInteractionState(item, false, holder->GetBlockingTag());
        }
        if (const auto surface = current.GetProperty<ISurface>()) {
            surface->TryChangeChildrenInteractionState(item, false);
        }
    }
    if (const auto group = current.objectGroupData()) {
        liftFrom(item, group->GetInit(), depth + 1, visited);
    }
}

/// The piece of a pile that a holder is: the holder's own object, or, for a part that holds the next piece, as a
/// garment's, the thing that the part belongs to.
const InteractableObjectBaseInit& pieceOf(const InteractableObjectBaseInit& holder) {
    if (!holder.objectId().as<NestedObjectId>() || holder.GetProperty<ICustomSnapper>()) {
        return holder;
    }
    for (const engine::SceneObject* up = holder.sceneObject().parent(); up; up = up->parent()) {
        const auto* above = up->component<InteractableObjectHolder>();
        if (const Handle<InteractableObjectBaseInit> thing =
                above && above->hasInteractableObject() ? above->interactableObject().init() : nullptr) {
            return *thing;
        }
    }
    return holder;
}

/// The surface at the foot of the stack that the object is part of, or null when it stands on none.
Handle<ISurface> surfaceUnder(const InteractableObjectBaseInit& stackTop) {
    const InteractableObjectBaseInit* current = &pieceOf(stackTop);
    for (int depth = 0; depth < MAX_LIFTING_DEPTH; ++depth) {
        if (const Handle<ISurface> surface = current->IsSnappedToSurface()) {
            return surface;
        }
        const auto below = holderObjectOf(*current);
        if (!below) {
            return nullptr;
        }
        current = &pieceOf(*below);
    }
    return nullptr;
}

/// The lowest point of the surfaces of the same furniture that are over this one, and of its clothes rail when that
/// runs over it: what is piled below a rail stays below it, behind the clothes that hang there, rather than standing up
/// over the rail behind them. None when there is none.
Option<float> ceilingOver(const ISurface& floor) {
    const Handle<IObjectGroup>& furniture = floor.GetInit().objectGroupData();
    ObjectGroup* group = furniture ? furniture->asObjectGroup() : nullptr;
    if (!group) {
        return None;
    }
    const Bounds own = floor.cachedCollider().bounds();
    Option<float> ceiling;
    for (const Handle<InteractableObjectHolder>& member : group->baseObjects()) {
        const Handle<InteractableObjectBaseInit> init = member ? member->interactableObject().init() : nullptr;
        const auto other = init ? init->GetProperty<ISurface>() : nullptr;
        if (!other || other.get() == &floor) {
            continue;
        }
        const Bounds over = other->cachedCollider().bounds();
        if (over.min().y > own.max().y && over.min().x < own.max().x && over.max().x > own.min().x &&
            (!ceiling || over.min().y < *ceiling)) {
            ceiling = over.min().y;
        }
    }
    if (const auto over = group->GetInit().GetProperty<IShelfCeiling>()) {
        if (const Option<Bounds> rail = over->ceilingBounds();
            rail && rail->min().y > own.max().y && rail->min().x < own.max().x && rail->max().x > own.min().x &&
            (!ceiling || rail->min().y < *ceiling)) {
            ceiling = rail->min().y;
        }
    }
    return ceiling;
}

} // namespace

bool IsStackingType(const Handle<SnapType>& type) {
    return type && (type->name() == "Stacking" || type->name() == "Food");
}

bool FitsBelowTheSurfaceAbove(const InteractableObjectBaseInit& stackTop, InteractableObjectBaseInit& item,
                              Vector3 at) {
    // Only a pile is kept below the shelf over it. A holder that is no piece of a pile, as the groceries that bring up
    // their food on their top, holds what it brings there: it fills a shelf's height by itself, and would otherwise
    // bring up nothing at all.
    if (!pieceOf(stackTop).GetProperty<ICustomSnapper>()) {
        return true;
    }
    const Handle<ISurface> floor = surfaceUnder(stackTop);
    const Option<float> ceiling = floor ? ceilingOver(*floor) : None;
    if (!ceiling) {
        return true;
    }
    // Measured at its own size: in the finger it is shown larger, with what it carries.
    const auto draggable = item.GetProperty<IDraggable>();
    const float scale = draggable ? std::max(draggable->currentScalingFactor().y, 0.01f) : 1.f;
    const float foot = item.transform().position().y;
    float top = 0;
    RunActionOnThisAndAllSnappedObjectsRecursive(item, [&](InteractableObjectBaseInit& carried) {
        const SortingData& box = carried.currentSortingData();
        top = std::max(top, (carried.transform().position().y - foot) / scale + box.localCollisionCenterOffset().y +
                                box.collisionSize().y / 2);
        return VisitResult::Continue;
    });
    return at.y + top <= *ceiling;
}

void TryChangeChildrenInteractionStateStatic(const InteractableObjectBaseInit& holderObject,
                                             InteractableObjectBaseInit& snappedItem, bool applyRestrictions,
                                             StackingRules rules, const std::string& blockingTag) {
    if (rules.allowStackingOnChildren && rules.allowSnappingOnItsChildren) {
        return;
    }
    RunActionOnThisAndAllSnappedObjectsRecursive(snappedItem, [&](InteractableObjectBaseInit& init) {
        if (const auto holder = init.GetProperty<ICustomSnapperHolder>(); holder && &init != &holderObject) {
            applyRules(*holder, applyRestrictions, rules, blockingTag);
        }
        return VisitResult::Continue;
    });
}

void TryChangeChildrenInteractionRecursive(InteractableObjectBaseInit& item) {
    std::set<Handle<InteractableObjectBaseInit>> visited;
    liftFrom(item, item, 0, visited);
}

} // namespace dv::game
