#pragma once

#include "core/reactive/observable.h"
#include "core/reactive/value_node.h"

namespace dv {

template <class A>
class RxVal;

template <class T>
concept ReactiveValue = requires { typename T::Event; } && std::derived_from<T, RxVal<typename T::Event>>;

/// A reactive value that never changes.
template <class A>
RxVal<A> RxValStatic(const A& value) {
    return RxVal<A>(detail::ValueNode::constant(detail::VALUE_OPS<A>, std::addressof(value)));
}

namespace detail {

/// A value that `compute(const ValueRequest&)` works out from `sources`.
template <class F>
auto combine(std::vector<ValueNodePtr> sources, F compute) {
    std::vector<RxVersion> lastSeen = GetLastSeenVersions(sources);
    const auto initial = compute(ValueRequest());
    auto answer = [compute = std::move(compute)](const ValueRequest& request) mutable {
        const auto result = compute(request);
        request.give(std::addressof(result));
    };
    return RxVal<std::remove_const_t<decltype(initial)>>(
        ValueNode::combined(detail::seedOf(initial), std::move(sources), std::move(lastSeen),
                            Callback::of<ValueRequest>(std::move(answer))));
}

} // namespace detail

/// A value that changes over time, read-only: a view of an `RxRef`, a constant, or a value derived from others. Copies
/// are the same value.
///
///     const RxVal<bool> hungry = meals.Map([](int count) { return count == 0; });
///     hungry.Subscribe(tracker, [this](bool now) { showBubble(now); });     // at once, then on each change
///
/// Only real changes are delivered (see `DefaultEquality`), in the order they were made. A derived value listens to its
/// sources while it has subscribers; without any it costs nothing, and a read works it out again if a source has
/// changed. More operators are in zip.h, join_all.h and to_rx_val.h.
template <class A>
class RxVal : public Observable<A> {
public:
    /// A constant default value.
    RxVal() : RxVal(RxValStatic(A())) {}
    explicit RxVal(detail::ValueNodePtr node) : Observable<A>(std::move(node)) {}

    /// A derived value of your own. While it has no subscribers, each read calls `recompute()`, which gives the fresh
    /// value or None for no change. While it has some, it is connected as by `Observable::FromSource`.
    template <class Recompute, class Connect, class Comparer = DefaultEquality>
    static RxVal FromSource(const A& initialValue, Recompute recompute, Connect subscribeToSource,
                            Comparer comparer = {}) {
        auto answer = [recompute = std::move(recompute)](const detail::ValueRequest& request) mutable {
            if (const Option<A> fresh = recompute()) {
                request.give(std::addressof(*fresh));
            }
        };
        return RxVal(detail::ValueNode::derived(detail::seedOf(initialValue, std::move(comparer)),
                                                detail::Callback::of<detail::ValueRequest>(std::move(answer)),
                                                detail::connectorOf<A>(std::move(subscribeToSource))));
    }

    A value() const { return *static_cast<const A*>(state().value()); }
    RxVersion version() const { return state().version(); }

    /// Like `Subscribe`, but first called by the next change.
    template <class F>
    Subscription SubscribeWithoutEmit(const ITracker& tracker, F onEvent) const {
        return this->subscribe(tracker, detail::Callback::of<A>(std::move(onEvent)),
                               detail::SubscribeMode::WithoutEmit);
    }

    template <class F>
    Subscription
    SubscribeWithSubTrackerWithoutEmit(const ITracker& tracker, F onChange,
                                       const std::source_location& caller = std::source_location::current()) const {
        return this->subscribeWithSubTracker(tracker, std::move(onChange), caller, detail::SubscribeMode::WithoutEmit);
    }

    /// Calls `onEvent` for the next change only.
    template <class F>
    Subscription SubscribeWithoutEmitForOneEvent(const ITracker& tracker, F onEvent) const {
        auto once = [onEvent = std::move(onEvent)](const A& value, const Subscription& own) mutable {
            detail::callWith(onEvent, value);
            own.Unsubscribe();
        };
        return this->subscribeWithHandle(tracker, std::move(once), detail::SubscribeMode::WithHandleWithoutEmit);
    }

    /// `mapper` runs once now, and then only after this value has changed.
    template <class F>
    auto Map(F mapper) const {
        return detail::combine(
            {node()}, [source = *this, mapper = std::move(mapper)](const detail::ValueRequest& request) mutable {
                return detail::callWith(mapper, source.valueFor(request, 0));
            });
    }

    /// Follows the reactive value that `mapper` gives for the current one.
    template <class F>
    auto FlatMap(F mapper) const {
        using B = typename detail::ResultOf<F, A>::Event;
        auto select = [mapper = std::move(mapper)](const detail::InnerRequest& request) mutable {
            request.inner = detail::callWith(mapper, *static_cast<const A*>(request.outer)).node();
        };
        return RxVal<B>(detail::ValueNode::switching(
            node(), detail::Callback::of<detail::InnerRequest>(std::move(select)), detail::assignerOf<B>()));
    }

    /// For a value that is an option: None while it is empty, else whatever `extractor` finds in its content. That may
    /// be a reactive value or an option of one, holding a `B` or an `Option<B>`; the result holds an `Option<B>`.
    template <class F>
    auto OptFlatMap(F extractor) const
        requires isOption<A>
    {
        return FlatMap([extractor = std::move(extractor)](const A& outer) mutable {
            const auto extract = [&](const auto& content) { return detail::callWith(extractor, content); };
            if constexpr (isOption<detail::ResultOf<F, typename A::value_type>>) {
                return followOptional(outer.FlatMap(extract));
            } else {
                return followOptional(outer.Map(extract));
            }
        });
    }

    using Observable<A>::Filter;

    /// Replaces each refused value by `onFiltered`, which is a value or a function that gives one.
    template <class F, class Replacement>
    RxVal Filter(F predicate, Replacement onFiltered) const {
        return Map([predicate = std::move(predicate), onFiltered = std::move(onFiltered)](const A& value) mutable -> A {
            if (detail::callWith(predicate, value)) {
                return value;
            }
            if constexpr (std::is_invocable_v<Replacement&>) {
                return onFiltered();
            } else {
                return onFiltered;
            }
        });
    }

    /// The changes as plain events. Only the first subscriber gets the current value.
    template <class F>
    auto ToEventSource(F mapper) const {
        return Observable<A>::Map(std::move(mapper));
    }
    Observable<Unit> ToEventSource() const { return this->DiscardValue(); }

    /// Never works the value out again.
    std::string ToString() const {
        return state().describe(dv::ToString(*static_cast<const A*>(state().lastKnownValue())));
    }

    /// For operators.
    detail::ValueNodePtr node() const { return std::static_pointer_cast<detail::ValueNode>(this->_node); }

    /// For operators: what this value delivered, if as source number `position` it caused the request, or else its
    /// current value. The two differ while changes are queued.
    A valueFor(const detail::ValueRequest& request, std::size_t position) const {
        return request.delivered && request.source == position ? *static_cast<const A*>(request.delivered) : value();
    }

protected:
    detail::ValueNode& state() const { return static_cast<detail::ValueNode&>(*this->_node); }

private:
    template <class Inner>
    static auto followOptional(const Option<Inner>& inner) {
        using B = typename Inner::Event;
        if constexpr (isOption<B>) {
            return inner ? RxVal<B>(inner->node()) : RxVal<B>();
        } else {
            return Extract(inner);
        }
    }
};

template <class A>
using IRxVal = RxVal<A>;

/// The values of a reactive value that may be missing, or a constant None.
template <ReactiveValue Rx>
RxVal<Option<typename Rx::Event>> Extract(const Option<Rx>& rxOpt) {
    using A = typename Rx::Event;
    return rxOpt ? rxOpt->Map([](const A& value) { return Some(value); }) : RxVal<Option<A>>();
}

} // namespace dv
