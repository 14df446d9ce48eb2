#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_ref.h"
#include "core/types/type_fwd.h"
#include "engine/assets/asset.h"
#include "game/timers/timer_save_file.h"

namespace dv::engine {
class Sprite;
}

namespace dv::game {

class Timer;

/// How each kind of timer looks.
class TimerSettings final : public Asset {
public:
    using StyleId = TimerStyleId;

    struct StyleData {
        static void describe(TypeBuilder<StyleData>& type);

        Handle<Sprite> icon;
        /// On the claim button.
        std::string buttonText;
    };

    static void describe(TypeBuilder<TimerSettings>& type);

    Option<StyleData> TryGetStyleData(StyleId styleId) const;

private:
    SerializableDictionary<StyleId, StyleData> _styleMap;
};

/// The record of every timer of every location. There is one for the whole run, so that countdowns go on wherever the
/// player is. It only stores what it is given: a `Timer` works out the changes.
class TimerController final : public Object {
public:
    using SaveFile = TimerControllerSaveFile;
    using SceneData = TimerSceneData;
    using Timers = OrderedMap<IObjectLocation, TimerSaveData>;

    struct UnlockData {
        int durationSeconds = 0;
    };

    static constexpr float TIMER_UPDATE_INTERVAL_SECONDS = 1;

    /// Reads the timers file. Without settings, no style has a look.
    explicit TimerController(Handle<TimerSettings> timerSettings);

    RxVal<Timers> timers() const { return _timers; }
    Option<TimerSaveData> TryGetTimer(const IObjectLocation& location) const;
    std::vector<TimerSaveData> GetAllTimers() const;
    /// A new record notes where the timer's object is now.
    TimerSaveData GetOrCreateTimerData(const Timer& timer);

    void UpdateTimerData(const IObjectLocation& location, const TimerSaveData& record);
    void RemoveTimer(const IObjectLocation& location);
    void ClearAll() { _timers.setValue({}); }
    /// Lets every countdown whose start lies after `now` go on from `now` (`ITimerState::settledAt`). Whoever reads
    /// the clock for a countdown settles them first, and so does the reading of the timers file.
    void settleStarts(std::int64_t now);
    SaveFile CreateSaveFile() const { return {GetAllTimers()}; }

    /// From the remote configuration's list under `key`. Each claim moves one entry on, and the last repeats.
    UnlockData GetUnlockDuration(const std::string& key, std::uint32_t timesClaimed) const;
    Option<TimerSettings::StyleData> TryGetStyleData(TimerStyleId styleId) const;

private:
    Handle<TimerSettings> _timerSettings;
    RxRef<Timers> _timers;
};

} // namespace dv::game
