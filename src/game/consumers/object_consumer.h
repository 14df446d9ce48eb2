#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/objects/property.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/touch/interaction_partners.h"

namespace dv::game {

/// A part of a composed object that swallows what is dropped on it, as the room editor's trash can does. While
/// something is held over it, it plays its open actions; when that leaves, its close actions; a thing let go over it
/// shrinks away and is destroyed, and then its active actions play.
// TODO(consumers): the filter of snap types, eating food, drinking, the consumption and hover animations and the
// buffer of swallowed things that can be taken out again.
class ObjectConsumerV2 final : public ISerializedInteractable, public IObjectConsumer, public ITriggerRoleSource {
public:
    /// Swallowed things shrink to this scale before they go.
    static constexpr float DESTROY_SCALE = 0.2f;
    /// How long a swallowed thing takes to go.
    static constexpr float swallowSeconds = 0.25f;

    static void describe(TypeBuilder<ObjectConsumerV2>& type);

    bool isBusy() const override { return _isBusy; }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return _specificTriggerForwarder; }
    bool CanDestroy(InteractableObjectBaseInit& init) const override;
    void Open(InteractableObjectBaseInit& init) override;
    void Close(Handle<InteractableObjectBaseInit> init) override;
    void Destroy(InteractableObjectBaseInit& init) override;

    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void PlayOpenActions(bool isForward);
    Task<> swallow(Handle<InteractableObjectBaseInit> init);

    Handle<TriggerForwarder> _specificTriggerForwarder;
    TriggeredActions _activeActions;
    TriggeredActions _openActions;
    TriggeredActions _closeActions;

    bool _isBusy = false;
    /// Cancels the open or close run that is still playing when the other starts.
    Option<CancellationSource> _openClose;
};

class ObjectConsumerV2Forwarder final : public CustomInteractableObjectForwarder<ObjectConsumerV2> {};

} // namespace dv::game
