#pragma once

#include <chrono>

namespace dv::engine {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

/// Where the application gets the time of the outside world.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    /// Called as each frame begins. Returns the seconds that the frame stands for.
    virtual double beginFrame() = 0;
    /// Seconds since some moment in the past. Never goes back.
    virtual double realSeconds() const = 0;
    virtual UtcTime utcNow() const = 0;
    /// Local time minus UTC.
    virtual std::chrono::seconds utcOffset() const = 0;
};

/// The device's clocks.
class SystemTimeSource final : public TimeSource {
public:
    double beginFrame() override;
    double realSeconds() const override;
    UtcTime utcNow() const override;
    std::chrono::seconds utcOffset() const override;

private:
    double _lastFrameStart = -1;
};

/// Time that passes only with frames, 1/60 s each, and when it is told to: the same in every run.
class SimulatedTimeSource final : public TimeSource {
public:
    double beginFrame() override;
    double realSeconds() const override { return _realSeconds; }
    UtcTime utcNow() const override;
    std::chrono::seconds utcOffset() const override { return _utcOffset; }

    void setFrameSeconds(double seconds) { _frameSeconds = seconds; }
    /// Moves the real and wall clocks on without a frame, as while the device sleeps.
    void skip(double seconds) { _realSeconds += seconds; }
    /// Sets the wall clock, as its owner might.
    void setUtcNow(UtcTime now) { _utcAtStart += now - utcNow(); }
    void setUtcOffset(std::chrono::seconds offset) { _utcOffset = offset; }

private:
    double _frameSeconds = 1.0 / 60;
    double _realSeconds = 0;
    UtcTime _utcAtStart = std::chrono::sys_days(std::chrono::year(2025) / 6 / 2) + std::chrono::hours(10);
    std::chrono::seconds _utcOffset{0};
};

} // namespace dv::engine
