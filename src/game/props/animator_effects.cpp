/*
 * Lets the states of an animator's graph run game actions and switch a looks toggle. After
 * loading, AnimatorEffects has the animator's object active for a moment, collects the
 * AnimationStateEffects behaviours and matches each entry to one of them by id. From then on a
 * behaviour's reports pass through its events to the entry's actions, and entering a state also
 * moves the toggle to that state's name.
 */
#include "game/props/animator_effects.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"

namespace dv::game {

void InteractWithEnabledAnimator(Animator& animator, const std::function<void(Animator&)>& action) {
    SceneObject& object = animator.sceneObject();
    if (object.isActiveInHierarchy()) {
        return action(animator);
    }
    const bool wasActive = object.isActiveSelf();
    object.setActive(true);
    // Switching on the object's own flag is enough unless an ancestor is inactive. In that case
    // the object is moved to the root for the length of the call.
    if (object.isActiveInHierarchy()) {
        action(animator);
    } else {
        // Parent and sibling place are read before detaching, since they could not be read
        // afterwards. Local values are kept both ways, so the object returns to the same spot
        // under its parent.
        SceneObject* parent = object.parent();
        const int place = object.siblingIndex();
        object.setParent(nullptr, Keep::Local);
        action(animator);
        object.setParent(parent, Keep::Local);
        object.setSiblingIndex(place);
    }
    object.setActive(wasActive);
}

void AnimationStateEffects::describe(TypeBuilder<AnimationStateEffects>& type) {
    type.field("_uniqueId", &AnimationStateEffects::_uniqueId);
}

// Until somebody subscribes there is no subject, and a report just sets a flag. Five early reports
// therefore reach the first subscriber as one call.
void AnimationStateEffects::Event::report() {
    if (_subject) {
        _subject->Push();
    } else {
        _calledWhileNotSubscribed = true;
    }
}

void AnimationStateEffects::Event::subscribe(const ITracker& tracker, const std::function<void()>& action) {
    if (!_subject) {
        _subject = Subject2<Unit>();
    }
    _subject->Subscribe(tracker, action);
    if (_calledWhileNotSubscribed) {
        _subject->Push();
    }
}

void AnimatorEffects::Entry::describe(TypeBuilder<Entry>& type) {
    type.field("_stateName", &Entry::stateName);
    type.field("_onEnterState", &Entry::onEnterState);
    type.field("_onExitState", &Entry::onExitState);
    type.field("_onUpdateState", &Entry::onUpdateState);
    type.field("_stateId", &Entry::stateId);
}

void AnimatorEffects::describe(TypeBuilder<AnimatorEffects>& type) {
    type.field("_animator", &AnimatorEffects::_animator).notNull();
    type.field("_animationStateEffects", &AnimatorEffects::_animationStateEffects);
    type.field("_stateToggle", &AnimatorEffects::_stateToggle);
}

void AnimatorEffects::Initialize(InteractableObjectBaseInit& init) {
    _animator->setKeepStateWhenInactive(true);
}

void AnimatorEffects::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    InteractWithEnabledAnimator(*_animator, [this](Animator&) { TryToSetupStates(); });
}

void AnimatorEffects::TryToSetupStates() {
    // The flag is set before the work starts, so a repeated call cannot subscribe the entries
    // twice.
    if (std::exchange(_initialized, true)) {
        return;
    }
    const std::vector<AnimationStateEffects*> behaviours = _animator->behaviours<AnimationStateEffects>();
    for (Entry& entry : _animationStateEffects) {
        if (const auto found = std::ranges::find(behaviours, entry.stateId, &AnimationStateEffects::uniqueId);
            found != behaviours.end()) {
            connect(entry, **found);
            continue;
        }
        const auto all = ToVector(behaviours, [](const auto* one) { return one->stateName() + "+" + one->uniqueId(); });
        Log::Error(format("Missing animation state with id `{}`: `{}`\nAll animator effects: {}", entry.stateName,
                          entry.stateId, MkStr(all, ", ")),
                   _animator);
    }
}

void AnimatorEffects::connect(Entry& entry, AnimationStateEffects& behaviour) {
    const ITracker& tracker = owner().sceneObjectTracker();
    // The returned function refers to the entry's actions in place, so the entry list must not be
    // resized or replaced once it is connected.
    const auto starter = [this](TriggeredActionsWithTarget& actions) {
        actions.Initialize(owner());
        return [this, &actions] { actions.InvokeAction(owner().getTransform(), _commonArgs).forget(); };
    };
    // Entering is subscribed to even without actions, because the toggle depends on it. Exit and
    // update are skipped when they have nothing to run.
    behaviour.SubscribeToOnEnter(tracker, [this, start = starter(entry.onEnterState), name = entry.stateName] {
        start();
        _stateToggle.DoTransitionManualUpdate(name);
    });
    if (entry.onExitState.hasActions()) {
        behaviour.SubscribeToOnExit(tracker, starter(entry.onExitState));
    }
    if (entry.onUpdateState.hasActions()) {
        behaviour.SubscribeToOnUpdate(tracker, starter(entry.onUpdateState));
    }
}

void AnimatorEffects::Update() {
    if (owner().sceneObject().isActiveInHierarchy()) {
        _stateToggle.Update();
    }
}

} // namespace dv::game
