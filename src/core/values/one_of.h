/*
 * Holds one of three values in a `std::variant` and picks behaviour by the index of the held case.
 * `Fold` is the central dispatch: text and equality go through it, while hashing reads the cases
 * through the pointer accessors. Cases are told apart by position rather than by type, so two of
 * them may share a type.
 */
#pragma once

#include "core/text/to_string.h"
#include "core/values/hash.h"
#include "core/values/option.h"

#include <variant>

namespace dv {

enum class OneOfCase { A, B, C };

/// Exactly one of three things: `Either` with a third side. A default one holds
/// `A{}`.
template <class A, class B, class C>
class OneOf {
    using Cases = std::variant<A, B, C>;
    // Strips references and const, so that `Fold` returns a value and not a reference into the
    // variant.
    template <class F, class T>
    using Result = std::remove_cvref_t<std::invoke_result_t<F, const T&>>;

public:
    OneOf() : _cases(std::in_place_index<0>) {}

    // Takes a plain value when the variant can tell which case it belongs to. The first condition
    // keeps a non-const `OneOf` from choosing this template over the copy constructor.
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, OneOf> && std::convertible_to<T, Cases>)
    OneOf(T&& value) : _cases(std::forward<T>(value)) {}

    /// For when two cases share a type.
    static OneOf FromA(A a) { return OneOf(std::in_place_index<0>, std::move(a)); }
    static OneOf FromB(B b) { return OneOf(std::in_place_index<1>, std::move(b)); }
    static OneOf FromC(C c) { return OneOf(std::in_place_index<2>, std::move(c)); }

    // The enumerators must stay in the order of the variant's alternatives, because the index is
    // cast directly.
    OneOfCase which() const { return static_cast<OneOfCase>(_cases.index()); }
    bool IsA() const { return which() == OneOfCase::A; }
    bool IsB() const { return which() == OneOfCase::B; }
    bool IsC() const { return which() == OneOfCase::C; }

    /// The held value, or null when another case is held.
    const A* ifA() const { return std::get_if<0>(&_cases); }
    const B* ifB() const { return std::get_if<1>(&_cases); }
    const C* ifC() const { return std::get_if<2>(&_cases); }
    A* ifA() { return std::get_if<0>(&_cases); }
    B* ifB() { return std::get_if<1>(&_cases); }
    C* ifC() { return std::get_if<2>(&_cases); }

    Option<A> AsA() const { return IsA() ? Some(*ifA()) : None; }
    Option<B> AsB() const { return IsB() ? Some(*ifB()) : None; }
    Option<C> AsC() const { return IsC() ? Some(*ifC()) : None; }

    /// Calls the function for the held case and gives its result, if it has one.
    template <class OnA, class OnB, class OnC>
    std::common_type_t<Result<OnA, A>, Result<OnB, B>, Result<OnC, C>> Fold(OnA&& onA, OnB&& onB, OnC&& onC) const {
        if (IsA()) {
            return std::invoke(onA, *ifA());
        }
        if (IsB()) {
            return std::invoke(onB, *ifB());
        }
        // `std::get` throws if the third case is not held, where a null pointer would be
        // dereferenced.
        return std::invoke(onC, std::get<2>(_cases));
    }

    std::string ToString() const {
        const auto text = [](const auto& held) { return heldText(held); };
        // The inner parentheses matter: a char plus a literal would be pointer arithmetic, whereas
        // a char plus a string joins them. The second case gives "B(...)".
        return "ABC"[_cases.index()] + ("(" + Fold(text, text, text) + ")");
    }

    std::int32_t GetHashCode() const {
        // A case that is not held counts as 0. Adding the case itself separates an `A` that hashes
        // to 0 from a `B` that does: the fields are 0, 0, 0, 0 against 0, 0, 0, 1.
        return HashFields(IsA() ? HashOf(*ifA()) : 0, IsB() ? HashOf(*ifB()) : 0, IsC() ? HashOf(*ifC()) : 0, which());
    }

    friend bool operator==(const OneOf& x, const OneOf& y)
        requires std::equality_comparable<A> && std::equality_comparable<B> && std::equality_comparable<C>
    {
        return x.which() == y.which() &&
               x.Fold([&](const A& a) { return Same(a, *y.ifA()); }, [&](const B& b) { return Same(b, *y.ifB()); },
                      [&](const C& c) { return Same(c, *y.ifC()); });
    }

private:
    // Builds the case by position, which stays unambiguous when types repeat.
    template <std::size_t Case, class T>
    OneOf(std::in_place_index_t<Case> which, T&& value) : _cases(which, std::forward<T>(value)) {}

    Cases _cases;
};

} // namespace dv
