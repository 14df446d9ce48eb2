#pragma once

#include "kit/components/instance_component.h"

namespace dv::services {

/// The platform's attribution service: a component of the resource template "Attribution".
class IAttributionService {
public:
    struct AdRevenue {
        std::string adPlatform;
        std::string networkName;
        std::string currency;
        double revenue = 0;

        bool operator==(const AdRevenue&) const = default;
    };

    virtual void limitDataSharing() = 0;
    virtual void reportAdRevenue(const AdRevenue& adRevenue) = 0;

protected:
    ~IAttributionService() = default;
};

/// Sends nothing anywhere, and remembers what it was told.
class LocalAttributionService final : public InstanceComponent<LocalAttributionService>, public IAttributionService {
public:
    void limitDataSharing() override { _isDataSharingLimited = true; }
    void reportAdRevenue(const AdRevenue& adRevenue) override { _reports.push_back(adRevenue); }

    bool isDataSharingLimited() const { return _isDataSharingLimited; }
    const std::vector<AdRevenue>& reports() const { return _reports; }

private:
    bool _isDataSharingLimited = false;
    std::vector<AdRevenue> _reports;
};

} // namespace dv::services
