/*
 * Makes changed copies of a character's hand state and translates between the three places and the
 * two hands that carry them. Writing one hand empties the both-hands fields, and writing both
 * hands starts from an empty state, so a copy never mixes the two ways of holding. `slot` reads a
 * place and `with` writes one, which lets callers treat the places alike.
 */
#include "game/poses/hands_state.h"

#include "core/values/unmatched_case.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions/hand_emotions.h"

namespace dv::game {

HandsState HandsState::WithAllLeftFields(Item item, Emotion emotion, Type type) const {
    return {item, right, {}, emotion, rightEmotion, {}, type, rightType, TypeBoth::Nothing};
}

HandsState HandsState::WithAllRightFields(Item item, Emotion emotion, Type type) const {
    return {left, item, {}, leftEmotion, emotion, {}, leftType, type, TypeBoth::Nothing};
}

HandsState HandsState::WithAllBothFields(Item item, Emotion emotion) const {
    HandsState state;
    state.both = item;
    state.bothHandsEmotion = emotion;
    // The type follows from the emotion alone. An item without an emotion gets Nothing here, so
    // its presence must be read from the item and not from the type.
    state.bothHandsType = emotion ? TypeBoth::UserEmotion : TypeBoth::Nothing;
    return state;
}

HandsState::Slot HandsState::slot(HoldingHandSpine_3 place) const {
    switch (place) {
    case HoldingHandSpine_3::FartherHand_Left:
        return {left, leftEmotion, leftType};
    case HoldingHandSpine_3::CloserHand_Right:
        return {right, rightEmotion, rightType};
    case HoldingHandSpine_3::BothHands:
        return {both, bothHandsEmotion, bothHandsType == TypeBoth::UserEmotion ? Type::UserEmotion : Type::Nothing};
    }
    throw UnmatchedCase(place);
}

HandsState HandsState::with(HoldingHandSpine_3 place, const Slot& slot) const {
    switch (place) {
    case HoldingHandSpine_3::FartherHand_Left:
        return WithAllLeftFields(slot.item, slot.emotion, slot.type);
    case HoldingHandSpine_3::CloserHand_Right:
        return WithAllRightFields(slot.item, slot.emotion, slot.type);
    case HoldingHandSpine_3::BothHands:
        // The slot's type is not passed on: a DefaultHold slot without an emotion reads back as
        // Nothing.
        return WithAllBothFields(slot.item, slot.emotion);
    }
    throw UnmatchedCase(place);
}

Option<HoldingHandSpine_3> HandsState::placeOf(const IHandHeld& item) const {
    for (const HoldingHandSpine_3 place : PLACES) {
        // Compares the objects behind the handles, not the handles themselves. An empty place is
        // passed over before its handle is followed.
        if (const Item held = slot(place).item; held && &held->init() == &item.init()) {
            return place;
        }
    }
    return None;
}

HoldingHandSpine_3 placeOf(HoldingHandTypeSpine_2 hand) {
    switch (hand) {
    case HoldingHandTypeSpine_2::CloserHand_Right:
        return HoldingHandSpine_3::CloserHand_Right;
    case HoldingHandTypeSpine_2::FartherHand_Left:
        return HoldingHandSpine_3::FartherHand_Left;
    }
    throw UnmatchedCase(hand);
}

HoldingHandTypeSpine_2 carrierOf(HoldingHandSpine_3 place) {
    switch (place) {
    case HoldingHandSpine_3::CloserHand_Right:
        return HoldingHandTypeSpine_2::CloserHand_Right;
    case HoldingHandSpine_3::FartherHand_Left:
    case HoldingHandSpine_3::BothHands:
        return HoldingHandTypeSpine_2::FartherHand_Left;
    }
    throw UnmatchedCase(place);
}

HoldingHandTypeSpine_2 otherThan(HoldingHandTypeSpine_2 hand) {
    return hand == HoldingHandTypeSpine_2::CloserHand_Right ? HoldingHandTypeSpine_2::FartherHand_Left
                                                            : HoldingHandTypeSpine_2::CloserHand_Right;
}

} // namespace dv::game
