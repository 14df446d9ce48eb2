#pragma once

#include "kit/components/instance_component.h"

namespace dv::services {

/// Fetches the remote configuration, once a run, as soon as the analytics service is up. However that ends, those who
/// wait for a remote value get an answer.
class InitRemoteConfig final : public FetchInstanceComponent<InitRemoteConfig> {
public:
    static constexpr int REFRESH_CACHE_AFTER_MINUTES = 5;

private:
    void StartFetch() override;
    Routine Fetch() override;
    void OnFetched() override;
};

} // namespace dv::services
