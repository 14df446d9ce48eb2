#include "core/reactive/observable_node.h"

#include "core/log/log.h"
#include "core/reactive/observable.h"

#include <algorithm>

namespace dv {

std::function<void(const std::string&)> onObservableError;

} // namespace dv

namespace dv::detail {

/// What an observable keeps for each subscriber.
struct ObservableSubscription {
    void deliver(const void* value) const {
        if (!wantsHandle) {
            onEvent(value);
            return;
        }
        const Delivery delivery{value, ownHandle};
        onEvent(&delivery);
    }

    Callback onEvent;
    std::weak_ptr<SubscriptionState> handle;
    /// Set only for a subscriber that is given its handle.
    Subscription ownHandle;
    bool wantsHandle = false;
    /// False while it waits for the end of the pass in which it joined, and after it has left.
    bool active = false;
    bool haveUnsubscribed = false;
    /// Whether a pass has reached it, which can happen while it joins and so before it is given the current value.
    bool heard = false;
};

namespace {

void reportLostHandle() {
    const std::string message =
        "Active subscription was garbage collected! You should always properly track your subscriptions. ";
    Log::Error(message);
    if (onObservableError) {
        onObservableError(message);
    }
}

/// Whether the subscriber dropped its handle without unsubscribing. Each sighting is reported.
bool checkBroken(const ObservableSubscription& record) {
    if (record.haveUnsubscribed || !record.handle.expired()) {
        return false;
    }
    reportLostHandle();
    return true;
}

} // namespace

class ObservableNode::Handle final : public SubscriptionState, public std::enable_shared_from_this<Handle> {
public:
    Handle(const std::shared_ptr<ObservableNode>& node, const Record& record, const ITracker& tracker)
        : _node(node), _derivedNode(node->hasSource() ? node : nullptr), _record(record), _tracker(tracker.state()) {}

    bool isSubscribed() const override { return _subscribed; }

    bool unsubscribe() override {
        if (!std::exchange(_subscribed, false)) {
            return false;
        }
        const Disposable self(shared_from_this());
        const auto node = _node.lock();
        _derivedNode.reset();
        if (const Record record = _record.lock(); record && node) {
            node->unsubscribe(*record);
        }
        if (const auto tracker = _tracker.lock()) {
            tracker->untrack(self);
        }
        return true;
    }

private:
    std::weak_ptr<ObservableNode> _node;
    /// A derived observable is usually a temporary that only its subscribers keep. Any other has an owner who pushes
    /// into it, and nothing more to deliver once that owner lets go.
    std::shared_ptr<ObservableNode> _derivedNode;
    std::weak_ptr<ObservableSubscription> _record;
    std::weak_ptr<TrackerState> _tracker;
    bool _subscribed = true;
};

std::shared_ptr<ObservableNode> ObservableNode::make(const ValueOps& type, Callback connect) {
    return std::make_shared<ObservableNode>(type, std::move(connect));
}

ObservableNode::ObservableNode(const ValueOps& type, Callback connect) : _type(type), _connect(std::move(connect)) {}

ObservableNode::~ObservableNode() {
    // Subscribers keep a derived node alive, so one that dies connected has lost their handles.
    if (_connection) {
        reportLostHandle();
        _connection->Dispose();
    }
}

Subscription ObservableNode::subscribe(const ITracker& tracker, Callback onEvent, SubscribeMode mode) {
    const auto self = shared_from_this();
    const bool emit = mode == SubscribeMode::Plain || mode == SubscribeMode::WithHandle;
    const auto record = std::make_shared<ObservableSubscription>();
    record->onEvent = std::move(onEvent);
    record->wantsHandle = mode == SubscribeMode::WithHandle || mode == SubscribeMode::WithHandleWithoutEmit;
    if (isConstant()) {
        if (emit) {
            record->deliver(valueForNewSubscriber());
        }
        return Subscription::Empty();
    }

    prepareForSubscriber();
    const auto handle = std::make_shared<Handle>(self, record, tracker);
    const Subscription subscription(handle);
    record->handle = handle;
    if (record->wantsHandle) {
        record->ownHandle = subscription;
    }
    if (_iterating) {
        _membersChangedInPass = true;
    } else {
        record->active = true;
        ++_activeCount;
    }
    _subscriptions.push_back(record);

    // The subscriber can be gone after either step: its tracker may have ended, or the source may have pushed.
    tracker.Track(subscription);
    if (!record->haveUnsubscribed && hasSource() && !_connection) {
        connect();
    }
    // A source that gives its own current value on connecting, as a reactive value does, makes the connection deliver a
    // change of this value to the newcomer already, and the value it then holds is the one it was just told of. Telling
    // it once more would repeat a value that did not change.
    const bool toldWhileConnecting = record->heard;
    if (const void* current =
            emit && !record->haveUnsubscribed && !toldWhileConnecting ? valueForNewSubscriber() : nullptr) {
        record->deliver(BoxedValue(_type, current).get());
    }
    return subscription;
}

void ObservableNode::submit(const void* value) {
    if (_iterating) {
        _pendingSubmits.emplace_back(_type, value);
        return;
    }
    const auto self = shared_from_this();
    std::exception_ptr failure;
    BoxedValue queued;
    while (value) {
        try {
            runPass(value);
        } catch (...) {
            failure = std::current_exception();
        }
        queued = takePending();
        value = queued.get();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ObservableNode::runPass(const void* value) {
    bool brokenSubsDetected = false;
    _iterating = true;
    try {
        if (accept(value)) {
            notify(value, brokenSubsDetected);
        }
    } catch (...) {
        afterIteration(false);
        throw;
    }
    afterIteration(brokenSubsDetected);
}

void ObservableNode::notify(const void* value, bool& brokenSubsDetected) {
    // By index, because the list grows when somebody joins. Nothing is removed from it during a pass.
    for (std::size_t index = 0; index < _subscriptions.size(); ++index) {
        ObservableSubscription& record = *_subscriptions[index];
        if (!record.active) {
            continue;
        }
        if (checkBroken(record)) {
            brokenSubsDetected = true;
            continue;
        }
        record.heard = true;
        try {
            record.deliver(value);
        } catch (...) {
            unsubscribe(record);
            const std::exception_ptr exception = std::current_exception();
            Log::Exception(exception, "message",
                           format("Exception on event, unsubscribing! {}\n\n", messageOf(exception)));
        }
    }
}

void ObservableNode::afterIteration(bool brokenSubsDetected) {
    _iterating = false;
    if (!std::exchange(_membersChangedInPass, false) && !brokenSubsDetected) {
        return;
    }

    // Freeing a subscriber can run any destructor, so those who left are held until the node is consistent again.
    const std::vector<Record> before = _subscriptions;
    std::erase_if(_subscriptions,
                  [](const Record& record) { return record->haveUnsubscribed || record->handle.expired(); });
    for (const Record& record : _subscriptions) {
        record->active = true;
    }
    _activeCount = static_cast<int>(_subscriptions.size());
    for (const Record& record : before) {
        checkBroken(*record);
    }
    disconnectIfUnused();
}

BoxedValue ObservableNode::takePending() {
    if (_pendingSubmits.empty()) {
        return {};
    }
    BoxedValue next = std::move(_pendingSubmits.front());
    if (queueKeepsOrder()) {
        _pendingSubmits.erase(_pendingSubmits.begin());
    } else {
        _pendingSubmits.front() = std::move(_pendingSubmits.back());
        _pendingSubmits.pop_back();
    }
    return next;
}

void ObservableNode::unsubscribe(ObservableSubscription& record) {
    if (std::exchange(record.haveUnsubscribed, true)) {
        return;
    }
    if (std::exchange(record.active, false)) {
        --_activeCount;
    }
    if (_iterating) {
        _membersChangedInPass = true;
        return;
    }
    std::erase_if(_subscriptions, [&](const Record& other) { return other.get() == &record; });
    disconnectIfUnused();
}

void ObservableNode::connect() {
    const DisposableOneUseTracker tracker(DisposableOneUseTracker::LateUse::Expected);
    _connection = tracker;
    const Connection connection{weak_from_this(), tracker};
    try {
        _connect(&connection);
    } catch (...) {
        if (_connection && *_connection == tracker) {
            _connection.reset();
        }
        tracker.Dispose();
        throw;
    }
}

void ObservableNode::disconnectIfUnused() {
    if (_connection && _subscriptions.empty()) {
        std::exchange(_connection, None)->Dispose();
    }
}

void submitTo(const std::weak_ptr<ObservableNode>& target, const void* value) {
    if (const auto node = target.lock()) {
        node->submit(value);
    }
}

} // namespace dv::detail
