#pragma once

#include "core/reactive/subscription.h"

#include <source_location>

namespace dv {

namespace detail {

class TrackerState : public IDisposable {
public:
    virtual void track(Disposable disposable) = 0;
    virtual void untrack(const Disposable& disposable) = 0;
    virtual std::vector<Disposable> tracked() const = 0;
    virtual int count() const = 0;
};

} // namespace detail

/// A lifetime: it owns subscriptions and other disposables until whoever made it disposes it.
///
///     hunger.Subscribe(tracker, [this](int level) { showHunger(level); });
///     tracker.Track([bubble] { hide(bubble); });
///
/// Copies are the same tracker. This view can only add to it; `IDisposableTracker` can also end it.
class ITracker {
public:
    /// No tracker yet, for a field that is set later. Using it throws.
    ITracker() = default;
    explicit ITracker(std::shared_ptr<detail::TrackerState> state) : _state(std::move(state)) {}

    /// Tracking the same thing again changes nothing.
    void Track(Disposable disposable) const;

    /// Runs `action` once, when the tracker is disposed.
    template <std::invocable F>
    void Track(F action) const {
        Track(Disposable(std::move(action)));
    }

    /// Forgets it without disposing it.
    void Untrack(const Disposable& disposable) const;

    int trackedCount() const;
    /// In the order in which they would be disposed.
    std::vector<Disposable> trackedDisposables() const;

    bool operator==(const ITracker&) const = default;

    /// For the code that implements subscriptions.
    std::shared_ptr<detail::TrackerState> state() const;

private:
    std::shared_ptr<detail::TrackerState> _state;
};

/// A tracker as its owner sees it. It is itself a disposable, so one tracker can own another.
class IDisposableTracker : public ITracker {
public:
    using ITracker::ITracker;

    /// Disposes everything in the order of tracking, where a later entry fills the most recent gap. A failure is logged
    /// and the rest go on.
    void Dispose() const;

    operator Disposable() const;
};

/// The ordinary tracker. It is empty and usable again after each `Dispose`.
///
/// Dropping the last copy while it still holds something disposes nothing: it logs an error that names `caller`.
class DisposableTracker : public IDisposableTracker {
public:
    DisposableTracker(const std::source_location& caller = std::source_location::current());

    void SetCallerInfo(const std::source_location& caller) const;
};

/// A tracker for a life that does not start again: what is tracked after its `Dispose` is disposed at once.
class DisposableOneUseTracker : public IDisposableTracker {
public:
    /// Whether tracking or untracking after the end is logged as an error.
    enum class LateUse { Error, Expected };

    DisposableOneUseTracker(const std::source_location& caller = std::source_location::current());
    explicit DisposableOneUseTracker(LateUse lateUse,
                                     const std::source_location& caller = std::source_location::current());
};

/// The tracker that keeps nothing. The subscriber must keep the subscription itself: one that is dropped stops working
/// and is reported as an error.
class NoOpDisposableTracker : public IDisposableTracker {
public:
    static const NoOpDisposableTracker& instance();

private:
    NoOpDisposableTracker();
};

} // namespace dv
