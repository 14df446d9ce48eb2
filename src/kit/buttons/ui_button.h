#pragma once

#include "core/async/future.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "kit/actions/ui_actions.h"
#include "kit/toggles/state_toggle.h"

#include <set>

namespace dv::kit {

class UIButtonData;

/// The game's button. Its look is a state toggle, which follows the finger unless a reactive override says otherwise.
///
///     _home->onClick().Subscribe(tracker, [this] { goHome(); });
///     _music->SetStateOverrideToAlternativeState(isMusicOn);
///     _undo->Apply(UIButton::Data([this] { undo(); }, disabledWhileNothingToUndo), tracker);
///
/// A finger reaches it through any graphic on its object or below.
class UIButton final : public Component, public HoverHandler, public PressHandler {
public:
    /// Nothing moves a button to `AlternativePressed` but `ResetTo`.
    enum class State {
        Normal,
        Highlighted,
        Pressed,
        Disabled,
        Alternative,
        AlternativeHighlighted,
        AlternativePressed,
    };
    enum class StateOverride { Alternative, Disabled };
    /// While it holds None, no override applies.
    using OverrideVal = RxVal<Option<StateOverride>>;
    using Data = UIButtonData;

    static void describe(TypeBuilder<UIButton>& type);

    /// While it is true, the looks and states of all buttons stand still. Resets still apply.
    static bool pauseUpdates();
    static void setPauseUpdates(bool pause);
    /// Every accepted click of every button, just before the button's own `onClick`.
    static Observable<Handle<UIButton>> onClickStatic();

    Observable<Unit> onClick();

    /// The state that it is in or moving to. A button that is switched off reports `Disabled`.
    State currentState() const { return _currentState; }
    Option<StateOverride> currentStateOverride() const;
    RxVal<bool> isHovered() const;
    RxVal<bool> isPressed() const;
    /// The finger that holds it down, while one does; it is known before `isPressed` turns true.
    Option<int> pressingFinger() const { return _pressingFinger; }
    /// In game time.
    RxVal<Option<float>> startedHoldingAt() const { return _startedHoldingAt; }

    /// Follows the value until another is bound or the button is destroyed. A reset jumps to the new look, where
    /// otherwise it would fade; the first binding always resets.
    void SetStateOverride(const OverrideVal& stateVal, bool shouldResetVisualState);
    /// None forgets the binding.
    void SetStateOverride(const Option<OverrideVal>& stateValOpt, bool shouldResetVisualState);
    void SetStateOverrideToDisabledState(bool shouldResetVisualState);
    void SetStateOverrideToAlternativeState(bool shouldResetVisualState);
    void SetStateOverrideToAlternativeState(const RxVal<bool>& isAlternative);
    void RemoveStateOverride(bool shouldResetVisualState);

    /// Jumps to the state, and forgets the finger.
    void ResetTo(State state);
    void Apply(const Data& data, const ITracker& tracker);

    void onPointerEnter(const PointerEvent& event) override;
    void onPointerExit(const PointerEvent& event) override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

private:
    void onWake() override { ResetToStateOverride(currentStateOverride()); }
    void onEnable() override { ResetToStateOverride(currentStateOverride()); }
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override { _overrideSubscription.Dispose(); }
    /// Covers a button that was given an override but never woke.
    void onExpire() override { _overrideSubscription.Dispose(); }

    State wantedState() const;
    void DoTransition(State to);
    void ResetToStateOverride(Option<StateOverride> stateOverride);
    void forgetFinger();

    StateToggleEnum<State> _states;
    ActionArray _onClick;

    Option<OverrideVal> _maybeStateVal;
    Subscription _overrideSubscription;
    /// Made when someone first asks for it.
    Option<Subject2<Unit>> _onClickSubject;
    State _currentState = State::Normal;
    RxRef<Option<float>> _startedHoldingAt;
    Option<int> _pressingFinger;
    RxRef<Option<float>> _startedHoveringAt;
};

/// How to wire a button, as a value that a screen builds and hands to `UIButton::Apply`.
class UIButtonData {
public:
    /// What it subscribes lives as long as the tracker.
    using Setup = std::function<void(UIButton&, const ITracker&)>;
    /// The ids of the operations that are running in a group of buttons.
    using OngoingOperations = RxRef<std::set<std::string>>;

    explicit UIButtonData(Setup setup) : setup(std::move(setup)) {}
    explicit UIButtonData(std::function<void()> onClick);
    UIButtonData(std::function<void()> onClick, UIButton::OverrideVal stateVal);

    static UIButtonData Disabled();

    /// A click calls `start(tracker)`, which gives a future. Every button of the group is disabled until that
    /// completes or the tracker ends.
    template <class Start>
    static UIButtonData AsyncOperation(Start start, std::string debugId, const OngoingOperations& anyAsyncOpIsOngoing) {
        return UIButtonData([=](UIButton& button, const ITracker& tracker) {
            button.onClick().Subscribe(tracker, [=] {
                DoAsyncAction([&] { return std::pair(start(tracker), tracker); }, debugId, anyAsyncOpIsOngoing);
            });
            button.SetStateOverride(disabledWhileAnyOf(anyAsyncOpIsOngoing), true);
        });
    }

    /// Starts an operation and gives its future, or None if one of the group is running. `createFuture()` gives a pair
    /// of the future and a tracker whose end frees the group early.
    template <class Create>
    static auto DoAsyncAction(Create createFuture, const std::string& debugId,
                              const OngoingOperations& anyAsyncOpIsOngoing) {
        using Result = Option<typename std::invoke_result_t<Create&>::first_type>;
        if (!anyAsyncOpIsOngoing.value().empty()) {
            return Result();
        }
        const auto [future, tracker] = createFuture();
        occupyUntil(future.DiscardValue(), tracker, debugId, anyAsyncOpIsOngoing);
        return Result(future);
    }

    Setup setup;

private:
    static UIButton::OverrideVal disabledWhileAnyOf(const OngoingOperations& ongoing);
    static void occupyUntil(const Future<Unit>& done, const ITracker& tracker, const std::string& debugId,
                            const OngoingOperations& ongoing);
};

} // namespace dv::kit
