#include "game/snapping/visit.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/forwarding_snapper_holder.h"
#include "game/snapping/object_group_interface.h"

#include <algorithm>

#include <memory>

namespace dv::game {

void RunActionOnThisAndAllSnappedObjectsRecursive(InteractableObjectBaseInit& init, const ObjectVisitor& actionOnVisit,
                                                  int recursionDepth) {
    if (recursionDepth > MAX_VISIT_DEPTH) {
        Log::Error(format("Recursion depth exceeded in InteractableObjectBaseExts."
                          "RunActionOnThisAndAllSnappedObjectsRecursive. Recursion depth: {}. Init: {}",
                          recursionDepth, init.ToString()));
        return;
    }
    if (actionOnVisit(init) == VisitResult::Break) {
        return;
    }
    // Each of its holding parts in turn: taking only the first left what lay on a chair's seat out of every walk over
    // what the chair holds, so that it stayed behind when the chair was carried off, saved or destroyed.
    for (const Handle<IObjectGroup>& group : HoldingPartsOf(init)) {
        if (group) {
            group->RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth + 1);
        }
    }
}

std::vector<Handle<IObjectGroup>> HoldingPartsOf(const InteractableObjectBaseInit& init) {
    std::vector<Handle<IObjectGroup>> parts = init.HasProperties<IObjectGroup>();
    if (parts.size() < 2) {
        return parts;
    }
    const auto forwardsToAnother = [&](const Handle<IObjectGroup>& part) {
        const auto* forwarder = dynamic_cast<const ForwardingSnapperHolder*>(part.get());
        if (!forwarder) {
            return false;
        }
        const IObjectGroup* answering = &forwarder->answeringHolder();
        return std::ranges::any_of(parts, [&](const Handle<IObjectGroup>& other) {
            return other.get() != part.get() && other.get() == answering;
        });
    };
    std::vector<Handle<IObjectGroup>> own;
    for (const Handle<IObjectGroup>& part : parts) {
        if (!forwardsToAnother(part)) {
            own.push_back(part);
        }
    }
    return own;
}

ObjectVisitor AlsoIntoKeptObjects(ObjectVisitor actionOnVisit) {
    // The visitor hands itself to each keeper, and holds itself only weakly for that, so that it is freed with the
    // last copy of what this gives.
    const auto visitor = std::make_shared<ObjectVisitor>();
    *visitor = [actionOnVisit = std::move(actionOnVisit),
                self = std::weak_ptr<ObjectVisitor>(visitor)](InteractableObjectBaseInit& object) {
        const VisitResult result = actionOnVisit(object);
        if (const auto whole = self.lock(); whole && result == VisitResult::Continue) {
            for (const Handle<IKeepsObjectsOutOfSight>& keeper : object.HasProperties<IKeepsObjectsOutOfSight>()) {
                keeper->RunActionOnKeptObjects(*whole, 1);
            }
        }
        return result;
    };
    return [visitor](InteractableObjectBaseInit& object) { return (*visitor)(object); };
}

} // namespace dv::game
