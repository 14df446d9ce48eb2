#pragma once

#include "kit/tweening/eases.h"

namespace dv::kit {

/// A standard ease by name. The tens are the family, and the units say in, out or both.
enum class SimpleSerializedEase : std::uint16_t {
    Linear = 0,
    QuadIn = 10,
    QuadOut = 11,
    QuadInOut = 12,
    CubicIn = 20,
    CubicOut = 21,
    CubicInOut = 22,
    QuartIn = 30,
    QuartOut = 31,
    QuartInOut = 32,
    QuintIn = 40,
    QuintOut = 41,
    QuintInOut = 42,
    SineIn = 50,
    SineOut = 51,
    SineInOut = 52,
    CircularIn = 60,
    CircularOut = 61,
    CircularInOut = 62,
    ExpoIn = 70,
    ExpoOut = 71,
    ExpoInOut = 72,
    ElasticIn = 80,
    ElasticOut = 81,
    ElasticInOut = 82,
    BackIn = 90,
    BackOut = 91,
    BackInOut = 92,
    BounceIn = 100,
    BounceOut = 101,
    BounceInOut = 102,
};

/// The function in `Eases` of that name. Throws for a value that has none.
Ease toEase(SimpleSerializedEase simple);

} // namespace dv::kit
