#pragma once

#include "game/clickables/toggle_clickable.h"
#include "game/dragging/draggable.h"
#include "game/dragging/forwarding_draggable.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/touch/touch_traits.h"

namespace dv::game {

class ToggleClickDraggableSaveData;

/// A thing that can be both tapped and carried. Only time tells the two apart: the pick-up waits a moment, and a finger
/// that lifts before then has clicked.
class ClickDraggableBase : public ISerializedInteractable, public ForwardingDraggable, public IKeepsFinger {
public:
    static constexpr float CLICK_DURATION = 0.15f;

    static void describe(TypeBuilder<ClickDraggableBase>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// Always false, since the pick-up is still to come.
    bool TryToPickUp(const PickUp& pickUp) override;
    void ApplyPosition(Vector2 position) override;
    void EndInteraction(bool shouldBlockClickable) override;
    /// What was only clicked is still where it was, and stays there.
    void Fall(const FallOptions& options) override;

    /// May be empty.
    virtual Handle<IClickable> GetIClickable() const = 0;
    virtual void OnClickAction();
    Observable<Unit> onClickAction() const { return _onClickAction; }
    /// Calls off a pick-up that is still waiting.
    void DisposeDelay() { std::exchange(_dragDelayDisposable, {}).Dispose(); }

    Draggable& draggable() const { return *_draggable; }

protected:
    void Initialize(InteractableObjectBaseInit& init) override;
    IDraggable& forwardedDraggable() const override { return *_draggable; }

    CommonArgs _commonArgs;

private:
    void onExpire() override;
    void pickUpAfterDelay(const PickUp& pickUp);

    Owned<Draggable> _draggable = makeOwned<Draggable>();

    Subject2<Unit> _onClickAction;
    Disposable _dragDelayDisposable;
};

/// Runs its clickable at each click. Its record is that of its draggable.
class ClickDraggable final : public ClickDraggableBase, public IDraggableRecordOwner {
public:
    static void describe(TypeBuilder<ClickDraggable>& type);

    Clickable& clickable() const { return *_clickable; }
    Handle<IClickable> GetIClickable() const override { return _clickable.handle(); }
    void OnClickAction() override;

    PropertySaveDataPtr CreateSaveData() const override { return draggable().CreateSaveData(); }
    void SetStateFromSave(const DraggableSaveData& saveData) override { draggable().SetStateFromSave(saveData); }

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    Owned<Clickable> _clickable = makeOwned<Clickable>();
};

/// An action that switches components on or off.
class ISwitchesComponents {
public:
    virtual ~ISwitchesComponents() = default;
    virtual std::vector<Handle<Component>> allComponents() const = 0;
};

/// Flips its toggle at each click, as a torch does.
class ToggleClickDraggable final : public ClickDraggableBase, public IInitialLook, public ITriggerRoleSource {
public:
    using SaveData = ToggleClickDraggableSaveData;

    static void describe(TypeBuilder<ToggleClickDraggable>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    ToggleClickable& toggleClickable() const { return *_clickable; }
    Handle<IClickable> GetIClickable() const override { return _clickable.handle(); }
    void OnClickAction() override;

    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const ToggleClickDraggableSaveData& saveData, const PostLoadInitCommonArgs& commonArgs);

    void SetDefaultStateWithoutBeingInitialized(const PostLoadInitCommonArgs& args) {
        _clickable->showDefaultState(&args);
    }
    InitialLookStep initialLookStep() const override { return InitialLookStep::ToggleClickDraggable; }
    void showInitialLook(Transform&, const InitialLookArgs& args) override {
        _clickable->showDefaultState(args.commonArgs);
    }
    /// A collider that the toggle switches on, such as a torch's beam, meets others even while nothing is dragged.
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void followRoomEditor(bool isOpen);

    Owned<ToggleClickable> _clickable = makeOwned<ToggleClickable>();

    Option<bool> _stateBeforeRoomEditor;
};

/// Holds the whole records of both halves, each with its own tag.
class ToggleClickDraggableSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view TOGGLEABLE = "tgl";
    static constexpr std::string_view DRAGGABLE = "drg";

    /// Throws for a record of another kind.
    ToggleClickDraggableSaveData(const PropertySaveDataPtr& toggle, const PropertySaveDataPtr& draggable);
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::shared_ptr<const ToggleClickableSaveData> toggleClickableSaveData;
    const std::shared_ptr<const DraggableSaveData> draggableSaveData;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ToggleClickDraggable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
