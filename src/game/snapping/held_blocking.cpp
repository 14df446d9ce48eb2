#include "game/snapping/held_blocking.h"

#include "core/reactive/zip.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/visit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace dv::game {
namespace {

void setBlocked(InteractableObjectBaseInit& object, const std::string& key, bool blocked) {
    object.SetInteractionsBlockState(key, blocked);
    if (const auto draggable = object.GetProperty<IDraggable>()) {
        draggable->SetBlockedState(key, blocked);
    }
}

} // namespace

std::string KeyOfWhatItHolds(const std::string& key) {
    return key + " inside";
}

void BlockWhatItHoldsWithIt(ICustomSnapperHolder& holder, const std::string& key, const ITracker& tracker) {
    // Its own key, apart from the holder's: a thing that the holder's owner blocks under that key in its own right, as
    // the ambulance does its mask, keeps that block when it leaves the holder.
    const std::string inside = KeyOfWhatItHolds(key);
    const auto blockedNow = std::make_shared<std::vector<Handle<InteractableObjectBaseInit>>>();
    const RxVal<bool> holderBlocked =
        holder.GetInit().blockers().Map([key](const std::set<std::string>& keys) { return keys.contains(key); });
    Zip(holderBlocked, holder.currentlySnapped(), [](bool blocked, const SnappedList& held) {
        return std::pair(blocked, held);
    }).Subscribe(tracker, [blockedNow, inside](const std::pair<bool, SnappedList>& now) {
        const auto& [blocked, held] = now;
        std::vector<Handle<InteractableObjectBaseInit>> reached;
        if (blocked) {
            for (const SnappedState& state : held) {
                if (!state.isAlive()) {
                    continue;
                }
                RunActionOnThisAndAllSnappedObjectsRecursive(*state.holderData.snapperObject,
                                                             [&](InteractableObjectBaseInit& object) {
                                                                 reached.push_back(&object);
                                                                 return VisitResult::Continue;
                                                             });
            }
        }
        for (const Handle<InteractableObjectBaseInit>& was : *blockedNow) {
            if (was && !was->wasDestroyed() && std::ranges::find(reached, was) == reached.end()) {
                setBlocked(*was, inside, false);
            }
        }
        for (const Handle<InteractableObjectBaseInit>& object : reached) {
            setBlocked(*object, inside, true);
        }
        *blockedNow = std::move(reached);
    });
}

} // namespace dv::game
