#pragma once

// A condition record is one observed fact about an object, and how a change of state that it causes is to be shown:
//
//     RxRef<DraggedCondition> _isDragged;
//     _isDragged.setValue({true, ActionApplyType::OverTime});
//
// Equality decides when object states are chosen anew. It takes in the apply type, and compares objects and
// collections by identity.

#include "core/values/either.h"
#include "game/forward.h"
#include "game/objects/action_apply_type.h"
#include "game/saving/item_position.h"
#include "game/states/frozen.h"

#include <map>

namespace dv::game {

class DiseaseData;
class IConditions;
class ITovoSpineCharacterEmotion;
class SurfaceType;
class TovoSpineBoolAsset;
class TovoSpineEnumCaseAsset;

namespace TovoSpineConditions {
class IContainsSkinAsset;
}

template <class Record>
concept Condition = std::same_as<decltype(Record::actionApplyType), ActionApplyType>;

// Dragging and holding

struct DraggedCondition {
    bool isDragged = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const DraggedCondition&) const = default;
};

enum class HoldingHandSpine_3 { CloserHand_Right = 0, FartherHand_Left = 1, BothHands = 2 };

struct HandHeldCondition {
    /// Not held.
    HandHeldCondition() = default;
    HandHeldCondition(ActionApplyType actionApplyType, Option<HoldingHandSpine_3> handType)
        : handType(handType), actionApplyType(actionApplyType) {}
    HandHeldCondition(bool isHandHeld, bool isLeftHand, ActionApplyType actionApplyType);
    static HandHeldCondition empty() { return {}; }

    Option<HoldingHandSpine_3> handType;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool isHandHeld() const { return handType.isSome(); }
    bool operator==(const HandHeldCondition&) const = default;
};

/// How many trigger forwarders overlap a counter.
struct DraggableTriggerCountCondition {
    int count = 0;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const DraggableTriggerCountCondition&) const = default;
};

enum class DistanceType { MoreThanDistanceTarget = 0, LessThanDistanceTarget = 1 };

struct DistanceCondition {
    float sqrMagnitude = 0;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    /// The test of `DistanceRequirement`. Every distance is more than a negative target.
    bool meets(float distanceTarget, DistanceType trueWhen) const;
    bool operator==(const DistanceCondition& other) const;
};

// Snapping and surfaces

/// The snap type of the holder that it is in; empty when it is in none.
struct SnappedToSomethingCondition {
    Handle<SnapType> maybeSnapType;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SnappedToSomethingCondition&) const = default;
};

/// It is snapped by a character snap pair.
struct SnappedToCharacterCondition {
    bool isSnapped = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SnappedToCharacterCondition&) const = default;
};

/// What it holds by default snap pairs, in snapping order.
struct HasSnappedObjectCondition {
    FrozenList<Handle<SnapType>> snapTypes;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const HasSnappedObjectCondition&) const = default;
};

struct HasSnappedCharacterCondition {
    bool hasSnappedCharacters = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const HasSnappedCharacterCondition&) const = default;
};

/// The types of the surface that it rests on; None when it rests on none.
struct SnappedToSurfaceCondition {
    Option<FrozenSet<Handle<SurfaceType>>> types;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SnappedToSurfaceCondition&) const = default;
};

struct SurfaceHasSomethingSnappedToItCondition {
    bool hasSomethingSnappedToIt = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SurfaceHasSomethingSnappedToItCondition&) const = default;
};

// Zones and places

/// The zone types that it is inside.
struct ZoneCondition {
    FrozenSet<Handle<ZoneTypeObject>> currentZones;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const ZoneCondition&) const = default;
};

/// Those of a zone's types that the objects inside it carry.
struct HasObjectsInZoneCondition {
    FrozenSet<Handle<ZoneTypeObject>> zones;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool hasObjectsInZoneCondition() const { return !zones->empty(); }
    bool operator==(const HasObjectsInZoneCondition&) const = default;
};

/// The same for each body part, by its save tag.
struct HasObjectsInZoneCharacterCondition {
    Frozen<std::map<std::string, HasObjectsInZoneCondition>> bodyParts;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const HasObjectsInZoneCharacterCondition&) const = default;
};

struct SpecialLocationCondition {
    Option<SpecialLocationEnum> maybeLocation;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpecialLocationCondition&) const = default;
};

// Switches and machines

struct IsToggleableEnabledCondition {
    bool enabled = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const IsToggleableEnabledCondition&) const = default;
};

struct IsOtherToggleableEnabledCondition {
    bool enabled = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const IsOtherToggleableEnabledCondition&) const = default;
};

/// Any of its leaves is open.
struct DoorIsOpenCondition {
    bool isOpen = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const DoorIsOpenCondition&) const = default;
};

struct DoorIsLockedCondition {
    bool isLocked = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const DoorIsLockedCondition&) const = default;
};

struct IsFlowTweenPlayingCondition {
    bool isPlaying = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const IsFlowTweenPlayingCondition&) const = default;
};

struct UiButtonPressedStateCondition {
    bool state = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const UiButtonPressedStateCondition&) const = default;
};

// Food and drink

struct FoodIsSlicedCondition {
    bool isSliced = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const FoodIsSlicedCondition&) const = default;
};

struct HasLiquidCondition {
    bool hasLiquid = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const HasLiquidCondition&) const = default;
};

struct IsPouringLiquidCondition {
    enum class PourState { NotPouring = 0, PouringToTheLeft = 1, PouringToTheRight = 2 };

    PourState pourState = PourState::NotPouring;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const IsPouringLiquidCondition&) const = default;
};

// The location

struct GameplaySaveIsLoadingCondition {
    bool isLoading = false;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const GameplaySaveIsLoadingCondition&) const = default;
};

enum class RoomEditorModeWithOpt {
    None = 0,
    Regular = 1,
    HiddenMenu = 2,
    WallEdit = 3,
    EditorAllItemsMode = 4,
    AnalyticsZoneEdit = 5,
    BackgroundEdit = 7,
    TransporterMode = 8,
    PaintMode = 9,
};

struct RoomEditorModeCondition {
    RoomEditorModeWithOpt mode = RoomEditorModeWithOpt::None;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const RoomEditorModeCondition&) const = default;
};

// Other objects

/// Another object, with the conditions that requirements about it are tested against.
struct OtherObjectEntry {
    Handle<InteractableObjectBaseInit> init;
    std::shared_ptr<IConditions> conditions;

    bool operator==(const OtherObjectEntry&) const = default;
};

/// The objects that match a reference.
struct OtherObjectRequirementsCondition {
    using Entry = OtherObjectEntry;

    Either<Entry, FrozenList<Entry>> holders;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const OtherObjectRequirementsCondition&) const = default;
};

/// One named object.
struct OtherObjectRequirements2Condition {
    OtherObjectEntry holder;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const OtherObjectRequirements2Condition&) const = default;
};

/// The character that holds it.
struct HandHeldParentRequirementsCondition {
    OtherObjectEntry holder;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const HandHeldParentRequirementsCondition&) const = default;
};

/// The first object that is snapped into it.
struct SnappedObjectRequirementsCondition {
    Option<OtherObjectEntry> holder;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SnappedObjectRequirementsCondition&) const = default;
};

// Characters

/// Empty while it is well.
struct SpineCharacterDiseaseCondition {
    Handle<DiseaseData> disease;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpineCharacterDiseaseCondition&) const = default;
};

/// The variables that are true.
struct SpineCharacterBoolVariableCondition {
    FrozenSet<Handle<TovoSpineBoolAsset>> state;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpineCharacterBoolVariableCondition&) const = default;
};

struct SpineCharacterEnumVariableCondition {
    FrozenSet<Handle<TovoSpineEnumCaseAsset>> state;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpineCharacterEnumVariableCondition&) const = default;
};

struct SpineCharacterEmotionCondition {
    FrozenSet<Handle<ITovoSpineCharacterEmotion>> state;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpineCharacterEmotionCondition&) const = default;
};

/// A live view that says whether a skin is active.
struct SpineCharacterSkinPresentCondition {
    std::shared_ptr<const TovoSpineConditions::IContainsSkinAsset> skinsPresent;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpineCharacterSkinPresentCondition&) const = default;
};

/// The character whose body parts are to be looked at. They may have changed, so no two of these are equal.
struct SpineCharacterHasSomethingSnappedCondition {
    Handle<SpineCharacter> sc;
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    bool operator==(const SpineCharacterHasSomethingSnappedCondition&) const { return false; }
};

} // namespace dv::game
