/*
 * Drives an authored timeline through a player that is made on first use and then cached. In a
 * scene an action runs on that player, while in a template it only moves the timeline to the end
 * the action leads to. The player has to be disposed with its component: onDestroy does this for
 * one that has woken, and a tracker stands in for one that has not.
 */
#include "kit/tweening/flow_tween_manager.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/transform.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::kit {

void FlowTweenManagerV2::describe(TypeBuilder<FlowTweenManagerV2>& type) {
    type.base<Component>();
    type.field("_time", &FlowTweenManagerV2::_time);
    type.field("_looping", &FlowTweenManagerV2::_looping);
    type.field("_autoPlayMode", &FlowTweenManagerV2::_autoPlayMode);
    type.field("_timeline", &FlowTweenManagerV2::_timeline).shortForm();
    type.method("Run", &FlowTweenManagerV2::Run);
}

TweenManager FlowTweenManagerV2::manager() {
    if (_manager) {
        return *_manager;
    }
    // A component that never wakes does not hear of its destruction.
    const bool isEarly = isInScene() && !_awakeCalled;
    // The flag survives recreate(), so a second manager does not register a second tracker. The
    // callback looks at `_manager` only when it runs and therefore disposes whichever manager is
    // there by then.
    if (isEarly) {
        AsDisposableTracker(*this).Track([self = Handle(this)] {
            if (FlowTweenManagerV2* remains = self.remains()) {
                remains->Dispose();
            }
        });
        _awakeCalled = true;
    }
    // This asks isAwake() and not `_awakeCalled`, which the branch above may just have set for a
    // component that is still asleep.
    const Handle<Component> parent = isAwake() ? nullptr : this;
    return _manager.emplace(timeline(), TweenManagerLifetime::unbounded(), _time, _looping, parent);
}

void FlowTweenManagerV2::Run(Action action) {
    // Both checks come before manager(), which would otherwise build a timeline and a manager for
    // a destroyed component or for an action that does nothing.
    if (!isAlive() || action == Action::NotUsed) {
        return;
    }
    const TweenManager player = manager();
    switch (action) {
    case Action::PlayForwards:
    case Action::PlayBackwards:
        player.play(action == Action::PlayForwards);
        break;
    case Action::ResumeForwards:
    case Action::ResumeBackwards:
        player.resume(action == Action::ResumeForwards);
        break;
    case Action::Resume:
        player.resume();
        break;
    case Action::Stop:
        player.stop();
        break;
    case Action::Reverse:
        player.reverse();
        break;
    case Action::Rewind:
    case Action::RewindWithEffectsForRelative:
        player.rewind(action == Action::RewindWithEffectsForRelative);
        break;
    // This and the next case go straight to the timeline and give the player no order to stop or
    // play.
    case Action::ApplyZeroState:
        player.timeline()->applyAtStart();
        break;
    case Action::ApplyMaxDurationState:
        player.timeline()->applyAtEnd();
        break;
    case Action::StopAndRewind:
        player.stop().rewind();
        break;
    case Action::StopAndResetToStart:
        player.stopAndResetToStart();
        break;
    case Action::StopAndResetToEnd:
        player.stopAndResetToEnd();
        break;
    case Action::ResetToStartAndPlayForwards:
        player.stopAndResetToStart().play();
        break;
    default:
        throw UnmatchedCase(action);
    }
}

// Uses the timeline alone, so no manager is created in a template.
void FlowTweenManagerV2::RunEditMode(Action action) {
    if (!isAlive()) {
        return;
    }
    switch (action) {
    case Action::PlayBackwards:
    case Action::ResumeBackwards:
    case Action::Rewind:
    case Action::RewindWithEffectsForRelative:
    case Action::ApplyZeroState:
    case Action::StopAndRewind:
    case Action::StopAndResetToStart:
        return timeline()->resetAllElementsToStart();
    case Action::PlayForwards:
    case Action::ResumeForwards:
    case Action::Resume:
    case Action::ApplyMaxDurationState:
    case Action::StopAndResetToEnd:
    // It belongs to this group because the forward play that follows the reset leads to the end.
    case Action::ResetToStartAndPlayForwards:
        return timeline()->resetAllElementsToEnd();
    case Action::Stop:
    case Action::Reverse:
    case Action::NotUsed:
        return;
    }
    // Reached only by a value outside the enumerators, as every one of them returns above. A new
    // action needs a place in this switch and in the one in Run.
    throw UnmatchedCase(action);
}

void FlowTweenManagerV2::RunOrPreview(Action action) {
    // A destroyed component counts as not in a scene and ends up in RunEditMode, which returns at
    // once.
    isInScene() ? Run(action) : RunEditMode(action);
}

void FlowTweenManagerV2::recreate() {
    // Dispose has to come first: it finds the old manager through `_manager`, which the next line
    // empties.
    Dispose();
    _manager.reset();
    _timeline.invalidate();
}

void FlowTweenManagerV2::Dispose() {
    // `_manager` stays filled, so manager() goes on returning the disposed one until recreate()
    // clears it.
    if (_manager) {
        _manager->Dispose();
    }
}

std::string FlowTweenManagerV2::getSceneObjectPath(const Transform& transform) {
    const std::string& name = transform.sceneObject().name();
    return transform.parent() ? name + " < " + getSceneObjectPath(*transform.parent()) : name;
}

void FlowTweenManagerV2::onEnable() {
    if (_autoPlayMode == AutoPlayMode::WhenEnabled) {
        const TweenManager player = manager();
        // onDisable leaves the elements at their end, so they are put back to the start before
        // playing again.
        player.timeline()->resetAllElementsToStart();
        player.play();
    }
}

void FlowTweenManagerV2::onDisable() {
    // Without the isAlive check, manager() could build a new manager for a component that is
    // already destroyed.
    if (_autoPlayMode == AutoPlayMode::WhenEnabled && isAlive()) {
        manager().stopAndResetToEnd();
    }
}

bool FlowTweenManagerV2::isInScene() const {
    // The order matters: the scene object is asked for only once the component is known to be
    // alive.
    return isAlive() && sceneObject().scene();
}

} // namespace dv::kit
