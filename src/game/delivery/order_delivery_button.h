#pragma once

#include "core/async/cancellation.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/actions/triggered_actions.h"
#include "kit/toggles/state_toggle.h"

namespace dv::kit {
class UIButton;
}

namespace dv::game {

/// The button with which a child calls a vehicle. The vehicle decides when it shows: it hides it at first, listens to
/// its clicks, and shows or hides it as the vehicle comes and goes.
class OrderDeliveryButton final : public Component {
public:
    static void describe(TypeBuilder<OrderDeliveryButton>& type);

    Observable<Unit> onClickOrder() const;
    /// True once a show has played out, false once a hide has; never for an initial change.
    Observable<bool> onChangeVisibility() const { return _onChangeVisibility; }
    /// Whether it counts as shown. It starts shown, until the first `Initialize`.
    bool state() const { return _state; }

    /// Hides it at once, without telling anyone, unless it is hidden already.
    void Initialize(const TriggerActionsParams& commonArgs, const ITracker& tracker);
    /// Shows or hides it, unless it is so already.
    void SetState(const ITracker& tracker, const TriggerActionsParams& commonArgs, bool isInitial, bool enable);

private:
    void change(const ITracker& tracker, const TriggerActionsParams& commonArgs, bool isInitial, bool show);

    TriggeredActions _onShowButtonActions;
    TriggeredActions _onHideButtonActions;
    kit::StateToggleBool _isVisible;
    Handle<kit::UIButton> _orderButton;

    Subject2<bool> _onChangeVisibility;
    bool _state = true;
    bool _actionsInitialized = false;
    Option<CancellationSource> _cancellation;
};

} // namespace dv::game
