/*
 * Shows popups one after another by means of a queue and a stack. A request enters the queue, and
 * serveRequests takes it out: with an empty stack it is presented at once, otherwise the current
 * popup, which is last on the stack, is normally set aside first. When a popup has its result,
 * onFinished drops it and shows the one below again, or releases the back key if none is left. The
 * two built-in error popups take the same path through simplePopup.
 */
#include "services/popups/popup_manager.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/ui/button.h"
#include "services/back_button/back_manager.h"

namespace dv::services {

void PopupManager::describe(TypeBuilder<PopupManager>& type) {
    type.base<Component>();
    type.field("_noInternetError", &PopupManager::_noInternetError).notNull();
    type.field("_noAdAvailableError", &PopupManager::_noAdAvailableError).notNull();
    type.field("_background", &PopupManager::_background).notNull();
}

// The error popups and their background start switched off, whatever state the scene gave them.
void PopupManager::RegisterInstance() {
    InstanceComponent::RegisterInstance();
    DisableAll();
}

void PopupManager::request(Popup popup) {
    _requests.push_back(std::move(popup));
    serveRequests();
}

// With A on the screen and B requested, A is set aside and stays at the bottom of the stack, which
// becomes [A, B]. Once B has its result the stack is [A] again, and A is shown anew. Requests made
// while A is closing stay queued until the callback calls this method again.
void PopupManager::serveRequests() {
    while (!_isSettingAside && !_requests.empty()) {
        const Popup next = _requests.front();
        _requests.pop_front();
        // A popup can get its result while it waits in the queue, for example if it was requested
        // twice.
        if (next->isFinished()) {
            continue;
        }
        if (_stack.empty()) {
            Log::Debug("PopupManager: Showing popup: " + next->debugName());
            present(next);
            continue;
        }

        const Popup current = _stack.back();
        if (current == next) {
            // It refuses if it is on the screen.
            next->ShowPopup();
            continue;
        }
        if (current->isFinished()) {
            // A listener of its result is asking, ahead of ours: there is nothing left to set aside.
            present(next);
            continue;
        }
        Log::Debug("PopupManager: Schedule showing popup: " + next->debugName() +
                   ". Now closing: " + current->debugName());
        // Set before subscribing, so that a callback that runs at once can clear it for good and
        // the loop can go on.
        _isSettingAside = true;
        current->DisableTemporarily().Subscribe([self = Handle(this), next] {
            if (self) {
                self->_isSettingAside = false;
                self->present(next);
                self->serveRequests();
            }
        });
    }
}

void PopupManager::present(const Popup& popup) {
    popup->ShowPopup();
    // A popup that is requested again while set aside moves to the top instead of standing on the
    // stack twice.
    std::erase(_stack, popup);
    _stack.push_back(popup);
    _maybeCurrentPopupRx.setValue(Some(popup));
    holdBackKey(true);
    // The listener holds a bare pointer, because a shared one would let the popup's own promise
    // keep the popup alive.
    popup->finished().Subscribe([self = Handle(this), identity = popup.get()] {
        if (self) {
            self->onFinished(identity);
        }
    });
}

// The finished popup need not be the last. If the player closed A just before B asked to set it
// aside, A's result stands and B may be presented before this call. The stack is then [A, B]: A is
// removed, and B stays on the screen untouched.
void PopupManager::onFinished(const IPopupHandler* popup) {
    const bool wasCurrent = !_stack.empty() && _stack.back().get() == popup;
    std::erase_if(_stack, [](const Popup& each) { return each->isFinished(); });
    if (!wasCurrent) {
        return;
    }
    if (_stack.empty()) {
        Log::Debug("PopupManager: Now closing: " + popup->debugName());
        holdBackKey(false);
        _maybeCurrentPopupRx.setValue(None);
    } else {
        // Being set aside left its result open, so its listener from present still stands and no
        // second one is added.
        const Popup returning = _stack.back();
        _maybeCurrentPopupRx.setValue(Some(returning));
        returning->ShowPopup();
    }
}

void PopupManager::holdBackKey(bool hold) {
    const Handle<BackManager> back = BackManager::Instance();
    // The handler is registered for the first popup and kept until the stack is empty: a second
    // popup asks to hold while _back is set, and nothing happens.
    if (!back || hold == (_back != nullptr)) {
        return;
    }
    // One handler serves whichever popup is current, and a dialog opened over it, such as the gate, is newer.
    _back = hold ? back->Register([self = Handle(this)] {
        if (self) {
            self->CloseCurrentPopup();
        }
    })
                 : back->Unregister(_back);
}

Option<Future<Unit>> PopupManager::CloseCurrentPopup() const {
    return maybeCurrentPopup().Map([](const Popup& popup) { return popup->CloseWithoutResult(); });
}

// Being set aside does not end the wait, since the final result is still open then.
Task<> PopupManager::ShowPopup(PopupType popupType) {
    if (popupType != PopupType::NoInternet && popupType != PopupType::NoAdAvailable) {
        throw UnmatchedCase(popupType);
    }
    const PopupWrapper<Unit> popup = popupType == PopupType::NoInternet ? NoInternetPopup() : NoAdAvailablePopup();
    ShowPopupNewSystem(popup);
    co_await popup.finalResultFuture();
}

// There is no animation: both futures are complete from the start. Closing does nothing by itself,
// because the hiding step that follows it switches off the object and the shared background.
PopupWrapper<Unit> PopupManager::simplePopup(const Handle<SceneObject>& object) {
    const Handle<PopupManager> self = this;
    const auto setVisible = [self, object](bool visible) {
        object->setActive(visible);
        self->SetBgActive(visible);
    };
    return {object->name(), [setVisible] { setVisible(false); },
            [self, setVisible](const ITracker& tracker, const PopupWrapper<Unit>::CloseAction& close) {
                setVisible(true);
                self->_background->onClick().Subscribe(tracker, [close] { close({}); });
                return Future<Unit>();
            },
            [](const Option<Unit>&) { return Future<Unit>(); }, Unit()};
}

void PopupManager::SetBgActive(bool value) {
    _background->sceneObject().setActive(value);
}

void PopupManager::DisableAll() {
    _noInternetError->setActive(false);
    _noAdAvailableError->setActive(false);
    SetBgActive(false);
}

SceneObject& PopupManager::parentFor(bool useCameraScreenSpace) const {
    return useCameraScreenSpace && maybeCameraScreenSpaceParent ? maybeCameraScreenSpaceParent->sceneObject()
                                                                : sceneObject();
}

// The object may already be gone by then, for instance with its scene.
void PopupManager::destroyAfter(const Future<Unit>& finished, Handle<SceneObject> object) {
    finished.Subscribe([object] {
        if (object) {
            object->destroy();
        }
    });
}

void PopupManager::logMissingResource(const std::string& name) {
    Log::Error("PopupManager: There is no popup resource `" + name + "`.");
}

} // namespace dv::services
