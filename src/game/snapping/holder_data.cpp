/*
 * Builds the record of one snapper on one holder and keeps such records in a list that cannot
 * change. The two snap points are settled once, when the record is made; sorting and animation
 * data are read later through the handles stored in it. Copies of a list share one const vector,
 * so copying costs a pointer and a lookup gives back an address inside that shared storage.
 */
#include "game/snapping/holder_data.h"

#include "game/motion/item_animation.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_hooks.h"

namespace dv::game {

HolderData HolderData::CreateAndSetState(ICustomSnapperHolder& snapperHolder, ICustomSnapper& snapper,
                                         InteractableObjectBaseInit& snapperObject,
                                         const IResolvedSnapTypePair& resolvedPair, bool isForSnapping) {
    // The two points fall through separately, from the character to the resolved pair to the plain
    // default. If a character gives just the snapper's point, the holder's point still comes from
    // `customHolderSnapParent`, or from `GetSnapParent` when that is empty too.
    SnapPoints points;
    if (const auto pair = resolvedPair.asCharacter()) {
        if (const auto character = snapper.GetInit().GetProperty<ISnappingCharacter>()) {
            points = character->snapPointsFor({snapperHolder, snapperObject, resolvedPair}, *pair, isForSnapping);
        }
    }
    if (!points.snapperPoint) {
        points.snapperPoint = resolvedPair.snapPointOverride();
    }
    if (!points.holderPoint) {
        points.holderPoint = resolvedPair.customHolderSnapParent();
    }

    HolderData data(resolvedPair);
    data.snapperHolder = snapperHolder;
    data.snapper = snapper;
    data.snapperObject = snapperObject;
    data.snapperSnappingPositionProviderTransform =
        points.snapperPoint ? points.snapperPoint : Handle(snapper.GetSnappingTransform());
    data.resolvedSnapParent =
        points.holderPoint ? points.holderPoint : Handle(snapperHolder.GetSnapParent(&snapperObject));
    data._snapperInitTransform = snapperObject.getTransform();
    data._snapperName = snapperObject.name();
    return data;
}

SortingData HolderData::sortingData() const {
    // Both handles are used without a test, so the object and the holder must still exist.
    // `targetData` comes through here and has the same precondition.
    return snapperObject->CustomSortingDataForSnapping(&resolvedPair.iSnapperType(), &snapperHolder->GetInit());
}

TargetData HolderData::targetData() const {
    const InteractableObjectBase& backing = snapperObject->backing();
    return {sortingData(), backing.surfaceCutoutsBehavior(), backing.sortingPivot(),
            snapperObject->sceneObjectTracker()};
}

std::string HolderData::ToString() const {
    // Unlike the sorting methods, this tests each handle first, so a record can still be logged
    // after its object is gone.
    return format("HolderData(holder={}, snapper={}, snapperObject={})",
                  snapperHolder ? Some(snapperHolder->GetInit().name()) : None,
                  snapper ? snapper->GetSnappingTransform().sceneObject().name() : _snapperName,
                  snapperObject ? snapperObject->AsString() : _snapperName);
}

SnappedList::SnappedList(std::vector<SnappedState> states)
    : _states(std::make_shared<const std::vector<SnappedState>>(std::move(states))) {}

const SnappedState& SnappedList::operator[](std::size_t index) const {
    // An empty list has size 0, so even index 0 throws here, before the null `begin()` could be
    // read. With three entries, 2 is the last valid index.
    if (index >= size()) {
        throw std::out_of_range(format("A holder with {} objects has no entry {}.", size(), index));
    }
    return begin()[index];
}

const SnappedState* SnappedList::find(const InteractableObjectBaseInit& snapperObject) const {
    // The result points into the shared vector, so it is valid while some copy of this list is
    // kept.
    const SnappedState* found = std::ranges::find_if(
        *this, [&](const SnappedState& state) { return state.holderData.snapperObject == &snapperObject; });
    return found == end() ? nullptr : found;
}

bool SnappedList::contains(const SnappedState& state) const {
    return std::ranges::any_of(*this, [&](const SnappedState& listed) {
        // The object alone does not identify an entry, since it may have been snapped again. The
        // disposable tells the two snaps apart.
        return listed.holderData.snapperObject == state.holderData.snapperObject &&
               listed.animationDispose == state.animationDispose;
    });
}

} // namespace dv::game
