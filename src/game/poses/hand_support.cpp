#include "game/poses/hand_support.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/skeleton/bone_link.h"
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
#include "game/sorting/landing.h"
#include "game/sorting/sorting_event_handler.h"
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

/// Did the contact come through the collider by which that hand takes things?
bool touchesHand(const CharacterTrigger& trigger, const HandHeldSupport& hand, const BodyPart& bodyPart) {
    const auto isClothing = [](const TriggerObject& side) {
        return side.init->HasProperty<SpineCharacterClothingItem>();
    };
    const Handle<TriggerForwarder>& forThings = hand.additionalTriggerForwarderForNonClothing();
    const Handle<TriggerForwarder> area = forThings && !isClothing(trigger.object1) && !isClothing(trigger.object2)
                                              ? forThings
                                              : bodyPart.triggerForwarder();
    return std::count(trigger.maybeBodyParts.begin(), trigger.maybeBodyParts.end(), &bodyPart) > 0 &&
           (area == trigger.object1.forwarder || area == trigger.object2.forwarder);
}

/// What may stand in front of a hand and hide it.
constexpr std::uint32_t HIDING_LAYERS =
    Layers::maskOf(Layers::DEFAULT) | Layers::maskOf(Layers::NO_INTERACTION) |
    Layers::maskOf(Layers::INTERACTABLE_SNAPPED) | Layers::maskOf(Layers::ACTIVE_INTERACTIONS) |
    Layers::maskOf(Layers::RECEIVER_INTERACTIONS) | Layers::maskOf(Layers::ALWAYS_INTERACTIONS);

/// Of the hand's box, what the things in front must cover together for the hand to be out of sight: a hand that shows
/// above a table's top holds what it takes in sight.
constexpr float HIDDEN_SHARE = 0.9f;
/// The hand's box is looked at in as many points along each side.
constexpr int HAND_SAMPLES = 5;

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

/// Whether what is drawn in front of the character stands over nearly all of the hand, as the reception desk and the
/// computer on it do over the hands of whoever sits behind it: what the hand took there would be drawn behind it and
/// vanish from sight. The character's own parts and what she wears or sits on, the house, other people, small things,
/// and what is carried or falling hide nothing.
bool isHandHidden(const SpineCharacter& character, const HandHeldSupport& hand, const BodyPart& bodyPart) {
    const InteractableObjectBaseInit& self = character.init();
    const float depth = self.transform().position().z;
    const Handle<InteractableObjectBaseInit> seat = holderObjectOf(self);
    const auto hides = [&](const Collider& collider) {
        const auto* forwarder = collider.sceneObject().component<TriggerForwarder>();
        const InteractableObjectBaseInit* owner = forwarder ? forwarder->parentObject().get() : nullptr;
        if (!owner || owner->wasDestroyed() || collider.transform().position().z >= depth) {
            return false;
        }
        const InteractableObjectBaseInit& whole = wholeOf(*owner);
        const Handle<InteractableObjectBaseInit> holder = holderObjectOf(*owner);
        const bool isHers =
            &whole == &self || owner == seat.get() || &whole == seat.get() || (holder && &wholeOf(*holder) == &self);
        if (isHers || owner->HasProperty<IHouseStructure>() || whole.HasProperty<IHouseStructure>()) {
            return false;
        }
        // Somebody else, or a small thing that a hand can hold, is drawn in far less of its box than furniture is, and
        // hides a hand behind it at most in part.
        if (owner->HasProperty<SpineCharacter>() || whole.HasProperty<SpineCharacter>() ||
            owner->HasProperty<IHandHeld>()) {
            return false;
        }
        const auto draggable = owner->GetProperty<IDraggable>();
        return !(draggable && (draggable->IsDragged() || draggable->isFalling()));
    };
    const auto hidden = [&](Vector2 point) {
        return std::ranges::any_of(collisionWorld().overlapPoint(point, HIDING_LAYERS),
                                   [&](const Handle<Collider>& collider) { return hides(*collider); });
    };
    const Collider* drawn =
        bodyPart.triggerForwarder() ? bodyPart.triggerForwarder()->sceneObject().component<Collider>() : nullptr;
    if (!drawn) {
        return hidden(Vector2(hand.snapParent().position()));
    }
    const Rect box = drawn->bounds().rect();
    int covered = 0;
    for (int column = 0; column < HAND_SAMPLES; ++column) {
        for (int row = 0; row < HAND_SAMPLES; ++row) {
            const Vector2 share((column + 0.5f) / HAND_SAMPLES, (row + 0.5f) / HAND_SAMPLES);
            covered += hidden(box.min() + share * Vector2(box.width, box.height)) ? 1 : 0;
        }
    }
    return covered >= HIDDEN_SHARE * HAND_SAMPLES * HAND_SAMPLES;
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
    const auto takesIt = [&](HoldingHandTypeSpine_2 side) {
        const HandHeldBodyPart* part = _handHeldBodyParts.find(side);
        const bool takes =
            part && touchesHand(trigger, *part->first, *part->second) &&
            part->first->CanHoldInHand(*item, itemCollider, *part->second, query.sizeRestrictionFitsCache) &&
            !isHandHidden(*this, *part->first, *part->second);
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
                if (self && self->emotions()) {
                    hand->closeObjects.erase(item);
                    self->emotions()->StopReachingWithHand_FromResolveInteractionsOnly(hand->type());
                }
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
    if (triggerForwarder && isHandHidden(*this, hand, bodyPart)) {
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
