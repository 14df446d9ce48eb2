/*
 * Runs a panel on which one value is picked. Buttons of the input mechanism lead to OnChoice and
 * close buttons to RunClose; both disable input, await their actions and enable it again, and
 * neither hides the panel. Show and Hide switch the scene object and _isVisible together, and with
 * a tween manager Hide puts that off until the tween has ended. PostLoadInit has to come before
 * any click counts, since it stores the common args and makes the subscriptions.
 */
#include "game/choice_panel/enum_input.h"

#include "core/types/type_builder.h"
#include "engine/ui/ray_caster.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/room_parts.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

using Action = kit::FlowTweenManagerV2::Action;

void EnumInput::describe(TypeBuilder<EnumInput>& type) {
    type.field("_inputMechanism", &EnumInput::_inputMechanism).notNull();
    type.field("_raycaster", &EnumInput::_raycaster).notNull();
    type.field("_maybeFlowTweenManager", &EnumInput::_maybeFlowTweenManager);
    type.field("_closeButtons", &EnumInput::_closeButtons).notNull();
    type.field("_actionsSuccess", &EnumInput::_actionsSuccess);
    type.field("_actionsClose", &EnumInput::_actionsClose);
}

// A default mechanism is in place from the start, so _inputMechanism is not empty even before the
// described fields are filled.
EnumInput::EnumInput() : _inputMechanism(makeOwned<UITruckContentsSelectionInput>()) {}
EnumInput::~EnumInput() {
    // Drops the wait for a hide tween that may still be running when the panel goes.
    _pendingHide.Dispose();
}

void EnumInput::Initialize(InteractableObjectBaseInit&) {}

void EnumInput::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(&commonArgs);
    for (TriggeredActions* actions : {&_actionsSuccess, &_actionsClose}) {
        if (actions->hasActions()) {
            actions->InitializeWithAudio(commonArgs.audioManager());
        }
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    const Handle<EnumInput> self(this);
    _inputMechanism->Initialize(tracker, [self](Value value) {
        // The callbacks hold a handle instead of a bare this and test it, since a click can arrive
        // after the panel is gone.
        if (self) {
            self->OnChoice(value).forget();
        }
    });
    // Listed while visible: the sub-tracker of each value takes it out again.
    _isVisible.SubscribeWithSubTracker(tracker, [self](bool visible, const ITracker& whileVisible) {
        if (visible && self && self->_commonArgs) {
            AddGraphicRaycasterForUI(*self->_commonArgs, self->_raycaster, whileVisible);
        }
    });
    // Every close button closes, not only the first.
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

void EnumInput::Show() {
    // A hide whose tween is still running must not switch the panel off once this show has played.
    _pendingHide.Dispose();
    if (_maybeFlowTweenManager) {
        _maybeFlowTweenManager->Run(Action::PlayForwards);
    }
    owner().getTransform().sceneObject().setActive(true);
    _isVisible.setValue(true);
}

void EnumInput::Hide() {
    // A second hide replaces the wait of the first, so only the latest one switches the panel off.
    _pendingHide.Dispose();
    if (!_maybeFlowTweenManager) {
        owner().getTransform().sceneObject().setActive(false);
        _isVisible.setValue(false);
        return;
    }
    const Handle<EnumInput> self(this);
    // Subscribed before the tween is run, so that an end that comes at once is not missed. Until
    // that end the panel stays active and _isVisible stays true, which also keeps its raycaster
    // listed while the tween plays backwards.
    _maybeFlowTweenManager->manager().onEnd().subscribeForOneEvent(_pendingHide, [self] {
        if (self && self->hasOwner()) {
            self->owner().getTransform().sceneObject().setActive(false);
            self->_isVisible.setValue(false);
        }
    });
    _maybeFlowTweenManager->Run(Action::PlayBackwards);
}

void EnumInput::DisableInput() {
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->SetStateOverrideToDisabledState(false);
        }
    }
    _inputMechanism->DisableInput();
}

void EnumInput::EnableInput() {
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->RemoveStateOverride(false);
        }
    }
    _inputMechanism->EnableInput();
}

Task<> EnumInput::OnChoice(Value value) {
    DisableInput();
    // Listeners hear of the choice before the success actions run, at a time when the buttons are
    // already disabled.
    _onSuccess.Push(value);
    co_await _actionsSuccess.InvokeAction(TriggerActionsParams(_commonArgs),
                                          {.needToWaitForPreviousRunToRunAgain = true});
    // The panel may have expired or lost its owner while the actions ran, so its members are left
    // alone until this test has passed.
    if (isAlive() && hasOwner()) {
        _inputMechanism->ResetInput();
        EnableInput();
    }
}

Task<> EnumInput::RunClose() {
    DisableInput();
    co_await _actionsClose.InvokeAction(TriggerActionsParams(_commonArgs),
                                        {.needToWaitForPreviousRunToRunAgain = true});
    if (isAlive() && hasOwner()) {
        EnableInput();
        // Unlike a choice, a close is reported only once its actions are done. It comes after
        // input is enabled again, so a listener that hides the panel leaves it with working
        // buttons for the next show.
        _onClose.Push();
    }
}

void EnumInput::UITruckContentsSelectionInput::TruckContentsUIButtonData::describe(
    TypeBuilder<TruckContentsUIButtonData>& type) {
    type.field("_button", &TruckContentsUIButtonData::_button).notNull();
    type.field("_value", &TruckContentsUIButtonData::_value);
}

void EnumInput::UITruckContentsSelectionInput::describe(TypeBuilder<UITruckContentsSelectionInput>& type) {
    type.field("_uiButtons", &UITruckContentsSelectionInput::_uiButtons);
}

void EnumInput::UITruckContentsSelectionInput::Initialize(const ITracker& tracker,
                                                          PerformActionsOnInput performActionsOnInput) {
    // The click handlers capture this reference and the callback, so they need no pointer to the
    // mechanism itself.
    const RxRef<Value> input = _inputRx;
    for (const TruckContentsUIButtonData& data : _uiButtons) {
        if (data.button()) {
            data.button()->onClick().Subscribe(tracker, [input, value = data.value(), performActionsOnInput] {
                // Set before the callback, so that code run by the choice already reads the new
                // value from input().
                input.setValue(value);
                performActionsOnInput(value);
            });
        }
    }
}

void EnumInput::UITruckContentsSelectionInput::ResetInput() {
    // Returns to the default without calling performActionsOnInput, so a reset is not taken for a
    // choice. After a click on Dairy, input() reads Dairy while the success actions run, and Meats
    // afterwards.
    _inputRx.setValue(DEFAULT_VALUE);
}

void EnumInput::UITruckContentsSelectionInput::DisableInput() {
    for (const TruckContentsUIButtonData& data : _uiButtons) {
        if (data.button()) {
            data.button()->SetStateOverrideToDisabledState(false);
        }
    }
}

void EnumInput::UITruckContentsSelectionInput::EnableInput() {
    for (const TruckContentsUIButtonData& data : _uiButtons) {
        if (data.button()) {
            data.button()->RemoveStateOverride(false);
        }
    }
}

} // namespace dv::game
