#pragma once

#include "core/reactive/rx_val.h"

namespace dv {

/// A reactive value that can be set. Copies are the same value; hand it out as an `RxVal<A>` to let others only read.
///
///     RxRef<bool> _isOpen{false};
///     _isOpen.setValue(true);     // tells the subscribers, unless it was open already
template <class A>
class RxRef : public RxVal<A> {
public:
    RxRef() : RxRef(A()) {}
    explicit RxRef(const A& value) : RxVal<A>(detail::ValueNode::settable(detail::seedOf(value))) {}

    /// `comparer(stored, next)` says whether a new value is no change.
    template <class Comparer>
    RxRef(const A& value, Comparer comparer)
        : RxVal<A>(detail::ValueNode::settable(detail::seedOf(value, std::move(comparer)))) {}

    /// A change is stored at once, also from inside a subscriber; its delivery then waits for the running one.
    void setValue(A value) const { this->state().set(std::addressof(value)); }

    RxVal<A> AsVal() const { return *this; }
};

template <class A>
using IRxRef = RxRef<A>;

} // namespace dv
