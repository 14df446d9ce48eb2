#pragma once

#include "core/reactive/observable.h"

namespace dv {

/// An event that anyone who holds it may raise. It never replays. Hand it out as an `Observable<A>`.
///
/// Values pushed during a pass follow it: the first of them, and then the others from the last back.
template <class A>
class Subject2 : public Observable<A> {
public:
    Subject2() : Observable<A>(detail::ObservableNode::make(detail::VALUE_OPS<A>)) {}

    void Push(A value) const { this->_node->submit(std::addressof(value)); }
    void Push() const
        requires std::same_as<A, Unit>
    {
        Push({});
    }

    std::string ToString() const { return "Subject2(" + std::to_string(this->subscriberCount()) + " subs)"; }
};

template <class A>
using ISubject = Subject2<A>;

} // namespace dv
