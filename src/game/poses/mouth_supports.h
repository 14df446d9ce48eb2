#pragma once

#include "game/actions/triggered_actions.h"
#include "game/characters/variables_change.h"
#include "game/objects/references.h"
#include "game/poses/food_hooks.h"
#include "game/touch/resolved_interactions.h"

namespace dv::game {

/// Makes a body part a mouth that opens for food, and eats what is let go over it.
class EatingSupport final : public Object {
public:
    using Foods = std::vector<Handle<IEdible>>;

    static void describe(TypeBuilder<EatingSupport>& type);

    /// The edible part of a stack, each piece freed from all else. What is not edible falls in front of the eater.
    static Foods GetFoodListAndUnsnap(InteractableObjectBaseInit& draggedFood,
                                      const MovableAbstraction& eaterTransform);
    /// Shrinks each into that point, and destroys it.
    static void DestroyFoodItems(const Foods& allFood, const PostLoadInitCommonArgs& commonArgs, Transform& transform,
                                 bool playParticles);

    void Initialize(AudioManagerInit& audio);

    /// Where food goes.
    Transform& transform() const { return *_transform; }
    /// Starts what is authored for eating that item, if anything is. None stands for a nested object.
    void playActionsOnEating(const Option<InteractableObjectHolderRef>& item, SpineCharacter& character,
                             const PostLoadInitCommonArgs& commonArgs);

    ResolvedInteractions ResolveEating(InteractableObjectBaseInit& draggedFood,
                                       const PostLoadInitCommonArgs& commonArgs, SpineCharacter& character);
    void TryOpenMouthForEating(SpineCharacter& character);
    void CloseMouthForEating(SpineCharacter& character);
    void StartEating(InteractableObjectBaseInit& draggedFood, const PostLoadInitCommonArgs& commonArgs,
                     SpineCharacter& character);
    bool hasOpenMouthForStartingEating() const { return _hasOpenMouthForStartingEating; }

private:
    Handle<Transform> _transform;
    SpineCharacterVariablesChange _openMouthVariables;
    TovoAnimationTrigger _triggerForEating;
    SerializableDictionary<InteractableObjectHolderRef, TriggeredActionsWithSpineCharacter>
        _actionsOnEatingSpecificItems;

    bool _hasOpenMouthForStartingEating = false;
};

/// Makes a body part a mouth that drinks from a container for as long as that is held to it.
class DrinkingSupport final : public Object {
public:
    static void describe(TypeBuilder<DrinkingSupport>& type);

    /// What a container must be able to pour into.
    const Handle<LiquidContainerType>& containerType() const { return _containerType; }
    /// How fast it drinks from that container: its own speed or the container's, whichever is less.
    float GetLiquidPourSpeed(const IDrinkable& liquidContainer) const;

    Option<ResolvedInteractions> ResolveDrinking(Handle<IDrinkable> liquidContainer, SpineCharacter& character);
    /// One frame of drinking, or its end. For the end, the container may be gone.
    void UpdateDrinking(Handle<IDrinkable> liquidContainer, bool shouldDrink, SpineCharacter& character);
    bool maybeStartedDrinking() const { return _maybeStartedDrinking; }

private:
    Handle<LiquidContainerType> _containerType;
    SpineCharacterVariablesChange _drinkingVariables;
    TovoAnimationTrigger _finishedDrinkingTrigger;
    Option<Duration> _liquidPourSpeedPerSecondOverride;

    bool _maybeStartedDrinking = false;
};

} // namespace dv::game
