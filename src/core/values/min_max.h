#pragma once

#include "core/math/color.h"
#include "core/math/vector.h"

namespace dv {

// Ranges that designers tune. `min` may lie above `max`. Every `Lerp` clamps
// its fraction to 0..1, and every `Random` can give both ends.

struct MinMaxFloat {
    float min = 0;
    float max = 0;

    float Lerp(float t) const;
    /// Where `value` lies in the range, 0..1; 0 when the range is a single point.
    float InverseLerp(float value) const;
    float Random() const;
    float Range() const { return max - min; }
    /// In a reversed range the minimum wins.
    float Clamp(float value) const { return value < min ? min : value > max ? max : value; }
    /// The ends are inside, except in a reversed range.
    bool Contains(float value) const { return (value >= min) == (value <= max); }

    bool operator==(const MinMaxFloat&) const = default;
};

struct MinMaxInt {
    int min = 0;
    int max = 0;

    /// Halves round to the even number.
    int Lerp(float t) const;
    int Random() const;
    int Range() const { return static_cast<int>(static_cast<unsigned>(max) - static_cast<unsigned>(min)); }
    int Clamp(int value) const { return value < min ? min : value > max ? max : value; }
    bool Contains(int value) const { return (value >= min) == (value <= max); }

    bool operator==(const MinMaxInt&) const = default;
};

struct MinMaxVector2 {
    Vector2 min{};
    Vector2 max{};

    Vector2 Lerp(float t) const { return LerpXY(t, t); }
    Vector2 LerpXY(float x, float y) const;
    /// Anywhere in the box.
    Vector2 Random() const;

    bool operator==(const MinMaxVector2&) const = default;
};

struct MinMaxVector3 {
    Vector3 min{};
    Vector3 max{};

    Vector3 Lerp(float t) const;
    /// Anywhere in the box.
    Vector3 Random() const;

    bool operator==(const MinMaxVector3&) const = default;
};

struct MinMaxColor {
    Color min{};
    Color max{};

    Color Lerp(float t) const;
    /// A blend of the two colours: the channels move together.
    Color Random() const;

    bool operator==(const MinMaxColor&) const = default;
};

} // namespace dv
