/*
 * Turns timer records into a JSON array and back. Reading goes from text to a parsed tree and then
 * element by element into records, where the location and the state are read by their own types;
 * writing takes the same path in reverse. The asynchronous reader runs the synchronous one, so
 * both accept the same input.
 */
#include "game/timers/timer_save_file.h"

#include "core/collections/sequences.h"
#include "engine/loop/workers.h"

namespace dv::game {
namespace {

// Writer and reader share these keys. Changing one leaves existing files without the key that the
// reader asks for, and their reading throws.
constexpr auto STYLEY_KEY = "s";
constexpr auto LOCATION_KEY = "l";
constexpr auto ADDRESS_KEY = "sa";
constexpr auto FLOOR_KEY = "fi";
constexpr auto POSITION_KEY = "px";
constexpr auto TIMER_STATE_KEY = "ts";
constexpr auto TIMES_CLAIMED_KEY = "tc";

// Refuses what 32 unsigned bits cannot hold. The bare cast would wrap instead: -1 would become
// 4294967295 and 4294967296 would become 0, and the count chooses the next duration.
std::uint32_t readCount(const Json& json) {
    if (!std::in_range<std::uint32_t>(json.asInt64())) {
        json.throwExpected("a count");
    }
    return static_cast<std::uint32_t>(json.asInt64());
}

} // namespace

Json TimerSaveData::toJson() const {
    // The scene data lies flat beside the other keys, while the location and the state are nested
    // values.
    return Json::object({{STYLEY_KEY, static_cast<int>(styleId)},
                         {LOCATION_KEY, location.toJson()},
                         {ADDRESS_KEY, sceneData.sceneAddress.value},
                         {FLOOR_KEY, sceneData.floorIndex},
                         {POSITION_KEY, sceneData.positionX},
                         {TIMER_STATE_KEY, timerState.toJson()},
                         {TIMES_CLAIMED_KEY, timesClaimed}});
}

TimerSaveData TimerSaveData::fromJson(const Json& json) {
    return {.styleId = static_cast<TimerStyleId>(json.at(STYLEY_KEY).asInt()),
            .location = IObjectLocation::read(json.at(LOCATION_KEY)),
            .sceneData = {.sceneAddress = {json.at(ADDRESS_KEY).asString()},
                          .floorIndex = json.at(FLOOR_KEY).asInt(),
                          .positionX = json.at(POSITION_KEY).asFloat()},
            .timerState = ITimerState::fromJson(json.at(TIMER_STATE_KEY)),
            .timesClaimed = readCount(json.at(TIMES_CLAIMED_KEY))};
}

TimerControllerSaveFile TimerControllerSaveFile::fromJson(const Json& json) {
    return {ToVector(json.elements(), TimerSaveData::fromJson)};
}

TimerControllerSaveFile TimerControllerSaveFile::ReadFromJsonSync(const std::string& text, JsonSyntax syntax) {
    return fromJson(Json::parse(text, syntax));
}

Task<TimerControllerSaveFile> TimerControllerSaveFile::ReadFromJsonAsync(std::string text, JsonSyntax syntax) {
    // The closure owns the text, so the worker does not depend on a string of the caller's.
    return runOnWorker([text = std::move(text), syntax] { return ReadFromJsonSync(text, syntax); });
}

std::string TimerControllerSaveFile::WriteToJsonString(bool indent) const {
    return Json::array(ToVector(timers, [](const TimerSaveData& timer) { return timer.toJson(); }))
        .write(indent ? JsonLayout::Indented : JsonLayout::Compact);
}

} // namespace dv::game
