#pragma once

#include "kit/components/instance_component.h"
#include "services/review/store_review.h"

namespace dv::services {

/// Decides when to ask the store for a review, and keeps the dates. It sets no limit of its own on how often.
class RateAndReviewManager final : public InstanceComponent<RateAndReviewManager> {
public:
    enum class ReviewType { LegacyReview, ReviewOnlyOnBackToMap };

    static constexpr float MINUTES_BEFORE_SHOWING_REVIEW_ON_BACK_TO_MAP = 14;
    static constexpr const char* SESSIONS_COUNT_KEY = "rate_sessions_started";
    static constexpr const char* FIRST_APP_OPEN_DATE = "first_open_date";
    static constexpr const char* LAST_RATE_US_POPUP_DATE = "last_rate_us_date";
    static constexpr const char* RATE_US_AFTER_3_DAYS_SHOWN = "3_days_rate_us";
    static constexpr const char* AFTER_1_DAY_RATE_US_SHOWN = "1_day_player_action_rate_us";

    void Init(ReviewType type) { reviewType = type; }

    /// For `LegacyReview` only: at once, or after five seconds of game time.
    void TryReview(bool);
    Task<> TryReviewWithDelay(bool flag);
    /// For `ReviewOnlyOnBackToMap` only, once the game has been played for long enough.
    void OnBackToMap(bool popupWasShown);
    Task<> OnSpecificPlayerActions() { return {}; }
    void InitiateReview();

    // Stored at once. Dates are UTC, as "12/31/2024 23:59:59".
    static int sessionsCountKey();
    static void setSessionsCountKey(int count);
    static bool was3daysRateUsShown();
    static void setWas3daysRateUsShown(bool wasShown);
    static bool wasAfter1DayRateUsShown();
    static void setWasAfter1DayRateUsShown(bool wasShown);
    static Option<std::string> maybeLastRateUsDate();
    /// None is an error, and stores nothing.
    static void setMaybeLastRateUsDate(const Option<std::string>& date);
    static std::string initialAppOpenDateString();

    ReviewType reviewType = ReviewType::LegacyReview;

private:
    void RegisterInstance() override;

    Owned<IPlatformRate> _reviewManager;
};

} // namespace dv::services
