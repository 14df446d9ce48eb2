/*
 * Turns a character's parts into one running object that can be touched, carried, seated, dressed
 * and sorted by depth. The constructor builds the helpers and ties the body's forwarders to touch
 * types, and PostLoad then connects dragging and saved state. A contact goes out through report to
 * the trigger consumer; ResolveInteractions later works out which region was touched and hands the
 * query to that region's resolver. Snapping and zone calls pass to the snapper, the interaction
 * zone and the zone entering helper, with hand, animation and foam effects added around some of
 * them.
 */
#include "game/neighbours/character.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/collision/collider.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/dragging/draggable.h"
#include "game/neighbours/headgear.h"
#include "game/objects/drag_reactions.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/objects/type_assets.h"
#include "game/particles/particles_pool.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/snapper.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_helpers.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

namespace {

using Role = TriggerForwarderType;

constexpr float UPRIGHT_SECONDS = 0.25f;
// With a puff asked for every 0.25 seconds and 5 seconds given to each, about 20 overlap for one
// foaming object (5 / 0.25).
constexpr float FOAM_SECONDS = 5;
constexpr float FOAM_PERIOD_SECONDS = 0.25f;

} // namespace

void Character::CharacterHand::describe(TypeBuilder<CharacterHand>& type) {
    type.field("_forwarder", &CharacterHand::_forwarder).notNull();
    type.field("_snapParent", &CharacterHand::_snapParent).notNull();
}

// Fields marked notNull, such as the dragging transform, are dereferenced below without a test.
// Optional ones, such as the foam zone type or the clothes sound, are tested first, and a new use
// of them has to do the same.
void Character::describe(TypeBuilder<Character>& type) {
    type.base<InteractableObjectBase>();
    type.field("draggingTransform", &Character::_draggingTransform).notNull();
    type.field("_draggable", &Character::_draggable).notNull();
    type.field("_specificSnapperTriggerForwarder", &Character::_specificSnapperTriggerForwarder);
    type.field("_snapTypes", &Character::_snapTypes);
    type.field("_characterHead", &Character::_characterHead).notNull();
    type.field("_leftHand", &Character::_leftHand);
    type.field("_rightHand", &Character::_rightHand);
    type.field("_head", &Character::_head).notNull();
    type.field("_wholeCharacter", &Character::_wholeCharacter).notNull();
    type.field("_body", &Character::_body).notNull();
    type.field("_zoneData", &Character::_zoneData);
    type.field("_interactionZone", &Character::_interactionZone).notNull();
    type.field("_defaultUndergarments", &Character::_defaultUndergarments).notNull();
    type.field("_defaultClothes", &Character::_defaultClothes);
    type.field("_animationController", &Character::_animationController);
    type.field("_applyClothesSound", &Character::_applyClothesSound);
    type.field("_weight", &Character::_weight);
    type.field("_stomachHoldingTransform", &Character::_stomachHoldingTransform).notNull();
    type.field("_handHeldSizeRestriction", &Character::_handHeldSizeRestriction);
    type.field("_skeleton", &Character::_skeleton);
    type.field("_selfContainerType", &Character::_selfContainerType);
    type.field("_footballZoneAnimation", &Character::_footballZoneAnimation);
    type.field("_isPregnant", &Character::_isPregnant);
    type.field("_foamZoneType", &Character::_foamZoneType);
    type.field("_footballZoneType", &Character::_footballZoneType);
    type.field("_drinkLiquidSpeed", &Character::_drinkLiquidSpeed).nonNegative();
    type.field("_injury", &Character::_injury);
}

Character::Character() : _draggable(makeOwned<Draggable>()), _interactionZone(makeOwned<InteractionZone>()) {}
Character::~Character() = default;

Owned<InteractableObjectBaseInit> Character::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<CharacterInit>(*this, args);
}

// Contacts

std::uint32_t CharacterPartTrigger::hash() const {
    // Folds the 64-bit serial into 32 bits by mixing its upper half into the lower, so serials
    // that differ only in the upper half still differ: 0x100000005 gives 5 ^ 1 = 4.
    const auto h = [](std::uint64_t serial) { return static_cast<std::uint32_t>(serial ^ (serial >> 32)); };
    const std::uint32_t characterObject = h(object1.init.serial());
    const std::uint32_t characterForwarder = h(object1.forwarder.serial());
    const std::uint32_t otherObject = h(object2.init.serial());
    const std::uint32_t otherForwarder = h(object2.forwarder.serial());
    // The side whose object hashes lower comes first, so that the hash is the same from either side; on a tie
    // the character's side goes second.
    const bool otherFirst = otherObject <= characterObject;
    const std::uint32_t firstObject = otherFirst ? otherObject : characterObject;
    const std::uint32_t firstForwarder = otherFirst ? otherForwarder : characterForwarder;
    const std::uint32_t secondObject = otherFirst ? characterObject : otherObject;
    const std::uint32_t secondForwarder = otherFirst ? characterForwarder : otherForwarder;
    std::uint32_t hash = static_cast<std::uint32_t>(type);
    // The multiplication makes the order of the parts count, which is why they are ordered
    // beforehand. From a start of 1, parts 2 and 3 give 399 and then 158400, while 3 and 2 give
    // 398 and then 158004. Overflow simply wraps, as the arithmetic is unsigned.
    for (const std::uint32_t part : {firstObject, firstForwarder, secondObject, secondForwarder}) {
        hash = (hash * 397u) ^ part;
    }
    return hash;
}

bool CharacterPartTrigger::sameAs(const CharacterPartTrigger& other) const {
    return type == other.type && object1 == other.object1 && object2 == other.object2;
}

std::string CharacterPartTrigger::ToString() const {
    return format("Trigger[triggeredOn={}, triggeredWith={} type={}]", object1.ToString(), object2.ToString(),
                  enumName(type));
}

// Building

CharacterInit::CharacterInit(Character& backing, const Args& args)
    : InteractableObjectBaseInit(args),
      _backing(backing),
      _handHeldDictionary(HandHeldDictionary{{{true, HandHeldType::HandHeld}, None},
                                             {{false, HandHeldType::HandHeld}, None},
                                             {{true, HandHeldType::Glove}, None},
                                             {{false, HandHeldType::Glove}, None}}) {
    Skeleton& rig = backing._skeleton;
    // Bones are needed before the rig is dressed further down, so they are found first when the
    // data did not name them.
    if (rig.needsBones()) {
        rig.AutoAssignBones();
    }
    // The order matters if one forwarder serves two regions: regionOf returns the first match, so
    // the earlier registration wins.
    registerRegion(backing._leftHand._forwarder, TouchType::LeftHand);
    registerRegion(backing._rightHand._forwarder, TouchType::RightHand);
    registerRegion(backing._head, TouchType::Head);
    registerRegion(backing._wholeCharacter, TouchType::WholeCharacter);
    registerRegion(backing._body, TouchType::Torso);
    // Several forwarders may count as feet. Zone data without a forwarder of its own adds no
    // region.
    for (const auto& data : backing._zoneData) {
        if (data && data->specificTriggerForwarder()) {
            registerRegion(data->specificTriggerForwarder(), TouchType::Foot);
        }
    }
    if (backing._specificSnapperTriggerForwarder) {
        registerRegion(backing._specificSnapperTriggerForwarder, TouchType::Pelvis);
    }

    _animationController = makeOwned<AnimationStateControllerInit>(*this, backing._animationController);
    // The snap types are moved out of the backing object, so from here on the snapper holds them
    // and the backing's list must not be read again.
    _snapper = makeOwned<Snapper>(*this, std::move(backing._snapTypes), *backing._draggingTransform,
                                  backing._specificSnapperTriggerForwarder);
    _snapper->initializeFor(*this);
    backing._draggable->initializeFor(*this);
    backing._interactionZone->initializeFor(*this);
    _zoneEntering = makeOwned<ZoneEntering>(backing._zoneData);
    _zoneEntering->initializeFor(*this);

    // Nothing worn shows the undergarments.
    rig.ApplyClothing(ALL_CLOTHING_SLOTS, backing._defaultUndergarments, false);
    // The head gets a way to fetch the clothing sound, not the sound itself, so the track is made
    // on first use. The handle is checked at each call, and a head that asks after the character
    // is gone gets null.
    backing._characterHead->Init(*this, [self = Handle(this)] { return self ? self->applyClothingTrack() : nullptr; });

    // The football animation plays for as long as the character stands in the football zone. It
    // needs both an animation name and a zone type; with either left out, zone changes have no
    // effect here.
    _zoneEntering->zoneCondition().Subscribe(sceneObjectTracker(), [this](const ZoneCondition& zones) {
        const std::string& animation = _backing->_footballZoneAnimation;
        if (animation.empty() || !_backing->_footballZoneType) {
            return;
        }
        _animationController->SetAnimationPlayed(animation, zones.currentZones->contains(_backing->_footballZoneType));
    });

    // Well until a tumble.
    sceneObjectTracker().Track(_cureTracker);
    if (backing._injury && backing._injury->_signs) {
        backing._injury->_signs->setActive(false);
    }

    // Runs at the end of this constructor and not in the base's, because a virtual call made while
    // the base is being built would not reach the overrides of this class.
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
    TriggerRoles& roles = triggerForwardersToChange();
    AddToTriggerForwarderStatic(Role::HandHeldReceiver, roles, backing._leftHand._forwarder);
    AddToTriggerForwarderStatic(Role::HandHeldReceiver, roles, backing._rightHand._forwarder);
    // Roles are flags and can be joined on one forwarder. They are separate from the touch types
    // registered above, which choose the resolver for a contact.
    AddToTriggerForwarderStatic(Role::SnapperHolder | Role::Eating | Role::LiquidContainer, roles, backing._head);
    AddToTriggerForwarderStatic(Role::ClothingReceiver | Role::Click | Role::Drag, roles, backing._wholeCharacter);
    AddToTriggerForwarderStatic(Role::InteractionZone, roles, backing._body);
    AssignZoneEnteringTriggerForwarderTypes(roles, *_zoneEntering);
}

CharacterInit::~CharacterInit() = default;

// A missing forwarder, such as that of a hand the character does not have, is skipped, so callers
// can pass optional parts as they are. The subscription is tied to the tracker of the forwarder's
// parent object.
void CharacterInit::registerRegion(const Handle<TriggerForwarder>& forwarder, TouchType type) {
    if (!forwarder) {
        return;
    }
    _regions.emplace_back(forwarder, type);
    const ITracker& tracker = sceneObjectTracker();
    forwarder->GetTriggerObservableAndInitReInitParentIfNeeded(*this, false, tracker)
        .Subscribe(forwarder->GetParentObjectTracker(tracker),
                   [this, type, forwarder](const TriggerEventData& event) { report(type, forwarder, event); });
}

void CharacterInit::report(TouchType type, const Handle<TriggerForwarder>& forwarder, const TriggerEventData& event) {
    const auto consumer = initParameters().triggerConsumer;
    // Contacts between the character's own parts, such as a hand passing over the head, are
    // dropped here and never reach the consumer.
    if (!consumer || event.otherObject == this) {
        return;
    }
    // Enter and leave of the same contact are built from the same type, objects and forwarders, so
    // both carry the same hash and differ only in the flag passed beside them.
    consumer->TriggerEvent(
        std::make_shared<CharacterPartTrigger>(type, Handle<InteractableObjectBaseInit>(*this), forwarder,
                                               TriggerObject{event.otherObject, event.otherForwarder}),
        event.triggerEnter);
}

// Gives None for a null forwarder and for one that was not registered as a region, which
// ResolveInteractions relies on to tell body parts from other colliders.
Option<CharacterTouchType> CharacterInit::regionOf(const Handle<TriggerForwarder>& forwarder) const {
    for (const auto& [region, type] : _regions) {
        if (region == forwarder) {
            return Some(type);
        }
    }
    return None;
}

AudioTrack CharacterInit::applyClothingTrack() {
    // The option is filled even when no sound is set, with an empty track, so the choice is made
    // once and later calls return the stored track.
    if (!_applyClothingTrack) {
        _applyClothingTrack =
            Some(_backing->_applyClothesSound ? audio().CreateAudio(transform(), *_backing->_applyClothesSound)
                                              : AudioTrack());
    }
    return *_applyClothingTrack;
}

Draggable& CharacterInit::draggable() const {
    return *_backing->_draggable;
}

IDraggable& CharacterInit::forwardedDraggable() const {
    return *_backing->_draggable;
}

ParticlesPoolInit& CharacterInit::particlePool() const {
    return *initParameters().particlesPool;
}

bool CharacterInit::isInGravityChamber() const {
    // A character that is in no special place has None here, which counts as not being in a
    // chamber.
    const Option<ItemPositionRuntime>& place = maybeSpecialLocationRx().value();
    return place && place->AsGravityChamberId().isSome();
}

// Post-load

void CharacterInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Kept because ResolveInteractions answers None until it is set; contacts that arrive before
    // loading is done therefore do nothing.
    _commonArgs = commonArgs;
    applySavedClothes();
    _backing->_draggable->PostLoadInit(commonArgs);
    _snapper->PostLoadInit(commonArgs);
    _zoneEntering->PostLoadInit(InteractableObjectBaseInit::getTransform(), commonArgs);
    _backing->_interactionZone->PostLoadInit(commonArgs);
    // Floating counts as being dragged: a character let go inside a gravity chamber still gives
    // true and keeps the dragged animation, and gives false only once it is both released and out
    // of the chamber.
    const auto draggedOrFloating = [](const DraggedCondition& dragged, const Option<ItemPositionRuntime>& place) {
        return dragged.isDragged || (place && place->AsGravityChamberId().isSome());
    };
    Zip(draggedCondition(), maybeSpecialLocationRx().AsVal(), draggedOrFloating)
        .Subscribe(sceneObjectTracker(), [this](bool isDragged) { OnCharacterDragged(isDragged); });
    head().PostLoadInit(commonArgs);
    InteractableObjectBaseInit::PostLoad(commonArgs);
    // Reading the flag also clears it, so the restored illness is applied once. It comes last,
    // when the head and the base class have been loaded.
    if (std::exchange(_restoredHurt, false)) {
        FallIll(true);
    }
}

// Called with true and with false, and turns the character upright over a quarter of a second in
// both cases. In a gravity chamber only the animation changes, and the tilt is left alone.
void CharacterInit::OnCharacterDragged(bool isDragged) {
    _animationController->SetIsDragged(isDragged);
    if (isInGravityChamber()) {
        return;
    }
    Transform& upright = *_backing->_draggingTransform;
    const MovableAbstraction& movable = InteractableObjectBaseInit::getTransform();
    // The link ties the tween to the character's scene object, so it does not outlive the
    // transform it turns.
    tweenLocalRotation(upright, {0, 0, 0}, UPRIGHT_SECONDS).linkTo(movable.sceneObject());
}

bool CharacterInit::TryToPickUp(const PickUp& pickUp) {
    // The bones can be somewhere else than the object that carries them, so the object is first
    // moved to the root bone in x and y. Without this the pick-up would start from the old place.
    if (const Handle<Transform>& root = skeleton().rootBone()) {
        InteractableObjectBaseInit::getTransform().SetPosition2D(XY(root->position()));
    }
    // The caller's request is copied and three of its settings are replaced whatever they were: a
    // request for a silent pick-up still plays the sound, and clicks are not blocked.
    PickUp always = pickUp;
    always.emitPickUpEvent = true;
    always.playPickUpSound = true;
    always.shouldBlockClickable = false;
    return draggable().TryToPickUp(always);
}

// This is the inner transform that is turned upright, not the movable one that the base's
// getTransform returns. Positions are set on the movable one, so the two must not be swapped.
Transform& CharacterInit::GetTransform() const {
    return *_backing->_draggingTransform;
}

std::string CharacterInit::GetObjectName() const {
    // With a template address the name is its file name without folder and last extension:
    // "People/Character_Cook.prefab" gives "Character_Cook". The prefix is kept on this path.
    if (const Option<TemplateAddress> address = maybeTemplateAddress()) {
        const std::string& path = address->v;
        const std::size_t slash = path.find_last_of('/');
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        if (const std::size_t dot = file.find_last_of('.'); dot != std::string::npos) {
            file.resize(dot);
        }
        return file;
    }
    std::string name = InteractableObjectBaseInit::getTransform().name();
    // Without an address the scene name is used: "  Character_Cook" loses its leading blanks and
    // then the prefix, and gives "Cook". A name of blanks only becomes empty, since the search
    // finds nothing and the erase then takes everything.
    name.erase(0, name.find_first_not_of(" \t\r\n"));
    if (name.starts_with("Character_")) {
        name.erase(0, std::string_view("Character_").size());
    }
    return name;
}

// Touch

Option<ResolvedInteractions> CharacterInit::ResolveInteractions(const ITrigger& trigger,
                                                                const InteractionQuery& query) {
    if (!_commonArgs || _commonArgs->roomEditorIsOpen()) {
        return None;
    }
    // Either side may have reported the contact; the part is the one that the character touches with.
    Option<TouchType> type;
    Handle<TriggerForwarder> touched = query.triggerEvaluation.secondaryObject.forwarder;
    if (const auto* own = dynamic_cast<const CharacterPartTrigger*>(&trigger)) {
        // The character can be on either side of a contact between two characters. As the first
        // object it made the report and the stored type is its own. As the second, the stored type
        // names the other one's part: if their left hand touches this head, the type says
        // LeftHand, so the head has to be looked up from the forwarder.
        touched = own->object1.init == this ? own->object1.forwarder : own->object2.forwarder;
        type = own->object1.init == this ? Some(own->type) : regionOf(touched);
    } else {
        type = regionOf(touched);
    }
    if (!type) {
        // A collider of its own that is no part of the body, such as the one that trash cans look for, does nothing.
        if (!touched || touched->parentObject() != this) {
            Log::Error("Could not cast init to Character.Trigger. This should not happen.");
        }
        return None;
    }
    switch (*type) {
    // The flag passed on is true for the left hand and false for the right, the same meaning as
    // the first half of the hand-held dictionary's key.
    case TouchType::LeftHand:
        return ResolveHandHold(query, TouchType::LeftHand, true);
    case TouchType::RightHand:
        return ResolveHandHold(query, TouchType::RightHand, false);
    case TouchType::Head:
        return ResolveHead(query);
    case TouchType::WholeCharacter:
        return ResolveWholeCharacter(query);
    // These regions report contacts but resolve to nothing here. Their forwarders are also held by
    // the snapper and by the zone entering helper.
    case TouchType::Pelvis:
    case TouchType::Foot:
        return None;
    case TouchType::Torso:
        return ResolveBody(query);
    }
    // Reached only by a value outside the cases above, so a new touch type without a case fails
    // loudly.
    throw UnmatchedCase(*type);
}

Option<ResolvedInteractions> CharacterInit::ResolveBody(const InteractionQuery& query) {
    return TryResolveZoneInteractionUsingMainProperties(query);
}

Option<TouchResult> CharacterInit::GetTouchResult(const TouchQuery& touch) {
    return InteractableObjectBaseInit::GetTouchResult(touch, false, false);
}

// Only the body can act as a zone and, in hasHolderFor, only the head as a holder. The forwarder
// is compared by identity first, so for other parts the reaction is not worked out at all.
bool CharacterInit::hasZoneFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const {
    return &forwarder == _backing->_body.get() && zoneReacts(*this, forwarder, dragged);
}

bool CharacterInit::hasHolderFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const {
    return &forwarder == _backing->_head.get() && holderReacts(head(), forwarder, dragged, _backing->_head);
}

// As a snapper

Transform& CharacterInit::GetSnappingTransform() const {
    return _snapper->GetSnappingTransform();
}
Transform& CharacterInit::GetSittingTransform() const {
    // The seat is the snapper's own forwarder if it has one; otherwise the character sits by its
    // general snapping point.
    const Handle<TriggerForwarder> seat = GetMainSpecificTriggerForwarder();
    return seat ? seat->transform() : GetSnappingTransform();
}
Handle<TriggerForwarder> CharacterInit::GetMainSpecificTriggerForwarder() const {
    return _snapper->GetMainSpecificTriggerForwarder();
}
void CharacterInit::SetSpecificTriggerForwarder(Handle<TriggerForwarder> forwarder) {
    _snapper->SetSpecificTriggerForwarder(forwarder);
}
const SnapperTypeTables& CharacterInit::snapTypeTables() const {
    return _snapper->snapTypeTables();
}
void CharacterInit::AddSnapType(ISnapperSnapType& type) {
    _snapper->AddSnapType(type);
}
void CharacterInit::RemoveSnapType(const ISnapperSnapType& type) {
    _snapper->RemoveSnapType(type);
}
bool CharacterInit::IsSnapperInteractable(Handle<SnapType> snapType) const {
    return _snapper->IsSnapperInteractable(snapType);
}
void CharacterInit::SetSnapperBlockedState(const std::string& key, bool blocked, Handle<SnapType> snapType) {
    _snapper->SetSnapperBlockedState(key, blocked, snapType);
}
RxVal<Option<SnapperData>> CharacterInit::snapData() const {
    return _snapper->snapData();
}
RxVal<SnappedToSomethingCondition> CharacterInit::snapToSomethingCondition() const {
    return _snapper->snapToSomethingCondition();
}
RxVal<Handle<InteractableObjectBaseInit>> CharacterInit::maybeLastItemInASnapperOrObjectGroupChainInit() {
    return _snapper->maybeLastItemInASnapperOrObjectGroupChainInit();
}
void CharacterInit::ResnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) {
    _snapper->ResnapTo_FromHolderOnly(data, proof, isImmediately);
}

void CharacterInit::SnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) {
    // Remembered so that TryUnsnap can undo what this holder does to the hands and the animation.
    _maybeCurrentSnapTypePair = data.resolvedPair;
    if (const Option<CharacterSnapPair> pair = data.resolvedPair.asCharacter()) {
        // On a mismatch the hand, face and animation effects are left out, but the snap at the end
        // still goes ahead.
        if (data.snapperObject != this) {
            Log::Error("Unexpected error: snapped object is not the same!");
        } else {
            const CharacterHolderType& holder = pair->holderType;
            // The expression is skipped on an immediate snap, while the hands and the animation
            // are handled either way.
            if (const Option<ExpressionType> expression = holder.maybeSnapExpression(); expression && !isImmediately) {
                head().Emote(*expression, CharacterEmotionsLoop::NoLoop, 0.03f);
            }
            // A holder that needs a hand makes the character drop what it holds there and marks
            // the hand as disabled. A hand already marked is passed over, so snapping again does
            // not drop a second time. Gloves stay on, as only the HandHeld slot is emptied.
            if (holder.leftHandBusy() && !_isLeftHandDisabledBySnapperHolder) {
                TryDropItemWithFall(true, HandHeldType::HandHeld);
                _isLeftHandDisabledBySnapperHolder = true;
            }
            if (holder.rightHandBusy() && !_isRightHandDisabledBySnapperHolder) {
                TryDropItemWithFall(false, HandHeldType::HandHeld);
                _isRightHandDisabledBySnapperHolder = true;
            }
            if (const Option<std::string> animation = holder.specialAnimation()) {
                for (const bool left : {true, false}) {
                    // Each hand is looked up anew, so the second pass sees what the first one
                    // left. An item is dropped if even one of its holding animations starts with
                    // "ForcedAnimations"; it would otherwise compete with the holder's special
                    // animation. Other items stay in the hand.
                    const Option<HandHeldData> item = TryGetHandHeldData(left, HandHeldType::HandHeld);
                    const bool forced =
                        item && item->handAnimationData &&
                        std::ranges::any_of(item->handAnimationData->holdingAnimations, [](const std::string& name) {
                            return name.starts_with("ForcedAnimations");
                        });
                    if (forced) {
                        TryDropItemWithFall(left, HandHeldType::HandHeld);
                    }
                }
                _animationController->PlayAnimation(*animation);
            }
        }
    } else if (!data.resolvedPair.asDefault()) {
        // Default pairs need none of the character effects and go straight to the snap. A pair of
        // neither kind throws before the snapper is touched.
        throw UnmatchedCase(data.resolvedPair.ToString());
    }
    // The snap itself comes last, after the hands are free and the animation has been started.
    _snapper->SnapTo_FromHolderOnly(data, proof, isImmediately);
}

void CharacterInit::TryUnsnap(bool isImmediately) {
    // Taking the pair also clears it, so a second call undoes nothing twice, though it still
    // reaches the snapper.
    if (const Option<IResolvedSnapTypePair> pair = std::exchange(_maybeCurrentSnapTypePair, None)) {
        if (const Option<CharacterSnapPair> character = pair->asCharacter()) {
            const CharacterHolderType& holder = character->holderType;
            // Only the hands that this holder kept busy are freed. What they dropped is not given
            // back.
            if (holder.leftHandBusy()) {
                _isLeftHandDisabledBySnapperHolder = false;
            }
            if (holder.rightHandBusy()) {
                _isRightHandDisabledBySnapperHolder = false;
            }
            if (const Option<std::string> animation = holder.specialAnimation()) {
                _animationController->StopAnimation(*animation);
            }
        }
    }
    _snapper->TryUnsnap(isImmediately);
}

// As a zone

const ZoneTypeTable& CharacterInit::GetTypes() const {
    return _backing->_interactionZone->GetTypes();
}
void CharacterInit::AddType(const ZoneEntry& entry) {
    _backing->_interactionZone->AddType(entry);
}
void CharacterInit::RemoveType(const ZoneEntry& entry) {
    _backing->_interactionZone->RemoveType(entry);
}
// Here the character is the zone and the data belongs to the one entering. The overload further
// down, which takes a type table, is for the character entering the zone of another object.
bool CharacterInit::CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                                        const ZoneEnteringData& data) const {
    return _backing->_interactionZone->CanInteractWithZone(forwarder, isMainForwarder, data);
}
void CharacterInit::OnStayInteractionZone(Handle<InteractableObjectBaseInit> init, Handle<TriggerForwarder> zone) {
    _backing->_interactionZone->OnStayInteractionZone(init, zone);
}
Handle<TriggerForwarder> CharacterInit::specificTriggerForwarder() const {
    return _backing->_interactionZone->specificTriggerForwarder();
}
bool CharacterInit::canReverseInteract() const {
    return _backing->_interactionZone->canReverseInteract();
}
RxVal<ObjectsInZone> CharacterInit::activeDraggables() const {
    return _backing->_interactionZone->activeDraggables();
}

void CharacterInit::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> init, Handle<TriggerForwarder> zone) {
    _backing->_interactionZone->OnEnterInteractionZone(init, zone);
    // The loop starts for whatever enters, and itself decides in each round whether there is foam.
    startFoam(init);
}

void CharacterInit::OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> init, Handle<TriggerForwarder> zone) {
    _backing->_interactionZone->OnLeaveInteractionZone(init, zone);
    stopFoam(init);
}

void CharacterInit::startFoam(Handle<InteractableObjectBaseInit> init) {
    // One loop per object: a second enter without a leave, for instance through another of its
    // colliders, changes nothing.
    if (!init || _foam.contains(init)) {
        return;
    }
    // The loop ends with either object, and with the location.
    const CancellationSource source =
        CancellationSource::linkedTo({init->sceneObject().lifetime(), sceneObject().lifetime()});
    // The entry is stored before the loop starts, because the loop's cleanup looks for it.
    _foam.emplace(init, source);
    foam(init, source.token()).forget();
}

void CharacterInit::stopFoam(const Handle<InteractableObjectBaseInit>& init) {
    if (const auto found = _foam.find(init); found != _foam.end()) {
        // The source is copied and its entry erased before cancelling. Cancelling can run the
        // loop's cleanup, which searches and erases in the same map, and the iterator would no
        // longer be good to use after that.
        const CancellationSource source = found->second;
        _foam.erase(found);
        source.cancel();
    }
}

Task<> CharacterInit::foam(Handle<InteractableObjectBaseInit> init, CancellationToken token) {
    const Finally forget([self = Handle(this), init, token] {
        // An object destroyed inside the zone never leaves it: its entry goes with its loop.
        if (self && token.isCancelled()) {
            // The entry is erased only if its own source is cancelled. An object that left and
            // came straight back has a new entry under the same key, which the ending old loop
            // must leave in place.
            if (const auto found = self->_foam.find(init); found != self->_foam.end() && found->second.isCancelled()) {
                self->_foam.erase(found);
            }
        }
    });
    while (!token.isCancelled()) {
        if (!init || init->wasDestroyed()) {
            co_return;
        }
        // Zone types and position are read again in each round, so an object that changes or moves
        // starts or stops foaming within a quarter of a second.
        const Handle<IZoneEntering> entering = init->GetProperty<IZoneEntering>();
        const bool foams =
            entering && _backing->_foamZoneType &&
            std::ranges::find(entering->GetZoneTypes(), _backing->_foamZoneType) != entering->GetZoneTypes().end();
        const Vector2 at = init->position2D();
        const Handle<Collider> body = _backing->_body ? _backing->_body->cachedCollider() : nullptr;
        // The object's centre point has to lie within the body's collider; overlapping at the edge
        // is enough to enter the zone but not to foam.
        if (foams && body && body->contains(at)) {
            const Option<ObjectInFront>& inFront = skeleton().objectInFront();
            // Foam hangs on whatever the character has in front of it, and on the stomach's
            // holding point when there is nothing there.
            Transform& parent =
                inFront && inFront->transform() ? *inFront->transform() : *_backing->_stomachHoldingTransform;
            // Not awaited, so that puffs overlap and the loop keeps its own pace.
            particlePool().PlayParticleAtTransform(parent, at, ParticleType::FoamParticle, FOAM_SECONDS).forget();
        }
        co_await delay(FOAM_PERIOD_SECONDS, token);
    }
}

// In the zones of others

void CharacterInit::AddZoneData(ZoneEnteringData& data) {
    _zoneEntering->AddZoneData(data);
}
void CharacterInit::EnterZone(ZoneEnteringData& data, Handle<InteractableObjectBaseInit> zone) {
    _zoneEntering->EnterZone(data, zone);
}
void CharacterInit::LeaveZone(ZoneEnteringData& data, Handle<InteractableObjectBaseInit> zone) {
    _zoneEntering->LeaveZone(data, zone);
}
Handle<ZoneEnteringData> CharacterInit::CanInteractWithZone(const ZoneTypeTable& types,
                                                            Handle<TriggerForwarder> forwarder,
                                                            bool isMainForwarder) const {
    return _zoneEntering->CanInteractWithZone(types, forwarder, isMainForwarder);
}
const std::vector<Handle<ZoneTypeObject>>& CharacterInit::GetZoneTypes() const {
    return _zoneEntering->GetZoneTypes();
}

// As a group

SizeRestriction* CharacterInit::sizeRestriction() {
    return _backing->_handHeldSizeRestriction ? &*_backing->_handHeldSizeRestriction : nullptr;
}

// Lays out the character and what it wears and holds from back to front, towards smaller z. It
// starts at zSoFar and returns the z it reached, from which the next object can go on.
float CharacterInit::SortItself(int recursionDepth, float zSoFar) {
    // One such piece among the applied clothes is enough to change the order.
    const bool pantsOnTopOfShoes = std::ranges::any_of(_appliedClothes.value(), &ClothingPiece::pantsOnTopOfShoes);
    // A member list is reused and cleared on each call, so that frequent sorting does not allocate
    // it anew.
    std::vector<Skeleton::Sortable>& list = _sortables;
    list.clear();
    const HandHeldDictionary& hands = _handHeldDictionary.value();
    // A missing key would throw, so the dictionary has to keep the four keys the constructor
    // enters, with None for an empty slot.
    const auto in = [&](bool left, HandHeldType type) { return hands.at({left, type}); };
    skeleton().GetLayerOrder(pantsOnTopOfShoes, head().maybeGlasses(), head().maybeHat(), head().maybeEarphones(),
                             head().maybeMask(), in(true, HandHeldType::Glove), in(false, HandHeldType::Glove),
                             in(true, HandHeldType::HandHeld), in(false, HandHeldType::HandHeld), list);
    const SortingData& footprint = currentSortingData();
    const MovableAbstraction& movable = InteractableObjectBaseInit::getTransform();
    // Puts the back of the footprint at zSoFar. With zSoFar 10, depth 1 and a centre offset of 0.2
    // the character goes to 9.3, its centre lies at 9.5, and the footprint reaches from 10 to 9.
    movable.SetPositionZ(zSoFar - footprint.localCollisionCenterOffset().z - footprint.depth() / 2);
    float cur = zSoFar - footprint.depth() - SortingHelpers::DEPTH_PADDING;
    float shift = 0;
    // The list is the character's own, and a group below may sort this character again.
    const std::vector<Skeleton::Sortable> entries = list;
    for (const Skeleton::Sortable& entry : entries) {
        // An empty slot moves neither the running z nor the pending shift.
        if (!entry.maybeTransform) {
            continue;
        }
        float z = cur - entry.bottomOffset;
        // An entry that shifts forward opens a new layer, set ahead by the depth of the one
        // before; the others share the current layer and can only deepen it. Leaving padding
        // aside, from z 9 an opening entry of depth 0.1 and a sharing one of 0.3 both sit at 9,
        // and the next opening one at 8.7.
        if (entry.shiftForward) {
            z -= shift;
            shift = entry.depth + Skeleton::DEPTH_PADDING;
        } else {
            shift = std::max(shift, entry.depth);
        }
        const Vector3 position = entry.maybeTransform->position();
        entry.maybeTransform->setPosition({position.x, position.y, z});
        cur = z + entry.bottomOffset;
        // A worn or held object that is a group sorts its own contents from here, and the layers
        // that follow go on from the z it returns.
        if (entry.maybeObjectGroup) {
            cur = entry.maybeObjectGroup->SortItself(recursionDepth + 1, cur);
        }
    }
    // Has to follow the loop, which gives the hat's front the z that is read here.
    bringWornHatForward();
    return cur;
}

void CharacterInit::bringWornHatForward() {
    // Only the two parts of a worn hat are placed among the head's pictures, its front before the face and the hair,
    // and the hat itself, where a finger finds it, stayed back at the head's own depth, behind the hair and level with
    // the head, where a finger on the hat's front took the wearer. It comes forward to its front, and its parts stay
    // where they were placed.
    const Option<SnappedState>& hat = head().maybeHat();
    const Handle<InteractableObjectBaseInit> worn = hat ? hat->holderData.snapperObject : nullptr;
    const auto* headgear = worn ? dynamic_cast<const HeadgearInit*>(worn.get()) : nullptr;
    const auto* kind = headgear ? dynamic_cast<const Headgear::Hat*>(&headgear->headgearType()) : nullptr;
    // Nothing is moved for a bare head, for headgear of another kind, or for a hat without a front
    // part. The back part is optional.
    if (!kind || !kind->frontOfHat()) {
        return;
    }
    // The parts' positions are noted first because they move along with the hat. With the hat at
    // 5, its front at 4.2 and its back at 5.1, moving the hat to 4.2 would take them to 3.4 and
    // 4.3; the last loop puts them back at 4.2 and 5.1.
    std::vector<std::pair<Handle<Transform>, Vector3>> parts;
    for (const Handle<Transform>& part : {kind->frontOfHat(), kind->maybeBackOfHat()}) {
        if (part) {
            parts.emplace_back(part, part->position());
        }
    }
    Transform& own = worn->transform();
    const Vector3 position = own.position();
    own.setPosition({position.x, position.y, kind->frontOfHat()->position().z});
    for (const auto& [part, placed] : parts) {
        part->setPosition(placed);
    }
}

void CharacterInit::sortInPlace() {
    SortItself(0, getInitialZSoFarForSortingUnconventionally());
}

void CharacterInit::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    // Members are gathered before the first visit, because an action may take an item off or drop
    // it and so change the slots and the dictionary being read.
    std::vector<Handle<InteractableObjectBaseInit>> members;
    for (const Option<SnappedState>* slot :
         {&head().maybeGlasses(), &head().maybeHat(), &head().maybeEarphones(), &head().maybeMask()}) {
        if (*slot && (*slot)->holderData.snapperObject) {
            members.push_back((*slot)->holderData.snapperObject);
        }
    }
    for (const auto& [key, data] : _handHeldDictionary.value()) {
        // An item in both hands is visited once.
        if (data && data->interactableObject && std::ranges::find(members, data->interactableObject) == members.end()) {
            members.push_back(data->interactableObject);
        }
    }
    for (const auto& member : members) {
        // Tested again because the action on an earlier member may have destroyed this one.
        if (member) {
            // Visits the member and what is snapped to it in turn. The character itself is not
            // visited here.
            RunActionOnThisAndAllSnappedObjectsRecursive(*member, actionOnVisit, recursionDepth);
        }
    }
}

} // namespace dv::game
