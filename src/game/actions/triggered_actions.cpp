/*
 * Runs lists of actions in order, each list type with its own kind of target. An InvokeAction
 * wraps the target in a small function that triggers one action, and InvokeActionBase decides
 * whether the run may start and ties it to the location's task scope if there is one. The
 * coroutine runAll then goes through the pinned actions, waiting for each unless the run is
 * immediate. The shared playing flag links the runs: a waiting run sets it, and a later one that
 * asks to wait is refused while it is set.
 */
#include "game/actions/triggered_actions.h"

#include "core/types/described.h"
#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "game/actions/action_steps.h"
#include "game/actions/giving.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"

namespace dv::game {
namespace {

using RunAction = std::function<Task<>(ITriggeredActionCommon& action, const ActionRun& run)>;

template <class A, class Target>
RunAction triggerWith(const Target& target) {
    // The target is copied into the function, which outlives the InvokeAction call that made it.
    // The cast is unchecked, so A must be a base of every action in the list; the type of the
    // target then picks the OnTrigger overload.
    return [target](ITriggeredActionCommon& action, const ActionRun& run) {
        return static_cast<A&>(action).OnTrigger(target, run);
    };
}

/// `isPlaying` is null for a run that blocks no other.
Task<InvocationResult> runAll(std::vector<Pin<ITriggeredActionCommon>> actions, RunAction runAction, ActionRun run,
                              std::shared_ptr<bool> isPlaying, AnyHandle context) {
    // An immediate run stores false and so blocks no other. The coroutine holds its own share of
    // the flag, which keeps the guard's write below valid even if the list is gone by then.
    if (isPlaying) {
        *isPlaying = !run.isImmediate;
    }
    const Finally done([&] {
        if (isPlaying) {
            *isPlaying = false;
        }
    });
    for (std::size_t index = 0; index < actions.size(); ++index) {
        // The token is read before each entry and not after the last. Of three actions, a
        // cancellation during the second gives WasCanceled before the third starts; one during the
        // third still gives Finished.
        if (run.token.isCancelled()) {
            co_return InvocationResult::WasCanceled;
        }
        // An empty entry is skipped but keeps its place, so the index in a failure report is the
        // position in the list.
        if (!actions[index]) {
            continue;
        }
        tellOfGiving(actions, index, run);
        try {
            const Task<> action = runAction(*actions[index], run);
            // An immediate run drops the task without waiting for it, so it relies on the action
            // having applied its end state before any wait.
            if (!run.isImmediate) {
                co_await action;
            }
        } catch (const TaskCancelled&) {
            // Only the run's own token ends the run.
        } catch (...) {
            // A failure costs only the action that threw: if the first of three throws, the other
            // two still run and the result is Finished.
            reportActionFailure(*actions[index], index, context);
        }
    }
    co_return InvocationResult::Finished;
}

} // namespace

AudioManagerInit& TriggeredActionsBase::audioOf(const InteractableObjectBaseInit& init) {
    return *init.initParameters().audio;
}

void TriggeredActionsBase::InitializeActions(const Actions& actions, AudioManagerInit& audio) {
    initializeActions(actions, audio);
    // Set last, so an exception during the setup leaves the list marked as not initialized.
    _isInitialized = true;
}

Task<InvocationResult> TriggeredActionsBase::InvokeActionBase(Actions actions, RunAction runAction,
                                                              const TriggerActionsParams& args,
                                                              const InvokeOptions& options,
                                                              const AnyHandle& maybeContextForLogging) {
    const bool waits = options.needToWaitForPreviousRunToRunAgain;
    // An empty list never starts, whatever the options. A run that does not ask to wait starts
    // even beside one that is still playing, and leaves the flag alone.
    if (actions.empty() || (waits && isPlaying())) {
        return Task<InvocationResult>::completed(InvocationResult::DidNotStart);
    }
    // The flag is created at the first run that needs it, and starts as false.
    if (waits && !_isPlaying) {
        _isPlaying = std::make_shared<bool>();
    }
    // This refers to the parameters by reference and moves two of them away, so it can be called
    // only once, and only before InvokeActionBase returns.
    const auto start = [&] {
        return runAll(std::move(actions), std::move(runAction),
                      {args, options.isImmediate, options.colorOverride, options.token}, waits ? _isPlaying : nullptr,
                      maybeContextForLogging);
    };
    // The caller may be a timer of the application's, and the run must still end with the location.
    const bool hasLocation = args.commonArgs && args.commonArgs->resolver;
    TaskScope* location = hasLocation ? args.commonArgs->resolver->taskScope() : nullptr;
    return location ? location->run(start) : start();
}

void TriggeredActions::describe(TypeBuilder<TriggeredActions>& type) {
    type.field("actions", &TriggeredActions::actions).notNull();
}

Task<InvocationResult> TriggeredActions::InvokeAction(const TriggerActionsParams& args, const InvokeOptions& options) {
    const auto trigger = [](ITriggeredActionCommon& action, const ActionRun& run) {
        return static_cast<TriggeredAction&>(action).OnTrigger(run);
    };
    return InvokeActionBase(pinned(), trigger, args, options, {});
}

Task<InvocationResult> TriggeredActions::InvokeAction(const TriggerActionsParams& args, const InvokeOptions& options,
                                                      std::function<void(const TriggeredAction&)> starting) {
    const auto trigger = [starting = std::move(starting)](ITriggeredActionCommon& action, const ActionRun& run) {
        auto& triggered = static_cast<TriggeredAction&>(action);
        // The callback comes just before its action and is not called for empty entries. It runs
        // inside the try block of runAll, so if it throws, the failure is reported as that
        // action's and the action is not triggered.
        if (starting) {
            starting(triggered);
        }
        return triggered.OnTrigger(run);
    };
    return InvokeActionBase(pinned(), trigger, args, options, {});
}

void TriggeredActionsWithTarget::describe(TypeBuilder<TriggeredActionsWithTarget>& type) {
    type.field("actions", &TriggeredActionsWithTarget::actions).notNull();
}

Task<InvocationResult> TriggeredActionsWithTarget::InvokeAction(const ActionTarget& target,
                                                                const TriggerActionsParams& args,
                                                                const InvokeOptions& options) {
    // The context serves only the failure report. A plain position has no component to name, so it
    // leaves the context empty.
    const AnyHandle context = target.isRight() ? target.ifRight()->component() : AnyHandle();
    return InvokeActionBase(pinned(), triggerWith<ITriggeredActionWithTarget>(target), args, options, context);
}

TriggeredActionsWithTarget TriggeredActionsWithTarget::DeepCopy() const {
    return dv::DeepCopy(*this);
}

std::vector<std::string> TriggeredActionsWithTarget::GetDiff(const TriggeredActionsWithTarget* other) const {
    return dv::GetDiff(*this, other);
}

// A list equals itself at once. Otherwise both must agree on whether they are playing, and order
// plays no part, because an entry looks for its partner anywhere in the other list.
bool TriggeredActionsWithTarget::operator==(const TriggeredActionsWithTarget& other) const {
    // An empty entry is a partner only of another empty one.
    const auto same = [](const Owned<ITriggeredActionWithTarget>& action,
                         const Owned<ITriggeredActionWithTarget>& theirs) {
        return action ? action->GetDiff(theirs.get()).empty() : !theirs;
    };
    const auto hasPartner = [&](const auto& action) {
        return std::ranges::any_of(other.actions, [&](const auto& theirs) { return same(action, theirs); });
    };
    const auto shorter = std::min(std::ssize(actions), std::ssize(other.actions));
    return this == &other ||
           (isPlaying() == other.isPlaying() && std::ranges::count_if(actions, hasPartner) == shorter);
}

void TriggeredActionsWithSpineCharacter::describe(TypeBuilder<TriggeredActionsWithSpineCharacter>& type) {
    type.field("actions", &TriggeredActionsWithSpineCharacter::actions).notNull();
}

Task<InvocationResult> TriggeredActionsWithSpineCharacter::InvokeAction(Handle<SpineCharacter> target,
                                                                        const TriggerActionsParams& args,
                                                                        const InvokeOptions& options) {
    // An empty target does not stop the run. Actions that need the character return without doing
    // anything, those that ignore their target still play, and the result is Finished.
    const auto character = target.as<IActionCharacter>();
    const AnyHandle context(character ? &character->rootTransform() : nullptr);
    return InvokeActionBase(pinned(), triggerWith<ITriggeredActionWithSpineCharacter>(target), args, options, context);
}

void TriggeredActionsWithInteractableObjectBaseInit::describe(
    TypeBuilder<TriggeredActionsWithInteractableObjectBaseInit>& type) {
    type.field("actions", &TriggeredActionsWithInteractableObjectBaseInit::actions).notNull();
}

Task<InvocationResult> TriggeredActionsWithInteractableObjectBaseInit::InvokeAction(
    Handle<InteractableObjectBaseInit> target, const TriggerActionsParams& args, const InvokeOptions& options) {
    // The transform is asked for only if there is a target, since an empty one is let through to
    // the actions here as well.
    const AnyHandle context = target ? target->getTransform().component() : AnyHandle();
    return InvokeActionBase(pinned(), triggerWith<ITriggeredActionWithInteractableObjectBaseInit>(target), args,
                            options, context);
}

void TriggeredActionsWithTargetSO::describe(TypeBuilder<TriggeredActionsWithTargetSO>& type) {
    type.field("_actions", &TriggeredActionsWithTargetSO::_actions);
}

} // namespace dv::game
