#pragma once

#include "core/collections/double_dictionary.h"
#include "core/collections/multi_value_dictionary.h"
#include "game/touch/resolved_interactions.h"
#include "game/touch/resolved_trigger.h"

namespace dv::game {

class PrioritizeZForFallingOnSurfacesCache;
class SizeRestrictionFitsCache;

struct DraggedObjectData {
    /// Handed back to the draggable when the drag ends.
    bool shouldBlockClickable = false;
    /// Where on the screen the finger went down on it; None when the game put it into the finger.
    Option<Vector2> downPosition;
};

/// Which finger drags what. Either has at most one of the other.
using DraggedObjects = DoubleDictionaryWithValue<Handle<IDraggable>, int, DraggedObjectData>;

/// A running interaction, and the contact that it comes from.
struct InteractionData {
    ResolvedTrigger trigger;
    ResolvedInteractions resolvedInteractions;
    /// Where the centre of the other side's collider stood when the interaction began.
    Option<Vector2> otherSideWasAt;
};

/// Knows which objects of a location touch each other, and which interaction each of them is in.
///
/// An object is the main side of at most one interaction. A re-evaluation first decides everything against the state
/// that it found, and only then runs the handlers, which may block, destroy or report whatever they like.
class Interactions final : public Object {
public:
    Interactions();
    ~Interactions() override;

    void AddTrigger(const ResolvedTrigger& trigger);
    /// Ends the contact's interaction at once.
    void RemoveTrigger(const ResolvedTrigger& trigger);
    /// Ends all of the object's contacts.
    void TryRemoveTriggerForObject(InteractableObjectBaseInit& init);
    /// A blocked contact is not re-evaluated, but an interaction that it has already goes on.
    void BlockInteractionsStateChange(InteractableObjectBaseInit& init);
    /// Sorts the contacts that were reported while loading into blocked and active ones.
    void PostLoadInit();

    /// The one whose main side it is.
    Option<InteractionData> GetActiveInteraction(const Handle<InteractableObjectBaseInit>& init) const;
    /// Those that go through this collider, on either side.
    std::vector<InteractionData> GetActiveInteractions_slow(const TriggerForwarder& forwarder) const;
    void StopInteractionForObject(const Handle<InteractableObjectBaseInit>& init);

    /// Gives each finger the interaction of its nearest contact that has one, and starts and stops them to match.
    void ReevaluateInteractions(const DraggedObjects& draggedObjects, const PostLoadInitCommonArgs& commonArgs);
    /// The same for the finger that drags `draggable` alone, at once.
    void ReevaluateInteractionsOfFinger(const DraggedObjects& draggedObjects, const PostLoadInitCommonArgs& commonArgs,
                                        IDraggable& draggable);
    /// Lets go of `draggable` into the nearest holder that it touches besides the contact of its running interaction,
    /// a zone's, which did what it does as the thing came into it and takes nothing that is let go there. None when no
    /// such holder is touched; what that holder answered otherwise.
    Option<OnReleaseResult> ReleaseIntoTouchedHolder(const DraggedObjects& draggedObjects,
                                                     const PostLoadInitCommonArgs& commonArgs, IDraggable& draggable);

private:
    using Triggers = MultiValueDictionary<ResolvedTrigger, Handle<InteractableObjectBaseInit>>;
    using Batch = std::vector<std::function<void()>>;

    struct DraggedPair {
        ResolvedTrigger trigger;
        int fingerId;
        TriggerEvaluation evaluation;
        /// Measured when the pairs are ranked, so where the dragged thing is now counts, not where it first touched.
        float distance2D;
    };

    /// The squared distance by which the contact is ranked.
    float rankingDistance(const ResolvedTrigger& trigger, const TriggerEvaluation& evaluation) const;

    bool isKnown(const ResolvedTrigger& trigger) const;
    /// Puts it among the blocked or the active ones, as its two objects now are.
    void file(const ResolvedTrigger& trigger);

    /// Of every finger, or of that one alone.
    std::vector<DraggedPair> rankedDraggedPairs(const DraggedObjects& draggedObjects, Option<int> onlyFinger = None);
    /// Nearest first; by the gap in depth first where either pair is about to fall onto the other's surfaces.
    std::vector<DraggedPair> ranked(std::vector<DraggedPair> pairs);
    /// Adds what must be done about the contact to the batch. True when its main object is then in an interaction.
    bool ReevaluateInteraction(const ResolvedTrigger& trigger, const TriggerEvaluation& evaluation,
                               const PostLoadInitCommonArgs& commonArgs, Batch& batch);
    Option<ResolvedInteractions> TryInteract(const ResolvedTrigger& trigger, const TriggerEvaluation& evaluation,
                                             const PostLoadInitCommonArgs& commonArgs);
    void StartNewInteraction(const InteractionData& interaction, const Handle<InteractableObjectBaseInit>& mainObject);
    void stopIfFrom(const ResolvedTrigger& trigger, const Handle<InteractableObjectBaseInit>& mainObject);

    Triggers activeTriggers;
    Triggers blockedTriggers;
    OrderedMap<ResolvedTrigger, TriggerEvaluation> activeNonDraggedTriggers;
    /// By main object.
    OrderedMap<Handle<InteractableObjectBaseInit>, InteractionData> activeInteractions;
    std::unique_ptr<SizeRestrictionFitsCache> sizeRestrictionFitsCache;
    std::unique_ptr<PrioritizeZForFallingOnSurfacesCache> prioritizeZCache;
};

} // namespace dv::game
