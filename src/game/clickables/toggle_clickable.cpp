/*
 * Keeps an on/off state and flips it with each accepted tap, running the forward list to turn on
 * and the backward list to turn off. Loading uses the same path: a saved or default state goes
 * through startIn, which makes a forced, immediate InvokeAction. The room editor blocks the toggle
 * while it is open and may put it in its default state for that time, with the player's state kept
 * aside for saving. The show methods run a list for its looks alone and leave the state untouched.
 */
#include "game/clickables/toggle_clickable.h"

#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

// A key of its own, so that closing the room editor lifts this block and leaves those under other
// keys in place.
constexpr const char* ROOM_EDITOR_KEY = "room-editor1";

} // namespace

void ToggleClickable::describe(TypeBuilder<ToggleClickable>& type) {
    type.base<Clickable>();
    type.field("_defaultState", &ToggleClickable::_defaultState);
    type.field("_returnToDefaultStateInRoomEditor", &ToggleClickable::_returnToDefaultStateInRoomEditor);
    type.field("_backwardActions", &ToggleClickable::_backwardActions).notNull();
    type.field("_maybeBlockedBackwardActions", &ToggleClickable::_maybeBlockedBackwardActions);
    type.field("_stateToggle", &ToggleClickable::_stateToggle);
}

void ToggleClickable::InitializeWithAudio(AudioManagerInit& audio) {
    Clickable::InitializeWithAudio(audio);
    InitializeActions(_backwardActions, audio);
    if (_maybeBlockedBackwardActions) {
        _maybeBlockedBackwardActions->InitializeWithAudio(audio);
    }
    // Starts the visual toggle as off, to match isOn(), which reads a missing state as off.
    _stateToggle.SetInstant(false);
}

void ToggleClickable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    PostLoadInit(commonArgs, owner().sceneObjectTracker());
}

void ToggleClickable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    // A restored state is kept. The starting state is set before the subscription, because
    // followRoomEditor records isOn() as the player's state.
    if (!_maybeToggleState.value()) {
        startIn(_defaultState, commonArgs);
    }
    if (commonArgs.initParameters->roomEditorStateForThisLocation) {
        commonArgs.roomEditorIsOpenRx().Subscribe(tracker,
                                                  [self = Handle(this), args = CommonArgs(commonArgs)](bool isOpen) {
                                                      if (self) {
                                                          self->followRoomEditor(isOpen, *args);
                                                      }
                                                  });
    }
}

void ToggleClickable::followRoomEditor(bool isOpen, const PostLoadInitCommonArgs& commonArgs) {
    SetBlockedState(ROOM_EDITOR_KEY, isOpen);
    if (!_returnToDefaultStateInRoomEditor) {
        return;
    }
    if (isOpen) {
        // Remembered before the change, which overwrites isOn(). With a default of off and a
        // player's state of on, opening stores true and turns the toggle off, a save made
        // meanwhile still writes true, and closing turns it on again. The change is forced because
        // the key set above already blocks the toggle.
        _stateBeforeRoomEditor = isOn();
        ChangeStateTo(_defaultState, commonArgs, true, true).forget();
    } else if (const Option<bool> before = std::exchange(_stateBeforeRoomEditor, None)) {
        ChangeStateTo(*before, commonArgs, true, true).forget();
    }
}

PropertySaveDataPtr ToggleClickable::CreateSaveData() const {
    return makeShared<SaveData>(isOnForThePlayer());
}

void ToggleClickable::SetStateFromSave(const ToggleClickableSaveData& saveData,
                                       const PostLoadInitCommonArgs& commonArgs) {
    startIn(saveData.isClicked, commonArgs);
}

void ToggleClickable::startIn(bool state, const PostLoadInitCommonArgs& commonArgs) {
    // InvokeAction flips whatever it finds, so the opposite is set first. For state true this sets
    // false, and the flip then turns it on and runs the forward list; for false it sets true, and
    // the backward list runs. Observers see both values, and _onClick is pushed although nobody
    // tapped.
    _maybeToggleState.setValue(IsToggleableEnabledCondition{!state, ActionApplyType::ImmediateInitialState});
    // Forced, or a blocked toggle would stay in the opposite state and be saved so.
    InvokeAction(commonArgs, {.isImmediate = true, .force = true}).forget();
}

bool ToggleClickable::isOn() const {
    const Option<IsToggleableEnabledCondition> state = _maybeToggleState.value();
    return state && state->enabled;
}

Task<bool> ToggleClickable::InvokeAction(TriggerActionsParams args, ClickOptions options) {
    if (AreTriggerActionsRunning()) {
        co_return false;
    }
    // Has to come after the check above: a refused tap would otherwise clear the flag of the run
    // that is still going.
    const Finally done([this] { _isPlaying = false; });
    const bool turnsOn = !isOn();

    if (!canBeClicked() && !options.force) {
        // The list is chosen by what the tap would have done: a blocked toggle that is on runs the
        // blocked backward actions. Its state stays as it is.
        if (Option<TriggeredActions>& blocked = turnsOn ? _maybeBlockedActions : _maybeBlockedBackwardActions) {
            co_await blocked->InvokeAction(args,
                                           {.isImmediate = options.isImmediate, .token = options.cancellationToken});
        }
        co_return false;
    }

    _onClick.Push();
    // The state changes before the actions run, so isOn() already gives the new value while they
    // are still playing.
    _maybeToggleState.setValue(IsToggleableEnabledCondition{turnsOn, toApplyType(options.isImmediate)});
    _stateToggle.SetInstant(turnsOn);
    if (turnsOn) {
        co_return co_await runActions(args, options, contextForLogging());
    }
    // The way back is never cancelled, and a failure ends it.
    _isPlaying = true;
    const auto actions = pinned(_backwardActions);
    for (const Pin<TriggeredAction>& action : actions) {
        co_await action->OnTrigger({.args = args, .isImmediate = options.isImmediate});
    }
    co_return true;
}

AnyHandle ToggleClickable::contextForLogging() const {
    for (const Actions* actions : {&_backwardActions, &_actions}) {
        for (const Owned<TriggeredAction>& action : *actions) {
            if (const AnyHandle context = action ? action->ObjectForLogging() : AnyHandle()) {
                return context;
            }
        }
    }
    return {};
}

Task<bool> ToggleClickable::ChangeStateTo(bool newState, const PostLoadInitCommonArgs& commonArgs, bool isImmediate,
                                          bool force) {
    // A missing state counts as off here, so asking for off then runs nothing and leaves the state
    // missing.
    return newState == isOn() ? Task<bool>::completed(false)
                              : InvokeAction(commonArgs, {.isImmediate = isImmediate, .force = force});
}

void ToggleClickable::SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& commonArgs) {
    show(isOpened, commonArgs);
}

void ToggleClickable::showDefaultState(const PostLoadInitCommonArgs* commonArgs) {
    show(_defaultState, commonArgs);
}

void ToggleClickable::showInitialLook(Transform&, const InitialLookArgs& args) {
    show(false, args.commonArgs);
}

// Neither _maybeToggleState nor _onClick is touched, so isOn() may differ from what is shown. The
// forward run doesn't wait, which keeps it from changing _isPlaying.
void ToggleClickable::show(bool isOpened, CommonArgs commonArgs) {
    _stateToggle.SetInstant(isOpened);
    const TriggerActionsParams args(commonArgs, false);
    if (isOpened) {
        runActions(args, {.isImmediate = true, .needToWaitForPreviousRunToRunAgain = false}, {}).forget();
        return;
    }
    for (const Pin<TriggeredAction>& action : pinned(_backwardActions)) {
        action->OnTrigger({.args = args, .isImmediate = true}).forget();
    }
}

PropertySaveDataPtr ToggleClickableSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<ToggleClickableSaveData>(obj.at(IS_TOGGLED).asBool());
}

void ToggleClickableSaveData::WriteToJObject(Json& obj) const {
    obj[IS_TOGGLED] = isClicked;
}

void ToggleClickable::applySavedState(const PropertyRestore& restore, std::function<void()> apply) const {
    const auto unsnaps = [](const Owned<TriggeredAction>& action) { return action && action->unsnapsFromHolders(); };
    // Both lists are looked at, whichever state was saved: if just the backward one unsnaps,
    // restoring to on is deferred as well.
    if (std::ranges::any_of(actions(), unsnaps) || std::ranges::any_of(_backwardActions, unsnaps)) {
        restore.defer("Applying ToggleClickDraggable save data", std::move(apply));
    } else {
        apply();
    }
}

void ToggleClickableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto toggle = restore.GetProperty<ToggleClickable>()) {
        // The call may come later, so it carries its own copies of the flag and the arguments
        // rather than a pointer to this save data, and tests the toggle again before using it.
        toggle->applySavedState(restore, [toggle, isClicked = isClicked, args = CommonArgs(restore.commonArgs)] {
            if (toggle) {
                toggle->SetStateFromSave(ToggleClickableSaveData(isClicked), *args);
            }
        });
    }
}

} // namespace dv::game
