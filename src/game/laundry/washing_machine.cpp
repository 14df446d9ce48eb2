/*
 * Washes what lies in the drum when the door closes on it. The door's state drives the rest:
 * `onDoor` switches the snap collider and, for a filled drum, starts the actions and the
 * animation, whose end cleans the laundry. While that lasts `_isCleaning` keeps the door from
 * being clickable. The saved record holds the door, the location and the drum's contents, but not
 * a wash in progress.
 */
#include "game/laundry/washing_machine.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/clickables/clickable_part.h"
#include "game/food/washable.h"
#include "game/objects/init_parameters.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/visit.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void WashingMachine::describe(TypeBuilder<WashingMachine>& type) {
    type.base<InteractableObjectBase>();
    type.field("door", &WashingMachine::_door).notNull();
    type.field("_snapperHolder", &WashingMachine::_snapperHolder).notNull();
    type.field("_washingAnimation", &WashingMachine::_washingAnimation).notNull();
    type.field("_snapCollider", &WashingMachine::_snapCollider).notNull();
    type.field("_triggeredActionsOnStartWashing", &WashingMachine::_triggeredActionsOnStartWashing);
    type.field("_triggeredActionsOnFinishWashing", &WashingMachine::_triggeredActionsOnFinishWashing);
}

WashingMachine::WashingMachine() : _snapperHolder(makeOwned<SnapperHolder>()) {}
WashingMachine::~WashingMachine() = default;

Owned<InteractableObjectBaseInit> WashingMachine::Initialize(const InteractableObjectArgs& args) {
    Owned<InteractableObjectBaseInit> init = makeOwned<WashingMachineInit>(*this, args);
    // The holder is given the finished init object, so this has to follow its construction.
    _snapperHolder->initializeFor(*init);
    return init;
}

void WashingMachine::SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& args) const {
    _door->SetToStateWithoutBeingInitialized(isOpened, args);
}

void WashingMachine::showInitialLook(Transform&, const InitialLookArgs& args) {
    // The closed look needs the common arguments; without them the door is left as it stands.
    if (args.commonArgs) {
        SetToStateWithoutBeingInitialized(false, *args.commonArgs);
    }
}

WashingMachineInit::WashingMachineInit(WashingMachine& backing, const Args& args)
    : InteractableObjectBaseInit(args),
      _backing(backing),
      _door(makeOwned<ClickablePartDoorInit>(*backing._door, *this)) {
    useProperties(backing.properties());
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

WashingMachineInit::~WashingMachineInit() = default;

SnapperHolder& WashingMachineInit::snapperHolder() const {
    // A reference cast throws `std::bad_cast` if the holder is of another type, so the callers
    // need no null test.
    return dynamic_cast<SnapperHolder&>(*_backing->_snapperHolder);
}

void WashingMachineInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    _door->PostLoadInit(commonArgs);
    snapperHolder().PostLoadInit(commonArgs);
    _backing->_triggeredActionsOnStartWashing.InitializeWithAudio(commonArgs.audioManager());
    _backing->_triggeredActionsOnFinishWashing.InitializeWithAudio(commonArgs.audioManager());
    // `onDoor` uses the common arguments, the holder and the start actions, so all of these are
    // prepared before it can be called.
    _door->IsOpened().Subscribe(sceneObjectTracker(), [this](bool isOpened) { onDoor(isOpened); });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

// Closing on two shirts starts a wash; closing on an empty drum just disables the collider. The
// collider is on while the door is open, and off otherwise.
void WashingMachineInit::onDoor(bool isOpened) {
    if (!isOpened && !snapperHolder().currentlySnapped().value().empty()) {
        _backing->_triggeredActionsOnStartWashing.InvokeAction(TriggerActionsParams(_commonArgs, true)).forget();
        CleanSnappedObjects();
    }
    _backing->_snapCollider->setEnabled(isOpened);
}

void WashingMachineInit::CleanSnappedObjects() {
    _isCleaning = true;
    const kit::TweenManager animation = _backing->_washingAnimation->manager();
    // Subscribed before `play`, so the end cannot be missed. The contents are read when the
    // animation ends, not when it starts.
    animation.onEnd().subscribeForOneEvent(sceneObjectTracker(), [this] {
        for (const SnappedState& state : snapperHolder().currentlySnapped().value()) {
            if (const Handle<InteractableObjectBaseInit> laundry = state.holderData.snapperObject) {
                // Things snapped to the laundry are cleaned along with it. An object that is not
                // washable still returns `Continue`, so that the visit goes on to what is attached
                // to it.
                RunActionOnThisAndAllSnappedObjectsRecursive(*laundry, [](InteractableObjectBaseInit& object) {
                    if (const auto washable = object.GetProperty<IWashable>()) {
                        washable->MakeClean(true);
                    }
                    return VisitResult::Continue;
                });
            }
        }
        _backing->_triggeredActionsOnFinishWashing.InvokeAction(TriggerActionsParams(_commonArgs, true)).forget();
        _isCleaning = false;
    });
    animation.play();
}

std::vector<ClickableData> WashingMachineInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    return {ClickableData(*_door, !_isCleaning)};
}

void WashingMachineInit::SetStateFromSave(bool isDoorOpened, const SnapperHolderSaveData& holderData,
                                          const RestoreArgs& args) {
    const CommonArgs commonArgs(args.commonArgs);
    // An open door takes one run of the action, a closed one takes two. The drum is filled after
    // these moves, so the saved laundry is not yet there for `onDoor` to find.
    _door->InvokeAction(commonArgs, true).forget();
    if (!isDoorOpened) {
        _door->InvokeAction(commonArgs, true).forget();
    }
    holderData.SetStateFromSave(snapperHolder(), objectId().ToString(), args);
}

SaveDataPtr WashingMachineInit::CreateSaveData() const {
    const auto holder = std::dynamic_pointer_cast<const SnapperHolderSaveData>(snapperHolder().CreateSaveData());
    return makeShared<WashingMachineSaveData>(_door->IsOpened().value(), objectLocation(),
                                              holder ? *holder : SnapperHolderSaveData());
}

SaveDataPtr WashingMachineSaveData::ReadFromJObject(const Json& obj) {
    // Read with `at`, since a location has no fallback, unlike the door and the drum below.
    IObjectLocation location = IObjectLocation::read(obj.at(LOCATION_KEY));
    // A damaged door or drum costs only itself: a door that cannot be read is closed, and a drum holds nothing.
    const Json* door = obj.find(IS_DOOR_OPENED);
    // A door saved as the text "true" is no bool, so it is logged and read as closed. The message
    // uses `location`, which is moved away just after.
    if (!door || !door->isBool()) {
        Log::Warning(format("WashingMachine: the door of `{}` cannot be read, and is closed.", location));
    }
    const Json* drum = obj.find(SNAPPER_DATA);
    return makeShared<WashingMachineSaveData>(door && door->isBool() && door->asBool(), std::move(location),
                                              SnapperHolderSaveData::ReadFromJObject(drum ? *drum : Json::object()));
}

void WashingMachineSaveData::WriteToJObject(Json& obj) const {
    obj[IS_DOOR_OPENED] = Json(isDoorOpened);
    obj[LOCATION_KEY] = _objectLocation.toJson();
    obj[SNAPPER_DATA] = SerializedInteractableConverter::WriteJson(makeShared<SnapperHolderSaveData>(holderData));
}

// The machine's own id comes first, then those of the drum. An id added to the record must be
// listed here and also replaced in `MapReferencedObjectIds`.
std::vector<IObjectId> WashingMachineSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids{_objectLocation.GetObjectId()};
    for (const IObjectId& id : holderData.GetReferencedObjectIds()) {
        ids.push_back(id);
    }
    return ids;
}

// Returns a new record with the ids replaced in both the location and the drum; this one stays
// unchanged.
SaveDataPtr WashingMachineSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<WashingMachineSaveData>(isDoorOpened, _objectLocation.MapReferencedObjectIds(mapper),
                                              holderData.MapReferencedObjectIdsTyped(mapper));
}

void WashingMachineSaveData::restore(const RestoreArgs& args) const {
    // Nothing is restored when the object turns out not to be a washing machine.
    if (auto* machine = expect<WashingMachineInit>(args.init, "WashingMachine")) {
        machine->SetStateFromSave(isDoorOpened, holderData, args);
    }
}

} // namespace dv::game
