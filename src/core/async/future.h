#pragma once

#include "core/async/heap_future.h"
#include "core/async/task.h"
#include "core/reactive/equality.h"

namespace dv {

enum class FutureType : std::uint8_t {
    /// Complete from the start; the value is held in the future itself.
    Successful,
    /// Never completes.
    Unfulfilled,
    /// Completes when its promise does, if ever.
    ASync,
};

/// Converts to the future of any type that never completes.
inline constexpr struct Unfulfilled {
} unfulfilled;

template <class A>
class Promise;

/// A result that may arrive later, once. Copies are the same future.
///
///     loaded.Subscribe([](const House& house) { show(house); });
///     const House house = co_await loaded;                         // in a Task
///
/// Listeners run inside the call that completes the promise, or at once if it is complete, in the order they were
/// added. An exception from one reaches the completer and the rest are never called. Dropping a future or a listener's
/// subscription cancels nothing, so a listener must capture handles and not `this`, or be tracked.
///
/// More operations are in future_groups.h, future_results.h and future_rx.h.
template <class A>
class Future {
public:
    using Result = A;

    /// Complete, with a default value.
    Future() : Future(A()) {}
    explicit Future(A value) { _value.emplace(std::move(value)); }
    Future(Unfulfilled) {}

    static Future Successful(A value) { return Future(std::move(value)); }

    /// Calls `body(promise)` or `body(promise, future)` at once with a new promise, and gives its future.
    template <class F>
    static Future Async(F body) {
        const Promise<A> promise;
        if constexpr (std::is_invocable_v<F&, const Promise<A>&, Future>) {
            body(promise, promise.future());
        } else {
            body(promise);
        }
        return promise.future();
    }

    FutureType type() const {
        return _heap ? FutureType::ASync : _value ? FutureType::Successful : FutureType::Unfulfilled;
    }
    bool isCompleted() const { return peek() != nullptr; }
    Option<A> value() const { return isCompleted() ? Some(*peek()) : Option<A>(); }

    /// Calls `action(result)`, or `action()`. Unsubscribing while the future is pending removes the listener, and the
    /// last one takes its place.
    template <class F>
    Subscription Subscribe(F action, const std::source_location& caller = std::source_location::current()) const {
        if (_heap) {
            return _heap->onComplete(detail::Callback::of<A>(std::move(action)), caller);
        }
        if (_value) {
            detail::callWith(action, A(*_value));
        }
        return Subscription::Empty();
    }

    /// Calls `action(Option<A>)` with the current value, and again with the result if that was None.
    template <class F>
    void nowAndOnComplete(F action) const {
        const Future self = *this;
        const Option<A> current = value();
        action(current);
        if (!current) {
            self.Subscribe([action = std::move(action)](const A& result) mutable { action(Some(result)); });
        }
    }

    // Each function below runs at most once: during the call if this future is complete, else as its listener.

    /// `mapper` gives a future, whose result becomes the result.
    template <class F>
    auto FlatMap(F mapper) const {
        using Next = detail::ResultOf<F, A>;
        if (const Option<A> current = value()) {
            return detail::callWith(mapper, *current);
        }
        if (!_heap) {
            return Next(unfulfilled);
        }
        const Promise<typename Next::Result> promise;
        Subscribe([promise, mapper = std::move(mapper)](const A& result) mutable {
            promise.CompleteWith(detail::callWith(mapper, result));
        });
        return promise.future();
    }

    /// As `FlatMap`, with `joiner(own result, next result)` as the result.
    template <class F, class Joiner>
    auto FlatMap(F mapper, Joiner joiner) const {
        return FlatMap([mapper = std::move(mapper), joiner = std::move(joiner)](const A& a) mutable {
            return detail::callWith(mapper, a).Map([a, joiner](const auto& b) mutable { return joiner(a, b); });
        });
    }

    template <class F>
    auto Map(F mapper) const {
        return FlatMap([mapper = std::move(mapper)](const A& result) mutable {
            return Future<detail::ResultOf<F, A>>::Successful(detail::callWith(mapper, result));
        });
    }

    /// Never completes if the result is refused.
    template <class F>
    Future Filter(F predicate) const {
        if (const Option<A> current = value()) {
            return detail::callWith(predicate, *current) ? *this : Future(unfulfilled);
        }
        return FlatMap([predicate = std::move(predicate)](const A& result) mutable {
            return detail::callWith(predicate, result) ? Successful(result) : Future(unfulfilled);
        });
    }

    /// The content of the option that `collector` gives; never completes for None.
    template <class F>
    auto Collect(F collector) const {
        using Next = Future<typename detail::ResultOf<F, A>::value_type>;
        return FlatMap([collector = std::move(collector)](const A& result) mutable {
            const auto collected = detail::callWith(collector, result);
            return collected ? Next::Successful(*collected) : Next(unfulfilled);
        });
    }

    /// For a future of a future.
    auto Flatten() const {
        return FlatMap([](const A& inner) { return inner; });
    }

    Future<Unit> DiscardValue() const {
        return Map([] { return Unit(); });
    }

    auto operator co_await() const { return ToTask(*this).operator co_await(); }

    /// Compares the current values only, so all pending futures are equal.
    bool operator==(const Future& other) const { return DefaultEquality()(value(), other.value()); }

    std::string ToString() const {
        const std::string prefix = "Future<" + shortTypeName(typeid(A)) + ">";
        if (_heap) {
            return prefix + ".ASync(" + value().ToString() + ")";
        }
        return _value ? prefix + ".Successful(" + dv::ToString(*_value) + ")" : prefix + ".Unfulfilled";
    }

    /// For operators: the state shared with the promise; null unless the type is `ASync`.
    const std::shared_ptr<detail::HeapFuture>& asHeapFuture() const { return _heap; }

private:
    friend class Promise<A>;

    Future(std::in_place_t, std::shared_ptr<detail::HeapFuture> heap) : _heap(std::move(heap)) {}

    const A* peek() const { return _heap ? static_cast<const A*>(_heap->value()) : _value.begin(); }

    Option<A> _value;
    std::shared_ptr<detail::HeapFuture> _heap;
};

/// The writing side of a future. A new promise is pending, and copies are the same promise.
template <class A>
class Promise {
public:
    Promise() : _heap(detail::HeapFuture::make()) {}

    // Moving copies, so that a promise is never left without its state.
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;

    Future<A> future() const { return Future<A>(std::in_place, _heap); }

    /// True when this call completed it.
    bool TryComplete(const A& value) const { return _heap->tryComplete(detail::VALUE_OPS<A>, std::addressof(value)); }

    /// Throws if it is complete already.
    void Complete(const A& value) const {
        if (!TryComplete(value)) {
            detail::throwCompletedTwice(dv::ToString(value), dv::ToString(*future().value()));
        }
    }
    void Complete() const
        requires std::same_as<A, Unit>
    {
        Complete({});
    }

    /// Completes it with the result of `source`, when that arrives.
    Subscription CompleteWith(const Future<A>& source) const {
        return source.Subscribe([promise = *this](const A& result) { promise.Complete(result); });
    }

    std::string ToString() const { return "FutureImpl(" + future().value().ToString() + ")"; }

private:
    std::shared_ptr<detail::HeapFuture> _heap;
};

template <class A>
Future<A> SuccessfulFuture(A value) {
    return Future<A>::Successful(std::move(value));
}

/// The option's value at once, or never.
template <class A>
Future<A> ToFuture(const Option<A>& option) {
    return option ? Future<A>::Successful(*option) : Future<A>(unfulfilled);
}

/// A task that ends inside the call that completes the future.
template <class A>
Task<A> ToTask(const Future<A>& future) {
    const TaskSource<A> source;
    future.Subscribe([source](const A& result) { source.complete(result); });
    return source.task();
}

namespace detail {

template <class T, class A>
Task<> completeFromTask(Task<T> task, Promise<A> promise) {
    if constexpr (std::is_void_v<T>) {
        co_await task;
        promise.Complete();
    } else {
        promise.Complete(co_await task);
    }
}

} // namespace detail

/// The task's result, or `Unit` for a task without one. After a cancellation, or a failure, which is logged, the future
/// stays pending.
template <class T>
auto ToFuture(const Task<T>& task) {
    const Promise<std::conditional_t<std::is_void_v<T>, Unit, T>> promise;
    detail::completeFromTask(task, promise).forget();
    return promise.future();
}

} // namespace dv

template <class A>
    requires std::is_default_constructible_v<std::hash<A>>
struct std::hash<dv::Future<A>> {
    std::size_t operator()(const dv::Future<A>& future) const { return std::hash<dv::Option<A>>()(future.value()); }
};
