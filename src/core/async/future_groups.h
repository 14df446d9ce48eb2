#pragma once

#include "core/async/future.h"
#include "core/reactive/argument_lists.h"
#include "core/values/either.h"

// Gathering and racing futures. Nothing here ever cancels a source or removes a listener from one.

namespace dv {

namespace detail {

/// Reads a future without keeping it, since a pending future holds the listener that does the reading.
template <class A>
class WatchedFuture {
public:
    explicit WatchedFuture(const Future<A>& future) : _result(future.value()), _heap(future.asHeapFuture()) {}

    /// Takes over the result if it has arrived, and says whether it has.
    bool poll() {
        if (const auto heap = _heap.lock(); !_result && heap && heap->value()) {
            _result.emplace(*static_cast<const A*>(heap->value()));
        }
        return _result.isSome();
    }

    const A& result() const { return *_result; }

private:
    Option<A> _result;
    std::weak_ptr<HeapFuture> _heap;
};

template <class F, class... A, std::size_t... I>
auto zipFutures(F mapper, std::index_sequence<I...>, const Future<A>&... sources) {
    using R = std::remove_cvref_t<std::invoke_result_t<F&, const A&...>>;
    if (((sources.type() == FutureType::Unfulfilled) || ...)) {
        return Future<R>(unfulfilled);
    }
    if (((sources.type() == FutureType::Successful) && ...)) {
        return Future<R>::Successful(mapper(*sources.value()...));
    }

    struct State {
        std::tuple<WatchedFuture<A>...> sources;
        F mapper;
        Promise<R> promise;
    };
    const std::shared_ptr<State> state(new State{{WatchedFuture<A>(sources)...}, std::move(mapper), {}});
    const auto tryComplete = [state] {
        if ((std::size_t(std::get<I>(state->sources).poll()) + ...) == sizeof...(I)) {
            state->promise.TryComplete(state->mapper(std::get<I>(state->sources).result()...));
        }
    };
    (sources.Subscribe(tryComplete), ...);
    return state->promise.future();
}

/// The results of all the futures, each stored at `slotFor(its index, how many came before it)`.
template <class A, class SlotFor>
Future<std::vector<A>> gather(const std::vector<Future<A>>& futures, SlotFor slotFor) {
    if (futures.empty()) {
        return Future<std::vector<A>>();
    }

    struct State {
        std::vector<Option<A>> slots;
        std::size_t completed = 0;
        Promise<std::vector<A>> promise;
    };
    const auto state = std::make_shared<State>();
    state->slots.resize(futures.size());
    for (std::size_t index = 0; index < futures.size(); ++index) {
        futures[index].Subscribe([state, index, slotFor](const A& result) {
            state->slots[slotFor(index, state->completed)].emplace(result);
            if (++state->completed < state->slots.size()) {
                return;
            }
            std::vector<A> results;
            for (Option<A>& slot : state->slots) {
                results.push_back(std::move(*slot));
            }
            state->promise.TryComplete(results);
        });
    }
    return state->promise.future();
}

} // namespace detail

/// `zip(a, b, ..., mapper)`: what `mapper` makes of the results of 2 to 7 futures, once all have arrived.
/// `mapper` may run more than once; only its first result counts.
template <class A, class... Rest>
    requires(sizeof...(Rest) >= 2 && sizeof...(Rest) <= 7)
auto zip(const Future<A>& first, Rest&&... rest) {
    return detail::withSourcesFirst<1>(
        []<std::size_t... I>(std::index_sequence<I...> sources, auto arguments) {
            return detail::zipFutures(std::get<sizeof...(I)>(std::move(arguments)), sources, std::get<I>(arguments)...);
        },
        first, std::forward<Rest>(rest)...);
}

/// The pair of both results.
template <class A, class B>
Future<std::pair<A, B>> Zip(const Future<A>& first, const Future<B>& second) {
    return zip(first, second, [](const A& a, const B& b) { return std::pair(a, b); });
}

template <class A, class B>
Future<std::pair<A, B>> Both(const Future<A>& first, const Future<B>& second) {
    return Zip(first, second);
}

/// All the results, in the order of the list.
template <class A>
Future<std::vector<A>> Parallel(std::vector<Future<A>> futures) {
    return detail::gather(futures, [](std::size_t index, std::size_t) { return index; });
}

inline Future<Unit> Parallel(std::vector<Future<Unit>> futures) {
    return Parallel<Unit>(std::move(futures)).DiscardValue();
}

/// All the results, in the order in which they arrive.
template <class A>
Future<std::vector<A>> WhenAll(std::vector<Future<A>> futures) {
    return detail::gather(futures, [](std::size_t, std::size_t completed) { return completed; });
}

/// The first result to arrive; among futures that are complete already, that of the first in the list.
template <class A>
Future<A> FirstOf(std::vector<Future<A>> futures) {
    const Promise<A> promise;
    for (const Future<A>& future : futures) {
        future.Subscribe([promise](const A& result) { promise.TryComplete(result); });
    }
    return promise.future();
}

template <class A>
Future<A> First(const Future<A>& a, const Future<A>& b) {
    return FirstOf<A>({a, b});
}

/// The first of two results, on the side of the future that gave it.
template <class A, class B>
Future<Either<A, B>> FirstOfE(const Future<A>& a, const Future<B>& b) {
    const Promise<Either<A, B>> promise;
    a.Subscribe([promise](const A& result) { promise.TryComplete(Either<A, B>::Left(result)); });
    b.Subscribe([promise](const B& result) { promise.TryComplete(Either<A, B>::Right(result)); });
    return promise.future();
}

/// The first filled option that `predicate` makes of a result, or None once every future has completed without one.
template <class A, class F>
auto FirstOfWhere(std::vector<Future<A>> futures, F predicate) {
    using Found = detail::ResultOf<F, A>;
    struct State {
        F predicate;
        std::size_t waiting;
        Promise<Found> promise;
    };
    const std::shared_ptr<State> state(new State{std::move(predicate), futures.size(), {}});
    if (futures.empty()) {
        state->promise.TryComplete(Found());
    }
    for (const Future<A>& future : futures) {
        future.Subscribe([state](const A& result) {
            --state->waiting;
            if (const Found found = detail::callWith(state->predicate, result); found || state->waiting == 0) {
                state->promise.TryComplete(found);
            }
        });
    }
    return state->promise.future();
}

/// The first success (right side), or None when all have failed.
template <class A, class B>
Future<Option<B>> FirstOfSuccessful(std::vector<Future<Either<A, B>>> futures) {
    return FirstOfWhere(std::move(futures), &Either<A, B>::RightValue);
}

/// The first success, or else what `collector` makes of all the failures, in the order of the list.
template <class A, class B, class F = std::identity>
auto FirstOfSuccessfulCollect(std::vector<Future<Either<A, B>>> futures, F collector = {}) {
    using Outcome = Either<detail::ResultOf<F, std::vector<A>>, B>;
    std::vector<detail::WatchedFuture<Either<A, B>>> watched(futures.begin(), futures.end());
    const auto results = std::make_shared<decltype(watched)>(std::move(watched));
    for (std::size_t index = 0; index < futures.size(); ++index) {
        futures[index].Subscribe([results, index] { (*results)[index].poll(); });
    }

    auto conclude = [results, collector = std::move(collector)](const Option<B>& success) mutable {
        if (success) {
            return Outcome::Right(*success);
        }
        std::vector<A> failures;
        for (const auto& source : *results) {
            failures.push_back(source.result().GetLeftOrThrow());
        }
        return Outcome::Left(collector(failures));
    };
    return FirstOfSuccessful(std::move(futures)).Map(std::move(conclude));
}

/// A future that holds the result back until the returned function has been called.
template <class A>
std::pair<Future<A>, std::function<void()>> DelayUntilSignal(const Future<A>& future) {
    const Promise<Unit> signal;
    return {zip(future, signal.future(), [](const A& result, Unit) { return result; }),
            [signal] { signal.TryComplete({}); }};
}

} // namespace dv
