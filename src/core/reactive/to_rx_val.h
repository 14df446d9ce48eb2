#pragma once

#include "core/reactive/rx_ref.h"

// Reactive values made from events.

namespace dv {

/// Whether a value made from events also follows them while nobody subscribes to it. A tracker converts to the mode
/// that does, until it is disposed; `{}` is the mode that misses those events.
class RxObservableToIRxValMode {
public:
    RxObservableToIRxValMode() = default;
    RxObservableToIRxValMode(const ITracker& tracker) : _maybeUpdatedWithoutSubscribers(tracker) {}

    static RxObservableToIRxValMode notUpdatedWithoutSubscribers() { return {}; }
    static RxObservableToIRxValMode UpdatedWithoutSubscribers(const ITracker& tracker) { return tracker; }

    template <class A>
    RxVal<A> Apply(const RxVal<A>& rx) const {
        if (_maybeUpdatedWithoutSubscribers) {
            rx.Subscribe(*_maybeUpdatedWithoutSubscribers, [] {});
        }
        return rx;
    }

    bool operator==(const RxObservableToIRxValMode&) const = default;

private:
    Option<ITracker> _maybeUpdatedWithoutSubscribers;
};

/// Starts as `initial`; each event makes it `mapper(event, current value)`, or `mapper(event)`.
template <class A, class B, class F>
RxVal<B> ToRxVal(const Observable<A>& source, const RxObservableToIRxValMode& mode, const B& initial, F mapper) {
    const auto self = std::make_shared<std::weak_ptr<detail::ValueNode>>();
    const RxVal<B> rx = RxVal<B>::FromSource(
        initial, [] { return None; },
        [source, self, mapper = std::move(mapper)](const Sink<B>& push, const ITracker& connection) {
            source.Subscribe(connection, [self, mapper = F(mapper), push](const A& event) mutable {
                if constexpr (std::is_invocable_v<F&, const A&, const B&>) {
                    push(mapper(event, RxVal<B>(self->lock()).value()));
                } else {
                    push(detail::callWith(mapper, event));
                }
            });
        });
    *self = rx.node();
    return mode.Apply(rx);
}

/// `initial`, and then the latest event.
template <class A>
RxVal<A> ToRxVal(const Observable<A>& source, const RxObservableToIRxValMode& mode,
                 const std::type_identity_t<A>& initial) {
    return ToRxVal(source, mode, initial, std::identity());
}

/// `mapper()`, called now and at each event.
template <std::invocable F>
auto ToRxVal(const Observable<Unit>& source, const RxObservableToIRxValMode& mode, F mapper) {
    const auto initial = mapper();
    return ToRxVal(source, mode, initial, std::move(mapper));
}

/// `computeValue()`, called now, at each event while there are subscribers, and at each read while there are none.
template <std::invocable F>
auto ToRxVal(const Observable<Unit>& source, F computeValue) {
    using A = detail::ResultOf<F, Unit>;
    const auto compute = std::make_shared<F>(std::move(computeValue));
    return RxVal<A>::FromSource((*compute)(), [compute] { return Some((*compute)()); },
                                [source, compute](const Sink<A>& push, const ITracker& connection) {
                                    source.Subscribe(connection, [compute, push] { push((*compute)()); });
                                });
}

/// `initialValue`, and then the content of the latest filled event.
template <class A>
RxVal<A> CollectLastValue(const Observable<Option<A>>& source, const RxObservableToIRxValMode& mode,
                          const std::type_identity_t<A>& initialValue) {
    return ToRxVal(source.Collect(std::identity()), mode, initialValue);
}

/// `zipper(data, maybeEvent, maybePreviousResult)`, run for each event and, with no event, for each change of `rxVal`.
template <class Result, class Data, class Event, class F>
RxVal<Result> ZipWithObservable(const RxVal<Data>& rxVal, const Observable<Event>& observable,
                                const RxObservableToIRxValMode& mode, F zipper) {
    struct State {
        Result run(const Data& data, const Option<Event>& maybeEvent) {
            const Result result = zipper(data, maybeEvent, std::as_const(maybePreviousResult));
            maybePreviousResult.emplace(result);
            return result;
        }

        F zipper;
        RxVersion lastSeenOnRead;
        Option<Result> maybePreviousResult;
    };
    const std::shared_ptr<State> state(new State{std::move(zipper), rxVal.version(), {}});
    const auto recompute = [state, rxVal]() -> Option<Result> {
        const RxVersion version = rxVal.version();
        if (std::exchange(state->lastSeenOnRead, version) == version) {
            return None;
        }
        return Some(state->run(rxVal.value(), None));
    };
    const auto connect = [state, rxVal, observable](const Sink<Result>& push, const ITracker& connection) {
        rxVal.SubscribeWithoutEmit(connection, [state, push](const Data& data) { push(state->run(data, None)); });
        observable.Subscribe(
            connection, [state, rxVal, push](const Event& event) { push(state->run(rxVal.value(), Some(event))); });
    };
    return mode.Apply(RxVal<Result>::FromSource(state->run(rxVal.value(), None), recompute, connect));
}

/// A settable value that follows `source` until `tracker` is disposed. `onRxRefChange` is called with its first value
/// and with each change that did not come from `source`.
template <class A, class F>
RxRef<A> AsRxRef(const RxVal<A>& source, const ITracker& tracker, F onRxRefChange) {
    const RxRef<A> rxRef(source.value());
    const auto processingSrcChange = std::make_shared<bool>(false);
    source.SubscribeWithoutEmit(tracker, [rxRef, processingSrcChange](const A& value) {
        *processingSrcChange = true;
        try {
            rxRef.setValue(value);
        } catch (...) {
            *processingSrcChange = false;
            throw;
        }
        *processingSrcChange = false;
    });
    rxRef.Subscribe(tracker, [processingSrcChange, onRxRefChange = std::move(onRxRefChange)](const A& value) mutable {
        if (!*processingSrcChange) {
            onRxRefChange(value);
        }
    });
    return rxRef;
}

} // namespace dv
