#pragma once

#include "core/reactive/ref.h"
#include "game/characters/animation_events.h"
#include "game/characters/character_trigger.h"
#include "game/characters/character_variables.h"
#include "game/characters/variables_change.h"
#include "game/dragging/hand_held_interface.h"
#include "game/figures/palettes.h"
#include "game/objects/references.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snap_hooks.h"
#include "game/touch/interaction_resolution.h"
#include "game/touch/touch_traits.h"
#include "game/zones/zone_entering.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class BoneLink;
class TextMesh;
} // namespace dv::engine

namespace dv::game {

class FigureSortingList;
class TovoSpineAnimationSkinAsset;
struct SkinUpdateOptions;

/// A place beside a bone, for what is held there.
struct SkeletonUtilityBoneHandHeldData {
    static void describe(TypeBuilder<SkeletonUtilityBoneHandHeldData>& type);

    Handle<BoneLink> bone;
    Handle<Transform> handHeldTr;
    TovoSpineSlot slotForSorting;
};

/// Feeds three variables with how fast the character is dragged, so that its limbs can trail behind.
struct SetDragInertia {
    static void describe(TypeBuilder<SetDragInertia>& type);

    TovoSpineFloat horizontal;
    TovoSpineFloat up;
    TovoSpineFloat down;
    float prevHorizontal = 0;
    float prevVertical = 0;

    void Update(const IDraggable& draggable, TovoSpineAnimationInit& animation,
                const Option<TovoSpineBoolSerialized>& isTouchingGround);
};

/// How a record is put on a character.
struct CharacterRestoreOptions {
    /// Null for a character that is only a picture, which then neither holds nor sits on anything.
    const SaveDataArgsForGameplay* gameplayArgs = nullptr;
    /// It keeps the disease that it has.
    bool applyJustAppearanceProperties = false;
    /// A record without enums gets random ones.
    bool addCustomizableEnums = true;
    /// False keeps the baby that it has.
    bool setPregnancy = true;
};

/// Makes its object a doll: a figure that is composed of body parts, and that can be dragged, seated, dressed, fed and
/// handed things. docs/authoring/characters.md says how one is made.
///
/// In a location it is initialised like any property. With `Initialize(Args)` and no object it is only a picture, and
/// its owner calls `Update`.
class SpineCharacter final : public ISerializedInteractable,
                             public IUpdatable,
                             public ICharacterProperty,
                             public IActionCharacter,
                             public IInteractionReceiver,
                             public IInteractionZone,
                             public IZoneEntering,
                             public IHandOwner,
                             public IItemCarrier,
                             public ICustomSnapper,
                             public ISnappingCharacter,
                             public ISnapsAfterRestoring,
                             public IObjectGroup,
                             public ISortable {
public:
    using BodyPart = game::BodyPart;
    using Trigger = CharacterTrigger;
    using ClothedBodyPart = std::pair<Handle<ClothingSupport>, Handle<BodyPart>>;
    using ClothedBodyParts =
        OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, ClothedBodyPart, ByAssetName, ByAssetName>;
    using HandHeldBodyPart = std::pair<Handle<HandHeldSupport>, Handle<BodyPart>>;
    using HandHeldBodyParts = OrderedMap<HoldingHandTypeSpine_2, HandHeldBodyPart>;
    using XRaySkins =
        SerializableDictionary<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<TovoSpineAnimationSkinAssetBase>>;

    enum class BoolDefaultState { Random = 0, True = 1, False = 2 };

    struct TovoSpineEnumCases {
        static void describe(TypeBuilder<TovoSpineEnumCases>& type);

        std::vector<Handle<TovoSpineEnumCaseAsset>> cases;
    };

    using CustomizableEnums = SerializableDictionary<Handle<TovoSpineEnumTypeAsset>, TovoSpineEnumCases>;
    using CustomizableBools = SerializableDictionary<TovoSpineBoolSerialized, BoolDefaultState>;

    struct PregnancyData {
        static void describe(TypeBuilder<PregnancyData>& type);

        SpineCharacterAddressableRef babyTemplate;
        /// True while it carries a baby.
        TovoSpineBoolSerialized boolVariable;
    };

    struct Args {
        Handle<SpineMaterialsCache> materialsCache;
        MovableAbstraction rootTransform;
        /// Empty for a character that is only a picture.
        Handle<InteractableObjectBaseInit> interactableObjectInitForGameplay;
        ITracker tracker;
        bool setupEyeFollowTarget = false;
        Handle<AudioManagerInit> audioManager;
        Handle<ClothesSettingsInit> clothesSettings;
        Handle<IBundleCache> bundleCache;
        Handle<ITemplatesCache> templatesCache;
        /// May be empty.
        Handle<TovoSpineAnimationControllerBase> controllerOverride;
    };

    static void describe(TypeBuilder<SpineCharacter>& type);
    static bool draw(BoolDefaultState state);

    SpineCharacter();
    ~SpineCharacter() override;

    // Life cycle

    /// Builds the figure and gives it a random look. A body part that fails is logged and left out.
    void Initialize(const Args& args);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void Update() override;
    /// Skins are rebuilt in every frame that needs it, but the figure moves only every so many frames.
    void Update(int updateEveryXFrames);
    bool namesObjectByInstance() const override { return true; }
    std::string debugName() const override;

    /// Throws for a character that is only a picture.
    InteractableObjectBaseInit& GetInit() const override { return *_interactableObjectInit; }
    InteractableObjectBaseInit& init() const { return GetInit(); }
    Handle<InteractableObjectBaseInit> interactableObjectInit() const override { return _interactableObjectInit; }
    Handle<SpineCharacter> asSpineCharacter() override { return this; }
    /// Empty until it is post-loaded.
    const CommonArgs& commonArgs() const { return _commonArgs; }
    Transform& rootTransform() const override;
    Transform& animationTransform() const override;

    /// Throws until it is initialised.
    TovoSpineAnimationInit& animationInit() const { return *_animationInit; }
    /// What its hands do and where it sits. Empty while it has no interactions controller.
    RxVal<Handle<SpineCharacterInit>> emotionsInit() const { return _emotionsInit; }
    Handle<SpineCharacterInit> emotions() const { return _emotionsInit.value(); }
    /// Empty unless it can fall ill.
    Handle<IDiseasesController> diseasesControllerInit() const { return _diseasesControllerInit.handle(); }
    /// On the frames in which the figure moves.
    Observable<Unit> onUpdate() const { return _onUpdate; }

    /// Set it after a change of look. The skins are then rebuilt once, in the next update.
    bool skinsAreDirty = false;
    /// Holds the gaze, in the character's own directions.
    Option<Vector2> eyesDirectionOverride;

    // Configuration. A handle is empty for what is not authored.

    TovoSpineAnimation& characterAnimation() const { return *_characterAnimation; }
    std::span<const Owned<BodyPart>> bodyParts() const { return _bodyParts; }
    /// Of two body parts for one slot or one hand, these two have the later.
    const ClothedBodyParts& clothedBodyParts() const { return _clothedBodyParts; }
    const HandHeldBodyParts& handHeldBodyParts() const { return _handHeldBodyParts; }
    const CustomizableEnums& customizableEnums() const { return _customizableEnums; }
    const CustomizableBools& customizableBools() const { return _customizableBools; }
    std::span<const TovoSpineFloat> customizableFloats() const { return _customizableFloats; }
    const SpineCharacterVariablesChange& clothesWereChangedEffects() const { return _clothesWereChangedEffects; }
    const Option<PregnancyData>& canGetPregnant() const { return _canGetPregnant; }
    Handle<SpineCharacterEmotionsSettings> hasEmotions() const { return _hasEmotions.handle(); }
    Handle<DiseasesController> characterDiseasesController() const { return _characterDiseasesController.handle(); }
    const Handle<CharacterSnapType>& surfaceSnapType() const { return _surfaceSnapType; }
    const Handle<CharacterSnapType>& handHeldSnapType() const { return _handHeldSnapType; }
    const XRaySkins& xRaySkinAssets() const { return _xRaySkinAssets; }
    const Handle<TextMesh>& debugText() const { return _debugText; }
    bool usesTouchingGroundWhenDraggedLogic() const { return _isTouchingGroundWhenDragged.isSome(); }
    const Option<SkeletonUtilityBoneHandHeldData>& object1Bone() const { return _object1Bone; }
    const Option<SkeletonUtilityBoneHandHeldData>& object2RBone() const { return _object2RBone; }
    const Option<SkeletonUtilityBoneHandHeldData>& object2LBone() const { return _object2LBone; }
    const Handle<Transform>& pickHandHeldsLocalScaleFromThisTr() const { return _pickHandHeldsLocalScaleFromThisTr; }
    const Handle<Transform>& stomachHoldingTransform() const { return _stomachHoldingTransform; }
    const Handle<TriggerForwarder>& specificSnapperTriggerForwarderSerialized() const {
        return _specificSnapperTriggerForwarder;
    }
    std::span<const Owned<ISnapperSnapType>> snapperSnapTypesSerialized() const { return _snapperSnapTypes; }
    const Handle<Transform>& snapTransformSerialized() const { return _snapTransform; }

    // Look and variables

    // These pass on to the figure (figure_runtime.h).
    void SetEnum(const Handle<TovoSpineEnumCaseAsset>& value);
    void SetEnumToDefault(const Handle<TovoSpineEnumTypeAsset>& type);
    void SetEnumToDefaultIfSame(const Handle<TovoSpineEnumCaseAsset>& value);
    void SetBool(const Handle<TovoSpineBoolAsset>& variable, bool value);
    bool GetBool(const Handle<TovoSpineBoolAsset>& variable) const;
    void SetFloat(const TovoSpineFloat& variable, float value);
    void SetFloatToDefault(const TovoSpineFloat& variable);
    void OnTrigger(const TovoAnimationTrigger& trigger);
    void SetBeingXRayedState(bool isXRayed);
    /// Does nothing unless it can be dragged.
    void ForceFacing(Facing facing);

    /// A kind of variable of which none is given starts anew, as in a new character; enums only if asked to.
    void SetState(CharacterVariables variables, const Handle<DiseaseData>& disease, Baby baby,
                  bool addCustomizableEnums);
    void UpdateIfSkinIsDirty();
    /// Dresses her figure as she now is and shapes it in its pose, with no time passing, where her updates do not run,
    /// as out of view (`TovoSpineAnimationInit::ShapeWhileUnseen`).
    void ShapeWhileUnseen();
    /// Dresses and poses it now, without the clothes on the slots of those skins.
    void ForcedManualUpdate(std::span<const Handle<TovoSpineAnimationSkinAsset>> skinGroupsToRemove,
                            const ITracker& mainTracker);
    void ForcedManualUpdate(std::span<const Handle<TovoSpineAnimationSkinAsset>> skinGroupsToRemove,
                            const ITracker& mainTracker, const SkinUpdateOptions& options);

    // Babies

    const Baby& pregnancyBabyData() const { return _pregnancyBabyData; }
    void SetPregnancyData(Baby value);
    /// Empty, after an error in the log, when it carries none or the baby cannot be spawned.
    /// The delivery room asks a mother brought to it for her baby.
    Handle<SpineCharacter> GiveBirth(Vector3 worldPositionTarget, const PostLoadInitCommonArgs& commonArgs);

    // Its record (character_save_data.h)

    std::shared_ptr<const ISerializedInteractableSaveData> CreateSaveData() const override;
    CharacterSaveDataResolved CreateSaveData2(bool saveSnapperHolders, bool saveDiseases) const;
    void SetStateFromSave(const CharacterSaveDataResolved& saveData, const CharacterRestoreOptions& options = {});
    void CleanUpNotUsedSharedPalettes(ITemplatesCache& templatesCache);
    Option<std::string> kindToWaitFor() const override;

    // Touch

    /// Pulls off what the touched body part wears, and hands that to the finger. A touch that only asks takes nothing
    /// off, and hears that the character takes it.
    Option<TouchResult> GetTouchResult(const TouchQuery& touch) override;
    bool hasZoneFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const override;
    bool hasHolderFor(const TriggerForwarder& forwarder, const DraggedObjectsState& dragged) const override;

    /// The answer of the first of the six below that has one. The dragged object is the query's main one.
    Option<ResolvedInteractions> ResolveInteractions(const ITrigger& trigger, const InteractionQuery& query) override;
    Option<ResolvedInteractions> ResolveClothingInteractions(const Trigger& trigger, const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveHandHeldInteractions(const Trigger& trigger, const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveDrinkingInteractions(const Trigger& trigger, const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveEatingInteractions(const Trigger& trigger, const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveZoneInteractions(const Trigger& trigger, const InteractionQuery& query);
    Option<ResolvedInteractions> ResolveSnapperHolderInteractions(const Trigger& trigger,
                                                                  const InteractionQuery& query);

    // Dressing (defined in clothing/)

    /// What puts on the item in that hand; null when it cannot be worn now.
    std::function<void()> GetEquipActionForClothingItemFromHandHeldItem(SpineCharacterClothingItem& clothingItem,
                                                                        HoldingHandTypeSpine_2 hand);
    /// Takes off what the combo's slots wear, and puts on the item unless that is empty. What comes off falls from
    /// `fallsFrom`, by default from where the character stands.
    void RemoveClothingByCombiningThemIntoASingleAsset(ClothingLibrarySpineComboAsset& combinationOfAssets,
                                                       const PostLoadInitCommonArgs& commonArgs,
                                                       Handle<SpineCharacterClothingItem> clothingItemToReplaceWith,
                                                       Option<SortingPosition> fallsFrom = None);

    // Hands (defined in poses/)

    bool PutItemInHand(IHandHeld& handHeld, HandHeldSupport& hand, HoldingHandTypeSpine_2 type, BodyPart& bodyPart,
                       Handle<TriggerForwarder> triggerForwarder);
    /// Gives what went wrong.
    Option<std::string>
    HoldInHand_fromInteractionsControllerOnly(IHandHeld& handHeld, HoldingHandTypeSpine_2 fallbackHand,
                                              bool isImmediately, TovoSpineCharacterHandHeldEmotionRegularBase& emotion,
                                              Handle<CharacterSnapType> handHeldSnapType, bool isDefaultAnim);
    void TryDropItem_fromHandHeldOnly(IHandHeld& item, HoldingHandSpine_3 location, const HandDrop& drop) override;
    void holdAgain(IHandHeld& item, HoldingHandSpine_3 location, Handle<CharacterSnapType> snapType) override;
    void TryDropItemFromHand(HoldingHandSpine_3 location, bool isImmediately);
    void DropFromBothHands(bool isImmediately) override;
    void TryDropItemsFromHands(bool isImmediately) override;
    std::vector<Handle<IHandHeld>> itemsInHands() const override;

    // As a snapper (defined in poses/)

    Transform& GetSnappingTransform() const override;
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
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;
    void SnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) override;
    void ResnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) override;
    void TryUnsnap(bool isImmediately = false) override;
    void TryUnsnapInPlace(bool isImmediately) override;
    SnapPoints snapPointsFor(const SnapperData& snap, CharacterSnapPair pair, bool isForSnapping) override;

    // What it carries, and the draw order

    std::vector<Handle<ICustomSnapperHolder>> bodyPartHolders() const override;
    /// What is in its hands, and then what is on its body parts.
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    Option<ObjectInFront> objectInFront() const override { return None; }

    float SortItself(int recursionDepth, float zSoFar) override;
    /// Lays out its pieces anew where it stands, without a sort of the scene.
    void sortInPlace() { SortItself(0, getInitialZSoFarForSortingUnconventionally()); }
    void GetSortableParts(FigureSortingList& sortingList);
    SortingPosition sortingPosition() const override;
    const MovableAbstraction& getTransform() const override { return _rootTransform; }
    const SortingData& currentSortingData() const override;
    std::uint64_t hashCode() const override { return serial(); }

    // As a zone, which soap and towels enter

    const ZoneTypeTable& GetTypes() const override { return _mainInteractionZone->GetTypes(); }
    void AddType(const ZoneEntry& entry) override { _mainInteractionZone->AddType(entry); }
    void RemoveType(const ZoneEntry& entry) override { _mainInteractionZone->RemoveType(entry); }
    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override;
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>) override {}
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return _zoneInteractionTriggerForwarder; }
    bool canReverseInteract() const override { return _mainInteractionZone->canReverseInteract(); }
    RxVal<ObjectsInZone> activeDraggables() const override { return _mainInteractionZone->activeDraggables(); }

    // In the zones of others

    void AddZoneData(ZoneEnteringData& data) override { _mainZoneEntering->AddZoneData(data); }
    void EnterZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) override;
    void LeaveZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) override;
    Handle<ZoneEnteringData> CanInteractWithZone(const ZoneTypeTable& interactionZoneTypes,
                                                 Handle<TriggerForwarder> forwarder,
                                                 bool isMainForwarder) const override;
    const std::vector<Handle<ZoneTypeObject>>& GetZoneTypes() const override;

private:
    /// What an object that is held against the character does to it, until it leaves.
    struct Washing {
        DisposableTracker tracker;
        bool hasToweled = false;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    /// Keeps each reaching hand's area for things where the reach began (`HandHeldSupport::FollowReach`).
    void followReaches();
    void buildFigure(const Args& args);
    void initZones(InteractableObjectBaseInit& init);
    decltype(CharacterVariables::enums) randomEnums() const;
    decltype(CharacterVariables::bools) randomBools() const;
    void setRandomState(ITemplatesCache& templatesCache);
    Handle<DiseaseData> currentDisease() const;

    void InitDragging(const ITracker& tracker, const PostLoadInitCommonArgs& commonArgs);
    void UpdateDragging();
    void SubscribeForwarder(const Handle<TriggerForwarder>& forwarder);
    Handle<InteractableObjectBaseInit> pullOff(BodyPart& bodyPart, Vector3 position);

    void emitFoam(const InteractableObjectBaseInit& foamMaker) const;
    void stopWashing(const Handle<InteractableObjectBaseInit>& interactingInit);

    SpineCharacterVariablesChange _clothesWereChangedEffects;
    Handle<TovoSpineAnimation> _characterAnimation;
    CustomizableEnums _customizableEnums;
    CustomizableBools _customizableBools;
    std::vector<TovoSpineFloat> _customizableFloats;
    SpineEvents<SpineEventData> _eventActions;
    Option<PregnancyData> _canGetPregnant;
    Handle<CharacterSnapType> _surfaceSnapType;
    Handle<TriggerForwarder> _wholeCharacter;
    Owned<SpineCharacterEmotionsSettings> _hasEmotions;
    bool _requireConstantSorting = false;
    Owned<DiseasesController> _characterDiseasesController;
    std::vector<Owned<BodyPart>> _bodyParts;
    Handle<TextMesh> _debugText;
    StateToggleBool _onBeingXrayed;
    XRaySkins _xRaySkinAssets;
    bool _flipItemsInHandsWhenCharacterGetsFlipped = false;
    TriggeredActions _actionsOnStopDragging;
    Option<SetDragInertia> _setDragInertia;
    Facing _defaultFacing = Facing::Left;
    Option<TovoSpineBoolSerialized> _isTouchingGroundWhenDragged;
    Handle<CharacterSnapType> _handHeldSnapType;
    std::vector<Handle<TriggerForwarder>> _bothHandsHandheldForwarders;
    Handle<Transform> _stomachHoldingTransform;
    Handle<Transform> _pickHandHeldsLocalScaleFromThisTr;
    Option<SkeletonUtilityBoneHandHeldData> _object1Bone;
    Option<SkeletonUtilityBoneHandHeldData> _object2RBone;
    Option<SkeletonUtilityBoneHandHeldData> _object2LBone;
    Handle<TriggerForwarder> _specificSnapperTriggerForwarder;
    std::vector<Owned<ISnapperSnapType>> _snapperSnapTypes;
    Handle<Transform> _snapTransform;
    std::vector<Handle<ZoneTypeObject>> _zoneInteractionTypes;
    Handle<TriggerForwarder> _zoneInteractionTriggerForwarder;
    Handle<ZoneTypeObject> _foamZoneType;
    std::vector<Owned<ZoneEnteringData>> _zoneEnteringDatas;

    Handle<InteractableObjectBaseInit> _interactableObjectInit;
    CommonArgs _commonArgs;
    MovableAbstraction _rootTransform;
    int _instanceIndex = 0;
    Subject2<Unit> _onUpdate;
    RxRef<Handle<SpineCharacterInit>> _emotionsInit;
    Owned<TovoSpineAnimationInit> _animationInit;
    Owned<IDiseasesController> _diseasesControllerInit;
    ClothedBodyParts _clothedBodyParts;
    HandHeldBodyParts _handHeldBodyParts;
    Baby _pregnancyBabyData;
    mutable Option<RxVal<Option<SnapperData>>> _snapData;

    /// The body parts that each of its colliders stands for.
    OrderedMap<Handle<TriggerForwarder>, std::shared_ptr<BodyParts>> _bodyPartsByForwarder;
    std::set<Handle<TriggerForwarder>> _subscribedForwarders;

    Owned<InteractionZone> _mainInteractionZone;
    Owned<ZoneEntering> _mainZoneEntering;
    mutable std::vector<Handle<ZoneTypeObject>> _authoredZoneTypes;
    std::map<Handle<InteractableObjectBaseInit>, Washing> _washing;
};

class SpineCharacterForwarder final : public CustomInteractableObjectForwarder<SpineCharacter> {};

} // namespace dv::game
