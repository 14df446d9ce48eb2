#pragma once

#include "core/reactive/boxed_value.h"
#include "core/reactive/tracker.h"

namespace dv::detail {

class ObservableNode;
struct ObservableSubscription;

/// What a derived observable hands to the function that connects it to its sources.
struct Connection {
    std::weak_ptr<ObservableNode> target;
    /// Disposed when the last subscriber leaves, which can happen before the function has returned.
    ITracker tracker;
};

/// What a subscriber that wants its own subscription is called with.
struct Delivery {
    const void* value;
    Subscription subscription;
};

enum class SubscribeMode {
    /// The subscriber takes the value, starting with the current one if there is such a thing.
    Plain,
    /// The subscriber takes the value, starting with the next one.
    WithoutEmit,
    /// As `Plain`, but the subscriber takes a `Delivery`, and so keeps its own subscription alive.
    WithHandle,
    /// As `WithoutEmit`, with a `Delivery`.
    WithHandleWithoutEmit,
};

/// The untyped state behind every observable: its subscribers, the pass that notifies them, and the connection of a
/// derived observable to its sources.
///
/// Ownership runs one way, so nothing leaks: tracker, subscription, derived node, the node's connection, its sources. A
/// source knows a derived node, and a subscriber's record knows its subscription, only weakly.
class ObservableNode : public std::enable_shared_from_this<ObservableNode> {
public:
    /// `connect` takes a `Connection`; without one, the observable has no source.
    static std::shared_ptr<ObservableNode> make(const ValueOps& type, Callback connect = {});

    ObservableNode(const ValueOps& type, Callback connect);
    virtual ~ObservableNode();

    Subscription subscribe(const ITracker& tracker, Callback onEvent, SubscribeMode mode);

    /// Delivers the value, or queues a copy while a pass runs. The value must not change during the call.
    void submit(const void* value);

    /// Leaves out those who joined in the running pass.
    int subscriberCount() const { return _activeCount; }
    bool hasSource() const { return static_cast<bool>(_connect); }
    const ValueOps& type() const { return _type; }

protected:
    /// One that will never emit again keeps no subscribers.
    virtual bool isConstant() const { return false; }
    /// Runs before a subscriber is added.
    virtual void prepareForSubscriber() {}
    /// What a new subscriber is given at once; null for nothing.
    virtual const void* valueForNewSubscriber() { return nullptr; }
    /// Runs as a value's pass begins; false drops the value.
    virtual bool accept(const void*) { return true; }
    /// Whether values that were queued in one pass keep their order.
    virtual bool queueKeepsOrder() const { return false; }

private:
    class Handle;
    using Record = std::shared_ptr<ObservableSubscription>;

    void runPass(const void* value);
    void notify(const void* value, bool& brokenSubsDetected);
    void afterIteration(bool brokenSubsDetected);
    BoxedValue takePending();
    void unsubscribe(ObservableSubscription& record);
    void connect();
    void disconnectIfUnused();

    const ValueOps& _type;
    Callback _connect;
    Option<DisposableOneUseTracker> _connection;
    std::vector<Record> _subscriptions;
    std::vector<BoxedValue> _pendingSubmits;
    int _activeCount = 0;
    bool _iterating = false;
    bool _membersChangedInPass = false;
};

/// Submits to a derived observable, unless it is gone.
void submitTo(const std::weak_ptr<ObservableNode>& target, const void* value);

} // namespace dv::detail
