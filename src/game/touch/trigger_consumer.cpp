/*
 * Gives contacts their identity and their text, and finds the roles a collider plays for its
 * object. A TriggerObject does not store roles: they are looked up through the object at each
 * call, so once the object is gone hasRole answers false.
 */
#include "game/touch/trigger_consumer.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

namespace {

// Null when the object is gone or does not list this collider, so callers must test the result
// before reading it.
const TriggerForwarderType* rolesOf(const TriggerObject& side) {
    return side.init ? side.init->triggerForwarders().find(side.forwarder) : nullptr;
}

std::string namesOf(const TriggerObject& side) {
    return format("{}, {}", side.init ? side.init->name() : "null",
                  side.forwarder ? DebugPath(side.forwarder->transform()) : "null");
}

} // namespace

bool TriggerObject::hasRole(TriggerForwarderType role) const {
    const TriggerForwarderType* roles = rolesOf(*this);
    // The qualification is needed: inside this method a plain hasRole would find the member and
    // not the free function.
    return roles && game::hasRole(*roles, role);
}

std::string TriggerObject::AsString() const {
    const TriggerForwarderType* roles = rolesOf(*this);
    return format("TriggerObject({}{})", namesOf(*this), roles ? format(", types=[{}]", AsShortString(*roles)) : "");
}

std::string TriggerObject::ToString() const {
    return format("TriggerObject({})", namesOf(*this));
}

bool ITrigger::operator==(const ITrigger& other) const {
    // Swapped sides count as equal, which agrees with ITrigger::hashcode, where the two hashes are
    // added and their order does not matter.
    const bool sameSides = (object1 == other.object1 && object2 == other.object2) ||
                           (object1 == other.object2 && object2 == other.object1);
    // Compares the dynamic types, so a derived kind of report never equals a SimpleTrigger about
    // the same sides. What a derived kind adds is not compared.
    return sameSides && typeid(*this) == typeid(other);
}

std::string SimpleTrigger::ToString() const {
    return format("SimpleTrigger[object1={}, object2={}]", object1.ToString(), object2.ToString());
}

bool TriggerEvaluation::usesMainColliders() const {
    return mainObject.hasRole(TriggerForwarderType::Zones) || secondaryObject.hasRole(TriggerForwarderType::Zones);
}

std::string TriggerEvaluation::ToString() const {
    return format("TriggerObject(<color=blue>main={}</color>, <color=red>secondary={}</color>, dragged={})",
                  mainObject.ToString(), secondaryObject.ToString(), dv::ToString(isBeingDragged));
}

} // namespace dv::game
