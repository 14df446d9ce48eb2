#pragma once

#include "core/collections/ordered_map.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/property.h"
#include "game/states/condition_records.h"
#include "game/zones/zone_type.h"

namespace dv::game {

class ZoneEnteringData;

/// One kind of zone that an object is.
struct ZoneEntry {
    static void describe(TypeBuilder<ZoneEntry>& type);

    Handle<ZoneTypeObject> zoneType;
    /// A collider that acts for this kind, besides the zone's own. May be empty.
    Handle<TriggerForwarder> specificTriggerForwarder = {};

    bool operator==(const ZoneEntry&) const = default;
};

using ZoneTypeTable = OrderedMap<Handle<ZoneTypeObject>, ZoneEntry>;
/// Each object inside a zone, with the zone's collider through which it came.
using ObjectsInZone = OrderedMap<Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>>;

/// An area of an object that other objects enter: a tap's stream, a hot plate, a mouth.
class IInteractionZone {
public:
    virtual ~IInteractionZone() = default;

    virtual const ZoneTypeTable& GetTypes() const = 0;
    /// A kind that it has already stays as it is.
    virtual void AddType(const ZoneEntry& entry) = 0;
    virtual void RemoveType(const ZoneEntry& entry) = 0;

    /// May something enter through this collider? `isMainForwarder`: the collider has the role of a zone.
    virtual bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                                     const ZoneEnteringData& zoneEnteringData) const = 0;
    virtual void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                        Handle<TriggerForwarder> zoneTrigger) = 0;
    virtual void OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                       Handle<TriggerForwarder> zoneTrigger) = 0;
    /// It may come twice, and for an object that is gone.
    virtual void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                        Handle<TriggerForwarder> zoneTrigger) = 0;

    /// The only collider that is the zone; empty for all of the object's.
    virtual Handle<TriggerForwarder> specificTriggerForwarder() const = 0;
    /// It also works when it is dragged onto the other object.
    virtual bool canReverseInteract() const = 0;
    virtual InteractableObjectBaseInit& GetInit() const = 0;
    virtual RxVal<ObjectsInZone> activeDraggables() const = 0;
};

/// Knows what is inside it, and runs actions as things come and go. Nothing of it is saved.
///
/// Whatever embeds one calls `initializeFor` on it. Its actions run only if `PostLoadInit` is called too.
class InteractionZone final : public ISerializedInteractable, public IInteractionZone {
public:
    using Event = std::pair<Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>>;

    static void describe(TypeBuilder<InteractionZone>& type);
    InteractionZone() = default;
    InteractionZone(Handle<TriggerForwarder> specificTriggerForwarder, std::vector<Handle<ZoneTypeObject>> zoneTypes)
        : _zoneTypes(std::move(zoneTypes)), _specificTriggerForwarder(specificTriggerForwarder) {}

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    const ZoneTypeTable& GetTypes() const override { return table(); }
    void AddType(const ZoneEntry& entry) override { table().insert(entry.zoneType, entry); }
    void RemoveType(const ZoneEntry& entry) override { table().erase(entry.zoneType); }

    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override;
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>) override {}
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;

    Handle<TriggerForwarder> specificTriggerForwarder() const override { return _specificTriggerForwarder; }
    bool hasNoSpecificCollider() const { return _specificTriggerForwarder.isEmpty(); }
    bool canReverseInteract() const override { return _canReverseInteract; }
    InteractableObjectBaseInit& GetInit() const override { return owner(); }

    RxVal<ObjectsInZone> activeDraggables() const override { return _activeDraggables; }
    /// Also for an object that is inside already.
    Observable<Event> onEnter() const { return _onEnter; }
    Observable<Event> onExit() const { return _onExit; }
    /// Those of its kinds that the objects inside react to.
    RxVal<HasObjectsInZoneCondition> zoneCondition() const;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    ZoneTypeTable& table() const;

    /// The short way to list kinds that need no collider of their own. If there are any, they replace the entries.
    std::vector<Handle<ZoneTypeObject>> _zoneTypes;
    std::vector<ZoneEntry> _zoneEntries;
    bool _canReverseInteract = true;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    TriggeredActionsWithTarget _onEnterActions;
    TriggeredActionsWithTarget _onExitActions;

    mutable Option<ZoneTypeTable> _typesCache;
    RxRef<ObjectsInZone> _activeDraggables;
    Subject2<Event> _onEnter;
    Subject2<Event> _onExit;
};

} // namespace dv::game
