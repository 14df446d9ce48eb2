#pragma once

#include "core/reactive/tracker.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/visitors/visitor_vehicle.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class Door;
class DoorForwarder;
class ObjectGroup;
class OrderDeliveryButton;
class SnapperHolderForwarder;
class TaxiControllerInit;
class Timer;

/// The car that brings a visitor to the location, with her luggage in the trunk, after a wait on the wall clock.
class TaxiController final : public VisitorVehicleController {
public:
    using Init = TaxiControllerInit;
    using State = VisitorVehicleState;

    static void describe(TypeBuilder<TaxiController>& type);

    TaxiController();
    ~TaxiController() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class TaxiControllerInit;

    Handle<SnapperHolderForwarder> _characterSnapperHolder;
    Handle<SnapperHolderForwarder> _trunkSnapperHolder;
    Handle<DoorForwarder> _characterDoor;
    Handle<DoorForwarder> _trunkDoor;
    Handle<OrderDeliveryButton> _orderMomDeliveryUI;
};

/// A state of the taxi. The shared states are equal to each other; every other one is new.
struct TaxiState {
    VisitorVehicleState state = VisitorVehicleState::DrivingOut;
    /// Only for `Away`: the visitor that it fetches.
    Option<PatientsInit::ActionToSpawn> actionToSpawnNextCharacter;
    /// For `Away` and `DrivingIn`.
    bool isImmediate = false;
    /// Only for `WaitingForLuggageToBeEmpty`: when it leaves, in UTC ticks.
    std::int64_t willLeaveAt = 0;
    /// Only for `DrivingOut`, of a taxi that was left while it waited for the luggage: what is still in the trunk falls
    /// out as it sets off from where it stands, as at the end of the wait.
    bool putsOutTheLuggage = false;
    std::uint64_t serial = 0;

    static TaxiState shared(VisitorVehicleState state) { return {.state = state}; }
    bool operator==(const TaxiState& other) const { return state == other.state && serial == other.serial; }
};

class TaxiControllerInit final : public VisitorVehicleControllerInit {
public:
    static constexpr const char* TIMERS_TAXI = "Timers_Taxi";
    /// How long it waits for the luggage once the seat is empty.
    static constexpr float LUGGAGE_WAIT_SECONDS = 3;

    TaxiControllerInit(TaxiController& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// From a record, in the second pass of the restore.
    void SetStateFromSave(const TaxiState& saved, const PostLoadInitCommonArgs& commonArgs);

    const RxVal<TaxiState>& state() const { return _state; }
    bool stateChangeWasInitialized() const { return _stateChangeWasInitialized; }
    Timer& timer() const;

private:
    void SetupStateChange(const PostLoadInitCommonArgs& commonArgs);
    void onStateUpdated(const TaxiState& state, bool isInitial);
    void setState(TaxiState state);
    TaxiState newState(VisitorVehicleState state) { return {.state = state, .serial = ++_serial}; }
    /// The claim button was pressed, or the reward came at once: it drives in.
    void claim();
    void leave();
    void putOutTheLuggage() const;
    void setSeatBlocked(bool blocked) const;
    void followCharacterDoor(const ITracker& tracker) const;
    void pressScreenButton();

    Handle<SnapperHolder> seat() const;
    Handle<SnapperHolder> trunk() const;
    Handle<Door> characterDoor() const;
    Handle<Door> trunkDoor() const;

    Handle<TaxiController> _backing;
    RxRef<TaxiState> _state{TaxiState::shared(VisitorVehicleState::DrivingOut)};
    RxRef<bool> _hasArrived{false};
    std::uint64_t _serial = 0;
    bool _stateChangeWasInitialized = false;
};

class TaxiSaveData final : public ISaveData {
public:
    static constexpr std::string_view STATE = "s";

    TaxiSaveData(BaseSaveData baseSaveData, VisitorVehicleState state)
        : baseSaveData(std::move(baseSaveData)), state(state) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);
    /// A visit that was under way is not taken up again: a taxi that was away or leaving leaves, one that stood full
    /// arrives at once, and one that was driving in drives in again.
    static TaxiState stateOnLoad(std::int64_t number);

    const BaseSaveData baseSaveData;
    const VisitorVehicleState state;

    SaveDataType GetDataType() const override { return SaveDataType::Taxi; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return baseSaveData.position; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
