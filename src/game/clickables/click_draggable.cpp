/*
 * Tells a click from a drag on one object by time. TryToPickUp starts a delay, and when it runs
 * out pickUpAfterDelay hands the finger to the inner draggable; EndInteraction calls the delay off
 * and, if no drag has begun, treats the touch as a click. The derived classes add the clickable
 * that a click runs, and the toggling one also saves both halves in one record. PostLoadInit has
 * to run before a click, because it stores the common args that the clickables are invoked with.
 */
#include "game/clickables/click_draggable.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// A missing snapper or hand-held property counts as not snapped, so an object with neither rests
// only on a surface or in a special location.
bool restsSomewhere(const InteractableObjectBaseInit& init) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const auto handHeld = init.GetProperty<IHandHeld>();
    return init.IsSnappedToSurface() || init.hasSpecialLocation() || (snapper && snapper->IsSnapped()) ||
           (handHeld && handHeld->IsHandHeldSnapped());
}

template <class Record>
std::shared_ptr<const Record> recordAs(const PropertySaveDataPtr& record) {
    auto typed = std::dynamic_pointer_cast<const Record>(record);
    // A null record fails the cast as well, so it throws just like one of another kind.
    if (!typed) {
        throw JsonError("expected a record of the kind " + shortTypeName(typeid(Record)));
    }
    return typed;
}

} // namespace

void ClickDraggableBase::describe(TypeBuilder<ClickDraggableBase>& type) {
    type.field("_draggable", &ClickDraggableBase::_draggable).notNull();
}

void ClickDraggableBase::Initialize(InteractableObjectBaseInit& init) {
    _draggable->initializeFor(init);
    // The waiting pick-up uses a bare this, so it must not outlive the scene object. The handle
    // covers the case that this object goes first.
    init.sceneObjectTracker().Track([self = Handle(this)] {
        if (self) {
            self->DisposeDelay();
        }
    });
}

void ClickDraggableBase::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    _draggable->PostLoadInit(commonArgs);
}

// The delay is called off first, so that no pick-up fires on an expired object; then the expiry is
// passed on to the halves, which this object owns.
void ClickDraggableBase::onExpire() {
    DisposeDelay();
    if (_draggable) {
        _draggable->expire();
    }
    if (const auto clickable = GetIClickable().as<Clickable>()) {
        clickable->expire();
    }
}

bool ClickDraggableBase::TryToPickUp(const PickUp& pickUp) {
    DisposeDelay();
    // Leaves out shouldBlockClickable, so the inner draggable gets that field's default in both
    // branches below.
    const PickUp request{.ray = pickUp.ray,
                         .raycastHits = pickUp.raycastHits,
                         .fingerIdx = pickUp.fingerIdx,
                         .isImmediately = pickUp.isImmediately};
    // With clicks blocked there is nothing to tell apart, so the inner pick-up starts without a
    // delay, and without the drag event and unsnapping of pickUpAfterDelay.
    if (pickUp.shouldBlockClickable) {
        _draggable->TryToPickUp(request);
        return false;
    }
    // The finger keeps the grip that it took: what rides on something that another finger carries has gone on with it
    // while the pick-up waited, and gripped at the point where the finger came down it would hang that far off the
    // finger for the rest of the drag.
    const auto lift = [this, request, pressedAt = Vector2(_draggable->GetTransform().position()),
                       hits = std::vector(request.raycastHits.begin(), request.raycastHits.end())] {
        PickUp withOwnHits = request;
        // The lambda keeps its own copy of the hits, since the caller's list may be gone when the
        // delay ends.
        withOwnHits.raycastHits = hits;
        // How far the object moved during the wait. Pressed at (2, 3) and now at (5, 3), it rode
        // (3, 0), so the ray's origin moves 3 along x and keeps its z.
        const Vector2 rode = Vector2(_draggable->GetTransform().position()) - pressedAt;
        withOwnHits.ray.origin += Vector3(rode, 0);
        pickUpAfterDelay(withOwnHits);
    };
    // An immediate pick-up takes the same path with a delay of 0.
    _dragDelayDisposable = ASync::WithDelay(pickUp.isImmediately ? 0 : CLICK_DURATION, lift);
    return false;
}

void ClickDraggableBase::pickUpAfterDelay(const PickUp& pickUp) {
    // It may have been locked meanwhile, or be shrinking away.
    if (!IsInteractable()) {
        return;
    }
    InteractableObjectBaseInit& init = owner();
    init.EmitDragEvent(Vector2(pickUp.ray.origin), pickUp.fingerIdx);
    _draggable->TryToPickUp(pickUp);
    if (const auto snapper = init.GetProperty<ICustomSnapper>()) {
        snapper->TryUnsnap(false);
    }
    if (const auto handHeld = init.GetProperty<IHandHeld>()) {
        handHeld->TryUnsnap(pickUp.isImmediately, false, true);
    }
}

void ClickDraggableBase::ApplyPosition(Vector2 position) {
    // Moves that arrive while the pick-up is still waiting are dropped, so a finger that trembles
    // during a click does not shift the object.
    if (IsDragged()) {
        _draggable->ApplyPosition(position);
    }
}

void ClickDraggableBase::EndInteraction(bool shouldBlockClickable) {
    // Must come before the test of IsDragged, or the waiting pick-up would still fire after the
    // finger has left. A finger lifted after 0.1 s finds no drag and clicks; one lifted after 0.2
    // s normally ends a drag.
    DisposeDelay();
    InteractableObjectBaseInit& init = owner();
    if (IsDragged()) {
        _draggable->EndInteraction(shouldBlockClickable);
    } else if (!init.hasSpecialLocation() && !init.shouldBlockInteractions() && !shouldBlockClickable) {
        // Reached also when the delay ran out but IsInteractable refused the pick-up, which is why
        // blocked interactions are tested again here.
        init.EmitClickEvent(init.position2D());
        OnClickAction();
    }
}

void ClickDraggableBase::Fall(const FallOptions& options) {
    // An object that was dragged has been asked to unsnap in pickUpAfterDelay, so it falls unless
    // it has found a new place since.
    if (!restsSomewhere(owner())) {
        _draggable->Fall(options);
    }
}

void ClickDraggableBase::OnClickAction() {
    InteractionsManagerInit::SetInteractionsBlockedForDraggedItemStack(owner(), false);
    _onClickAction.Push();
}

void ClickDraggable::describe(TypeBuilder<ClickDraggable>& type) {
    type.base<ClickDraggableBase>();
    type.field("_clickable", &ClickDraggable::_clickable).notNull();
}

void ClickDraggable::Initialize(InteractableObjectBaseInit& init) {
    ClickDraggableBase::Initialize(init);
    _clickable->initializeFor(init);
}

void ClickDraggable::OnClickAction() {
    // The base comes first, so subscribers of onClickAction hear of the click before the clickable
    // is invoked.
    ClickDraggableBase::OnClickAction();
    _clickable->InvokeAction(_commonArgs).forget();
}

void ToggleClickDraggable::describe(TypeBuilder<ToggleClickDraggable>& type) {
    type.base<ClickDraggableBase>();
    type.field("_clickable", &ToggleClickDraggable::_clickable).notNull();
}

void ToggleClickDraggable::Initialize(InteractableObjectBaseInit& init) {
    ClickDraggableBase::Initialize(init);
    _clickable->initializeFor(init);
}

void ToggleClickDraggable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    ClickDraggableBase::PostLoadInit(commonArgs);
    _clickable->PostLoadInit(commonArgs);
    // Without a room editor state for this location there is nothing to follow, and the toggle is
    // left alone.
    if (commonArgs.initParameters->roomEditorStateForThisLocation) {
        commonArgs.roomEditorIsOpenRx().Subscribe(owner().sceneObjectTracker(),
                                                  [this](bool isOpen) { followRoomEditor(isOpen); });
    }
}

// Shows the default state while the room editor is open and puts the player's state back
// afterwards. For a toggle that is on with a default of off, opening stores true and switches it
// off; closing takes the true out and switches it on. The exchange leaves None behind, so a close
// without an open before it changes nothing.
void ToggleClickDraggable::followRoomEditor(bool isOpen) {
    if (isOpen) {
        // The toggle has heard first, and may be showing its default state already.
        _stateBeforeRoomEditor = _clickable->isOnForThePlayer();
        _clickable->ChangeStateTo(_clickable->defaultState(), *_commonArgs, true, false).forget();
    } else if (const Option<bool> before = std::exchange(_stateBeforeRoomEditor, None)) {
        _clickable->ChangeStateTo(*before, *_commonArgs, true, false).forget();
    }
}

void ToggleClickDraggable::OnClickAction() {
    ClickDraggableBase::OnClickAction();
    _clickable->InvokeAction(_commonArgs).forget();
}

void ToggleClickDraggable::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    const auto isOwnCollider = [&](const Handle<Component>& component) {
        return component && std::ranges::any_of(forwarders, [&](const auto& entry) {
                   return entry.first->cachedCollider().get() == component.get();
               });
    };
    // Actions that do not switch components fail the cast and are passed over.
    const auto switchesOwnCollider = [&](const Owned<TriggeredAction>& action) {
        const auto* switcher = dynamic_cast<const ISwitchesComponents*>(action.get());
        return switcher && std::ranges::any_of(switcher->allComponents(), isOwnCollider);
    };
    // One switched collider among the object's own is enough to give the extra role to all its
    // forwarders, not just to the one that owns that collider.
    if (rule == RoleRule::ToggledColliders && std::ranges::any_of(_clickable->actions(), switchesOwnCollider)) {
        AddToAllTriggerForwardersStatic(TriggerForwarderType::Other, forwarders);
    }
}

PropertySaveDataPtr ToggleClickDraggable::CreateSaveData() const {
    return makeShared<SaveData>(_clickable->CreateSaveData(), draggable().CreateSaveData());
}

void ToggleClickDraggable::SetStateFromSave(const ToggleClickDraggableSaveData& saveData,
                                            const PostLoadInitCommonArgs& commonArgs) {
    // Expects a record whose halves are both set, which the record's constructor ensures.
    _clickable->SetStateFromSave(*saveData.toggleClickableSaveData, commonArgs);
    draggable().SetStateFromSave(*saveData.draggableSaveData);
}

// The toggle half is required, so null throws there. A null draggable half is replaced by a
// DraggableSaveData built with false, which lets records without one still load.
ToggleClickDraggableSaveData::ToggleClickDraggableSaveData(const PropertySaveDataPtr& toggle,
                                                           const PropertySaveDataPtr& draggable)
    : toggleClickableSaveData(recordAs<ToggleClickableSaveData>(toggle)),
      draggableSaveData(draggable ? recordAs<DraggableSaveData>(draggable)
                                  : makeShared<const DraggableSaveData>(false)) {}

PropertySaveDataPtr ToggleClickDraggableSaveData::ReadFromJObject(const Json& obj) {
    using SerializedInteractableConverter::ReadJson;
    // Only the draggable half is optional; when it is absent, nullptr goes to the constructor,
    // which fills in the default.
    const Json* draggable = optionalMember(obj, DRAGGABLE);
    return makeShared<ToggleClickDraggableSaveData>(ReadJson(obj.at(TOGGLEABLE)),
                                                    draggable ? ReadJson(*draggable) : nullptr);
}

void ToggleClickDraggableSaveData::WriteToJObject(Json& obj) const {
    obj[TOGGLEABLE] = SerializedInteractableConverter::WriteJson(toggleClickableSaveData);
    obj[DRAGGABLE] = SerializedInteractableConverter::WriteJson(draggableSaveData);
}

void ToggleClickDraggableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto property = restore.GetProperty<ToggleClickDraggable>()) {
        // The toggle decides when the callback runs, and the callback then sets both halves
        // together. It may run later, so it holds the record through shared_from_this, which needs
        // the record to be owned by a shared_ptr, and tests the property again before using it.
        property->toggleClickable().applySavedState(
            restore,
            [property, record = std::static_pointer_cast<const ToggleClickDraggableSaveData>(shared_from_this()),
             args = CommonArgs(restore.commonArgs)] {
                if (property) {
                    property->SetStateFromSave(*record, *args);
                }
            });
    }
}

} // namespace dv::game
