/*
 * Shows and hides an order button and runs the matching list of actions. `Initialize` and
 * `SetState` both end in `change`, and only when the wanted state differs from `_state`. `change`
 * cancels the run before it, starts the new one and, unless the change is initial, reports its end
 * through `_onChangeVisibility`.
 */
#include "game/delivery/order_delivery_button.h"

#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {

void OrderDeliveryButton::describe(TypeBuilder<OrderDeliveryButton>& type) {
    type.base<Component>();
    type.field("_onShowButtonActions", &OrderDeliveryButton::_onShowButtonActions);
    type.field("_onHideButtonActions", &OrderDeliveryButton::_onHideButtonActions);
    type.field("_isVisible", &OrderDeliveryButton::_isVisible);
    type.field("_orderButton", &OrderDeliveryButton::_orderButton).notNull();
}

Observable<Unit> OrderDeliveryButton::onClickOrder() const {
    return _orderButton->onClick();
}

void OrderDeliveryButton::Initialize(const TriggerActionsParams& commonArgs, const ITracker& tracker) {
    if (_state) {
        change(tracker, commonArgs, true, false);
    }
}

void OrderDeliveryButton::SetState(const ITracker& tracker, const TriggerActionsParams& commonArgs, bool isInitial,
                                   bool enable) {
    if (enable != _state) {
        change(tracker, commonArgs, isInitial, enable);
    }
}

void OrderDeliveryButton::change(const ITracker& tracker, const TriggerActionsParams& commonArgs, bool isInitial,
                                 bool show) {
    // Records the target before the actions run, so a repeated `SetState` to shown during a show
    // does nothing.
    _state = show;
    // Done once, at the first change that brings common arguments; a change without them leaves it
    // to the next.
    if (!_actionsInitialized && commonArgs.commonArgs) {
        _onShowButtonActions.InitializeWithAudio(commonArgs.commonArgs->audioManager());
        _onHideButtonActions.InitializeWithAudio(commonArgs.commonArgs->audioManager());
        _actionsInitialized = true;
    }
    _isVisible.DoTransition(show, tracker);
    // A show and a hide never play together: the newer one ends the other.
    if (_cancellation) {
        _cancellation->cancel();
    }
    _cancellation.emplace();
    TriggeredActions& actions = show ? _onShowButtonActions : _onHideButtonActions;
    Task<InvocationResult> run =
        actions.InvokeAction(commonArgs, {.isImmediate = isInitial, .token = _cancellation->token()});
    if (isInitial) {
        run.forget();
        return;
    }
    // What the coroutine needs is passed as parameters, which live in its frame, since the lambda
    // object itself is gone after this statement. The pushed value is the direction of this run,
    // so a show cut short by a hide still reports true.
    [](Task<InvocationResult> run, Handle<OrderDeliveryButton> self, bool shown) -> Task<> {
        try {
            co_await std::move(run);
        } catch (const TaskCancelled&) {
            // A cancelled show or hide has ended too.
        }
        if (self) {
            self->_onChangeVisibility.Push(shown);
        }
    }(std::move(run), Handle(this), show)
                                                                                        .forget();
}

} // namespace dv::game
