#pragma once

#include "core/validation/error_category.h"

#include <cstdint>

namespace dv {

/// A set of error categories, one bit for each. The named ones are the groups of the same gravity.
enum class ErrorCategoryFlags : std::int32_t {
    Critical = 0x0003FFF,
    TodoForRelease = 0x007C000,
    Warning = 0x0080000,
    Suggestion = 0x1F00000,
    All = -1,
};

/// The set of just this category.
constexpr ErrorCategoryFlags flagOf(ErrorCategory category) {
    return static_cast<ErrorCategoryFlags>(1 << static_cast<int>(category));
}

constexpr ErrorCategoryFlags operator|(ErrorCategoryFlags a, ErrorCategoryFlags b) {
    return static_cast<ErrorCategoryFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr bool includes(ErrorCategoryFlags set, ErrorCategory category) {
    return (set | flagOf(category)) == set;
}

} // namespace dv
