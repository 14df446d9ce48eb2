#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_base.h"
#include "game/saving/save_data.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::engine {
class Collider;
}

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class ClickablePartDoor;
class ClickablePartDoorInit;
class SnapperHolder;
class WashingMachineInit;

/// A washing machine. Its door opens and shuts at a tap, and laundry goes into its drum only while it is open. Shutting
/// it on something runs a wash, after which all that was inside is clean, and its drinks poured out.
class WashingMachine final : public InteractableObjectBase, public IInitialLook {
public:
    using Init = WashingMachineInit;

    static void describe(TypeBuilder<WashingMachine>& type);

    WashingMachine();
    ~WashingMachine() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_snapperHolder, 1}; }

    /// Shows the door so on a copy that has no runtime object.
    void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& args) const;
    /// A fresh machine is shut.
    InitialLookStep initialLookStep() const override { return InitialLookStep::Door; }
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    friend class WashingMachineInit;

    Handle<ClickablePartDoor> _door;
    /// A `SnapperHolder`: the drum.
    Owned<ISerializedInteractable> _snapperHolder;
    /// A wash lasts until it ends.
    Handle<FlowTweenManagerV2> _washingAnimation;
    /// Where laundry is dropped in. It is on exactly while the door is open.
    Handle<Collider> _snapCollider;
    TriggeredActions _triggeredActionsOnStartWashing;
    TriggeredActions _triggeredActionsOnFinishWashing;
};

class WashingMachineInit final : public InteractableObjectBaseInit {
public:
    WashingMachineInit(WashingMachine& backing, const Args& args);
    ~WashingMachineInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// The door takes taps unless a wash is running.
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;

    /// Opens the door, and shuts it again if the record says so; then puts the laundry back in.
    void SetStateFromSave(bool isDoorOpened, const SnapperHolderSaveData& holderData, const RestoreArgs& args);

    WashingMachine& backing() const { return *_backing; }
    SnapperHolder& snapperHolder() const;
    ClickablePartDoorInit& door() const { return *_door; }
    bool isCleaning() const { return _isCleaning; }

private:
    void onDoor(bool isOpened);
    void CleanSnappedObjects();

    Handle<WashingMachine> _backing;
    Owned<ClickablePartDoorInit> _door;
    CommonArgs _commonArgs;
    bool _isCleaning = false;
};

/// The door, and what is in the drum as the record of a holder of its own.
class WashingMachineSaveData final : public ISaveData {
public:
    static constexpr std::string_view IS_DOOR_OPENED = "door";
    static constexpr std::string_view LOCATION_KEY = "loc";
    static constexpr std::string_view SNAPPER_DATA = "snap";

    WashingMachineSaveData(bool isDoorOpened, IObjectLocation location, SnapperHolderSaveData holderData)
        : isDoorOpened(isDoorOpened), holderData(std::move(holderData)), _objectLocation(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const bool isDoorOpened;
    const SnapperHolderSaveData holderData;

    SaveDataType GetDataType() const override { return SaveDataType::WashingMachine; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
