/*
 * Runs a review in two steps: AndroidRate requests a flow, waits for the answer, and launches the
 * flow with the text it received. A missing request or an error code is logged and ends the
 * attempt there. LocalStoreReview plays the store, and its public fields choose between these
 * endings.
 */
#include "services/review/store_review.h"

#include "engine/loop/waits.h"

namespace dv::services {
namespace {

std::string line(const std::string& message) {
    return "AndroidRate: " + message + ".";
}

Task<IStoreReview::Answer> answerNextFrame(IStoreReview::Answer answer) {
    co_await nextFrame();
    co_return answer;
}

} // namespace

Option<Task<IStoreReview::Answer>> LocalStoreReview::requestReviewFlow() {
    if (!isReachable) {
        return None;
    }
    // The answer is settled now, though it arrives a frame later; changing errorCode during the
    // wait has no effect on it.
    return Some(answerNextFrame(errorCode ? Answer::Left(*errorCode) : Answer::Right("local")));
}

Task<> AndroidRate::TryReview() {
    Log::Info(line("try make request."));
    const auto request = _reviewManager.requestReviewFlow();
    if (!request) {
        Log::Error(line("requestFlowOperation is null."));
        co_return;
    }
    const IStoreReview::Answer answer = co_await *request;
    if (const std::string* error = answer.ifLeft()) {
        Log::Error(line("requestFlowOperation error: " + *error));
    } else {
        _reviewManager.launchReviewFlow(*answer.ifRight());
        Log::Debug(line("success."));
    }
}

} // namespace dv::services
