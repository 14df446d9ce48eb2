#pragma once

#include "kit/components/instance_component.h"

namespace dv::services {

/// The resource text "AppServicesData".
struct ServicesDataJson {
    static void describe(TypeBuilder<ServicesDataJson>& type);

    std::string MoreAppsIconLink;
    std::string MoreAppsLink;
    std::string MoreAppsName;
    std::string RateIcon;
    std::string RateAndroidLink;
    std::string RateIOSLink;
    std::string RateLocalisationKey;
    std::string SideBannerInfoLink;
};

class ServicesData final : public InstanceComponent<ServicesData> {
public:
    /// Reads it on the first call. Throws if it is missing or broken.
    const ServicesDataJson& GetData();

private:
    Option<ServicesDataJson> m_ServicesData;
};

} // namespace dv::services
