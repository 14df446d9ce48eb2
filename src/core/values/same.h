#pragma once

#include "core/math/vector.h"

#include <concepts>

namespace dv {

/// Equality as values mean it: `==`, except that a NaN equals a NaN, also inside a vector.
template <class T>
constexpr bool Same(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
        return a == b || (a != a && b != b);
    } else if constexpr (GlmVector<T>) {
        for (int axis = 0; axis < T::length(); ++axis) {
            if (!Same(a[axis], b[axis])) {
                return false;
            }
        }
        return true;
    } else {
        return a == b;
    }
}

} // namespace dv
