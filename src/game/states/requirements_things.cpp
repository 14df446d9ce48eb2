/*
 * Tests the state of things and of the game around them: toggles, doors, buttons, food, liquids,
 * object type, location, loading and the room editor. Where the conditions give an optional
 * record, a missing one fails the test whichever value is asked for. Tests differ in what they do
 * to the apply type: those that use `check.read` can make the change more immediate, two leave it
 * alone, and three set it back to gradual. The order of requirements in a list can therefore
 * decide how a change is applied.
 */
#include "core/types/type_registry.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/objects/custom_interactable.h"
#include "game/states/condition_providers.h"
#include "game/states/conditions.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

// The test treats any value other than GardenSeedBag as CustomInteractable, so a new value needs a
// branch of its own there.
enum class ObjectType { CustomInteractable = 0, GardenSeedBag = 1 };

// Asks for an enabled toggle, or with `invert` for a disabled one. An object that has no toggle
// satisfies neither.
struct IsToggleableEnabledRequirement final : IRequirement {
    static void describe(TypeBuilder<IsToggleableEnabledRequirement>& type) {
        type.field("_invert", &IsToggleableEnabledRequirement::invert);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.isToggleableEnabled());
        return record && record->enabled != invert;
    }

    bool invert = false;
};

struct IsOtherToggleableEnabledRequirement final : IRequirement {
    static void describe(TypeBuilder<IsOtherToggleableEnabledRequirement>& type) {
        type.field("_toggleClickableForwarder", &IsOtherToggleableEnabledRequirement::toggleClickableForwarder)
            .notNull();
        type.field("_invert", &IsOtherToggleableEnabledRequirement::invert);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        // This record is not optional, unlike the one for the object's own toggle, so exactly one
        // of the two `invert` settings holds at a time.
        return check.read(check.current.IsOtherToggleableEnabled(toggleClickableForwarder)).enabled != invert;
    }

    Handle<ToggleClickableForwarder> toggleClickableForwarder;
    bool invert = false;
};

// As the default is false, an untouched requirement asks for a closed door. An object without a
// door is neither open nor closed here.
struct DoorIsOpenRequirement final : IRequirement {
    static void describe(TypeBuilder<DoorIsOpenRequirement>& type) {
        type.field("_shouldBeOpen", &DoorIsOpenRequirement::shouldBeOpen);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.doorIsOpen());
        return record && record->isOpen == shouldBeOpen;
    }

    bool shouldBeOpen = false;
};

// Reads a record separate from the one for being open, so to ask for a door that is closed and
// locked takes both requirements.
struct DoorIsLockedRequirement final : IRequirement {
    static void describe(TypeBuilder<DoorIsLockedRequirement>& type) {
        type.field("_shouldBeLocked", &DoorIsLockedRequirement::shouldBeLocked);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.doorIsLocked());
        return record && record->isLocked == shouldBeLocked;
    }

    bool shouldBeLocked = false;
};

struct IsFlowTweenPlayingRequirement final : IRequirement {
    static void describe(TypeBuilder<IsFlowTweenPlayingRequirement>& type) {
        type.field("_flowTweenManager", &IsFlowTweenPlayingRequirement::flowTweenManager).notNull();
        type.field("_isPlaying", &IsFlowTweenPlayingRequirement::isPlaying);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        // The record is always there, so with the default this holds whenever the tween manager is
        // not playing.
        return check.read(check.current.IsFlowTweenPlaying(flowTweenManager)).isPlaying == isPlaying;
    }

    Handle<FlowTweenManagerV2> flowTweenManager;
    bool isPlaying = false;
};

struct UiButtonPressedStateRequirement final : IRequirement {
    static void describe(TypeBuilder<UiButtonPressedStateRequirement>& type) {
        type.field("_button", &UiButtonPressedStateRequirement::button).notNull();
        type.field("_state", &UiButtonPressedStateRequirement::state);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.UiButtonPressedState(button));
        // Without a record for the button this is false for both values of `state`, so asking for
        // "not pressed" still needs the record.
        return record && record->state == state;
    }
    // Gives no transform when there is no button, instead of dereferencing it.
    Handle<Transform> touchedUi() const override { return button ? &button->transform() : nullptr; }

    Handle<UIButton> button;
    bool state = false;
};

struct FoodIsSlicedRequirement final : IRequirement {
    static void describe(TypeBuilder<FoodIsSlicedRequirement>& type) {
        type.field("_sliced", &FoodIsSlicedRequirement::sliced);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.foodIsSliced());
        return record && record->isSliced == sliced;
    }

    // Unlike most flags here this one starts as true, so the default asks for sliced food. Food
    // that is whole needs an explicit false.
    bool sliced = true;
};

struct HasLiquidRequirement final : IRequirement {
    static void describe(TypeBuilder<HasLiquidRequirement>& type) {
        type.field("_hasLiquid", &HasLiquidRequirement::hasLiquid);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.hasLiquid());
        return record && record->hasLiquid == hasLiquid;
    }

    // The default asks for an object that can report its liquid and has none.
    bool hasLiquid = false;
};

// Asks whether the object pours and, if a side is given, to which side.
struct IsPouringLiquidRequirement final : IRequirement {
    static void describe(TypeBuilder<IsPouringLiquidRequirement>& type) {
        type.field("_pouring", &IsPouringLiquidRequirement::pouring);
        type.field("_isPouringToTheLeft", &IsPouringLiquidRequirement::isPouringToTheLeft);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        using enum IsPouringLiquidCondition::PourState;
        const auto record = check.read(check.current.isPouringLiquid());
        // Turns the pour state into yes or no and compares that with `pouring`. With `pouring`
        // false, only NotPouring gets past this line.
        if (!record || pouring != (record->pourState != NotPouring)) {
            return false;
        }
        // The side counts only when pouring is asked for and a side is set. With the side set to
        // false, PouringToTheLeft gives false == true and fails, while another pouring state gives
        // false == false and holds. With no side set, both hold.
        return !pouring || !isPouringToTheLeft || *isPouringToTheLeft == (record->pourState == PouringToTheLeft);
    }

    bool pouring = true;
    Option<bool> isPouringToTheLeft;
};

struct InteractableObjectTypeRequirement final : IRequirement {
    static void describe(TypeBuilder<InteractableObjectTypeRequirement>& type) {
        type.field("_type", &InteractableObjectTypeRequirement::objectType);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const InteractableObjectBaseInit* init = check.current.interactableObject().get();
        // The cast accepts derived classes too, and a null object gives null, so it is of neither
        // type. No record is read here, so the apply type stays as it was.
        return objectType == ObjectType::GardenSeedBag ? dynamic_cast<const IGardenSeedBag*>(init) != nullptr
                                                       : dynamic_cast<const CustomInteractableInit*>(init) != nullptr;
    }

    ObjectType objectType = ObjectType::CustomInteractable;
};

struct SpecialLocationRequirement final : IRequirement {
    static void describe(TypeBuilder<SpecialLocationRequirement>& type) {
        type.field("_maybeLocation", &SpecialLocationRequirement::maybeLocation);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        // Two empty options are equal, so leaving the location unset asks for an object that is in
        // no special location. It does not mean "anywhere".
        return check.read(check.current.specialLocation()).maybeLocation == maybeLocation;
    }

    Option<SpecialLocationEnum> maybeLocation;
};

struct GameplaySaveIsLoadingRequirement final : IRequirement {
    static void describe(TypeBuilder<GameplaySaveIsLoadingRequirement>& type) {
        type.field("_shouldBeLoading", &GameplaySaveIsLoadingRequirement::shouldBeLoading);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        // The condition does not go through `check.read`, so this neither makes the change more
        // immediate nor sets it back to gradual.
        return check.current.isLoadingCondition().isLoading == shouldBeLoading;
    }

    bool shouldBeLoading = false;
};

/// Like the next two, it makes the change gradual again, whatever was read before it.
struct IsLoadingSaveRequirement final : IRequirement {
    static void describe(TypeBuilder<IsLoadingSaveRequirement>& type) {
        type.field("_isLoading", &IsLoadingSaveRequirement::isLoading);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        // This happens before the test and even if it fails, but only undoes what came earlier. If
        // a door record is immediate, the list "door, loading" ends as OverTime, while "loading,
        // door" ends as immediate.
        check.actionApplyType = ActionApplyType::OverTime;
        return check.current.isLoadingSave() == isLoading;
    }

    bool isLoading = true;
};

struct IsInitialized final : IRequirement {
    static void describe(TypeBuilder<IsInitialized>& type) { type.field("_initialized", &IsInitialized::initialized); }

    bool MeetsCondition(RequirementCheck& check) const override {
        check.actionApplyType = ActionApplyType::OverTime;
        // The answer comes from the caller of the evaluation and not from the object's conditions.
        // Callers that do not pass it count as initialized.
        return check.isInitialized == initialized;
    }

    bool initialized = true;
};

struct RoomEditorModeRequirement final : IRequirement {
    static void describe(TypeBuilder<RoomEditorModeRequirement>& type) {
        type.field("_mode", &RoomEditorModeRequirement::mode);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        check.actionApplyType = ActionApplyType::OverTime;
        return check.current.roomEditorMode().mode == mode;
    }

    // None is compared like the other modes, so the default does not match every mode.
    RoomEditorModeWithOpt mode = RoomEditorModeWithOpt::None;
};

} // namespace

// Each class above has its line here. One that is left out would still compile, but could not be
// found in the registry.
void registerThingRequirements(TypeRegistry& types) {
    types.addKind<IRequirement, IsToggleableEnabledRequirement>("IsToggleableEnabledRequirement");
    types.addKind<IRequirement, IsOtherToggleableEnabledRequirement>("IsOtherToggleableEnabledRequirement");
    types.addKind<IRequirement, DoorIsOpenRequirement>("DoorIsOpenRequirement");
    types.addKind<IRequirement, DoorIsLockedRequirement>("DoorIsLockedRequirement");
    types.addKind<IRequirement, IsFlowTweenPlayingRequirement>("IsFlowTweenPlayingRequirement");
    types.addKind<IRequirement, UiButtonPressedStateRequirement>("UiButtonPressedStateRequirement");
    types.addKind<IRequirement, FoodIsSlicedRequirement>("FoodIsSlicedRequirement");
    types.addKind<IRequirement, HasLiquidRequirement>("HasLiquidRequirement");
    types.addKind<IRequirement, IsPouringLiquidRequirement>("IsPouringLiquidRequirement");
    types.addKind<IRequirement, InteractableObjectTypeRequirement>("InteractableObjectTypeRequirement");
    types.addKind<IRequirement, SpecialLocationRequirement>("SpecialLocationRequirement");
    types.addKind<IRequirement, GameplaySaveIsLoadingRequirement>("GameplaySaveIsLoadingRequirement");
    types.addKind<IRequirement, IsLoadingSaveRequirement>("IsLoadingSaveRequirement");
    types.addKind<IRequirement, IsInitialized>("IsInitialized");
    types.addKind<IRequirement, RoomEditorModeRequirement>("RoomEditorModeRequirement");
}

} // namespace dv::game
