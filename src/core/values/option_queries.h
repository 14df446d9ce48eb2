#pragma once

#include "core/values/option.h"

namespace dv {

/// `value` when the condition holds. A function in its place is called only
/// then.
template <class A>
auto Opt(bool condition, A&& value) {
    if constexpr (std::invocable<A>) {
        return condition ? Some(value()) : None;
    } else {
        return condition ? Some(std::forward<A>(value)) : None;
    }
}

/// Is it filled with something that passes `test`, which is a predicate or a
/// value to equal?
template <class A, class Test>
bool Exists(const Option<A>& option, const Test& test) {
    if constexpr (std::predicate<Test, const A&>) {
        return option && std::invoke(test, *option);
    } else {
        return option && Same<A>(*option, test);
    }
}

template <class A>
Option<A> Flatten(const Option<Option<A>>& option) {
    return option ? *option : Option<A>();
}

inline bool IsNoneOrTrue(Option<bool> option) {
    return option.GetOrElse(true);
}

inline bool IsNoneOrFalse(Option<bool> option) {
    return !option.GetOrElse(false);
}

} // namespace dv
