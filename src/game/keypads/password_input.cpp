/*
 * Runs a four-character keypad from the first key press to the outcome. A click appends the key's
 * value to one reactive string; its listener redraws the labels and, once the entry is long
 * enough, hands it to `Check`, which compares it with the current code. `RunOutcome` then locks
 * the input, tells the listeners, waits for the matching actions, and empties and unlocks the
 * keypad if it still exists. `PostLoadInit` must wire this up before `Show` is of use, and `Hide`
 * reports through a future when the keypad is out of sight.
 */
#include "game/keypads/password_input.h"

#include "core/types/type_builder.h"
#include "engine/ui/label.h"
#include "engine/ui/ray_caster.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/spawning.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

using Action = kit::FlowTweenManagerV2::Action;

} // namespace

// The tween manager is not marked `notNull`, since `Show` and `Hide` both work without one.
void PasswordInput::describe(TypeBuilder<PasswordInput>& type) {
    type.field("_inputMechanism", &PasswordInput::_inputMechanism).notNull();
    type.field("_password", &PasswordInput::_password);
    type.field("_raycaster", &PasswordInput::_raycaster).notNull();
    type.field("_maybeFlowTweenManager", &PasswordInput::_maybeFlowTweenManager);
    type.field("_closeButtons", &PasswordInput::_closeButtons).notNull();
    type.field("_actionsSuccess", &PasswordInput::_actionsSuccess);
    type.field("_actionsFail", &PasswordInput::_actionsFail);
    type.field("_actionsClose", &PasswordInput::_actionsClose);
    type.field("_actionsPasswordChanged", &PasswordInput::_actionsPasswordChanged);
}

// The mechanism exists from the start, because `PostLoadInit` and the input methods use it without
// a null test.
PasswordInput::PasswordInput() : _inputMechanism(makeOwned<UIKeypadInput>()) {}
PasswordInput::~PasswordInput() {
    _pendingHide.Dispose();
}

void PasswordInput::Initialize(InteractableObjectBaseInit&) {}

void PasswordInput::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(&commonArgs);
    AudioManagerInit& audio = commonArgs.audioManager();
    // Every list that may run is prepared here, the code change's too.
    for (TriggeredActions* actions : {&_actionsSuccess, &_actionsFail, &_actionsClose, &_actionsPasswordChanged}) {
        if (actions->hasActions()) {
            actions->InitializeWithAudio(audio);
        }
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    const Handle<PasswordInput> self(this);
    // Only an object that is shown opens a keypad. One that a save caught open has nobody to close it, so it goes.
    if (commonArgs.isLoadingSave().value()) {
        // Until loading is complete the object is merely inactive, and then it is destroyed. The
        // early return leaves the keys, the raycaster and the close buttons unwired. The callback
        // holds a handle to the object, so it does nothing if the object went first.
        owner().getTransform().sceneObject().setActive(false);
        const Handle<InteractableObjectBaseInit> object = maybeOwner();
        commonArgs.initParameters->loadingIsCompleteFuture.Subscribe([object](const CommonArgs& args) {
            if (object && args) {
                Spawning::Destroy(*object, *args->resolver, Spawning::DeletePurpose::ForceDestroy, 0);
            }
        });
        return;
    }
    // `_password` serves here for its length alone. `Check` reads the member again at each
    // complete entry, so the code that `Show` sets later is the one compared.
    _inputMechanism->Initialize(tracker, _password,
                                [self](const std::string& entry) { return self && self->Check(entry); });
    // Listed while visible: the sub-tracker of each value takes it out again.
    _isVisible.SubscribeWithSubTracker(tracker, [self](bool visible, const ITracker& whileVisible) {
        if (visible && self && self->_commonArgs) {
            AddGraphicRaycasterForUI(*self->_commonArgs, self->_raycaster, whileVisible);
        }
    });
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->onClick().Subscribe(tracker, [self] {
                if (self) {
                    self->RunClose().forget();
                }
            });
        }
    }
}

void PasswordInput::Show(std::string password, bool changePasswordMode) {
    // A hide still waiting for its tween would switch the object off after it was shown again, so
    // its subscription ends first.
    _pendingHide.Dispose();
    if (_maybeFlowTweenManager) {
        _maybeFlowTweenManager->Run(Action::PlayForwards);
    }
    owner().getTransform().sceneObject().setActive(true);
    _password = std::move(password);
    _isVisible.setValue(true);
    _changePasswordMode = changePasswordMode;
}

// Without a tween manager the returned future is already complete. With one, it completes when the
// tween ends; a `Show` or another `Hide` before that drops the subscription, and the earlier
// future is then not completed by it.
Future<Unit> PasswordInput::Hide() {
    _pendingHide.Dispose();
    if (!_maybeFlowTweenManager) {
        _isVisible.setValue(false);
        return SuccessfulFuture(Unit{});
    }
    const Promise<Unit> hidden;
    const Handle<PasswordInput> self(this);
    // Subscribed before the tween runs backwards, so that an end that comes at once is still
    // heard.
    _maybeFlowTweenManager->manager().onEnd().subscribeForOneEvent(_pendingHide, [self, hidden] {
        if (self && self->hasOwner()) {
            self->owner().getTransform().sceneObject().setActive(false);
            self->_isVisible.setValue(false);
            self->_changePasswordMode = false;
        }
        // Completed last, so that whoever waits already finds `isVisible` false. It completes even
        // if the keypad itself is gone.
        hidden.TryComplete(Unit{});
    });
    _maybeFlowTweenManager->Run(Action::PlayBackwards);
    return hidden.future();
}

// Locks the close buttons as well as the keys, so that no click starts a second run while the
// actions of the first are awaited. `EnableInput` must follow, or the keypad stays locked.
void PasswordInput::DisableInput() {
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->SetStateOverrideToDisabledState(false);
        }
    }
    _inputMechanism->DisableInput();
}

void PasswordInput::EnableInput() {
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->RemoveStateOverride(false);
        }
    }
    _inputMechanism->EnableInput();
}

// An empty entry is never correct, even against an empty code. The result returns at once, while
// the actions may still be running. With the code 4729, typing 4729 gives true in change mode too,
// and so counts as a success, not as a new code.
bool PasswordInput::Check(const std::string& entry) {
    const bool correct = !entry.empty() && entry == _password;
    RunOutcome(correct, entry).forget();
    return correct;
}

InvokeOptions PasswordInput::runOptions() const {
    return {.isImmediate = false, .needToWaitForPreviousRunToRunAgain = true};
}

// `entry` is taken by value because the coroutine can outlive the caller's string.
Task<> PasswordInput::RunOutcome(bool correct, std::string entry) {
    DisableInput();
    // A listener may close the keypad and so destroy it; the run goes on, and touches it only while it lives.
    const TriggerActionsParams args(_commonArgs);
    if (correct) {
        _onSuccess.Push();
        co_await _actionsSuccess.InvokeAction(args, runOptions());
    } else if (_changePasswordMode) {
        _onPasswordChange.Push(entry);
        co_await _actionsPasswordChanged.InvokeAction(args, runOptions());
    } else {
        _onFail.Push();
        co_await _actionsFail.InvokeAction(args, runOptions());
    }
    if (isAlive() && hasOwner()) {
        // Emptied before the keys unlock, so the next press starts a new entry instead of
        // lengthening the old one.
        _inputMechanism->ResetInput();
        EnableInput();
    }
}

Task<> PasswordInput::RunClose() {
    DisableInput();
    co_await _actionsClose.InvokeAction(TriggerActionsParams(_commonArgs), runOptions());
    if (isAlive() && hasOwner()) {
        EnableInput();
        // The event comes last, after the close actions, because a listener may hide and destroy
        // the keypad. The typed digits are not cleared on this path.
        _onClose.Push();
    }
}

// Counts characters and does not ask for digits: "472" is an error, while "47a9" passes. The
// mechanism's own errors are added to the list.
ValidationErrors PasswordInput::Validate() const {
    ValidationErrors errors;
    if (_password.size() != PASSWORD_LENGTH) {
        errors.push_back({"Password must be exactly 4 characters long.", ErrorCategory::Critical_BadSetup});
    }
    if (_inputMechanism) {
        for (auto& error : _inputMechanism->Validate()) {
            errors.push_back(std::move(error));
        }
    }
    return errors;
}

void PasswordInput::UIKeypadInput::UIButtonData::describe(TypeBuilder<UIButtonData>& type) {
    type.field("_button", &UIButtonData::button).notNull();
    type.field("_value", &UIButtonData::value);
}

void PasswordInput::UIKeypadInput::describe(TypeBuilder<UIKeypadInput>& type) {
    type.field("_stateToggleEnum", &UIKeypadInput::_stateToggleEnum);
    type.field("_inputVisuals", &UIKeypadInput::_inputVisuals).notNull();
    type.field("_uiButtons", &UIKeypadInput::_uiButtons);
}

void PasswordInput::UIKeypadInput::Initialize(const ITracker& tracker, const std::string& password,
                                              CheckPassword checkPassword) {
    const RxRef<std::string> input = _inputRx;
    for (const UIButtonData& key : _uiButtons) {
        if (key.button) {
            key.button->onClick().Subscribe(tracker,
                                            [input, value = key.value] { input.setValue(input.value() + value); });
        }
    }
    const Handle<UIKeypadInput> self(this);
    const std::size_t length = password.size();
    // Runs on each change of the entry, also on the one that `ResetInput` makes. With the code
    // 4729 and the entry "47", the labels show 4, 7 and two blanks, the state becomes Two, and the
    // check is left out because 2 is less than 4. At "4729" the state becomes Four first, and then
    // the entry is checked.
    _inputRx.Subscribe(tracker, [self, length, checkPassword = std::move(checkPassword)](const std::string& entry) {
        if (!self) {
            return;
        }
        for (std::size_t i = 0; i < self->_inputVisuals.size() && i < PASSWORD_LENGTH; ++i) {
            if (const Handle<Label>& label = self->_inputVisuals[i]) {
                label->setText(i < entry.size() ? entry.substr(i, 1) : "");
            }
        }
        // The size is cast straight to `State`, so the values 0 to 4 of that enum must stay equal
        // to the number of characters typed.
        if (length >= entry.size()) {
            self->setState(static_cast<State>(std::min<std::size_t>(entry.size(), PASSWORD_LENGTH)));
        }
        if (entry.size() < length) {
            return;
        }
        // With nothing to play for a wrong code the keypad may have emptied itself already: then it shows no False.
        if (!checkPassword(entry) && self && self->_inputRx.value() == entry) {
            self->setState(State::False);
        }
    });
}

// Both are set together, so that `state()` agrees with what the toggle was last told to show.
void PasswordInput::UIKeypadInput::setState(State state) {
    _state = state;
    _stateToggleEnum.SetInstant(state);
}

// Setting the value clears the labels through the listener; the state is then set outright, which
// also takes away a False.
void PasswordInput::UIKeypadInput::ResetInput() {
    _inputRx.setValue(DEFAULT_VALUE);
    setState(State::Default);
}

void PasswordInput::UIKeypadInput::DisableInput() {
    for (const UIButtonData& key : _uiButtons) {
        if (key.button) {
            key.button->SetStateOverrideToDisabledState(false);
        }
    }
}

void PasswordInput::UIKeypadInput::EnableInput() {
    for (const UIButtonData& key : _uiButtons) {
        if (key.button) {
            key.button->RemoveStateOverride(false);
        }
    }
}

// The listener stops at the shorter of the label list and four, so a wrong count is reported here
// and does not index past the end.
ValidationErrors PasswordInput::UIKeypadInput::Validate() const {
    if (_inputVisuals.size() != PASSWORD_LENGTH) {
        return {{"Input visuals must have exactly 4 elements.", ErrorCategory::Critical_BadSetup}};
    }
    return {};
}

} // namespace dv::game
