#pragma once

#include "core/async/future.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/simple_subject.h"
#include "core/reactive/subject.h"

// Between futures on one side, and reactive values and events on the other.

namespace dv {

/// The first value that `observable` delivers, which for a reactive value is its current one. Disposing `tracker` ends
/// the wait and leaves the future pending. Pass one if a derived observable may never emit: waiting keeps it alive.
template <class A>
Future<A> ToFuture(const Observable<A>& observable, const ITracker& tracker = NoOpDisposableTracker::instance()) {
    const Promise<A> promise;
    observable.subscribeForOneEvent(tracker, [promise](const A& value) { promise.Complete(value); });
    return promise.future();
}

/// Plays a tween, and completes at its next end, even one that it reaches inside `play`.
template <class Playable>
Future<Unit> PlayToEnd(Playable& tween, bool forwards) {
    const Future<Unit> ended = ToFuture(tween.onEnd()).DiscardValue();
    tween.play(forwards);
    return ended;
}

/// Calls `action(value, cancellation)` for each event, until somebody cancels that `CancellationSource`.
template <class A, class F>
void SubscribeWithCancellation(const Observable<A>& source, F action) {
    const CancellationSource cancellation;
    const auto registration = std::make_shared<Option<CancellationRegistration>>();
    source.Subscribe(NoOpDisposableTracker::instance(), [=](const A& value, const Subscription& own) mutable {
        if (!*registration) {
            registration->emplace(cancellation.token().onCancel([own] { own.Unsubscribe(); }));
        }
        action(value, cancellation);
    });
}

/// `whileNotCompleted`, and then `onCompletion(result)`, which runs when the future completes.
template <class A, class B, class F>
    requires(!ReactiveValue<B>)
RxVal<B> ToRxVal(const Future<A>& future, const B& whileNotCompleted, F onCompletion) {
    const RxRef<B> rx(whileNotCompleted);
    future.Subscribe([rx, onCompletion = std::move(onCompletion)](const A& result) mutable {
        rx.setValue(detail::callWith(onCompletion, result));
    });
    return rx;
}

/// Follows `whileNotCompleted`, and then the reactive value `onCompletion(result)`.
template <class A, class B, class F>
RxVal<B> ToRxVal(const Future<A>& future, const RxVal<B>& whileNotCompleted, F onCompletion) {
    if (const Option<A> result = future.value()) {
        return detail::callWith(onCompletion, *result);
    }
    const RxRef<RxVal<B>> current(whileNotCompleted);
    future.Subscribe([current, onCompletion = std::move(onCompletion)](const A& result) mutable {
        current.setValue(detail::callWith(onCompletion, result));
    });
    return current.FlatMap(std::identity());
}

/// None, and then the result.
template <class A>
RxVal<Option<A>> ToRxVal(const Future<A>& future) {
    return ToRxVal(future, Option<A>(), [](const A& result) { return Some(result); });
}

/// `whileNotCompleted`, and then the result.
template <class A>
    requires(!ReactiveValue<A>)
RxVal<A> ToRxVal(const Future<A>& future, const std::type_identity_t<A>& whileNotCompleted) {
    return ToRxVal(future, whileNotCompleted, std::identity());
}

/// `whileNotCompleted`, and then the values of the reactive value that the future delivers.
template <ReactiveValue Rx>
auto ToRxVal(const Future<Rx>& future, const typename Rx::Event& whileNotCompleted) {
    return ToLazyRxVal(future).FlatMap([whileNotCompleted](const Option<Rx>& rx) -> RxVal<typename Rx::Event> {
        if (rx) {
            return *rx;
        }
        return RxValStatic(whileNotCompleted);
    });
}

/// `initialValue`, and then the result. Unlike `ToRxVal`, it listens to the future only while it has subscribers.
template <class A>
RxVal<A> ToLazyRxVal(const Future<A>& future, const std::type_identity_t<A>& initialValue) {
    return RxVal<A>::FromSource(
        initialValue, [future] { return future.value(); },
        [future](const Sink<A>& push) { return future.isCompleted() ? Subscription() : future.Subscribe(push); });
}

/// None, and then the result. Unlike `ToRxVal`, it listens to the future only while it has subscribers.
template <class A>
RxVal<Option<A>> ToLazyRxVal(const Future<A>& future) {
    return RxVal<Option<A>>::FromSource(
        Option<A>(), [future] { return Some(future.value()); },
        [future](const Sink<Option<A>>& push) {
            return future.isCompleted() ? Subscription()
                                        : future.Subscribe([push](const A& result) { push(Some(result)); });
        });
}

/// Fires when the future completes, and so never for one that is complete already.
template <class A>
Observable<A> ToRxObservable(const Future<A>& future) {
    const Subject2<A> subject;
    future.Subscribe([subject](const A& result) { subject.Push(result); });
    return subject;
}

/// The same as the simpler kind of observable.
template <class A>
IRxObservable<A> ToSimpleRxObservable(const Future<A>& future) {
    const Subject<A> subject;
    future.Subscribe([subject](const A& result) { subject.Push(result); });
    return subject;
}

} // namespace dv
