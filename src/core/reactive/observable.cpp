/*
 * Ties child trackers to the lifetime of the tracker or connection they come from.
 */
#include "core/reactive/observable.h"

namespace dv::detail {

DisposableTracker subTrackerOf(const ITracker& tracker, const std::source_location& caller) {
    const DisposableTracker subTracker(caller);
    tracker.Track(subTracker);
    return subTracker;
}

ITracker InnerConnection::renew() {
    const DisposableOneUseTracker next(DisposableOneUseTracker::LateUse::Expected);
    const Disposable former = std::exchange(_current, next);
    if (const auto connection = _connection.lock()) {
        connection->untrack(former);
        connection->track(next);
    } else {
        next.Dispose();
    }
    // Comes last, so that a renew made during this disposal finds `next` in `_current` and ends
    // it.
    former.Dispose();
    return next;
}

} // namespace dv::detail
