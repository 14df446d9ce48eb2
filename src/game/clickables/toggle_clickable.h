#pragma once

#include "core/reactive/rx_ref.h"
#include "game/clickables/clickable.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/initial_look.h"
#include "game/states/condition_records.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class ToggleClickableSaveData;

/// A switch: each tap flips it. Turning on runs its actions and turning off its backward ones. After loading it gets to
/// its state by running that list at once.
class ToggleClickable final : public Clickable, public IInitialLook {
public:
    using SaveData = ToggleClickableSaveData;

    static void describe(TypeBuilder<ToggleClickable>& type);

    void InitializeWithAudio(AudioManagerInit& audio) override;
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// Takes the default state unless one was restored, and keeps out of the room editor's way.
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const ToggleClickableSaveData& saveData, const PostLoadInitCommonArgs& commonArgs);
    /// Runs `apply` now, or, when its actions take things out of holders, once every object of the load is back.
    void applySavedState(const PropertyRestore& restore, std::function<void()> apply) const;

    bool defaultState() const { return _defaultState; }
    /// None until it is restored, post-loaded or tapped, which counts as off.
    RxVal<Option<IsToggleableEnabledCondition>> maybeToggleState() const { return _maybeToggleState; }
    bool isOn() const;
    /// The same, apart from what the room editor has it show for a while. This is what is saved.
    bool isOnForThePlayer() const { return _stateBeforeRoomEditor.GetOrElse(isOn()); }
    std::span<const Owned<TriggeredAction>> backwardActions() const { return _backwardActions; }

    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    /// A tap, unless it is in that state already.
    Task<bool> ChangeStateTo(bool newState, const PostLoadInitCommonArgs& commonArgs, bool isImmediate, bool force);

    void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& commonArgs) override;
    /// The looks of the default state. The arguments may be null.
    void showDefaultState(const PostLoadInitCommonArgs* commonArgs);
    InitialLookStep initialLookStep() const override { return InitialLookStep::ToggleClickable; }
    /// Off, whatever its default state.
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    void startIn(bool state, const PostLoadInitCommonArgs& commonArgs);
    void show(bool isOpened, CommonArgs commonArgs);
    void followRoomEditor(bool isOpen, const PostLoadInitCommonArgs& commonArgs);
    AnyHandle contextForLogging() const;

    bool _defaultState = false;
    bool _returnToDefaultStateInRoomEditor = false;
    Actions _backwardActions;
    Option<TriggeredActions> _maybeBlockedBackwardActions;
    StateToggleBool _stateToggle;

    RxRef<Option<IsToggleableEnabledCondition>> _maybeToggleState;
    /// The player's state, while the room editor has it show the default one.
    Option<bool> _stateBeforeRoomEditor;
};

class ToggleClickableSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view IS_TOGGLED = "tgl";

    explicit ToggleClickableSaveData(bool isClicked) : isClicked(isClicked) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const bool isClicked;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ToggleClickable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
