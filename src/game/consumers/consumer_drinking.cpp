/*
 * Turns a container held to a consumer into a drink that runs frame by frame. ResolveDrinking
 * checks the container and returns touch callbacks, which all lead to UpdateDrinking with or
 * without the wish to drink. The flag _maybeStartedDrinking remembers whether liquid has flowed,
 * so that the start and end actions run once per drink.
 */
#include "game/consumers/consumer_drinking.h"

#include "core/types/type_builder.h"
#include "game/objects/interactable_object.h"
#include "game/objects/type_assets.h"
#include "game/poses/food_hooks.h"

namespace dv::game {

void ConsumerDrinkingSupport::describe(TypeBuilder<ConsumerDrinkingSupport>& type) {
    type.field("_containerType", &ConsumerDrinkingSupport::_containerType).notNull();
    type.field("_toggleableActions", &ConsumerDrinkingSupport::_toggleableActions);
    type.field("_liquidPourSpeedPerSecondOverride", &ConsumerDrinkingSupport::_liquidPourSpeedPerSecondOverride);
}

void ConsumerDrinkingSupport::Initialize(AudioManagerInit& audio) {
    // Until this has run, _toggle is empty and drinking works without its actions.
    _toggle = Some(_toggleableActions.Initialize(audio));
}

float ConsumerDrinkingSupport::GetLiquidPourSpeedPerSecond(const IDrinkable& container) const {
    return _liquidPourSpeedPerSecondOverride ? _liquidPourSpeedPerSecondOverride->totalSeconds()
                                             : container.defaultPourSpeed();
}

Option<ResolvedInteractions> ConsumerDrinkingSupport::ResolveDrinking(Handle<IDrinkable> container,
                                                                      Handle<InteractableObjectBaseInit> drinker,
                                                                      CommonArgs commonArgs) {
    if (!container || !commonArgs || !container->CanGiveTo(_containerType)) {
        return None;
    }
    // Touch callbacks can run after an object is gone, so the handles are checked on each call. If
    // the consumer or the drinker is missing, the container is at least told to stop pouring.
    const auto update = [self = Handle(this), container, drinker, commonArgs](bool shouldDrink) {
        if (self && drinker && commonArgs) {
            self->UpdateDrinking(container, shouldDrink, *drinker, *commonArgs);
        } else if (container) {
            container->StopPouring();
        }
    };
    return ResolvedInteractions{.type = InteractionType::LiquidPouring,
                                .onRelease =
                                    [update] {
                                        update(false);
                                        return OnReleaseResult::ShouldDrop;
                                    },
                                .onTriggerStay = [update] { update(true); },
                                .onTriggerExit = [update] { update(false); }};
}

void ConsumerDrinkingSupport::UpdateDrinking(Handle<IDrinkable> container, bool shouldDrink,
                                             InteractableObjectBaseInit& drinker,
                                             const PostLoadInitCommonArgs& commonArgs) {
    if (shouldDrink && container) {
        // The slower side sets the pace: a container limit of 0.5 and a drinking rate of 0.2 give
        // 0.2.
        const float speed = std::min(container->GetMaxTransferSpeed(), GetLiquidPourSpeedPerSecond(*container));
        if (container->pourInto(drinker, speed)) {
            // The exchange comes first in the condition, so the flag is set even without actions,
            // and the start action runs only on the first frame that pours.
            if (!std::exchange(_maybeStartedDrinking, true) && _toggle) {
                _toggle->InvokeSpecificAction(true, commonArgs, false).forget();
            }
            return;
        }
        // Nothing could be poured. A drink under way ends here, even though the container is still
        // held in place.
        if (_maybeStartedDrinking) {
            stop(container, commonArgs);
        }
        return;
    }
    // Also reached when the container is gone, so that a drink already begun still gets its end
    // action.
    if (_maybeStartedDrinking) {
        stop(container, commonArgs);
    } else if (container) {
        container->StopPouring();
    }
}

void ConsumerDrinkingSupport::stop(const Handle<IDrinkable>& container, const PostLoadInitCommonArgs& commonArgs) {
    // Cleared first, so a further release or exit does not run the end action again.
    _maybeStartedDrinking = false;
    if (_toggle) {
        _toggle->InvokeSpecificAction(false, commonArgs, false).forget();
    }
    if (container) {
        container->StopPouring();
    }
}

} // namespace dv::game
