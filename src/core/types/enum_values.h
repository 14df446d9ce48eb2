#pragma once

#include "core/collections/sequences.h"
#include "core/types/enum_names.h"

#include <algorithm>

namespace dv {

/// Every member of an `enum class`, in order of value, with the negative ones last.
template <class E>
const std::vector<E>& enumValues() {
    static const std::vector<E> values = [] {
        std::vector<E> members =
            ToVector(enumNames<E>(), [](const EnumName& member) { return static_cast<E>(member.value); });
        std::ranges::sort(members, {}, [](E member) { return static_cast<std::uint64_t>(member); });
        return members;
    }();
    return values;
}

} // namespace dv
