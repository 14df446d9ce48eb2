#pragma once

#include "core/reactive/observable_node.h"

namespace dv {

/// Told, besides the log, each time an observable finds that a subscription was dropped without being ended.
extern std::function<void(const std::string& errorMessage)> onObservableError;

/// Pushes values into a derived observable. It does not keep that observable alive.
template <class A>
class Sink {
public:
    explicit Sink(std::weak_ptr<detail::ObservableNode> target) : _target(std::move(target)) {}

    void operator()(A value) const { detail::submitTo(_target, std::addressof(value)); }
    void operator()() const
        requires std::same_as<A, Unit>
    {
        (*this)({});
    }

    /// Do both push into the same observable?
    bool operator==(const Sink& other) const {
        return !_target.owner_before(other._target) && !other._target.owner_before(_target);
    }

private:
    std::weak_ptr<detail::ObservableNode> _target;
};

namespace detail {

/// Wraps a function that connects a derived observable: see `Observable::FromSource`.
template <class A, class F>
Callback connectorOf(F subscribeToSource) {
    return Callback::of<Connection>([connect = std::move(subscribeToSource)](const Connection& connection) mutable {
        if constexpr (std::is_invocable_v<F&, Sink<A>, const ITracker&>) {
            connect(Sink<A>(connection.target), connection.tracker);
        } else {
            connection.tracker.Track(connect(Sink<A>(connection.target)));
        }
    });
}

/// Makes a child of `tracker`.
DisposableTracker subTrackerOf(const ITracker& tracker, const std::source_location& caller);

/// The part of a switching operator's connection that follows the current inner source.
class InnerConnection {
public:
    explicit InnerConnection(const ITracker& connection) : _connection(connection.state()) {}

    /// Ends the link to the former inner source and gives the tracker for the next. If a subscriber disconnects the
    /// operator or makes it switch again meanwhile, that tracker has ended and takes no subscription.
    ITracker renew();

private:
    std::weak_ptr<TrackerState> _connection;
    Disposable _current;
};

} // namespace detail

/// A source of events. Copies are the same source.
///
///     onTouch.Filter(isOnDoor).Subscribe(tracker, [this](const Touch& touch) { knock(touch); });
///
/// Subscribers run inside the push, in the order they joined; a function that has no use for the value may take
/// nothing. They may do anything meanwhile: one who joins misses the current value, one who leaves gets no more, and a
/// value pushed during a pass waits for its end. One who throws is logged and unsubscribed.
///
/// An operator gives a derived observable, which listens to its sources only while it has subscribers and starts afresh
/// each time. More operators are in changes.h, join_all.h, to_rx_val.h and zip_events.h.
template <class A>
class Observable {
public:
    using Event = A;

    /// Never emits.
    Observable() = default;
    static Observable Empty() { return {}; }

    explicit Observable(std::shared_ptr<detail::ObservableNode> node) : _node(std::move(node)) {}

    // Moving copies, so that a subject or a value is never left without its state.
    Observable(const Observable&) = default;
    Observable& operator=(const Observable&) = default;

    /// A derived observable. Its first subscriber runs `subscribeToSource(Sink<A> push, const ITracker& connection)`,
    /// and `connection` is disposed when the last one leaves. The function may instead take `push` alone and return the
    /// subscription to end.
    template <class F>
    static Observable FromSource(F subscribeToSource) {
        return Observable(
            detail::ObservableNode::make(detail::VALUE_OPS<A>, detail::connectorOf<A>(std::move(subscribeToSource))));
    }

    /// Calls `onEvent(value)` until `tracker` is disposed or the returned subscription is ended. A reactive value also
    /// calls it at once. `onEvent(value, subscription)` is given its own subscription, also in that first call.
    template <class F>
    Subscription Subscribe(const ITracker& tracker, F onEvent) const {
        if constexpr (requires(const A& value, const Subscription& own) { onEvent(value, own); }) {
            return subscribeWithHandle(tracker, std::move(onEvent), detail::SubscribeMode::WithHandle);
        } else {
            return subscribe(tracker, detail::Callback::of<A>(std::move(onEvent)), detail::SubscribeMode::Plain);
        }
    }

    /// Calls `onChange(value, subTracker)`. What it tracks in `subTracker` is disposed before the next call, and with
    /// `tracker`.
    template <class F>
    Subscription SubscribeWithSubTracker(const ITracker& tracker, F onChange,
                                         const std::source_location& caller = std::source_location::current()) const {
        return subscribeWithSubTracker(tracker, std::move(onChange), caller, detail::SubscribeMode::Plain);
    }

    /// Unsubscribes at the first value, and then calls `onEvent` with it.
    template <class F>
    Subscription subscribeForOneEvent(const ITracker& tracker, F onEvent) const {
        return Subscribe(tracker, [onEvent = std::move(onEvent)](const A& value, const Subscription& own) mutable {
            own.Unsubscribe();
            detail::callWith(onEvent, value);
        });
    }

    /// Ends `subscription`, a `Subscription` or `Disposable` that the caller owns, and puts a new one in its place.
    template <class Slot, class F>
    void SubscribeLast(Slot& subscription, F onChange) const {
        subscription.Dispose();
        subscription = Subscribe(NoOpDisposableTracker::instance(), std::move(onChange));
    }

    int subscriberCount() const { return _node ? _node->subscriberCount() : 0; }
    /// Is it derived from a source?
    bool hasSource() const { return _node && _node->hasSource(); }

    /// The same source as plain events, for when the event form of an operator is wanted on a reactive value.
    Observable AsObservable() const { return *this; }

    template <class F>
    auto Map(F mapper) const {
        using B = detail::ResultOf<F, A>;
        return derive<B>([mapper = std::move(mapper)](const A& value, const Sink<B>& push) mutable {
            push(detail::callWith(mapper, value));
        });
    }

    /// If `mapper` gives observables, the events of the latest one; if it gives sequences, all their elements.
    template <class F>
    auto FlatMap(F mapper) const {
        using Inner = detail::ResultOf<F, A>;
        if constexpr (requires { typename Inner::Event; }) {
            return switchTo<typename Inner::Event>(std::move(mapper));
        } else {
            using B = std::ranges::range_value_t<Inner>;
            return derive<B>([mapper = std::move(mapper)](const A& value, const Sink<B>& push) mutable {
                for (auto&& element : detail::callWith(mapper, value)) {
                    push(element);
                }
            });
        }
    }

    template <class F>
    Observable Filter(F predicate) const {
        return derive<A>([predicate = std::move(predicate)](const A& value, const Sink<A>& push) mutable {
            if (detail::callWith(predicate, value)) {
                push(value);
            }
        });
    }

    /// The contents of the filled options that `collector` gives.
    template <class F>
    auto Collect(F collector) const {
        using B = typename detail::ResultOf<F, A>::value_type;
        return derive<B>([collector = std::move(collector)](const A& value, const Sink<B>& push) mutable {
            if (const auto collected = detail::callWith(collector, value)) {
                push(*collected);
            }
        });
    }

    Observable<Unit> DiscardValue() const {
        return derive<Unit>([](const A&, const Sink<Unit>& push) { push({}); });
    }

    Observable<Unit> FilterBool(bool emitWhenTrue) const
        requires std::same_as<A, bool>
    {
        return derive<Unit>([emitWhenTrue](bool value, const Sink<Unit>& push) {
            if (value == emitWhenTrue) {
                push({});
            }
        });
    }
    Observable<Unit> FilterTrue() const { return FilterBool(true); }
    Observable<Unit> FilterFalse() const { return FilterBool(false); }

    /// Drops the first `count` events.
    Observable Skip(std::uint32_t count) const {
        return derive<A>([count](const A& value, const Sink<A>& push) mutable {
            if (count > 0) {
                --count;
            } else {
                push(value);
            }
        });
    }

    /// Pairs each event with its number, from 0.
    auto ZipWithIndex() const {
        using Indexed = std::pair<A, std::uint64_t>;
        return derive<Indexed>(
            [index = std::uint64_t(0)](const A& value, const Sink<Indexed>& push) mutable { push({value, index++}); });
    }

    /// The events of both.
    template <std::convertible_to<A> B>
    Observable Join(const Observable<B>& other) const {
        return FromSource([source = *this, other](const Sink<A>& push, const ITracker& connection) {
            source.Subscribe(connection, push);
            other.Subscribe(connection, push);
        });
    }

    /// An empty event for each event of either.
    template <class B>
    Observable<Unit> JoinDiscard(const Observable<B>& other) const {
        return Observable<Unit>::FromSource(
            [source = *this, other](const Sink<Unit>& push, const ITracker& connection) {
                source.Subscribe(connection, [push] { push({}); });
                other.Subscribe(connection, [push] { push({}); });
            });
    }

    /// The building block of one-source operators: `step(value, push)` runs for each event. Each connection has its own
    /// copy of `step`, so what a mutable one captures starts afresh.
    template <class B, class F>
    Observable<B> derive(F step) const {
        return Observable<B>::FromSource(
            [source = *this, step = std::move(step)](const Sink<B>& push, const ITracker& connection) {
                source.Subscribe(connection, [step = F(step), push](const A& value) mutable { step(value, push); });
            });
    }

    /// Is it the very same source?
    bool operator==(const Observable& other) const { return _node == other._node; }

protected:
    Subscription subscribe(const ITracker& tracker, detail::Callback onEvent, detail::SubscribeMode mode) const {
        return _node ? _node->subscribe(tracker, std::move(onEvent), mode) : Subscription();
    }

    template <class F>
    Subscription subscribeWithHandle(const ITracker& tracker, F onEvent, detail::SubscribeMode mode) const {
        auto deliver = [onEvent = std::move(onEvent)](const detail::Delivery& delivery) mutable {
            onEvent(*static_cast<const A*>(delivery.value), delivery.subscription);
        };
        return subscribe(tracker, detail::Callback::of<detail::Delivery>(std::move(deliver)), mode);
    }

    template <class F>
    Subscription subscribeWithSubTracker(const ITracker& tracker, F onChange, const std::source_location& caller,
                                         detail::SubscribeMode mode) const {
        auto deliver = [onChange = std::move(onChange),
                        subTracker = detail::subTrackerOf(tracker, caller)](const A& value) mutable {
            subTracker.Dispose();
            onChange(value, subTracker);
        };
        return subscribe(tracker, detail::Callback::of<A>(std::move(deliver)), mode);
    }

    std::shared_ptr<detail::ObservableNode> _node;

private:
    template <class B, class F>
    Observable<B> switchTo(F mapper) const {
        return Observable<B>::FromSource(
            [source = *this, mapper = std::move(mapper)](const Sink<B>& push, const ITracker& connection) {
                auto follow = [mapper = F(mapper), push,
                               inner = detail::InnerConnection(connection)](const A& value) mutable {
                    const ITracker current = inner.renew();
                    detail::callWith(mapper, value).Subscribe(current, push);
                };
                source.Subscribe(connection, std::move(follow));
            });
    }
};

template <class A>
using IRxObservable2 = Observable<A>;

} // namespace dv
