#pragma once

#include "core/values/hash.h"

#include <compare>
#include <string>

namespace dv {

/// A fraction that people read as a percentage: 0.25 is "25%". It is not
/// limited to 0..1.
class Percentage {
public:
    constexpr Percentage() = default;
    constexpr explicit Percentage(float fraction) : _value(fraction) {}
    static constexpr Percentage FromValue100(float percent) { return Percentage(percent / 100); }

    constexpr float value() const { return _value; }
    constexpr float value100() const { return _value * 100; }

    /// Rolls the dice anew: true with this chance.
    bool checkRandomChance() const;

    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(_value); }

    friend constexpr Percentage operator+(Percentage a, Percentage b) { return Percentage(a._value + b._value); }
    friend constexpr Percentage operator-(Percentage a, Percentage b) { return Percentage(a._value - b._value); }
    friend constexpr bool operator==(Percentage a, Percentage b) { return Same(a._value, b._value); }
    friend constexpr std::partial_ordering operator<=>(Percentage a, Percentage b) { return a._value <=> b._value; }

private:
    float _value = 0;
};

} // namespace dv
