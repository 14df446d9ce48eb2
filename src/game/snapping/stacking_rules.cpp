#include "game/snapping/stacking_rules.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {
namespace {

constexpr int MAX_LIFTING_DEPTH = 100;

bool isStackingType(const Handle<SnapType>& type) {
    return type && (type->name() == "Stacking" || type->name() == "Food");
}

void applyRules(ICustomSnapperHolder& holder, bool applyRestrictions, StackingRules rules, std::string tag) {
    std::vector<Handle<SnapType>> types;
    for (const auto& [type, descriptor] : holder.GetSnapperHolderDefaultSnapTypes_RuntimeCached()) {
        types.push_back(type);
    }
    if (const auto stacking = std::ranges::find_if(types, isStackingType); stacking != types.end()) {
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
    // The item's own rules go on holding for what it carries.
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

} // namespace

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
