#pragma once

#include "core/reactive/subject.h"
#include "engine/collision/trigger_listener.h"
#include "engine/scene/component.h"
#include "game/forward.h"

namespace dv::engine {
class Body;
}

namespace dv::game {

/// Another object has begun or ceased to touch a collider.
struct TriggerEventData {
    bool triggerEnter = false;
    Handle<InteractableObjectBaseInit> otherObject;
    Handle<TriggerForwarder> otherForwarder;

    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(triggerEnter, otherObject, otherForwarder); }
    bool operator==(const TriggerEventData&) const = default;
};

/// Sits beside every collider through which an object is touched or meets others. It knows that object, and turns the
/// collider's contacts into events, which strictly alternate between enter and exit for each other collider.
/// Contacts that come before `PostLoad` are held back until then.
class TriggerForwarder final : public Component, public TriggerListener {
public:
    using EventData = TriggerEventData;

    /// Claims it, enables its collider, and puts that to rest on the layer without interactions. A collider on the
    /// surface layer stays there.
    void Init(InteractableObjectBaseInit& parentObject, bool forceNewParent);
    /// The first owner stays, unless the new one forces it out, which ends what is on the parent tracker.
    void SetParent(InteractableObjectBaseInit& parentObject, bool forceNewParent);
    /// Empty until it is claimed.
    const Handle<InteractableObjectBaseInit>& parentObject() const { return _parentObject; }
    void setParentObject(Handle<InteractableObjectBaseInit> parentObject);

    /// For the owner's subscriptions. The first call makes it a child of `tracker`.
    ITracker GetParentObjectTracker(const ITracker& tracker);
    /// Claims it, and gives its events; or events that never come, if another object keeps it.
    Observable<EventData> GetTriggerObservableAndInitReInitParentIfNeeded(InteractableObjectBaseInit& parentObject,
                                                                          bool forceNewParent, const ITracker& tracker);
    /// The owner has subscribed.
    void PostLoad();

    /// Empty when there is none.
    const Handle<Collider>& cachedCollider() const;
    int layer() const { return _cachedLayer; }
    void setLayer(int layer);
    void SetRigidBodySimulated(bool simulated);
    bool isRigidBodySimulated() const { return _rbWasSimulated; }

    void onTriggerEnter(Collider& other) override { onContact(true, other); }
    void onTriggerExit(Collider& other) override { onContact(false, other); }

private:
    struct EarlyContact {
        bool entered;
        Handle<TriggerForwarder> other;
    };

    void onExpire() override;
    void onContact(bool entered, Collider& other);
    void report(bool entered, TriggerForwarder& other);
    /// Its layer or its place in the physics has changed, or its owner: the owner must not take it to be where it was.
    void tellOwnerOfMove() const;

    Subject2<EventData> _onTrigger;
    /// The other colliders in contact, each with its object as it was when the contact began, in order. A sorted list
    /// rather than a tree, since a dragged person meets a thousand colliders at once, and a tree would take a node from
    /// the heap for each of them on both sides; a list keeps its room once the contacts are over.
    std::vector<std::pair<Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>>> _duplicatesCheck;
    std::vector<EarlyContact> _preInitializeTriggerCache;
    Handle<InteractableObjectBaseInit> _parentObject;
    Option<DisposableTracker> _parentObjectTracker;
    mutable Option<Handle<Collider>> _cachedCollider;
    Handle<Body> _rigidBody;
    int _cachedLayer = 0;
    bool _rbWasSimulated = true;
    bool _postLoadCalled = false;
};

} // namespace dv::game
