#pragma once

#include "core/reactive/rx_val.h"

#include <map>

// One observable or reactive value from a list of them.

namespace dv {

template <class List>
concept ReactiveValueList = std::ranges::input_range<List> && ReactiveValue<std::ranges::range_value_t<List>>;

namespace detail {

template <class List>
using EventOfList = typename std::ranges::range_value_t<List>::Event;

template <class Element, class List>
std::vector<Element> copyList(List& list) {
    std::vector<Element> copy;
    for (const auto& element : list) {
        copy.push_back(element);
    }
    return copy;
}

/// What an observable of the list keeps of it: a view itself, and a container's copy.
template <class A, class List>
auto keptList(List&& list) {
    if constexpr (std::ranges::view<std::remove_cvref_t<List>>) {
        return std::remove_cvref_t<List>(std::forward<List>(list));
    } else {
        return copyList<Observable<A>>(list);
    }
}

template <class A, class List>
void subscribeAll(List& sources, const Sink<A>& push, const ITracker& connection) {
    for (auto&& source : sources) {
        Observable<A>(source).Subscribe(connection, push);
    }
}

template <class A>
std::vector<ValueNodePtr> nodesOf(const std::vector<RxVal<A>>& values) {
    std::vector<ValueNodePtr> nodes;
    for (const RxVal<A>& value : values) {
        nodes.push_back(value.node());
    }
    return nodes;
}

} // namespace detail

/// The events of all of them. The list is walked again at each connection, in its order, so that a lazy view is
/// computed anew each time. A view is kept as it is, and what it refers to must outlive the observable; a container is
/// copied, since it may end first.
template <std::ranges::input_range List>
    requires(!ReactiveValueList<List>)
auto JoinAll(List&& observables) {
    using A = detail::EventOfList<List>;
    return Observable<A>::FromSource([sources = detail::keptList<A>(std::forward<List>(observables))](
                                         const Sink<A>& push, const ITracker& connection) mutable {
        detail::subscribeAll<A>(sources, push, connection);
    });
}

/// The events of `first` and of all the others, `first` subscribed first.
template <class A, std::ranges::input_range List>
Observable<A> JoinAll(const Observable<A>& first, List&& others) {
    return Observable<A>::FromSource([first, others = detail::keptList<A>(std::forward<List>(others))](
                                         const Sink<A>& push, const ITracker& connection) mutable {
        first.Subscribe(connection, push);
        detail::subscribeAll<A>(others, push, connection);
    });
}

/// What `traverseFn` makes of the reactive values themselves, given as a `std::vector<RxVal<A>>`. It runs again when
/// any of them changes.
template <ReactiveValueList List, class F>
auto Traverse(List&& values, F traverseFn) {
    auto sources = detail::copyList<RxVal<detail::EventOfList<List>>>(values);
    auto nodes = detail::nodesOf(sources);
    return detail::combine(std::move(nodes),
                           [sources = std::move(sources), traverseFn = std::move(traverseFn)](
                               const detail::ValueRequest&) mutable { return traverseFn(std::as_const(sources)); });
}

/// The list of the current values. Every change of one gives a new list.
template <ReactiveValueList List, class A = detail::EventOfList<List>>
RxVal<std::vector<A>> JoinAll(List&& rxValues) {
    const auto sources = detail::copyList<RxVal<A>>(rxValues);
    if (sources.empty()) {
        return {};
    }
    if (sources.size() == 1) {
        return sources[0].Map([](const A& value) { return std::vector<A>(1, value); });
    }
    return Traverse(sources, [](const std::vector<RxVal<A>>& all) {
        std::vector<A> current;
        for (const RxVal<A>& rx : all) {
            current.push_back(rx.value());
        }
        return current;
    });
}

/// The current values folded by `join(so far, value)`.
template <ReactiveValueList List, class F, class A = detail::EventOfList<List>>
RxVal<A> JoinAll(List&& rxValues, const std::type_identity_t<A>& zero, F join) {
    return Traverse(rxValues, [zero, join = std::move(join)](const std::vector<RxVal<A>>& all) mutable {
        A folded = zero;
        for (const RxVal<A>& rx : all) {
            folded = join(folded, rx.value());
        }
        return folded;
    });
}

/// The contents of those values that are filled options.
template <ReactiveValueList List, class A = typename detail::EventOfList<List>::value_type>
RxVal<std::vector<A>> JoinAllOptions(List&& rxValues) {
    return Traverse(rxValues, [](const std::vector<RxVal<Option<A>>>& all) {
        std::vector<A> filled;
        for (const RxVal<Option<A>>& rx : all) {
            if (const Option<A> value = rx.value()) {
                filled.push_back(*value);
            }
        }
        return filled;
    });
}

/// Some value that satisfies `predicate`, or None. While it has subscribers a change tests only the changed value, and
/// the one shown stays until a change that does not match makes it pick again. `onComputeInvoke` is told of each pass
/// over the whole list.
template <ReactiveValueList List, class F, class A = detail::EventOfList<List>>
RxVal<Option<A>> AnyThat(List&& vals, F predicate, std::function<void()> onComputeInvoke = {}) {
    struct State {
        Option<A> firstMatch() const { return matching.empty() ? Option<A>() : Some(matching.begin()->second); }

        bool test(std::size_t index, const A& value) {
            if (!detail::callWith(predicate, value)) {
                matching.erase(index);
                return false;
            }
            matching.insert_or_assign(index, value);
            return true;
        }

        Option<A> compute() {
            if (onComputeInvoke) {
                onComputeInvoke();
            }
            for (std::size_t index = 0; index < nodes.size(); ++index) {
                test(index, RxVal<A>(nodes[index]).value());
            }
            return firstMatch();
        }

        std::vector<detail::ValueNodePtr> nodes;
        F predicate;
        std::function<void()> onComputeInvoke;
        std::vector<RxVersion> lastSeenVersions = detail::GetLastSeenVersions(nodes);
        std::map<std::size_t, A> matching = {};
    };
    const std::shared_ptr<State> state(
        new State{detail::nodesOf(detail::copyList<RxVal<A>>(vals)), std::move(predicate), std::move(onComputeInvoke)});

    const auto recompute = [state]() -> Option<Option<A>> {
        if (detail::CheckForAnyVersionChange(state->nodes, state->lastSeenVersions)) {
            return Some(state->compute());
        }
        return None;
    };
    const auto connect = [state](const Sink<Option<A>>& push, const ITracker& connection) {
        for (std::size_t index = 0; index < state->nodes.size(); ++index) {
            RxVal<A>(state->nodes[index]).SubscribeWithoutEmit(connection, [state, index, push](const A& value) {
                const bool hadMatch = !state->matching.empty();
                const bool matches = state->test(index, value);
                state->lastSeenVersions[index] = state->nodes[index]->version();
                if (matches != hadMatch) {
                    push(state->firstMatch());
                }
            });
        }
    };
    return RxVal<Option<A>>::FromSource(state->compute(), recompute, connect);
}

/// Is `toBool(value) == searchFor` for any of them?
template <ReactiveValueList List, class F, class A = detail::EventOfList<List>>
    requires std::predicate<F&, const A&>
RxVal<bool> AnyOf(List&& vals, F toBool, bool searchFor) {
    const auto matches = [=](const A& value) mutable { return bool(detail::callWith(toBool, value)) == searchFor; };
    return AnyThat(vals, matches).Map(&Option<A>::isSome);
}

/// Is any of them equal to `searchFor`?
template <ReactiveValueList List, class Comparer = DefaultEquality, class A = detail::EventOfList<List>>
    requires std::predicate<Comparer&, const A&, const A&>
RxVal<bool> AnyOf(List&& vals, const std::type_identity_t<A>& searchFor, Comparer eq = {}) {
    return AnyOf(vals, [=](const A& value) mutable { return eq(value, searchFor); }, true);
}

} // namespace dv
