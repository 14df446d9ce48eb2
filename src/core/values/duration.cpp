#include "core/values/duration.h"

#include "core/math/random.h"
#include "core/text/to_string.h"

#include <cmath>

namespace dv {
namespace {

/// At most one decimal, halves rounded away from zero.
std::string shortNumber(float value) {
    // Adding zero turns the -0 of a tiny negative value into 0.
    return dv::format("{}", std::round(value * 10) / 10.0 + 0.0);
}

std::string twoUnits(float seconds, float large, char largeName, float small, char smallName) {
    return dv::format("{}{} {}{}", shortNumber(std::floor(seconds / large)), largeName,
                      shortNumber(std::fmod(seconds, large) / small), smallName);
}

} // namespace

std::string Duration::ToString() const {
    constexpr float MINUTE = 60;
    constexpr float HOUR = 3600;
    constexpr float DAY = 86400;
    if (_seconds >= DAY) {
        return twoUnits(_seconds, DAY, 'd', HOUR, 'h');
    }
    if (_seconds >= HOUR) {
        return twoUnits(_seconds, HOUR, 'h', MINUTE, 'm');
    }
    if (_seconds >= MINUTE) {
        return twoUnits(_seconds, MINUTE, 'm', 1, 's');
    }
    return shortNumber(_seconds) + "s";
}

float DurationRange::randomSeconds() const {
    return rng().range(min.totalSeconds(), max.totalSeconds());
}

} // namespace dv
