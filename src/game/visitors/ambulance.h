#pragma once

#include "core/reactive/tracker.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/visitors/visitor_vehicle.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class AmbulanceControllerInit;
class Door;
class DoorForwarder;
class DraggableForwarder;
class ISurface;
class ObjectGroup;
class SnapperForwarder;
class SnapperHolderForwarder;
class SnapType;
class ToggleClickableForwarder;

/// The ambulance, which brings patients one at a time: once a patient has been taken out of its bed it drives away,
/// and comes back a while later with the next, its siren sounding. It carries a defibrillator and a gas mask.
class AmbulanceController final : public VisitorVehicleController {
public:
    using Init = AmbulanceControllerInit;
    using State = VisitorVehicleState;

    static void describe(TypeBuilder<AmbulanceController>& type);

    AmbulanceController();
    ~AmbulanceController() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class AmbulanceControllerInit;

    Handle<SnapperHolderForwarder> _characterHolder;
    Handle<SnapperForwarder> _gasMaskSnapper;
    Handle<SnapType> _snapTypeForMaskHolder;
    Handle<DraggableForwarder> _gasMaskDraggable;
    Handle<DraggableForwarder> _defibrillator;
    Handle<ToggleClickableForwarder> _siren;
    Handle<DoorForwarder> _ambulanceDoor;
    float _newPatientDelay = 20;
};

/// A state of the ambulance. The shared states are equal to each other; every other one is new.
struct AmbulanceState {
    VisitorVehicleState state = VisitorVehicleState::ArrivedFull;
    /// For `Away` and `DrivingOut`: the patient that it fetches.
    Option<PatientsInit::ActionToSpawn> actionToSpawnNextCharacter;
    bool isImmediate = false;
    /// For `Away`: when it comes back, on the game clock.
    float willArriveAt = 0;
    std::uint64_t serial = 0;

    static AmbulanceState shared(VisitorVehicleState state) { return {.state = state}; }
    bool operator==(const AmbulanceState& other) const { return state == other.state && serial == other.serial; }
};

class AmbulanceControllerInit final : public VisitorVehicleControllerInit {
public:
    static constexpr float SIREN_SECONDS = 5;

    AmbulanceControllerInit(AmbulanceController& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    /// It keeps no state: each visit finds it by whether a patient lies in its bed.
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const AmbulanceState& saved, const PostLoadInitCommonArgs& commonArgs);

    const RxVal<AmbulanceState>& state() const { return _state; }

private:
    void SetupStateChange(const PostLoadInitCommonArgs& commonArgs);
    void onStateUpdated(const AmbulanceState& state);
    void setState(AmbulanceState state) { _state.setValue(std::move(state)); }
    AmbulanceState newState(VisitorVehicleState state) { return {.state = state, .serial = ++_serial}; }
    AmbulanceState awayNow(const PatientsInit::ActionToSpawn& next);
    void setBedBlocked(bool blocked) const;
    void pressScreenButton();
    /// Drives away to fetch that patient.
    void setOff(const PatientsInit::ActionToSpawn& next);
    /// As it drives off, with nothing in it but its own things.
    void putOutWhatRidesAlong();
    std::vector<Handle<ISurface>> shelves() const;
    void setShelvesBlocked(bool blocked) const;

    Handle<SnapperHolder> bed() const;
    Handle<Door> door() const;

    Handle<AmbulanceController> _backing;
    RxRef<AmbulanceState> _state{AmbulanceState::shared(VisitorVehicleState::ArrivedFull)};
    std::uint64_t _serial = 0;
    bool _stateChangeWasInitialized = false;
};

/// The record that older saves have of an ambulance. It is read, and never written.
class AmbulanceSaveData final : public ISaveData {
public:
    static constexpr std::string_view STATE = "s";
    /// The arrival time that an older ambulance wrote when it was away. It is read by nobody, and never written, since
    /// the record's kind has this key.
    static constexpr std::string_view TIME = "t";

    AmbulanceSaveData(BaseSaveData baseSaveData, VisitorVehicleState state)
        : baseSaveData(std::move(baseSaveData)), state(state) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const VisitorVehicleState state;

    SaveDataType GetDataType() const override { return SaveDataType::Ambulance; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return baseSaveData.position; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
