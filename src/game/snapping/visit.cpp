#include "game/snapping/visit.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/object_group_interface.h"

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
    if (const auto group = init.GetProperty<IObjectGroup>()) {
        group->RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth + 1);
    }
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
