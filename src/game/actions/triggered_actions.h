#pragma once

// Ordered lists of actions. A holder has one as an authored field, initialises it once, and runs it:
//
//     type.field("_onPush", &Swing::_onPush);            // "onPush": [{"PlaySound": "sounds/pop"}, ...]
//     _onPush.Initialize(init);
//     _onPush.InvokeAction(commonArgs).forget();
//     co_await _onSit.InvokeAction(Handle(sitter), commonArgs, {.isImmediate = true});

#include "engine/assets/asset.h"
#include "game/actions/triggered_action.h"

namespace dv::game {

enum class InvocationResult {
    /// The list is empty, or an earlier run is still playing.
    DidNotStart = 0,
    /// Actions that failed count as done.
    Finished = 1,
    WasCanceled = 2,
};

struct InvokeOptions {
    /// Every action starts in this call, and none is waited for.
    bool isImmediate = false;
    /// Refuses to start while another such run is playing. Other runs neither notice nor block one.
    bool needToWaitForPreviousRunToRunAgain = true;
    Option<Color> colorOverride;
    /// Ends the run between two actions.
    CancellationToken token;
};

/// The runner. An action that fails is logged and the next one starts. A run belongs to the location, and goes on when
/// one of its actions destroys the list's own holder.
class TriggeredActionsBase {
public:
    using InvocationResult = game::InvocationResult;

    bool isPlaying() const { return _isPlaying && *_isPlaying; }
    bool isInitialized() const { return _isInitialized; }

protected:
    using Actions = std::vector<Pin<ITriggeredActionCommon>>;
    using RunAction = std::function<Task<>(ITriggeredActionCommon& action, const ActionRun& run)>;

    static AudioManagerInit& audioOf(const InteractableObjectBaseInit& init);
    void InitializeActions(const Actions& actions, AudioManagerInit& audio);
    Task<InvocationResult> InvokeActionBase(Actions actions, RunAction runAction, const TriggerActionsParams& args,
                                            const InvokeOptions& options, const AnyHandle& maybeContextForLogging);

private:
    /// Shared with the run that set it, which may outlive the list.
    std::shared_ptr<bool> _isPlaying;
    bool _isInitialized = false;
};

template <class A>
class TriggeredActionsOf : public TriggeredActionsBase {
public:
    TriggeredActionsOf() = default;
    explicit TriggeredActionsOf(std::vector<Owned<A>> actions) : actions(std::move(actions)) {}

    void Initialize(const InteractableObjectBaseInit& init) { InitializeWithAudio(audioOf(init)); }
    /// What an action throws reaches the caller.
    void InitializeWithAudio(AudioManagerInit& audio) { InitializeActions(pinned(), audio); }

    std::span<const Owned<A>> actions_() const { return actions; }
    bool hasActions() const { return !actions.empty(); }
    bool hasSoundOrParticle() const {
        return std::ranges::any_of(actions, [](const auto& action) { return action && action->isSoundOrParticle(); });
    }

protected:
    Actions pinned() const {
        Actions pins;
        for (const Owned<A>& action : actions) {
            pins.emplace_back(action.handle());
        }
        return pins;
    }

    std::vector<Owned<A>> actions;
};

class TriggeredActions : public TriggeredActionsOf<TriggeredAction> {
public:
    static void describe(TypeBuilder<TriggeredActions>& type);
    using TriggeredActionsOf::TriggeredActionsOf;

    Task<InvocationResult> InvokeAction(const TriggerActionsParams& args, const InvokeOptions& options = {});
    /// The same, and tells `starting` of each action just before it starts.
    Task<InvocationResult> InvokeAction(const TriggerActionsParams& args, const InvokeOptions& options,
                                        std::function<void(const TriggeredAction&)> starting);
};

/// Holds actions without a target, and those for a place or an object.
class TriggeredActionsWithTarget : public TriggeredActionsOf<ITriggeredActionWithTarget> {
public:
    static void describe(TypeBuilder<TriggeredActionsWithTarget>& type);
    using TriggeredActionsOf::TriggeredActionsOf;

    Task<InvocationResult> InvokeAction(const ActionTarget& target, const TriggerActionsParams& args,
                                        const InvokeOptions& options = {});

    /// A list as long, in which each action's own copy stands: none, since actions give none.
    TriggeredActionsWithTarget DeepCopy() const;
    /// "actions: different sizes", or each line of each action against the other's at its place. `other` may be null.
    std::vector<std::string> GetDiff(const TriggeredActionsWithTarget* other) const;
    /// True when as many of its actions have an equal in `other` as the shorter list has actions, in any order.
    bool operator==(const TriggeredActionsWithTarget& other) const;
};

/// Holds every kind of action.
class TriggeredActionsWithSpineCharacter : public TriggeredActionsOf<ITriggeredActionWithSpineCharacter> {
public:
    static void describe(TypeBuilder<TriggeredActionsWithSpineCharacter>& type);
    using TriggeredActionsOf::TriggeredActionsOf;

    Task<InvocationResult> InvokeAction(Handle<SpineCharacter> target, const TriggerActionsParams& args,
                                        const InvokeOptions& options = {});
};

/// Holds every kind of action.
class TriggeredActionsWithInteractableObjectBaseInit
    : public TriggeredActionsOf<ITriggeredActionWithInteractableObjectBaseInit> {
public:
    static void describe(TypeBuilder<TriggeredActionsWithInteractableObjectBaseInit>& type);
    using TriggeredActionsOf::TriggeredActionsOf;

    Task<InvocationResult> InvokeAction(Handle<InteractableObjectBaseInit> target, const TriggerActionsParams& args,
                                        const InvokeOptions& options = {});
};

/// A list that several objects share.
class TriggeredActionsWithTargetSO final : public Asset {
public:
    static void describe(TypeBuilder<TriggeredActionsWithTargetSO>& type);

    TriggeredActionsWithTarget& actions() { return _actions; }

private:
    TriggeredActionsWithTarget _actions;
};

} // namespace dv::game
