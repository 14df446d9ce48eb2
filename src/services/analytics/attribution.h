#pragma once

namespace dv::services {

class IAttributionService;

/// Hears what the adverts earn.
class IAttributionReporter {
public:
    virtual ~IAttributionReporter() = default;
    virtual void ReportAdRevenue(const std::string& adPlatform, const std::string& adNetwork,
                                 const std::string& currency, double revenue) = 0;
};

/// Starts the platform's attribution service, with limited data sharing, and reports to it.
class AttributionManager final : public IAttributionReporter {
public:
    AttributionManager();

    void ReportAdRevenue(const std::string& adPlatform, const std::string& adNetwork, const std::string& currency,
                         double revenue) override;

private:
    Handle<IAttributionService> _service;
};

class AttributionReporterNoOp final : public IAttributionReporter {
public:
    void ReportAdRevenue(const std::string&, const std::string&, const std::string&, double) override {}
};

} // namespace dv::services
