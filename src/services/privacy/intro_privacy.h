#pragma once

#include "engine/scene/component.h"
#include "services/popups/popup_wrapper.h"
#include "services/privacy/privacy_policy_page.h"

namespace dv::engine {
class Button;
}

namespace dv::services {

class IntroPrivacyPopup;

class IntroPrivacyPopupInit {
public:
    IntroPrivacyPopupInit(IntroPrivacyPopup& backing, const PrivacyPolicyController& popupController);

    /// `actionOnClose` runs when the popup is closed or, if that led to the policy page, when the page is left. The
    /// popup's object is destroyed once it has its result.
    void Show(std::function<void()> actionOnClose) const;
    /// The result is true if the player asks for the policy page.
    PopupWrapper<bool> ToPopup() const;

private:
    Handle<IntroPrivacyPopup> _backing;
    PrivacyPolicyController _popupController;
};

/// Points to the privacy policy on the very first start.
class IntroPrivacyPopup final : public Component {
public:
    using Init = IntroPrivacyPopupInit;
    static constexpr const char* WAS_SHOWN_KEY = "introPrivacyPopupShown";

    static void describe(TypeBuilder<IntroPrivacyPopup>& type);

    /// Stored. It is set as soon as the popup begins to close.
    static bool wasShown();
    static void setWasShown(bool shown);

    Init Initialize(const PrivacyPolicyController& popupController) { return {*this, popupController}; }

private:
    friend Init;

    void onWake() override { hideInstantly(); }
    void hideInstantly();
    Future<Unit> show(const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close);
    Future<Unit> hide();

    Handle<UIButton> _closeButton;
    Handle<UIButton> _background;
    Handle<UIButton> _showPrivacyButton;
    Handle<FlowTweenManagerV2> _tweenShow;
};

class IntroPrivacyPolicyButtonInit {
public:
    explicit IntroPrivacyPolicyButtonInit(const PrivacyPolicyController& popupController)
        : _popupController(popupController) {}

    void ShowPrivacyPolicy() const { _popupController.showPrivacyPolicy(); }

private:
    PrivacyPolicyController _popupController;
};

/// The main screen's way to the privacy-policy page.
class IntroPrivacyPolicyButton final : public Component {
public:
    using Init = IntroPrivacyPolicyButtonInit;

    static void describe(TypeBuilder<IntroPrivacyPolicyButton>& type);

    /// The button works from now on, whether or not the result is kept.
    Init Initialize(const PrivacyPolicyController& popupController);

private:
    Handle<Button> _button;
};

} // namespace dv::services
