/*
 * Declares a door made of leaves and the record that saves it. Authored leaves in _doors get
 * runtime counterparts in _initDoors, and state changes, blocking and saving go through those, so
 * they need Initialize first. The initial look works on the authored leaves alone and needs no
 * initialization.
 */
#pragma once

#include "game/clickables/clickable_part.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/states/condition_records.h"

namespace dv::game {

class DoorSaveData;
class Surface;
class SurfaceForwarder;

/// The doors of a cupboard or a room. The shelves behind them exist only while at least one is open.
class Door final : public ISerializedInteractable,
                   public IClickablePartSerializedInteractable,
                   public IInitialLook,
                   public ITriggerRoleSource {
public:
    using SaveData = DoorSaveData;

    static void describe(TypeBuilder<Door>& type);

    // Must follow Initialize, as it reads the runtime leaves and hides the surfaces when none is
    // open.
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    // Replays taps instead of setting a state, so it is meant for leaves that are still shut: one
    // tap on a leaf already open would shut it.
    void SetStateFromSave(const DoorSaveData& saveData, const PostLoadInitCommonArgs& commonArgs);

    /// Every leaf at once.
    Task<> ChangeState(bool isOpened, CommonArgs args, bool isImmediate);
    // Joined anew from the leaves on each call, and false when there are none.
    RxVal<DoorIsOpenCondition> isAnyDoorOpened() const;
    // Empty before Initialize. The span views the member, so it must not outlive the door.
    std::span<const Owned<ClickablePartDoorInit>> initDoors() const { return _initDoors; }

    /// While any key blocks them, the leaves swallow their taps.
    void SetBlockedState(const std::string& objectId, bool isBlocked);
    // Callers that block independently need different keys; if two share one, the first Enable
    // lifts the block for both.
    void Disable(const std::string& objectId) { SetBlockedState(objectId, true); }
    void Enable(const std::string& objectId) { SetBlockedState(objectId, false); }
    bool isBlocked() const { return !_blockers.empty(); }

    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

    void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& args) const;
    InitialLookStep initialLookStep() const override { return InitialLookStep::Door; }
    // Shows the leaves shut, but only if the arguments carry common args.
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void onExpire() override;
    void OnDoorChangedState() const;

    std::vector<Handle<ClickablePartDoor>> _doors;
    /// Without any, its object's own surface is behind the doors.
    Option<std::vector<Handle<SurfaceForwarder>>> _maybeSurfaceForwarders;

    // One for each entry of _doors, at the same index.
    std::vector<Owned<ClickablePartDoorInit>> _initDoors;
    // Chosen once in Initialize, then shown and hidden together.
    std::vector<Handle<Surface>> _surfaces;
    std::set<std::string> _blockers;
};

class DoorForwarder final : public CustomInteractableObjectForwarder<Door> {};

class DoorSaveData final : public ISerializedInteractableSaveData {
public:
    // Reading and writing share this key, so a change to it cuts off saves already written.
    static constexpr std::string_view ARE_DOORS_OPENED = "drs";

    explicit DoorSaveData(std::vector<bool> areDoorsOpened) : areDoorsOpened(std::move(areDoorsOpened)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    // One flag per leaf by position: {false, true} means the second is open. Reordering _doors
    // hands the flags of older saves to other leaves.
    const std::vector<bool> areDoorsOpened;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Door; }
    void WriteToJObject(Json& obj) const override;
    // Only schedules the work; the leaves are not yet in their saved state when it returns.
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
