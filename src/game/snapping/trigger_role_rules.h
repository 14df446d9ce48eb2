#pragma once

#include "game/objects/trigger_roles.h"

namespace dv::game {

class IInteractionZone;
class ZoneEntering;

/// The rules that other features supply, in the order in which they are applied.
enum class RoleRule { Clicking, ToggledColliders, Food, LiquidContainer, Clothing, Consumer };

/// A property, or a whole object, whose kind gives colliders a role.
class ITriggerRoleSource {
public:
    virtual ~ITriggerRoleSource() = default;

    /// Called once for each rule. A kind answers its own and ignores the others.
    virtual void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) = 0;
};

/// Gives the listed colliders of an object the roles that its properties call for. Roles are only ever added.
void AssignTriggerForwarderTypes(const InteractableObjectBaseInit& props, TriggerRoles& forwarders,
                                 bool roomEditorIsInDebugMode);
void AssignInteractionZoneTriggerForwarderTypes(TriggerRoles& forwarders, const IInteractionZone& zone);
void AssignZoneEnteringTriggerForwarderTypes(TriggerRoles& forwarders, const ZoneEntering& ze);

/// Lists the collider if it is new.
void AddToTriggerForwarderStatic(TriggerForwarderType type, TriggerRoles& forwarders, Handle<TriggerForwarder> trigger);
void AddToAllTriggerForwardersStatic(TriggerForwarderType type, TriggerRoles& forwarders);
/// To that collider, or to all for an empty handle.
void addToSpecificOrAll(TriggerForwarderType type, TriggerRoles& forwarders, Handle<TriggerForwarder> specific);

/// "Drg,Clk"
std::string AsShortString(TriggerForwarderType roles);

} // namespace dv::game
