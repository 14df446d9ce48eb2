/*
 * Turns a tap into a new box: `GetTouchResult` hands out a click that starts `InvokeAction`, which
 * runs the first list of actions, measures the holder, picks a template by width, spawns it and
 * runs the second list on it. `PackingMachine` owns the serialized setup, and `PackingMachineInit`
 * works on that same setup through a handle, the holder and the state controller included. The
 * constructor and then `PostLoad` set these two up, the holder before the states each time. A save
 * takes the location and what the holder holds, but not `boxIndex`, which starts from 0 again.
 */
#include "game/packing/packing_machine.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper_holder.h"
#include "game/states/object_state_controller.h"

namespace dv::game {
namespace {

// The holder writes its own keys into the same JSON object, so this key must differ from all of
// those. Reading and writing share it.
constexpr std::string_view OBJECT_LOCATION = "loc";

} // namespace

void PackingMachine::describe(TypeBuilder<PackingMachine>& type) {
    type.base<InteractableObjectBase>();
    type.field("_boxTemplatesByWidth", &PackingMachine::_boxTemplatesByWidth);
    type.field("_spawnTransform", &PackingMachine::_spawnTransform).notNull();
    type.field("_triggeredActionsBeforeSpawning", &PackingMachine::_triggeredActionsBeforeSpawning);
    type.field("_triggeredActionsAfterSpawning", &PackingMachine::_triggeredActionsAfterSpawning);
    type.field("_customSnapperHolder", &PackingMachine::_customSnapperHolder).notNull();
    type.field("_objectStateController", &PackingMachine::_objectStateController).notNull();
}

// Both parts exist from construction on, so `properties()` and the two casts below have something
// to work with before any field is read.
PackingMachine::PackingMachine()
    : _customSnapperHolder(makeOwned<SnapperHolder>()), _objectStateController(makeOwned<ObjectStateController>()) {}
PackingMachine::~PackingMachine() = default;

Owned<InteractableObjectBaseInit> PackingMachine::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<PackingMachineInit>(*this, args);
}

PackingMachineInit::PackingMachineInit(PackingMachine& backing, const Args& args)
    : InteractableObjectBaseInit(args), _machine(backing) {
    // The holder is the only property that the states can look at. The states themselves are found on the machine
    // too, so that what is carried over it, and what turns or re-sorts it, reaches them. The machine is its own
    // clickable, found as every other one is: by what points at a clickable, and by what gives its colliders their
    // part in a tap.
    useProperties(backing.properties(), {this, &stateController()});
    snapperHolder().initializeFor(*this);
    stateController().initializeFor(*this);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

SnapperHolder& PackingMachineInit::snapperHolder() const {
    // The field has only the interface type. The cast to a reference throws `std::bad_cast` if it
    // holds another kind of property, where a cast to a pointer would give null.
    return dynamic_cast<SnapperHolder&>(*_machine->_customSnapperHolder);
}

ObjectStateController& PackingMachineInit::stateController() const {
    return dynamic_cast<ObjectStateController&>(*_machine->_objectStateController);
}

void PackingMachineInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    snapperHolder().PostLoadInit(commonArgs);
    stateController().PostLoadInit(commonArgs);
    _machine->_triggeredActionsBeforeSpawning.InitializeWithAudio(audio());
    _machine->_triggeredActionsAfterSpawning.InitializeWithAudio(audio());
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

Option<TouchResult> PackingMachineInit::GetTouchResult(const TouchQuery& touch, bool isSpecific,
                                                       bool shouldBlockClickable) {
    // In these cases the machine takes no click of its own, and the base class decides what the
    // touch does.
    if (shouldBlockInteractions() || shouldBlockClickable || touch.commonArgs.roomEditorIsOpen()) {
        return InteractableObjectBaseInit::GetTouchResult(touch, isSpecific, shouldBlockClickable);
    }
    // The click outlives this call, so it captures its own values and not the reference `touch`.
    // The task is let go with `forget`, so a tap that packs nothing passes without notice here.
    const auto click = [self = Handle(this), position = touch.position(), commonArgs = CommonArgs(touch.commonArgs)] {
        self->EmitClickEvent(position);
        self->InvokeAction(*commonArgs).forget();
    };
    return TouchResult::WaitForTouchUp{this, click, false};
}

bool PackingMachineInit::AreTriggerActionsRunning() const {
    return _machine->_triggeredActionsBeforeSpawning.isPlaying() ||
           _machine->_triggeredActionsAfterSpawning.isPlaying();
}

void PackingMachineInit::SetBlockedState(const std::string&, bool) {
    // Blocking has no effect on this machine: the call changes nothing, and `blockers()` keeps
    // returning an empty set.
    Log::Error("PackingMachine does not support blocking clicks by id, ignoring.");
}

Option<float> PackingMachineInit::ChooseWidth(std::vector<float> keys, float itemWidth) {
    if (keys.empty()) {
        return None;
    }
    // The search needs ascending order to find the narrowest box that fits. With keys 3, 1 and 2,
    // a width of 1.5 gives 2, and a width of 5 fits none and gives the last, 3.
    std::ranges::sort(keys);
    const auto fits = std::ranges::find_if(keys, [&](float key) { return key >= itemWidth; });
    return fits != keys.end() ? *fits : keys.back();
}

Option<float> PackingMachineInit::itemWidth() const {
    Option<float> widest;
    for (const SnappedState& state : snapperHolder().currentlySnapped().value()) {
        const Handle<InteractableObjectBaseInit>& item = state.holderData.snapperObject;
        // A character standing in the holder is no parcel.
        if (!item || !state.holderData.resolvedPair.asDefault()) {
            continue;
        }
        const float width = item->currentSortingData().collisionSize().x;
        widest = widest ? std::max(*widest, width) : width;
    }
    return widest;
}

Task<bool> PackingMachineInit::InvokeAction(TriggerActionsParams args, ClickOptions options) {
    // One run at a time: while either list plays, a further call ends here, before it can measure
    // anything or use up a turn of `boxIndex`.
    if (AreTriggerActionsRunning()) {
        co_return false;
    }
    PackingMachine& machine = *_machine;
    const InvokeOptions invoke{.isImmediate = options.isImmediate,
                               .needToWaitForPreviousRunToRunAgain = options.needToWaitForPreviousRunToRunAgain,
                               .token = options.cancellationToken};
    if (machine._triggeredActionsBeforeSpawning.hasActions()) {
        co_await machine._triggeredActionsBeforeSpawning.InvokeAction(args, invoke);
    }
    // The wait above may outlast the machine or the common arguments. `machine` is read again only
    // once this check has passed.
    if (wasDestroyed() || !args.commonArgs) {
        co_return false;
    }

    // Measured after those actions, which may have changed what it holds. With nothing to measure, or no boxes at
    // all, there is nothing to bring out.
    const Option<float> width = itemWidth();
    std::vector<float> keys;
    for (const auto& [key, templates] : machine._boxTemplatesByWidth) {
        keys.push_back(key);
    }
    const Option<float> key = width ? ChooseWidth(keys, *width) : None;
    if (!key) {
        co_return false;
    }
    // The key was taken from this same dictionary with no wait in between, so the lookup finds it.
    // Its list can still be empty, and the check below keeps the modulo from dividing by zero.
    const std::vector<InteractableObjectHolderBundleAssetRef>& templates = *machine._boxTemplatesByWidth.find(*key);
    if (templates.empty()) {
        co_return false;
    }
    // Boxes of one width take turns: with three templates, an index of 4 gives 4 % 3 = 1, the
    // second one. The count moves on before the spawning, so a box that fails to spawn has still
    // used its turn.
    const InteractableObjectHolderBundleAssetRef& box = templates[boxIndex % templates.size()];
    ++boxIndex;

    // The box drops onto whatever is below the chute, as a thing let go would, so that it is saved lying there.
    const Vector3 position = machine._spawnTransform->position();
    const Handle<InteractableObjectHolderInit> spawned =
        Spawning::Spawn(position, box.address(), *args.commonArgs, {.fall = true});
    if (!spawned) {
        Log::Error(format("Failed to spawn object `{}`", box.addressStr()));
        co_return false;
    }
    // The result comes only after these actions end. They get the wait flag set whatever the
    // caller's options say; of those options, only `isImmediate` is carried over.
    if (machine._triggeredActionsAfterSpawning.hasActions()) {
        co_await machine._triggeredActionsAfterSpawning.InvokeAction(
            ActionTarget::Right(spawned->interactableInit().getTransform()), args,
            {.isImmediate = options.isImmediate, .needToWaitForPreviousRunToRunAgain = true});
    }
    co_return true;
}

SaveDataPtr PackingMachineInit::CreateSaveData() const {
    return makeShared<PackingMachineSaveData>(objectLocation(), snapperHolder().CreateSaveData2());
}

SaveDataPtr PackingMachineSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<PackingMachineSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)),
                                              SnapperHolderSaveData::ReadFromJObject(obj));
}

void PackingMachineSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    holderData.WriteToJObject(obj);
}

// The ids listed here and those replaced in `MapReferencedObjectIds` must cover the same ground:
// the holder's and the location's. A new field with an id in it belongs in both.
std::vector<IObjectId> PackingMachineSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.GetReferencedObjectIds();
    ids.push_back(_objectLocation.GetObjectId());
    return ids;
}

SaveDataPtr PackingMachineSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<PackingMachineSaveData>(_objectLocation.MapReferencedObjectIds(mapper),
                                              holderData.MapReferencedObjectIdsTyped(mapper));
}

void PackingMachineSaveData::restore(const RestoreArgs& args) const {
    // With an init of another type nothing is restored. Only the holder's content is put back
    // here, not the location.
    if (const auto* machine = expect<PackingMachineInit>(args.init, "PackingMachine")) {
        holderData.SetStateFromSave(machine->snapperHolder(), machine->objectId().ToString(), args);
    }
}

} // namespace dv::game
