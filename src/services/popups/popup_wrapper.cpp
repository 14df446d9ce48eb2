#include "services/popups/popup_wrapper.h"

#include "kit/scheduling/async.h"

namespace dv::services::detail {
namespace {

using Steps = std::shared_ptr<const PopupShowing>;

/// The listener owns the steps, and the tracker owns the listener.
void after(const Future<Unit>& future, const Steps& steps, const DisposableTracker& tracker,
           void (*next)(Steps, DisposableTracker)) {
    if (future.isCompleted()) {
        next(steps, tracker);
    } else {
        tracker.Track(future.Subscribe([steps, tracker, next] { next(steps, tracker); }));
    }
}

// These take copies, because finishing disposes the very listener that calls them.

void finish(Steps steps, DisposableTracker tracker) {
    tracker.Dispose();
    ASync::applicationTracker().Untrack(tracker);
    steps->hideInstantly();
    steps->onClosed();
}

void close(Steps steps, DisposableTracker tracker) {
    after(steps->close(), steps, tracker, finish);
}

void awaitClose(Steps steps, DisposableTracker tracker) {
    after(steps->closeInvoked, steps, tracker, close);
}

} // namespace

void runPopupShowing(const PopupShowing& showing, const DisposableTracker& trackerWhileVisible) {
    ASync::applicationTracker().Track(trackerWhileVisible);
    showing.hideInstantly();
    after(showing.show(), std::make_shared<const PopupShowing>(showing), trackerWhileVisible, awaitClose);
}

} // namespace dv::services::detail
