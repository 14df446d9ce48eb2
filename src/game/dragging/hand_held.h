#pragma once

#include "core/reactive/rx_ref.h"
#include "game/dragging/hand_held_interface.h"
#include "game/figures/names.h"
#include "game/objects/forwarders.h"

namespace dv::game {

/// In which hands an item is mirrored.
enum class HandHeldFlipType { FlipInLeftOrFartherHand = 0, FlipInRightOrCloserHand = 1, FlipInAnyHand = 2 };

/// Lets a character take its object into a hand. It moves the item there, mirrors it if need be, and says which hand
/// holds it. It saves nothing: the character saves what it holds.
class HandHeld final : public ISerializedInteractable, public IHandHeld, public ICustomValidation {
public:
    static void describe(TypeBuilder<HandHeld>& type);
    HandHeld();

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    ValidationErrors Validate() const override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Transform& GetSnapTransform() const override;
    HandHeldType handHeldType() const override { return _handHeldType; }
    Handle<IDraggable> maybeDraggable() const;

    Handle<TriggerForwarder> GetSpecificTriggerForwarder() const override { return _specificTriggerForwarder; }
    bool hasNoSpecificCollider() const { return _specificTriggerForwarder.isEmpty(); }
    bool CanSnap(Handle<TriggerForwarder> triggerForwarder) const override;
    void SnapToHand(IHandOwner& character, bool isLeftHand, bool isImmediately) override;
    void SetAsSnappedToHandSpine(IHandOwner& character, const SpineHandSnap& snap) override;
    IHandSnappingAnimation& DefaultSpineSnapAnimation(HoldingHandSpine_3 type) const override;
    void TryUnsnap(bool isImmediately, bool fall, bool ignoreCharacterSelection) override;
    RxVal<Option<SnapData>> maybeSnappedToCharacter() const override { return _maybeSnappedToCharacter; }
    /// Both hands count as the right one.
    RxVal<HandHeldCondition> handHeldCondition() const { return _handHeldCondition; }

    bool EnableTriggersWhenHeldInHand() const override { return _enableTriggersWhenHeldInHand; }
    bool ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr() const override {
        return _ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr;
    }
    std::span<const CharacterHandAnimationData> GetHoldAnimations() const override { return _characterAnimations; }
    Option<ExpressionType> TryGetExpression() const override { return _maybePickUpEmotion; }
    Option<ExpressionType> TryGetMood() const override { return _maybePickUpMood; }
    const SerializableDictionary<std::string, Handle<Transform>>& itemTransformsForEmotions() const override {
        return _itemTransformsForEmotions;
    }
    const EmotionSets& emotionsSets() const override { return _emotionSets; }
    Handle<TovoSpineCharacterHandHeldEmotionSettings>
    GetEmotionSettings(const Handle<TovoSpineCharacterHandHeldEmotionBase>& emotion) const override {
        const auto* settings = _emotionSettings.find(emotion);
        return settings ? settings->handle() : nullptr;
    }

private:
    void OnSnappedToHand(const SnapData& snap, bool isImmediately, bool allowFlip);
    bool needsFlipIn(HoldingHandSpine_3 hand) const;

    /// The object's own transform unless set.
    Handle<Transform> _snappingTransform;
    HandHeldType _handHeldType = HandHeldType::HandHeld;
    bool _enableTriggersWhenHeldInHand = false;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    std::vector<CharacterHandAnimationData> _characterAnimations;
    EmotionSets _emotionSets;
    SerializableDictionary<Handle<TovoSpineCharacterHandHeldEmotionBase>,
                           Owned<TovoSpineCharacterHandHeldEmotionSettings>>
        _emotionSettings;
    /// What runs on the character that holds it, at the events of its animations.
    SerializableDictionary<TovoSpineEventName, std::vector<Owned<SpineEventData>>> _spineEventsDatas;
    SerializableDictionary<std::string, Handle<Transform>> _itemTransformsForEmotions;
    bool _ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr = false;
    /// A plain move into the hand unless set.
    Owned<IHandSnappingAnimation> _snappingAnimation;
    Owned<IHandSnappingAnimation> _maybeRightHandAnimation;
    Option<ExpressionType> _maybePickUpEmotion = ExpressionType::Positive;
    Option<ExpressionType> _maybePickUpMood;
    Option<HandHeldFlipType> _maybeNeedFlip;

    RxRef<HandHeldCondition> _handHeldCondition;
    RxRef<Option<SnapData>> _maybeSnappedToCharacter;
    Vector3 _originalScale{1, 1, 1};
    /// How large it was in the world when it was taken: a hand may be scaled, and its scale within the hand is not
    /// the one that it gets back.
    Vector3 _sizeWhenTaken{1, 1, 1};
};

class IHandHeldForwarder final : public InteractableObjectPropertyForwarder<IHandHeld> {};

} // namespace dv::game
