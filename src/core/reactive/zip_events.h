#pragma once

#include "core/reactive/argument_lists.h"
#include "core/reactive/observable.h"

// The latest values of 2 to 7 observables. Nothing happens until each has delivered once, which a reactive value does
// at once; from then on every delivery of any of them counts.

namespace dv {

namespace detail {

template <class F, class... A, std::size_t... I>
Subscription subscribeToLatest(const ITracker& tracker, F onEvent, std::index_sequence<I...>,
                               const Observable<A>&... sources) {
    struct State {
        void notify() {
            if (!(std::get<I>(latest) && ...)) {
                return;
            }
            // A copy, because the call may make a source deliver and so come back here.
            const std::tuple<Option<A>...> current = latest;
            onEvent(*std::get<I>(current)...);
        }

        F onEvent;
        std::tuple<Option<A>...> latest = {};
    };
    const std::shared_ptr<State> state(new State{std::move(onEvent)});
    return JoinSubscriptions({sources.Subscribe(tracker, [state](const A& value) {
        std::get<I>(state->latest).emplace(value);
        state->notify();
    })...});
}

template <class F, class... A, std::size_t... I>
auto zipObservables(F zipper, std::index_sequence<I...> indices, const Observable<A>&... sources) {
    using R = std::remove_cvref_t<std::invoke_result_t<F&, const A&...>>;
    return Observable<R>::FromSource([=](const Sink<R>& push, const ITracker& connection) {
        auto onEvent = [zipper = F(zipper), push](const A&... values) mutable { push(zipper(values...)); };
        detail::subscribeToLatest(connection, std::move(onEvent), indices, sources...);
    });
}

} // namespace detail

/// `ZipObservable(a, b, ..., zipper)`: an event with what `zipper` makes of the latest values.
template <class A, class... Rest>
    requires(sizeof...(Rest) >= 2 && sizeof...(Rest) <= 7)
auto ZipObservable(const Observable<A>& first, Rest&&... rest) {
    return detail::withSourcesFirst<1>(
        []<std::size_t... I>(std::index_sequence<I...> sources, auto arguments) {
            return detail::zipObservables(std::get<sizeof...(I)>(std::move(arguments)), sources,
                                          std::get<I>(arguments)...);
        },
        first, std::forward<Rest>(rest)...);
}

/// `ZipSubscribeEvents(a, b, ..., tracker, onEvent)`: calls `onEvent` with the latest values.
template <class A, class... Rest>
    requires(sizeof...(Rest) >= 3 && sizeof...(Rest) <= 8)
Subscription ZipSubscribeEvents(const Observable<A>& first, Rest&&... rest) {
    return detail::withSourcesFirst<2>(
        []<std::size_t... I>(std::index_sequence<I...> sources, auto arguments) {
            return detail::subscribeToLatest(std::get<sizeof...(I)>(arguments),
                                             std::get<sizeof...(I) + 1>(std::move(arguments)), sources,
                                             std::get<I>(arguments)...);
        },
        first, std::forward<Rest>(rest)...);
}

/// `ZipSubscribeWithSubTracker(a, b, ..., tracker, onChange)`: calls `onChange` with the latest values and a tracker
/// that is disposed before the next call, and with `tracker`.
template <class A, class... Rest>
    requires(sizeof...(Rest) >= 3 && sizeof...(Rest) <= 8)
Subscription ZipSubscribeWithSubTracker(const Observable<A>& first, Rest&&... rest) {
    return detail::withSourcesFirst<2>(
        []<std::size_t... I>(std::index_sequence<I...> sources, auto arguments) {
            const ITracker& tracker = std::get<sizeof...(I)>(arguments);
            auto onEvent = [subTracker = detail::subTrackerOf(tracker, std::source_location::current()),
                            onChange =
                                std::get<sizeof...(I) + 1>(std::move(arguments))](const auto&... values) mutable {
                subTracker.Dispose();
                onChange(values..., subTracker);
            };
            return detail::subscribeToLatest(tracker, std::move(onEvent), sources, std::get<I>(arguments)...);
        },
        first, std::forward<Rest>(rest)...);
}

} // namespace dv
