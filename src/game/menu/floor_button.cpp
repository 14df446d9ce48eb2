/*
 * Turns a floor button's settings into the arguments that open its location, starting at the usual
 * position or, once, at an override whose use is remembered in the stored preferences under its
 * key.
 */
#include "game/menu/floor_button.h"

#include "kit/buttons/ui_button.h"
#include "kit/preferences/stored_value.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {

using FirstTime = FloorButton::CustomFloorPositionOverrideForFirstTime;

void FirstTime::describe(TypeBuilder<FirstTime>& type) {
    type.field("_position", &FirstTime::_position);
    type.field("_prefValKey", &FirstTime::_prefValKey).nonEmpty();
}

Option<FloorPosition> FirstTime::GetPositionAndSetAsCompleted() const {
    if (PrefStorage<int>::Get(_prefValKey)) {
        return None;
    }
    // Marked before the position is handed out, so asking alone spends the override, whether or
    // not the location then opens.
    MarkAsCompleted();
    return Some(_position);
}

void FirstTime::MarkAsCompleted() const {
    PrefStorage<int>::Set(_prefValKey, 1);
}

void FloorButton::describe(TypeBuilder<FloorButton>& type) {
    type.base<Component>();
    type.field("_floor", &FloorButton::_floor).nonNegative();
    type.field("_positionV2", &FloorButton::_positionV2);
    type.field("_customFloorPositionOverrideForFirstTime", &FloorButton::_customFloorPositionOverrideForFirstTime);
    type.field("_button", &FloorButton::_button).notNull();
    type.field("_gameSceneSettings", &FloorButton::_gameSceneSettings).notNull();
    type.field("_timerButton", &FloorButton::_timerButton);
}

void FloorButton::InitializeTimers(TimerController& timerController,
                                   const TimerButtonMainMenu::FloorButtonOnClick& floorButtonOnClick) const {
    if (_timerButton) {
        _timerButton->Init(timerController, *_gameSceneSettings, floorButtonOnClick);
    }
}

GameSceneArgs FloorButton::ToGameSceneArgs() const {
    // FlatMap gives None both when no override is set and when it is already spent, and either way
    // _positionV2 is used. On a fresh key the first call returns the override's position and the
    // second returns _positionV2.
    const Option<FloorPosition> firstTime = _customFloorPositionOverrideForFirstTime.FlatMap(
        [](const FirstTime& first) { return first.GetPositionAndSetAsCompleted(); });
    return {_gameSceneSettings, _floor, firstTime.GetOrElse(_positionV2)};
}

} // namespace dv::game
