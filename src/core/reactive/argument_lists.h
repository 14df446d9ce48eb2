#pragma once

#include <tuple>
#include <utility>

namespace dv::detail {

/// Calls `use(std::index_sequence, arguments as a tuple)`, where the indices are those of all but the last `Trailing`
/// arguments. It lets a list of sources come before the function that combines them.
template <std::size_t Trailing, class Use, class... Arguments>
auto withSourcesFirst(Use use, Arguments&&... arguments) {
    return use(std::make_index_sequence<sizeof...(Arguments) - Trailing>(),
               std::forward_as_tuple(std::forward<Arguments>(arguments)...));
}

} // namespace dv::detail
