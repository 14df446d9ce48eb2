/*
 * Lets parts of an object take taps through their own colliders. ClickableParts makes a runtime
 * object for each listed part and offers them as ClickableData; a tap on one goes through the
 * virtual InvokeAction to the part's Clickable, with a notice before and after the actions. A door
 * adds an opened state: its InvokeAction turns into a ChangeState, which calls the base version to
 * run the actions.
 */
#include "game/clickables/clickable_part.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/clickables/toggle_clickable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

void ClickablePart::describe(TypeBuilder<ClickablePart>& type) {
    type.field("_clickActions", &ClickablePart::_clickActions).notNull();
}

ClickablePartInit::ClickablePartInit(ClickablePart& backing, InteractableObjectBaseInit& init)
    : _backing(backing), _init(init) {
    clickable().initializeFor(init);
    for (Collider* collider : backing.sceneObject().components<Collider>()) {
        _cachedColliders.emplace_back(collider);
        if (auto* forwarder = collider->sceneObject().component<TriggerForwarder>()) {
            AddToTriggerForwarderStatic(TriggerForwarderType::Click, init.triggerForwardersToChange(), forwarder);
        }
    }
}

TaskScope* ClickablePartInit::taskScope() const {
    return _init ? _init->taskScope() : nullptr;
}

// Filters a copy at each call, so a collider that is switched off and later on again comes back.
// The null test has to come first, as isEnabled is called through the handle.
std::vector<Handle<Collider>> ClickablePartInit::GetEnabledColliders() const {
    std::vector<Handle<Collider>> enabled = _cachedColliders;
    std::erase_if(enabled, [](const Handle<Collider>& collider) { return !collider || !collider->isEnabled(); });
    return enabled;
}

Task<bool> ClickablePartInit::InvokeAction(CommonArgs args, bool isImmediate) {
    if (areTriggerActionsRunning()) {
        co_return false;
    }
    Clickable& actions = clickable();
    // A blocked clickable runs its blocked actions through this call, and neither _onClick nor
    // _onFinish is pushed for it.
    if (!actions.canBeClicked()) {
        co_return co_await actions.InvokeAction(args, {.isImmediate = isImmediate});
    }
    // The actions may destroy the object.
    const MovableAbstraction place = _init->getTransform();
    _onClick.Push(this);
    try {
        co_await actions.InvokeAction(args, {.isImmediate = isImmediate});
    } catch (const std::exception& failure) {
        Log::Error(format("Exception at {}:\n{}", place ? place.DebugPath() : "null", failure.what()),
                   place.component());
    }
    _onFinish.Push(this);
    co_return true;
}

Task<bool> ClickableData::InvokeAction(const PostLoadInitCommonArgs& args, bool isImmediate) const {
    return init->InvokeAction(args, isImmediate);
}

void ClickablePartDoorInit::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    auto* toggle = dynamic_cast<ToggleClickable*>(&clickable());
    if (!toggle) {
        return;
    }
    // Without a state yet, an unblocked toggle is tapped open, and tapped shut again if its
    // default is off, so that _isOpened moves along with it. The toggle then has a state, and its
    // own PostLoadInit below doesn't start it a second time.
    if (!toggle->maybeToggleState().value()) {
        InvokeAction(commonArgs, true).forget();
        if (!toggle->defaultState()) {
            InvokeAction(commonArgs, true).forget();
        }
    }
    toggle->PostLoadInit(commonArgs, init().sceneObjectTracker());
}

Task<bool> ClickablePartDoorInit::InvokeAction(CommonArgs args, bool isImmediate) {
    return ChangeState(!_isOpened.value(), args, isImmediate);
}

Task<bool> ClickablePartDoorInit::ChangeState(bool isOpened, CommonArgs args, bool isImmediate) {
    if (isOpened == _isOpened.value()) {
        co_return false;
    }
    if (isOpened && clickable().canBeClicked()) {
        _isOpened.setValue(true);
    }
    // The qualified call is needed: the override calls ChangeState, so a plain InvokeAction would
    // come straight back here.
    const bool wasAccepted = co_await ClickablePartInit::InvokeAction(args, isImmediate);
    if (!isOpened && wasAccepted) {
        _isOpened.setValue(false);
    }
    co_return wasAccepted;
}

void ClickableParts::describe(TypeBuilder<ClickableParts>& type) {
    type.field("_clickableParts", &ClickableParts::_clickableParts).nonEmpty();
}

void ClickableParts::Initialize(InteractableObjectBaseInit& init) {
    for (const Handle<ClickablePart>& part : _clickableParts) {
        _clickablePartInits.push_back(makeOwned<ClickablePartInit>(*part, init));
    }
}

void ClickableParts::onExpire() {
    _clickablePartInits.clear();
}

// Blocked parts are listed too, with canReceiveClicks as it stands at this call, and the order is
// that of the authored list.
std::vector<ClickableData> ClickableParts::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    std::vector<ClickableData> parts;
    for (const Owned<ClickablePartInit>& part : _clickablePartInits) {
        parts.emplace_back(*part);
    }
    return parts;
}

ValidationErrors ClickableParts::Validate() const {
    const auto isToggle = [](const Handle<ClickablePart>& part) {
        return part && dynamic_cast<ToggleClickable*>(&part->clickActions());
    };
    // One toggle among the parts is enough for the error, and three still give a single one.
    if (std::ranges::none_of(_clickableParts, isToggle)) {
        return {};
    }
    return {{"Saving for ToggleClickable is not supported yet in ClickableParts property.",
             ErrorCategory::Critical_NotSupported}};
}

} // namespace dv::game
