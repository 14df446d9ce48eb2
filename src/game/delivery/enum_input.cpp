/*
 * Runs a panel of buttons that yields one picked value or a close. A click on a value button goes
 * through the selection input to `choose`, and one on a close button goes to `close`; both lock
 * the buttons, run their configured actions and unlock them again. `Show` and `Hide` switch the
 * panel object and `_isVisible` together, and `_isVisible` puts the panel's ray caster on a shared
 * list or takes it off. `PostLoadInit` has to come first, since it makes these connections and
 * stores the arguments that the actions need.
 */
#include "game/delivery/enum_input.h"

#include "core/types/type_builder.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/panel_in_sight.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/tween_manager.h"

namespace dv::game {

void EnumInput::TruckContentsUIButtonData::describe(TypeBuilder<TruckContentsUIButtonData>& type) {
    type.field("_button", &TruckContentsUIButtonData::_button).notNull();
    type.field("_value", &TruckContentsUIButtonData::_value);
}

void EnumInput::UITruckContentsSelectionInput::describe(TypeBuilder<UITruckContentsSelectionInput>& type) {
    type.field("_uiButtons", &UITruckContentsSelectionInput::_uiButtons);
}

void EnumInput::UITruckContentsSelectionInput::Initialize(
    const ITracker& tracker, std::function<void(TruckContentsType)> performActionsOnInput) {
    for (const TruckContentsUIButtonData& data : _uiButtons) {
        if (!data._button) {
            continue;
        }
        // The handler holds its own copy of the value, so it does not refer back to the list
        // entry. `_inputRx` is set before the callback, so whatever the callback sets off finds
        // the new pick there.
        data._button->onClick().Subscribe(tracker, [input = _inputRx, value = data._value, performActionsOnInput] {
            input.setValue(value);
            performActionsOnInput(value);
        });
    }
}

void EnumInput::UITruckContentsSelectionInput::DisableInput() const {
    for (const TruckContentsUIButtonData& data : _uiButtons) {
        if (data._button) {
            data._button->SetStateOverrideToDisabledState(false);
        }
    }
}

void EnumInput::UITruckContentsSelectionInput::EnableInput() const {
    for (const TruckContentsUIButtonData& data : _uiButtons) {
        if (data._button) {
            data._button->RemoveStateOverride(false);
        }
    }
}

void EnumInput::describe(TypeBuilder<EnumInput>& type) {
    type.base<ISerializedInteractable>();
    type.field("_inputMechanism", &EnumInput::_inputMechanism);
    type.field("_raycaster", &EnumInput::_raycaster);
    type.field("_maybeFlowTweenManager", &EnumInput::_maybeFlowTweenManager);
    type.field("_closeButtons", &EnumInput::_closeButtons);
    type.field("_actionsSuccess", &EnumInput::_actionsSuccess);
    type.field("_actionsClose", &EnumInput::_actionsClose);
}

void EnumInput::Initialize(InteractableObjectBaseInit&) {}

void EnumInput::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    if (_actionsSuccess.hasActions()) {
        _actionsSuccess.InitializeWithAudio(commonArgs.audioManager());
    }
    if (_actionsClose.hasActions()) {
        _actionsClose.InitializeWithAudio(commonArgs.audioManager());
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    const Handle<EnumInput> self(*this);
    _inputMechanism.Initialize(tracker, [self](TruckContentsType value) { choose(self, value).forget(); });

    // The panel takes fingers before the world while it shows.
    const RxRef<std::vector<Handle<RayCaster>>>& casters = commonArgs.initParameters->graphicRaycastersForUI;
    // Takes the caster out before adding it at the end, so it is listed at most once however often
    // this runs. From [A, P, B] with P as the caster, true gives [A, B, P] and false gives [A, B].
    const auto setListed = [casters, caster = _raycaster](bool listed) {
        if (!caster) {
            return;
        }
        auto list = casters.value();
        std::erase(list, caster);
        if (listed) {
            list.push_back(caster);
        }
        casters.setValue(std::move(list));
    };
    _isVisible.Subscribe(tracker, setListed);
    // The list belongs to the shared init parameters, so the caster has to leave it when the
    // owner's tracker ends.
    tracker.Track([setListed] { setListed(false); });
    // Each of the close buttons closes the panel.
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->onClick().Subscribe(tracker, [self] { close(self).forget(); });
        }
    }
}

void EnumInput::setShown(bool shown) {
    owner().sceneObject().setActive(shown);
    _isVisible.setValue(shown);
}

void EnumInput::Show() {
    // Makes a waiting `Hide` give up: if it noted 1, the count is now 2 and its next frame stops
    // without switching the panel off.
    ++_hides;
    if (_maybeFlowTweenManager) {
        _maybeFlowTweenManager->Run(kit::FlowTweenManagerV2::Action::PlayForwards);
    }
    setShown(true);
    // It opens over its owner, which may stand at an edge of the screen: it is brought wholly into sight.
    const Handle<UiRect> panel = _raycaster ? _raycaster->sceneObject().component<UiRect>() : nullptr;
    if (panel && _commonArgs) {
        // Only the first show records the place; a later one would otherwise start from a position
        // that an earlier show had already shifted.
        if (!_authoredAt) {
            _authoredAt = panel->transform().localPosition();
        }
        KeepPanelInSight(*panel, *_authoredAt, *_commonArgs);
    }
}

void EnumInput::Hide() {
    if (!_maybeFlowTweenManager) {
        setShown(false);
        return;
    }
    _maybeFlowTweenManager->Run(kit::FlowTweenManagerV2::Action::PlayBackwards);
    // It goes once the tween has played back, unless it has been shown again meanwhile.
    const Handle<EnumInput> self(*this);
    // A second `Hide` raises the count too, so only the newest wait goes on to switch the panel
    // off.
    const std::uint64_t hide = ++_hides;
    ASync::EveryFrame([self, hide] {
        if (!self || self->_hides != hide) {
            return false;
        }
        if (self->_maybeFlowTweenManager && self->_maybeFlowTweenManager->manager().isPlaying()) {
            return true;
        }
        self->setShown(false);
        return false;
    });
}

void EnumInput::DisableInput() const {
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->SetStateOverrideToDisabledState(false);
        }
    }
    _inputMechanism.DisableInput();
}

void EnumInput::EnableInput() const {
    for (const Handle<kit::UIButton>& button : _closeButtons) {
        if (button) {
            button->RemoveStateOverride(false);
        }
    }
    _inputMechanism.EnableInput();
}

// Static, with a handle, because the panel may be destroyed while the actions run; hence the
// second check of `self` after the wait. Subscribers hear of the pick before the actions start,
// and the input goes back to `DEFAULT_VALUE` only after them.
Task<> EnumInput::choose(Handle<EnumInput> self, TruckContentsType value) {
    if (!self) {
        co_return;
    }
    self->DisableInput();
    self->_onSuccess.Push(value);
    co_await self->_actionsSuccess.InvokeAction(TriggerActionsParams(self->_commonArgs));
    if (self) {
        self->_inputMechanism.ResetInput();
        self->EnableInput();
    }
}

// This does not hide the panel: that is left to whoever listens to `onClose`. The buttons are
// unlocked before the push, so a listener finds the panel ready for use.
Task<> EnumInput::close(Handle<EnumInput> self) {
    if (!self) {
        co_return;
    }
    self->DisableInput();
    co_await self->_actionsClose.InvokeAction(TriggerActionsParams(self->_commonArgs));
    if (self) {
        self->EnableInput();
        self->_onClose.Push();
    }
}

} // namespace dv::game
