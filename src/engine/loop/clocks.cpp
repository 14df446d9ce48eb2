/*
 * Turns the time source's frame lengths into game and unscaled time, and counts fixed steps until
 * they catch up with game time. `beginFrame` must come before the `nextFixedStep` calls of its
 * frame, which go on until one returns false.
 */
#include "engine/loop/clocks.h"

#include "engine/loop/application.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dv::engine {

Clocks::Clocks(std::shared_ptr<TimeSource> source) : _source(std::move(source)), _realStart(_source->realSeconds()) {}

double Clocks::now(Clock clock) const {
    switch (clock) {
    case Clock::Game:
        return _gameTime;
    case Clock::Unscaled:
        return _unscaledTime;
    // Multiplied rather than summed, so rounding errors do not pile up over a long run.
    case Clock::Fixed:
        return static_cast<double>(_fixedSteps) * FIXED_STEP_SECONDS;
    case Clock::Real:
        return _source->realSeconds() - _realStart;
    }
    throw std::invalid_argument("There is no such clock.");
}

bool Clocks::hasReached(Clock clock, double moment) const {
    constexpr double TOLERANCE_SECONDS = 1e-5;
    return now(clock) + TOLERANCE_SECONDS >= moment;
}

void Clocks::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        throw std::invalid_argument("The time scale must be a number, zero or more.");
    }
    _timeScale = scale;
}

LocalTime Clocks::localNow() const {
    return LocalTime(utcNow().time_since_epoch() + _source->utcOffset());
}

std::int64_t Clocks::unixSeconds() const {
    return std::chrono::floor<std::chrono::seconds>(utcNow()).time_since_epoch().count();
}

void Clocks::beginFrame() {
    const double seconds = std::clamp(_source->beginFrame(), 0.0, LONGEST_FRAME_SECONDS);
    ++_frame;
    _unscaledTime += seconds;
    _gameTime += seconds * _timeScale;
    _unscaledDeltaTime = static_cast<float>(seconds);
    _deltaTime = static_cast<float>(seconds * _timeScale);
}

void Clocks::beginPausedFrame() {
    _source->beginFrame();
}

bool Clocks::nextFixedStep() {
    // At 60 frames a second, the first frame ends at 0.0167 and has no step; the second, at
    // 0.0333, has one. Six frames reach 0.1 and five steps. The failing last call also switches
    // `deltaTime` back to the frame's length.
    _inFixedStep = hasReached(Clock::Game, now(Clock::Fixed) + FIXED_STEP_SECONDS);
    _fixedSteps += _inFixedStep ? 1 : 0;
    return _inFixedStep;
}

Clocks& clocks() {
    return app().clocks();
}

} // namespace dv::engine
