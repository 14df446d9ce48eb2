#pragma once

#include "core/values/option.h"

#include <algorithm>
#include <deque>

namespace dv {

/// Keeps the newest few values, oldest first. It always has room for one.
template <class A>
class CappedQueue {
public:
    explicit CappedQueue(int capacity) : _capacity(static_cast<std::size_t>(std::max(capacity, 1))) {}

    void Add(A value) {
        if (_queue.size() == _capacity) {
            _queue.pop_front();
        }
        _queue.push_back(std::move(value));
    }

    Option<A> PeekLast() const { return _queue.empty() ? None : Some(_queue.back()); }
    const std::deque<A>& GetValues() const { return _queue; }
    void Clear() { _queue.clear(); }

private:
    std::deque<A> _queue;
    std::size_t _capacity;
};

} // namespace dv
