#pragma once

#include "core/async/future_groups.h"
#include "core/async/future_rx.h"
#include "core/reactive/changes.h"
#include "engine/loop/waits.h"
#include "kit/scheduling/async.h"

// Futures and events that depend on time. A delay, once planned, always runs.

namespace dv::kit {

/// Completes when `duration` has passed on `tc`: with `value`, or, if that is a function, with what it then returns.
template <class V>
auto Delay(Duration duration, V value, const ITimeContext& tc) {
    if constexpr (std::is_invocable_v<V&>) {
        const Promise<std::remove_cvref_t<std::invoke_result_t<V&>>> promise;
        tc.After(duration, [promise, createValue = std::move(value)]() mutable { promise.Complete(createValue()); });
        return promise.future();
    } else {
        const Promise<V> promise;
        tc.After(duration, [promise, value = std::move(value)] { promise.Complete(value); });
        return promise.future();
    }
}

/// The result on the right, or `onTimeout()` on the left if there is none when `timeout` has passed on `tc`.
template <class A, std::invocable F>
auto Timeout(const Future<A>& future, Duration timeout, F onTimeout, const ITimeContext& tc) {
    using Outcome = Either<std::remove_cvref_t<std::invoke_result_t<F&>>, A>;
    auto conclude = [future, onTimeout = std::move(onTimeout)]() mutable {
        return future.isCompleted() ? Outcome::Right(*future.value()) : Outcome::Left(onTimeout());
    };
    const Future<Outcome> timedOut = Delay(timeout, std::move(conclude), tc);
    return First(future.Map(&Outcome::Right), timedOut);
}

/// The result on the right, or the time that was waited on the left.
template <class A>
Future<Either<Duration, A>> Timeout(const Future<A>& future, Duration timeout, const ITimeContext& tc) {
    return Timeout(future, timeout, [timeout] { return timeout; }, tc);
}

/// Looks at the future now and then at the start of each frame, and gives None once more than `timeout` seconds of
/// game time have passed. With zero or less it waits without limit.
template <class A>
Task<Option<A>> ToFrameTask(Future<A> future, float timeout) {
    const float start = clocks().gameTime();
    while (!future.isCompleted()) {
        co_await nextFrame(Phase::Input);
        if (timeout > 0 && clocks().gameTime() - start > timeout) {
            break;
        }
    }
    co_return future.value();
}

/// Unlike awaiting the future itself, this never resumes inside the call that completes it.
template <class A>
Task<A> ToFrameTask(Future<A> future) {
    co_return *co_await ToFrameTask(std::move(future), 0);
}

/// The changes of `observable`, but one for which `predicate(old, new)` holds comes `seconds` of game time late, and
/// `valueWhileWaiting(old, new)` comes in its place at once. The next change drops one that is still waiting.
/// `old` is an option, empty for the first value.
template <class A, class Predicate, class ValueGetter>
Observable<A> DelayWithPredicate(const Observable<A>& observable, float seconds, Predicate predicate,
                                 ValueGetter valueWhileWaiting) {
    return ChangesOpt(observable).FlatMap([=](const std::pair<Option<A>, A>& change) mutable -> RxVal<A> {
        if (!predicate(change.first, change.second)) {
            return RxValStatic(change.second);
        }
        return ToLazyRxVal(ASync::WithDelayFuture(seconds)).Map([=](const Option<Unit>& passed) mutable -> A {
            return passed ? change.second : valueWhileWaiting(change.first, change.second);
        });
    });
}

namespace ASync {

/// Runs `asyncAction` on each element when the future of the one before has completed. The value is the latest result.
/// The sequence is walked as the futures complete, so a lazy or endless one gives its elements only as they are needed;
/// a container passed by reference is copied, since the walk may outlast it.
template <std::ranges::input_range Sequence, class F>
auto InAsyncSeq(Sequence&& sequence, F asyncAction) {
    using A = std::ranges::range_value_t<Sequence>;
    using B = typename dv::detail::ResultOf<F, A>::Result;
    using Stored =
        std::conditional_t<std::is_lvalue_reference_v<Sequence> && !std::ranges::view<std::remove_cvref_t<Sequence>>,
                           std::remove_cvref_t<Sequence>, std::views::all_t<Sequence>>;
    struct Walk {
        /// A loop and not a recursion, since any number of the futures may be complete already.
        static void goOn(const std::shared_ptr<Walk>& walk) {
            while (walk->next != std::ranges::end(walk->elements)) {
                const Future<B> step = walk->asyncAction(*walk->next);
                ++walk->next;
                if (!step.isCompleted()) {
                    step.Subscribe([walk](const B& result) {
                        walk->latest.setValue(Some(result));
                        goOn(walk);
                    });
                    return;
                }
                walk->latest.setValue(step.value());
            }
        }

        F asyncAction;
        Stored elements;
        std::ranges::iterator_t<Stored> next = {};
        RxRef<Option<B>> latest = {};
    };
    const std::shared_ptr<Walk> walk(new Walk{std::move(asyncAction), Stored(std::forward<Sequence>(sequence))});
    walk->next = std::ranges::begin(walk->elements);
    Walk::goOn(walk);
    return walk->latest.AsVal();
}

} // namespace ASync

} // namespace dv::kit
