#include "game/snapping/visit.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/object_group_interface.h"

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

} // namespace dv::game
