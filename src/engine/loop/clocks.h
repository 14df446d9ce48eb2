#pragma once

#include "engine/loop/time_source.h"

#include <cstdint>
#include <memory>

namespace dv::engine {

enum class Clock : std::uint8_t {
    /// Follows the time scale, and stands still during a frame and while paused.
    Game,
    /// The same without the time scale.
    Unscaled,
    /// Game time as of the latest fixed step.
    Fixed,
    /// Keeps running, whatever the game does.
    Real,
};

/// The application's clocks, reached through `clocks()`. All count seconds from its start.
class Clocks {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr double FIXED_STEP_SECONDS = 0.02;
    /// After a stall the game loses time instead of leaping ahead.
    static constexpr double LONGEST_FRAME_SECONDS = 1.0 / 3;

    explicit Clocks(std::shared_ptr<TimeSource> source);

    /// 0 before the first frame.
    int frame() const { return _frame; }
    double now(Clock clock) const;
    /// Whether `clock` has come to `moment`, forgiving the rounding of summed frame lengths.
    bool hasReached(Clock clock, double moment) const;

    float gameTime() const { return static_cast<float>(_gameTime); }
    float unscaledTime() const { return static_cast<float>(_unscaledTime); }
    float fixedTime() const { return static_cast<float>(now(Clock::Fixed)); }
    float realTime() const { return static_cast<float>(now(Clock::Real)); }

    /// The game time that this frame stands for; inside a fixed step, the length of that step.
    float deltaTime() const { return _inFixedStep ? fixedDeltaTime() : _deltaTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    float fixedDeltaTime() const { return static_cast<float>(FIXED_STEP_SECONDS); }

    float timeScale() const { return _timeScale; }
    /// Takes effect with the next frame. Throws for a negative scale.
    void setTimeScale(float scale);

    UtcTime utcNow() const { return _source->utcNow(); }
    LocalTime localNow() const;
    /// Whole seconds since 1970, UTC.
    std::int64_t unixSeconds() const;

private:
    friend class Application;

    void beginFrame();
    void beginPausedFrame();
    /// False when no more fixed steps are due in this frame.
    bool nextFixedStep();

    std::shared_ptr<TimeSource> _source;
    double _realStart;
    double _gameTime = 0;
    double _unscaledTime = 0;
    std::int64_t _fixedSteps = 0;
    int _frame = 0;
    float _deltaTime = 1.0F / FRAMES_PER_SECOND;
    float _unscaledDeltaTime = 1.0F / FRAMES_PER_SECOND;
    float _timeScale = 1;
    bool _inFixedStep = false;
};

/// The clocks of the current application.
Clocks& clocks();

} // namespace dv::engine
