#pragma once

#include "core/reactive/rx_ref.h"
#include "game/location/game_scene_args.h"
#include "game/timers/timer_button.h"

namespace dv::game {

/// The badge on a floor of the map. It counts down by itself, since no location is open, and pressing it opens the
/// location at the timer's object.
class TimerButtonMainMenu final : public TimerButtonBase {
public:
    /// Opens a location, and reports it as that analytics event.
    using FloorButtonOnClick = std::function<void(const GameSceneArgs&, const std::string& eventName)>;

    /// It follows the location's timers from now on, until it is destroyed.
    void Init(TimerController& timerController, GameSceneSettings& gameSceneSettings,
              FloorButtonOnClick floorButtonOnClick);

private:
    void chooseAmong(const std::vector<TimerSaveData>& records);
    /// False once the countdown is over, or once it has been settled into a new one.
    bool showCountdown(TimerController& timerController, const ITimerState& state) const;

    RxRef<Option<TimerSaveData>> _firstTimerSaveData;
};

} // namespace dv::game
