/*
 * Carries a garden stage from its shared settings to the work done on one bed. `Initialize` makes
 * a runtime object that refers back to the settings and prepares their action lists, and
 * `PostLoad` supplies the arguments those actions run with. `Toggle` then switches the stage on or
 * off, while `TryAdvanceProgress` adds up the time worked in between.
 */
#include "game/garden/gardening_step.h"

#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/loop/application.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/props/animator_effects.h"

namespace dv::game {

void GardeningStep::describe(TypeBuilder<GardeningStep>& type) {
    type.field("_animatorParameter", &GardeningStep::_animatorParameter);
    type.field("_actionsOnStart", &GardeningStep::_actionsOnStart);
    type.field("_actionsOnEnd", &GardeningStep::_actionsOnEnd);
    type.field("_duration", &GardeningStep::_duration);
}

// `Toggle` hands this text to the animator as the flag's name, so the two must agree letter for
// letter. A value outside the enumerators falls through to its number: 12 gives "12".
std::string GardeningStep::parameterName(AnimatorParameter parameter) {
    switch (parameter) {
    case AnimatorParameter::EmptyMound:
        return "EmptyMound";
    case AnimatorParameter::EmptyHole:
        return "EmptyHole";
    case AnimatorParameter::MoundWithSeed:
        return "MoundWithSeed";
    case AnimatorParameter::EmptyHoleToHoleWithSeed:
        return "EmptyHoleToHoleWithSeed";
    case AnimatorParameter::MoundWithSeedToHoleWithSeed:
        return "MoundWithSeedToHoleWithSeed";
    case AnimatorParameter::WateringStage1:
        return "WateringStage1";
    case AnimatorParameter::WateringStage2:
        return "WateringStage2";
    case AnimatorParameter::WateringStage3:
        return "WateringStage3";
    case AnimatorParameter::FullyGrown:
        return "FullyGrown";
    }
    return std::to_string(static_cast<int>(parameter));
}

Owned<GardeningStepInit> GardeningStep::Initialize(InteractableObjectBaseInit& init) {
    return makeOwned<GardeningStepInit>(*this, init);
}

GardeningStepInit::GardeningStepInit(GardeningStep& backing, InteractableObjectBaseInit& init)
    : _backing(backing), _init(init) {
    // Pointers, so that the step's own lists are initialised and not copies of them.
    for (auto* actions : {&backing._actionsOnStart, &backing._actionsOnEnd}) {
        if (*actions) {
            (*actions)->Initialize(init);
        }
    }
}

void GardeningStepInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _maybeCommonArgs = commonArgs;
}

bool GardeningStepInit::TryAdvanceProgress() {
    // With a duration of 4, a frame of 0.02 adds 0.005, so about 200 calls reach 1. Completion
    // resets nothing: further calls return true until `Toggle` or `ResetStageProgress`.
    if (_backing->_duration > 0) {
        _currentStageProgress += clocks().deltaTime() / _backing->_duration;
    }
    return _currentStageProgress >= 1;
}

void GardeningStepInit::Toggle(engine::Animator* animator, bool enable, bool immediately) {
    if (animator) {
        const std::string name = GardeningStep::parameterName(_backing->_animatorParameter);
        InteractWithEnabledAnimator(*animator, [&](engine::Animator& enabled) { enabled.setBool(name, enable); });
    }
    if (_maybeCommonArgs && _init) {
        // Independent of the animator: without one the actions still play. They are not awaited.
        if (auto& actions = enable ? _backing->_actionsOnStart : _backing->_actionsOnEnd) {
            actions->InvokeAction(ActionTarget(_init->getTransform()), _maybeCommonArgs, {.isImmediate = immediately})
                .forget();
        }
    }
    _currentStageProgress = 0;
}

} // namespace dv::game
