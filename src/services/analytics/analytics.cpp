/*
 * Gives access to the one analytics object, and turns parameters and ad impressions into text for
 * the log.
 */
#include "services/analytics/analytics.h"

#include "services/analytics/analytics_binding.h"

namespace dv::services::Analytics {

IAnalytics& instance() {
    return AnalyticsBinding::instance();
}

std::string Parameter::ToString() const {
    // Fractions are handled apart to fix their decimals: 2.5 under the name floor gives "[floor ->
    // 2.50]", while the whole number 2 gives "[floor -> 2]".
    if (const double* fraction = std::get_if<double>(&parameterValue)) {
        return dv::format("[{} -> {:.2f}]", parameterName, *fraction);
    }
    const std::string text = std::visit([](const auto& value) { return dv::ToString(value); }, parameterValue);
    return dv::format("[{} -> {}]", parameterName, text);
}

std::string AdImpression::ToString() const {
    return dv::format("[adPlatform={}, adSource={}, adFormat={},adUnitName={}, currency={}, value={}]", adPlatform,
                      adSource, adFormat, adUnitName, currency, value);
}

} // namespace dv::services::Analytics
