/*
 * Rolls a fresh random fraction against the stored one, and prints the value as a percentage.
 */
#include "core/values/percentage.h"

#include "core/math/random.h"
#include "core/text/to_string.h"

namespace dv {

bool Percentage::checkRandomChance() const {
    return rng().fraction() < _value;
}

std::string Percentage::ToString() const {
    return dv::format("{}%", value100());
}

} // namespace dv
