#include "game/consumers/object_consumer.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/spawning.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

void ObjectConsumerV2::describe(TypeBuilder<ObjectConsumerV2>& type) {
    type.field("_specificTriggerForwarder", &ObjectConsumerV2::_specificTriggerForwarder);
    type.field("_activeActions", &ObjectConsumerV2::_activeActions);
    type.field("_openActions", &ObjectConsumerV2::_openActions);
    type.field("_closeActions", &ObjectConsumerV2::_closeActions);
}

void ObjectConsumerV2::Initialize(InteractableObjectBaseInit& init) {
    _activeActions.Initialize(init);
    _openActions.Initialize(init);
    _closeActions.Initialize(init);
}

bool ObjectConsumerV2::CanDestroy(InteractableObjectBaseInit&) const {
    // Without a filter of snap types a consumer takes whatever may be thrown away at all, which the interaction has
    // asked already.
    return true;
}

void ObjectConsumerV2::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    if (rule == RoleRule::Consumer) {
        addToSpecificOrAll(TriggerForwarderType::ObjectConsumer, forwarders, _specificTriggerForwarder);
    }
}

void ObjectConsumerV2::PlayOpenActions(bool isForward) {
    if (_openClose) {
        _openClose->cancel();
    }
    _openClose = CancellationSource();
    if (!hasOwner()) {
        return;
    }
    TriggeredActions& actions = isForward ? _openActions : _closeActions;
    actions
        .InvokeAction(owner().maybeCommonArgs(),
                      {.needToWaitForPreviousRunToRunAgain = false, .token = _openClose->token()})
        .forget();
}

void ObjectConsumerV2::Open(InteractableObjectBaseInit&) {
    PlayOpenActions(true);
}

void ObjectConsumerV2::Close(Handle<InteractableObjectBaseInit>) {
    PlayOpenActions(false);
}

void ObjectConsumerV2::Destroy(InteractableObjectBaseInit& init) {
    swallow(Handle(init)).forget();
}

Task<> ObjectConsumerV2::swallow(Handle<InteractableObjectBaseInit> init) {
    _isBusy = true;
    const CommonArgs commonArgs = hasOwner() ? owner().maybeCommonArgs() : CommonArgs();
    if (init && commonArgs && commonArgs->resolver) {
        Spawning::Destroy(*init, *commonArgs->resolver, Spawning::DeletePurpose::Trashcan, swallowSeconds,
                          DESTROY_SCALE);
    }
    co_await delay(swallowSeconds);
    co_await _activeActions.InvokeAction(commonArgs);
    _isBusy = false;
}

} // namespace dv::game
