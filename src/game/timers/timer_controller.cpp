/*
 * Holds the records of all timers in one observable map keyed by object location, filled from the
 * save when the controller is built. Each change edits a copy of the map and sets it whole, so
 * subscribers always receive a complete map and never a half-made change. Timers and map badges
 * read and write through it, and it also looks up durations in the remote config and styles in the
 * settings.
 */
#include "game/timers/timer_controller.h"

#include "core/collections/dictionaries.h"
#include "core/collections/sequences.h"
#include "core/types/container_types.h"
#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/gameplay_saving.h"
#include "game/timers/timer.h"
#include "services/bundles/game_scene_settings.h"
#include "services/remote_config/remote_config.h"

namespace dv::game {
namespace {

// Used when no duration can be read. It is not negative, so the timer then runs a normal countdown
// instead of skipping it.
constexpr int FALLBACK_DURATION_SECONDS = 59;

/// Empty for a text that is not such a list.
std::vector<int> readDurations(const std::string& text) {
    // The text is a list of objects such as [{"durationSeconds": 60}]. A JsonError from a single
    // entry drops the whole list, not just that entry.
    try {
        const Json list = Json::parse(text);
        return ToVector(list.elements(), [](const Json& entry) { return entry.at("durationSeconds").asInt(); });
    } catch (const JsonError&) {
        return {};
    }
}

} // namespace

void TimerSettings::StyleData::describe(TypeBuilder<StyleData>& type) {
    type.field("_icon", &StyleData::icon).notNull();
    type.field("_buttonText", &StyleData::buttonText);
}

void TimerSettings::describe(TypeBuilder<TimerSettings>& type) {
    type.field("_styleMap", &TimerSettings::_styleMap);
}

Option<TimerSettings::StyleData> TimerSettings::TryGetStyleData(StyleId styleId) const {
    const StyleData* style = _styleMap.find(styleId);
    return style ? Some(*style) : None;
}

TimerController::TimerController(Handle<TimerSettings> timerSettings) : _timerSettings(timerSettings) {
    Timers timers;
    for (const TimerSaveData& record : GamePlaySaving::LoadTimersSync().timers) {
        // The first record for a location wins, and later ones are logged and left out.
        if (timers.contains(record.location)) {
            Log::Error("Skipping a second timer record of " + record.location.ToString());
        } else {
            timers.set(record.location, record);
        }
    }
    _timers.setValue(std::move(timers));
    // Works on _timers, so it has to follow setValue.
    settleStarts(Timer::utcNowSeconds());
}

void TimerController::settleStarts(std::int64_t now) {
    // The copy is made at the first record that changes. Timers call this at every tick, and when
    // nothing changes there is no copy and no notice to subscribers. Writing to the copy also
    // leaves the map being looped over untouched.
    Option<Timers> settled;
    for (const auto& [location, record] : _timers.value()) {
        if (ITimerState state = record.timerState.settledAt(now); state != record.timerState) {
            if (!settled) {
                settled = _timers.value();
            }
            TimerSaveData changed = record;
            changed.timerState = std::move(state);
            settled->set(location, std::move(changed));
        }
    }
    if (settled) {
        _timers.setValue(std::move(*settled));
    }
}

Option<TimerSaveData> TimerController::TryGetTimer(const IObjectLocation& location) const {
    return Get(_timers.value(), location);
}

std::vector<TimerSaveData> TimerController::GetAllTimers() const {
    return ToVector(_timers.value(), [](const auto& entry) { return entry.second; });
}

TimerSaveData TimerController::GetOrCreateTimerData(const Timer& timer) {
    const InteractableObjectBaseInit& init = timer.owner();
    if (const auto known = TryGetTimer(init.objectLocation())) {
        return *known;
    }
    const InteractableObjectInitParameters& parameters = init.initParameters();
    // An owner may start its timer in its post-load step, which is before it has a sorting position.
    const Vector2 sorted = init.sortingPosition().worldPos();
    // A sorting position of exactly zero counts as not yet set, and the object's own position is
    // taken instead.
    const Vector2 position = sorted == Vector2(0) ? init.position2D() : sorted;
    // The state and the count of claims keep their defaults. The floor comes from the height and
    // positionX from the same point, which lets a map badge open the location at this object.
    const TimerSaveData record{
        .styleId = timer.styleId(),
        .location = init.objectLocation(),
        .sceneData = {.sceneAddress = parameters.gameSceneSettings->sceneAddress(),
                      .floorIndex = parameters.floorManager->GetFloorByPosition(position.y).thisFloorIdx,
                      .positionX = position.x}};
    // Asking for the data of an unknown timer therefore stores a record and notifies subscribers.
    UpdateTimerData(record.location, record);
    return record;
}

void TimerController::UpdateTimerData(const IObjectLocation& location, const TimerSaveData& record) {
    Timers timers = _timers.value();
    timers.set(location, record);
    _timers.setValue(std::move(timers));
}

void TimerController::RemoveTimer(const IObjectLocation& location) {
    // Subscribers are notified only if there was a record to erase.
    if (Timers timers = _timers.value(); timers.erase(location)) {
        _timers.setValue(std::move(timers));
    }
}

TimerController::UnlockData TimerController::GetUnlockDuration(const std::string& key,
                                                               std::uint32_t timesClaimed) const {
    // The config is read anew at each start. A countdown that is already running keeps the
    // duration stored in its state.
    const std::string text = RemoteConfig::instance().string_().GetUnreliableOpt({key}).GetOrElse("");
    const std::vector<int> durations = readDurations(text);
    if (durations.empty()) {
        Log::Error("Could not deserialize key with value " + text);
        return {FALLBACK_DURATION_SECONDS};
    }
    // With durations {60, 300, 900}, no claims give 60, one gives 300, and two or more give 900.
    // The check above matters here, because size() - 1 would wrap round for an empty list.
    return {durations[std::min<std::size_t>(timesClaimed, durations.size() - 1)]};
}

Option<TimerSettings::StyleData> TimerController::TryGetStyleData(TimerStyleId styleId) const {
    // None stands both for missing settings and for a style that is not in the map.
    return _timerSettings ? _timerSettings->TryGetStyleData(styleId) : None;
}

} // namespace dv::game
