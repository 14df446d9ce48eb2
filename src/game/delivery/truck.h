#pragma once

#include "core/async/cancellation.h"
#include "engine/assets/asset.h"
#include "game/delivery/enum_input.h"
#include "game/objects/references.h"
#include "game/room_editor/room_parts.h"
#include "game/saving/save_data.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class ObjectGroup;
class OrderDeliveryButton;
class PackedObjectsJson;
class SnapperHolder;
class SnapperHolderForwarder;
class Timer;
class TruckControllerInit;

/// What each kind of goods consists of: ready-made groups of objects, several entries to a kind if need be.
class TruckContentsSettings final : public Asset {
public:
    using TruckContentsType = game::TruckContentsType;

    struct TruckContents {
        static void describe(TypeBuilder<TruckContents>& type);

        TruckContentsType _truckContentsType = TruckContentsType::Meats;
        std::vector<Handle<PackedObjectsJson>> _packedObjectsJsons;
    };

    static void describe(TypeBuilder<TruckContentsSettings>& type);
    std::span<const TruckContents> truckContents() const { return _truckContents; }

private:
    std::vector<TruckContents> _truckContents;
};

/// The delivery truck: a child orders a kind of goods, the truck drives off, and after a wait on the wall clock it
/// comes back with them in its load spaces, and leaves once they have all been taken.
class TruckController final : public InteractableObjectBase {
public:
    using Init = TruckControllerInit;
    enum class State : std::int32_t { AwayFull = 0, ArrivedFull = 1, DrivingIn = 2, DrivingOut = 3, ArrivedEmpty = 4 };

    static void describe(TypeBuilder<TruckController>& type);

    TruckController();
    ~TruckController() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class TruckControllerInit;

    /// The truck's `ObjectGroup` and its `Timer`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    std::vector<Handle<SnapperHolderForwarder>> _snapperHolders;
    Handle<TruckContentsSettings> _truckContentsSettings;
    float _newDeliveryDelay = 0;
    Handle<OrderDeliveryButton> _orderTruckDeliveryUI;
    Handle<EnumInputForwarder> _produceSelectionInputUI;
    TriggeredActions _driveAwayAction;
    TriggeredActions _driveInAction;
    kit::StateToggleEnum<State> _stateToggle;
};

/// A state of the truck. The shared states are equal to each other; every other one is new.
struct TruckState {
    TruckController::State state = TruckController::State::DrivingOut;
    bool isImmediate = false;
    /// Only for `Away`.
    TruckContentsType truckContentsToBeAdded = TruckContentsType::Meats;
    std::uint64_t serial = 0;

    static TruckState shared(TruckController::State state) { return {.state = state}; }
    bool operator==(const TruckState& other) const { return state == other.state && serial == other.serial; }
};

class TruckControllerInit final : public InteractableObjectBaseInit, public IRoomEditorTruck {
public:
    static constexpr const char* TIMERS_TRUCK = "Timers_Truck";

    TruckControllerInit(TruckController& backing, const Args& args);
    ~TruckControllerInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const TruckState& saved, const PostLoadInitCommonArgs& commonArgs);

    /// Whether it stands arrived; surfaces ask it.
    bool hasArrived() const override { return _isArrivedRx.value(); }
    RxVal<bool> arrivedRx() const override { return _isArrivedRx; }
    const RxVal<TruckState>& state() const { return _state; }
    /// Plays a drive without changing the state, as the room editor does while the truck's place is edited.
    void ForcePlayDriveInAnim(bool isImmediate) override;
    void ForcePlayDriveOutAnim(bool isImmediate) override;

    ObjectGroup& objectGroup() const;
    Timer& timer() const;
    /// Spawns the goods of a kind into the empty load spaces; whatever none of them takes is destroyed.
    void FindAndSpawnTruckContents(TruckContentsType kind);

private:
    void SetupStateChange(const PostLoadInitCommonArgs& commonArgs);
    void OnStateUpdated(const TruckState& state);
    /// Completes only when the drive has finished; a newer drive ends this one's completion.
    Task<bool> PlayAnim(bool arrive, bool immediately);
    std::vector<Handle<SnapperHolder>> holders() const;
    bool AreAllSnapperHoldersEmpty() const;
    TruckState newState(TruckController::State state) { return {.state = state, .serial = ++_serial}; }
    void setState(TruckState state) { _state.setValue(std::move(state)); }

    Handle<TruckController> _backing;
    CommonArgs _commonArgs;
    RxRef<bool> _isArrivedRx{false};
    RxRef<TruckState> _state{TruckState::shared(TruckController::State::DrivingOut)};
    RxRef<bool> _allHoldersEmptyRx{false};
    TruckContentsType _truckContentsToBeAdded = TruckContentsType::Meats;
    Option<CancellationSource> _animCts;
    DisposableTracker _stateTracker;
    std::uint64_t _serial = 0;
    bool _stateChangeWasInitialized = false;
};

class TruckSaveData final : public ISaveData {
public:
    static constexpr std::string_view STATE = "s";
    static constexpr std::string_view TRUCK_CONTENTS = "c";

    TruckSaveData(BaseSaveData baseSaveData, TruckState state)
        : baseSaveData(std::move(baseSaveData)), state(std::move(state)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    /// As it is restored: a truck that stood full drives in again at once.
    const TruckState state;

    SaveDataType GetDataType() const override { return SaveDataType::Truck; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return baseSaveData.position; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

class TruckControllerForwarder final : public InteractableObjectForwarder<TruckController> {};

} // namespace dv::game
