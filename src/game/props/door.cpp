/*
 * Runs several door leaves as one door and ties the surfaces behind them to whether any leaf is
 * open. Initialize builds a runtime leaf for each authored one and subscribes to it; a change then
 * goes through isAnyDoorOpened to OnDoorChangedState, which shows or hides the surfaces.
 * PostLoadInit settles the shut case and lets the room editor block taps. A save holds one flag
 * per leaf by position, and a restore replays taps in a deferred step.
 */
#include "game/props/door.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/reactive/join_all.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/surfaces/surface.h"

namespace dv::game {
namespace {

// Its own key among the blockers, so closing the room editor does not lift a block set under
// another key.
constexpr auto ROOM_EDITOR_KEY = "room-editor5";

} // namespace

void Door::describe(TypeBuilder<Door>& type) {
    type.field("_doors", &Door::_doors).notNull();
    type.field("_maybeSurfaceForwarders", &Door::_maybeSurfaceForwarders);
}

// Runtime leaves are added in the order of _doors, which the saved flags rely on.
void Door::Initialize(InteractableObjectBaseInit& init) {
    for (const Handle<ClickablePartDoor>& leaf : _doors) {
        _initDoors.push_back(makeOwned<ClickablePartDoorInit>(*leaf, init));
        // The current value is not reported here, as _surfaces is filled in only below;
        // PostLoadInit deals with the starting state.
        _initDoors.back()->IsOpened().SubscribeWithoutEmit(init.sceneObjectTracker(), [this] { OnDoorChangedState(); });
    }
    if (_maybeSurfaceForwarders) {
        _surfaces = ToVector(*_maybeSurfaceForwarders, [](const auto& forwarder) { return forwarder->GetProperty(); });
    } else if (const auto own = init.GetProperty<Surface>()) {
        // An object without a Surface leaves the list empty, and its doors then show and hide
        // nothing.
        _surfaces = {own};
    }
}

void Door::onExpire() {
    for (const auto& door : _initDoors) {
        door->expire();
    }
}

// Judges by all the leaves, not the one that changed: with two open, shutting one keeps the
// surfaces shown, and shutting the other hides them.
void Door::OnDoorChangedState() const {
    const bool isOpen = isAnyDoorOpened().value().isOpen;
    for (const Handle<Surface>& surface : _surfaces) {
        if (surface && surface->IsActive() != isOpen) {
            isOpen ? surface->Show() : surface->Hide();
        }
    }
}

// The leaves finish their own loading first, since the check below reads their state.
void Door::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& door : _initDoors) {
        door->PostLoadInit(commonArgs);
    }
    // A door that starts shut has reported no change. What the save puts on its shelves is there only by now, too.
    if (!isAnyDoorOpened().value().isOpen) {
        for (const Handle<Surface>& surface : _surfaces) {
            surface->Hide();
        }
    }
    commonArgs.roomEditorIsOpenRx().Subscribe(owner().sceneObjectTracker(),
                                              [this](bool isOpen) { SetBlockedState(ROOM_EDITOR_KEY, isOpen); });
}

RxVal<DoorIsOpenCondition> Door::isAnyDoorOpened() const {
    // The seed false makes a door without leaves count as shut. Leaves false and true join to
    // true.
    return JoinAll(ToVector(_initDoors, [](const auto& door) { return door->IsOpened(); }), false, std::logical_or())
        .Map([](bool isOpen) { return DoorIsOpenCondition{isOpen, ActionApplyType::OverTime}; });
}

Task<> Door::ChangeState(bool isOpened, CommonArgs args, bool isImmediate) {
    // ToVector calls every leaf before the first co_await, so a slow leaf does not hold up the
    // start of the next. The task ends when the last of them has.
    for (const Task<bool>& change :
         ToVector(_initDoors, [&](const auto& door) { return door->ChangeState(isOpened, args, isImmediate); })) {
        co_await change;
    }
}

// Blocks overlap by key: with "a" and "b" set, lifting "a" still leaves the door blocked. Setting
// one key twice counts once, so a single lift removes it.
void Door::SetBlockedState(const std::string& objectId, bool isBlocked) {
    if (isBlocked) {
        _blockers.insert(objectId);
    } else {
        _blockers.erase(objectId);
    }
    for (const auto& door : _initDoors) {
        door->SetBlocked(objectId, isBlocked);
    }
}

std::vector<ClickableData> Door::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    // Blocked leaves stay in the list and are only marked as not active.
    return ToVector(_initDoors, [this](const auto& door) { return ClickableData(*door, !isBlocked()); });
}

void Door::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    if (rule == RoleRule::Clicking) {
        AddToAllTriggerForwardersStatic(TriggerForwarderType::Click, forwarders);
    }
}

void Door::SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& args) const {
    // Goes through the authored leaves, because _initDoors is empty until Initialize has run.
    for (const Handle<ClickablePartDoor>& leaf : _doors) {
        leaf->SetToStateWithoutBeingInitialized(isOpened, args);
    }
}

void Door::showInitialLook(Transform& tr, const InitialLookArgs& args) {
    if (args.commonArgs) {
        SetToStateWithoutBeingInitialized(false, *args.commonArgs);
    }
}

PropertySaveDataPtr Door::CreateSaveData() const {
    // Sized by the authored leaves, so a door that was not initialized still gives one flag for
    // each, all false.
    std::vector<bool> opened(_doors.size());
    for (std::size_t index = 0; index < _initDoors.size(); ++index) {
        opened[index] = _initDoors[index]->IsOpened().value();
    }
    return makeShared<DoorSaveData>(std::move(opened));
}

// Counts on the leaves being shut beforehand. For a saved {true, false} the first leaf gets one
// tap and ends open, the second gets two and ends shut. More flags than leaves makes at() throw;
// with fewer, the remaining leaves are not touched.
void Door::SetStateFromSave(const DoorSaveData& saveData, const PostLoadInitCommonArgs& commonArgs) {
    for (std::size_t index = 0; index < saveData.areDoorsOpened.size(); ++index) {
        // A shut door is opened and shut again, so that both of its lists have settled its look.
        for (int taps = saveData.areDoorsOpened[index] ? 1 : 2; taps > 0; --taps) {
            _initDoors.at(index)->InvokeAction(commonArgs, true).forget();
        }
    }
}

PropertySaveDataPtr DoorSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<DoorSaveData>(ToVector(obj.at(ARE_DOORS_OPENED).elements(), &Json::asBool));
}

void DoorSaveData::WriteToJObject(Json& obj) const {
    obj[ARE_DOORS_OPENED] = Json::array(ToVector(areDoorsOpened, [](bool isOpened) { return Json(isOpened); }));
}

void DoorSaveData::restore(const PropertyRestore& restore) const {
    // The deferred step runs after this call has returned, so it shares ownership of the record,
    // holds its own CommonArgs and tests the door again before use.
    if (const auto door = restore.GetPropertyOrLog<Door>()) {
        // What its leaves run on opening may reach any object of the load, so it waits until they are all back.
        restore.defer("Door save state",
                      [door, record = std::static_pointer_cast<const DoorSaveData>(shared_from_this()),
                       args = CommonArgs(restore.commonArgs)] {
                          if (door) {
                              door->SetStateFromSave(*record, *args);
                          }
                      });
    }
}

} // namespace dv::game
