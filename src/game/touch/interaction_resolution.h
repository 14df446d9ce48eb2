#pragma once

// Decides what two touching objects can do together, by asking a fixed row of resolvers.

#include "game/touch/resolved_interactions.h"
#include "game/touch/trigger_consumer.h"

namespace dv::game {

class ISizeRestrictionFitsCache;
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

/// The resolvers' places, in the order in which they are asked and their handlers run.
enum class InteractionStep {
    Weighing,
    // TODO(food): the resolver that chooses which of two liquid containers pours into the other, and pours.
    LiquidPouring,
    CustomSnapper,
    Trashcan,
    Zone,
    FallingOntoNestedSurfaces,
};

using InteractionResolver = Option<ResolvedInteractions> (*)(const InteractionQuery& query);

/// A feature fills its place where it registers its types.
void setInteractionResolver(InteractionStep step, InteractionResolver resolver);

/// The answers of all resolvers as one. None when there is none, or when either object blocks interactions.
Option<ResolvedInteractions> ResolveAndCombineInteractions(const InteractionQuery& query);

/// An object that decides by itself, in place of the resolvers, what something dragged onto it does: a character.
class IInteractionReceiver {
public:
    virtual ~IInteractionReceiver() = default;

    /// It is the query's secondary object. `trigger` may have been reported by the other side, and so be of any kind.
    virtual Option<ResolvedInteractions> ResolveInteractions(const ITrigger& trigger,
                                                             const InteractionQuery& query) = 0;
};

} // namespace dv::game
