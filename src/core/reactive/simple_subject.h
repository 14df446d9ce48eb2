#pragma once

#include "core/reactive/subject.h"

namespace dv {

/// The simpler kind of event source: no tracker, no queue, and no protection from a subscriber that throws.
/// Dropping a subscription leaves its subscriber in place. Prefer `Observable`.
template <class A>
class IRxObservable {
public:
    using Action = std::function<void(const A&)>;

    explicit IRxObservable(std::function<Subscription(Action)> subscribe) : _subscribe(std::move(subscribe)) {}

    template <class F>
    Subscription Subscribe(F action) const {
        return _subscribe([action = std::move(action)](const A& value) mutable { detail::callWith(action, value); });
    }

    /// `mapper` runs once for each subscriber and event.
    template <class F>
    auto Map(F mapper) const {
        using Mapped = IRxObservable<detail::ResultOf<F, A>>;
        return Mapped([source = *this, mapper = std::move(mapper)](typename Mapped::Action action) {
            return source.Subscribe([mapper, action](const A& value) { action(detail::callWith(mapper, value)); });
        });
    }

private:
    std::function<Subscription(Action)> _subscribe;
};

/// The simpler kind of subject. Copies are the same subject.
template <class A>
class Subject : public IRxObservable<A> {
public:
    Subject() : Subject(std::make_shared<List>()) {}

    /// Calls those who are subscribed now, even if they leave meanwhile. An exception stops it and reaches the caller.
    void Push(A value) const {
        for (const auto& action : List(*_subscriptions)) {
            (*action)(value);
        }
    }
    void Push() const
        requires std::same_as<A, Unit>
    {
        Push({});
    }

private:
    using Action = typename IRxObservable<A>::Action;
    using List = std::vector<std::shared_ptr<Action>>;

    explicit Subject(const std::shared_ptr<List>& list)
        : IRxObservable<A>([list](Action action) {
              list->push_back(std::make_shared<Action>(std::move(action)));
              return Subscription([weakList = std::weak_ptr(list), weakEntry = std::weak_ptr(list->back())] {
                  if (const auto remaining = weakList.lock()) {
                      std::erase(*remaining, weakEntry.lock());
                  }
              });
          }),
          _subscriptions(list) {}

    std::shared_ptr<List> _subscriptions;
};

/// Forwards the events of a simple observable until `tracker` is disposed.
template <class A>
Observable<A> ToRxObservable(const IRxObservable<A>& source, const ITracker& tracker) {
    const Subject2<A> subject;
    tracker.Track(source.Subscribe([subject](const A& value) { subject.Push(value); }));
    return subject;
}

} // namespace dv
