#include "game/snapping/held_blocking.h"

#include "core/reactive/zip.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace dv::game {
namespace {

using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

void setBlocked(InteractableObjectBaseInit& object, const std::string& key, bool blocked) {
    object.SetInteractionsBlockState(key, blocked);
    if (const auto draggable = object.GetProperty<IDraggable>()) {
        draggable->SetBlockedState(key, blocked);
    }
}

/// What a blocked place holds, and whatever that holds in turn, as the block now reaches it.
class HeldBlock {
public:
    explicit HeldBlock(std::string inside) : _inside(std::move(inside)) {}

    /// Blocks what is reached now, and lets go of what is no longer.
    void update(bool blocked, const Objects& held) {
        Objects reached;
        if (blocked) {
            for (const Handle<InteractableObjectBaseInit>& root : held) {
                if (!root || root->wasDestroyed()) {
                    continue;
                }
                RunActionOnThisAndAllSnappedObjectsRecursive(*root, [&](InteractableObjectBaseInit& object) {
                    reached.push_back(&object);
                    return VisitResult::Continue;
                });
            }
        }
        for (const Handle<InteractableObjectBaseInit>& was : _blocked) {
            if (was && !was->wasDestroyed() && std::ranges::find(reached, was) == reached.end()) {
                setBlocked(*was, _inside, false);
            }
        }
        for (const Handle<InteractableObjectBaseInit>& object : reached) {
            if (std::ranges::find(_blocked, object) == _blocked.end()) {
                setBlocked(*object, _inside, true);
            }
        }
        _blocked = std::move(reached);
    }

private:
    std::string _inside;
    Objects _blocked;
};

void blockWhatLiesIn(const InteractableObjectBaseInit& owner, const RxVal<Objects>& held, const std::string& key,
                     const ITracker& tracker) {
    // Its own key, apart from the holder's: a thing that the holder's owner blocks under that key in its own right, as
    // the ambulance does its mask, keeps that block when it leaves the holder.
    const auto block = std::make_shared<HeldBlock>(KeyOfWhatItHolds(key));
    const RxVal<bool> ownerBlocked =
        owner.blockers().Map([key](const std::set<std::string>& keys) { return keys.contains(key); });
    const auto now = std::make_shared<std::pair<bool, Objects>>();
    Zip(ownerBlocked, held, [](bool blocked, const Objects& objects) {
        return std::pair(blocked, objects);
    }).Subscribe(tracker, [block, now](const std::pair<bool, Objects>& state) {
        *now = state;
        block->update(state.first, state.second);
    });
    // What the held things take in later is reached too, whoever puts it there: a toy that a restore puts into the
    // hand of a visitor already seated behind a shut door, or one that a put-out lands on what rides on a driving car.
    // Nothing tells the place of that, so while blocked it looks again every frame.
    ASync::OnUpdateTracked(
        [block, now] {
            if (now->first) {
                block->update(true, now->second);
            }
            return true;
        },
        tracker);
}

} // namespace

std::string KeyOfWhatItHolds(const std::string& key) {
    return key + " inside";
}

void BlockWhatItHoldsWithIt(ICustomSnapperHolder& holder, const std::string& key, const ITracker& tracker) {
    const RxVal<Objects> held = holder.currentlySnapped().Map([](const SnappedList& snapped) {
        Objects objects;
        for (const SnappedState& state : snapped) {
            if (state.isAlive()) {
                objects.push_back(state.holderData.snapperObject);
            }
        }
        return objects;
    });
    blockWhatLiesIn(holder.GetInit(), held, key, tracker);
}

void BlockWhatItHoldsWithIt(ISurface& surface, const std::string& key, const ITracker& tracker) {
    blockWhatLiesIn(surface.GetInit(), surface.currentlySnapped(), key, tracker);
}

} // namespace dv::game
