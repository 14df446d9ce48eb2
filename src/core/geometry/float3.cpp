/*
 * Rounds a coordinate by scaling it up and back, and prints the three as a tuple.
 */
#include "core/geometry/float3.h"

#include "core/text/to_string.h"

#include <cmath>

namespace dv {

double float3::Truncate(double value, int digits) {
    // With 3 digits, 1.23456 becomes 1234.56, then 1235, then 1.235.
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

std::string float3::ToString() const {
    return "float3" + dv::ToString(std::tuple(x, y, z));
}

} // namespace dv
