/*
 * Ties an object's code to the keypad that asks for it. A tap spawns a keypad and shows it with
 * the current code, and its events start this object's own actions and, except after a wrong code,
 * close it. Each opening has one tracker for its listeners and for the keypad's removal, nested in
 * the object's tracker, so either end cleans up both. `_openKeypad` stays set until the keypad is
 * hidden and keeps a second one from opening. The code is made up first, and a saved one replaces
 * it.
 */
#include "game/keypads/password_protected_object.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/ui/label.h"
#include "engine/ui/ray_caster.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable.h"
#include "game/keypads/password_input.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/spawning.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {
namespace {

// Reading and writing share this key. If it changed, existing records would read as having no
// code, and their objects would keep the one they made up.
constexpr std::string_view PASSWORD = "p";
/// The log may reach the crash reports, so the code, which the player may have typed, never goes into it.
constexpr auto HIDDEN_PASSWORD = "****";

/// Takes a keypad away: one that is still in sight fades out first, and then it is destroyed.
void putAway(const Handle<PasswordInput>& keypad, const Handle<InteractableObjectBaseInit>& keypadObject,
             const CommonArgs& args) {
    // Holds its own copies of the handle and the arguments, because it may run after the protected
    // object is gone. An object that is already destroyed is left alone.
    const auto destroy = [keypadObject, args] {
        if (keypadObject && !keypadObject->wasDestroyed() && args) {
            Spawning::Destroy(*keypadObject, *args->resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        }
    };
    // After a normal close the keypad is already invisible and is destroyed directly. It is still
    // visible when the protected object goes first, and then the hide must finish before the
    // destruction.
    if (keypad && keypad->hasOwner() && keypad->isVisible().value()) {
        keypad->Hide().Subscribe(destroy);
    } else {
        destroy();
    }
}

} // namespace

void PasswordProtectedObject::describe(TypeBuilder<PasswordProtectedObject>& type) {
    type.field("_passwordInputTemplate", &PasswordProtectedObject::_passwordInputTemplate).notNull();
    type.field("_graphicRaycaster", &PasswordProtectedObject::_graphicRaycaster).notNull();
    type.field("_passwordButton", &PasswordProtectedObject::_passwordButton).notNull();
    type.field("_actionsSuccess", &PasswordProtectedObject::_actionsSuccess);
    type.field("_actionsFail", &PasswordProtectedObject::_actionsFail);
    type.field("_actionsClose", &PasswordProtectedObject::_actionsClose);
    type.field("_actionsOpen", &PasswordProtectedObject::_actionsOpen);
    type.field("_actionsPasswordChanged", &PasswordProtectedObject::_actionsPasswordChanged);
}

// The digits are joined as text, so zeros keep their place: 1, 0, 0 and 5 give "1005". The length
// must match the keypad's `PASSWORD_LENGTH`.
std::string PasswordProtectedObject::MakeUpPassword() {
    return format("{}{}{}{}", rng().range(1, 10), rng().range(0, 10), rng().range(0, 10), rng().range(0, 10));
}

// Must run before `SetStateFromSave`, or the new code would overwrite the saved one.
void PasswordProtectedObject::Initialize(InteractableObjectBaseInit&) {
    _password = MakeUpPassword();
}

void PasswordProtectedObject::SetStateFromSave(const PasswordProtectedObjectSaveData& saveData) {
    // A record without a code would lock the object for good: it keeps the one it made up.
    if (!saveData.password.empty()) {
        _password = saveData.password;
    }
}

void PasswordProtectedObject::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(&commonArgs);
    AudioManagerInit& audio = commonArgs.audioManager();
    for (TriggeredActionsWithInteractableObjectBaseInit* actions :
         {&_actionsSuccess, &_actionsFail, &_actionsClose, &_actionsOpen, &_actionsPasswordChanged}) {
        if (actions->hasActions()) {
            actions->InitializeWithAudio(audio);
        }
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    const Handle<PasswordProtectedObject> self(this);
    // With room editor data the button follows the editor, visible while it is open; without it
    // the button is switched off for good here.
    if (const Handle<RoomEditorDataForCurrentScene>& roomEditor =
            commonArgs.initParameters->roomEditorStateForThisLocation) {
        AddGraphicRaycasterForUI(commonArgs, _graphicRaycaster, tracker);
        roomEditor->isOpen().Subscribe(tracker, [self](bool open) {
            if (self && self->_passwordButton) {
                self->_passwordButton->sceneObject().setActive(open);
            }
        });
        // The label is written here and again after a change. `SetStateFromSave` does not touch
        // it, so a saved code has to be in place by now to be shown.
        ShowPasswordOnButton();
        if (_passwordButton && _passwordButton->button()) {
            _passwordButton->button()->onClick().Subscribe(tracker, [self] {
                if (self) {
                    self->ChangePassword();
                }
            });
        }
    } else if (_passwordButton) {
        _passwordButton->sceneObject().setActive(false);
    }
    const auto openKeypad = [self] {
        if (self) {
            self->OpenKeypad(false);
        }
    };
    // At most one of the two is subscribed, so an object that has both answers through its
    // `Clickable`.
    if (const Handle<Clickable> clickable = owner().GetProperty<Clickable>()) {
        clickable->onClick().Subscribe(tracker, openKeypad);
    } else if (const Handle<ClickDraggableBase> clickDraggable = owner().GetProperty<ClickDraggableBase>()) {
        // One that the room editor moves is tapped through its tap-or-drag.
        clickDraggable->onClickAction().Subscribe(tracker, openKeypad);
    }
}

void PasswordProtectedObject::ShowPasswordOnButton() const {
    if (_passwordButton && _passwordButton->text()) {
        _passwordButton->text()->setText(_password);
    }
}

// Started without waiting, so a close can begin while these actions still run. The actions for a
// changed code are the exception and go through `RunPasswordChangedThenClose`.
void PasswordProtectedObject::startActions(TriggeredActionsWithInteractableObjectBaseInit& actions) const {
    actions.InvokeAction(maybeOwner(), TriggerActionsParams(_commonArgs)).forget();
}

Option<PasswordProtectedObject::Opening> PasswordProtectedObject::OpenKeypad(bool changeMode) {
    // A tap while the keypad is up is for the keypad, not for another one.
    if (_openKeypad || !_commonArgs) {
        return None;
    }
    const auto spawned = SpawnForwarder(_passwordInputTemplate, Vector3(0, 0, 0), *_commonArgs);
    if (!spawned || !spawned->first) {
        Log::Error(format("[PasswordProtectedObject] Could not spawn the keypad forwarder from {}.",
                          _passwordInputTemplate.addressStr()),
                   maybeOwner());
        // The spawn can yield an object without a keypad on it. That object is destroyed, so that
        // a failed opening leaves nothing behind.
        if (spawned && spawned->second) {
            Spawning::Destroy(*spawned->second, *_commonArgs->resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        }
        return None;
    }
    const auto [keypad, keypadObject] = *spawned;
    Log::Debug("[PasswordProtectedObject] Spawned the keypad forwarder.", maybeOwner());
    _openKeypad = keypad;
    // Copies of an `Opening` share one tracker, so disposing it through any copy ends the
    // listeners below and removes the keypad.
    const Opening opening{keypad, std::make_shared<DisposableTracker>()};
    owner().sceneObjectTracker().Track(*opening.tracker);
    // The keypad goes when its opening ends, and so also when this object goes while it is up, as a safe does that one
    // finger throws away in the room editor while another opens its code: nobody would be left to hear its close
    // button, and its shade would cover the room for good.
    const Handle<InteractableObjectBaseInit> object = keypadObject;
    opening.tracker->Track([keypad, object, args = _commonArgs] { putAway(keypad, object, args); });

    startActions(_actionsOpen);
    keypad->Show(_password, changeMode);

    const Handle<PasswordProtectedObject> self(this);
    const ITracker& tracker = *opening.tracker;
    const auto close = [self, keypad, opening] {
        if (self) {
            self->CloseKeypad(keypad, opening);
        }
    };
    keypad->onClose().Subscribe(tracker, [self, close] {
        if (self) {
            self->startActions(self->_actionsClose);
            close();
        }
    });
    // A wrong code does not close the keypad: it empties itself, and the player can try again.
    keypad->onFail().Subscribe(tracker, [self] {
        if (self) {
            self->startActions(self->_actionsFail);
        }
    });
    keypad->onSuccess().Subscribe(tracker, [self, close] {
        if (self) {
            self->startActions(self->_actionsSuccess);
            close();
        }
    });
    keypad->onPasswordChange().Subscribe(tracker, [self, close](const std::string&) {
        if (self) {
            self->RunPasswordChangedThenClose(close).forget();
        }
    });
    return opening;
}

// `close` is taken by value, because it must survive until the actions are done. It tests its own
// handle to this object, which may have gone in the meantime.
Task<> PasswordProtectedObject::RunPasswordChangedThenClose(std::function<void()> close) {
    co_await _actionsPasswordChanged.InvokeAction(maybeOwner(), TriggerActionsParams(_commonArgs));
    close();
}

void PasswordProtectedObject::CloseKeypad(const Handle<PasswordInput>& keypad, const Opening& opening) {
    // A close for a keypad that is no longer the open one is ignored.
    if (!keypad || _openKeypad != keypad) {
        return;
    }
    const Handle<PasswordProtectedObject> self(this);
    // Once it is out of sight, the end of the opening destroys it.
    keypad->Hide().Subscribe([self, keypad, opening] {
        // Cleared only now, so that a tap during the fade opens nothing. Disposing the tracker
        // comes after that and works even when this object is gone.
        if (self && self->_openKeypad == keypad) {
            self->_openKeypad = {};
        }
        opening.tracker->Dispose();
    });
}

// The first result of the opening counts, whichever event brings it. With the code 4729, typing
// 1234 stores 1234 and puts it on the button; typing 4729 again is a success, which leaves the
// code as it was and logs that none was set.
void PasswordProtectedObject::ChangePassword() {
    const Option<Opening> opening = OpenKeypad(true);
    if (!opening) {
        return;
    }
    Log::Info(format("Password is: {}", HIDDEN_PASSWORD));
    const Handle<PasswordProtectedObject> self(this);
    // Shared by the three listeners below. `std::exchange` returns the old value and sets true, so
    // the first listener sees false and acts, and later ones see true and do nothing.
    const auto handled = std::make_shared<bool>(false);
    const ITracker& tracker = *opening->tracker;
    opening->keypad->onPasswordChange().Subscribe(tracker, [self, handled](const std::string& password) {
        if (!self || std::exchange(*handled, true)) {
            return;
        }
        self->_password = password;
        self->ShowPasswordOnButton();
        Log::Info(format("Password set to: {}", HIDDEN_PASSWORD));
    });
    const auto notSet = [handled] {
        if (!std::exchange(*handled, true)) {
            Log::Info("Password was not set.");
        }
    };
    opening->keypad->onClose().Subscribe(tracker, notSet);
    opening->keypad->onSuccess().Subscribe(tracker, notSet);
}

PropertySaveDataPtr PasswordProtectedObject::CreateSaveData() const {
    return makeShared<PasswordProtectedObjectSaveData>(_password);
}

// A missing or non-text value becomes an empty string instead of an error: {"p": 4729} holds a
// number, so it reads as empty, and `SetStateFromSave` then keeps the made-up code.
PropertySaveDataPtr PasswordProtectedObjectSaveData::ReadFromJObject(const Json& obj) {
    const Json* password = obj.find(PASSWORD);
    return makeShared<PasswordProtectedObjectSaveData>(password && password->isString() ? password->asString()
                                                                                        : std::string());
}

void PasswordProtectedObjectSaveData::WriteToJObject(Json& obj) const {
    obj[PASSWORD] = Json(password);
}

// If the object no longer has this property, the record is dropped without further effect.
void PasswordProtectedObjectSaveData::restore(const PropertyRestore& restore) const {
    if (const auto property = restore.GetPropertyOrLog<PasswordProtectedObject>()) {
        property->SetStateFromSave(*this);
    }
}

} // namespace dv::game
