#pragma once

#include "core/text/to_string.h"

#include <stdexcept>

namespace dv {

/// Thrown after a switch that covers every case, for a value that is none of them.
class UnmatchedCase : public std::logic_error {
public:
    template <class T>
    explicit UnmatchedCase(const T& value)
        : std::logic_error("Unmatched case of " + shortTypeName(typeid(T)) + ": " + ToString(value)) {}
};

} // namespace dv
