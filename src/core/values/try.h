#pragma once

#include "core/values/either.h"

#include <exception>
#include <vector>

namespace dv {

/// The exception's kind and message, as in "runtime_error: out of cake".
std::string FullText(const std::exception_ptr& exception);

/// A value, or the exception that was thrown in its place. A default one is a
/// success holding `A{}`. `Run`, `Map` and `FlatMap` catch what their function
/// throws; nothing else does.
template <class A>
class Try {
    template <class F>
    using Result = std::remove_cvref_t<std::invoke_result_t<F, const A&>>;

public:
    using Outcome = Either<std::exception_ptr, A>;

    Try() = default;
    Try(A value) : _outcome(Outcome::Right(std::move(value))) {}

    /// No exception at all counts as a success, where `A` has a default to hold.
    Try(std::exception_ptr exception) : _outcome(Outcome::Left(exception)) {
        if constexpr (std::default_initializable<A>) {
            if (!exception) {
                _outcome = Outcome();
            }
        }
    }

    static Try Value(A value) { return Try(std::move(value)); }
    static Try Failed(std::exception_ptr exception) { return Try(std::move(exception)); }
    template <std::derived_from<std::exception> E>
    static Try Failed(const E& exception) {
        return Try(std::make_exception_ptr(exception));
    }

    /// What `function` returns or throws.
    template <std::invocable F>
    static Try Run(F&& function) {
        try {
            return function();
        } catch (...) {
            return Try(std::current_exception());
        }
    }

    static Try FromEither(const Outcome& either) {
        return either.isLeft() ? Failed(*either.ifLeft()) : Value(*either.ifRight());
    }

    static Try FromEither(const Either<std::string, A>& either) {
        return either.isLeft() ? Failed(std::runtime_error(*either.ifLeft())) : Value(*either.ifRight());
    }

    bool isSuccess() const { return _outcome.isRight(); }
    bool isError() const { return _outcome.isLeft(); }

    Option<A> ToOption() const { return _outcome.RightValue(); }
    Option<std::exception_ptr> Exception() const { return _outcome.LeftValue(); }
    const Outcome& ToEither() const { return _outcome; }

    Either<std::vector<std::string>, A> ToValidation() const {
        return _outcome.MapLeft([](const std::exception_ptr& exception) { return std::vector{FullText(exception)}; });
    }

    /// The value, or throws the held exception again.
    const A& GetOrThrow() const {
        if (isError()) {
            std::rethrow_exception(*_outcome.ifLeft());
        }
        return *_outcome.ifRight();
    }

    A GetOrElse(A fallback) const { return isSuccess() ? GetOrThrow() : std::move(fallback); }
    template <std::invocable F>
    A GetOrInvoke(F&& fallback) const {
        return isSuccess() ? GetOrThrow() : fallback();
    }

    template <class OnValue, class OnException>
    auto Fold(OnValue&& onValue, OnException&& onException) const {
        return _outcome.Fold(onException, onValue);
    }

    template <class F>
    Result<F> FlatMap(F&& onValue) const {
        if (isError()) {
            return Result<F>::Failed(*_outcome.ifLeft());
        }
        return Result<F>::Run([&] { return std::invoke(onValue, GetOrThrow()); });
    }

    /// As `FlatMap`, then combines this value with the new one.
    template <class F, class Combine>
    auto FlatMap(F&& onValue, Combine&& combine) const {
        return FlatMap([&](const A& a) { return onValue(a).Map([&](const auto& b) { return combine(a, b); }); });
    }

    template <class F>
    Try<Result<F>> Map(F&& onValue) const {
        return FlatMap([&](const A& value) { return Try<Result<F>>::Value(std::invoke(onValue, value)); });
    }

    std::string ToString() const {
        return isSuccess() ? "Success(" + heldText(GetOrThrow()) + ")" : "Error(" + FullText(*Exception()) + ")";
    }

    std::int32_t GetHashCode() const { return isSuccess() ? MixHash(HashOf(GetOrThrow()), 0) : HashOf(ToString()); }

    /// Two failures are equal only when they hold the very same exception.
    bool operator==(const Try&) const = default;

private:
    Outcome _outcome;
};

/// `Try<A>::Run` with `A` deduced.
template <std::invocable F>
auto TryRun(F&& function) {
    return Try<std::invoke_result_t<F>>::Run(function);
}

} // namespace dv
