#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_val.h"
#include "game/emotions/forward.h"
#include "game/motion/hand_animations.h"
#include "game/objects/expression_type.h"
#include "game/states/condition_records.h"

namespace dv::game {

/// How an item leaves a hand.
struct HandDrop {
    bool isImmediately = false;
    bool fall = false;
    bool ignoreCharacterSelection = false;
};

/// A character of either kind, as the item in its hand sees it.
class IHandOwner {
public:
    virtual ~IHandOwner() = default;

    virtual InteractableObjectBaseInit& GetInit() const = 0;
    /// The item has left that hand, and already counts as free.
    virtual void TryDropItem_fromHandHeldOnly(IHandHeld& item, HoldingHandSpine_3 location, const HandDrop& drop) = 0;
    /// Takes an item at once, with the default hold: one that comes back, or what has replaced it.
    virtual void holdAgain(IHandHeld& item, HoldingHandSpine_3 location, Handle<CharacterSnapType> snapType) = 0;
};

/// The hand that holds an item.
struct HandHeldSnapData {
    /// `character.as<SpineCharacter>()` tells the kind.
    Handle<IHandOwner> character;
    /// Stops the item's way into the hand.
    AnimationDispose animationDispose;
    HoldingHandSpine_3 location = HoldingHandSpine_3::CloserHand_Right;
    /// Empty for a sprite-rig character.
    Handle<CharacterSnapType> snapType;

    InteractableObjectBaseInit& init() const { return character->GetInit(); }
    bool isLeftHand() const { return location == HoldingHandSpine_3::FartherHand_Left; }
};

enum class HandHeldType { HandHeld = 0, Glove = 1 };

enum class HoldingHand { Left = 0, Right = 1, Both = 2 };

/// What a sprite-rig character plays while it holds an item in that hand.
struct CharacterHandAnimationData {
    static void describe(TypeBuilder<CharacterHandAnimationData>& type);

    HoldingHand holdingHand = HoldingHand::Left;
    std::vector<std::string> holdingAnimations;
};

/// What it plays when an item comes near.
struct WhenCloseToHandAnimationData {
    static void describe(TypeBuilder<WhenCloseToHandAnimationData>& type);

    std::string leftHand;
    std::string rightHand;
};

/// How a skeletal character takes an item.
struct SpineHandSnap {
    HoldingHandSpine_3 type = HoldingHandSpine_3::CloserHand_Right;
    bool isImmediately = false;
    IHandSnappingAnimation& snapAnimation;
    Handle<CharacterSnapType> handHeldSnapType;
    bool allowFlip = true;
};

/// Anything that a character can hold. The character decides when, parents the item to its hand and saves it.
class IHandHeld {
public:
    using SnapData = HandHeldSnapData;
    using EmotionSets = SerializableDictionary<Handle<CharacterSnapType>, Handle<TovoSpineCharacterHandHeldEmotionSet>>;

    virtual ~IHandHeld() = default;

    virtual InteractableObjectBaseInit& GetInit() const = 0;
    InteractableObjectBaseInit& init() const { return GetInit(); }
    /// What is moved into the hand.
    virtual Transform& GetSnapTransform() const = 0;
    virtual HandHeldType handHeldType() const = 0;

    // Being taken and let go
    /// The one collider that it can be taken by; empty for any.
    virtual Handle<TriggerForwarder> GetSpecificTriggerForwarder() const = 0;
    virtual bool CanSnap(Handle<TriggerForwarder> triggerForwarder) const = 0;
    /// For a sprite-rig character.
    virtual void SnapToHand(IHandOwner& character, bool isLeftHand, bool isImmediately) = 0;
    virtual void SetAsSnappedToHandSpine(IHandOwner& character, const SpineHandSnap& snap) = 0;
    virtual IHandSnappingAnimation& DefaultSpineSnapAnimation(HoldingHandSpine_3 type) const = 0;
    /// Does nothing unless it is held.
    virtual void TryUnsnap(bool isImmediately, bool fall, bool ignoreCharacterSelection) = 0;
    virtual RxVal<Option<SnapData>> maybeSnappedToCharacter() const = 0;
    Option<SnapData> IsHandHeldSnapped() const { return maybeSnappedToCharacter().value(); }

    // While it is held
    virtual bool EnableTriggersWhenHeldInHand() const = 0;
    virtual bool ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr() const = 0;
    virtual std::span<const CharacterHandAnimationData> GetHoldAnimations() const = 0;
    /// What a character shows, and the mood that it gets, when it takes the item.
    virtual Option<ExpressionType> TryGetExpression() const = 0;
    virtual Option<ExpressionType> TryGetMood() const = 0;
    /// Named parts of the item, for emotions to use.
    virtual const SerializableDictionary<std::string, Handle<Transform>>& itemTransformsForEmotions() const = 0;
    /// What each kind of character can do with it.
    virtual const EmotionSets& emotionsSets() const = 0;
    /// What it adds to that emotion; empty for nothing.
    virtual Handle<TovoSpineCharacterHandHeldEmotionSettings>
    GetEmotionSettings(const Handle<TovoSpineCharacterHandHeldEmotionBase>& emotion) const = 0;
};

} // namespace dv::game
