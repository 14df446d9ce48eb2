#pragma once

#include "core/reactive/tracker.h"
#include "kit/components/instance_component.h"

namespace dv::services {

/// Shows and hides the loading indicator. A cross-promotion that opens hides it too.
class Loader final : public InstanceComponent<Loader> {
public:
    static void describe(TypeBuilder<Loader>& type);

    void Open();
    void Close();

private:
    void onEnable() override;
    void onDisable() override { _whileEnabled.Dispose(); }

    DisposableTracker _whileEnabled;

    Handle<SceneObject> m_Root;
};

} // namespace dv::services
