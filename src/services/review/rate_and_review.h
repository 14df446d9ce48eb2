#pragma once

namespace dv::services {

/// Where the game says that now would be a good moment to ask for a rating.
class IRateAndReview {
public:
    virtual ~IRateAndReview() = default;

    /// The flag of these two has no effect.
    virtual void TryReview(bool) = 0;
    virtual void OnSpecificPlayerActions() = 0;
    virtual void TryReviewWithDelay(bool) = 0;
    virtual void OnBackToMap(bool /*popupWasShown*/) {}
};

/// Passes everything on to the `RateAndReviewManager`.
class RateAndReviewOp final : public IRateAndReview {
public:
    void TryReview(bool flag) override;
    void OnSpecificPlayerActions() override;
    void TryReviewWithDelay(bool flag) override;
    void OnBackToMap(bool popupWasShown) override;
};

class RateAndReviewNoOp final : public IRateAndReview {
public:
    void TryReview(bool) override {}
    void OnSpecificPlayerActions() override {}
    void TryReviewWithDelay(bool) override {}
};

namespace RateAndReview {
IRateAndReview& instance();
}

} // namespace dv::services
