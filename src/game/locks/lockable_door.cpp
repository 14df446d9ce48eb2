/*
 * Works a set of doors by a key held in the object's zone. The zone part hands its enter, stay and
 * leave events to the plain interaction zone, and on top of that staying runs down a timer in the
 * init object and leaving refills it. Once the timer falls below zero, each leaf gets one tap. No
 * lock state is stored: it is derived from whether a leaf is open. A restored record is kept until
 * the post-load, which replays it on the leaves.
 */
#include "game/locks/lockable_door.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/reactive/join_all.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "game/clickables/clickable_part.h"
#include "game/locks/door_records.h"
#include "game/objects/init_parameters.h"
#include "game/props/door.h"

namespace dv::game {

void LockableDoor::describe(TypeBuilder<LockableDoor>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &LockableDoor::_properties).notNull();
    type.field("_unlockingDuration", &LockableDoor::_unlockingDuration);
}

LockableDoor::LockableDoor() {
    _properties.push_back(makeOwned<Door>());
    _properties.push_back(makeOwned<LockableDoorZone>());
    _properties.push_back(makeOwned<InteractionZone>());
}
LockableDoor::~LockableDoor() = default;

Owned<InteractableObjectBaseInit> LockableDoor::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<LockableDoorInit>(*this, args);
}

// Searches by type and not by index, so further properties may stand anywhere in the list. A list
// without a Door throws.
Door& LockableDoor::door() const {
    for (const auto& property : _properties) {
        if (auto* door = dynamic_cast<Door*>(property.get())) {
            return *door;
        }
    }
    throw std::runtime_error("A lockable door has no Door");
}

InteractionZone& LockableDoor::interactionZone() const {
    for (const auto& property : _properties) {
        if (auto* zone = dynamic_cast<InteractionZone*>(property.get())) {
            return *zone;
        }
    }
    throw std::runtime_error("A lockable door has no InteractionZone");
}

LockableDoorInit& LockableDoorZone::door() const {
    // A cast to a reference throws std::bad_cast when it fails, so this part works only on an
    // object whose init is a lockable door's.
    return dynamic_cast<LockableDoorInit&>(owner());
}

InteractionZone& LockableDoorZone::zone() const {
    return dynamic_cast<LockableDoor&>(owner().backing()).interactionZone();
}

void LockableDoorZone::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                              Handle<TriggerForwarder> zoneTrigger) {
    // Coming in does not restart the key's time.
    zone().OnEnterInteractionZone(interactingInit, zoneTrigger);
}

void LockableDoorZone::OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                             Handle<TriggerForwarder> zoneTrigger) {
    zone().OnStayInteractionZone(interactingInit, zoneTrigger);
    // Each call takes a whole frame's time off, so the duration comes out right only with one call
    // per frame.
    door().CountDownWithKeyHeld();
}

void LockableDoorZone::OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                              Handle<TriggerForwarder> zoneTrigger) {
    zone().OnLeaveInteractionZone(interactingInit, zoneTrigger);
    // Time does not add up over several visits: with a duration of 1 s, a key held for 0.6 s and
    // taken out needs the full second when it comes back.
    door().ResetUnlockProgress();
}

RxVal<DoorIsLockedCondition> LockableDoorZone::isLocked() const {
    return door().isLocked();
}

LockableDoorInit::LockableDoorInit(LockableDoor& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing), _unlockingTimeLeft(backing.unlockingDuration()) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void LockableDoorInit::SetStateFromSave(const LockableDoorSaveData& saveData) {
    // Applied at the post-load: what the doors run may reach objects that are restored after this one.
    _maybeSaveData.emplace(saveData);
    // Stays empty when the record has no regular position; saving then writes the present depth.
    _recordedDepth = saveData.baseSaveData.position.AsRegularPosition().Map([](Vector3 local) { return local.z; });
}

void LockableDoorInit::SetSaveData() {
    const CommonArgs args = maybeCommonArgs();
    if (!args) {
        Log::Error("[LockableDoor] Could not get commonArgs in SetSaveData", this);
        return;
    }
    if (!_maybeSaveData) {
        return;
    }
    RestoreRecordedDoors(door(), _maybeSaveData->areDoorsOpened, args, *this);
}

void LockableDoorInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // The record is replayed before the doors' own post-load, which therefore finds them as they
    // were saved.
    SetSaveData();
    door().PostLoadInit(commonArgs);
    // What else it was given, such as the tap-or-drag and the snapper by which the room editor moves one on a wall.
    for (const auto& property : _backing->properties()) {
        ISerializedInteractable* own = property.get();
        // The Door has had its post-load above, and the two zone parts get none from here.
        if (!dynamic_cast<Door*>(own) && !dynamic_cast<LockableDoorZone*>(own) &&
            !dynamic_cast<InteractionZone*>(own)) {
            property->PostLoadInit(commonArgs);
        }
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
    // Read last, so that it includes whatever the steps above did to the position. CreateSaveData
    // compares with it to tell whether the door has moved since.
    _positionAfterLoading = localPosition();
}

std::vector<ClickableData> LockableDoorInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    return door().GetActiveClickableParts(commonArgs);
}

void LockableDoorInit::CountDownWithKeyHeld() {
    _unlockingTimeLeft -= clocks().deltaTime();
    // Exactly zero is not enough: with 1 s and frames of 0.25 s the rest goes 0.75, 0.5, 0.25, 0,
    // and the taps come in the fifth frame, at -0.25.
    if (_unlockingTimeLeft >= 0) {
        return;
    }
    const CommonArgs args = maybeCommonArgs();
    // The timer stays below zero on this way out, so the next frame with the key held tries again.
    if (!args) {
        Log::Error(format("[{0}] Cannot unlock door {1} because PostLoadInitCommonArgs is not available.",
                          "LockableDoor", ToString()),
                   this);
        return;
    }
    for (const auto& leaf : door().initDoors()) {
        leaf->InvokeAction(args, false).forget();
    }
    // A key that simply stays in the zone taps the doors again after another full duration.
    ResetUnlockProgress();
}

RxVal<DoorIsLockedCondition> LockableDoorInit::isLocked() const {
    // One open leaf is enough to unlock the whole: {shut, open} joins to true, which the map turns
    // into not locked. The value is reactive, so it follows later taps.
    return JoinAll(ToVector(door().initDoors(), [](const auto& leaf) { return leaf->IsOpened(); }), false,
                   std::logical_or())
        .Map([](bool isAnyOpen) { return DoorIsLockedCondition{!isAnyOpen, ActionApplyType::OverTime}; });
}

SaveDataPtr LockableDoorInit::CreateSaveData() const {
    // The depth that sorting gives it changes from one play to the next. While it stays where it was loaded, it keeps
    // its record's, as a custom object does, so that a save after a restart writes the same.
    BaseSaveData base = BaseSaveData::of(*this);
    // If the record had depth 3 and sorting made it 5 on loading, an unmoved door is saved with 3
    // and a moved one with its present depth. The comparison is exact and covers the depth too, so
    // a change of depth alone also counts as a move.
    if (_recordedDepth && base.position.AsRegularPosition() == Some(_positionAfterLoading)) {
        base.position = Vector3(Vector2(_positionAfterLoading), *_recordedDepth);
    }
    return makeShared<LockableDoorSaveData>(std::move(base), RecordDoors(door()));
}

SaveDataPtr LockableDoorSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<LockableDoorSaveData>(BaseSaveData::ReadFromJObject(obj),
                                            ToVector(obj.at(ARE_DOORS_OPENED).elements(), &Json::asBool));
}

void LockableDoorSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[ARE_DOORS_OPENED] = Json::array(ToVector(areDoorsOpened, [](bool isOpened) { return Json(isOpened); }));
}

SaveDataPtr LockableDoorSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // Only the base data is mapped. The flags belong to leaves by index and are copied as they
    // are.
    return makeShared<LockableDoorSaveData>(baseSaveData.MapReferencedObjectIds(mapper), areDoorsOpened);
}

void LockableDoorSaveData::restore(const RestoreArgs& args) const {
    if (auto* door = expect<LockableDoorInit>(args.init, "LockableDoor")) {
        // The position is applied at once, while the flags wait for the post-load. An object of
        // another type gets neither.
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        door->SetStateFromSave(*this);
    }
}

std::string LockableDoorSaveData::ToString() const {
    std::string flags;
    for (const bool flag : areDoorsOpened) {
        // The text is empty only before the first flag, so {true, false} becomes "true, false"
        // with no comma in front.
        flags += flags.empty() ? "" : ", ";
        flags += flag ? "true" : "false";
    }
    return "[baseSaveData=" + baseSaveData.ToString() + ", areDoorsOpened=[" + flags + "]]";
}

} // namespace dv::game
