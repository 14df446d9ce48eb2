#pragma once

// Decides what two touching objects can do together, by asking a fixed row of resolvers.

#include "game/touch/resolved_interactions.h"
#include "game/touch/trigger_consumer.h"

namespace dv::game {

class IInteractionZone;
class ISizeRestrictionFitsCache;
class IZoneEntering;
class PrioritizeZForFallingOnSurfacesCache;

/// The question that a resolver is asked. It lasts for the call, and a resolver changes nothing.
struct InteractionQuery {
    TriggerEvaluation triggerEvaluation;
    const PostLoadInitCommonArgs& commonArgs;
    PrioritizeZForFallingOnSurfacesCache& prioritizeZCache;
    ISizeRestrictionFitsCache& sizeRestrictionFitsCache;

    InteractableObjectBaseInit& mainObject() const { return *triggerEvaluation.mainObject.init; }
    InteractableObjectBaseInit& secondaryObject() const { return *triggerEvaluation.secondaryObject.init; }
};

/// The answers of all resolvers as one. None when there is none, or when either object blocks interactions.
Option<ResolvedInteractions> ResolveAndCombineInteractions(const InteractionQuery& query);

// The resolvers, in the order in which they are asked and their handlers run.

Option<ResolvedInteractions> TryResolveWeighing(const InteractionQuery& query);
Option<ResolvedInteractions> TryResolveLiquidPouring(const InteractionQuery& query);
Option<ResolvedInteractions> TryResolveCustomSnapperUsingMainProperties(const InteractionQuery& query);
Option<ResolvedInteractions> TryResolveTrashcan(const InteractionQuery& query);
Option<ResolvedInteractions> TryResolveZoneInteractionUsingMainProperties(const InteractionQuery& query);
Option<ResolvedInteractions> TryResolveHovering(const InteractionQuery& query);
Option<ResolvedInteractions> TryResolveFallingOntoNestedSurfaces(const InteractionQuery& query);

/// What one side of a contact has to do with zones. Either may be empty.
struct ZoneSide {
    Handle<IInteractionZone> zone;
    Handle<IZoneEntering> zoneEntering;
};

/// The main side enters the secondary's zone; failing that, the other way round if the main side's zone allows it. A
/// character calls this with those of a body part.
Option<ResolvedInteractions> TryResolveZoneInteraction(const InteractionQuery& query, const ZoneSide& main,
                                                       const ZoneSide& secondary);

/// An object that decides by itself, in place of the resolvers, what something dragged onto it does: a character.
class IInteractionReceiver {
public:
    virtual ~IInteractionReceiver() = default;

    /// It is the query's secondary object. `trigger` may have been reported by the other side, and so be of any kind.
    virtual Option<ResolvedInteractions> ResolveInteractions(const ITrigger& trigger,
                                                             const InteractionQuery& query) = 0;
};

} // namespace dv::game
