#pragma once

#include "core/async/future.h"
#include "core/reactive/rx_val.h"
#include "engine/loop/application.h"
#include "services/console/popup_message.h"
#include "services/console/swipe_sequence.h"

namespace dv::engine {
class RayCaster;
}

namespace dv::services {

class DebugPanel;

/// Where the game puts its developer controls. They open with a swipe through ten quadrants of the screen and then a
/// PIN, both of which are settings. Unless both are set, it stays locked.
class DevConsole {
public:
    static constexpr const char* QUALITY_CONTROL = "QUALITY CONTROL";
    static constexpr const char* PIN_SETTING = "ConsolePin";
    static constexpr const char* SWIPE_SETTING = "ConsoleSwipe";

    static DevConsole& Instance();
    static const Subject2<Unit>& onSwipeSequenceComplete();
    static const Subject2<Unit>& onPinComplete();

    DevConsole();

    /// Entries stay for the rest of the run.
    void CreateButton(std::string title, std::string category, std::function<void()> onClick) const;
    void CreateOption(std::string title, std::string category, std::function<bool()> getter,
                      std::function<void(bool)> setter) const;
    void ShowMessage(std::string title, std::string description, PopupMessage::MessageStyle style);

    /// The panel's object, while it is shown.
    RxVal<Option<Handle<SceneObject>>> isOpenRx() const;
    /// A location asks these before it lets a touch reach the world. They hit nothing while the console is closed.
    std::vector<Handle<RayCaster>> rayCasters() const;
    Future<Unit> onFirstOpen() const { return _onFirstOpenPromise.future(); }

private:
    void ShowPinLock();

    Promise<Unit> _onFirstOpenPromise;
    Handle<DebugPanel> _panel;
    Handle<PopupMessage> _popupMessage;
    SwipeSequence _detector;
    FrameHook _everyFrame;
};

} // namespace dv::services
