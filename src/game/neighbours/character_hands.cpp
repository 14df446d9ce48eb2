/*
 * Lets a character reach for, hold and let go of items, keeping one slot for each pairing of hand
 * and held type in `_handHeldDictionary`. A dragged item first passes `ResolveHandHold`, whose
 * callbacks make the hand reach on enter, stop on exit and call `HoldInHand` on release.
 * `HoldInHand` parents the item, tells it that it was taken, fills one slot or both, and then
 * starts animations and expressions. Letting go goes through `TryDropItem`, which empties the
 * slots holding that item, while `TryDropItemWithFall` asks the item to unsnap itself and then
 * makes it fall. A snapper holder can disable a hand, which stops it reaching and taking, except
 * for gloves.
 */
#include "core/types/enum_names.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/scene_object.h"
#include "game/dragging/draggable.h"
#include "game/dragging/draggable_interface.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/character_snap_types.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/sorting/sorting_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/placement.h"
#include "services/analytics/analytics.h"

namespace dv::game {

namespace {

// Compares by identity, not by value: two items of the same kind are different here. An empty slot
// matches nothing.
bool sameItem(const Option<NeighbourHandHeldData>& data, const IHandHeld& item) {
    return data && data->handHeldObject.get() == &item;
}

// The result points into the caller's span, so it lives only as long as the item's own animation
// data. If two entries name the same hand, the first wins; null means that there is no entry for
// it.
const CharacterHandAnimationData* holdFor(std::span<const CharacterHandAnimationData> all, HoldingHand hand) {
    const auto found = std::ranges::find(all, hand, &CharacterHandAnimationData::holdingHand);
    return found == all.end() ? nullptr : &*found;
}

/// Her hands are scaled with her figure, which is drawn larger than it is built, and what a hand takes keeps the scale
/// it has in the world: a small thing that shrinks back from its size in the finger shrinks back to its own size within
/// the hand, so that within a hand of the figure's scale it was drawn that much larger. The place where a hand holds is
/// measured as the world is, mirrored as the hand is, as a doll's hand is.
void measureAsTheWorld(Transform& holding) {
    // Only the signs survive: a world scale of (-1.3, 1.3, 1.3) becomes (-1, 1, 1). Zero counts as
    // positive, and z is set to 1 whatever it was.
    const Vector3 now = holding.lossyScale();
    SetLossyScale(holding, {now.x < 0 ? -1.f : 1.f, now.y < 0 ? -1.f : 1.f, 1.f});
}

} // namespace

Option<ResolvedInteractions> CharacterInit::ResolveHandHold(const InteractionQuery& query, TouchType touchType,
                                                            bool isLeftHand) {
    InteractableObjectBaseInit& dragged = query.mainObject();
    const Handle<IHandHeld> item = dragged.GetProperty<IHandHeld>();
    // Refused here, the query gets no interaction at all, so none of the callbacks below exist for
    // this item.
    if (!item || !CanHoldInHand(*item, query.triggerEvaluation.mainObject.forwarder, query.sizeRestrictionFitsCache)) {
        return None;
    }
    // The callbacks run later, when the character, the object or the item may be gone. They
    // therefore capture handles and test them before use instead of keeping references.
    const Handle<CharacterInit> self = this;
    const Handle<InteractableObjectBaseInit> object = dragged;
    // Entering and leaving must work on the same list, so the choice of hand is made in this one
    // place.
    const auto close = [isLeftHand](CharacterInit& character) -> std::vector<Handle<IHandHeld>>& {
        return isLeftHand ? character._closeToLeftHand : character._closeToRightHand;
    };
    return ResolvedInteractions{.type = InteractionType::HoldInHands,
                                .onRelease =
                                    [self, object, item, touchType, isLeftHand, close] {
                                        if (!self || !object || !item) {
                                            return OnReleaseResult::ShouldDrop;
                                        }
                                        // A disabled hand still takes a glove. With the left hand
                                        // disabled, a glove released over it goes on to
                                        // `HoldInHand`, while an item of another type falls
                                        // through to the drop below.
                                        if (!self->IsHandDisabledBySnapperHolder(touchType) ||
                                            item->handHeldType() == HandHeldType::Glove) {
                                            if (self->HoldInHand(*object, *item, isLeftHand, false)) {
                                                return OnReleaseResult::Handled;
                                            }
                                        }
                                        // Nothing took it: the hand stops reaching, and the item falls rather than
                                        // hangs in the air.
                                        self->PrepareHandleWithHand(false, isLeftHand);
                                        std::erase(close(*self), item);
                                        return OnReleaseResult::ShouldDrop;
                                    },
                                .onTriggerExit =
                                    [self, item, isLeftHand, close] {
                                        if (self) {
                                            std::erase(close(*self), item);
                                            self->PrepareHandleWithHand(false, isLeftHand);
                                        }
                                    },
                                .onTriggerEnter =
                                    [self, item, touchType, isLeftHand, close] {
                                        if (!self) {
                                            return;
                                        }
                                        // The item is listed as close even when the hand is
                                        // disabled; only the reaching is withheld.
                                        close(*self).push_back(item);
                                        if (!self->IsHandDisabledBySnapperHolder(touchType)) {
                                            self->PrepareHandleWithHand(true, isLeftHand);
                                        }
                                    }};
}

// The item's own refusal is asked first, then the size. A character without a size restriction
// takes items of any size.
bool CharacterInit::CanHoldInHand(IHandHeld& handHeld, Handle<TriggerForwarder> triggerForwarder,
                                  const ISizeRestrictionFitsCache& cache) {
    if (!handHeld.CanSnap(triggerForwarder)) {
        return false;
    }
    SizeRestriction* restriction = sizeRestriction();
    return !restriction || restriction->Fits(handHeld.GetInit(), nullptr, nullptr, cache, nullptr, 0.1f);
}

// Turns reaching on or off for one hand: the animation and the size of its trigger object change
// together. A hand that already holds something of type `HandHeld` is treated as if reaching was
// turned off, whereas a worn glove does not hinder it.
void CharacterInit::PrepareHandleWithHand(bool isEnabled, bool isLeftHand) {
    const Handle<TriggerForwarder>& hand =
        isLeftHand ? _backing->_leftHand._forwarder : _backing->_rightHand._forwarder;
    if (!isEnabled || TryGetHandHeldData(isLeftHand, HandHeldType::HandHeld)) {
        _animationController->PrepareHoldInHand(false, isLeftHand);
        if (hand) {
            // The scale is set outright, not divided back, so turning off a hand that was never
            // turned on does no harm.
            hand->sceneObject().transform().setLocalScale({1, 1, 1});
        }
        return;
    }
    if (hand) {
        // The enlarged trigger object makes the hand easier to keep hold of while an item hovers
        // over it.
        hand->sceneObject().transform().setLocalScale(Vector3(COLLIDER_INCREASE_MULTIPLIER));
    }
    _animationController->PrepareHoldInHand(true, isLeftHand);
}

// Returns false only when the item has a hold neither for the asked hand nor for both, and at that
// point nothing has been changed, so the caller can simply drop the item. `isImmediately` leaves
// out the analytics event and the one-time expression.
bool CharacterInit::HoldInHand(InteractableObjectBaseInit& interactableObject, IHandHeld& handHeld, bool isLeftHand,
                               bool isImmediately) {
    const HandHeldType type = handHeld.handHeldType();
    const std::span<const CharacterHandAnimationData> holds = handHeld.GetHoldAnimations();
    const CharacterHandAnimationData* hold = holdFor(holds, isLeftHand ? HoldingHand::Left : HoldingHand::Right);
    if (hold) {
        const Option<HandHeldData> now = TryGetHandHeldData(isLeftHand, type);
        // This hand already holds this very item. Returning here keeps the parenting, the event
        // and the animations from being run a second time.
        if (sameItem(now, handHeld) && now->interactableObject == &interactableObject) {
            return true;
        }
        PrepareHandleWithHand(false, isLeftHand);
    } else {
        // The hold for two hands is a fallback. An item with only a `Both` entry, asked for with
        // the left hand, ends up in both slots, so both hands must stop reaching.
        hold = holdFor(holds, HoldingHand::Both);
        if (!hold) {
            return false;
        }
        PrepareHandleWithHand(false, true);
        PrepareHandleWithHand(false, false);
    }

    // One animation name with this prefix is enough. Such an item cannot share the character with
    // a snap place that plays its own special animation, so the character is taken off that place
    // before the item is attached.
    const bool forced = std::ranges::any_of(
        hold->holdingAnimations, [](const std::string& name) { return name.starts_with("ForcedAnimations"); });
    if (forced && _maybeCurrentSnapTypePair) {
        if (const Option<CharacterSnapPair> pair = _maybeCurrentSnapTypePair->asCharacter();
            pair && pair->holderType.specialAnimation()) {
            TryUnsnap(false);
            draggable().Fall({.ignoreCharacterSelection = true});
        }
    }

    // A hold for two hands hangs from the stomach rather than from either hand. The parent may be
    // null, and then there is nothing to measure.
    Transform* parent = nullptr;
    switch (hold->holdingHand) {
    case HoldingHand::Left:
        parent = _backing->_leftHand._snapParent.get();
        break;
    case HoldingHand::Right:
        parent = _backing->_rightHand._snapParent.get();
        break;
    case HoldingHand::Both:
        parent = _backing->_stomachHoldingTransform.get();
        break;
    default:
        throw UnmatchedCase(hold->holdingHand);
    }
    if (parent) {
        // Done before the item is attached, because changing the scale of a parent afterwards
        // would also change the size of the item under it.
        measureAsTheWorld(*parent);
    }
    Transform& item = handHeld.GetSnapTransform();
    MovableAbstraction(item).SetParentAdvanced(parent, false, false);
    // Comes after the parenting, since a local rotation is relative to whichever parent the item
    // has at that moment.
    item.setLocalRotation(Quaternion(1, 0, 0, 0));
    Log::Debug(format("Holding in hand object {} with held type={}", interactableObject.ToString(),
                      enumName(hold->holdingHand)));
    handHeld.SnapToHand(*this, isLeftHand, isImmediately);
    if (!isImmediately) {
        Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_HANDHELD,
                                       {{"item", interactableObject.GetObjectName()}, {"character", GetObjectName()}});
    }
    const HandHeldData data{handHeld, interactableObject, hold};
    switch (hold->holdingHand) {
    case HoldingHand::Left:
        storeInHand(true, data);
        break;
    case HoldingHand::Right:
        storeInHand(false, data);
        break;
    case HoldingHand::Both:
        // The same data goes into both slots. Each slot is checked separately, so a different item
        // in either hand is dropped, and two different items can both be pushed out by one.
        storeInHand(true, data);
        storeInHand(false, data);
        break;
    }
    // Started after the slots are filled. Dropping an earlier item can stop its animations by
    // name, and in the other order that could stop a name which the new item shares.
    for (const std::string& animation : hold->holdingAnimations) {
        _animationController->PlayAnimation(animation);
    }
    // An expression wins over a mood when the item is freshly taken. With both present, a normal
    // take plays the expression once, while an immediate one skips it and starts the looping mood.
    if (const Option<ExpressionType> expression = handHeld.TryGetExpression(); expression && !isImmediately) {
        head().Emote(*expression, CharacterEmotionsLoop::NoLoop, 0.03f);
    } else if (const Option<ExpressionType> mood = handHeld.TryGetMood()) {
        head().Emote(*mood, CharacterEmotionsLoop::LoopIncludingSound, 0.03f);
    }
    if (_commonArgs && _commonArgs->sortingEventHandler) {
        _commonArgs->sortingEventHandler->Sort();
    }
    return true;
}

// Makes room before filling. The slot is chosen by the type of the item as well as the hand, so a
// glove and an item of type `HandHeld` stay together in one hand. Storing equal data again drops
// nothing.
void CharacterInit::storeInHand(bool isLeftHand, const HandHeldData& data) {
    const HandHeldType type = data.handHeldObject->handHeldType();
    if (const Option<HandHeldData> now = TryGetHandHeldData(isLeftHand, type); now && !(*now == data)) {
        TryDropItemWithFall(isLeftHand, type);
    }
    SetHandHeldData(isLeftHand, type, data);
}

// Finds the item by looking in both hands, so the caller need not know where it is. An item held
// in two hands is dropped once for each slot; an item in neither hand changes nothing.
void CharacterInit::TryDropItem(IHandHeld& item) {
    const HandHeldType type = item.handHeldType();
    // Both are read first: dropping from one hand may change the other.
    const Option<HandHeldData> left = TryGetHandHeldData(true, type);
    const Option<HandHeldData> right = TryGetHandHeldData(false, type);
    if (sameItem(left, item)) {
        dropFromHand(true, type, right);
    }
    if (sameItem(right, item)) {
        dropFromHand(false, type, left);
    }
}

// Empties one slot and undoes what holding started. `other` is what the opposite hand held before
// the drop began, and serves only to decide about the mood. The slot is read afresh, so one that
// was emptied in the meantime is left alone.
void CharacterInit::dropFromHand(bool isLeftHand, HandHeldType type, const Option<HandHeldData>& other) {
    const Option<HandHeldData> data = TryGetHandHeldData(isLeftHand, type);
    if (!data) {
        return;
    }
    // A destroyed object skips the work in the scene, but its animations are still stopped and its
    // slot is still cleared.
    if (data->interactableObject && !data->interactableObject->wasDestroyed()) {
        SortingManager::NoteFloorLeft(*data->interactableObject);
        data->interactableObject->getTransform().SetParentAdvanced(nullptr, true, true);
        // It keeps its scale from within the hand, which a hand whose holding place was scaled with her figure made
        // smaller than it is: a windmill taken out of her hand lay smaller than it is, until the location was next
        // opened. A thing that grew in the finger before she took it, as a small one does, is on its way back to its
        // own size already.
        if (const Handle<IDraggable> draggable = data->interactableObject->GetProperty<IDraggable>()) {
            draggable->TakeBackItsSize();
        }
    }
    if (data->handAnimationData) {
        for (const std::string& animation : data->handAnimationData->holdingAnimations) {
            _animationController->StopAnimation(animation);
        }
    }
    SetHandHeldData(isLeftHand, type, None);
    if (const Option<ExpressionType> mood = data->handHeldObject ? data->handHeldObject->TryGetMood() : None) {
        // The face stays as it is when a different item in the other hand has the same mood. If
        // both hands hold items with one shared mood, dropping the left keeps it playing. An item
        // held in both hands equals its own data and so does not count as another.
        const bool otherShares =
            other && other->handHeldObject && !(*other == *data) && other->handHeldObject->TryGetMood() == mood;
        if (!otherShares) {
            head().Emote(ExpressionType::NeutralBackground, CharacterEmotionsLoop::LoopOnlyAnimation, 0);
        }
    }
}

// Does not write the slot itself: the item is told to unsnap, and falls afterwards if it can be
// dragged. An empty slot is ignored.
void CharacterInit::TryDropItemWithFall(bool isLeftHand, HandHeldType type) {
    const Option<HandHeldData> data = TryGetHandHeldData(isLeftHand, type);
    if (!data || !data->handHeldObject) {
        return;
    }
    // `data` and this handle are copies, so they stay usable even if unsnapping empties the slot.
    const Handle<InteractableObjectBaseInit> object = data->interactableObject;
    data->handHeldObject->TryUnsnap(false, false, true);
    if (object) {
        if (const Handle<IDraggable> draggable = object->GetProperty<IDraggable>()) {
            draggable->Fall({});
        }
    }
}

// A key that was never stored and a key stored with `None` read the same, because emptying a slot
// leaves its entry in the dictionary.
Option<NeighbourHandHeldData> CharacterInit::TryGetHandHeldData(bool isLeftHand, HandHeldType type) const {
    const HandHeldDictionary& hands = _handHeldDictionary.value();
    const auto found = hands.find({isLeftHand, type});
    return found == hands.end() ? None : found->second;
}

// Changes a copy and hands it back whole through `setValue`, so the stored dictionary is never
// edited in place.
void CharacterInit::SetHandHeldData(bool isLeftHand, HandHeldType type, Option<HandHeldData> data) {
    HandHeldDictionary hands = _handHeldDictionary.value();
    hands.insert_or_assign({isLeftHand, type}, std::move(data));
    _handHeldDictionary.setValue(std::move(hands));
}

// Repeating the present state does nothing, so the drop happens only on the change to disabled.
// Only the `HandHeld` slot is emptied; a glove stays on, which agrees with gloves being accepted
// by a disabled hand.
void CharacterInit::DisableHandBySnapperHolder(bool isLeftHand, bool disable) {
    bool& flag = isLeftHand ? _isLeftHandDisabledBySnapperHolder : _isRightHandDisabledBySnapperHolder;
    if (flag == disable) {
        return;
    }
    if (disable) {
        TryDropItemWithFall(isLeftHand, HandHeldType::HandHeld);
    }
    flag = disable;
}

bool CharacterInit::IsHandDisabledBySnapperHolder(TouchType touchType) const {
    switch (touchType) {
    case TouchType::LeftHand:
        return _isLeftHandDisabledBySnapperHolder;
    case TouchType::RightHand:
        return _isRightHandDisabledBySnapperHolder;
    case TouchType::Head:
    case TouchType::WholeCharacter:
    case TouchType::Pelvis:
    case TouchType::Foot:
    case TouchType::Torso:
        // Only the two hand touches make sense here. The others are logged and answered as not
        // disabled, while a value outside the enum reaches the throw below.
        Log::Error("Wrong touch type for hand interaction");
        return false;
    }
    throw UnmatchedCase(touchType);
}

// The location and the drop details are not needed, as `TryDropItem` finds the hand by comparing
// the item.
void CharacterInit::TryDropItem_fromHandHeldOnly(IHandHeld& item, HoldingHandSpine_3, const HandDrop&) {
    TryDropItem(item);
}

// Puts an item back without the event and the one-time expression; a looping mood does start
// again. Every location other than `FartherHand_Left` asks for the right hand, though an item with
// only a `Both` hold fills both.
void CharacterInit::holdAgain(IHandHeld& item, HoldingHandSpine_3 location, Handle<CharacterSnapType>) {
    HoldInHand(item.GetInit(), item, location == HoldingHandSpine_3::FartherHand_Left, true);
}

} // namespace dv::game
