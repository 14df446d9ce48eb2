/*
 * Gives the garden holders their snap parent and their sorting: the own object goes first, and the
 * depth it returns is where sorting of the held objects starts.
 */
#include "game/garden/garden_holders.h"

#include "core/collections/pooled.h"
#include "core/types/type_builder.h"
#include "game/objects/interactable_object.h"
#include "game/sorting/sorting_helpers.h"

namespace dv::game {

void GardenHolderCore::describe(TypeBuilder<GardenHolderCore>& type) {
    type.base<SnapperHolderBase>();
}

// Until a parent is set, things hang from the owner's own transform.
Transform& GardenHolderCore::GetSnapParent(const InteractableObjectBaseInit*) const {
    return _snapParent ? *_snapParent : owner().transform();
}

float GardenHolderCore::SortItself(int recursionDepth, float zSoFar) {
    const float z = sortOwnObject(recursionDepth, zSoFar);
    Pooled<std::vector<ISortable*>> sortables;
    for (const SnappedState& state : currentlySnapped().value()) {
        // Dead entries are left out, so that the sorter is handed live objects only.
        if (state.isAlive()) {
            sortables->push_back(state.holderData.snapperObject.get());
        }
    }
    const Option<ObjectInFront> front = objectInFront();
    return SortingHelpers::SortObjectsV2(*sortables, z, SortingType::YPosition, front.begin(), recursionDepth,
                                         owner().maybeObjectResolver().get());
}

} // namespace dv::game
