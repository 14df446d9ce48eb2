#pragma once

#include "core/math/vector.h"

#include <string>

namespace dv {

/// A point in double precision, rounded to three decimals when made from a vector so that it prints cleanly.
struct float3 {
    double x = 0;
    double y = 0;
    double z = 0;

    float3() = default;
    /// Not rounded.
    float3(float x, float y, float z) : x(x), y(y), z(z) {}
    float3(Vector3 v) : x(Truncate(v.x, 3)), y(Truncate(v.y, 3)), z(Truncate(v.z, 3)) {}

    operator Vector3() const { return {x, y, z}; }

    /// Rounds to so many decimals, halves to even.
    static double Truncate(double value, int digits);

    bool IsZero() const { return x == 0 && y == 0 && z == 0; }
    std::string ToString() const;
};

} // namespace dv
