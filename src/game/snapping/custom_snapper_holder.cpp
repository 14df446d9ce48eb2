/*
 * Derives what a holder carries, and whether a snap would close a circle, from state that is kept
 * elsewhere. The lists are rebuilt from currentlySnapped on each call. The circle test,
 * refusesAsCircle, climbs from the holder's own object through carrierOf, one carrier at a time,
 * until it meets the object that wants to snap or runs out of carriers.
 */
#include "game/snapping/custom_snapper_holder.h"

#include "game/dragging/hand_held_interface.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/snap_hooks.h"
#include "game/surfaces/surface_interface.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

/// The object whose holder, surface, hand or group it is in.
InitHandle carrierOf(const InteractableObjectBaseInit& init) {
    if (const InitHandle holderObject = holderObjectOf(init)) {
        return holderObject;
    }
    if (const auto surface = init.IsSnappedToSurface()) {
        return surface->GetInit();
    }
    const auto handHeld = init.GetProperty<IHandHeld>();
    // A hand without a character does not count as a carrier; the search then goes on to the
    // object group.
    if (const auto hand = handHeld ? handHeld->IsHandHeldSnapped() : None; hand && hand->character) {
        return hand->init();
    }
    return init.objectGroupData() ? &init.objectGroupData()->GetInit() : nullptr;
}

// Climbs from the object towards its carriers. With a cup on a tray on a table, carries(table,
// cup) tests the cup, then the tray, then the table, and stops at the first one that lies within
// the table's transform.
bool carries(const InteractableObjectBaseInit& carrier, InteractableObjectBaseInit& object) {
    std::set<InitHandle> passed;
    // The set ends the climb if the carriers already form a ring: the second visit to an object
    // fails to insert, where the loop would otherwise never finish.
    for (InitHandle at = object; at && passed.insert(at).second; at = carrierOf(*at)) {
        // While a save is restored, the members of a group are known only as its children.
        if (IsParentOf(at->transform(), carrier.transform())) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<Handle<ICustomSnapper>> ICustomSnapperHolder::TryGetSnappedObjects() const {
    std::vector<Handle<ICustomSnapper>> snappers;
    for (const SnappedState& state : currentlySnapped().value()) {
        if (state.isAlive()) {
            snappers.push_back(state.holderData.snapper);
        }
    }
    return snappers;
}

std::vector<InitHandle> ICustomSnapperHolder::TryGetSnappedInits() const {
    std::vector<InitHandle> objects;
    for (const SnappedState& state : currentlySnapped().value()) {
        if (state.isAlive()) {
            objects.push_back(state.holderData.snapperObject);
        }
    }
    return objects;
}

std::vector<Handle<DefaultSnapperType>> ICustomSnapperHolder::GetSnapped() const {
    std::vector<Handle<DefaultSnapperType>> descriptors;
    for (const auto& snapper : TryGetSnappedObjects()) {
        // Adds one entry per default type, so an object with two types appears twice and one with
        // none not at all. The result cannot be matched by index with TryGetSnappedInits.
        for (const auto& [type, descriptor] : snapper->GetDefaultSnapTypes_RuntimeCached()) {
            descriptors.push_back(descriptor);
        }
    }
    return descriptors;
}

RxVal<Handle<SpineCharacter>> ICustomSnapperHolder::GetSnappedSpineCharacterRx() const {
    return currentlySnapped().Map([](const SnappedList& snapped) {
        for (const SnappedState& state : snapped) {
            const InitHandle& object = state.holderData.snapperObject;
            // The first object that has ISnappingCharacter decides, in the order of the list, even
            // if its asSpineCharacter gives an empty handle.
            if (const auto character = object ? object->GetProperty<ISnappingCharacter>() : nullptr) {
                return character->asSpineCharacter();
            }
        }
        return Handle<SpineCharacter>();
    });
}

bool ICustomSnapperHolder::refusesAsCircle(const InteractableObjectBaseInit& snapperObject) const {
    // The roles are turned round here: the object about to be snapped is the supposed carrier, and
    // this holder's object is the one carried.
    if (!carries(snapperObject, GetInit())) {
        return false;
    }
    Log::Error(format("Trying to snap `{}` to `{}`, which is itself or something that it carries! Ignoring",
                      snapperObject.getTransform().DebugPath(), getTransform().DebugPath()),
               &snapperObject.transform());
    return true;
}

} // namespace dv::game
