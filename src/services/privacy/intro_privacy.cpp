/*
 * Shows the introductory privacy popup and opens the policy page if the player asks for it. Show
 * turns the component into a popup with a bool result, hands it to the manager and acts on that
 * result, while the component does the wiring, the tween and the stored flag. Show does not look
 * at the flag, so checking wasShown beforehand is up to the caller. A separate button component
 * opens the same page directly.
 */
#include "services/privacy/intro_privacy.h"

#include "core/types/type_builder.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/popups/popup_manager.h"
#include "services/popups/popup_tween.h"

namespace dv::services {

IntroPrivacyPopupInit::IntroPrivacyPopupInit(IntroPrivacyPopup& backing, const PrivacyPolicyController& popupController)
    : _backing(backing), _popupController(popupController) {}

void IntroPrivacyPopupInit::Show(std::function<void()> actionOnClose) const {
    const PopupWrapper<bool> popup = ToPopup();
    PopupManager::Instance()->ShowPopupNewSystem(popup);
    // The listener keeps its own copy of this object, so the caller need not hold on to it until
    // the player answers.
    popup.finalResultFuture().Subscribe([init = *this, actionOnClose = std::move(actionOnClose)](bool wantsPolicy) {
        if (wantsPolicy) {
            init._popupController.showPrivacyPolicy({}, actionOnClose);
        } else if (actionOnClose) {
            actionOnClose();
        }
        // The result arrives after the closing animation, so destroying the object cuts nothing
        // off.
        init._backing->sceneObject().destroy();
    });
}

// False is also the default, so the back key closes the popup without opening the policy page.
PopupWrapper<bool> IntroPrivacyPopupInit::ToPopup() const {
    return {"IntroPrivacyPopup", [popup = _backing] { popup->hideInstantly(); },
            [popup = _backing](const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
                return popup->show(tracker, close);
            },
            [popup = _backing](const Option<bool>&) { return popup->hide(); }, false};
}

void IntroPrivacyPopup::describe(TypeBuilder<IntroPrivacyPopup>& type) {
    type.base<Component>();
    type.field("_closeButton", &IntroPrivacyPopup::_closeButton).notNull();
    type.field("_background", &IntroPrivacyPopup::_background).notNull();
    type.field("_showPrivacyButton", &IntroPrivacyPopup::_showPrivacyButton).notNull();
    type.field("_tweenShow", &IntroPrivacyPopup::_tweenShow).notNull();
}

bool IntroPrivacyPopup::wasShown() {
    return preferences().GetBool(WAS_SHOWN_KEY);
}

void IntroPrivacyPopup::setWasShown(bool shown) {
    preferences().SetBool(WAS_SHOWN_KEY, shown);
    // Written out at once, so that the flag does not depend on an orderly exit.
    preferences().flush();
}

// Also runs on waking, which keeps the popup hidden until its first showing.
void IntroPrivacyPopup::hideInstantly() {
    _tweenShow->manager().stopAndResetToStart();
}

// The buttons are wired before the tween starts. A click during the animation is remembered and
// closes the popup as soon as the animation has ended.
Future<Unit> IntroPrivacyPopup::show(const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
    _closeButton->onClick().Subscribe(tracker, [close] { close(false); });
    _background->onClick().Subscribe(tracker, [close] { close(false); });
    _showPrivacyButton->onClick().Subscribe(tracker, [close] { close(true); });
    _background->sceneObject().setActive(true);
    return PlayToEnd(*_tweenShow, true);
}

// This also runs when the popup is merely set aside for another one, so that already counts as
// shown.
Future<Unit> IntroPrivacyPopup::hide() {
    setWasShown(true);
    // Switched off before the tween, so that it takes no touches while the popup closes or is set
    // aside. The next showing switches it on again.
    _background->sceneObject().setActive(false);
    return PlayToEnd(*_tweenShow, false);
}

void IntroPrivacyPolicyButton::describe(TypeBuilder<IntroPrivacyPolicyButton>& type) {
    type.base<Component>();
    type.field("_button", &IntroPrivacyPolicyButton::_button).notNull();
}

IntroPrivacyPolicyButtonInit IntroPrivacyPolicyButton::Initialize(const PrivacyPolicyController& popupController) {
    const Init init(popupController);
    _button->onClick().Subscribe(AsDisposableTracker(*this), [init] { init.ShowPrivacyPolicy(); });
    return init;
}

} // namespace dv::services
