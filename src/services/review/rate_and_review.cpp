/*
 * Hands the game's review hints to the RateAndReviewManager instance. The manager's two
 * task-returning calls are let go with forget, so the caller neither waits for them nor learns how
 * they ended.
 */
#include "services/review/rate_and_review.h"

#include "services/review/rate_and_review_manager.h"

namespace dv::services {

void RateAndReviewOp::TryReview(bool flag) {
    RateAndReviewManager::Instance()->TryReview(flag);
}

void RateAndReviewOp::OnSpecificPlayerActions() {
    RateAndReviewManager::Instance()->OnSpecificPlayerActions().forget();
}

void RateAndReviewOp::TryReviewWithDelay(bool flag) {
    RateAndReviewManager::Instance()->TryReviewWithDelay(flag).forget();
}

void RateAndReviewOp::OnBackToMap(bool popupWasShown) {
    RateAndReviewManager::Instance()->OnBackToMap(popupWasShown);
}

IRateAndReview& RateAndReview::instance() {
    return app().local<RateAndReviewOp>();
}

} // namespace dv::services
