/*
 * Writes both float widths through one template, so a float keeps its own short digits, and spells
 * NaN and infinities itself before fmt sees them.
 */
#include "core/text/to_string.h"

namespace dv {
namespace {

template <class Float>
std::string shortest(Float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return fmt::to_string(value);
}

} // namespace

std::string floatText(float value) {
    return shortest(value);
}

std::string floatText(double value) {
    return shortest(value);
}

} // namespace dv
