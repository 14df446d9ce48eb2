/*
 * Implements the trackers as thin handles over a shared state, so copies act on one list. The
 * reusable state stores disposables in slots, finds them by identity and empties itself on
 * disposal. The one-use state wraps a reusable one and adds a flag that turns later tracking into
 * immediate disposal, while the no-op state keeps nothing. Disposal walks the slots in place, so
 * tracking and untracking must leave them alone until it finishes.
 */
#include "core/reactive/tracker.h"

#include "core/log/log.h"

#include <unordered_map>

namespace dv {

namespace {

std::string describe(const Disposable& disposable) {
    // `IDisposable` is polymorphic, so `typeid` on the object yields the concrete type rather than
    // the interface.
    const IDisposable* target = disposable.identity();
    return target ? shortTypeName(typeid(*target)) : "EmptyDisposable";
}

class ReusableState final : public detail::TrackerState {
public:
    explicit ReusableState(const std::source_location& caller) : _caller(caller) {}

    ~ReusableState() override {
        if (count() > 0) {
            Log::Error("DisposableTracker had not disposed things upon finalization (when it was collected by the "
                       "garbage collector). This should never be the case, as you should always dispose of the tracker "
                       "before losing a reference.  Called from: " +
                       callerText());
        }
    }

    void setCaller(const std::source_location& caller) { _caller = caller; }

    void track(Disposable disposable) override {
        if (!disposable.identity()) {
            return;
        }
        // Adding to `_slots` now could reallocate it under the loop in `Dispose`, so the newcomer
        // is ended here instead of stored.
        if (_currentlyDisposing) {
            Log::Error(
                format("Tried to track {} while disposing, auto-disposing the disposable!", describe(disposable)));
            disposable.Dispose();
            return;
        }
        // The newest gap is reused first: after tracking A, B and C and untracking B, a new D
        // takes slot 1, and disposal runs A, D, C.
        const std::size_t slot = _freeSlots.empty() ? _slots.size() : _freeSlots.back();
        // A duplicate leaves here before the free slot is popped, so the gap stays available.
        if (!_slotOf.try_emplace(disposable.identity(), slot).second) {
            return;
        }
        if (_freeSlots.empty()) {
            _slots.push_back(std::move(disposable));
        } else {
            _freeSlots.pop_back();
            _slots[slot] = std::move(disposable);
        }
    }

    void untrack(const Disposable& disposable) override {
        // The loop in `Dispose` is reading the slots, and `finishDisposing` drops them all anyway.
        if (_currentlyDisposing) {
            return;
        }
        const auto found = _slotOf.find(disposable.identity());
        if (found == _slotOf.end()) {
            return;
        }
        // Holds what may be the last reference until the function returns, so a destructor that
        // calls back into the tracker finds the slot, the gap list and the map already in
        // agreement.
        const Disposable released = std::exchange(_slots[found->second], {});
        _freeSlots.push_back(found->second);
        _slotOf.erase(found);
    }

    std::vector<Disposable> tracked() const override {
        std::vector<Disposable> entries = _slots;
        // Untracked entries leave empty disposables behind, which callers should not see.
        std::erase(entries, Disposable());
        return entries;
    }

    // Counts the map because `_slots` includes gaps: three tracked and one untracked leave three
    // slots but a count of 2.
    int count() const override { return static_cast<int>(_slotOf.size()); }

    void Dispose() override {
        // A nested call is logged and ignored, and the outer loop carries on with the remaining
        // entries.
        if (_currentlyDisposing) {
            Log::Exception(std::make_exception_ptr(
                std::logic_error("Dispose() invoked while inside of Dispose(), for dv::DisposableTracker, this will "
                                 "lead to endless-loop and a stack overflow!")));
            return;
        }
        _currentlyDisposing = true;
        try {
            // Gaps are visited too, but disposing an empty disposable does nothing.
            for (const Disposable& entry : _slots) {
                disposeLogging(entry);
            }
        } catch (...) {
            // Reached when reporting a failure itself throws. The flag must still be lowered, or
            // the tracker would refuse new entries from then on.
            finishDisposing();
            throw;
        }
        finishDisposing();
    }

private:
    std::string callerText() const {
        return format("{}:{} in {}", _caller.file_name(), _caller.line(), _caller.function_name());
    }

    void disposeLogging(const Disposable& entry) const {
        try {
            entry.Dispose();
        } catch (...) {
            Log::Error(format(
                "Disposing of a tracker which failed with an exception! See next exception in log! source={}\n\n{}",
                callerText(), messageOf(std::current_exception())));
            Log::Exception(std::current_exception());
        }
    }

    // `released` is destroyed at the closing brace, after the flag is lowered, so a destructor
    // that tracks something here starts the new, empty list.
    void finishDisposing() {
        // Freeing an entry can run any destructor, so the tracker is made consistent first.
        const std::vector<Disposable> released = std::exchange(_slots, {});
        _freeSlots.clear();
        _slotOf.clear();
        _currentlyDisposing = false;
    }

    std::vector<Disposable> _slots;
    // Indices of the gaps in `_slots`. Between calls, the gaps and the map entries together
    // account for each slot once.
    std::vector<std::size_t> _freeSlots;
    // Keys are raw addresses, which cannot be reused by another object while the slot still owns
    // the target.
    std::unordered_map<const IDisposable*, std::size_t> _slotOf;
    std::source_location _caller;
    bool _currentlyDisposing = false;
};

// Passes everything to `_inner` until the end, then keeps nothing more.
class OneUseState final : public detail::TrackerState {
public:
    OneUseState(DisposableOneUseTracker::LateUse lateUse, const std::source_location& caller)
        : _inner(caller), _lateUseIsError(lateUse == DisposableOneUseTracker::LateUse::Error) {}

    void track(Disposable disposable) override {
        if (!_disposed) {
            _inner.track(std::move(disposable));
            return;
        }
        reportLateUse("track", disposable);
        disposable.Dispose();
    }

    // After the end there is nothing left to remove, so a late call is at most reported.
    void untrack(const Disposable& disposable) override {
        if (_disposed) {
            reportLateUse("untrack", disposable);
        } else {
            _inner.untrack(disposable);
        }
    }

    std::vector<Disposable> tracked() const override { return _inner.tracked(); }
    int count() const override { return _inner.count(); }

    void Dispose() override {
        if (_disposed) {
            return;
        }
        // Where late use is expected, so is use from inside the disposal.
        _disposed = !_lateUseIsError;
        // With `Error` the flag is still down here, so tracking from inside the disposal reaches
        // `_inner`, which logs it and disposes the item. With `Expected` the flag is already up,
        // so the item is disposed without a log and a nested `Dispose` returns quietly.
        _inner.Dispose();
        _disposed = true;
    }

private:
    void reportLateUse(std::string_view verb, const Disposable& disposable) const {
        if (_lateUseIsError) {
            Log::Error(
                format("Trying to {} {} in DisposableOneUseTracker which has already been disposed, this is an error!",
                       verb, describe(disposable)));
        }
    }

    ReusableState _inner;
    bool _lateUseIsError;
    bool _disposed = false;
};

class NoOpState final : public detail::TrackerState {
public:
    void track(Disposable) override {}
    void untrack(const Disposable&) override {}
    std::vector<Disposable> tracked() const override { return {}; }
    int count() const override { return 0; }
    void Dispose() override {}
};

} // namespace

// The handle methods reach their state through here, so a default-constructed tracker throws
// instead of dereferencing null.
std::shared_ptr<detail::TrackerState> ITracker::state() const {
    if (!_state) {
        throw std::logic_error("A tracker was used before it was set.");
    }
    return _state;
}

void ITracker::Track(Disposable disposable) const {
    state()->track(std::move(disposable));
}

void ITracker::Untrack(const Disposable& disposable) const {
    state()->untrack(disposable);
}

int ITracker::trackedCount() const {
    return state()->count();
}

std::vector<Disposable> ITracker::trackedDisposables() const {
    return state()->tracked();
}

void IDisposableTracker::Dispose() const {
    state()->Dispose();
}

// The result shares the state, so a parent tracker keeps its child alive, and tracking two copies
// of one child stores it once.
IDisposableTracker::operator Disposable() const {
    return Disposable(state());
}

DisposableTracker::DisposableTracker(const std::source_location& caller)
    : IDisposableTracker(std::make_shared<ReusableState>(caller)) {}

void DisposableTracker::SetCallerInfo(const std::source_location& caller) const {
    // The constructor installs a `ReusableState`, so the cast holds; a reference cast would throw
    // on another kind of state.
    dynamic_cast<ReusableState&>(*state()).setCaller(caller);
}

DisposableOneUseTracker::DisposableOneUseTracker(const std::source_location& caller)
    : DisposableOneUseTracker(LateUse::Error, caller) {}

DisposableOneUseTracker::DisposableOneUseTracker(LateUse lateUse, const std::source_location& caller)
    : IDisposableTracker(std::make_shared<OneUseState>(lateUse, caller)) {}

NoOpDisposableTracker::NoOpDisposableTracker() : IDisposableTracker(std::make_shared<NoOpState>()) {}

const NoOpDisposableTracker& NoOpDisposableTracker::instance() {
    // Built on the first call and shared afterwards, so callers get equal trackers.
    static const NoOpDisposableTracker shared;
    return shared;
}

} // namespace dv
