#pragma once

#include "game/objects/trigger_roles.h"

#include <memory>

namespace dv::game {

/// One side of a contact: an object, and the collider with which it touches the other side.
struct TriggerObject {
    Handle<InteractableObjectBaseInit> init;
    Handle<TriggerForwarder> forwarder;

    /// Does the object use this collider for any of these?
    bool hasRole(TriggerForwarderType role) const;

    /// With the collider's roles.
    std::string AsString() const;
    std::string ToString() const;
    std::size_t hashcode() const { return init.serial() * 397 ^ forwarder.serial(); }
    bool operator==(const TriggerObject&) const = default;
};

/// A contact between two objects, as one of them reports it. A character derives a kind of its own, which also says
/// what body part was touched.
class ITrigger {
public:
    virtual ~ITrigger() = default;

    const TriggerObject object1;
    const TriggerObject object2;

    /// The same kind of report about the same two sides, in either order.
    bool operator==(const ITrigger& other) const;
    std::size_t hashcode() const { return object1.hashcode() + object2.hashcode(); }
    virtual std::string ToString() const = 0;

protected:
    ITrigger(TriggerObject object1, TriggerObject object2) : object1(object1), object2(object2) {}
};

class SimpleTrigger final : public ITrigger {
public:
    SimpleTrigger(TriggerObject object1, TriggerObject object2) : ITrigger(object1, object2) {}

    std::string ToString() const override;
};

/// Where objects report their contacts.
class ITriggerConsumer {
public:
    virtual ~ITriggerConsumer() = default;

    virtual void TriggerEvent(std::shared_ptr<const ITrigger> trigger, bool triggerEnter) = 0;
    /// The object has begun or ceased to block interactions.
    virtual void BlockInteractionsStateChange(InteractableObjectBaseInit& init) = 0;
};

/// A contact seen from one side: the main object is the one that an interaction is sought for.
struct TriggerEvaluation {
    TriggerObject mainObject;
    TriggerObject secondaryObject;
    /// A finger holds the main object.
    bool isBeingDragged = false;

    const TriggerObject& draggedObject() const { return mainObject; }
    const TriggerObject& nonDraggedObject() const { return secondaryObject; }
    /// Does either side touch with a collider that is a zone, or enters zones?
    bool usesMainColliders() const;

    std::string ToString() const;
    std::size_t hashcode() const {
        return (mainObject.hashcode() * 397 ^ secondaryObject.hashcode()) * 2 + isBeingDragged;
    }
    bool operator==(const TriggerEvaluation&) const = default;
};

} // namespace dv::game

template <>
struct std::hash<dv::game::TriggerEvaluation> {
    std::size_t operator()(const dv::game::TriggerEvaluation& evaluation) const { return evaluation.hashcode(); }
};
