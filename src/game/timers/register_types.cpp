/*
 * Enters the timer types into the type registry, each under a name equal to its class name. The
 * first group holds the timer itself, its buttons, settings and template; the second holds the
 * visuals that can be chosen for showing a countdown.
 */
#include "core/types/type_registry.h"
#include "game/timers/timer.h"
#include "game/timers/timer_button_main_menu.h"
#include "game/timers/timer_controller.h"
#include "game/timers/timer_template.h"
#include "game/timers/timer_ui_button.h"

namespace dv::game {

void registerTimerTypes(TypeRegistry& types) {
    types.add<Timer>("Timer");
    types.add<TimerButtonMainMenu>("TimerButtonMainMenu");
    types.add<TimerSettings>("TimerSettings");
    types.add<TimerTemplate>("TimerTemplate");
    types.add<TimerUIButton>("TimerUIButton");

    types.add<EmptyTimerVisual>("EmptyTimerVisual");
    types.add<FillTimerVisual>("FillTimerVisual");
    types.add<FlowTweenTimerVisual>("FlowTweenTimerVisual");
    types.add<HoursMinutesSecondsTimerVisual>("HoursMinutesSecondsTimerVisual");
    types.add<ToggleTimerVisual>("ToggleTimerVisual");
}

} // namespace dv::game
