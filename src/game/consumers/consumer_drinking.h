#pragma once

#include "game/actions/toggleable_actions.h"
#include "game/touch/resolved_interactions.h"

namespace dv::game {

class IDrinkable;
class LiquidContainerType;

/// Lets a consumer drink from a container that is held to it. The liquid leaves the container and goes nowhere; a
/// switch of actions marks the start and the end of each drink.
class ConsumerDrinkingSupport final : public Object {
public:
    static void describe(TypeBuilder<ConsumerDrinkingSupport>& type);

    void Initialize(AudioManagerInit& audio);

    const Handle<LiquidContainerType>& containerType() const { return _containerType; }
    /// Its own rate, or the food settings' default, in shares of a full container a second.
    float GetLiquidPourSpeedPerSecond(const IDrinkable& container) const;

    /// None for a container that cannot give to this kind of receiver.
    Option<ResolvedInteractions> ResolveDrinking(Handle<IDrinkable> container,
                                                 Handle<InteractableObjectBaseInit> drinker, CommonArgs commonArgs);
    /// One frame of drinking, or its end. For the end, the container may be gone.
    void UpdateDrinking(Handle<IDrinkable> container, bool shouldDrink, InteractableObjectBaseInit& drinker,
                        const PostLoadInitCommonArgs& commonArgs);
    bool maybeStartedDrinking() const { return _maybeStartedDrinking; }

private:
    void stop(const Handle<IDrinkable>& container, const PostLoadInitCommonArgs& commonArgs);

    Handle<LiquidContainerType> _containerType;
    TriggeredToggleableActions _toggleableActions;
    Option<Duration> _liquidPourSpeedPerSecondOverride;

    bool _maybeStartedDrinking = false;
    Option<TriggeredToggleableActionsInit> _toggle;
};

} // namespace dv::game
