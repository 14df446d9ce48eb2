/*
 * Keeps the table of kinds that a zone offers, decides which colliders let an object in, and
 * records what is inside. Callers ask CanInteractWithZone first and then report entering and
 * leaving; those two update the shared map of objects and push events, which run the configured
 * actions. The zone condition is derived from that same map, combined with the kinds that each
 * object's ZoneEntering reacts to.
 */
#include "game/zones/interaction_zone.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/zone_entering.h"

namespace dv::game {

void ZoneEntry::describe(TypeBuilder<ZoneEntry>& type) {
    type.field("_zoneType", &ZoneEntry::zoneType).notNull();
    type.field("_specificTriggerForwarder", &ZoneEntry::specificTriggerForwarder);
}

void InteractionZone::describe(TypeBuilder<InteractionZone>& type) {
    type.field("_zoneTypes", &InteractionZone::_zoneTypes).notNull();
    type.field("_zoneEntries", &InteractionZone::_zoneEntries);
    type.field("_canReverseInteract", &InteractionZone::_canReverseInteract);
    type.field("_specificTriggerForwarder", &InteractionZone::_specificTriggerForwarder);
    type.field("_onEnterActions", &InteractionZone::_onEnterActions);
    type.field("_onExitActions", &InteractionZone::_onExitActions);
}

void InteractionZone::Initialize(InteractableObjectBaseInit& init) {
    // Builds the table now, so duplicate kinds are logged at initialization and not at some later
    // query.
    table();
    _onEnterActions.Initialize(init);
    _onExitActions.Initialize(init);
}

void InteractionZone::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    const auto runOn = [&](const Subject2<Event>& event, TriggeredActionsWithTarget& actions) {
        if (actions.hasActions()) {
            event.Subscribe(owner().sceneObjectTracker(), [this, &actions, args = CommonArgs(commonArgs)] {
                // The actions are aimed at the zone's own transform, not at the object that came
                // or went.
                actions.InvokeAction(ActionTarget::Right(owner().getTransform()), args).forget();
            });
        }
    };
    runOn(_onEnter, _onEnterActions);
    runOn(_onExit, _onExitActions);
}

ZoneTypeTable& InteractionZone::table() const {
    // Built once. AddType and RemoveType change just this cache and not the serialized lists, so
    // emptying it would lose their changes.
    if (_typesCache) {
        return *_typesCache;
    }
    ZoneTypeTable& types = _typesCache.emplace();
    const auto plainEntry = [](const Handle<ZoneTypeObject>& type) { return ZoneEntry{type}; };
    // The lists are not merged: with A in _zoneTypes and B in _zoneEntries, the table holds A
    // alone.
    for (const ZoneEntry& entry : _zoneTypes.empty() ? _zoneEntries : ToVector(_zoneTypes, plainEntry)) {
        if (!types.insert(entry.zoneType, entry)) {
            Log::Error(format("Duplicate key `{}` in InteractionZone, already: `{}` new: `{}`. Ignoring.",
                              entry.zoneType.ToString(), types.at(entry.zoneType).specificTriggerForwarder.ToString(),
                              entry.specificTriggerForwarder.ToString()),
                       entry.zoneType);
        }
    }
    return types;
}

bool InteractionZone::CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                                          const ZoneEnteringData& zoneEnteringData) const {
    if (owner().shouldBlockInteractions()) {
        return false;
    }
    // A kind's own collider is tried first and is enough by itself, even when it lacks the main
    // role. It counts only for a kind that the entering data also lists.
    for (const Handle<ZoneTypeObject>& type : zoneEnteringData.zoneTypes()) {
        if (const ZoneEntry* entry = GetTypes().find(type);
            entry && entry->specificTriggerForwarder && entry->specificTriggerForwarder == forwarder) {
            return true;
        }
    }
    // Otherwise the zone's own rule decides: without a specific collider any main one will do, and
    // with one it must be exactly that.
    return hasNoSpecificCollider() ? isMainForwarder : _specificTriggerForwarder == forwarder;
}

void InteractionZone::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                             Handle<TriggerForwarder> zoneTrigger) {
    ObjectsInZone inside = _activeDraggables.value();
    inside.set(interactingInit, zoneTrigger);
    _activeDraggables.setValue(std::move(inside));
    // Pushed after the map is set, so listeners to the event already find the object in
    // activeDraggables.
    _onEnter.Push({interactingInit, zoneTrigger});
}

void InteractionZone::OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                             Handle<TriggerForwarder> zoneTrigger) {
    // The erase result guards against a repeated leave: the second one finds no entry, so it
    // neither changes the map nor pushes an exit.
    if (ObjectsInZone inside = _activeDraggables.value(); inside.erase(interactingInit)) {
        _activeDraggables.setValue(std::move(inside));
        _onExit.Push({interactingInit, zoneTrigger});
    }
}

RxVal<HasObjectsInZoneCondition> InteractionZone::zoneCondition() const {
    return _activeDraggables.Map([self = Handle(this)](const ObjectsInZone& inside) {
        // A set, so two objects that react to the same kind count once. Adding or removing a kind
        // does not touch _activeDraggables and so sends no new condition by itself.
        std::set<Handle<ZoneTypeObject>> present;
        for (const auto& [init, forwarder] : inside) {
            if (const auto entering = init && self ? init->GetProperty<ZoneEntering>() : nullptr) {
                std::ranges::copy_if(entering->GetZoneTypes(), std::inserter(present, present.end()),
                                     [&](const auto& type) { return self->GetTypes().contains(type); });
            }
        }
        return HasObjectsInZoneCondition{std::move(present), ActionApplyType::OverTime};
    });
}

} // namespace dv::game
