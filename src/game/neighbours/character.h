#pragma once

#include "core/types/type_fwd.h"
// A neighbour: a figure of layered sprites on a skeleton of transforms, with a head that makes faces and wears
// headgear, two hands that hold things, and clothes.

#include "core/reactive/rx_ref.h"
#include "game/dragging/drag_traits.h"
#include "game/dragging/forwarding_draggable.h"
#include "game/dragging/hand_held_interface.h"
#include "game/health/limb_cures.h"
#include "game/neighbours/character_head.h"
#include "game/neighbours/headgear.h"
#include "game/neighbours/rig_animator.h"
#include "game/objects/forwarders.h"
#include "game/objects/property.h"
#include "game/objects/removal_kind.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "game/touch/interaction_resolution.h"
#include "game/touch/weighable.h"
#include "game/zones/interaction_zone.h"
#include "game/zones/zone_entering.h"

namespace dv::game {

class CharacterInit;
class Draggable;
class Snapper;
class ParticlesPoolInit;
class IDrinkable;
class LiquidContainerType;

/// The parts of the body that a dragged thing can touch.
enum class CharacterTouchType {
    LeftHand = 0,
    RightHand = 1,
    Head = 2,
    WholeCharacter = 3,
    Pelvis = 4,
    Foot = 5,
    Torso = 6
};

/// How a neighbour hurts an arm or a leg in a tumble, and what makes it better, as a hospital would tell.
struct NeighbourInjury {
    static void describe(TypeBuilder<NeighbourInjury>& type);

    /// The limb that hurts.
    DiseaseSymptoms::DiseaseType _disease = DiseaseSymptoms::DiseaseType::BrokenLeftArm;
    /// A curing glove or clothing that heals the arm, a crutch or clothing that heals the leg.
    Owned<IDiseaseCureSettings> _cure;
    /// Shown while it hurts, such as a cast.
    Handle<SceneObject> _signs;
    /// A fall at least this long hurts.
    float _fallDistance = 3;
};

class Character final : public InteractableObjectBase {
public:
    class SaveData;
    using Init = CharacterInit;
    using TouchType = CharacterTouchType;
    using HandHeldData = NeighbourHandHeldData;

    struct CharacterHand {
        static void describe(TypeBuilder<CharacterHand>& type);
        Handle<TriggerForwarder> _forwarder;
        /// What it holds alone hangs here.
        Handle<Transform> _snapParent;
    };

    static void describe(TypeBuilder<Character>& type);
    Character();
    ~Character() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class CharacterInit;

    Handle<Transform> _draggingTransform;
    Owned<Draggable> _draggable;
    Handle<TriggerForwarder> _specificSnapperTriggerForwarder;
    std::vector<Owned<ISnapperSnapType>> _snapTypes;
    Owned<CharacterHead> _characterHead;
    CharacterHand _leftHand;
    CharacterHand _rightHand;
    Handle<TriggerForwarder> _head;
    Handle<TriggerForwarder> _wholeCharacter;
    Handle<TriggerForwarder> _body;
    std::vector<Owned<ZoneEnteringData>> _zoneData;
    Owned<InteractionZone> _interactionZone;
    Handle<ClothingLibraryAsset> _defaultUndergarments;
    std::vector<TemplateAddress> _defaultClothes;
    AnimationStateController _animationController;
    Handle<AudioContainer> _applyClothesSound;
    std::uint32_t _weight = 0;
    Handle<Transform> _stomachHoldingTransform;
    Option<SizeRestriction> _handHeldSizeRestriction;
    Skeleton _skeleton;
    Handle<LiquidContainerType> _selfContainerType;
    std::string _footballZoneAnimation;
    bool _isPregnant = false;
    Handle<ZoneTypeObject> _foamZoneType;
    Handle<ZoneTypeObject> _footballZoneType;
    float _drinkLiquidSpeed = 0.25f;
    Option<NeighbourInjury> _injury;
};

/// A contact between a part of a neighbour and another object.
class CharacterPartTrigger final : public ITrigger {
public:
    CharacterPartTrigger(CharacterTouchType type, Handle<InteractableObjectBaseInit> character,
                         Handle<TriggerForwarder> forwarderTriggered, TriggerObject other)
        : ITrigger({character, forwarderTriggered}, other), type(type) {}

    const CharacterTouchType type;

    /// The same from either side, in 32-bit wrapping arithmetic.
    std::uint32_t hash() const;
    bool sameAs(const CharacterPartTrigger& other) const;
    std::string ToString() const override;
};

class CharacterInit final : public InteractableObjectBaseInit,
                            public ForwardingDraggable,
                            public ICustomSnapper,
                            public IInteractionZone,
                            public IZoneEntering,
                            public IObjectGroup,
                            public IInteractionReceiver,
                            public ICharacterProperty,
                            public IHandOwner,
                            public IWeighable,
                            public ISpinsInGravityChamber,
                            public ILandingListener,
                            public IRemovalKind {
public:
    using TouchType = CharacterTouchType;
    using HandHeldData = NeighbourHandHeldData;
    /// By (left hand, kind of item).
    using HandHeldDictionary = std::map<std::pair<bool, HandHeldType>, Option<HandHeldData>>;

    /// How much larger a hand's collider grows while it reaches for an item.
    static constexpr float COLLIDER_INCREASE_MULTIPLIER = 1.5f;

    /// Whatever removes things, a character stays.
    RemovalKind removalKind() const override { return RemovalKind::Character; }

    CharacterInit(Character& backing, const Args& args);
    ~CharacterInit() override;

    // Life cycle and record (character_saving.cpp)

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const Character::SaveData& saveData, const RestoreArgs& args);
    std::string GetObjectName() const override;

    Character& character() const { return *_backing; }
    InteractableObjectBaseInit& GetInit() const override { return const_cast<CharacterInit&>(*this); }
    const MovableAbstraction& getTransform() const override { return InteractableObjectBaseInit::getTransform(); }
    CharacterHead& head() const { return *_backing->_characterHead; }
    Skeleton& skeleton() const { return _backing->_skeleton; }
    AnimationStateControllerInit& animationController() const { return *_animationController; }
    RxVal<std::vector<ClothingPiece>> appliedClothes() const { return _appliedClothes; }
    RxVal<HandHeldDictionary> handHeldDictionary() const { return _handHeldDictionary; }
    const Option<IResolvedSnapTypePair>& maybeCurrentSnapTypePair() const { return _maybeCurrentSnapTypePair; }
    Draggable& draggable() const;
    Snapper& snapper() const { return *_snapper; }
    ParticlesPoolInit& particlePool() const;
    float GetWeight() const override { return static_cast<float>(_backing->_weight); }
    /// Its limbs fly about, so it spins three times as fast as it is swung.
    float gravityChamberSpin() const override { return 3; }
    void SetDentistChairValue(float value) { _animationController->SetLayingInBedValue(value); }
    void OnCharacterDragged(bool isDragged);
    /// Lays out its pieces anew where it stands.
    void sortInPlace();

    // Touch

    Option<ResolvedInteractions> ResolveInteractions(const ITrigger& trigger, const InteractionQuery& query) override;
    using InteractableObjectBaseInit::GetTouchResult;
    Option<TouchResult> GetTouchResult(const TouchQuery& touch) override;
    bool hasZoneFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const override;
    bool hasHolderFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const override;
    Option<ResolvedInteractions> ResolveHead(const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveWholeCharacter(const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveBody(const InteractionQuery& query);

    // Hands (character_hands.cpp)

    Option<ResolvedInteractions> ResolveHandHold(const InteractionQuery& query, TouchType touchType, bool isLeftHand);
    bool CanHoldInHand(IHandHeld& handHeld, Handle<TriggerForwarder> triggerForwarder,
                       const ISizeRestrictionFitsCache& cache);
    /// False when the item has no way of being held in that hand, nor in both.
    bool HoldInHand(InteractableObjectBaseInit& interactableObject, IHandHeld& handHeld, bool isLeftHand,
                    bool isImmediately);
    void TryDropItem(IHandHeld& item);
    void TryDropItemWithFall(bool isLeftHand, HandHeldType type);
    Option<HandHeldData> TryGetHandHeldData(bool isLeftHand, HandHeldType type) const;
    void SetHandHeldData(bool isLeftHand, HandHeldType type, Option<HandHeldData> data);
    void PrepareHandleWithHand(bool isEnabled, bool isLeftHand);
    void DisableHandBySnapperHolder(bool isLeftHand, bool disable);
    bool IsHandDisabledBySnapperHolder(TouchType touchType) const;

    void TryDropItem_fromHandHeldOnly(IHandHeld& item, HoldingHandSpine_3 location, const HandDrop& drop) override;
    void holdAgain(IHandHeld& item, HoldingHandSpine_3 location, Handle<CharacterSnapType> snapType) override;

    // Head and figure (character_eating.cpp)

    void UpdateDrinking(const Handle<IDrinkable>& container, bool shouldDrink);
    void TryOpenMouthForEating();
    void CloseMouthForEating();
    /// False when nothing of it could be eaten.
    bool StartEating(InteractableObjectBaseInit& draggedFood);
    void AddClothing(ClothingInit& clothing);
    /// Wears the clothing of that template over what it wears. False when it is no clothing.
    bool ApplyClothingTemplate(const TemplateAddress& address);

    // As a draggable

    bool TryToPickUp(const PickUp& pickUp) override;
    Transform& GetTransform() const override;

    // As a snapper

    Transform& GetSnappingTransform() const override;
    /// A neighbour goes onto a holder by the whole figure, and sits by the part that touches seats, at the pelvis.
    Transform& GetSittingTransform() const override;
    Handle<TriggerForwarder> GetMainSpecificTriggerForwarder() const override;
    void SetSpecificTriggerForwarder(Handle<TriggerForwarder> forwarder) override;
    const SnapperTypeTables& snapTypeTables() const override;
    void AddSnapType(ISnapperSnapType& type) override;
    void RemoveSnapType(const ISnapperSnapType& type) override;
    bool IsSnapperInteractable(Handle<SnapType> snapTypeToInteractWith) const override;
    void SetSnapperBlockedState(const std::string& key, bool blocked, Handle<SnapType> snapTypeToBlock) override;
    RxVal<Option<SnapperData>> snapData() const override;
    RxVal<SnappedToSomethingCondition> snapToSomethingCondition() const override;
    RxVal<Handle<InteractableObjectBaseInit>> maybeLastItemInASnapperOrObjectGroupChainInit() override;
    void GetAllRelatedObjects(int, RelatedObjects&) override {}
    void SnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) override;
    void ResnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) override;
    void TryUnsnap(bool isImmediately = false) override;

    // As a zone

    const ZoneTypeTable& GetTypes() const override;
    void AddType(const ZoneEntry& entry) override;
    void RemoveType(const ZoneEntry& entry) override;
    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override;
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                               Handle<TriggerForwarder> zoneTrigger) override;
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    Handle<TriggerForwarder> specificTriggerForwarder() const override;
    bool canReverseInteract() const override;
    RxVal<ObjectsInZone> activeDraggables() const override;
    /// One foam loop for each object in the zone.
    std::size_t foamLoops() const { return _foam.size(); }

    // In the zones of others

    void AddZoneData(ZoneEnteringData& data) override;
    void EnterZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) override;
    void LeaveZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) override;
    Handle<ZoneEnteringData> CanInteractWithZone(const ZoneTypeTable& interactionZoneTypes,
                                                 Handle<TriggerForwarder> forwarder,
                                                 bool isMainForwarder) const override;
    const std::vector<Handle<ZoneTypeObject>>& GetZoneTypes() const override;
    ZoneEntering& zoneEntering() const { return *_zoneEntering; }

    // As a group

    Option<ObjectInFront> objectInFront() const override { return None; }
    SizeRestriction* sizeRestriction() override;
    float SortItself(int recursionDepth, float zSoFar) override;
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;

    // Hurt in a tumble (character_injury.cpp)

    /// A long enough fall hurts it, unless it hurts already.
    void Landed(Vector2 position, float fallDistance) override;
    /// Shows the signs and waits for what heals it. Not immediately, it also cries out.
    void FallIll(bool isImmediately);
    /// From a tumble, until it is healed.
    RxVal<bool> isHurt() const { return _isHurt; }

    // For tests and tools

    bool mouthIsOpenForEating() const { return _hasOpenMouthForStartingEating; }
    bool isDrinking() const { return _maybeStartedDrinking; }

protected:
    IDraggable& forwardedDraggable() const override;

private:
    /// Brings a worn hat, where a finger takes it, to the depth of its front part.
    void bringWornHatForward();
    void registerRegion(const Handle<TriggerForwarder>& forwarder, TouchType type);
    void report(TouchType type, const Handle<TriggerForwarder>& forwarder, const TriggerEventData& event);
    Option<TouchType> regionOf(const Handle<TriggerForwarder>& forwarder) const;
    AudioTrack applyClothingTrack();
    void applySavedClothes();
    void startFoam(Handle<InteractableObjectBaseInit> init);
    void stopFoam(const Handle<InteractableObjectBaseInit>& init);
    Task<> foam(Handle<InteractableObjectBaseInit> init, CancellationToken token);
    void dropFromHand(bool isLeftHand, HandHeldType type, const Option<HandHeldData>& other);
    void storeInHand(bool isLeftHand, const HandHeldData& data);
    bool isInGravityChamber() const;

    Handle<Character> _backing;
    RxRef<std::vector<ClothingPiece>> _appliedClothes;
    Owned<Snapper> _snapper;
    Owned<ZoneEntering> _zoneEntering;
    Owned<AnimationStateControllerInit> _animationController;
    CommonArgs _commonArgs;
    std::shared_ptr<const Character::SaveData> _restoredRecord;
    /// It was hurt when it was saved.
    bool _restoredHurt = false;
    Option<AudioTrack> _applyClothingTrack;
    /// Ordered by serial, so that the loops start and stop alike in every run.
    std::map<Handle<InteractableObjectBaseInit>, CancellationSource> _foam;
    bool _maybeStartedDrinking = false;
    bool _hasOpenMouthForStartingEating = false;
    RxRef<HandHeldDictionary> _handHeldDictionary;
    std::vector<Handle<IHandHeld>> _closeToLeftHand;
    std::vector<Handle<IHandHeld>> _closeToRightHand;
    bool _isLeftHandDisabledBySnapperHolder = false;
    bool _isRightHandDisabledBySnapperHolder = false;
    Option<IResolvedSnapTypePair> _maybeCurrentSnapTypePair;
    std::vector<std::pair<Handle<TriggerForwarder>, TouchType>> _regions;
    std::vector<Skeleton::Sortable> _sortables;
    RxRef<bool> _isHurt{false};
    /// Watches for the cure while it hurts.
    DisposableTracker _cureTracker;
    std::unique_ptr<DiseaseHospital> _disease;
    void heal();
    /// What the face shows between its one-off feelings, when it has that face.
    void setBackgroundFace(ExpressionType type, float delay);
};

/// What a neighbour keeps: where it is, what is on its head and in its hands, and what it wears.
class Character::SaveData final : public ISaveData {
public:
    static constexpr const char* CLOTHES_LIST = "cl";
    static constexpr const char* HANDHELD = "hh";
    static constexpr const char* GLOVES = "gl";
    using HandIds = std::map<CharacterTouchType, IObjectId>;

    /// Only a neighbour who is hurt says so.
    static constexpr const char* IS_HURT = "ill";

    SaveData(BaseSaveData base, SnapperHolderSaveData holderData, std::vector<TemplateAddress> appliedClothes,
             HandIds handHeldData, HandIds glovesData, bool isHurt = false)
        : baseSaveData(std::move(base)),
          holderData(std::move(holderData)),
          appliedClothes(std::move(appliedClothes)),
          handHeldData(std::move(handHeldData)),
          glovesData(std::move(glovesData)),
          isHurt(isHurt) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const SnapperHolderSaveData holderData;
    const std::vector<TemplateAddress> appliedClothes;
    const HandIds handHeldData;
    const HandIds glovesData;
    const bool isHurt;
    /// Its clothes could not be read, and the default clothes go on in their place.
    bool clothesLost = false;

    SaveDataType GetDataType() const override { return SaveDataType::Character; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override { return "[baseSaveData=" + baseSaveData.ToString() + "]"; }
};

class CharacterForwarder final : public InteractableObjectForwarder<Character> {};

} // namespace dv::game
