#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/actions/triggered_actions.h"
#include "game/characters/forward.h"
#include "game/figures/separators.h"
#include "game/objects/references.h"
#include "game/snapping/size_restriction.h"

namespace dv::game {

/// Makes a body part a hand. A character needs both a closer and a farther one to hold anything.
class HandHeldSupport final : public Object {
public:
    struct ActionsForEquippingSpecificItem {
        static void describe(TypeBuilder<ActionsForEquippingSpecificItem>& type);

        TriggeredActionsWithSpineCharacter actions;
        /// The hand takes this item even while its body part is blocked.
        bool bypassInteractionsBlock = false;
    };

    static void describe(TypeBuilder<HandHeldSupport>& type);

    void Initialize(SpineCharacter& spineCharacter);

    HoldingHandTypeSpine_2 type() const { return _type; }
    /// What it holds is drawn at this place among the character's layers.
    const TovoSpineSlotSeparatorTag& slotSeparatorTag() const { return _slotSeparatorTag; }
    /// If there is one, it takes what is not clothing through this collider, in place of its body part's.
    const Handle<TriggerForwarder>& additionalTriggerForwarderForNonClothing() const {
        return _additionalTriggerForwarderForNonClothing;
    }
    Transform& snapParent() const { return *_snapTransform; }
    /// While the hand reaches out, the area through which it takes things that are not clothing stays where the hand's
    /// own area was when the reach began, and as big: the reaching arm carried the hand off a thing held at its other
    /// side, which ended the reach, the arm came back and took it up again several times a second, and whether the
    /// thing was taken when let go depended on the frame. Otherwise the area follows the hand. Only an area tied to the
    /// skeleton apart from where held things hang can do so. To be called when the hand begins or ends reaching, and
    /// whenever the figure has moved.
    void FollowReach(bool reaching);

    /// `triggerForwarder` is the item's collider, if it comes by a touch.
    bool CanHoldInHand(IHandHeld& handHeld, Handle<TriggerForwarder> triggerForwarder, const BodyPart& bodyPart,
                       const ISizeRestrictionFitsCache& sizeRestrictionFitsCache);
    void PlayActionsOnSnappingSpecificItem(const IHandHeld& handHeld, SpineCharacter& spineCharacter,
                                           const PostLoadInitCommonArgs& commonArgs);

    /// The dragged items that it is reaching for.
    std::set<Handle<IHandHeld>> closeObjects;

private:
    ActionsForEquippingSpecificItem* entryFor(const IHandHeld& handHeld);

    HoldingHandTypeSpine_2 _type = HoldingHandTypeSpine_2::CloserHand_Right;
    Handle<TriggerForwarder> _additionalTriggerForwarderForNonClothing;
    TovoSpineSlotSeparatorTag _slotSeparatorTag;
    Handle<Transform> _snapTransform;
    Option<SizeRestriction> _handHeldSizeRestriction;
    SerializableDictionary<InteractableObjectHolderRef, ActionsForEquippingSpecificItem>
        _actionsOnSnappingSpecificItems;
};

} // namespace dv::game
