/*
 * Shows the most urgent timer of one location on its map badge. Every change of the controller's
 * timers is filtered by scene address and passed to chooseAmong, which puts the winner in
 * _firstTimerSaveData. That value drives the icon, the countdown and the target of a press, so
 * Init must have run before the badge shows anything.
 */
#include "game/timers/timer_button_main_menu.h"

#include "game/timers/timer.h"
#include "game/timers/timer_controller.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {

void TimerButtonMainMenu::Init(TimerController& timerController, GameSceneSettings& gameSceneSettings,
                               FloorButtonOnClick floorButtonOnClick) {
    const ITracker tracker = AsDisposableTracker(*this);

    timerController.timers().Subscribe(
        tracker, [this, address = gameSceneSettings.sceneAddress()](const TimerController::Timers& timers) {
            std::vector<TimerSaveData> records;
            for (const auto& [location, record] : timers) {
                if (record.sceneData.sceneAddress == address && record.timerState.hasTime()) {
                    records.push_back(record);
                }
            }
            chooseAmong(records);
        });

    _firstTimerSaveData.SubscribeWithSubTracker(
        tracker,
        [this, controller = Handle(timerController)](const Option<TimerSaveData>& record, const ITracker& whileShown) {
            showStyle(record ? Some(record->styleId) : None, *controller);
            if (record) {
                // The countdown works on a copy of the state and belongs to the record being
                // shown, so another record ends it and starts its own.
                whileShown.Track(ASync::EveryXSeconds(
                    TimerController::TIMER_UPDATE_INTERVAL_SECONDS,
                    [this, controller, state = record->timerState] { return showCountdown(*controller, state); }));
            }
        });

    uiButton().onClick().Subscribe(tracker, [this, settings = Handle(gameSceneSettings), floorButtonOnClick] {
        // The record is looked up at the moment of the press, and without one the press does
        // nothing.
        if (const Option<TimerSaveData> record = _firstTimerSaveData.value()) {
            floorButtonOnClick({settings, record->sceneData.floorIndex, FloorPosition(record->sceneData.positionX)},
                               "menu_timer_game_select");
        }
    });
}

void TimerButtonMainMenu::chooseAmong(const std::vector<TimerSaveData>& records) {
    showCount(records.size());
    // The lowest urgency key wins. For an empty list min_element returns the end, which becomes
    // None and hides the badge.
    const auto first = std::ranges::min_element(
        records, {}, [](const TimerSaveData& record) { return record.timerState.urgencyKey(); });
    _firstTimerSaveData.setValue(first == records.end() ? None : Some(*first));
}

bool TimerButtonMainMenu::showCountdown(TimerController& timerController, const ITimerState& state) const {
    const std::int64_t now = Timer::utcNowSeconds();
    if (state.settledAt(now) != state) {
        // The settled record replaces this one, and with it this countdown.
        timerController.settleStarts(now);
        return false;
    }
    const bool isRunning = state.status == TimerStatus::TimerActive && !state.time.IsDone(now);
    // An active record whose time has run out is drawn as done here, while the stored state stays
    // active: this badge does not write TimerDone.
    updateTimerVisuals(timerVisuals(), isRunning ? state : ITimerState{TimerStatus::TimerDone, state.time});
    return isRunning;
}

} // namespace dv::game
