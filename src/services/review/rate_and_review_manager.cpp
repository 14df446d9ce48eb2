/*
 * Turns moments in the game into review requests and keeps the related counts and dates in the
 * preferences. The review type decides which moment counts: TryReview and its delayed form act for
 * one type, OnBackToMap for the other, and both routes end in InitiateReview. RegisterInstance
 * creates the object that talks to the store, so it has to run before any review is initiated.
 */
#include "services/review/rate_and_review_manager.h"

#include "engine/loop/waits.h"
#include "engine/storage/preferences.h"
#include "kit/preferences/stored_value.h"

namespace dv::services {
namespace {

constexpr float REVIEW_DELAY_SECONDS = 5;

// Subtracting the start of the day leaves the time since midnight, which is then split: 3661
// seconds give 01:01:01.
std::string utcNowText() {
    const auto now = std::chrono::floor<std::chrono::seconds>(clocks().utcNow());
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(now - day);
    return dv::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(date.year()), time.hours().count(),
                      time.minutes().count(), time.seconds().count());
}

} // namespace

void RateAndReviewManager::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    _reviewManager = makeOwned<AndroidRate>();
    // Counts this session but stops at the largest int: 4 becomes 5, while 2147483647 is first
    // lowered by one and so stays as it is instead of overflowing.
    setSessionsCountKey(std::min(sessionsCountKey(), std::numeric_limits<int>::max() - 1) + 1);
    // Written only while the key is absent, so later sessions keep the first date.
    if (!preferences().has(FIRST_APP_OPEN_DATE)) {
        PrefStorage<std::string>::Set(FIRST_APP_OPEN_DATE, utcNowText());
    }
}

void RateAndReviewManager::TryReview(bool) {
    if (reviewType == ReviewType::LegacyReview) {
        InitiateReview();
    }
}

// The review type is checked after the wait, in TryReview, so a call to Init in the meantime
// decides the outcome.
Task<> RateAndReviewManager::TryReviewWithDelay(bool flag) {
    co_await delay(REVIEW_DELAY_SECONDS, lifetime());
    TryReview(flag);
}

void RateAndReviewManager::OnBackToMap(bool popupWasShown) {
    // Game time is in seconds and the limit in minutes, and the comparison is strict: 840 seconds
    // are exactly 14 minutes and not enough, 900 are.
    if (reviewType == ReviewType::ReviewOnlyOnBackToMap && !popupWasShown &&
        clocks().gameTime() / 60 > MINUTES_BEFORE_SHOWING_REVIEW_ON_BACK_TO_MAP) {
        InitiateReview();
    }
}

// The date is stored before the store is asked, so it marks the last attempt, even one that the
// store turns down.
void RateAndReviewManager::InitiateReview() {
    setMaybeLastRateUsDate(utcNowText());
    Log::Info("RateAndReviewManager: Initiating review.");
    // The answer may come after the scene that asked has gone.
    app().tasks().run([this] { return _reviewManager->TryReview(); }).forget();
}

int RateAndReviewManager::sessionsCountKey() {
    return preferences().getInt(SESSIONS_COUNT_KEY);
}

void RateAndReviewManager::setSessionsCountKey(int count) {
    PrefStorage<int>::Set(SESSIONS_COUNT_KEY, count);
}

bool RateAndReviewManager::was3daysRateUsShown() {
    return preferences().GetBool(RATE_US_AFTER_3_DAYS_SHOWN);
}

// Stored as the int 1 or 0, and read back through GetBool.
void RateAndReviewManager::setWas3daysRateUsShown(bool wasShown) {
    PrefStorage<int>::Set(RATE_US_AFTER_3_DAYS_SHOWN, wasShown ? 1 : 0);
}

bool RateAndReviewManager::wasAfter1DayRateUsShown() {
    return preferences().GetBool(AFTER_1_DAY_RATE_US_SHOWN);
}

void RateAndReviewManager::setWasAfter1DayRateUsShown(bool wasShown) {
    PrefStorage<int>::Set(AFTER_1_DAY_RATE_US_SHOWN, wasShown ? 1 : 0);
}

Option<std::string> RateAndReviewManager::maybeLastRateUsDate() {
    return PrefStorage<std::string>::Get(LAST_RATE_US_POPUP_DATE);
}

void RateAndReviewManager::setMaybeLastRateUsDate(const Option<std::string>& date) {
    if (date) {
        PrefStorage<std::string>::Set(LAST_RATE_US_POPUP_DATE, *date);
    } else {
        Log::Error("This should not happen!");
    }
}

std::string RateAndReviewManager::initialAppOpenDateString() {
    return preferences().getString(FIRST_APP_OPEN_DATE);
}

} // namespace dv::services
