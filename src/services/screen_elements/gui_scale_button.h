#pragma once

#include "core/reactive/tracker.h"
#include "engine/ui/button.h"

namespace dv::services {

/// A button that shrinks its first child while it is pressed. It needs a `PointerTrigger` beside it.
class GuiScaleButton final : public Button {
private:
    void onStart() override;
    void onDestroy() override { m_Triggers.Dispose(); }
    void scaleTo(float scale);

    DisposableTracker m_Triggers;
};

} // namespace dv::services
