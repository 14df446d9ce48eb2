/*
 * Reads the services' links and names from a JSON resource and keeps them. The described fields
 * tie JSON names to members, and GetData parses on demand and gives a reference into the
 * component.
 */
#include "services/bootstrap/services_data.h"

#include "core/types/field_reader.h"
#include "kit/resources/json_resources.h"

namespace dv::services {

void ServicesDataJson::describe(TypeBuilder<ServicesDataJson>& type) {
    type.field("MoreAppsIconLink", &ServicesDataJson::MoreAppsIconLink);
    type.field("MoreAppsLink", &ServicesDataJson::MoreAppsLink);
    type.field("MoreAppsName", &ServicesDataJson::MoreAppsName);
    type.field("RateIcon", &ServicesDataJson::RateIcon);
    type.field("RateAndroidLink", &ServicesDataJson::RateAndroidLink);
    type.field("RateIOSLink", &ServicesDataJson::RateIOSLink);
    type.field("RateLocalisationKey", &ServicesDataJson::RateLocalisationKey);
    type.field("SideBannerInfoLink", &ServicesDataJson::SideBannerInfoLink);
}

const ServicesDataJson& ServicesData::GetData() {
    // If reading or parsing throws, nothing is stored, so the next call tries again.
    if (!m_ServicesData) {
        m_ServicesData = fromJson<ServicesDataJson>(Json::parse(resourceText("AppServicesData")));
    }
    return *m_ServicesData;
}

} // namespace dv::services
