#pragma once

#include "core/reactive/rx_val.h"

// Operators for a reactive value that holds an option. Each gives None while its source does, without calling `mapper`.

namespace dv {

template <class A, class F>
auto MapT(const RxVal<Option<A>>& rx, F mapper) {
    return rx.Map([mapper = std::move(mapper)](const Option<A>& value) { return value.Map(mapper); });
}

/// `mapper` gives an option.
template <class A, class F>
auto FlatMapT(const RxVal<Option<A>>& rx, F mapper) {
    return rx.Map([mapper = std::move(mapper)](const Option<A>& value) { return value.FlatMap(mapper); });
}

template <class A>
RxVal<Option<A>> Flatten(const RxVal<Option<Option<A>>>& rx) {
    return FlatMapT(rx, std::identity());
}

} // namespace dv
