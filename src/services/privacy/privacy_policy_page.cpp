/*
 * Shows the privacy policy as a popup page and reports whether the player confirmed it. The
 * controller has the popup manager instantiate the page, then runs one of two callbacks according
 * to the result. ToPopup adds the privacy section to the scrolled content and describes the
 * showing; wire connects the buttons, the back key and the docks for as long as that showing
 * lasts.
 */
#include "services/privacy/privacy_policy_page.h"

#include "core/types/type_builder.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/back_button/back_manager.h"
#include "services/popups/popup_manager.h"
#include "services/popups/popup_tween.h"
#include "services/privacy/privacy_section.h"
#include "services/screen_elements/gui_elements_manager.h"

namespace dv::services {
namespace {

// Hold and release must pass the same key. The manager may be missing on release, as a tracker can
// live until the application ends.
void holdDocks(bool hold) {
    if (const Handle<GuiElementsManager> elements = GuiElementsManager::Instance()) {
        elements->SetElementStatus(GuiElementsManager::DOCK, "PrivacyPolicyPage", hold);
    }
}

} // namespace

void PrivacyPolicyController::showPrivacyPolicy(std::function<void()> onCompleted,
                                                std::function<void()> onSkipped) const {
    // Capturing this is enough, because the manager calls the function before it returns. The
    // listener below outlives the call, so it owns its callbacks.
    const auto create = [this](PrivacyPolicyPage& page) { return page.ToPopup(_kidLock); };
    PopupManager::Instance()
        ->ShowPopupNewSystemInstantiate<PrivacyPolicyPage>("PrivacyPolicyPage", create, false)
        .Subscribe([onCompleted = std::move(onCompleted), onSkipped = std::move(onSkipped)](bool wasConfirmed) {
            // Either callback may be empty, and is then skipped.
            if (const auto& next = wasConfirmed ? onCompleted : onSkipped) {
                next();
            }
        });
}

void PrivacyPolicyPage::describe(TypeBuilder<PrivacyPolicyPage>& type) {
    type.base<Component>();
    type.field("_closeButton", &PrivacyPolicyPage::_closeButton).notNull();
    type.field("_confirmButton", &PrivacyPolicyPage::_confirmButton).notNull();
    type.field("_tweenShow", &PrivacyPolicyPage::_tweenShow).notNull();
    type.field("_scroll", &PrivacyPolicyPage::_scroll).notNull();
}

// Call this once for each page: every call adds another section to the scrolled content.
PopupWrapper<bool> PrivacyPolicyPage::ToPopup(const Handle<IKidLock>& kidLock) {
    const Handle<PrivacyPolicyPage> self = this;
    const PrivoPrivacySection::Init section =
        PrivoPrivacySection::Instantiate(_scroll->content()->transform(), kidLock, [this] { scrollToSection(); });
    // Tied to the page and not to a showing, so the section keeps working after the page has been
    // set aside and shown again.
    AsDisposableTracker(*this).Track(section.tracker);

    return {"PrivacyPolicyPage",
            [self] {
                self->_tweenShow->manager().stopAndResetToStart();
                // The whole page is switched off here, so the showing step has to switch it on
                // before it plays the tween.
                self->sceneObject().setActive(false);
            },
            [self](const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
                self->sceneObject().setActive(true);
                self->wire(tracker, close);
                return PlayToEnd(*self->_tweenShow, true);
            },
            [self](const Option<bool>&) { return PlayToEnd(*self->_tweenShow, false); }, false};
}

void PrivacyPolicyPage::wire(const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close) {
    _closeButton->onClick().Subscribe(tracker, [close] { close(false); });
    _confirmButton->onClick().Subscribe(tracker, [close] { close(true); });
    holdDocks(true);
    // The handler is registered right here, while the capture is built; the body runs when the
    // tracker is disposed. Docks and back key are therefore released after each showing, also when
    // the page is only set aside, and taken again by the next. The popup manager holds a back
    // handler too, but its default result is false as well, so the outcome is the same whichever
    // gets the key.
    tracker.Track([handler = BackManager::Instance()->Register([close] { close(false); })] {
        holdDocks(false);
        if (const Handle<BackManager> back = BackManager::Instance()) {
            back->Unregister(handler);
        }
    });
}

void PrivacyPolicyPage::scrollToSection() {
    // The normalized position is relative to the size of the content, so the layout has to be up
    // to date before it is set.
    rebuildLayout(*_scroll->content());
    _scroll->setNormalizedPosition(AXIS_Y, 0);
}

} // namespace dv::services
