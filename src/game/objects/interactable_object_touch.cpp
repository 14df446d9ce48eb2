// What an object makes of a finger that comes down on it.

#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_interface.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/touch_result.h"
#include "game/objects/tutorial_hooks.h"
#include "game/room_editor/room_editor_state.h"
#include "game/snapping/custom_snapper.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// In the room editor a shorter press selects an object, and only a longer one lifts it.
constexpr float ROOM_EDITOR_PICK_UP_DELAY = 0.15f;

PickUp pickUpBy(const TouchQuery& touch, bool isImmediately) {
    return {.ray = touch.ray,
            .raycastHits = touch.raycastHits,
            .fingerIdx = touch.fingerId,
            .isImmediately = isImmediately};
}

bool isOneOf(const TriggerForwarder& forwarder, const std::vector<Handle<TriggerForwarder>>& forwarders) {
    return std::ranges::any_of(forwarders, [&](const auto& candidate) { return candidate == &forwarder; });
}

/// The object whose holder or hand it is in.
Handle<InteractableObjectBaseInit> carrierOf(const InteractableObjectBaseInit& init) {
    if (const auto holder = holderObjectOf(init)) {
        return holder;
    }
    const auto handHeld = init.GetProperty<IHandHeld>();
    const auto hand = handHeld ? handHeld->IsHandHeldSnapped() : None;
    return hand ? &hand->init() : nullptr;
}

void leaveHolder(const InteractableObjectBaseInit& init) {
    if (const auto snapper = init.GetProperty<ICustomSnapper>()) {
        snapper->TryUnsnap(false);
    }
}

/// Whether a collider behind the touched one is one by which another object, not `self` and not what carries it,
/// takes a finger itself: its root, or a part that it is dragged by.
bool takenBehind(const TouchQuery& touch, const InteractableObjectBaseInit& self,
                 const InteractableObjectBaseInit& carrier) {
    const auto hit = std::ranges::find_if(touch.raycastHits, [&](const RayHit& each) {
        return each.collider && each.collider->sceneObject().component<TriggerForwarder>() == &touch.forwarder;
    });
    const auto takes = [&](const RayHit& behind) {
        auto* forwarder = behind.collider ? behind.collider->sceneObject().component<TriggerForwarder>() : nullptr;
        InteractableObjectBaseInit* other = forwarder ? forwarder->parentObject().get() : nullptr;
        if (!other || other == &self || other == &carrier) {
            return false;
        }
        const auto draggable = other->GetProperty<IDraggable>();
        if (!draggable || !draggable->IsInteractable()) {
            return false;
        }
        const auto specific = draggable->specificTriggerForwarders();
        if (specific) {
            return isOneOf(*forwarder, *specific);
        }
        const TriggerForwarderType* roles = draggable->GetInit().triggerForwarders().find(*forwarder);
        return forwarder->sceneObject().component<InteractableObjectHolder>() ||
               (roles && hasRole(*roles, TriggerForwarderType::Drag));
    };
    return hit != touch.raycastHits.end() && std::any_of(std::next(hit), touch.raycastHits.end(), takes);
}

} // namespace

Handle<InteractableObjectBaseInit> TouchResult::init() const {
    if (const auto* consumed = as<Consumed>()) {
        return consumed->init;
    }
    if (const auto* waiting = as<WaitForTouchUp>()) {
        return waiting->init;
    }
    const auto* drag = as<Drag>();
    return drag && drag->draggable ? &drag->draggable->GetInit() : nullptr;
}

void InteractableObjectBaseInit::tellTutorialsOfTouch() {
    if (const Handle<ITutorialManager> tutorials = initParameters().tutorialManager) {
        tutorials->OnItemTouch(*this);
    }
}

std::string TouchResult::ToString() const {
    constexpr std::array CASES{"Consumed", "NotConsumed", "WaitForTouchUp", "Drag"};
    return format("TouchResult.{}({})", CASES.at(_case.index()), init() ? init()->AsString() : "");
}

Option<TouchResult> InteractableObjectBaseInit::TryHandleClickInternal(const TouchQuery& touch) {
    if (auto result = TryHandleClickablePartsOrSpecificDraggablePart(touch)) {
        return result;
    }
    if (const auto character = GetProperty<ICharacterProperty>()) {
        return character->GetTouchResult(touch);
    }
    const bool onRoot = touch.forwarder.sceneObject().component<InteractableObjectHolder>() != nullptr;
    if (!HasProperty<IAnswersTouchesOnAnyCollider>() && !onRoot) {
        return None;
    }
    // The check of a tap as the finger lifts tells nobody: told twice, a tutorial would take one tap for two.
    if (onRoot && touch.doSideEffects) {
        tellTutorialsOfTouch();
    }
    if (const auto* editor =
            dynamic_cast<const ISceneClickAnswers*>(initParameters().roomEditorStateForThisLocation.get())) {
        if (auto answer = editor->AnswerSceneClick(*this, touch.forwarder, onRoot)) {
            return answer;
        }
    }
    return GetTouchResult(touch, false, false);
}

Option<TouchResult>
InteractableObjectBaseInit::TryHandleClickablePartsOrSpecificDraggablePart(const TouchQuery& touch) {
    if (shouldBlockInteractions() || hasSpecialLocation() || touch.commonArgs.roomEditorIsOpen()) {
        return GetActiveDraggablePart(touch);
    }
    const std::vector<ClickableData> parts = GetActiveClickableParts(touch.commonArgs);
    for (const RayHit& hit : touch.raycastHits) {
        const auto part = std::ranges::find_if(parts, [&](const ClickableData& data) {
            const auto colliders = data.init->GetEnabledColliders();
            return std::ranges::find(colliders, hit.collider) != colliders.end();
        });
        if (part == parts.end()) {
            continue;
        }
        if (touch.doSideEffects) {
            tellTutorialsOfTouch();
        }
        if (!part->canReceiveClicks) {
            return TouchResult::Consumed{this};
        }
        const auto click = [self = Handle(this), data = *part, position = touch.position(),
                            commonArgs = CommonArgs(touch.commonArgs)] {
            self->EmitClickEvent(position);
            data.InvokeAction(*commonArgs, false).forget();
        };
        return TouchResult::WaitForTouchUp{this, click, part->allowClickingThroughWhenDragging};
    }
    return GetActiveDraggablePart(touch);
}

std::vector<ClickableData> InteractableObjectBaseInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    return {};
}

Option<TouchResult> InteractableObjectBaseInit::GetActiveDraggablePart(const TouchQuery& touch) {
    const auto draggable = GetProperty<IDraggable>();
    if (!draggable) {
        return None;
    }
    const auto specific = draggable->specificTriggerForwarders();
    const TriggerForwarderType* roles = draggable->GetInit().triggerForwarders().find(touch.forwarder);
    const bool dragsByIt =
        (specific && isOneOf(touch.forwarder, *specific)) || (roles && hasRole(*roles, TriggerForwarderType::Drag));
    return dragsByIt ? GetTouchResult(touch, true, false) : None;
}

Option<TouchResult> InteractableObjectBaseInit::GetTouchResult(const TouchQuery& touch, bool isSpecific,
                                                               bool shouldBlockClickable) {
    if (const auto listener = GetProperty<ITouchListener>(); listener && touch.doSideEffects) {
        listener->Touching(true);
    }

    if (const auto clickable = GetProperty<IClickable>()) {
        if (shouldBlockInteractions() || shouldBlockClickable || touch.commonArgs.roomEditorIsOpen()) {
            return None;
        }
        if (clickable->canBeClicked()) {
            const auto click = [self = Handle(this), clickable, position = touch.position(),
                                commonArgs = CommonArgs(touch.commonArgs)] {
                self->EmitClickEvent(position);
                clickable->InvokeAction(*commonArgs).forget();
            };
            return TouchResult::WaitForTouchUp{this, click, clickable->allowClickingThroughWhenDragging()};
        }
    }

    const auto draggable = GetProperty<IDraggable>();
    if (!draggable) {
        return None;
    }
    if (const auto specific = draggable->specificTriggerForwarders();
        specific && !isSpecific && !isOneOf(touch.forwarder, *specific)) {
        return None;
    }
    if (draggable->IsInteractable()) {
        // What another finger already holds stays with that finger.
        if (touch.doSideEffects && !draggable->IsDragged()) {
            pickUp(*draggable, touch);
        }
        return TouchResult::Drag{draggable, shouldBlockClickable};
    }

    if (const auto clickDraggable = draggable.as<ClickDraggableBase>();
        clickDraggable && !shouldBlockInteractions() && !shouldBlockClickable) {
        if (touch.doSideEffects) {
            clickDraggable->OnClickAction();
        }
        return TouchResult::Consumed{this};
    }
    // What is locked in place hands the touch to whatever carries it.
    const auto carrier = carrierOf(*this);
    if (!carrier) {
        return TouchResult(TouchResult::NotConsumed());
    }
    // A finger on a part of it, such as the body of a garment on a coat hanger, means the carrier as a whole: the
    // carrier knows none of this object's parts, so it is asked as if touched on its own root. Whatever lies behind
    // that part and takes a finger itself, such as the next hanger on the rail, goes first.
    const bool onPart = !touch.forwarder.sceneObject().component<InteractableObjectHolder>();
    auto* carriersOwn = carrier->sceneObject().component<TriggerForwarder>();
    if (onPart && carriersOwn && !touch.commonArgs.roomEditorIsOpen()) {
        if (takenBehind(touch, *this, *carrier)) {
            return None;
        }
        return carrier->TryHandleClickInternal({touch.raycastHits, touch.commonArgs, touch.ray, *carriersOwn,
                                                touch.fingerId, touch.inputManager, touch.doSideEffects});
    }
    return carrier->TryHandleClickInternal(touch);
}

void InteractableObjectBaseInit::pickUp(IDraggable& draggable, const TouchQuery& touch) {
    const bool pickedUp = isPartOfRoomEditor() ? TryToPickUpIDraggableForRoomEditor(draggable, touch, false)
                                               : draggable.TryToPickUp(pickUpBy(touch, false));
    if (!pickedUp) {
        return;
    }
    EmitDragEvent(touch.position(), touch.fingerId);
    leaveHolder(*this);
    if (const auto handHeld = GetProperty<IHandHeld>(); handHeld && handHeld->IsHandHeldSnapped()) {
        handHeld->TryUnsnap(false, false, true);
        draggable.ForceFlip(false);
    }
}

bool InteractableObjectBaseInit::isPartOfRoomEditor() const {
    const auto& editor = _initParameters->roomEditorStateForThisLocation;
    const auto* id = objectId().as<SpawnableObjectId>();
    return editor && id && editor->isInCatalogue(id->templateAddress);
}

bool InteractableObjectBaseInit::TryToPickUpIDraggableForRoomEditor(IDraggable& draggable, const TouchQuery& touch,
                                                                    bool isImmediately) {
    const auto& editor = _initParameters->roomEditorStateForThisLocation;
    if (!editor || !editor->isOpen().value()) {
        return draggable.TryToPickUp(pickUpBy(touch, isImmediately));
    }
    const auto lift = [this, editor, draggable = Handle(draggable), request = pickUpBy(touch, isImmediately),
                       hits = std::vector(touch.raycastHits.begin(), touch.raycastHits.end())] {
        // Once the editor has closed, as when another finger tapped Exit, the finger that pressed has been let go of,
        // or is gone: lifted now, it would hang in the air with no finger to let it go. It is left waiting, so that the
        // finger's let-go still finds it pressed and never lifted, lying where it was, perhaps in a holder: let go on
        // the very frame that the lift gave up, it was made to fall, and a lift's opening that its wall held landed on
        // the floor below as well and belonged to both.
        if (!editor || !editor->isOpen().value()) {
            return;
        }
        // No longer waiting, whatever comes of it.
        _dragDelayDisposable = {};
        // Shrinking away as it waited, it was let go of for good: lifted now, it would go on being held once gone.
        if (!draggable || !draggable->IsInteractable()) {
            return;
        }
        PickUp pickUp = request;
        pickUp.raycastHits = hits;
        EmitDragEvent(Vector2(pickUp.ray.origin), pickUp.fingerIdx);
        // A picture that also answers a tap lifts only after a delay of its own, and leaves its wall then: a finger
        // let go before that took it off the wall and left it hanging in the air.
        if (!draggable->TryToPickUp(pickUp)) {
            return;
        }
        leaveHolder(*this);
        if (const auto handHeld = GetProperty<IHandHeld>()) {
            handHeld->TryUnsnap(pickUp.isImmediately, false, true);
        }
    };
    _dragDelayDisposable.Dispose();
    _dragDelayDisposable = ASync::WithDelay(ROOM_EDITOR_PICK_UP_DELAY, lift);
    return false;
}

bool InteractableObjectBaseInit::EndInteractionIDraggableForRoomEditor(IDraggable& draggable,
                                                                       bool shouldBlockClickable) {
    const auto& editor = _initParameters->roomEditorStateForThisLocation;
    if (!editor || !editor->isOpen().value()) {
        // Pressed in the open editor, which closed before its lift or as it came: it still lies where it was, and
        // made to fall it would land on the surface that it lies on once more, or on the one below the holder that
        // holds it.
        Disposable waiting = std::exchange(_dragDelayDisposable, {});
        const bool wasNeverLifted = waiting.identity() && !draggable.IsDragged();
        waiting.Dispose();
        if (wasNeverLifted) {
            return false;
        }
        draggable.EndInteraction(shouldBlockClickable);
        return true;
    }

    // Pressed and not lifted, it still lies where it was, perhaps in a holder, and so it never falls: a blocked one, as
    // what stands on a piece of furniture that another finger drags is, is not selected either, and made to fall it
    // would land on the surface below as well and belong to both.
    const bool isPressed = !draggable.IsDragged();
    const bool isTap = isPressed && !hasSpecialLocation() && !shouldBlockInteractions();
    if (isTap) {
        editor->ClickedAssetInScene(*this);
        if (_onClickAction) {
            _onClickAction->Push();
        }
        EmitClickEvent(position2D());
    } else if (draggable.IsDragged()) {
        draggable.EndInteraction(shouldBlockClickable);
    }
    std::exchange(_dragDelayDisposable, {}).Dispose();
    if (auto* clickDraggable = dynamic_cast<ClickDraggableBase*>(&draggable)) {
        clickDraggable->DisposeDelay();
    }
    return !isPressed;
}

Observable<Unit> InteractableObjectBaseInit::onClickAction() {
    return _onClickAction ? *_onClickAction : _onClickAction.emplace();
}

} // namespace dv::game
