/*
 * Governs an item's time in a character's hand, from the snap to the release. Both ways of taking
 * it start an animation on the snap transform and end in OnSnappedToHand, which publishes the
 * holder through two reactive values, records the item's scale and world size, and mirrors it if
 * asked. TryUnsnap takes this back in a fixed order and uses the recorded numbers to restore an
 * item that has no draggable. Spine events are subscribed to from the published holder, so they
 * follow each change of it.
 */
#include "game/dragging/hand_held.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/characters/character.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/hand_emotions.h"
#include "game/emotions/props.h"
#include "game/motion/move_animations.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/snap_types.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

namespace {

// BothHands is not the right hand here, although the published HandHeldCondition counts it as
// right. A two-handed hold therefore gets the general snapping animation.
bool isRightHandAlone(HoldingHandSpine_3 hand) {
    switch (hand) {
    case HoldingHandSpine_3::CloserHand_Right:
        return true;
    case HoldingHandSpine_3::FartherHand_Left:
    case HoldingHandSpine_3::BothHands:
        return false;
    }
    // Reached by a value outside the enum. The switch has no default, so a compiler that warns
    // about unhandled enumerators will point here when one is added.
    throw UnmatchedCase(hand);
}

} // namespace

void CharacterHandAnimationData::describe(TypeBuilder<CharacterHandAnimationData>& type) {
    type.field("_holdingHand", &CharacterHandAnimationData::holdingHand);
    type.field("_holdingAnimations", &CharacterHandAnimationData::holdingAnimations);
}

void WhenCloseToHandAnimationData::describe(TypeBuilder<WhenCloseToHandAnimationData>& type) {
    type.field("_leftHand", &WhenCloseToHandAnimationData::leftHand);
    type.field("_rightHand", &WhenCloseToHandAnimationData::rightHand);
}

void HandHeld::describe(TypeBuilder<HandHeld>& type) {
    type.field("_snappingTransform", &HandHeld::_snappingTransform);
    type.field("_handHeldType", &HandHeld::_handHeldType);
    type.field("_enableTriggersWhenHeldInHand", &HandHeld::_enableTriggersWhenHeldInHand);
    type.field("_specificTriggerForwarder", &HandHeld::_specificTriggerForwarder);
    type.field("_characterAnimations", &HandHeld::_characterAnimations);
    type.field("_emotionSets", &HandHeld::_emotionSets);
    type.field("_emotionSettings", &HandHeld::_emotionSettings);
    type.field("_spineEventsDatas", &HandHeld::_spineEventsDatas);
    type.field("_itemTransformsForEmotions", &HandHeld::_itemTransformsForEmotions);
    type.field("_ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr",
               &HandHeld::_ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr);
    type.field("_snappingAnimation", &HandHeld::_snappingAnimation).notNull();
    type.field("_maybeRightHandAnimation", &HandHeld::_maybeRightHandAnimation);
    type.field("_maybePickUpEmotion", &HandHeld::_maybePickUpEmotion);
    type.field("_maybePickUpMood", &HandHeld::_maybePickUpMood);
    type.field("_maybeNeedFlip", &HandHeld::_maybeNeedFlip);
}

// DefaultSpineSnapAnimation dereferences _snappingAnimation without a check, so the field has to
// hold an object from the start.
HandHeld::HandHeld() : _snappingAnimation(makeOwned<HandSnappingAnimation>(makeOwned<MoveAnimation>())) {}

void HandHeld::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // The subscription below needs owner() for its tracker, so an item without an owner is logged
    // and gets no spine events.
    if (!hasOwner()) {
        Log::Error((_snappingTransform ? DebugPath(*_snappingTransform) : "null") + " HandHeld was not initialized!",
                   _snappingTransform);
        return;
    }
    if (_spineEventsDatas.empty()) {
        return;
    }
    // The arguments are captured by copy because the callback runs long after this call has
    // returned.
    _maybeSnappedToCharacter.SubscribeWithSubTracker(
        owner().sceneObjectTracker(),
        [this, args = CommonArgs(commonArgs)](const Option<SnapData>& snap, const ITracker& whileHeld) {
            // Null both when nothing holds the item and when the holder is a sprite-rig character.
            // Neither case subscribes to spine events.
            if (const auto character = snap ? snap->character.as<SpineCharacter>() : nullptr) {
                SpineEventData::SubscribeToTriggerEventsMany(_spineEventsDatas, whileHeld, character, args,
                                                             character->animationInit());
            }
        });
}

ValidationErrors HandHeld::Validate() const {
    ValidationErrors errors;
    const auto hasTransform = [this](const std::string& id) { return _itemTransformsForEmotions.contains(id); };
    for (const auto& set : _emotionSets.values()) {
        if (set) {
            std::ranges::move(
                AdditionalTemporaryItemOnOtherItem::ValidateItemTransforms(set->allEmotions(), hasTransform),
                std::back_inserter(errors));
        }
    }
    const auto report = [&](std::string text) {
        errors.emplace_back(std::move(text), ErrorCategory::Critical_BadSetup);
    };
    // The rules depend on the type. A HandHeld entry needs at least one animation and no empty
    // names: {"", "hold"} gives one error. A Glove entry needs an empty list and a single hand, so
    // Both with one animation gives two errors.
    for (const CharacterHandAnimationData& entry : _characterAnimations) {
        if (_handHeldType == HandHeldType::HandHeld) {
            if (entry.holdingAnimations.empty()) {
                report("HandHeld.holdingAnimations is null or empty!");
                break;
            }
            for (const std::string& name : entry.holdingAnimations) {
                if (name.empty()) {
                    report("HandHeld Holding animation is empty!");
                }
            }
        } else if (_handHeldType == HandHeldType::Glove) {
            if (entry.holdingHand == HoldingHand::Both) {
                report("HandHeld.holdingHand cannot be of type Both!");
            }
            if (!entry.holdingAnimations.empty()) {
                report("HandHeld.holdingAnimations shouldn't have any animations!");
            }
        }
    }
    return errors;
}

Transform& HandHeld::GetSnapTransform() const {
    return _snappingTransform.isEmpty() ? owner().transform() : *_snappingTransform;
}

Handle<IDraggable> HandHeld::maybeDraggable() const {
    return owner().GetProperty<IDraggable>();
}

// With no specific forwarder set, whatever is passed is accepted, an empty handle included.
// Otherwise it must be that same forwarder.
bool HandHeld::CanSnap(Handle<TriggerForwarder> triggerForwarder) const {
    return hasNoSpecificCollider() || triggerForwarder == _specificTriggerForwarder;
}

void HandHeld::SnapToHand(IHandOwner& character, bool isLeftHand, bool isImmediately) {
    // This path knows two hands and never yields BothHands. It also leaves the snap type empty and
    // allows the flip.
    const auto hand = isLeftHand ? HoldingHandSpine_3::FartherHand_Left : HoldingHandSpine_3::CloserHand_Right;
    const AnimationDispose run =
        DefaultSpineSnapAnimation(hand).Animate(GetSnapTransform(), isLeftHand, isImmediately, TargetData(owner()));
    OnSnappedToHand({character, run, hand, {}}, isImmediately, true);
}

void HandHeld::SetAsSnappedToHandSpine(IHandOwner& character, const SpineHandSnap& snap) {
    const AnimationDispose run =
        snap.snapAnimation.Animate(GetSnapTransform(), false, snap.isImmediately, TargetData(owner()));
    OnSnappedToHand({character, run, snap.type, snap.handHeldSnapType}, snap.isImmediately, snap.allowFlip);
}

IHandSnappingAnimation& HandHeld::DefaultSpineSnapAnimation(HoldingHandSpine_3 type) const {
    return isRightHandAlone(type) && _maybeRightHandAnimation ? *_maybeRightHandAnimation : *_snappingAnimation;
}

void HandHeld::OnSnappedToHand(const SnapData& snap, bool isImmediately, bool allowFlip) {
    _maybeSnappedToCharacter.setValue(snap);
    // Set after the holder here and cleared before it in TryUnsnap, so code that reacts to a held
    // condition finds a holder in _maybeSnappedToCharacter.
    _handHeldCondition.setValue({true, snap.isLeftHand(), toApplyType(isImmediately)});

    // Read before the flip below, so that TryUnsnap gets back the sign that x had without it.
    _originalScale = GetSnapTransform().localScale();
    _sizeWhenTaken = glm::abs(GetSnapTransform().lossyScale());
    if (!allowFlip || !needsFlipIn(snap.location)) {
        return;
    }
    if (const auto draggable = maybeDraggable()) {
        draggable->ForceFlip(true);
    } else {
        // Forces x negative instead of negating it: 2 and -2 both become -2, so an item that
        // already faces that way is not turned back.
        GetSnapTransform().setLocalScale(WithX(_originalScale, -std::abs(_originalScale.x)));
    }
}

bool HandHeld::needsFlipIn(HoldingHandSpine_3 hand) const {
    // A two-handed hold is not mirrored, even with FlipInAnyHand. This also means that "not the
    // right hand" below can only be the farther one.
    if (!_maybeNeedFlip || hand == HoldingHandSpine_3::BothHands) {
        return false;
    }
    switch (*_maybeNeedFlip) {
    case HandHeldFlipType::FlipInLeftOrFartherHand:
        return !isRightHandAlone(hand);
    case HandHeldFlipType::FlipInRightOrCloserHand:
        return isRightHandAlone(hand);
    case HandHeldFlipType::FlipInAnyHand:
        return true;
    }
    throw UnmatchedCase(*_maybeNeedFlip);
}

void HandHeld::TryUnsnap(bool isImmediately, bool fall, bool ignoreCharacterSelection) {
    // A copy, because the reactive value is emptied below while the character and the location are
    // still needed for the drop.
    const Option<SnapData> snap = IsHandHeldSnapped();
    if (!snap) {
        return;
    }
    snap->animationDispose();
    // Has to run while the item is still held. What it returns is called once the character has
    // dropped the item.
    const auto afterUnsnapping = owner().BeforeUnsnappingFromRootObjectInsideCharSelection();
    _handHeldCondition.setValue(HandHeldCondition::empty());
    // Emptied before the character is told, so a call back into TryUnsnap during the drop finds no
    // holder and returns at once.
    _maybeSnappedToCharacter.setValue(None);
    if (snap->character) {
        snap->character->TryDropItem_fromHandHeldOnly(*this, snap->location,
                                                      {isImmediately, fall, ignoreCharacterSelection});
    }
    afterUnsnapping();
    InteractionsManagerInit::SetInteractionsBlockedForDraggedItemStack(owner(), false);
    if (!maybeDraggable()) {
        // Facing as it did when it was taken, and as large in the world as it was then, wherever the hand let it go.
        Transform& transform = GetSnapTransform();
        // Read after the drop, since the parent that counts is the one the item has now.
        const Transform* parent = transform.parent();
        const Vector3 parentSize = parent ? glm::abs(parent->lossyScale()) : Vector3(1);
        // Local scale is world size divided by the parent's size, with the old sign. An item of
        // size 1 with an original x of -1, under a parent of 0.5, gets 1 / 0.5 = 2, so -2. A
        // parent of size 0 would divide by zero, so that axis takes its original local scale.
        const auto axis = [&](int i) {
            return parentSize[i] == 0 ? _originalScale[i]
                                      : std::copysign(_sizeWhenTaken[i] / parentSize[i], _originalScale[i]);
        };
        transform.setLocalScale({axis(0), axis(1), axis(2)});
    }
}

} // namespace dv::game
