#pragma once

// What a character does with the item in its hand.

#include "game/emotions/emotion.h"
#include "game/emotions/hold_placement.h"
#include "game/motion/hand_animations.h"
#include "game/states/condition_records.h"

namespace dv::game {

class ObjectRotationSettings;

class ITovoSpineCharacterHandHeldEmotion : public virtual ITovoSpineCharacterEmotion {
public:
    /// If false, it takes the character out of its seat, or ends its surface's emotion.
    virtual bool allowSnapping() const { return true; }
    /// If false, it ends the main emotion.
    virtual bool allowFullBodyEmotions() const { return true; }
    virtual bool simulateClickOnHandHeld() const { return false; }
};

class TovoSpineCharacterHandHeldEmotionBase : public TovoSpineCharacterEmotion,
                                              public ITovoSpineCharacterHandHeldEmotion {
public:
    bool allowSnapping() const final { return _allowSnapping; }
    bool allowFullBodyEmotions() const final { return _allowFullBodyEmotions; }

protected:
    bool _allowSnapping = true;
    bool _allowFullBodyEmotions = true;
};

/// Works the item, as a tap on it would.
class TovoSpineCharacterHandHeldEmotionClick final : public TovoSpineCharacterHandHeldEmotionBase {
public:
    bool simulateClickOnHandHeld() const override { return true; }
    const Entries* mainInteractionsOpt() const override { return nullptr; }
    bool isTemporary() const override { return true; }
};

/// Puts the item on.
class TovoSpineCharacterHandHeldEquipClothingEmotion final : public TovoSpineCharacterHandHeldEmotionBase {
public:
    static void describe(TypeBuilder<TovoSpineCharacterHandHeldEquipClothingEmotion>& type);

    bool isTemporary() const override { return true; }
};

/// One that keeps the item in a hand, and says how it sits there.
class TovoSpineCharacterHandHeldEmotionRegularBase : public TovoSpineCharacterHandHeldEmotionBase {
public:
    static void describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionRegularBase>& type);

    HoldingHandSpine_3 putItemInThisHandTransform() const { return _putItemInThisHandTransform; }
    /// Both stands for either.
    HoldingHandSpine_3 showEmotionIconWhenItemIsInThisHand() const { return _showEmotionIconWhenItemIsInThisHand; }
    const Option<BoneOverrideData>& boneOverride() const { return _boneOverride; }
    float snappedScale() const { return _snappedScale; }
    const Option<bool>& setFlipState() const { return _setFlipState; }
    // These two may be empty.
    const Handle<ObjectRotationSettings>& rotationOverride() const { return _rotationOverride; }
    const Handle<IHandSnappingAnimation>& snapAnimationOverride() const { return _snapAnimationOverride.handle(); }

    std::span<const SortingEntry> customSorting() const { return _customSorting; }
    Option<TovoSpineSlotSeparatorTag> GetCustomSortingTag(const TovoSpineConditions::Data& data) const {
        return firstSortingTag(_customSorting, data);
    }

    TriggeredActionsWithInteractableObjectBaseInit& actionsOnStartOnItemItself() { return _actionsOnStartOnItemItself; }
    TriggeredActionsWithInteractableObjectBaseInit& actionsOnEndOnItemItself() { return _actionsOnEndOnItemItself; }

    /// Is the item what it needs: a cup that is as full or as empty, food, a bag of food?
    virtual bool canPlayWith(const InteractableObjectBaseInit& item) const { return true; }

private:
    HoldingHandSpine_3 _putItemInThisHandTransform = HoldingHandSpine_3::CloserHand_Right;
    HoldingHandSpine_3 _showEmotionIconWhenItemIsInThisHand = HoldingHandSpine_3::BothHands;
    Option<BoneOverrideData> _boneOverride;
    Handle<ObjectRotationSettings> _rotationOverride;
    TriggeredActionsWithInteractableObjectBaseInit _actionsOnStartOnItemItself;
    TriggeredActionsWithInteractableObjectBaseInit _actionsOnEndOnItemItself;
    float _snappedScale = 1;
    Owned<IHandSnappingAnimation> _snapAnimationOverride;
    std::vector<SortingEntry> _customSorting;
    Option<bool> _setFlipState;
};

class TovoSpineCharacterHandHeldEmotionRegular final : public TovoSpineCharacterHandHeldEmotionRegularBase {};

/// The cup drains between two events of the animation.
class TovoSpineCharacterHandHeldEmotionDrink final : public TovoSpineCharacterHandHeldEmotionRegularBase {
public:
    static void describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionDrink>& type);

    const TovoSpineEventName& drinkStartEvent() const { return _drinkStartEvent; }
    const TovoSpineEventName& drinkEndEvent() const { return _drinkEndEvent; }
    float speedMultiplier() const { return _speedMultiplierV2; }
    /// It is for an empty cup.
    bool representsEmptyState() const { return _representsEmptyState; }
    bool canPlayWith(const InteractableObjectBaseInit& item) const override;

private:
    TovoSpineEventName _drinkStartEvent;
    TovoSpineEventName _drinkEndEvent;
    float _speedMultiplierV2 = 1;
    bool _representsEmptyState = false;
};

/// The food, with all that is stacked on it, goes into the mouth at an event.
class TovoSpineCharacterHandHeldEmotionFood final : public TovoSpineCharacterHandHeldEmotionRegularBase {
public:
    static void describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionFood>& type);

    const TovoSpineEventName& eatEvent() const { return _eatEvent; }
    bool canPlayWith(const InteractableObjectBaseInit& item) const override;

private:
    TovoSpineEventName _eatEvent;
};

/// A piece comes out of the bag at one event, and is eaten at another.
class TovoSpineCharacterHandHeldEmotionFoodBag final : public TovoSpineCharacterHandHeldEmotionRegularBase {
public:
    static void describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionFoodBag>& type);
    TovoSpineCharacterHandHeldEmotionFoodBag();

    const TovoSpineEventName& eatEvent() const { return _eatEvent; }
    const TovoSpineEventName& spawnEvent() const { return _spawnEvent; }
    const AdditionalTemporaryItemOnCharacterExternalTemplate& foodItemSpawnInData() const {
        return *_foodItemSpawnInData;
    }
    bool canPlayWith(const InteractableObjectBaseInit& item) const override;

private:
    TovoSpineEventName _eatEvent;
    TovoSpineEventName _spawnEvent;
    Owned<AdditionalTemporaryItemOnCharacterExternalTemplate> _foodItemSpawnInData;
};

class ITovoSpineCharacterHandHeldEmotionSet
    : public ITovoSpineCharacterEmotionSetOf<ITovoSpineCharacterHandHeldEmotion> {};

class TovoSpineCharacterHandHeldEmotionSet final
    : public TovoSpineCharacterEmotionSetOf<ITovoSpineCharacterHandHeldEmotionSet, ITovoSpineCharacterHandHeldEmotion,
                                            TovoSpineCharacterHandHeldEmotionBase> {
public:
    static void describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionSet>& type);

    /// One of its emotions starts as soon as the item is taken.
    bool forceAssignEmotion() const { return _forceAssignEmotion; }

private:
    bool _forceAssignEmotion = false;
};

} // namespace dv::game
