/*
 * Drives the panel over a timer's object from the timer's reactive state. `Initialize` has to run
 * first, because `PostLoadInit` uses the init and the controller that it stores. After that, each
 * state with a countdown goes to `show` and any other to `hide`, while the claim button follows
 * the status through a subscription of its own.
 */
#include "game/timers/timer_template.h"

#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/camera/panel_in_sight.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/timers/timer.h"
#include "game/timers/timer_controller.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void TimerTemplate::describe(TypeBuilder<TimerTemplate>& type) {
    type.base<Component>();
    type.field("_showCanvasTween", &TimerTemplate::_showCanvasTween).notNull();
    type.field("_timerParent", &TimerTemplate::_timerParent).notNull();
    type.field("_claimButton", &TimerTemplate::_claimButton).notNull();
    type.field("_icon", &TimerTemplate::_icon).notNull();
    type.field("_claimText", &TimerTemplate::_claimText).notNull();
    type.field("_buttonEnableSound", &TimerTemplate::_buttonEnableSound);
    type.field("_timerVisuals", &TimerTemplate::_timerVisuals);
    type.field("_tailDirection", &TimerTemplate::_tailDirection);
}

void TimerTemplate::Initialize(InteractableObjectBaseInit& interactableObjectInit, Timer& timer,
                               TimerController& controller) {
    init = interactableObjectInit;
    timerController = controller;

    // None means no override, which leaves the button usable. That is so for `TimerDone` alone;
    // every other status disables it.
    const UIButton::OverrideVal stateOverride = timer.status().Map([](TimerStatus status) {
        return status == TimerStatus::TimerDone ? None : Some(UIButton::StateOverride::Disabled);
    });
    const auto claim = [timer = Handle(timer)] {
        timer->LogAnalyticsEvent("timers_claim_button_pressed");
        timer->ButtonPressGet();
    };
    _claimButton->Apply(UIButton::Data(claim, stateOverride), init->sceneObjectTracker());
    // The value present at this point is skipped, so a timer that is already done here makes no
    // sound. Only a later change to no override plays it.
    stateOverride.SubscribeWithoutEmit(init->sceneObjectTracker(), [self = Handle(this)](const auto& now) {
        if (!now) {
            self->playEnableSound();
        }
    });
}

void TimerTemplate::PostLoadInit(const PostLoadInitCommonArgs& commonArgs, Timer& timer) {
    _commonArgs = commonArgs;
    // The loading flag is read anew for each state: those that arrive during loading appear at
    // once, and later ones are animated.
    timer.state().Subscribe(
        init->sceneObjectTracker(),
        [self = Handle(this), isLoadingSave = commonArgs.isLoadingSave()](const ITimerState& state) {
            if (state.hasTime()) {
                self->show(state, isLoadingSave.value());
            } else {
                self->hide();
            }
        });
    // If the style has no look, the icon and the text stay as they were.
    if (const auto style = timerController->TryGetStyleData(timer.styleId())) {
        _icon->setSprite(style->icon);
        _claimText->setText(style->buttonText);
    }
}

Observable<Unit> TimerTemplate::onClickClaim() const {
    return _claimButton->onClick();
}

void TimerTemplate::show(const ITimerState& state, bool isInstant) {
    using Action = FlowTweenManagerV2::Action;
    // Countdown and claim button exclude each other. A presented reward has no time and so leads
    // to `hide`, not here.
    _timerParent->sceneObject().setActive(state.status == TimerStatus::TimerActive);
    _claimButton->sceneObject().setActive(state.status == TimerStatus::TimerDone);
    _showCanvasTween->Run(isInstant ? Action::StopAndResetToEnd : Action::PlayForwards);
    UpdateWithState(state);
    // It opens as a child orders, over an object that may stand at an edge of the screen: it opens wholly in sight.
    const Handle<UiRect> panel = sceneObject().component<UiRect>();
    // The exchange comes first so that every call marks the panel as shown, even an instant one. A
    // change from active to done while it is open therefore does not place it a second time.
    if (!std::exchange(_isShown, true) && !isInstant && panel && _commonArgs) {
        if (!_authoredAt) {
            // Taken once, before the first move. Later openings start from this position and not
            // from the shifted one, so that shifts cannot add up.
            _authoredAt = transform().localPosition();
        }
        KeepPanelInSight(*panel, *_authoredAt, *_commonArgs);
    }
}

void TimerTemplate::hide() {
    using Action = FlowTweenManagerV2::Action;
    _isShown = false;
    // The first hide jumps to the start, so that a timer loaded without a countdown does not play
    // a closing animation. Later ones play backwards.
    _showCanvasTween->Run(std::exchange(_isFirstHide, false) ? Action::StopAndResetToStart : Action::PlayBackwards);
}

void TimerTemplate::playEnableSound() {
    // The track is made when first needed and then reused. Without a sound there is no track, and
    // nothing plays.
    if (!_buttonEnableAudioTrack && _buttonEnableSound) {
        _buttonEnableAudioTrack = init->audio().CreateAudio(transform(), *_buttonEnableSound);
    }
    if (_buttonEnableAudioTrack) {
        _buttonEnableAudioTrack->PlayOnce().forget();
    }
}

} // namespace dv::game
