#pragma once

#include <variant>

namespace dv::services {

class IAnalytics;

/// Where the game reports what is being played with.
///
///     Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_CLICK, {{Analytics::ANALYTICS_CODE_ITEM, name}});
namespace Analytics {

/// Usable at any time. Until the `AnalyticsManager` is up, it drops each event with an error.
IAnalytics& instance();

inline constexpr const char* ANALYTICS_CODE_CHARACTER = "character";
inline constexpr const char* ANALYTICS_CODE_ITEM = "item";
inline constexpr const char* ANALYTICS_CODE_SNAPPER = "snapper";
inline constexpr const char* ANALYTICS_CODE_HOLDER = "holder";
inline constexpr const char* ANALYTICS_CODE_ZONE = "zone";
inline constexpr const char* ANALYTICS_CODE_LOCATION = "location";
inline constexpr const char* ANALYTICS_EVENT_DRAG = "drag";
inline constexpr const char* ANALYTICS_EVENT_SNAPPED = "snap";
inline constexpr const char* ANALYTICS_EVENT_CLICK = "click";
inline constexpr const char* ANALYTICS_EVENT_HANDHELD = "handheld";

/// A named text, whole number or fraction: `{"floor", 2}`.
struct Parameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    std::string parameterName;
    Value parameterValue;

    /// "[name -> value]"; a fraction has two decimals.
    std::string ToString() const;
    bool operator==(const Parameter&) const = default;
};

using Parameters = std::vector<Parameter>;

/// What one shown advert earned.
struct AdImpression {
    std::string adPlatform;
    std::string adSource;
    std::string adFormat;
    std::string adUnitName;
    std::string currency;
    double value = 0;

    std::string ToString() const;
};

} // namespace Analytics

/// Names longer than 40 characters are cut, with an error.
class IAnalytics {
public:
    virtual void LogEvent(const std::string& evt) = 0;
    virtual void LogEvent(const std::string& evt, const Analytics::Parameters& parameters) = 0;
    /// Starts or stops the clock of a place. The totals are sent whenever the application pauses.
    virtual void LogEventTimeSpent(const std::string& place, bool isActive) = 0;
    virtual void LogAdImpressionEvent(const Analytics::AdImpression& adImpression) = 0;

protected:
    ~IAnalytics() = default;
};

} // namespace dv::services
