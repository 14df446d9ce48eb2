#pragma once

#include "core/text/to_string.h"
#include "core/values/same.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace dv {

/// The value that carries no information.
struct Unit {
    auto operator<=>(const Unit&) const = default;
    std::string ToString() const { return "()"; }
};

/// The empty option of any type.
inline constexpr std::nullopt_t None = std::nullopt;

template <class A>
class Option;

template <class T>
inline constexpr bool isOption = false;
template <class A>
inline constexpr bool isOption<Option<A>> = true;

/// A value that may be missing: `std::optional`, but checked, and with the means to transform it.
///
///     if (const auto name = nameOf(toy))
///         greet(*name);                       // reading an empty option throws
///     const float width = size.Map(&Vector2::x).GetOrElse(1);
///
/// It is also a range of no or one element.
template <class A>
class Option {
public:
    using value_type = A;

    constexpr Option() = default;
    constexpr Option(std::nullopt_t) {}
    constexpr Option(std::optional<A> value) : _value(std::move(value)) {}

    template <class B = A>
        requires(!std::is_same_v<std::remove_cvref_t<B>, Option> &&
                 !std::is_same_v<std::remove_cvref_t<B>, std::nullopt_t> && std::is_convertible_v<B, A>)
    constexpr Option(B&& value) : _value(std::in_place, std::forward<B>(value)) {}

    template <class B>
        requires(!std::is_same_v<A, B> && !isOption<A> && std::is_convertible_v<B, A>)
    constexpr Option(Option<B> other) {
        if (other) {
            _value.emplace(std::move(*other));
        }
    }

    constexpr bool isSome() const { return _value.has_value(); }
    constexpr bool isNone() const { return !_value.has_value(); }
    constexpr explicit operator bool() const { return _value.has_value(); }

    constexpr const A& operator*() const& { return _value.value(); }
    constexpr A& operator*() & { return _value.value(); }
    constexpr A operator*() && { return std::move(_value.value()); }
    constexpr const A* operator->() const { return &_value.value(); }
    constexpr A* operator->() { return &_value.value(); }

    constexpr const A* begin() const { return _value ? &*_value : nullptr; }
    constexpr const A* end() const { return _value ? &*_value + 1 : nullptr; }

    constexpr void reset() { _value.reset(); }
    template <class... Args>
    constexpr A& emplace(Args&&... args) {
        return _value.emplace(std::forward<Args>(args)...);
    }

    constexpr A GetOrElse(A value) const { return _value ? *_value : std::move(value); }

    template <class F>
    constexpr A GetOrInvoke(F&& value) const {
        if (_value) {
            return *_value;
        }
        return value();
    }

    /// The value, or an exception with exactly this message.
    A GetOrThrow(const std::string& message) const {
        if (!_value) {
            throw std::runtime_error(message);
        }
        return *_value;
    }

    template <class F>
    constexpr auto Map(F&& mapper) const {
        Option<std::remove_cvref_t<std::invoke_result_t<F, const A&>>> result;
        if (_value) {
            result.emplace(std::invoke(mapper, *_value));
        }
        return result;
    }

    template <class F>
    constexpr auto FlatMap(F&& mapper) const -> std::remove_cvref_t<std::invoke_result_t<F, const A&>> {
        if (_value) {
            return std::invoke(mapper, *_value);
        }
        return None;
    }

    template <class F>
    constexpr Option Filter(F&& predicate) const {
        return _value && std::invoke(predicate, *_value) ? *this : Option();
    }

    /// `ifSome(value)`, or else `ifNone`, which is a plain value or a function that gives one.
    template <class N, class F>
    constexpr auto Fold(N&& ifNone, F&& ifSome) const -> std::remove_cvref_t<std::invoke_result_t<F, const A&>> {
        if (_value) {
            return std::invoke(ifSome, *_value);
        }
        if constexpr (std::is_invocable_v<N>) {
            return ifNone();
        } else {
            return std::forward<N>(ifNone);
        }
    }

    std::string ToString() const { return _value ? "Some(" + heldText(*_value) + ")" : "None"; }

    /// The first filled one.
    friend constexpr Option operator|(const Option& first, const Option& second) { return first ? first : second; }

    constexpr bool operator==(const Option& other) const
        requires std::equality_comparable<A>
    {
        return _value && other._value ? Same(*_value, *other._value) : isSome() == other.isSome();
    }
    constexpr bool operator==(std::nullopt_t) const { return isNone(); }

private:
    std::optional<A> _value;
};

/// A filled option. The value is not looked at: a handle to a destroyed object stays in.
template <class A>
constexpr Option<std::decay_t<A>> Some(A&& value) {
    Option<std::decay_t<A>> option;
    option.emplace(std::forward<A>(value));
    return option;
}

/// Filled when the handle's object is alive, or the pointer is not null.
template <class A>
constexpr Option<A> OptionA(A reference) {
    return reference ? Some(std::move(reference)) : Option<A>();
}

/// Filled with `zipper(a, b)` when both are filled.
template <class A, class B, class F>
constexpr auto Zip(const Option<A>& opt1, const Option<B>& opt2, F&& zipper) {
    return opt1.FlatMap([&](const A& a) { return opt2.Map([&](const B& b) { return zipper(a, b); }); });
}

/// Calls the one function that fits which of the two options are filled.
template <class A, class B, class Neither, class Both, class OnlyA, class OnlyB>
constexpr auto Fold2(const Option<A>& opt1, const Option<B>& opt2, Neither&& ifNone, Both&& ifSome, OnlyA&& onlyA,
                     OnlyB&& onlyB) -> decltype(ifSome(*opt1, *opt2)) {
    if (opt1) {
        return opt2 ? ifSome(*opt1, *opt2) : onlyA(*opt1);
    }
    return opt2 ? onlyB(*opt2) : ifNone();
}

} // namespace dv

template <class A>
    requires std::is_default_constructible_v<std::hash<A>>
struct std::hash<dv::Option<A>> {
    std::size_t operator()(const dv::Option<A>& option) const { return option ? std::hash<A>()(*option) * 397 + 1 : 0; }
};
