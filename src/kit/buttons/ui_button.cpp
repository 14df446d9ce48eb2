/*
 * Turns pointer events and an optional override into one button state, and drives the look from
 * it. Enter, exit, down and up only record the finger and when hovering or holding began; the
 * update works out the wanted state from that and the override, then fades or jumps to it. An
 * accepted click goes to the application's shared subject, then the button's own, then the
 * authored actions. `UIButtonData` packs such wiring into a value, and can disable a group of
 * buttons while a shared set of operation ids is not empty.
 */
#include "kit/buttons/ui_button.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "engine/loop/clocks.h"

namespace dv::kit {

namespace {

using StateOverride = UIButton::StateOverride;

/// What all the buttons of an application share.
struct AllButtons {
    // Only `onUpdate` reads it, so clicks are still accepted while it is true.
    bool pauseUpdates = false;
    Subject2<Handle<UIButton>> clicked;
};

RxVal<bool> hasStarted(const RxVal<Option<float>>& startedAt) {
    // Only the presence of a time counts, so a start at game time 0 is a start too.
    return startedAt.Map([](const Option<float>& time) { return time.isSome(); });
}

} // namespace

void UIButton::describe(TypeBuilder<UIButton>& type) {
    type.base<Component>();
    type.field("_states", &UIButton::_states);
    type.field("_onClick", &UIButton::_onClick);
}

bool UIButton::pauseUpdates() {
    return app().local<AllButtons>().pauseUpdates;
}

void UIButton::setPauseUpdates(bool pause) {
    app().local<AllButtons>().pauseUpdates = pause;
}

Observable<Handle<UIButton>> UIButton::onClickStatic() {
    return app().local<AllButtons>().clicked;
}

Observable<Unit> UIButton::onClick() {
    if (!_onClickSubject) {
        _onClickSubject.emplace();
    }
    return *_onClickSubject;
}

Option<StateOverride> UIButton::currentStateOverride() const {
    // No binding and a binding that holds None look the same to callers.
    return _maybeStateVal ? _maybeStateVal->value() : None;
}

RxVal<bool> UIButton::isHovered() const {
    return hasStarted(_startedHoveringAt);
}

RxVal<bool> UIButton::isPressed() const {
    return hasStarted(_startedHoldingAt);
}

void UIButton::SetStateOverride(const OverrideVal& stateVal, bool shouldResetVisualState) {
    SetStateOverride(Some(stateVal), shouldResetVisualState);
}

void UIButton::SetStateOverride(const Option<OverrideVal>& stateValOpt, bool shouldResetVisualState) {
    // The old value must stop driving the button before the new one is stored. When None is
    // passed, this is all that ends the following.
    _overrideSubscription.Dispose();
    // Stored first, because subscribing takes a step at once and that step reads it.
    const bool wasBound = std::exchange(_maybeStateVal, stateValOpt).isSome();
    if (!stateValOpt) {
        return;
    }
    // While updates are paused, only this reset can change the look, because the step taken on
    // subscribing returns early.
    if (!wasBound || shouldResetVisualState) {
        ResetToStateOverride(stateValOpt->value());
    }
    stateValOpt->SubscribeLast(_overrideSubscription, [self = Handle(this)] {
        if (self) {
            self->onUpdate();
        }
    });
}

void UIButton::SetStateOverrideToDisabledState(bool shouldResetVisualState) {
    SetStateOverride(RxValStatic(Some(StateOverride::Disabled)), shouldResetVisualState);
}

void UIButton::SetStateOverrideToAlternativeState(bool shouldResetVisualState) {
    SetStateOverride(RxValStatic(Some(StateOverride::Alternative)), shouldResetVisualState);
}

void UIButton::SetStateOverrideToAlternativeState(const RxVal<bool>& isAlternative) {
    // False becomes None, which hands the look back to the finger.
    SetStateOverride(isAlternative.Map([](bool is) { return is ? Some(StateOverride::Alternative) : None; }), true);
}

void UIButton::RemoveStateOverride(bool shouldResetVisualState) {
    // This binds a default value rather than None, so `_maybeStateVal` stays set and a later
    // binding does not count as the first.
    SetStateOverride(OverrideVal(), shouldResetVisualState);
}

void UIButton::ResetTo(State state) {
    _currentState = state;
    _states.SetInstant(state);
    // A finger still resting on the button counts again only after a new enter event.
    forgetFinger();
}

void UIButton::Apply(const Data& data, const ITracker& tracker) {
    data.setup(*this, tracker);
}

void UIButton::onPointerEnter(const PointerEvent&) {
    _startedHoveringAt.setValue(clocks().gameTime());
}

void UIButton::onPointerExit(const PointerEvent&) {
    // The holding time stays, so a finger that slides off and returns while down shows `Pressed`
    // again.
    _startedHoveringAt.setValue(None);
}

void UIButton::onPointerDown(const PointerEvent& event) {
    _pressingFinger = event.fingerId;
    _startedHoldingAt.setValue(clocks().gameTime());
}

void UIButton::onPointerUp(const PointerEvent&) {
    // Cleared before the time, so whoever hears `isPressed` turn false no longer finds a finger.
    _pressingFinger = None;
    _startedHoldingAt.setValue(None);
}

void UIButton::onPointerClick(const PointerEvent&) {
    // The recorded state decides, not the override: an override that changed during a pause
    // without a reset has no say here yet.
    if (_currentState == State::Disabled) {
        return;
    }
    app().local<AllButtons>().clicked.Push(this);
    if (_onClickSubject) {
        _onClickSubject->Push();
    }
    _onClick.Run();
}

void UIButton::onUpdate() {
    if (pauseUpdates()) {
        return;
    }
    DoTransition(wantedState());
    _states.Update();
}

void UIButton::onDisable() {
    forgetFinger();
    // Only the record changes, not the toggle. Without an override, `onEnable` leaves this state
    // alone, and the next update that is not paused moves on from it.
    _currentState = State::Disabled;
}

UIButton::State UIButton::wantedState() const {
    const bool hovered = _startedHoveringAt.value().isSome();
    const Option<StateOverride> stateOverride = currentStateOverride();
    if (!stateOverride) {
        // Holding counts only while hovering: down and inside gives `Pressed`, down but slid off
        // gives `Normal`.
        return !hovered ? State::Normal : _startedHoldingAt.value() ? State::Pressed : State::Highlighted;
    }
    switch (*stateOverride) {
    case StateOverride::Alternative:
        return hovered ? State::AlternativeHighlighted : State::Alternative;
    case StateOverride::Disabled:
        return State::Disabled;
    }
    throw UnmatchedCase(*stateOverride);
}

void UIButton::DoTransition(State to) {
    // A press must show under the finger at once, and a button that has not woken has no frames to fade in.
    if (to == State::Pressed || !isAwake()) {
        _states.SetInstant(to);
    } else {
        _states.DoTransitionManualUpdate(to);
    }
    // Recorded when a fade starts, not when it ends, so a button fading to `Disabled` already
    // refuses clicks.
    _currentState = to;
}

void UIButton::ResetToStateOverride(Option<StateOverride> stateOverride) {
    if (stateOverride) {
        switch (*stateOverride) {
        case StateOverride::Alternative:
            return ResetTo(State::Alternative);
        case StateOverride::Disabled:
            return ResetTo(State::Disabled);
        }
        throw UnmatchedCase(*stateOverride);
    }
    // Without an override, only the looks that depend on a finger fall back. The others stay, and
    // a later update moves them if needed.
    switch (_currentState) {
    case State::Highlighted:
    case State::Pressed:
        return ResetTo(State::Normal);
    case State::AlternativeHighlighted:
        return ResetTo(State::Alternative);
    case State::Normal:
    case State::Disabled:
    case State::Alternative:
    case State::AlternativePressed:
        return;
    }
    throw UnmatchedCase(_currentState);
}

void UIButton::forgetFinger() {
    _pressingFinger = None;
    _startedHoveringAt.setValue(None);
    _startedHoldingAt.setValue(None);
}

UIButtonData::UIButtonData(std::function<void()> onClick)
    : setup([onClick = std::move(onClick)](UIButton& button, const ITracker& tracker) {
          button.onClick().Subscribe(tracker, onClick);
      }) {}

UIButtonData::UIButtonData(std::function<void()> onClick, UIButton::OverrideVal stateVal)
    : setup([onClick = std::move(onClick), stateVal](UIButton& button, const ITracker& tracker) {
          // The button follows a copy, which follows the value only while the tracker lasts: a list's view that goes
          // back to its pool keeps its look, and stops reading what its old data read, which may be gone by then.
          const RxRef<Option<StateOverride>> held(None);
          stateVal.Subscribe(tracker, [held](const Option<StateOverride>& value) { held.setValue(value); });
          button.SetStateOverride(held, true);
          button.onClick().Subscribe(tracker, onClick);
      }) {}

UIButtonData UIButtonData::Disabled() {
    // The tracker is ignored, so the button stays disabled after it ends, until another override
    // is bound.
    return UIButtonData([](UIButton& button, const ITracker&) { button.SetStateOverrideToDisabledState(true); });
}

UIButton::OverrideVal UIButtonData::disabledWhileAnyOf(const OngoingOperations& ongoing) {
    return ongoing.Map(
        [](const std::set<std::string>& ids) { return ids.empty() ? None : Some(StateOverride::Disabled); });
}

void UIButtonData::occupyUntil(const Future<Unit>& done, const ITracker& tracker, const std::string& debugId,
                               const OngoingOperations& ongoing) {
    std::set<std::string> withThis = ongoing.value();
    withThis.insert(debugId);
    ongoing.setValue(std::move(withThis));

    // It runs only once, so a late completion cannot free a newer operation of the same id.
    const Subscription release([debugId, ongoing] {
        // Reads the set as it is at release, so ids added meanwhile survive: {a, b} without a
        // leaves {b}.
        std::set<std::string> others = ongoing.value();
        others.erase(debugId);
        ongoing.setValue(std::move(others));
    });
    // Tracked before `done` is subscribed to, so that even a callback that came at once would find
    // something to untrack.
    tracker.Track(release);
    done.Subscribe([tracker, release] {
        // If the tracker ended first, the id is already released and the completion does nothing.
        if (release.isSubscribed()) {
            tracker.Untrack(release);
            release.Unsubscribe();
        }
    });
}

} // namespace dv::kit
