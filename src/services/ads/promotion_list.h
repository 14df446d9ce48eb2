#pragma once

#include "kit/components/instance_component.h"

namespace dv::engine {
class Sprite;
}

namespace dv::services {

/// One promotion, as the resource "CrossPromoAdds" lists it. Its pictures are addresses.
struct CrossPromoteAddInfo {
    std::string Name;
    std::string Image;
    std::string Icon;
    std::string Title;
    std::string Url;
};

/// One promotion, ready to be shown.
struct CrossPromoteAddData {
    std::string Name;
    Handle<Sprite> Image;
    Handle<Sprite> Icon;
    std::string Title;
    std::string Url;
};

/// Picks promotions at random, by weights that are kept on the device.
class CrossPromoteAddDataProvider final : public InstanceComponent<CrossPromoteAddDataProvider> {
public:
    /// Each entry as many times as its weight says, and at least once. It is read once a run.
    const std::vector<CrossPromoteAddInfo>& AddsInfo();
    /// None when the list is empty.
    Option<CrossPromoteAddData> GetAddData();
    /// Stores `{"Weights": [{"Name": "...", "Weight": 3}]}`, for the next time that the list is read.
    static void UpdateAdsWeight(const std::string& weight);

private:
    Option<std::vector<CrossPromoteAddInfo>> m_AddsInfo;
};

} // namespace dv::services
