/*
 * Gives `Subscription` its behaviour through a shared state object that runs an action, chains one
 * onto another subscription, or ends a list in order. Handles only forward to that state, so
 * copies see the same ending. An unsubscribe passes down through nested states, and its result
 * tells whether something live was ended by this call.
 */
#include "core/reactive/subscription.h"

#include <algorithm>

namespace dv {

namespace {

// Each kind gives up what it holds before it calls out, since the call may unsubscribe it again.

class ActionSubscription final : public detail::SubscriptionState {
public:
    explicit ActionSubscription(detail::Callback onUnsubscribe) : _onUnsubscribe(std::move(onUnsubscribe)) {}

    bool isSubscribed() const override { return static_cast<bool>(_onUnsubscribe); }

    bool unsubscribe() override {
        const detail::Callback action = std::move(_onUnsubscribe);
        if (!action) {
            return false;
        }
        // The header builds this callback with `Callback::of<Unit>`, so it is handed a `Unit` that
        // outlives the call.
        const Unit unit;
        action(&unit);
        return true;
    }

private:
    detail::Callback _onUnsubscribe;
};

class AndThenSubscription final : public detail::SubscriptionState {
public:
    AndThenSubscription(Subscription backing, std::function<void()> action)
        : _backing(std::move(backing)), _action(std::move(action)) {}

    bool isSubscribed() const override { return _backing.isSubscribed(); }

    // If the backing had already ended, the action still runs but the result is false.
    bool unsubscribe() override {
        const std::function<void()> action = std::exchange(_action, nullptr);
        const bool ended = std::exchange(_backing, {}).Unsubscribe();
        if (action) {
            action();
        }
        return ended;
    }

private:
    Subscription _backing;
    std::function<void()> _action;
};

class JoinedSubscription final : public detail::SubscriptionState {
public:
    explicit JoinedSubscription(std::vector<Subscription> members) : _members(std::move(members)) {}

    bool isSubscribed() const override { return std::ranges::any_of(_members, &Subscription::isSubscribed); }

    bool unsubscribe() override {
        bool ended = false;
        for (const Subscription& member : std::exchange(_members, {})) {
            // `|=` does not short-circuit, so later members are ended even after one has returned
            // true.
            ended |= member.Unsubscribe();
        }
        return ended;
    }

private:
    std::vector<Subscription> _members;
};

} // namespace

Subscription::Subscription(detail::Callback onUnsubscribe)
    : _state(std::make_shared<ActionSubscription>(std::move(onUnsubscribe))) {}

bool Subscription::Unsubscribe() const {
    // The local copy keeps the state alive if the callback destroys this handle.
    const auto state = _state;
    return state && state->unsubscribe();
}

Subscription Subscription::AndThen(std::function<void()> action) const {
    return Subscription(std::make_shared<AndThenSubscription>(*this, std::move(action)));
}

Subscription Subscription::JoinEnum(std::vector<Subscription> others) const {
    // Goes in front so that this one ends first.
    others.insert(others.begin(), *this);
    return JoinSubscriptions(std::move(others));
}

Subscription JoinSubscriptions(std::vector<Subscription> subscriptions) {
    // An empty subscription has a null identity, which `ReusableState::track` skips.
    if (subscriptions.empty()) {
        return Subscription::Empty();
    }
    return Subscription(std::make_shared<JoinedSubscription>(std::move(subscriptions)));
}

void Disposable::Dispose() const {
    if (const auto target = _target) {
        target->Dispose();
    }
}

} // namespace dv
