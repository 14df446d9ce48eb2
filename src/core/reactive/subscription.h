#pragma once

#include "core/reactive/callback.h"
#include "core/values/option.h"

#include <memory>
#include <vector>

namespace dv {

/// Whatever a tracker can end. Implement it for a new kind of disposable; pass it around as a `Disposable`.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

namespace detail {

class SubscriptionState : public IDisposable {
public:
    virtual bool isSubscribed() const = 0;
    virtual bool unsubscribe() = 0;
    void Dispose() final { unsubscribe(); }
};

} // namespace detail

/// Ends one connection between a listener and a source, once. Copies are the same subscription.
///
/// Dropping it ends nothing: hand it to a tracker, or keep it and unsubscribe.
class Subscription {
public:
    /// The empty subscription, which has nothing to end.
    Subscription() = default;
    static Subscription Empty() { return {}; }

    /// Runs `onUnsubscribe` when it is first unsubscribed.
    template <std::invocable F>
    explicit Subscription(F onUnsubscribe) : Subscription(detail::Callback::of<Unit>(std::move(onUnsubscribe))) {}

    explicit Subscription(std::shared_ptr<detail::SubscriptionState> state) : _state(std::move(state)) {}

    bool isSubscribed() const { return _state && _state->isSubscribed(); }
    /// True when this call ended a live subscription.
    bool Unsubscribe() const;
    void Dispose() const { Unsubscribe(); }

    /// A subscription that ends this one and then runs `action`, even if this one had ended before.
    Subscription AndThen(std::function<void()> action) const;

    /// A subscription that ends this one and then the others, in order.
    template <std::same_as<Subscription>... Others>
    Subscription Join(const Others&... others) const {
        return JoinEnum({others...});
    }
    Subscription JoinEnum(std::vector<Subscription> others) const;

    bool operator==(const Subscription&) const = default;

private:
    friend class Disposable;

    explicit Subscription(detail::Callback onUnsubscribe);

    std::shared_ptr<detail::SubscriptionState> _state;
};

using ISubscription = Subscription;

/// A subscription that ends all of these in order, and is subscribed while any of them is.
Subscription JoinSubscriptions(std::vector<Subscription> subscriptions);

/// Something to end later: a subscription, a tracker, a routine or a plain action. Copies are the same disposable.
class Disposable {
public:
    /// Has nothing to end.
    Disposable() = default;
    Disposable(const Subscription& subscription) : _target(subscription._state) {}
    explicit Disposable(std::shared_ptr<IDisposable> target) : _target(std::move(target)) {}

    /// Runs `action` when it is first disposed.
    template <std::invocable F>
    explicit Disposable(F action) : Disposable(Subscription(std::move(action))) {}

    void Dispose() const;

    /// What makes two disposables the same; null for the empty one.
    const IDisposable* identity() const { return _target.get(); }
    bool operator==(const Disposable&) const = default;

private:
    std::shared_ptr<IDisposable> _target;
};

} // namespace dv
