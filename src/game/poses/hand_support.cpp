#include "game/poses/hand_support.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/bone_link.h"
#include "engine/skeleton/world_skeleton.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_item.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions/hand_emotions.h"
#include "game/objects/init_parameters.h"
#include "game/objects/layers.h"
#include "game/objects/zone_name.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_queries.h"
#include "game/sorting/drawn_cover.h"
#include "game/sorting/landing.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"
#include "services/analytics/analytics.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {

namespace {

constexpr float HELD_DEPTH = 0.001f;
/// A hand whose two scales differ by more than this is being squashed by an animation, and is measured again later.
constexpr float SQUASH_TOLERANCE = 0.1f;
constexpr float RESCALE_DELAY = 0.2f;

/// Keeps its mirroring.
void setWorldSize(Transform& transform, float size) {
    const Vector3 now = transform.lossyScale();
    SetLossyScale(transform, {now.x < 0 ? -size : size, now.y < 0 ? -size : size, size});
}

void parentToHand(InteractableObjectBaseInit& item, Transform& target, float size) {
    item.TrySurfaceUnsnap();
    if (const auto snapper = item.GetProperty<ICustomSnapper>()) {
        snapper->TryUnsnap(true);
    }
    const Vector3 before = glm::abs(target.lossyScale());
    setWorldSize(target, size);
    Transform& transform = item.transform();
    SetParentAdvanced(transform, &target);
    transform.setLocalRotation({});
    transform.setLocalScale(Vector3(1));
    SetLocalPositionZet(transform, HELD_DEPTH);
    if (std::abs(before.x - before.y) > SQUASH_TOLERANCE) {
        const auto rescale = [target = Handle(target), size] {
            if (target) {
                setWorldSize(*target, size);
            }
        };
        ASync::WithDelayTracked(RESCALE_DELAY, rescale, item.sceneObjectTracker());
    }
}

void reportHolding(const InteractableObjectBaseInit& item, const InteractableObjectBaseInit& character) {
    const InteractableObjectInitParameters& location = character.initParameters();
    Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_HANDHELD,
                                   {{"item", item.GetObjectName()},
                                    {"character", character.GetObjectName()},
                                    {"zone", zoneNameAt(location, item.position2D())},
                                    {"location", location.gameSceneSettings->sceneAddress().value}});
}

bool isClothing(const TriggerObject& side) {
    return side.init->HasProperty<SpineCharacterClothingItem>();
}

/// The areas through which a hand takes what is brought to it: clothing through its body part's own, and other things
/// through the hand's area for them where it has one. While the hand reaches out, that area stays where the reach
/// began, and the hand takes things where it is drawn now as well, through its body part's own: a thing carried after
/// the rising hand and let go at it is taken.
std::array<Handle<TriggerForwarder>, 2> takingAreas(const HandHeldSupport& hand, const BodyPart& bodyPart,
                                                    bool forClothing, bool reaching) {
    const Handle<TriggerForwarder>& forThings = hand.additionalTriggerForwarderForNonClothing();
    if (!forThings || forClothing) {
        return {bodyPart.triggerForwarder(), nullptr};
    }
    return {forThings, reaching ? bodyPart.triggerForwarder() : nullptr};
}

/// Did the contact come through one of the areas by which that hand takes things?
bool touchesHand(const CharacterTrigger& trigger, const HandHeldSupport& hand, const BodyPart& bodyPart,
                 bool reaching) {
    const bool forClothing = isClothing(trigger.object1) || isClothing(trigger.object2);
    const auto through = [&](const Handle<TriggerForwarder>& area) {
        return area && (area == trigger.object1.forwarder || area == trigger.object2.forwarder);
    };
    return std::count(trigger.maybeBodyParts.begin(), trigger.maybeBodyParts.end(), &bodyPart) > 0 &&
           std::ranges::any_of(takingAreas(hand, bodyPart, forClothing, reaching), through);
}

/// How long a hand goes on reaching once what it reached for has left it while still carried: the contacts are looked
/// at again within the period of the interactions, and twice that is time enough for a thing that comes back to it.
constexpr float REACH_HANDOVER_SECONDS = 2 * InteractionsManagerInit::REEVALUATE_SECONDS_DRAGGED;

/// What may stand in front of a hand and hide it is touched on these layers.
constexpr std::uint32_t HIDING_LAYERS =
    Layers::maskOf(Layers::DEFAULT) | Layers::maskOf(Layers::NO_INTERACTION) |
    Layers::maskOf(Layers::INTERACTABLE_SNAPPED) | Layers::maskOf(Layers::ACTIVE_INTERACTIONS) |
    Layers::maskOf(Layers::RECEIVER_INTERACTIONS) | Layers::maskOf(Layers::ALWAYS_INTERACTIONS);

/// Of the hand's box, what the pictures in front must hide together for the hand to be out of sight: a hand that shows
/// above a table's top holds what it takes in sight.
constexpr float HIDDEN_SHARE = 0.9f;
/// The hand's box is looked at in as many points along each side.
constexpr int HAND_SAMPLES = 5;
/// The side of the box of a hand that has no collider of its own.
constexpr float HAND_POINT = 0.05f;

/// The object itself, or the whole that it belongs to.
const InteractableObjectBaseInit& wholeOf(const InteractableObjectBaseInit& init) {
    const InteractableObjectBaseInit* whole = &init;
    while (const Handle<IObjectGroup>& group = whole->objectGroupData()) {
        if (&group->GetInit() == whole) {
            break;
        }
        whole = &group->GetInit();
    }
    return *whole;
}

/// The box of the hand's own collider, which follows the hand as it is drawn; without one, a small box where it holds
/// things.
MinMaxVector2 handBoxOf(const HandHeldSupport& hand, const BodyPart& bodyPart) {
    const Handle<TriggerForwarder>& own = bodyPart.triggerForwarder();
    if (const Collider* collider = own ? own->sceneObject().component<Collider>() : nullptr) {
        const Bounds bounds = collider->bounds();
        return {XY(bounds.min()), XY(bounds.max())};
    }
    const Vector2 at(hand.snapParent().position());
    return {at - HAND_POINT / 2, at + HAND_POINT / 2};
}

/// Whether the hand itself is drawn at a point of the world: one of the slots on the bone that what it holds hangs
/// from, or on that bone's parent, shows solid there. Empty where the figure does not tell.
std::function<bool(Vector2)> drawsTheHand(const HandHeldSupport& hand) {
    engine::SceneObject& holding = hand.snapParent().sceneObject();
    auto* link = holding.component<engine::BoneLink>();
    const auto* figure = holding.componentInParents<engine::WorldSkeleton>();
    const Option<int> bone = link && figure && figure->rig() ? link->boneIndex() : None;
    if (!bone) {
        return nullptr;
    }
    const engine::Rig& rig = *figure->rig();
    const int parent = rig.bones()[*bone].parent;
    std::vector<int> slots;
    for (const engine::Rig::Slot& slot : rig.slots()) {
        if (slot.bone == *bone || (parent != engine::Rig::NO_PARENT && slot.bone == parent)) {
            slots.push_back(slot.index);
        }
    }
    if (slots.empty()) {
        return nullptr;
    }
    return [figure = Handle(figure), slots](Vector2 point) {
        return figure && std::ranges::any_of(slots, [&](int slot) {
                   return figure->slotSeenAt(point, {slot, slot + 1}, true).isSome();
               });
    };
}

/// Whether what is drawn in front of the character hides nearly all of the hand, as the reception desk and the computer
/// on it do the hands of whoever sits behind it: what the hand took there would be drawn behind them and vanish from
/// sight. What hides is what the things in front draw, not the boxes that they are touched by: a hand seen under a
/// table's top, or beside a neighbour's body, holds what it takes in sight. The character's own parts and what she
/// wears, holds or sits on, the house, other people, small things, what is carried or falling, and `taken`, the thing
/// brought to the hand, hide nothing.
bool isHandHidden(const SpineCharacter& character, const HandHeldSupport& hand, const BodyPart& bodyPart,
                  const InteractableObjectBaseInit& taken) {
    const InteractableObjectBaseInit& self = character.init();
    const float depth = self.transform().position().z;
    const Handle<InteractableObjectBaseInit> seat = holderObjectOf(self);
    const auto mayHide = [&](const InteractableObjectBaseInit& owner) {
        if (owner.wasDestroyed() || &owner == &taken) {
            return false;
        }
        const InteractableObjectBaseInit& whole = wholeOf(owner);
        const Handle<InteractableObjectBaseInit> holder = holderObjectOf(owner);
        const bool isHers = &whole == &self || (seat && (&owner == seat.get() || &whole == &wholeOf(*seat))) ||
                            (holder && &wholeOf(*holder) == &self);
        if (isHers || owner.HasProperty<IHouseStructure>() || whole.HasProperty<IHouseStructure>()) {
            return false;
        }
        // Somebody else, who may stand close beside her, or a small thing that a hand can hold, hides a hand behind it
        // at most in part, and is soon moved.
        if (owner.HasProperty<SpineCharacter>() || whole.HasProperty<SpineCharacter>() ||
            owner.HasProperty<IHandHeld>()) {
            return false;
        }
        const auto draggable = owner.GetProperty<IDraggable>();
        return !(draggable && (draggable->IsDragged() || draggable->isFalling()));
    };
    const MinMaxVector2 box = handBoxOf(hand, bodyPart);
    // What stands in front is found by what is touched over the hand's box, and what it draws there is looked at.
    std::vector<const InteractableObjectBaseInit*> inFront;
    for (int column = 0; column < HAND_SAMPLES; ++column) {
        for (int row = 0; row < HAND_SAMPLES; ++row) {
            const Vector2 share((column + 0.5f) / HAND_SAMPLES, (row + 0.5f) / HAND_SAMPLES);
            for (const Handle<Collider>& collider :
                 collisionWorld().overlapPoint(box.min + share * (box.max - box.min), HIDING_LAYERS)) {
                const auto* forwarder = collider->sceneObject().component<TriggerForwarder>();
                const InteractableObjectBaseInit* owner = forwarder ? forwarder->parentObject().get() : nullptr;
                if (owner && collider->transform().position().z < depth &&
                    std::ranges::find(inFront, owner) == inFront.end() && mayHide(*owner)) {
                    inFront.push_back(owner);
                }
            }
        }
    }
    // Each of their pictures that is drawn in front of her, with those of what lies on them, but none of her own.
    std::vector<const engine::Renderer*> pictures;
    for (const InteractableObjectBaseInit* owner : inFront) {
        for (const engine::Renderer* picture : PicturesOf(owner->sceneObject())) {
            if (picture->transform().position().z < depth && !picture->sceneObject().isWithin(self.sceneObject()) &&
                !picture->sceneObject().isWithin(taken.sceneObject()) &&
                std::ranges::find(pictures, picture) == pictures.end()) {
                pictures.push_back(picture);
            }
        }
    }
    return HiddenShare(box, pictures, HAND_SAMPLES, drawsTheHand(hand)) >= HIDDEN_SHARE;
}

} // namespace

void HandHeldSupport::ActionsForEquippingSpecificItem::describe(TypeBuilder<ActionsForEquippingSpecificItem>& type) {
    type.field("_actions", &ActionsForEquippingSpecificItem::actions);
    type.field("_bypassInteractionsBlock", &ActionsForEquippingSpecificItem::bypassInteractionsBlock);
}

void HandHeldSupport::describe(TypeBuilder<HandHeldSupport>& type) {
    type.field("_type", &HandHeldSupport::_type);
    type.field("_additionalTriggerForwarderForNonClothing",
               &HandHeldSupport::_additionalTriggerForwarderForNonClothing);
    type.field("_slotSeparatorTag", &HandHeldSupport::_slotSeparatorTag);
    type.field("_snapTransform", &HandHeldSupport::_snapTransform).notNull();
    type.field("_handHeldSizeRestriction", &HandHeldSupport::_handHeldSizeRestriction);
    type.field("_actionsOnSnappingSpecificItems", &HandHeldSupport::_actionsOnSnappingSpecificItems);
}

void HandHeldSupport::Initialize(SpineCharacter& spineCharacter) {
    setWorldSize(snapParent(), 1);
    if (const auto object = spineCharacter.interactableObjectInit()) {
        for (const auto& [item, entry] : _actionsOnSnappingSpecificItems) {
            _actionsOnSnappingSpecificItems.find(item)->actions.Initialize(*object);
        }
    }
}

void HandHeldSupport::FollowReach(bool reaching) {
    if (!_additionalTriggerForwarderForNonClothing || !_snapTransform) {
        return;
    }
    engine::BoneLink* link = nullptr;
    for (SceneObject* at = &_additionalTriggerForwarderForNonClothing->sceneObject(); at && !link; at = at->parent()) {
        link = at->component<engine::BoneLink>();
    }
    // What the hand holds hangs from its own link, which goes on following the hand.
    if (!link || _snapTransform->sceneObject().isWithin(link->sceneObject())) {
        return;
    }
    if (reaching && !link->isEnabled()) {
        return;
    }
    // Over the hand as it is now, the size that the holds have left it, where the hand begins to reach as elsewhere.
    link->setEnabled(true);
    link->followBone();
    SetLossyScale(link->transform(), _snapTransform->lossyScale());
    if (reaching) {
        link->setEnabled(false);
    }
}

HandHeldSupport::ActionsForEquippingSpecificItem* HandHeldSupport::entryFor(const IHandHeld& handHeld) {
    const auto kind = InteractableObjectHolderRef::A(handHeld.init().objectLocation());
    return kind ? _actionsOnSnappingSpecificItems.find(*kind) : nullptr;
}

bool HandHeldSupport::CanHoldInHand(IHandHeld& handHeld, Handle<TriggerForwarder> triggerForwarder,
                                    const BodyPart& bodyPart,
                                    const ISizeRestrictionFitsCache& sizeRestrictionFitsCache) {
    if (bodyPart.interactionsBlocked()) {
        const auto* entry = entryFor(handHeld);
        if (!entry || !entry->bypassInteractionsBlock) {
            return false;
        }
    }
    if (!triggerForwarder.isEmpty() && !handHeld.CanSnap(triggerForwarder)) {
        return false;
    }
    return !_handHeldSizeRestriction ||
           _handHeldSizeRestriction->Fits(handHeld.init(), nullptr, nullptr, sizeRestrictionFitsCache);
}

void HandHeldSupport::PlayActionsOnSnappingSpecificItem(const IHandHeld& handHeld, SpineCharacter& spineCharacter,
                                                        const PostLoadInitCommonArgs& commonArgs) {
    if (auto* entry = entryFor(handHeld)) {
        entry->actions.InvokeAction(spineCharacter, commonArgs).forget();
    }
}

Option<ResolvedInteractions> SpineCharacter::ResolveHandHeldInteractions(const Trigger& trigger,
                                                                         const InteractionQuery& query) {
    const Handle<IHandHeld> item = query.mainObject().GetProperty<IHandHeld>();
    if (!emotions() || !_handHeldSnapType || !item) {
        return None;
    }
    // A doll's gloves are garments. A glove made for the neighbours, who wear it on a hand, is held by a doll like any
    // other thing: a child who brings a mitten to a doll's hand sees it taken.
    // Only the item's own colliders offer it to a hand. Its trash-can collider is a small box at its foot that a
    // reaching hand soon leaves, which would end the offer while the item is still held right at the hand.
    if (!query.triggerEvaluation.mainObject.hasRole(TriggerForwarderType::HandHeld)) {
        return None;
    }
    // Somebody in a holder that takes no touch for now, as a patient behind the ambulance's shut doors, is as far out
    // of reach of what is brought to her hands as of a finger: the thing stays out, where it is let go.
    if (const Handle<InteractableObjectBaseInit> holder = holderObjectOf(init());
        holder && !holder->wasDestroyed() && holder->shouldBlockInteractions()) {
        return None;
    }
    // Somebody on the wagon rides to every location with what she holds, and a piece of this location's scene, such as
    // the ambulance's heart starter, is in no other: she does not reach for it, and it stays here, where it is let go.
    if (RidesAway(*this) && !CanLeaveTheLocation(item->init())) {
        return None;
    }
    const Handle<TriggerForwarder> itemCollider = query.triggerEvaluation.mainObject.forwarder;
    const HandsState hands = emotions()->handsState();
    const auto takesIt = [&](HoldingHandTypeSpine_2 side) {
        const HandHeldBodyPart* part = _handHeldBodyParts.find(side);
        const bool reaching = hands.slot(placeOf(side)).type == HandsState::Type::DefaultReaching;
        const bool takes =
            part && touchesHand(trigger, *part->first, *part->second, reaching) &&
            part->first->CanHoldInHand(*item, itemCollider, *part->second, query.sizeRestrictionFitsCache) &&
            !isHandHidden(*this, *part->first, *part->second, item->init());
        return takes ? part : nullptr;
    };
    const HandHeldBodyPart* chosen = takesIt(HoldingHandTypeSpine_2::CloserHand_Right);
    if (!chosen) {
        chosen = takesIt(HoldingHandTypeSpine_2::FartherHand_Left);
    }
    if (!chosen || &query.mainObject() == &init() ||
        query.sizeRestrictionFitsCache.GetSnapperHolderRelatedObjects(FindRootIObjectGroup())
            ->contains(query.mainObject())) {
        return None;
    }

    const Handle<SpineCharacter> self = this;
    const auto [hand, bodyPart] = *chosen;
    return ResolvedInteractions{
        .type = InteractionType::HoldInHands,
        .onRelease =
            [=] {
                if (!self || !item) {
                    return OnReleaseResult::ShouldDrop;
                }
                hand->closeObjects.erase(item);
                return self->PutItemInHand(*item, *hand, hand->type(), *bodyPart, itemCollider)
                           ? OnReleaseResult::Handled
                           : OnReleaseResult::ShouldDrop;
            },
        .onTriggerExit =
            [=] {
                if (!self || !self->emotions()) {
                    return;
                }
                hand->closeObjects.erase(item);
                // She reaches on for another thing still at the hand.
                if (!hand->closeObjects.empty()) {
                    return;
                }
                // A thing still carried keeps her reaching a moment longer, so that one carried after the hand as it
                // rises, which falls behind it for a moment, is taken when it meets the hand again and is let go
                // there. Should nothing come back to the hand by then, the reach ends.
                const auto draggable = item ? item->init().GetProperty<IDraggable>() : nullptr;
                if (draggable && draggable->IsDragged()) {
                    const auto endUnlessCarriedOn = [self, hand] {
                        if (self && self->emotions() && hand && hand->closeObjects.empty()) {
                            self->emotions()->StopReachingWithHand_FromResolveInteractionsOnly(hand->type());
                        }
                    };
                    ASync::WithDelayTracked(REACH_HANDOVER_SECONDS, endUnlessCarriedOn,
                                            self->init().sceneObjectTracker());
                    return;
                }
                self->emotions()->StopReachingWithHand_FromResolveInteractionsOnly(hand->type());
            },
        .onTriggerEnter =
            [=] {
                if (self && self->emotions()) {
                    hand->closeObjects.insert(item);
                    self->emotions()->StartReachingWithHand_FromResolveInteractionsOnly(hand->type());
                }
            }};
}

bool SpineCharacter::PutItemInHand(IHandHeld& handHeld, HandHeldSupport& hand, HoldingHandTypeSpine_2,
                                   BodyPart& bodyPart, Handle<TriggerForwarder> triggerForwarder) {
    if (!emotions() || !_handHeldSnapType ||
        !hand.CanHoldInHand(handHeld, triggerForwarder, bodyPart, SizeRestrictionFitsNoCache::instance())) {
        return false;
    }
    // A thing brought to a hand that is out of sight falls as anywhere, rather than vanishing into it. What is handed
    // out by the game itself, as a food bag does, is taken wherever the hand is.
    if (triggerForwarder && isHandHidden(*this, hand, bodyPart, handHeld.init())) {
        return false;
    }
    init().initParameters().spineCharacterStartedHoldingSomethingInHand.Push({this, handHeld});
    emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(handHeld, hand.type(), _handHeldSnapType);
    hand.PlayActionsOnSnappingSpecificItem(handHeld, *this, *init().maybeCommonArgs());
    return true;
}

Option<std::string> SpineCharacter::HoldInHand_fromInteractionsControllerOnly(
    IHandHeld& handHeld, HoldingHandTypeSpine_2 fallbackHand, bool isImmediately,
    TovoSpineCharacterHandHeldEmotionRegularBase& emotion, Handle<CharacterSnapType> handHeldSnapType,
    bool isDefaultAnim) {
    for (const auto& [side, name] : {std::pair(HoldingHandTypeSpine_2::CloserHand_Right, "closer"),
                                     std::pair(HoldingHandTypeSpine_2::FartherHand_Left, "farther")}) {
        if (!_handHeldBodyParts.contains(side)) {
            return format("Character does not have {} hand body part for holding items!", name);
        }
    }
    IHandSnappingAnimation& animation = emotion.snapAnimationOverride()
                                            ? *emotion.snapAnimationOverride()
                                            : handHeld.DefaultSpineSnapAnimation(placeOf(fallbackHand));
    const Handle<Transform> bone =
        emotion.boneOverride() ? FindSnapTransformAndSetBoneScaleSetting(*this, *emotion.boneOverride()) : nullptr;
    const bool scalesItem =
        _pickHandHeldsLocalScaleFromThisTr && !handHeld.ignoreScaleFrom_pickHandHeldsLocalScaleFromThisTr();
    const float size = (scalesItem ? _pickHandHeldsLocalScaleFromThisTr->localScale().x : 1) * emotion.snappedScale();

    InteractableObjectBaseInit& item = handHeld.init();
    parentToHand(item, bone ? *bone : _handHeldBodyParts.find(fallbackHand)->first->snapParent(), size);
    handHeld.SetAsSnappedToHandSpine(*this, {.type = emotion.putItemInThisHandTransform(),
                                             .isImmediately = isImmediately,
                                             .snapAnimation = animation,
                                             .handHeldSnapType = handHeldSnapType,
                                             .allowFlip = isDefaultAnim});
    if (!isImmediately && !item.isLoadingSave()) {
        reportHolding(item, init());
    }

    emotion.Apply(*this, true);
    if (const auto draggable = item.GetProperty<IDraggable>(); draggable && emotion.setFlipState() && !isDefaultAnim) {
        draggable->ForceFlip(*emotion.setFlipState());
    }
    sortInPlace();
    if (_commonArgs) {
        _commonArgs->sortingEventHandler->Sort();
    }
    return None;
}

void SpineCharacter::TryDropItem_fromHandHeldOnly(IHandHeld& item, HoldingHandSpine_3, const HandDrop& drop) {
    if (!emotions()) {
        return;
    }
    emotions()->WasHandheldDropped_FromHandheldOnly(item);
    Transform& transform = item.init().transform();
    const bool isMirrored = transform.lossyScale().x < 0;
    SetParentAdvanced(transform, nullptr, true, true);
    const float width = std::abs(transform.localScale().x);
    transform.setLocalScale(WithX(transform.localScale(), isMirrored ? -width : width));
    if (drop.fall) {
        item.init().TryFalling({.fallIfNoDraggable = true,
                                .immediately = drop.isImmediately,
                                .preferredWorldYPosition = _rootTransform.position2D().y,
                                .ignoreCharacterSelection = drop.ignoreCharacterSelection});
    }
}

void SpineCharacter::holdAgain(IHandHeld& item, HoldingHandSpine_3 location, Handle<CharacterSnapType> snapType) {
    if (emotions()) {
        emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(item, carrierOf(location), snapType);
    }
}

void SpineCharacter::TryDropItemFromHand(HoldingHandSpine_3 location, bool isImmediately) {
    if (emotions()) {
        emotions()->DropFromHand(location, isImmediately);
    }
}

void SpineCharacter::DropFromBothHands(bool isImmediately) {
    TryDropItemFromHand(HoldingHandSpine_3::BothHands, isImmediately);
}

void SpineCharacter::TryDropItemsFromHands(bool isImmediately) {
    TryDropItemFromHand(HoldingHandSpine_3::FartherHand_Left, isImmediately);
    TryDropItemFromHand(HoldingHandSpine_3::CloserHand_Right, isImmediately);
}

std::vector<Handle<IHandHeld>> SpineCharacter::itemsInHands() const {
    const HandsState hands = emotions() ? emotions()->handsState() : HandsState();
    std::vector items{hands.left, hands.right, hands.both};
    std::erase_if(items, [](const auto& item) { return !item; });
    return items;
}

} // namespace dv::game
