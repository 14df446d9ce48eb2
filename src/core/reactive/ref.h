#pragma once

#include "core/reactive/rx_ref.h"

namespace dv {

/// A value that can be read but not watched: a function, a `Ref` or a reactive value.
template <class A>
class IVal {
public:
    /// A constant default value.
    IVal() : IVal([] { return A(); }) {}
    /// Each read calls `get`.
    explicit IVal(std::function<A()> get) : _get(std::move(get)) {}
    IVal(const RxVal<A>& rx) : _get([rx] { return rx.value(); }) {}

    A value() const { return _get(); }

private:
    std::function<A()> _get;
};

template <class A>
using Val = IVal<A>;

/// A value that can be read and set but not watched: a `Ref`, a `RefWithCallback` or an `RxRef`.
/// Copies are the same value.
template <class A>
class IRef : public IVal<A> {
public:
    /// A new cell with a default value.
    IRef() : IRef(std::make_shared<A>()) {}
    IRef(const RxRef<A>& rx) : IVal<A>(rx), _set([rx](A value) { rx.setValue(std::move(value)); }) {}

    void setValue(A value) const { _set(std::move(value)); }

protected:
    explicit IRef(const std::shared_ptr<A>& cell) : IRef(cell, [cell](A value) { *cell = std::move(value); }) {}
    IRef(const std::shared_ptr<A>& cell, std::function<void(A)> set)
        : IVal<A>([cell] { return *cell; }), _set(std::move(set)) {}

private:
    std::function<void(A)> _set;
};

/// A plain cell that closures can share.
template <class A>
class Ref : public IRef<A> {
public:
    Ref() = default;
    explicit Ref(A value) : IRef<A>(std::make_shared<A>(std::move(value))) {}
};

/// A cell that calls `callback(old, new)` after each real change.
///
/// It starts with the default value and is then set to `initial`, which may count as a change; after that the
/// constructor calls `callback(initial, initial)`.
template <class A>
class RefWithCallback : public IRef<A> {
public:
    template <class F, class Comparer = DefaultEquality>
    RefWithCallback(const A& initial, F callback, Comparer comparer = {})
        : RefWithCallback(std::make_shared<State>(A(), std::move(callback), std::move(comparer)), initial) {}

private:
    struct State {
        A value;
        std::function<void(const A&, const A&)> callback;
        std::function<bool(const A&, const A&)> comparer;
    };

    RefWithCallback(const std::shared_ptr<State>& state, const A& initial)
        : IRef<A>(std::shared_ptr<A>(state, std::addressof(state->value)), [state](A value) {
              const std::shared_ptr<State> held = state; // The callback may drop the last copy of this cell.
              if (!held->comparer(held->value, value)) {
                  held->callback(std::exchange(held->value, value), value);
              }
          }) {
        this->setValue(initial);
        state->callback(initial, initial);
    }
};

} // namespace dv
