#pragma once

#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/clickables/clickable_interface.h"
#include "game/objects/property.h"

namespace dv::game {

/// Runs a list of actions when its object is tapped. It takes no further tap until they have ended, and while a key
/// blocks it, it runs another list in their place.
///
/// Whatever embeds one calls `initializeFor` on it.
class Clickable : public ISerializedInteractable, public IClickable {
public:
    using Actions = std::vector<Owned<TriggeredAction>>;

    static void describe(TypeBuilder<Clickable>& type);
    Clickable() = default;
    explicit Clickable(Actions actions) : _actions(std::move(actions)) {}

    /// Enough for one that belongs to no object. What an action throws reaches the caller.
    virtual void InitializeWithAudio(AudioManagerInit& audio);
    bool isInitialized() const { return _isInitialized; }

    std::span<const Owned<TriggeredAction>> actions() const { return _actions; }
    bool hasActions() const { return !_actions.empty(); }
    bool isPlaying() const { return _isPlaying; }
    /// A tap was accepted, and its actions are about to start.
    Observable<Unit> onClick() const { return _onClick; }

    void Disable(const std::string& objectId) { _blockers.insert(objectId); }
    void Enable(const std::string& objectId) { _blockers.erase(objectId); }
    void SetBlockedState(const std::string& objectId, bool blocked) override;
    const std::set<std::string>& blockers() const override { return _blockers; }

    bool AreTriggerActionsRunning() const override;
    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    void SetToStateWithoutBeingInitialized(bool, const PostLoadInitCommonArgs&) override {}
    bool allowClickingThroughWhenDragging() const override { return _allowClickingThroughWhenDragging; }

protected:
    /// A run holds these, since an action may destroy the clickable that runs it.
    static std::vector<Pin<TriggeredAction>> pinned(const Actions& actions);
    static void InitializeActions(const Actions& actions, AudioManagerInit& audio);

    void Initialize(InteractableObjectBaseInit& init) override;
    /// Unlike a plain list of actions, it keeps the token from them, and reports one that ends as cancelled.
    Task<bool> runActions(TriggerActionsParams args, ClickOptions options, AnyHandle maybeContextForLogging);

    Actions _actions;
    Option<TriggeredActions> _maybeBlockedActions;
    Subject2<Unit> _onClick;
    bool _isPlaying = false;

private:
    /// So that a car can be dragged by the door in front of it.
    bool _allowClickingThroughWhenDragging = false;

    std::set<std::string> _blockers;
    bool _isInitialized = false;
};

} // namespace dv::game
