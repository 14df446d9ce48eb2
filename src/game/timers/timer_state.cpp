/*
 * Works out how far a countdown has come, and stores and restores its state. The constructor
 * derives the end from start and duration, and both settling and reading go through it.
 */
#include "game/timers/timer_state.h"

namespace dv::game {
namespace {

constexpr auto TYPE_KEY = "t";
constexpr auto START = "s";
constexpr auto DURATION = "d";

} // namespace

TimerTime::TimerTime(std::int64_t startTime, std::int64_t durationSeconds)
    : startTime(startTime), durationSeconds(durationSeconds) {
    // A start of 1000 and a duration of 60 end at 1060. The builtin reports overflow, where a
    // plain signed addition would be undefined.
    if (__builtin_add_overflow(startTime, durationSeconds, &unlockTime)) {
        throw std::out_of_range(format("A timer cannot run for {} seconds from {}.", durationSeconds, startTime));
    }
}

float TimerTime::Progress01(std::int64_t now) const {
    // The test for the duration also keeps zero out of the division below.
    if (IsDone(now) || durationSeconds <= 0) {
        return 1;
    }
    return now <= startTime ? 0 : Clamp01(static_cast<float>(now - startTime) / static_cast<float>(durationSeconds));
}

std::int64_t ITimerState::urgencyKey() const {
    using Limits = std::numeric_limits<std::int64_t>;
    if (status == Status::TimerDone) {
        return Limits::min();
    }
    return status == Status::TimerActive ? time.unlockTime : Limits::max();
}

ITimerState ITimerState::settledAt(std::int64_t now) const {
    if (status != Status::TimerActive || time.startTime <= now) {
        return *this;
    }
    // With 60 seconds from 1000 and a clock at 900, the end moves from 1060 to 960.
    return {status, {now, time.durationSeconds}};
}

Json ITimerState::toJson() const {
    Json json = Json::object({{TYPE_KEY, static_cast<int>(status)}});
    // The end is not written, as reading derives it again.
    if (hasTime()) {
        json[START] = time.startTime;
        json[DURATION] = time.durationSeconds;
    }
    return json;
}

ITimerState ITimerState::fromJson(const Json& json) {
    const int tag = json.at(TYPE_KEY).asInt();
    // This relies on `TimerNone` having the highest number.
    if (tag < 0 || tag > static_cast<int>(Status::TimerNone)) {
        json.at(TYPE_KEY).throwExpected("a timer's status");
    }
    ITimerState state{static_cast<Status>(tag)};
    if (state.hasTime()) {
        state.time = {json.at(START).asInt64(), json.at(DURATION).asInt64()};
    }
    return state;
}

} // namespace dv::game
