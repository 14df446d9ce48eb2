#pragma once

#include "core/reactive/argument_lists.h"
#include "core/reactive/rx_val.h"

namespace dv {

namespace detail {

// Values are read inside braces throughout, since only there is the order of evaluation the order of the sources.

template <class F, class... A, std::size_t... I>
auto zipValues(F zipper, std::index_sequence<I...>, const RxVal<A>&... sources) {
    return detail::combine({sources.node()...},
                           [zipper = std::move(zipper), sources...](const ValueRequest& request) mutable {
                               const std::tuple<A...> values{sources.valueFor(request, I)...};
                               return zipper(std::get<I>(values)...);
                           });
}

template <class F, class... A, std::size_t... I>
Subscription zipSubscribeValues(const ITracker& tracker, F onEvent, std::index_sequence<I...>,
                                const RxVal<A>&... sources) {
    struct State {
        void notify() {
            // A copy, because the call may change a source and so come back here.
            const std::tuple<A...> current = values;
            onEvent(std::get<I>(current)...);
        }

        std::tuple<A...> values;
        F onEvent;
    };
    const std::shared_ptr<State> state(new State{{sources.value()...}, std::move(onEvent)});
    std::vector<Subscription> subscriptions{sources.SubscribeWithoutEmit(tracker, [state](const A& value) {
        std::get<I>(state->values) = value;
        state->notify();
    })...};
    state->notify();
    return JoinSubscriptions(std::move(subscriptions));
}

} // namespace detail

/// `Zip(a, b, ..., zipper)`: the value that `zipper` makes of 2 to 15 reactive values.
///
/// Changes are not batched: two sources that change in turn give two results.
template <ReactiveValue First, class... Rest>
    requires(sizeof...(Rest) >= 2 && sizeof...(Rest) <= 15)
auto Zip(const First& first, Rest&&... rest) {
    return detail::withSourcesFirst<1>(
        []<std::size_t... I>(std::index_sequence<I...> sources, auto arguments) {
            return detail::zipValues(std::get<sizeof...(I)>(std::move(arguments)), sources, std::get<I>(arguments)...);
        },
        first, std::forward<Rest>(rest)...);
}

/// `ZipSubscribe(a, b, ..., tracker, onEvent)`: calls `onEvent` with the values of 2 to 15 reactive values, at once and
/// then whenever one of them changes. For sources that are plain events, see zip_events.h.
template <ReactiveValue First, class... Rest>
    requires(sizeof...(Rest) >= 3 && sizeof...(Rest) <= 16)
Subscription ZipSubscribe(const First& first, Rest&&... rest) {
    return detail::withSourcesFirst<2>(
        []<std::size_t... I>(std::index_sequence<I...> sources, auto arguments) {
            return detail::zipSubscribeValues(std::get<sizeof...(I)>(arguments),
                                              std::get<sizeof...(I) + 1>(std::move(arguments)), sources,
                                              std::get<I>(arguments)...);
        },
        first, std::forward<Rest>(rest)...);
}

} // namespace dv
