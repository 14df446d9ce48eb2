/*
 * Cycles an object through the cases of its state toggle. PostLoadInit fixes the list of cases,
 * shows the first and starts a periodic tick, and each tick asks NextVariant what to pass to Show.
 * The place in the cycle is kept only as the value in _currentVariant, so Show has to update it
 * for the next tick to move on.
 */
#include "game/timed_toggle/timed_conditional_state_toggle.h"

#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void TimedConditionalStateToggle::describe(TypeBuilder<TimedConditionalStateToggle>& type) {
    type.field("_delay", &TimedConditionalStateToggle::_delay);
    type.field("_hideNoneCaseIfThereAreOthers", &TimedConditionalStateToggle::_hideNoneCaseIfThereAreOthers);
    type.field("_beforeActions", &TimedConditionalStateToggle::_beforeActions);
    type.field("_stateToggle", &TimedConditionalStateToggle::_stateToggle);
    type.field("_allowClickingThroughWhenDragging", &TimedConditionalStateToggle::_allowClickingThroughWhenDragging);
}

void TimedConditionalStateToggle::Initialize(InteractableObjectBaseInit& init) {
    _runtimeToggle.emplace(_stateToggle, init.sceneObjectTracker());
}

std::vector<TimedConditionalStateToggle::Variant> TimedConditionalStateToggle::Variants() const {
    std::vector<Variant> cases = _stateToggle.stateToggle().values();
    const auto hasAsset = [](const Variant& variant) { return variant && *variant; };
    // Without the any_of test, a toggle whose cases all lack an asset would be left with an empty
    // list. With the flag set, {none, A, B} becomes {A, B}, while {none, none} stays whole.
    if (_hideNoneCaseIfThereAreOthers && std::ranges::any_of(cases, hasAsset)) {
        std::erase_if(cases, [&](const Variant& variant) { return !hasAsset(variant); });
    }
    return cases;
}

TimedConditionalStateToggle::Variant TimedConditionalStateToggle::NextVariant(std::span<const Variant> variants,
                                                                              const Variant& last) {
    // With {A, B, C}, B gives C and C gives A. The list must not be empty, since front() has no
    // meaning then; PostLoadInit returns early in that case.
    const auto found = std::ranges::find(variants, last);
    if (found == variants.end()) {
        return variants.front();
    }
    return std::next(found) == variants.end() ? variants.front() : *std::next(found);
}

void TimedConditionalStateToggle::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(&commonArgs);
    if (_beforeActions.hasActions()) {
        _beforeActions.InitializeWithAudio(commonArgs.audioManager());
    }
    const std::vector<Variant> variants = Variants();
    if (variants.empty()) {
        Log::Error("No valid states found for TimedConditionalStateToggle. Stopping.", maybeOwner());
        return;
    }
    Show(variants.front());
    // The first tick comes a whole period after this one, whatever the game's time does.
    const Handle<TimedConditionalStateToggle> self(this);
    kit::ASync::EveryXObservable(owner().sceneObjectTracker(), [delay = _delay](kit::ASync::Condition tick) {
        return kit::ASync::EveryXSecondsWithDelay(delay, std::move(tick));
    }).first.Subscribe(owner().sceneObjectTracker(), [self, variants] {
        if (!self) {
            return;
        }
        const Variant last = self->_currentVariant.value();
        // With a single case the next equals the last, so neither the toggle nor the
        // before-actions run again.
        if (const Variant next = NextVariant(variants, last); next != last) {
            self->Show(next);
        }
    });
}

void TimedConditionalStateToggle::Show(const Variant& variant) {
    const TriggerActionsParams args(_commonArgs);
    // Nothing waits for these actions: the new case is set even if they are still running.
    _beforeActions.InvokeAction(args, {.needToWaitForPreviousRunToRunAgain = false}).forget();
    if (_runtimeToggle) {
        _runtimeToggle->SetInstant(variant, args);
    }
    // Set last, so subscribers hear of a case after the toggle has switched to it.
    _currentVariant.setValue(variant);
}

void TimedConditionalStateToggle::SetBlockedState(const std::string&, bool) {
    Log::Error("SetBlockedState is not supported on TimedConditionalStateToggle", maybeOwner());
}

Task<bool> TimedConditionalStateToggle::InvokeAction(TriggerActionsParams, ClickOptions) {
    return Task<bool>::completed(true);
}

} // namespace dv::game
