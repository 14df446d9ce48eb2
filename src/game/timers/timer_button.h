#pragma once

#include "engine/scene/component.h"
#include "game/timers/timer_visuals.h"

namespace dv::kit {
class UIButton;
}

namespace dv::game {

/// What the HUD's timer button and the map's badges share: they show the most urgent of some timers, and count them.
class TimerButtonBase : public Component {
public:
    static void describe(TypeBuilder<TimerButtonBase>& type);

    UIButton& uiButton() const { return *_uiButton; }
    const TimerVisuals& timerVisuals() const { return _timerVisuals; }

    /// The counter appears from two on.
    void showCount(std::size_t count) const;
    /// None hides the button.
    void showStyle(Option<TimerStyleId> styleId, const TimerController& timerController) const;

private:
    Handle<Transform> _lockParent;
    Handle<UIButton> _uiButton;
    Handle<UiImage> _icon;
    Handle<Transform> _notificationCounterParent;
    Handle<Label> _notificationCounterText;
    TimerVisuals _timerVisuals;
};

} // namespace dv::game
