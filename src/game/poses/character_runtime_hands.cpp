/*
 * Keeps what a character's hands hold, and how, in step with the pose of the body. Requests from
 * the player or from triggers end in takeOut and hold, which move the item and update the shared
 * HandsState together; a dropped item reports back and has its slot emptied and its emotion ended.
 * Priority runs both ways: after a hand emotion starts, givePriorityTo makes the seat, surface or
 * main emotion yield, while makeHandsGiveWayTo clears the hands for a new body emotion. Since
 * these steps run actions that can change either state, the code often reads the state again
 * instead of trusting an earlier copy.
 */
#include "core/values/unmatched_case.h"
#include "game/characters/character.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_item.h"
#include "game/emotions/switch_emotions.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/snapping.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

using Type = HandsState::Type;
constexpr auto BOTH_HANDS = HoldingHandSpine_3::BothHands;

// How a toy that is put down to be sat on comes to rest.
constexpr float AT_REST_DEGREES = 0.0001f;
// A toy that was just let go may not have begun to turn, so an unchanged angle counts as rest only
// after this time.
constexpr double MIN_SETTLING_TIME = 0.02;
// The error message in climbOnto spells this limit out as text, so the two have to be changed
// together.
constexpr double MAX_SETTLING_TIME = 1.5;

bool isLeft(HoldingHandTypeSpine_2 hand) {
    return placeOf(hand) == HoldingHandSpine_3::FartherHand_Left;
}

std::string textOf(const IHandHeld& item) {
    return item.init().ToString();
}

/// False when there is nothing to click on.
bool click(const IHandHeld& item, const PostLoadInitCommonArgs& commonArgs) {
    // An object that can be both dragged and clicked is handled as a draggable one.
    if (const auto clickOrDrag = item.init().GetProperty<ClickDraggableBase>()) {
        clickOrDrag->OnClickAction();
    } else if (const auto clickable = item.init().GetProperty<Clickable>()) {
        clickable->InvokeAction(commonArgs).forget();
    } else {
        Log::Error(format("Trying to click on {} that is not clickable. This should not happen!", textOf(item)));
        return false;
    }
    return true;
}

} // namespace

// Besides being played, the default hold of a hand is asked whether an item may stay there beside
// a body emotion.
SpineCharacterInit::HandEmotion& SpineCharacterInit::defaultHold(HoldingHandTypeSpine_2 hand) const {
    return isLeft(hand) ? *_clothesSettings->defaultHandHeldAnimationForLeftHand
                        : *_clothesSettings->defaultHandHeldAnimationForRightHand;
}

// An error is logged, but the slot is recorded all the same; takeOut can therefore meet an item
// that never reached the hand. For a two-handed place, carrierOf names the single hand that
// carries.
void SpineCharacterInit::hold(HoldingHandSpine_3 place, const HandsState::Slot& slot, SnapTypeHandle snapType) {
    if (const auto error = _spineCharacter->HoldInHand_fromInteractionsControllerOnly(
            *slot.item, carrierOf(place), false, *slot.emotion, snapType, slot.type == Type::DefaultHold)) {
        Log::Error(*error);
    }
    SetHandsState(handsState().with(place, slot));
    // Only now does the character's sorting know of the item.
    _spineCharacter->sortInPlace();
}

void SpineCharacterInit::holdByDefault(IHandHeld& item, HoldingHandTypeSpine_2 hand, SnapTypeHandle snapType) {
    hold(placeOf(hand), {item, defaultHold(hand), Type::DefaultHold}, snapType);
}

// Returns the item so that the caller can put it elsewhere, or nothing if the place held none or
// the item is gone. With fall false the caller is expected to hold it again.
HandsState::Item SpineCharacterInit::takeOut(HoldingHandSpine_3 place, bool isImmediately, bool fall) {
    // A copy, because the item's report during TryUnsnap changes the state.
    const HandsState::Slot slot = handsState().slot(place);
    if (!slot.isHolding()) {
        return {};
    }
    if (slot.item) {
        slot.item->TryUnsnap(isImmediately, fall, true);
    }
    // The item has usually reported back by now, but not one that is gone or that never got into the hand.
    if (handsState().slot(place).item == slot.item) {
        SetHandsState(handsState().without(place));
    }
    return slot.item ? slot.item : nullptr;
}

void SpineCharacterInit::StartReachingWithHand_FromResolveInteractionsOnly(HoldingHandTypeSpine_2 hand) {
    // One emotion of the body decides: that of the seat, else that of the surface, else the main one. A seat whose
    // emotion lets the hands reach lets them, whatever the main emotion that plays beside it.
    const NonHandsState pose = nonHandsState();
    Handle<ITovoSpineCharacterNonHandsEmotion> body = pose.nullableSnapperEmotion();
    if (!body) {
        body = pose.nullableSurfaceEmotion();
    }
    if (!body) {
        body = pose.nullableMainEmotion();
    }
    const HandsState hands = handsState();
    // A hand that already reaches or holds keeps its slot, and an item in both hands leaves
    // neither free to reach.
    if ((body && body->allowHands() == AllowHandsState::Disallow) || hands.slot(BOTH_HANDS).isHolding() ||
        hands.slot(placeOf(hand)).type != Type::Nothing) {
        return;
    }
    const HandsState::Emotion reach = isLeft(hand) ? _clothesSettings->defaultHandReachAnimationForLeftHand
                                                   : _clothesSettings->defaultHandReachAnimationForRightHand;
    SetHandsState(hands.with(placeOf(hand), {.emotion = reach, .type = Type::DefaultReaching}));
}

void SpineCharacterInit::StopReachingWithHand_FromResolveInteractionsOnly(HoldingHandTypeSpine_2 hand) {
    // The type is tested because the hand may have taken an item since it began to reach, and that
    // item must stay.
    if (handsState().slot(placeOf(hand)).type == Type::DefaultReaching) {
        SetHandsState(handsState().without(placeOf(hand)));
    }
}

void SpineCharacterInit::DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(IHandHeld& item,
                                                                                 HoldingHandTypeSpine_2 hand,
                                                                                 SnapTypeHandle handHeldSnapType) {
    // Nothing is in two hands at once.
    item.TryUnsnap(true, false, true);
    // A two-handed item moves to the other hand instead of falling. With a cup in both hands and a
    // new item for the left, the cup goes to the right hand and the left becomes free.
    if (const auto fromBoth = takeOut(BOTH_HANDS, false, false)) {
        holdByDefault(*fromBoth, otherThan(hand), handHeldSnapType);
    }
    takeOut(placeOf(hand), false, true);
    holdByDefault(item, hand, handHeldSnapType);
    // The body yields to the default hold first. A forced emotion comes last because it replaces
    // that hold and then claims its own priority.
    givePriorityTo(defaultHold(hand));
    playForcedEmotion(item, hand, handHeldSnapType);
}

// Does nothing unless the item has a set for this snap type and that set forces an emotion. The
// default hold then stays.
void SpineCharacterInit::playForcedEmotion(IHandHeld& item, HoldingHandTypeSpine_2 hand, SnapTypeHandle snapType) {
    const Handle<TovoSpineCharacterHandHeldEmotionSet>* set = item.emotionsSets().find(snapType);
    if (!set || !(*set)->forceAssignEmotion()) {
        return;
    }
    // Only among those that can play with it: an empty cup is not drunk from, but looked into.
    const auto emotions = (*set)->emotionsInSerializedOrder();
    const auto canPlay = [&](const auto& emotion) {
        const auto regular = emotion.template as<HandEmotion>();
        return emotion && (!regular || regular->canPlayWith(item.init()));
    };
    // Prefers an emotion made for the hand that has just taken the item. For the left hand and a
    // set of a right-hand and then a left-hand emotion, the second is picked, which saves moving
    // the item across.
    auto pick = std::ranges::find_if(emotions, [&](const auto& emotion) {
        const auto regular = emotion.template as<HandEmotion>();
        return regular && regular->putItemInThisHandTransform() == placeOf(hand) && canPlay(emotion);
    });
    // With no match for the hand, the first playable one in the set's order is taken, of whatever
    // kind.
    if (pick == emotions.end()) {
        pick = std::ranges::find_if(emotions, canPlay);
    }
    const auto emotion = pick != emotions.end() ? *pick : std::ranges::range_value_t<decltype(emotions)>();
    const auto seated = nonHandsState().nullableSnapperEmotion();
    // A seat has the last word here. Starting an emotion it does not fully accept could make her
    // get off through givePriorityTo, merely for picking something up.
    if (emotion && (!seated || (seated->allowHands() == AllowHandsState::Allow && emotion->allowSnapping()))) {
        SetHandEmotion(item, *emotion, snapType, *_interactableObjectInitForGameplay->maybeCommonArgs());
    }
}

// The concrete type of the emotion decides what happens. A new kind needs its own branch here, or
// it ends in the exception.
void SpineCharacterInit::SetHandEmotion(IHandHeld& hh, ITovoSpineCharacterHandHeldEmotion& emotion,
                                        SnapTypeHandle handHeldSnapType, const PostLoadInitCommonArgs& commonArgs) {
    if (dynamic_cast<TovoSpineCharacterHandHeldEmotionClick*>(&emotion)) {
        if (click(hh, commonArgs)) {
            emotion.Apply(spineCharacter(), true);
        }
    } else if (auto* regular = dynamic_cast<HandEmotion*>(&emotion)) {
        // An emotion that cannot play with this item is ignored without an error, and the current
        // hold goes on.
        if (regular->canPlayWith(hh.init())) {
            playRegularEmotion(hh, *regular, handHeldSnapType);
        }
    } else if (dynamic_cast<TovoSpineCharacterHandHeldEquipClothingEmotion*>(&emotion)) {
        putOn(hh, emotion);
    } else if (auto* toSnapper = dynamic_cast<SwitchFromHandHeldToSnapperEmotion*>(&emotion)) {
        climbOnto(hh, *toSnapper, commonArgs);
    } else {
        throw UnmatchedCase(emotion.name());
    }
}

void SpineCharacterInit::playRegularEmotion(IHandHeld& item, HandEmotion& emotion, SnapTypeHandle snapType) {
    // The item leaves its old place first, so that place counts as free below. If it moves from
    // left to right while the right holds a cup, the cup can go to the left hand instead of
    // falling.
    if (const auto from = handsState().placeOf(item)) {
        takeOut(*from, true, false);
    }
    const HoldingHandSpine_3 place = emotion.putItemInThisHandTransform();
    if (place == BOTH_HANDS) {
        // An emotion for both hands leaves no room for anything else, so whatever is held falls.
        for (const HoldingHandSpine_3 each : HandsState::PLACES) {
            takeOut(each, false, true);
        }
    } else {
        // What is in the way goes to the other hand if that is free, and falls if not.
        const HoldingHandTypeSpine_2 other = otherThan(carrierOf(place));
        const bool fall = handsState().slot(placeOf(other)).isHolding();
        // An item in both hands blocks either single place, so it is the one to move. Otherwise
        // only the wanted place has to be cleared.
        const HoldingHandSpine_3 inTheWay = handsState().slot(BOTH_HANDS).isHolding() ? BOTH_HANDS : place;
        // An item that changes hands is taken out immediately and without falling. One that finds
        // the other hand full is dropped in the ordinary way.
        if (const auto moved = takeOut(inTheWay, !fall, fall); moved && !fall) {
            holdByDefault(*moved, other, snapType);
        }
    }
    hold(place, {item, emotion, Type::UserEmotion}, snapType);
    if (emotion.isTemporary()) {
        PlayTemporaryEmotion(emotion);
    }
    givePriorityTo(emotion);
}

void SpineCharacterInit::putOn(IHandHeld& item, ITovoSpineCharacterHandHeldEmotion& emotion) {
    const auto clothing = item.init().GetProperty<SpineCharacterClothingItem>();
    if (!clothing) {
        Log::Error(format("Trying to equip clothing item {} that is not clothing item. This should not happen!",
                          textOf(item)));
        return;
    }
    // An item that is not in the left slot is treated as being in the right hand, including one
    // held in both.
    const auto hand = handsState().left == &item ? HoldingHandTypeSpine_2::FartherHand_Left
                                                 : HoldingHandTypeSpine_2::CloserHand_Right;
    // Fetched before anything is played or applied, so clothing the character cannot wear leaves
    // everything as it was.
    const auto equip = _spineCharacter->GetEquipActionForClothingItemFromHandHeldItem(*clothing, hand);
    if (!equip) {
        Log::Error(format("Trying to equip clothing item {} that is not supported by spine character {}. "
                          "This should not happen!",
                          textOf(item), _spineCharacter->debugName()));
        return;
    }
    if (emotion.isTemporary()) {
        PlayTemporaryEmotion(emotion);
    }
    // The emotion lasts just as long as the equipping: its starting actions run before and its
    // ending actions right after.
    emotion.Apply(spineCharacter(), true);
    equip();
    emotion.Apply(spineCharacter(), false);
    givePriorityTo(emotion);
}

// Drops the toy where the character stands, waits over several frames until it stops turning, and
// then seats her on it with the chosen emotion. Everything the wait needs is captured, since it
// outlives this call.
void SpineCharacterInit::climbOnto(IHandHeld& item, const SwitchFromHandHeldToSnapperEmotion& emotion,
                                   const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& toy = item.init();
    item.TryUnsnap(true, true, true);
    toy.getTransform().SetPosition3D(_spineCharacter->getTransform().position3D());
    toy.SetLocalSortingPosition(_spineCharacter->sortingPosition());

    ASync::EveryFrame([self = Handle(this), toy = Handle(toy), holder = emotion.holder, seated = emotion.snapperEmotion,
                       set = emotion.set, commonArgs = CommonArgs(commonArgs), angle = toy.transform().eulerAngles().z,
                       start = clocks().gameTime()]() mutable {
        // If anything taking part has left the game, the wait ends silently. Returning false stops
        // the frame callback, true asks for another frame.
        if (!self || !isStillInPlay(self->_interactableObjectInitForGameplay) || !isStillInPlay(toy) || !holder ||
            !isStillInPlay(holder->GetInit())) {
            return false;
        }
        const auto logFailure = [&](std::string_view reason) {
            Log::Error(format("Trying to snap {} to {} failed{}!", toy->ToString(), holder->GetInit(), reason));
        };
        const double waited = clocks().gameTime() - start;
        // The new angle is stored and the old one returned in a single step. From 10 to 12.5
        // degrees the toy still turns; if the next frame reads 12.5 again, the difference is 0 and
        // it has come to rest.
        const float before = std::exchange(angle, toy->transform().eulerAngles().z);
        if (std::abs(angle - before) <= AT_REST_DEGREES && waited > MIN_SETTLING_TIME) {
            // The emotion needs a seat, so besides the result of the attempt it is checked that
            // she really is snapped.
            if (SnappingExts::TrySnappingSomethingOnIt(*holder, self->spineCharacter(), *commonArgs,
                                                       {.isUserAction = true, .isImmediate = true}) &&
                self->IsSnapped()) {
                self->SetSnapperEmotion(*seated, set);
            } else {
                logFailure("");
            }
            return false;
        }
        // Tested after the rest condition, so a toy that settles in the very last frame still gets
        // its attempt.
        if (waited > MAX_SETTLING_TIME) {
            logFailure(", as it was not snapped in 1.5 seconds");
            return false;
        }
        return true;
    });
}

// Returns the item to the default hold of the hand that carries it. An item held in both hands
// thus ends up in one.
void SpineCharacterInit::ClearHandEmotion(IHandHeld& item, SnapTypeHandle handHeldSnapType) {
    const auto place = handsState().placeOf(item);
    if (!place) {
        Log::Error(format("Trying to clear emotion for {} that is not in hand", textOf(item)));
        return;
    }
    // Worked out before the item is taken out, after which its place is no longer recorded.
    const HoldingHandTypeSpine_2 hand = carrierOf(*place);
    takeOut(*place, true, false);
    holdByDefault(item, hand, handHeldSnapType);
    // A seat that accepted the old emotion may not accept the default hold, so it is asked again.
    UnsnapCharacterOrInvalidateSurfaceEmotionIfNeededForHandheld(defaultHold(hand).allowSnapping(), false, true);
}

void SpineCharacterInit::ClearAllHandsEmotions(SnapTypeHandle handHeldSnapType) {
    for (const HoldingHandSpine_3 place : HandsState::PLACES) {
        // The slot is read anew for each place, because ClearHandEmotion may have moved an item to
        // a place still to come. There it is a default hold and is skipped.
        if (const HandsState::Slot slot = handsState().slot(place); slot.type == Type::UserEmotion && slot.item) {
            ClearHandEmotion(*slot.item, handHeldSnapType);
        }
    }
}

// Called by the item itself, also when takeOut unsnaps it, so the ending actions of a held emotion
// run from here.
void SpineCharacterInit::WasHandheldDropped_FromHandheldOnly(const IHandHeld& handHeldItem) {
    const auto place = handsState().placeOf(handHeldItem);
    if (!place) {
        Log::Error(format("Trying to drop {} that is not in hand", textOf(handHeldItem)));
        return;
    }
    // The hand is empty before the emotion's last actions run, since they may fill it again.
    const HandsState::Emotion emotion = handsState().slot(*place).emotion;
    SetHandsState(handsState().without(*place));
    if (emotion) {
        emotion->Apply(spineCharacter(), false);
    }
}

// An item in both hands also occupies the named one, so it falls too. An empty place is simply
// passed over.
void SpineCharacterInit::DropFromHand(HoldingHandSpine_3 hand, bool isImmediately) {
    takeOut(BOTH_HANDS, isImmediately, true);
    takeOut(hand, isImmediately, true);
}

// Goes through the places and decides for each whether its slot stays, changes to a default hold
// or is emptied. A seat or surface asks the hand emotion for allowSnapping, a main emotion for
// allowFullBodyEmotions.
void SpineCharacterInit::UnsnapFromHandsOrSnapWithDefaultHoldAnimationsIfNeeded(
    AllowHandsState nonHandsEmotionAllowsHands, bool isSnapping, SnapTypeHandle handHeldSnapType) {
    const auto isAllowed = [&](const HandEmotion& emotion) {
        return isSnapping ? emotion.allowSnapping() : emotion.allowFullBodyEmotions();
    };
    for (const HoldingHandSpine_3 place : HandsState::PLACES) {
        const HandsState::Slot slot = handsState().slot(place);
        // A slot is left untouched only if the body emotion allows hands fully and the hand
        // emotion accepts it in turn.
        if (!slot.emotion || (nonHandsEmotionAllowsHands == AllowHandsState::Allow && isAllowed(*slot.emotion))) {
            continue;
        }
        // A hand that only reaches has no item to put down, so its slot is just emptied.
        if (!slot.isHolding()) {
            SetHandsState(handsState().without(place));
            continue;
        }
        // Only a body emotion that accepts default holds keeps the item in hand. Under Disallow,
        // or under Allow with a hand emotion that refuses, the item falls.
        const bool keep = nonHandsEmotionAllowsHands == AllowHandsState::AllowOnlyDefaultsAnimations_HoldingReach &&
                          isAllowed(defaultHold(carrierOf(place)));
        if (const auto item = takeOut(place, false, !keep); item && keep) {
            holdByDefault(*item, carrierOf(place), handHeldSnapType);
        }
    }
}

void SpineCharacterInit::makeHandsGiveWayTo(const ITovoSpineCharacterNonHandsEmotion& emotion, bool isSnapping) {
    // Without a snap type for held items the hands are left as they are.
    if (const SnapTypeHandle snapType = handHeldSnapType()) {
        UnsnapFromHandsOrSnapWithDefaultHoldAnimationsIfNeeded(emotion.allowHands(), isSnapping, snapType);
    }
}

// Counterpart of makeHandsGiveWayTo, called once the item is in hand, so that the checks below
// count the new hold.
void SpineCharacterInit::givePriorityTo(const ITovoSpineCharacterHandHeldEmotion& emotion) {
    UnsnapCharacterOrInvalidateSurfaceEmotionIfNeededForHandheld(emotion.allowSnapping(), false, true);
    ClearMainEmotionIfNeeded_HandheldIsPriority(emotion.allowFullBodyEmotions());
}

// Under the default-only rule a user emotion in a single hand is always too much, while an item in
// both hands counts only if the caller asks. A seat does ask; surface and main emotions do not.
bool SpineCharacterInit::canGoOnWithHands(const ITovoSpineCharacterNonHandsEmotion& emotion,
                                          bool countBothHands) const {
    switch (emotion.allowHands()) {
    case AllowHandsState::Disallow:
        return false;
    case AllowHandsState::Allow:
        return true;
    case AllowHandsState::AllowOnlyDefaultsAnimations_HoldingReach:
        return !handsState().singleHandPlaysUserEmotion() &&
               !(countBothHands && handsState().slot(BOTH_HANDS).isHolding());
    }
    throw UnmatchedCase(emotion.allowHands());
}

// Gives up as little of the pose as possible: on a surface only the emotion, and on a seat first
// the emotion and only then the seat itself.
void SpineCharacterInit::UnsnapCharacterOrInvalidateSurfaceEmotionIfNeededForHandheld(bool handHeldsAllowSnapping,
                                                                                      bool isImmediately, bool fall) {
    const NonHandsState pose = nonHandsState();
    if (const auto standing = pose.nullableSurfaceEmotion()) {
        if (!handHeldsAllowSnapping || !canGoOnWithHands(*standing, false)) {
            ClearCharacterSurfaceEmotion();
        }
        return;
    }
    const Option<SnapperDataResolved> seat = pose.maybeSnapperData();
    const auto seated = pose.nullableSnapperEmotion();
    if (!seat || (handHeldsAllowSnapping && canGoOnWithHands(*seated, true))) {
        return;
    }
    const auto first = pose.nullableSnapperEmotionSet()->firstEmotion();
    // Falling back helps only if the held item permits sitting at all. If the current emotion
    // forbids hands and the holder's first one allows them, she stays seated and merely changes
    // pose.
    if (handHeldsAllowSnapping && first && canGoOnWithHands(*first, true)) {
        // The emotion that is left ends as any other does, so that its variables do not outlast it, and she moves to
        // the point of the holder's first emotion, where that one is sat.
        seated->Apply(spineCharacter(), false);
        // The main emotion comes from the current state, since the ending actions just run may
        // have changed it.
        MakeSureCorrectSnapperPointIsUsed(
            *seat, NonHandsState::SnapperWithEmotion(*seat, first, pose.nullableSnapperEmotionSet())
                       .withMain(nonHandsState().nullableMainEmotion()));
    } else {
        TryUnsnap(true, isImmediately, fall);
    }
}

void SpineCharacterInit::ClearMainEmotionIfNeeded_HandheldIsPriority(bool handHeldAllowsFullBodyEmotions) {
    const auto main = nonHandsState().nullableMainEmotion();
    // The main emotion goes on only if the hand emotion accepts it and it accepts what the hands
    // are doing.
    if (main && (!handHeldAllowsFullBodyEmotions || !canGoOnWithHands(*main, false))) {
        ClearNonHandMainEmotion();
    }
}

} // namespace dv::game
