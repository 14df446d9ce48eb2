#pragma once

#include "core/values/option.h"

#include <string>
#include <tuple>
#include <variant>

namespace dv {

namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool isInstanceOf = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool isInstanceOf<Template<Arguments...>, Template> = true;

template <class T>
concept StandardContainer = !isInstanceOf<T, std::basic_string> && requires { typename T::allocator_type; };

} // namespace detail

/// Decides whether a new value is no change, wherever no comparer is given.
///
/// It is `==`, with a NaN equal to a NaN. Collections are not compared by content: a standard container always counts
/// as changed, like anything else without `==`, and a shared one is unchanged only when it is the very same.
struct DefaultEquality {
    template <class A>
    bool operator()([[maybe_unused]] const A& a, [[maybe_unused]] const A& b) const {
        if constexpr (isOption<A>) {
            return a && b ? (*this)(*a, *b) : a.isSome() == b.isSome();
        } else if constexpr (detail::isInstanceOf<A, std::pair> || detail::isInstanceOf<A, std::tuple>) {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return ((*this)(std::get<I>(a), std::get<I>(b)) && ...);
            }(std::make_index_sequence<std::tuple_size_v<A>>());
        } else if constexpr (detail::isInstanceOf<A, std::variant>) {
            return a.index() == b.index() && [&]<std::size_t... I>(std::index_sequence<I...>) {
                return ((a.index() == I && (*this)(std::get<I>(a), std::get<I>(b))) || ...);
            }(std::make_index_sequence<std::variant_size_v<A>>());
        } else if constexpr (detail::StandardContainer<A>) {
            return false;
        } else if constexpr (requires { a == b; }) {
            return Same(a, b);
        } else {
            return false;
        }
    }
};

} // namespace dv
