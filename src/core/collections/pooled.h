#pragma once

#include "core/async/per_thread.h"

#include <utility>
#include <vector>

namespace dv {

/// Borrows an empty vector or string for one scope. It keeps the capacity of
/// its earlier uses, so code that runs every frame allocates nothing. Each
/// thread has a pool of its own.
///
///     Pooled<std::vector<Vector2>> points;
///     points->push_back(corner);
template <class Container>
class Pooled {
public:
    Pooled() {
        if (!idle().empty()) {
            _container = std::move(idle().back());
            idle().pop_back();
        }
    }

    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;

    ~Pooled() {
        _container.clear();
        if (idle().size() < MOST_IDLE) {
            idle().push_back(std::move(_container));
        }
    }

    Container& operator*() { return _container; }
    Container* operator->() { return &_container; }

private:
    static constexpr std::size_t MOST_IDLE = 10000;

    static std::vector<Container>& idle() {
        thread_local PerThread<std::vector<Container>> containers;
        return *containers;
    }

    Container _container;
};

} // namespace dv
