#include "game/snapping/arriving_snaps.h"

#include "game/snapping/snapper_holder.h"

namespace dv::game {

void ArrivingSnaps::enter(SnapperHolder& holder) {
    _holders.insert(Handle(holder));
}

void ArrivingSnaps::completeAll() {
    // A copy, since an arrival's actions may set something else on its way.
    const OrderedSet<Handle<SnapperHolder>> holders = std::exchange(_holders, {});
    for (const Handle<SnapperHolder>& holder : holders) {
        if (holder) {
            try {
                holder->CompleteArrivals();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }
}

} // namespace dv::game
