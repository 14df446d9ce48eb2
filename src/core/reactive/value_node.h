#pragma once

#include "core/reactive/equality.h"
#include "core/reactive/observable_node.h"

#include <span>

namespace dv {

/// Counts the changes of a reactive value, so that a derived value can tell cheaply whether its sources moved.
struct RxVersion {
    std::uint64_t version = 0;

    RxVersion next() const { return {version + 1}; }
    RxVersion& operator++() { return *this = next(); }
    bool operator==(const RxVersion&) const = default;

    std::string AsString() const { return std::to_string(version); }
    std::string ToString() const { return "RxVersion(" + AsString() + ")"; }
};

/// Stores `newValue` unless `comparer(oldValue, newValue)` finds it equal; true when it was stored.
template <class Comparer, class A>
bool CompareAndSet(Comparer& comparer, A& oldValue, const A& newValue) {
    if (comparer(std::as_const(oldValue), newValue)) {
        return false;
    }
    oldValue = newValue;
    return true;
}

namespace detail {

/// The argument of the callback that compares and sets a value of its type.
struct Assignment {
    void* stored;
    const void* next;
    bool& changed;
};

/// A starting value with what is needed to replace it.
struct ValueSeed {
    const ValueOps& type;
    const void* initial;
    /// Takes an `Assignment`.
    Callback compareAndSet;
};

template <class A, class Comparer = DefaultEquality>
Callback assignerOf(Comparer comparer = {}) {
    return Callback::of<Assignment>([comparer = std::move(comparer)](const Assignment& assignment) mutable {
        assignment.changed =
            dv::CompareAndSet(comparer, *static_cast<A*>(assignment.stored), *static_cast<const A*>(assignment.next));
    });
}

template <class A, class Comparer = DefaultEquality>
ValueSeed seedOf(const A& initial, Comparer comparer = {}) {
    return {VALUE_OPS<A>, std::addressof(initial), assignerOf<A>(std::move(comparer))};
}

class ValueNode;
using ValueNodePtr = std::shared_ptr<ValueNode>;

/// Asks for a derived value to be worked out and handed to `give`.
struct ValueRequest {
    /// What source number `source` has just delivered; null on a read.
    const void* delivered = nullptr;
    std::size_t source = 0;
    ValueNode* target = nullptr;

    void give(const void* result) const;
};

/// Asks for the inner value that a switching operator follows while its source holds `outer`.
struct InnerRequest {
    const void* outer;
    ValueNodePtr& inner;
};

/// The untyped state behind every reactive value.
class ValueNode final : public ObservableNode {
public:
    enum class Kind { Constant, Settable, Derived };

    static ValueNodePtr constant(const ValueOps& type, const void* value);
    static ValueNodePtr settable(ValueSeed seed);
    /// `recompute` takes a `ValueRequest` on each read without subscribers, and may leave it unanswered.
    static ValueNodePtr derived(ValueSeed seed, Callback recompute, Callback connect);
    /// A function of other values. `compute` takes a `ValueRequest`, once per change of a source while the result has
    /// subscribers, and otherwise on a read after any source moved past `lastSeen`.
    static ValueNodePtr combined(ValueSeed seed, std::vector<ValueNodePtr> sources, std::vector<RxVersion> lastSeen,
                                 Callback compute);
    /// Follows the value that `select`, which takes an `InnerRequest`, picks for the current value of `outer`.
    /// `compareAndSet` is that of a seed.
    static ValueNodePtr switching(ValueNodePtr outer, Callback select, Callback compareAndSet);

    ValueNode(Kind kind, ValueSeed seed, Callback recompute, Callback connect);

    /// Reading either brings a derived value without subscribers up to date.
    const void* value();
    RxVersion version();

    /// For a settable value: stores, counts and delivers a real change.
    void set(const void* value);
    /// Stores and counts a real change without delivering it.
    bool store(const void* value);

    /// The text form around the text of `lastKnownValue()`.
    std::string describe(const std::string& valueText) const;
    const void* lastKnownValue() const { return _value.get(); }

private:
    bool isConstant() const override { return _kind == Kind::Constant; }
    // Also for one who is not told at once: the connection listens only for later changes, so a value that were not
    // brought up to date first would hold what it had before its sources last changed until they changed again.
    void prepareForSubscriber() override { pull(); }
    const void* valueForNewSubscriber() override { return value(); }
    bool accept(const void* value) override { return _kind != Kind::Derived || store(value); }
    // Changes made during a pass reach the subscribers in the order they were made, so that the last they hear of is
    // the value now held; taken from the back, three or more would end on an older one.
    bool queueKeepsOrder() const override { return true; }

    void pull();

    Kind _kind;
    BoxedValue _value;
    RxVersion _version;
    Callback _compareAndSet;
    Callback _recompute;
};

/// The current version of each, read in order.
std::vector<RxVersion> GetLastSeenVersions(std::span<const ValueNodePtr> sources);

/// Brings every entry of `lastSeen` up to date; true when any had moved.
bool CheckForAnyVersionChange(std::span<const ValueNodePtr> sources, std::span<RxVersion> lastSeen);

} // namespace detail

} // namespace dv
