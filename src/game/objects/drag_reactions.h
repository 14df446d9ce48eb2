#pragma once

// Could something react, through one of its colliders, to what is being dragged?

#include "game/objects/trigger_roles.h"

namespace dv::game {

class IInteractionZone;

bool zoneReacts(const IInteractionZone& zone, const TriggerForwarder& forwarder, const DraggedObjectsState& dragged);
/// `holdersOwn` is the collider of the body part that the holder sits on, if it does.
bool holderReacts(const ICustomSnapperHolder& holder, const TriggerForwarder& forwarder,
                  const DraggedObjectsState& dragged, Handle<TriggerForwarder> holdersOwn = {});

/// The same of a whole object. A character answers for all its body parts.
bool hasZoneFor(const InteractableObjectBaseInit& init, const TriggerForwarder& forwarder,
                const DraggedObjectsState& dragged);
bool hasHolderFor(const InteractableObjectBaseInit& init, const TriggerForwarder& forwarder,
                  const DraggedObjectsState& dragged);

} // namespace dv::game
