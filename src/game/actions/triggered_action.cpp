/*
 * Brings a trigger with any kind of target to the one body that an action supplies. The OnTrigger
 * overloads convert what they get, such as a character to its runtime object or a moving thing to
 * the object it carries, until one of them calls play. That sets the playing flag and decides
 * whether the caller waits for the body. A target that is gone or can't be converted gives an
 * empty task, and play is not called.
 */
#include "game/actions/triggered_action.h"

#include "core/types/described.h"
#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"

namespace dv::game {
namespace {

/// Keeps whatever the body throws, even before its first wait, from the caller.
Task<> runAlone(std::function<Task<>()> body) {
    // The body is a by-value parameter, so the coroutine frame owns it, and the target and run it
    // has captured stay alive after play has returned.
    co_await body();
}

/// A mirrored or scaled animation sits under the character's unscaled root.
Transform& unscaledTransformOf(const IActionCharacter& character) {
    Transform& animation = character.animationTransform();
    // Only x is looked at. A mirrored x of -1 is 2 away from 1 and selects the parent; 1.005 is
    // within the 0.01 tolerance and keeps the animation's own transform, as does a scaled one
    // without a parent.
    const bool isScaled = std::abs(animation.localScale().x - 1) > 0.01f;
    return isScaled && animation.parent() ? *animation.parent() : animation;
}

} // namespace

TriggerActionsParams::TriggerActionsParams(const PostLoadInitCommonArgs& commonArgs)
    : commonArgs(commonArgs), isInitialized(true) {}

void ITriggeredActionCommon::describe(TypeBuilder<ITriggeredActionCommon>& type) {
    type.field("_isNonSkippable", &ITriggeredActionCommon::_isNonSkippable);
    // No kind of action gives a copy of its own, or lists how it differs from another.
    type.copyGivesNothing();
    type.differsFromNothing();
}

// The guard clears the flag on every way out, including an exception or a cancellation. For a
// skippable action that happens as soon as the body has been handed to runAlone, so the flag says
// nothing about how long such a body goes on. The action must outlive the wait, since the guard
// writes to it afterwards.
Task<> ITriggeredActionCommon::play(std::function<Task<>()> body) {
    _isPlaying = true;
    const Finally done([this] { _isPlaying = false; });
    if (_isNonSkippable) {
        co_await body();
    } else {
        runAlone(std::move(body)).forget();
    }
}

Owned<ITriggeredActionWithTarget> ITriggeredActionWithTarget::DeepCopy() const {
    return deepCopyObject(*this);
}

std::vector<std::string> ITriggeredActionWithTarget::GetDiff(const ITriggeredActionWithTarget* other) const {
    return dv::GetDiff(*this, other);
}

Task<> TriggeredAction::OnTrigger(ActionRun run) {
    // The run is this call's own copy, so the colour stays in place for the other actions of the
    // list.
    run.colorOverride = None;
    return play([this, run] { return PlayAction_CallFromBaseOnly(run); });
}

Task<> TriggeredAction::OnTrigger(ActionTarget, ActionRun run) {
    return OnTrigger(std::move(run));
}

Task<> TriggeredAction::OnTrigger(Handle<SpineCharacter>, ActionRun run) {
    return OnTrigger(std::move(run));
}

Task<> TriggeredAction::OnTrigger(Handle<InteractableObjectBaseInit>, ActionRun run) {
    return OnTrigger(std::move(run));
}

Task<> TriggeredActionWithTarget::OnTrigger(ActionTarget target, ActionRun run) {
    // Target and run are captured by value because a skippable body can go on after this call has
    // returned.
    return play([this, target, run] { return PlayAction_CallFromBaseOnly(target, run); });
}

Task<> TriggeredActionWithTarget::OnTrigger(Handle<SpineCharacter> target, ActionRun run) {
    if (!target) {
        return {};
    }
    const IActionCharacter& character = *target.as<IActionCharacter>();
    // A character with a runtime object takes the object overload, so a derived class that
    // overrides that one handles such characters too. Only a character without one is reduced to a
    // transform here.
    if (const auto init = character.interactableObjectInit()) {
        return OnTrigger(init, std::move(run));
    }
    return OnTrigger(ActionTarget::Right(unscaledTransformOf(character)), std::move(run));
}

Task<> TriggeredActionWithTarget::OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) {
    if (!target) {
        return {};
    }
    return OnTrigger(ActionTarget::Right(target->getTransform()), std::move(run));
}

Task<> TriggeredActionWithInteractableObjectBaseInit::OnTrigger(ActionTarget target, ActionRun run) {
    const MovableAbstraction* movable = target.ifRight();
    const auto* holder = movable && *movable ? movable->sceneObject().component<InteractableObjectHolder>() : nullptr;
    // A plain position has no right side, so it finds no holder and ends here. The flag alone
    // vouches for commonArgs, which is used below without a check: whoever sets isInitialized by
    // hand must pass a handle that is not empty.
    if (!holder || !run.args.isInitialized) {
        return {};
    }
    const auto init = run.args.commonArgs->resolver->TryGetObjectInit(holder->interactableObject(), false);
    return init ? OnTrigger(init, std::move(run)) : Task<>();
}

Task<> TriggeredActionWithInteractableObjectBaseInit::OnTrigger(Handle<SpineCharacter> target, ActionRun run) {
    if (!target) {
        return {};
    }
    const auto init = target.as<IActionCharacter>()->interactableObjectInit();
    // There is no fallback to the transform here, as there is in TriggeredActionWithTarget: the
    // body needs the object itself.
    return init ? OnTrigger(init, std::move(run)) : Task<>();
}

Task<> TriggeredActionWithInteractableObjectBaseInit::OnTrigger(Handle<InteractableObjectBaseInit> target,
                                                                ActionRun run) {
    if (!target) {
        return {};
    }
    return play([this, target, run] { return PlayAction_CallFromBaseOnly(target, run); });
}

Task<> TriggeredActionWithSpineCharacter::OnTrigger(Handle<SpineCharacter> target, ActionRun run) {
    if (!target) {
        return {};
    }
    return play([this, target, run] { return PlayAction_CallFromBaseOnly(target, run); });
}

Task<> TriggeredActionWithSpineCharacter::OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) {
    if (!target) {
        return {};
    }
    const auto character = target->GetProperty<IActionCharacter>();
    return character ? OnTrigger(character->asSpineCharacter(), std::move(run)) : Task<>();
}

} // namespace dv::game
