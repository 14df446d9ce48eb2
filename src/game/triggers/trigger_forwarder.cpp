/*
 * Passes collider contacts on to subscribers of the owning object. A contact enters through
 * onContact, which either reports it at once or queues it; PostLoad replays the queue, and report
 * drops repeats before pushing the event. The owner is set by Init, SetParent or the subscribing
 * call, and should subscribe before PostLoad so that the replayed contacts reach it. Changes of
 * owner, layer or simulation also notify the owner through tellOwnerOfMove.
 */
#include "game/triggers/trigger_forwarder.h"

#include "engine/collision/body.h"
#include "engine/collision/collider.h"
#include "game/objects/interactable_object.h"
#include "game/objects/layers.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

std::string TriggerEventData::ToString() const {
    return format("EventData(triggerEnter: {}, otherObject: {}, otherForwarder: {})", triggerEnter, otherObject,
                  otherForwarder);
}

// The body is fetched first because SetRigidBodySimulated uses it at the end. Without a collider,
// the layer and the simulation flag stay as they were.
void TriggerForwarder::Init(InteractableObjectBaseInit& parentObject, bool forceNewParent) {
    _rigidBody = sceneObject().component<Body>();
    SetParent(parentObject, forceNewParent);
    parentObject.collidersMovedElsewhere();
    if (!cachedCollider()) {
        return;
    }
    cachedCollider()->setEnabled(true);
    if (sceneObject().layer() == Layers::SURFACE) {
        _cachedLayer = Layers::SURFACE;
        return;
    }
    // Written directly rather than through setLayer, which would skip the scene object if the
    // cached layer already had this value.
    _cachedLayer = Layers::NO_INTERACTION;
    sceneObject().setLayer(_cachedLayer);
    SetRigidBodySimulated(false);
}

void TriggerForwarder::SetParent(InteractableObjectBaseInit& parentObject, bool forceNewParent) {
    if (!_parentObject.isEmpty() && _parentObject != &parentObject) {
        if (!forceNewParent) {
            return;
        }
        if (_parentObjectTracker) {
            _parentObjectTracker->Dispose();
        }
    }
    // Both owners work out afresh where it belongs.
    if (_parentObject != &parentObject) {
        tellOwnerOfMove();
        _parentObject = parentObject;
        tellOwnerOfMove();
    }
}

// Replaces the owner without the checks of SetParent, and leaves the parent tracker alone.
void TriggerForwarder::setParentObject(Handle<InteractableObjectBaseInit> parentObject) {
    tellOwnerOfMove();
    _parentObject = parentObject;
    tellOwnerOfMove();
}

// Does nothing while there is no owner, so it can be called before the first claim.
void TriggerForwarder::tellOwnerOfMove() const {
    if (InteractableObjectBaseInit* owner = _parentObject.get()) {
        owner->collidersMovedElsewhere();
    }
}

// Later calls return the tracker made by the first one and ignore their argument.
ITracker TriggerForwarder::GetParentObjectTracker(const ITracker& tracker) {
    if (!_parentObjectTracker) {
        tracker.Track(_parentObjectTracker.emplace(std::source_location::current()));
    }
    return *_parentObjectTracker;
}

Observable<TriggerEventData>
TriggerForwarder::GetTriggerObservableAndInitReInitParentIfNeeded(InteractableObjectBaseInit& parentObject,
                                                                  bool forceNewParent, const ITracker& tracker) {
    SetParent(parentObject, forceNewParent);
    GetParentObjectTracker(tracker);
    return _parentObject == &parentObject ? _onTrigger.AsObservable() : Observable<EventData>::Empty();
}

void TriggerForwarder::PostLoad() {
    // What the handlers cause is appended meanwhile, and so keeps its turn.
    _postLoadCalled = false;
    // Handlers may append to the queue during the loop, so it goes by index and reads the size
    // again on each pass.
    for (std::size_t i = 0; i < _preInitializeTriggerCache.size(); ++i) {
        // A copy, since an append may reallocate the vector and leave a reference dangling.
        const auto [entered, other] = _preInitializeTriggerCache[i];
        if (!other) {
            continue;
        }
        if (other->_parentObject.isEmpty()) {
            Log::Error(
                format("TriggerForwarder.PostLoad: otherTriggerParent is none. trigger={}, parentObject={}, other={}",
                       other->sceneObject().name(), _parentObject ? _parentObject->name() : "",
                       DebugPath(other->transform())),
                other);
        } else {
            report(entered, *other);
        }
    }
    _preInitializeTriggerCache.clear();
    _postLoadCalled = true;
}

// The lookup happens once; an empty result is remembered too.
const Handle<Collider>& TriggerForwarder::cachedCollider() const {
    if (!_cachedCollider) {
        _cachedCollider.emplace(sceneObject().component<Collider>());
    }
    return *_cachedCollider;
}

void TriggerForwarder::setLayer(int layer) {
    if (std::exchange(_cachedLayer, layer) != layer) {
        sceneObject().setLayer(layer);
        tellOwnerOfMove();
    }
}

void TriggerForwarder::SetRigidBodySimulated(bool simulated) {
    // A body that is switched off still answers touches, and is still met by what is dragged.
    if (std::exchange(_rbWasSimulated, simulated) == simulated) {
        return;
    }
    if (_rigidBody) {
        _rigidBody->setSimulated(simulated);
    }
    tellOwnerOfMove();
}

void TriggerForwarder::onExpire() {
    if (_parentObjectTracker) {
        _parentObjectTracker->Dispose();
    }
}

// A contact is also queued when the other forwarder has no owner yet, even after PostLoad; it then
// waits for the next PostLoad call.
void TriggerForwarder::onContact(bool entered, Collider& other) {
    auto* forwarder = other.sceneObject().component<TriggerForwarder>();
    if (!forwarder) {
        return;
    }
    if (_postLoadCalled && !forwarder->_parentObject.isEmpty()) {
        report(entered, *forwarder);
    } else {
        _preInitializeTriggerCache.push_back({entered, forwarder});
    }
}

void TriggerForwarder::report(bool entered, TriggerForwarder& other) {
    // The list comes first, since a handler may end the very contact that it is told of.
    const std::pair key(other._parentObject, Handle(other));
    const auto place = std::ranges::lower_bound(_duplicatesCheck, key);
    const bool isKnown = place != _duplicatesCheck.end() && *place == key;
    // Drops an enter for a known contact and an exit for an unknown one: enter, enter, exit, exit
    // pushes one enter and one exit.
    if (entered == isKnown) {
        return;
    }
    if (entered) {
        // Inserting at the lower bound keeps the list sorted, which the binary search above relies
        // on.
        _duplicatesCheck.insert(place, key);
    } else {
        _duplicatesCheck.erase(place);
    }
    _onTrigger.Push({entered, key.first, key.second});
}

} // namespace dv::game
