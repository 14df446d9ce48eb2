#pragma once

#include "core/reactive/subject.h"

namespace dv {

/// An outside event as an observable. `registerCallback(push)` runs for the first subscriber and returns a token, or
/// nothing; `unregisterCallback` gets that token, or the same `push`, when the last one leaves.
template <class A, class Register, class Unregister>
Observable<A> FromEvent(Register registerCallback, Unregister unregisterCallback) {
    return Observable<A>::FromSource([=](const Sink<A>& push) mutable {
        if constexpr (std::is_void_v<decltype(registerCallback(push))>) {
            registerCallback(push);
            return Subscription([=]() mutable { unregisterCallback(push); });
        } else {
            return Subscription([=, token = registerCallback(push)]() mutable { unregisterCallback(token); });
        }
    });
}

/// Forwards the events of `source`, a button's clicks for example, until `tracker` is disposed.
template <class A>
Observable<A> ToRxObservable(const Observable<A>& source, const ITracker& tracker) {
    const Subject2<A> subject;
    source.Subscribe(tracker, [subject](const A& value) { subject.Push(value); });
    return subject;
}

} // namespace dv
