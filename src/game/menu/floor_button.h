#pragma once

#include "game/timers/timer_button_main_menu.h"

namespace dv::game {

/// One floor of a house on the map. It opens its location there.
class FloorButton final : public Component {
public:
    /// Another place to start at, the first time only.
    struct CustomFloorPositionOverrideForFirstTime {
        static void describe(TypeBuilder<CustomFloorPositionOverrideForFirstTime>& type);

        /// None once it has been given, also by another button with the same key.
        Option<FloorPosition> GetPositionAndSetAsCompleted() const;
        void MarkAsCompleted() const;

        FloorPosition _position;
        std::string _prefValKey;
    };

    static void describe(TypeBuilder<FloorButton>& type);

    UIButton& button() const { return *_button; }
    GameSceneSettings& gameSceneSettings() const { return *_gameSceneSettings; }

    void InitializeTimers(TimerController& timerController,
                          const TimerButtonMainMenu::FloorButtonOnClick& floorButtonOnClick) const;
    /// For a click: it uses up the first time.
    GameSceneArgs ToGameSceneArgs() const;

private:
    int _floor = 0;
    FloorPosition _positionV2;
    Option<CustomFloorPositionOverrideForFirstTime> _customFloorPositionOverrideForFirstTime;
    Handle<UIButton> _button;
    Handle<GameSceneSettings> _gameSceneSettings;
    /// May be left out.
    Handle<TimerButtonMainMenu> _timerButton;
};

} // namespace dv::game
