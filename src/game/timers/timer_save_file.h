#pragma once

#include "core/async/task.h"
#include "game/saving/object_location.h"
#include "game/timers/timer_state.h"
#include "services/bundles/addresses.h"

namespace dv::game {

/// The kind of a timer, which gives it its icon. The numbers are stored.
enum class TimerStyleId { Taxi = 0, DeliveryRoom = 1, Truck = 3 };

/// Where a timer's object is, for those outside its location.
struct TimerSceneData {
    SceneAddress sceneAddress;
    int floorIndex = 0;
    float positionX = 0;

    bool operator==(const TimerSceneData&) const = default;
};

/// All that is known of one timer.
struct TimerSaveData {
    TimerStyleId styleId = TimerStyleId::Taxi;
    /// The object that owns it.
    IObjectLocation location;
    TimerSceneData sceneData;
    ITimerState timerState;
    /// Selects the next duration.
    std::uint32_t timesClaimed = 0;

    Json toJson() const;
    static TimerSaveData fromJson(const Json& json);

    bool operator==(const TimerSaveData&) const = default;
};

/// The timers file: an array of records. The readers throw for a text that is anything else, and for a missing key.
class TimerControllerSaveFile {
public:
    std::vector<TimerSaveData> timers;

    static TimerControllerSaveFile fromJson(const Json& json);
    static TimerControllerSaveFile ReadFromJsonSync(const std::string& text, JsonSyntax syntax = JsonSyntax::Strict);
    /// On a worker.
    static Task<TimerControllerSaveFile> ReadFromJsonAsync(std::string text, JsonSyntax syntax = JsonSyntax::Strict);
    std::string WriteToJsonString(bool indent) const;
};

} // namespace dv::game
