#pragma once

#include "engine/scene/component.h"
#include "services/popups/popup_wrapper.h"

namespace dv::engine {
class ScrollView;
}

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::services {

class IKidLock;

/// Shows the privacy-policy page, from the resource "PrivacyPolicyPage".
class PrivacyPolicyController {
public:
    explicit PrivacyPolicyController(Handle<IKidLock> kidLock) : _kidLock(kidLock) {}

    /// `onCompleted` runs if the player confirms the page, and `onSkipped` if she leaves it in any other way.
    void showPrivacyPolicy(std::function<void()> onCompleted = {}, std::function<void()> onSkipped = {}) const;

private:
    Handle<IKidLock> _kidLock;
};

/// A scrolling text with the privacy section at its end. It hides the docks, and the back key closes it.
class PrivacyPolicyPage final : public Component {
public:
    static void describe(TypeBuilder<PrivacyPolicyPage>& type);

    /// Adds the privacy section, so call it once. The result is true if the page was confirmed.
    PopupWrapper<bool> ToPopup(const Handle<IKidLock>& kidLock);

private:
    void wire(const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close);
    void scrollToSection();

    Handle<UIButton> _closeButton;
    Handle<UIButton> _confirmButton;
    Handle<FlowTweenManagerV2> _tweenShow;
    Handle<ScrollView> _scroll;
};

} // namespace dv::services
