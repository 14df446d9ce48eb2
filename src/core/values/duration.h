#pragma once

#include "core/values/hash.h"

#include <chrono>
#include <compare>
#include <string>

namespace dv {

/// A length of time as designers enter it: `2_s`, `0.25_s`. It may be zero or
/// negative. Where "not set" must differ from zero, use `Option<Duration>`.
class Duration {
public:
    constexpr Duration() = default;
    constexpr explicit Duration(float seconds) : _seconds(seconds) {}

    template <class Rep, class Period>
    constexpr Duration(std::chrono::duration<Rep, Period> span)
        : _seconds(static_cast<float>(std::chrono::duration<double>(span).count())) {}

    constexpr float totalSeconds() const { return _seconds; }
    constexpr std::chrono::duration<double> ToTimeSpan() const { return std::chrono::duration<double>(_seconds); }

    /// The two largest units: "2.5s", "1m 30s", "1h 30m", "1d 0h".
    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(_seconds); }

    friend constexpr Duration operator+(Duration a, Duration b) { return Duration(a._seconds + b._seconds); }
    friend constexpr bool operator==(Duration a, Duration b) { return Same(a._seconds, b._seconds); }
    friend constexpr std::partial_ordering operator<=>(Duration a, Duration b) { return a._seconds <=> b._seconds; }

private:
    float _seconds = 0;
};

constexpr Duration operator""_s(long double seconds) {
    return Duration(static_cast<float>(seconds));
}

constexpr Duration operator""_s(unsigned long long seconds) {
    return Duration(static_cast<float>(seconds));
}

/// Two durations to draw a random length from, such as the pause between
/// repeated sounds.
struct DurationRange {
    Duration min;
    Duration max;

    /// Both ends can come out.
    float randomSeconds() const;

    std::int32_t GetHashCode() const { return HashFields(min, max); }
    bool operator==(const DurationRange&) const = default;
};

} // namespace dv
