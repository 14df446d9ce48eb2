/*
 * Answers whether a drag gives one collider, passed as its forwarder, anything to react to. A
 * whole object hands the question to its character if it has one, and otherwise to its own zone or
 * holder. Those match their tables of types against the dragged state afresh at each call, and
 * nothing is kept in between.
 */
#include "game/objects/drag_reactions.h"

#include "game/objects/interactable_object.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/interaction_zone.h"

namespace dv::game {

bool zoneReacts(const IInteractionZone& zone, const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) {
    for (const auto& [type, entry] : zone.GetTypes()) {
        // A type's own forwarder wins over the zone's, and with neither the type works through any
        // collider. A type bound to collider A is thus passed over when B is asked about, even if
        // the zone itself is bound to B.
        const Handle<TriggerForwarder> specific =
            entry.specificTriggerForwarder ? entry.specificTriggerForwarder : zone.specificTriggerForwarder();
        if ((!specific || specific == &forwarder) && dragged.zones.contains(type)) {
            return true;
        }
    }
    return false;
}

bool holderReacts(const ICustomSnapperHolder& holder, const TriggerForwarder& forwarder,
                  const DraggedObjectsState& dragged, Handle<TriggerForwarder> holdersOwn) {
    const auto worksThroughForwarder = [&](const auto* holderType) {
        if (!holderType) {
            return false;
        }
        const Handle<TriggerForwarder>& specific = (*holderType)->specificTriggerForwarder();
        // The body part's collider serves even a type that is bound to another one. When
        // `holdersOwn` is empty it equals no forwarder, so only the first two tests count.
        return !specific || specific == &forwarder || holdersOwn == &forwarder;
    };
    const HolderTypeTables& types = holder.snapTypeTables();
    const auto takesPlain = [&](const Handle<SnapType>& type) {
        return worksThroughForwarder(types.defaultTypes.find(type)) && !holder.IsBlockedBySnapType(type);
    };
    const auto takesCharacter = [&](const Handle<CharacterSnapType>& type) {
        // The empty key is the generic character type: a holder that has it reacts to any dragged
        // character type, through any collider.
        return worksThroughForwarder(types.characterTypes.find(type)) || types.characterTypes.contains({});
    };
    return std::ranges::any_of(dragged.snapTypes, takesPlain) ||
           std::ranges::any_of(dragged.characterSnapTypes, takesCharacter);
}

bool hasZoneFor(const InteractableObjectBaseInit& init, const TriggerForwarder& forwarder,
                const DraggedObjectsState& dragged) {
    if (const auto character = init.GetProperty<ICharacterProperty>()) {
        return character->hasZoneFor(forwarder, dragged);
    }
    const auto zone = init.GetProperty<IInteractionZone>();
    return zone && zoneReacts(*zone, forwarder, dragged);
}

bool hasHolderFor(const InteractableObjectBaseInit& init, const TriggerForwarder& forwarder,
                  const DraggedObjectsState& dragged) {
    if (const auto character = init.GetProperty<ICharacterProperty>()) {
        return character->hasHolderFor(forwarder, dragged);
    }
    const auto holder = init.GetProperty<ICustomSnapperHolder>();
    return holder && holderReacts(*holder, forwarder, dragged);
}

} // namespace dv::game
