/*
 * Keeps reactive values current in two ways. While a derived value has no subscribers, a read
 * pulls: its recompute callback compares the sources' versions with those last seen and works out
 * a new result only if one moved. While it has subscribers, listeners on the sources push each
 * change instead. Both ways share one state object and record versions in it, so neither repeats
 * what the other has handled.
 */
#include "core/reactive/value_node.h"

#include "core/reactive/observable.h"

namespace dv::detail {

namespace {

/// Subscribes a function of the untyped value, without the first call.
template <class F>
void listen(ValueNode& source, const ITracker& tracker, F onValue) {
    // A callback only reinterprets its argument, so the address of this one-byte view is the value's own.
    auto onEvent = [onValue = std::move(onValue)](const std::byte& value) mutable { onValue(&value); };
    source.subscribe(tracker, Callback::of<std::byte>(std::move(onEvent)), SubscribeMode::WithoutEmit);
}

// Records the version in the same step as comparing it, so a second call without a change in
// between gives false. Reading the version may itself recompute a derived source.
bool noteVersion(ValueNode& source, RxVersion& lastSeen) {
    const RxVersion current = source.version();
    return std::exchange(lastSeen, current) != current;
}

/// The state of a value that is a function of others.
struct Combination {
    std::vector<ValueNodePtr> sources;
    std::vector<RxVersion> lastSeen;
    Callback compute;
};

// The listeners share the state but hold the target weakly, so a subscription to a source does not
// keep the combined value alive.
void connectCombination(const std::shared_ptr<Combination>& state, const Connection& connection) {
    for (std::size_t index = 0; index < state->sources.size(); ++index) {
        listen(*state->sources[index], connection.tracker, [state, index, weak = connection.target](const void* value) {
            const auto target = weak.lock();
            if (!target) {
                return;
            }
            // Without this, the first read after the last subscriber has gone would compute again
            // for a change already delivered.
            state->lastSeen[index] = state->sources[index]->version();
            const ValueRequest request{value, index, static_cast<ValueNode*>(target.get())};
            state->compute(&request);
        });
    }
}

/// The state of a value that follows whichever inner value its source selects.
class Switch : public std::enable_shared_from_this<Switch> {
public:
    // `_select` must fill `_inner` here, since its version is read straight afterwards.
    Switch(ValueNodePtr outer, Callback select) : _outer(std::move(outer)), _select(std::move(select)) {
        selectForCurrent();
        _lastSeenOuter = _outer->version();
    }

    ValueNode& inner() const { return *_inner; }

    // The outer value is checked first, because a change there replaces the inner one and makes
    // the old one's version meaningless. If neither moved, the request stays unanswered and the
    // target keeps its stored value.
    void recompute(const ValueRequest& request) {
        if (noteVersion(*_outer, _lastSeenOuter)) {
            selectForCurrent();
        } else if (!noteVersion(*_inner, _lastSeenInner)) {
            return;
        }
        request.give(_inner->value());
    }

    // The inner value is listened to through a tracker from `link`, the outer through the
    // connection's own, so a switch renews the first and leaves the second alone.
    // `shared_from_this` requires that a shared pointer already owns this object.
    void connect(const Connection& connection) {
        InnerConnection link(connection.tracker);
        listenToInner(link.renew(), connection.target);
        listen(*_outer, connection.tracker,
               [self = shared_from_this(), link, target = connection.target](const void* outer) mutable {
                   self->switchTo(outer, link.renew(), target);
               });
    }

private:
    void selectForCurrent() { select(BoxedValue(_outer->type(), _outer->value()).get()); }

    // The request refers to `_inner` itself, so the callback replaces the member and the version
    // read next is the new value's.
    void select(const void* outer) {
        const InnerRequest request{outer, _inner};
        _select(&request);
        _lastSeenInner = _inner->version();
    }

    void switchTo(const void* outer, const ITracker& link, const std::weak_ptr<ObservableNode>& target) {
        _lastSeenOuter = _outer->version();
        select(outer);
        submitInner(target);
        listenToInner(link, target);
        // A subscriber may have changed the new inner value on hearing of it, while nothing was listening yet.
        if (noteVersion(*_inner, _lastSeenInner)) {
            submitInner(target);
        }
    }

    // Delivers from a box that lasts for the whole call, as a subscriber may change the inner
    // value meanwhile.
    void submitInner(const std::weak_ptr<ObservableNode>& target) {
        submitTo(target, BoxedValue(_inner->type(), _inner->value()).get());
    }

    void listenToInner(const ITracker& link, const std::weak_ptr<ObservableNode>& target) {
        listen(*_inner, link, [self = shared_from_this(), target](const void* value) {
            self->_lastSeenInner = self->_inner->version();
            submitTo(target, value);
        });
    }

    ValueNodePtr _outer;
    Callback _select;
    ValueNodePtr _inner;
    RxVersion _lastSeenOuter;
    // Belongs to the `_inner` now held, so select() replaces both: two nodes may stand at the same
    // version with different values.
    RxVersion _lastSeenInner;
};

} // namespace

// Only a source's delivery is submitted. A read gets here only without subscribers, so storing is
// enough.
void ValueRequest::give(const void* result) const {
    if (delivered) {
        target->submit(result);
    } else {
        target->store(result);
    }
}

ValueNodePtr ValueNode::constant(const ValueOps& type, const void* value) {
    return std::make_shared<ValueNode>(Kind::Constant, ValueSeed{type, value, {}}, Callback(), Callback());
}

ValueNodePtr ValueNode::settable(ValueSeed seed) {
    return std::make_shared<ValueNode>(Kind::Settable, std::move(seed), Callback(), Callback());
}

ValueNodePtr ValueNode::derived(ValueSeed seed, Callback recompute, Callback connect) {
    return std::make_shared<ValueNode>(Kind::Derived, std::move(seed), std::move(recompute), std::move(connect));
}

// `lastSeen` needs one entry per source, and must not be newer than the values behind the seed's
// initial result, or a read would miss that change.
ValueNodePtr ValueNode::combined(ValueSeed seed, std::vector<ValueNodePtr> sources, std::vector<RxVersion> lastSeen,
                                 Callback compute) {
    const auto state = std::make_shared<Combination>(std::move(sources), std::move(lastSeen), std::move(compute));
    return derived(std::move(seed), Callback::of<ValueRequest>([state](const ValueRequest& request) {
                       if (CheckForAnyVersionChange(state->sources, state->lastSeen)) {
                           state->compute(&request);
                       }
                   }),
                   Callback::of<Connection>([state](const Connection& link) { connectCombination(state, link); }));
}

ValueNodePtr ValueNode::switching(ValueNodePtr outer, Callback select, Callback compareAndSet) {
    const auto state = std::make_shared<Switch>(std::move(outer), std::move(select));
    // The state has to exist first, because its constructor selects the inner value that supplies
    // the type and the initial value.
    return derived({state->inner().type(), state->inner().value(), std::move(compareAndSet)},
                   Callback::of<ValueRequest>([state](const ValueRequest& request) { state->recompute(request); }),
                   Callback::of<Connection>([state](const Connection& connection) { state->connect(connection); }));
}

ValueNode::ValueNode(Kind kind, ValueSeed seed, Callback recompute, Callback connect)
    : ObservableNode(seed.type, std::move(connect)),
      _kind(kind),
      _value(seed.type, seed.initial),
      _compareAndSet(std::move(seed.compareAndSet)),
      _recompute(std::move(recompute)) {}

// The pointer leads into the node's own storage, which a later store() overwrites. Box the value
// before running callbacks that might change it.
const void* ValueNode::value() {
    pull();
    return _value.get();
}

RxVersion ValueNode::version() {
    pull();
    return _version;
}

// The value is already stored when subscribers hear of it. An equal value is neither counted nor
// delivered.
void ValueNode::set(const void* value) {
    if (store(value)) {
        submit(value);
    }
}

// The callback reports through the reference in `assignment`, so `changed` is read only after the
// call.
bool ValueNode::store(const void* value) {
    bool changed = false;
    const Assignment assignment{_value.get(), value, changed};
    _compareAndSet(&assignment);
    if (changed) {
        ++_version;
    }
    return changed;
}

// Does not pull, so a derived value without subscribers may show an outdated value and version.
std::string ValueNode::describe(const std::string& valueText) const {
    if (_kind == Kind::Constant) {
        return format("RxValStatic({})", valueText);
    }
    if (_kind == Kind::Settable) {
        return format("RxRef({} subs, version={}, value={})", subscriberCount(), _version, valueText);
    }
    return format("RxVal({} subs, version={}, last known value={})", subscriberCount(), _version, valueText);
}

// With subscribers the listeners keep the value current, and without a recompute callback there is
// nothing to work out. Otherwise the callback reads its sources' versions, which pull in turn, so
// a chain is refreshed from its far end.
void ValueNode::pull() {
    if (!_recompute || subscriberCount() > 0) {
        return;
    }
    const ValueRequest request{.target = this};
    _recompute(&request);
}

std::vector<RxVersion> GetLastSeenVersions(std::span<const ValueNodePtr> sources) {
    std::vector<RxVersion> versions;
    versions.reserve(sources.size());
    for (const ValueNodePtr& source : sources) {
        versions.push_back(source->version());
    }
    return versions;
}

bool CheckForAnyVersionChange(std::span<const ValueNodePtr> sources, std::span<RxVersion> lastSeen) {
    if (sources.size() != lastSeen.size()) {
        throw std::invalid_argument(format("{} != {}, they should be identical!", sources.size(), lastSeen.size()));
    }
    bool changed = false;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        // `|=` does not stop at the first change. With 1 and 4 last seen and the sources at 2 and
        // 5, one call records both; stopping early would cause a needless recompute on the next
        // read.
        changed |= noteVersion(*sources[index], lastSeen[index]);
    }
    return changed;
}

} // namespace dv::detail
