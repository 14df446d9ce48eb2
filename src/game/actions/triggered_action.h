#pragma once

// The steps that designers script an object's reactions from. A new action derives from one of the four bases at the
// end of this file, or the one for a property in action_kinds.h, by the kind of target that it needs, and supplies a
// body:
//
//     Task<> TriggeredWiggle::PlayAction_CallFromBaseOnly(ActionRun run) {
//         if (!run.isImmediate) {
//             co_await tweenShake(*_part, {}).finished(run.token);
//         }
//     }
//
// A body that never waits ends with `return {};`. Its `describe` starts with `type.base<TriggeredAction>()`.

#include "core/async/task.h"
#include "core/types/type_fwd.h"
#include "core/values/either.h"
#include "game/forward.h"
#include "kit/transforms/movable_abstraction.h"

namespace dv::game {

/// The services of the location, if it is loaded. An action that needs them does nothing while it is not.
struct TriggerActionsParams {
    TriggerActionsParams() = default;
    TriggerActionsParams(const PostLoadInitCommonArgs& commonArgs);
    /// Initialised unless the handle is empty.
    TriggerActionsParams(CommonArgs commonArgs) : commonArgs(commonArgs), isInitialized(commonArgs) {}
    TriggerActionsParams(CommonArgs commonArgs, bool isInitialized)
        : commonArgs(commonArgs), isInitialized(isInitialized) {}

    CommonArgs commonArgs;
    bool isInitialized = false;
};

/// What an action is triggered with, besides its target.
struct ActionRun {
    TriggerActionsParams args;
    /// Apply the end state at once: no animation, no waiting.
    bool isImmediate = false;
    /// For colouring actions, in place of their own colour. Only actions with a target get one.
    Option<Color> colorOverride;
    CancellationToken token;
};

/// A place in the world, or a moving thing.
using ActionTarget = Either<Vector3, MovableAbstraction>;

/// What actions need of a character to make another kind of target of it. `SpineCharacter` implements it.
class IActionCharacter {
public:
    virtual ~IActionCharacter() = default;

    virtual Handle<SpineCharacter> asSpineCharacter() = 0;
    /// Empty for a character that is only a picture.
    virtual Handle<InteractableObjectBaseInit> interactableObjectInit() const = 0;
    virtual Transform& animationTransform() const = 0;
    virtual Transform& rootTransform() const = 0;
};

/// What every action has. One instance serves every run, and may be started again while it still runs.
class ITriggeredActionCommon : public Object {
public:
    static void describe(TypeBuilder<ITriggeredActionCommon>& type);

    /// What it works on, for error messages.
    virtual AnyHandle ObjectForLogging() const { return {}; }
    /// One flag, not a count: the first of two overlapping runs to end clears it.
    virtual bool IsPlaying() const { return _isPlaying; }
    /// A snap whose actions include such a one does not play the default sound.
    virtual bool isSoundOrParticle() const { return false; }
    /// Whether it takes things out of holders. A switch with such an action gets its saved state only once every object
    /// of the load, and so every holder, is back.
    virtual bool unsnapsFromHolders() const { return false; }

protected:
    /// Starts the body, and waits for it unless the action is skippable.
    Task<> play(std::function<Task<>()> body);
    bool isNonSkippable() const { return _isNonSkippable; }

private:
    /// If true, the next action starts only after this one has finished.
    bool _isNonSkippable = true;
    bool _isPlaying = false;
};

// An action that can do with less can be given more, so each of these four extends the one before. An action that
// cannot make its own kind of target of the one it is given does nothing, and so does one whose target is gone.

class ITriggeredActionWithInteractableObjectBaseInit : public ITriggeredActionCommon {
public:
    virtual Task<> OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) = 0;
};

class ITriggeredActionWithSpineCharacter : public ITriggeredActionWithInteractableObjectBaseInit {
public:
    using ITriggeredActionWithInteractableObjectBaseInit::OnTrigger;
    virtual Task<> OnTrigger(Handle<SpineCharacter> target, ActionRun run) = 0;
};

class ITriggeredActionWithTarget : public ITriggeredActionWithSpineCharacter {
public:
    using ITriggeredActionWithSpineCharacter::OnTrigger;
    virtual Task<> OnTrigger(ActionTarget target, ActionRun run) = 0;

    /// None: an action gives no copy of itself.
    Owned<ITriggeredActionWithTarget> DeepCopy() const;
    /// Empty: an action lists no differences, not even from none.
    std::vector<std::string> GetDiff(const ITriggeredActionWithTarget* other) const;
};

class ITriggeredAction : public ITriggeredActionWithTarget {
public:
    using ITriggeredActionWithTarget::OnTrigger;
    virtual Task<> OnTrigger(ActionRun run) = 0;
};

/// An action that its list sets up once.
class ITriggeredActionInitialization {
public:
    virtual ~ITriggeredActionInitialization() = default;
    virtual void Initialize(AudioManagerInit& audio) = 0;
};

/// The same, after all of those: what `TriggeredAnimatorParameter` needs.
class ITriggeredActionLateInitialization {
public:
    virtual ~ITriggeredActionLateInitialization() = default;
    virtual void Initialize() = 0;
};

/// An action whose holder rolls the dice for it, so that all of that holder's actions make the same choice.
class ITriggeredActionRandomized {
public:
    virtual ~ITriggeredActionRandomized() = default;
    virtual void Initialize(int randomValue) = 0;
};

/// Works on what its own fields name, and ignores any target. It fits every list.
class TriggeredAction : public ITriggeredAction {
public:
    Task<> OnTrigger(ActionRun run) final;
    /// An override can use the place. It needs `using TriggeredAction::OnTrigger`.
    Task<> OnTrigger(ActionTarget target, ActionRun run) override;
    Task<> OnTrigger(Handle<SpineCharacter> target, ActionRun run) final;
    Task<> OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) final;

protected:
    virtual Task<> PlayAction_CallFromBaseOnly(ActionRun run) = 0;
};

/// Works on a place or a moving thing. An object or a character stands for its transform.
class TriggeredActionWithTarget : public ITriggeredActionWithTarget {
public:
    Task<> OnTrigger(ActionTarget target, ActionRun run) final;
    Task<> OnTrigger(Handle<SpineCharacter> target, ActionRun run) final;
    Task<> OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) override;

protected:
    virtual Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) = 0;
};

/// Works on a runtime object. A moving thing stands for the registered object that it carries.
class TriggeredActionWithInteractableObjectBaseInit : public ITriggeredActionWithTarget {
public:
    Task<> OnTrigger(ActionTarget target, ActionRun run) final;
    Task<> OnTrigger(Handle<SpineCharacter> target, ActionRun run) final;
    Task<> OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) final;

protected:
    virtual Task<> PlayAction_CallFromBaseOnly(Handle<InteractableObjectBaseInit> target, ActionRun run) = 0;
};

/// Works on a character.
class TriggeredActionWithSpineCharacter : public ITriggeredActionWithSpineCharacter {
public:
    Task<> OnTrigger(Handle<SpineCharacter> target, ActionRun run) final;
    Task<> OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) final;

protected:
    virtual Task<> PlayAction_CallFromBaseOnly(Handle<SpineCharacter> target, ActionRun run) = 0;
};

} // namespace dv::game
