/*
 * Resolves a snap to the object, or the character, at its other end. Both lookups go through
 * SnapperData::holderObject, so a snapper that is free and one whose holder is gone give the same
 * empty handle.
 */
#include "game/snapping/custom_snapper.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_hooks.h"

namespace dv::game {

Handle<InteractableObjectBaseInit> SnapperData::holderObject() const {
    // The handle is tested first because the snap data can outlive the holder that it names.
    return snappedTo ? &snappedTo->GetInit() : nullptr;
}

std::string SnapperData::ToString() const {
    return format("SnapperData(snappedTo: {}, snapperObject: {}, pair: {})", snappedTo, snapperObject, pair);
}

RxVal<Handle<SpineCharacter>> ICustomSnapper::GetSnappedToSpineCharacterRx() const {
    return snapData().Map([](const Option<SnapperData>& snap) {
        const auto holderObject = snap ? snap->holderObject() : nullptr;
        // Stays empty when the holder belongs to something other than a character.
        const auto character = holderObject ? holderObject->GetProperty<ISnappingCharacter>() : nullptr;
        return character ? character->asSpineCharacter() : Handle<SpineCharacter>();
    });
}

Handle<InteractableObjectBaseInit> holderObjectOf(const InteractableObjectBaseInit& init) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const auto snap = snapper ? snapper->IsSnapped() : None;
    return snap ? snap->holderObject() : nullptr;
}

} // namespace dv::game
