#pragma once

#include "game/characters/forward.h"
#include "game/states/condition_records.h"

namespace dv::game {

/// What a character's hands hold, and the emotion that plays with each. A plain value.
///
/// Holding with both hands excludes the single ones. A reaching hand has an emotion but no item.
struct HandsState {
    using Item = Handle<IHandHeld>;
    using Emotion = Handle<TovoSpineCharacterHandHeldEmotionRegularBase>;

    enum class Type { Nothing = 0, DefaultReaching = 1, DefaultHold = 2, UserEmotion = 3 };
    enum class TypeBoth { Nothing = 0, UserEmotion = 1 };

    /// One of the three places, seen alone.
    struct Slot {
        Item item = {};
        Emotion emotion = {};
        Type type = Type::Nothing;

        bool isHolding() const { return type == Type::DefaultHold || type == Type::UserEmotion; }
    };

    /// Left, right, both.
    static constexpr std::array PLACES{HoldingHandSpine_3::FartherHand_Left, HoldingHandSpine_3::CloserHand_Right,
                                       HoldingHandSpine_3::BothHands};

    Item left;
    Item right;
    Item both;
    Emotion leftEmotion;
    Emotion rightEmotion;
    Emotion bothHandsEmotion;
    Type leftType = Type::Nothing;
    Type rightType = Type::Nothing;
    TypeBoth bothHandsType = TypeBoth::Nothing;

    HandsState WithAllLeftFields(Item item, Emotion emotion, Type type) const;
    HandsState WithAllRightFields(Item item, Emotion emotion, Type type) const;
    HandsState WithAllBothFields(Item item, Emotion emotion) const;
    HandsState WithNoLeftFields() const { return WithAllLeftFields({}, {}, Type::Nothing); }
    HandsState WithNoRightFields() const { return WithAllRightFields({}, {}, Type::Nothing); }
    HandsState WithNoBothFields() const { return {}; }

    Slot slot(HoldingHandSpine_3 place) const;
    HandsState with(HoldingHandSpine_3 place, const Slot& slot) const;
    HandsState without(HoldingHandSpine_3 place) const { return with(place, Slot()); }
    /// Where it holds that item's object.
    Option<HoldingHandSpine_3> placeOf(const IHandHeld& item) const;

    bool hasSomethingInHands() const { return !left.isEmpty() || !right.isEmpty() || !both.isEmpty(); }
    bool singleHandPlaysUserEmotion() const { return leftType == Type::UserEmotion || rightType == Type::UserEmotion; }

    bool operator==(const HandsState&) const = default;
};

HoldingHandSpine_3 placeOf(HoldingHandTypeSpine_2 hand);
/// The hand whose transform carries what is held there. For both hands it is the left one.
HoldingHandTypeSpine_2 carrierOf(HoldingHandSpine_3 place);
HoldingHandTypeSpine_2 otherThan(HoldingHandTypeSpine_2 hand);

} // namespace dv::game
