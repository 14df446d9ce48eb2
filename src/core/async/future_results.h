/*
 * Listens to, converts and completes futures whose result may be a failure or missing. `outcomeOf`
 * presents an `Either` and a `Try` alike, so `Subscribe` and the functions built on it need no
 * case for each. The `Extract` functions bring a future out of the value that wraps it, or take
 * the content out of an option inside one. On the writing side, `successOf` and `failureOf` build
 * the result type for the completing functions, and `MappedPromise` converts a value on its way to
 * another promise.
 */
#pragma once

#include "core/async/future.h"
#include "core/values/try.h"

// Futures of results that may be missing or failed. An `Either` has its failure on the left.

namespace dv {

namespace detail {

// Both overloads return a reference, so the result passed in must outlive its use.
template <class A, class B>
const Either<A, B>& outcomeOf(const Either<A, B>& either) {
    return either;
}

template <class A>
const Either<std::exception_ptr, A>& outcomeOf(const Try<A>& attempt) {
    return attempt.ToEither();
}

} // namespace detail

/// An `Either` or a `Try`.
template <class T>
concept Fallible = requires(const T& result) { detail::outcomeOf(result); };

// One of the two handlers runs, once, when the future completes, or during this call if it is
// complete already. `caller` is handed down through the wrappers below, so the location recorded
// is that of the outermost call.
template <Fallible R, class OnError, class OnValue>
Subscription Subscribe(const Future<R>& future, OnError onError, OnValue onSuccess,
                       const std::source_location& caller = std::source_location::current()) {
    return future.Subscribe(
        [onError = std::move(onError), onSuccess = std::move(onSuccess)](const R& result) mutable {
            if (const auto& outcome = detail::outcomeOf(result); outcome.isLeft()) {
                detail::callWith(onError, *outcome.ifLeft());
            } else {
                detail::callWith(onSuccess, *outcome.ifRight());
            }
        },
        caller);
}

template <Fallible R, class F>
Subscription OnSuccess(const Future<R>& future, F action,
                       const std::source_location& caller = std::source_location::current()) {
    // `callWith` also accepts an action without parameters, so the empty lambda ignores a failure
    // of any type.
    return Subscribe(future, [] {}, std::move(action), caller);
}

template <Fallible R, class F>
Subscription OnFailure(const Future<R>& future, F action,
                       const std::source_location& caller = std::source_location::current()) {
    return Subscribe(future, std::move(action), [] {}, caller);
}

/// The success as an option.
template <Fallible R>
auto OfSuccess(const Future<R>& future) {
    // Completes with None after a failure, where `DropError` would stay pending.
    return future.Map([](const R& result) { return detail::outcomeOf(result).RightValue(); });
}

/// The failure as an option.
template <Fallible R>
auto OfFailure(const Future<R>& future) {
    return future.Map([](const R& result) { return detail::outcomeOf(result).LeftValue(); });
}

/// Never completes after a failure.
template <class A, class B>
Future<B> DropError(const Future<Either<A, B>>& future) {
    const Promise<B> promise;
    // The listener holds a copy of the promise, which keeps it alive after this function returns.
    // No other code can complete it, so `Complete` cannot throw for a second result.
    OnSuccess(future, [promise](const B& success) { promise.Complete(success); });
    return promise.future();
}

/// Replaces a failure by what `recoveryFunc` makes of it: an `Either`, or a future of one.
template <class A, class B, class F>
auto RecoverWith(const Future<Either<A, B>>& future, F recoveryFunc) {
    using Recovery = detail::ResultOf<F, A>;
    // The recovery may change the failure type but has to keep the success type, because a success
    // is wrapped again as the `Either` that the recovery gives.
    if constexpr (detail::isInstanceOf<Recovery, Future>) {
        return future.FlatMap([recover = std::move(recoveryFunc)](const Either<A, B>& result) mutable {
            return result.isLeft() ? detail::callWith(recover, *result.ifLeft())
                                   : Recovery::Successful(Recovery::Result::Right(*result.ifRight()));
        });
    } else {
        // Wraps the plain `Either` in a completed future and calls this function again, which then
        // takes the branch above.
        return RecoverWith(future, [recover = std::move(recoveryFunc)](const A& failure) mutable {
            return SuccessfulFuture(detail::callWith(recover, failure));
        });
    }
}

/// Never completes for None.
template <class A>
Future<A> Extract(const Option<Future<A>>& futureOpt) {
    return futureOpt.GetOrElse(unfulfilled);
}

/// Never completes for None.
template <class A>
Future<A> Extract(const Future<Option<A>>& optFuture) {
    return optFuture.Collect(std::identity());
}

/// Completes at once for None.
template <class A>
Future<Option<A>> ExtractOpt(const Option<Future<A>>& futureOpt) {
    // A default future is complete with a default value, which here is None.
    return futureOpt ? futureOpt->Map([](const A& result) { return Some(result); }) : Future<Option<A>>();
}

// A left value completes at once; otherwise the result waits for the inner future and is wrapped
// as a right value.
template <class A, class B>
Future<Either<A, B>> Extract(const Either<A, Future<B>>& eitherFuture) {
    return eitherFuture.isLeft() ? SuccessfulFuture(Either<A, B>::Left(*eitherFuture.ifLeft()))
                                 : eitherFuture.ifRight()->Map(&Either<A, B>::Right);
}

// This overload is the more specialised one for an inner `Try`, so the result is not a `Try`
// within a `Try`. The outer failure completes at once, and the inner future may still bring a
// failure of its own.
template <class A>
Future<Try<A>> Extract(const Try<Future<Try<A>>>& tryFuture) {
    return tryFuture.isError() ? SuccessfulFuture(Try<A>::Failed(*tryFuture.Exception())) : tryFuture.GetOrThrow();
}

template <class A>
Future<Try<A>> Extract(const Try<Future<A>>& tryFuture) {
    // The check for an error comes first, so `GetOrThrow` does not throw here.
    return tryFuture.isError() ? SuccessfulFuture(Try<A>::Failed(*tryFuture.Exception()))
                               : tryFuture.GetOrThrow().Map(&Try<A>::Value);
}

/// A promise of `B` in front of a promise of `A`.
template <class A, class B>
class MappedPromise {
public:
    MappedPromise(Promise<A> backing, std::function<A(const B&)> contraMapper)
        : _backing(backing), _contraMapper(std::move(contraMapper)) {}

    void Complete(const B& value) const { _backing.Complete(_contraMapper(value)); }
    // The mapper runs before the backing promise is asked, so it runs even when that is complete
    // already and this gives false.
    bool TryComplete(const B& value) const { return _backing.TryComplete(_contraMapper(value)); }

private:
    Promise<A> _backing;
    std::function<A(const B&)> _contraMapper;
};

// `B` comes first because it cannot be deduced: `Contramap<int>(promise, mapper)` gives a promise
// completed with an `int`, while `A` and `F` follow from the arguments.
template <class B, class A, class F>
MappedPromise<A, B> Contramap(const Promise<A>& promise, F contraMapper) {
    return {promise, std::move(contraMapper)};
}

namespace detail {

// `R` has to be named by the caller, as the value alone does not tell which type to build.
template <Fallible R, class Value>
R successOf(Value&& value) {
    if constexpr (isInstanceOf<R, Try>) {
        return R::Value(std::forward<Value>(value));
    } else {
        return R::Right(std::forward<Value>(value));
    }
}

template <Fallible R, class Error>
R failureOf(Error&& error) {
    if constexpr (isInstanceOf<R, Try>) {
        return R::Failed(std::forward<Error>(error));
    } else {
        return R::Left(std::forward<Error>(error));
    }
}

} // namespace detail

// Throws if the promise is complete already, as does `CompleteError`.
template <Fallible R, class Value>
void CompleteSuccess(const Promise<R>& promise, Value value) {
    promise.Complete(detail::successOf<R>(std::move(value)));
}

template <Fallible R, class Error>
void CompleteError(const Promise<R>& promise, Error error) {
    promise.Complete(detail::failureOf<R>(std::move(error)));
}

// Does nothing if the promise is complete already, and does not tell the caller which happened.
template <Fallible R, class Value>
void TryCompleteSuccess(const Promise<R>& promise, Value value) {
    promise.TryComplete(detail::successOf<R>(std::move(value)));
}

template <Fallible R, class Error>
void TryCompleteError(const Promise<R>& promise, Error error) {
    promise.TryComplete(detail::failureOf<R>(std::move(error)));
}

} // namespace dv
