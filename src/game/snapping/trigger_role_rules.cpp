/*
 * Turns the properties of an object into role flags on its colliders, kept in one map from trigger
 * forwarder to roles that the helpers here add to. AssignTriggerForwarderTypes runs the rules in a
 * fixed order, its own mixed with those that the object's role sources supply. Most rules first
 * collect the colliders that a property's types or entries name, then fall back to a property-wide
 * collider or to all. "All" means whatever the map lists at that moment, so the caller fills it
 * beforehand, and a collider that one rule adds is also reached by later rules.
 */
#include "game/snapping/trigger_role_rules.h"

#include "engine/collision/collider.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_interface.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/surfaces/surface_interface.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/interaction_zone.h"
#include "game/zones/zone_entering.h"

namespace dv::game {
namespace {

using Role = TriggerForwarderType;
/// One for each of a property's types or entries: the collider that it names, or an empty handle.
using NamedColliders = std::vector<Handle<TriggerForwarder>>;

// Serves holders and snappers alike. Types without a collider keep their empty handle in the
// result, because addToNamed decides on its fallback by finding them.
template <class Tables>
NamedColliders collidersNamedBy(const Tables& tables) {
    NamedColliders named;
    for (const auto& [type, descriptor] : tables.defaultTypes) {
        named.push_back(descriptor->specificTriggerForwarder());
    }
    for (const auto& [type, descriptor] : tables.characterTypes) {
        named.push_back(descriptor->specificTriggerForwarder());
    }
    return named;
}

/// To the named colliders, with `fallback` for each that is missing; to all if that is missing too.
void addToNamed(Role role, TriggerRoles& forwarders, const NamedColliders& named, Handle<TriggerForwarder> fallback) {
    // Has to come before the loop, which would otherwise use the empty handle as a key in the map.
    // An empty list gets past this test and the loop, so a property without types gives no role
    // here.
    if (fallback.isEmpty() && std::ranges::any_of(named, &AnyHandle::isEmpty)) {
        AddToAllTriggerForwardersStatic(role, forwarders);
        return;
    }
    for (const auto& forwarder : named) {
        AddToTriggerForwarderStatic(role, forwarders, forwarder.isEmpty() ? fallback : forwarder);
    }
}

// A list that is present but empty gives no collider the drag role, while an absent list gives it
// to all.
void assignDragging(const IDraggable& draggable, TriggerRoles& forwarders) {
    if (const auto specific = draggable.specificTriggerForwarders()) {
        for (const auto& forwarder : *specific) {
            AddToTriggerForwarderStatic(Role::Drag, forwarders, forwarder);
        }
    } else {
        AddToAllTriggerForwardersStatic(Role::Drag, forwarders);
    }
}

// A draggable counts as clickable too, unless its override carries the hidden category flag and
// the room editor is not in debug mode. Without an override it always counts.
bool answersClicks(const InteractableObjectBaseInit& props, bool roomEditorIsInDebugMode) {
    if (props.HasProperty<IClickable>() || props.HasProperty<ClickDraggableBase>()) {
        return true;
    }
    const auto draggable = props.GetProperty<IDraggable>();
    const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
    return draggable &&
           (!where || !hasFlag(*where, ObjectEnableDragFlags::RoomEditorHiddenCategory) || roomEditorIsInDebugMode);
}

// Matches by the identity of the collider and only among listed forwarders. A surface whose
// collider has no forwarder in the map adds nothing.
void assignSurface(const ISurface& surface, TriggerRoles& forwarders) {
    for (auto& [forwarder, roles] : forwarders) {
        if (forwarder && forwarder->cachedCollider() == &surface.cachedCollider()) {
            roles |= Role::Surface;
        }
    }
}

// With A, B and C listed, a holder collider B, and two types of which one names A and the other
// nothing, the first step marks A and B. The loop then meets the empty handle and marks C as well.
// The first step still matters, since it lists the holder's own collider if the map lacks it.
void assignHolder(const ICustomSnapperHolder& holder, TriggerRoles& forwarders) {
    const NamedColliders named = collidersNamedBy(holder.snapTypeTables());
    addToNamed(Role::SnapperHolder, forwarders, named, holder.specificTriggerForwarder());
    // A type that names no collider makes all of them listen, whichever one the holder then takes objects through.
    for (const auto& forwarder : named) {
        addToSpecificOrAll(Role::SnapperHolder, forwarders, forwarder);
    }
}

} // namespace

void AssignTriggerForwarderTypes(const InteractableObjectBaseInit& props, TriggerRoles& forwarders,
                                 bool roomEditorIsInDebugMode) {
    // Fetched once and asked again for each rule, so that every source can add its roles at the
    // right point in the order.
    const auto sources = props.HasProperties<ITriggerRoleSource>();
    const auto ask = [&](RoleRule rule) {
        for (const auto& source : sources) {
            source->assignTriggerRoles(rule, forwarders);
        }
    };
    if (const auto draggable = props.GetProperty<IDraggable>()) {
        assignDragging(*draggable, forwarders);
    }
    if (answersClicks(props, roomEditorIsInDebugMode)) {
        AddToAllTriggerForwardersStatic(Role::Click, forwarders);
    }
    ask(RoleRule::Clicking);
    ask(RoleRule::ToggledColliders);
    if (const auto surface = props.GetProperty<ISurface>()) {
        assignSurface(*surface, forwarders);
    }
    ask(RoleRule::Food);
    if (const auto holder = props.GetProperty<ICustomSnapperHolder>()) {
        assignHolder(*holder, forwarders);
    }
    // Unlike for a holder, a type that names no collider stays with the snapper's main collider
    // when there is one, and reaches all only without it.
    if (const auto snapper = props.GetProperty<ICustomSnapper>()) {
        addToNamed(Role::Snapper, forwarders, collidersNamedBy(snapper->snapTypeTables()),
                   snapper->GetMainSpecificTriggerForwarder());
    }
    if (const auto handHeld = props.GetProperty<IHandHeld>()) {
        addToSpecificOrAll(Role::HandHeld, forwarders, handHeld->GetSpecificTriggerForwarder());
    }
    if (const auto zone = props.GetProperty<IInteractionZone>()) {
        AssignInteractionZoneTriggerForwarderTypes(forwarders, *zone);
    }
    if (const auto entering = props.GetProperty<ZoneEntering>()) {
        AssignZoneEnteringTriggerForwarderTypes(forwarders, *entering);
    }
    ask(RoleRule::LiquidContainer);
    ask(RoleRule::Clothing);
    ask(RoleRule::Consumer);
}

void AssignInteractionZoneTriggerForwarderTypes(TriggerRoles& forwarders, const IInteractionZone& zone) {
    NamedColliders named;
    for (const auto& [type, entry] : zone.GetTypes()) {
        named.push_back(entry.specificTriggerForwarder);
    }
    addToNamed(Role::InteractionZone, forwarders, named, zone.specificTriggerForwarder());
}

// A single entry without a collider is enough to give all of them the role, as no fallback is
// passed.
void AssignZoneEnteringTriggerForwarderTypes(TriggerRoles& forwarders, const ZoneEntering& ze) {
    NamedColliders named;
    for (const auto& entry : ze.zoneData()) {
        named.push_back(entry->specificTriggerForwarder());
    }
    // Needed because addToNamed does nothing for an empty list.
    if (named.empty()) {
        AddToAllTriggerForwardersStatic(Role::ZoneEntering, forwarders);
    }
    addToNamed(Role::ZoneEntering, forwarders, named, {});
}

void AddToTriggerForwarderStatic(TriggerForwarderType type, TriggerRoles& forwarders,
                                 Handle<TriggerForwarder> trigger) {
    // Adds the bit to those already there, so giving the same role twice changes nothing.
    forwarders[trigger] |= type;
}

void AddToAllTriggerForwardersStatic(TriggerForwarderType type, TriggerRoles& forwarders) {
    for (auto& [forwarder, roles] : forwarders) {
        roles |= type;
    }
}

void addToSpecificOrAll(TriggerForwarderType type, TriggerRoles& forwarders, Handle<TriggerForwarder> specific) {
    addToNamed(type, forwarders, {specific}, {});
}

// The tokens follow the order of the table, so Surface and Snapper together give "Snap,Surf". No
// roles give an empty string, and a role without a row in the table would not show.
std::string AsShortString(TriggerForwarderType roles) {
    static constexpr std::pair<Role, std::string_view> TOKENS[] = {
        {Role::Drag, "Drg"},
        {Role::Click, "Clk"},
        {Role::ZoneEntering, "ZnEnt"},
        {Role::Snapper, "Snap"},
        {Role::SnapperHolder, "SnpHo"},
        {Role::HandHeld, "HndHe"},
        {Role::HandHeldReceiver, "HndHeRec"},
        {Role::InteractionZone, "IntZo"},
        {Role::Surface, "Surf"},
        {Role::FallOnSurfaces, "FallOnSurf"},
        {Role::ObjectConsumer, "ObCons"},
        {Role::LiquidContainer, "LiqCt"},
        {Role::Trashcan, "Trsh"},
        {Role::Other, "Other"},
        {Role::ClothingReceiver, "ClothRec"},
        {Role::Clothing, "Cloth"},
        {Role::Food, "Food"},
        {Role::Eating, "Eat"},
    };
    std::string text;
    for (const auto& [role, token] : TOKENS) {
        if (hasRole(roles, role)) {
            text.append(text.empty() ? "" : ",").append(token);
        }
    }
    return text;
}

} // namespace dv::game
