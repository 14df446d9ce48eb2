#pragma once

#include "core/text/to_string.h"
#include "core/values/hash.h"
#include "core/values/option.h"

#include <stdexcept>
#include <variant>

namespace dv {

/// Exactly one of two things. A default one is a right holding `R{}`.
///
///     Either<Vector3, Handle<Transform>> target = position;     // converts from either side
///     Either<int, int>::Left(7);                                // or names the side
///     if (const Vector3* point = target.ifLeft()) ...           // looks without copying
///     target.Fold([](Vector3 p) { return p; }, [](auto t) { return t->position(); });
template <class L, class R>
class Either {
    using Sides = std::variant<L, R>;
    template <class F, class A>
    using Result = std::remove_cvref_t<std::invoke_result_t<F, const A&>>;

public:
    Either() : _sides(std::in_place_index<1>) {}

    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, Either> && std::convertible_to<T, Sides>)
    Either(T&& value) : _sides(std::forward<T>(value)) {}

    static Either Left(L left) { return Either(std::in_place_index<0>, std::move(left)); }
    static Either Right(R right) { return Either(std::in_place_index<1>, std::move(right)); }

    bool isLeft() const { return _sides.index() == 0; }
    bool isRight() const { return !isLeft(); }

    /// The held value, or null when the other side is held.
    const L* ifLeft() const { return std::get_if<0>(&_sides); }
    const R* ifRight() const { return std::get_if<1>(&_sides); }
    L* ifLeft() { return std::get_if<0>(&_sides); }
    R* ifRight() { return std::get_if<1>(&_sides); }

    Option<L> LeftValue() const { return isLeft() ? Some(*ifLeft()) : None; }
    Option<R> RightValue() const { return isRight() ? Some(*ifRight()) : None; }

    const L& GetLeftOrThrow() const {
        if (isRight()) {
            throw std::runtime_error("Should be left value, but was right(" + heldText(*ifRight()) + ")");
        }
        return *ifLeft();
    }

    const R& GetRightOrThrow() const {
        if (isLeft()) {
            throw std::runtime_error("Should be right value, but was left(" + heldText(*ifLeft()) + ")");
        }
        return *ifRight();
    }

    /// Calls the function for the held side and gives its result, if it has one.
    template <class OnLeft, class OnRight>
    std::common_type_t<Result<OnLeft, L>, Result<OnRight, R>> Fold(OnLeft&& onLeft, OnRight&& onRight) const {
        if (isLeft()) {
            return std::invoke(onLeft, *ifLeft());
        }
        return std::invoke(onRight, *ifRight());
    }

    template <class F>
    auto FlatMapLeft(F&& mapper) const {
        return isLeft() ? std::invoke(mapper, *ifLeft()) : Result<F, L>::Right(*ifRight());
    }

    template <class F>
    auto FlatMapRight(F&& mapper) const {
        return isRight() ? std::invoke(mapper, *ifRight()) : Result<F, R>::Left(*ifLeft());
    }

    template <class F>
    auto MapLeft(F&& mapper) const {
        return FlatMapLeft([&](const L& left) { return Either<Result<F, L>, R>::Left(std::invoke(mapper, left)); });
    }

    template <class F>
    auto MapRight(F&& mapper) const {
        return FlatMapRight([&](const R& right) { return Either<L, Result<F, R>>::Right(std::invoke(mapper, right)); });
    }

    std::string ToString() const {
        return isLeft() ? "Left(" + heldText(*ifLeft()) + ")" : "Right(" + heldText(*ifRight()) + ")";
    }

    std::int32_t GetHashCode() const { return MixHash(isLeft(), isLeft() ? HashOf(*ifLeft()) : HashOf(*ifRight())); }

    friend bool operator==(const Either& a, const Either& b)
        requires std::equality_comparable<L> && std::equality_comparable<R>
    {
        if (a.isLeft() != b.isLeft()) {
            return false;
        }
        return a.isLeft() ? Same(*a.ifLeft(), *b.ifLeft()) : Same(*a.ifRight(), *b.ifRight());
    }

private:
    template <std::size_t Side, class T>
    Either(std::in_place_index_t<Side> side, T&& value) : _sides(side, std::forward<T>(value)) {}

    Sides _sides;
};

/// The option's value as a left; `right()` when it is empty.
template <class A, std::invocable F>
auto ToLeft(const Option<A>& option, F&& right) {
    using Result = Either<A, std::invoke_result_t<F>>;
    return option ? Result::Left(*option) : Result::Right(right());
}

/// The option's value as a right; `left()` when it is empty.
template <class A, std::invocable F>
auto ToRight(const Option<A>& option, F&& left) {
    using Result = Either<std::invoke_result_t<F>, A>;
    return option ? Result::Right(*option) : Result::Left(left());
}

} // namespace dv
