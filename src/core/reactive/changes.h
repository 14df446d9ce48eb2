#pragma once

#include "core/reactive/rx_ref.h"

// Operators that remember the previous event. The memory starts afresh with each first subscriber.
// A comparer is asked as `comparer(previous, next)`.

namespace dv {

/// `zipper(previous, next)` for each event that differs from the one before, and with None for the first.
template <class A, class F, class Comparer = DefaultEquality>
auto MapChanges(const Observable<A>& source, F zipper, Comparer comparer = {}) {
    using B = std::remove_cvref_t<std::invoke_result_t<F&, const Option<A>&, const A&>>;
    return source.template derive<B>([=, lastValue = Option<A>()](const A& value, const Sink<B>& push) mutable {
        const Option<A> previous = std::exchange(lastValue, Some(value));
        if (!previous || !comparer(*previous, value)) {
            push(zipper(previous, value));
        }
    });
}

/// The pair (previous, next) for each change, and (None, first).
template <class A, class Comparer = DefaultEquality>
Observable<std::pair<Option<A>, A>> ChangesOpt(const Observable<A>& source, Comparer comparer = {}) {
    return MapChanges(
        source, [](const Option<A>& previous, const A& next) { return std::pair(previous, next); }, comparer);
}

/// The pair (previous, next) for each change; nothing for the first event.
template <class A, class Comparer = DefaultEquality>
Observable<std::pair<A, A>> Changes(const Observable<A>& source, Comparer comparer = {}) {
    return ChangesOpt(source, comparer).Collect([](const std::pair<Option<A>, A>& change) {
        return change.first.Map([&](const A& previous) { return std::pair(previous, change.second); });
    });
}

/// The events without repeats.
template <class A, class Comparer = DefaultEquality>
Observable<A> ChangedValues(const Observable<A>& source, Comparer comparer = {}) {
    return MapChanges(source, [](const Option<A>&, const A& next) { return next; }, comparer);
}

/// At each tick, the last event since the tick before, if there was one.
template <class A, class Tick>
Observable<A> OncePerTick(const Observable<A>& observable, const Observable<Tick>& tickSource) {
    return Observable<A>::FromSource([observable, tickSource](const Sink<A>& push, const ITracker& connection) {
        const auto maybeLastEvent = std::make_shared<Option<A>>();
        observable.Subscribe(connection, [maybeLastEvent](const A& value) { maybeLastEvent->emplace(value); });
        tickSource.Subscribe(connection, [maybeLastEvent, push] {
            if (const Option<A> waiting = std::exchange(*maybeLastEvent, Option<A>())) {
                push(*waiting);
            }
        });
    });
}

/// The value of `source` as it was at the latest event, until `tracker` is disposed. It never subscribes to `source`.
template <class A, class Tick>
RxVal<A> sampleOnEvent(const RxVal<A>& source, const ITracker& tracker, const Observable<Tick>& eventSource) {
    const RxRef<A> sample(source.value());
    eventSource.Subscribe(tracker, [source, sample] { sample.setValue(source.value()); });
    return sample;
}

template <class A, class Tick>
RxVal<A> OncePerTickVal(const RxVal<A>& observable, const Observable<Tick>& tickSource, const ITracker& tracker) {
    return sampleOnEvent(observable, tracker, tickSource);
}

} // namespace dv
