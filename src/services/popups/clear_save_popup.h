#pragma once

#include "engine/scene/component.h"
#include "services/popups/popup_wrapper.h"

namespace dv::engine {
class ClipPlayer;
}

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::services {

/// Asks whether the saved game is to be reset. Whoever shows it deletes the saves.
///
///     PopupManager::Instance()->ShowPopupNewSystemInstantiate(*TovoResetDialogV2Consts::popupTemplate(),
///                                                             &ClearSavePopup::ToPopup, true);
class ClearSavePopup final : public Component {
public:
    static void describe(TypeBuilder<ClearSavePopup>& type);

    /// The result is true once the clean animation has played to its end.
    PopupWrapper<bool> ToPopup();

private:
    void hideInstantly();
    void wire(const ITracker& tracker, const PopupWrapper<bool>::CloseAction& close);

    Handle<UIButton> _closeButton;
    Handle<UIButton> _resetButton;
    Handle<UIButton> _background;
    Handle<FlowTweenManagerV2> _tweenShow;
    Handle<ClipPlayer> _cleanAnimation;
};

namespace TovoResetDialogV2Resources {
Handle<ClearSavePopup> popupTemplate();
inline constexpr bool showInMainMenu = true;
} // namespace TovoResetDialogV2Resources

namespace TovoResetDialogV2Consts = TovoResetDialogV2Resources;

} // namespace dv::services
