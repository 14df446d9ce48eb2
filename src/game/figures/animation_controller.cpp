/*
 * Runs the steps that the derived controllers share in an update and starts a routine for each
 * periodic trigger of the asset. Update samples the skins present and hands them to UpdateInner,
 * where the derived class does its work. Only then does it reset the bones, if the asset asks for
 * it, and empty `activeTriggers`, if the controller leaves that to it.
 */
#include "game/figures/animation_controller.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// Both parameters are taken by value because the routine goes on after the call that started it
// has returned. The wait comes before the push, so nothing fires at the start, and its length is
// drawn anew each round.
Routine fireForever(PeriodicTrigger periodic, Subject2<TovoAnimationTrigger> onTrigger) {
    for (;;) {
        co_yield StepWait::seconds(rng().range(periodic.minPeriod, periodic.maxPeriod));
        onTrigger.Push(periodic.trigger);
    }
}

} // namespace

void PeriodicTrigger::describe(TypeBuilder<PeriodicTrigger>& type) {
    type.field("_minPeriod", &PeriodicTrigger::minPeriod);
    type.field("_maxPeriod", &PeriodicTrigger::maxPeriod);
    type.field("_trigger", &PeriodicTrigger::trigger);
}

void PeriodicTrigger::Init(const ITracker& tracker, const Subject2<TovoAnimationTrigger>& onTrigger) const {
    tracker.Track(ASync::StartRoutine(fireForever(*this, onTrigger)));
}

void TovoSpineAnimationControllerBase::describe(TypeBuilder<TovoSpineAnimationControllerBase>& type) {
    using Self = TovoSpineAnimationControllerBase;
    type.field("_setBonesToSetupPoseAtUpdateEnd", &Self::_setBonesToSetupPoseAtUpdateEnd);
    type.field("_triggers", &Self::_triggers);
    type.field("_periodicTriggers", &Self::_periodicTriggers);
}

TovoSpineAnimationControllerInitBase::TovoSpineAnimationControllerInitBase(TovoSpineAnimationControllerBase& backing,
                                                                           TovoSpineAnimationInit& animations,
                                                                           const ITracker& tracker)
    : _backing(backing), _animations(animations) {
    for (const PeriodicTrigger& periodic : backing._periodicTriggers) {
        periodic.Init(tracker, animations.onTrigger());
    }
}

void TovoSpineAnimationControllerInitBase::Update(bool isImmediate) {
    TovoSpineAnimationInit& figure = animations();
    UpdateInner(isImmediate, TovoSpineConditions::SampleFromDictionary(figure.activeSkins()));
    if (_backing->_setBonesToSetupPoseAtUpdateEnd) {
        figure.skeletonAnimation().skeleton().resetBones();
    }
    // This must follow UpdateInner, which would otherwise find the set empty.
    if (clearTriggersOnEnd()) {
        activeTriggers.clear();
    }
}

} // namespace dv::game
