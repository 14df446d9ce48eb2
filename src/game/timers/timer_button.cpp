/*
 * Draws the parts shared by the timer buttons: the counter, the icon and whether the button is
 * visible. Derived buttons decide which timer is shown and call showCount and showStyle when that
 * changes.
 */
#include "game/timers/timer_button.h"

#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game/timers/timer_controller.h"
#include "kit/buttons/ui_button.h"

namespace dv::game {

void TimerButtonBase::describe(TypeBuilder<TimerButtonBase>& type) {
    type.base<Component>();
    type.field("_lockParent", &TimerButtonBase::_lockParent).notNull();
    type.field("_uiButton", &TimerButtonBase::_uiButton).notNull();
    type.field("_icon", &TimerButtonBase::_icon).notNull();
    type.field("_notificationCounterParent", &TimerButtonBase::_notificationCounterParent).notNull();
    type.field("_notificationCounterText", &TimerButtonBase::_notificationCounterText).notNull();
    type.field("_timerVisuals", &TimerButtonBase::_timerVisuals);
}

void TimerButtonBase::showCount(std::size_t count) const {
    // One timer hides the counter and two show it; the text is set either way.
    _notificationCounterParent->sceneObject().setActive(count > 1);
    _notificationCounterText->setText(std::to_string(count));
}

void TimerButtonBase::showStyle(Option<TimerStyleId> styleId, const TimerController& timerController) const {
    _lockParent->sceneObject().setActive(styleId.isSome());
    // A style without data leaves the button visible with the icon it had before.
    if (const auto style = styleId ? timerController.TryGetStyleData(*styleId) : None) {
        _icon->setSprite(style->icon);
    }
}

} // namespace dv::game
