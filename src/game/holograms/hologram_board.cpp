/*
 * Runs a board of several projections, of which at most one is meant to show. Two things decide
 * what shows: the board's on/off toggle, and the current hologram, which taps and saves choose. A
 * tap sets the current hologram first; then either the projections are switched directly or the
 * toggle is turned on, and its state change shows the current one through a subscription made in
 * the constructor. As a snapper holder the board keeps nothing itself: it sends each call to the
 * current hologram, to the one that holds the object, or to all of them.
 */
#include "game/holograms/hologram_board.h"

#include "core/collections/matching.h"
#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/clickables/toggle_clickable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper.h"
#include "game/states/condition_records.h"

namespace dv::game {
namespace {

// ImmediateInitialState counts as well, so a state set that way makes the projections change at
// once too.
bool isImmediate(ActionApplyType type) {
    return type == ActionApplyType::Immediate || type == ActionApplyType::ImmediateInitialState;
}

} // namespace

void HologramBoard::describe(TypeBuilder<HologramBoard>& type) {
    type.base<InteractableObjectBase>();
    // With no current hologram, answering() falls back on the first one, so the board needs at
    // least one.
    type.field("_hologramsDict", &HologramBoard::_hologramsDict).nonEmpty();
    type.field("_toggleClickable", &HologramBoard::_toggleClickable).notNull();
    type.field("_properties", &HologramBoard::_properties).notNull();
}

HologramBoard::HologramBoard() : _toggleClickable(makeOwned<ToggleClickable>()) {}
HologramBoard::~HologramBoard() = default;

Owned<InteractableObjectBaseInit> HologramBoard::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<HologramBoardInit>(*this, args);
}

// The record

SaveDataPtr HologramBoardSaveData::ReadFromJObject(const Json& obj) {
    // The location and, further down, the name of the active hologram are read as required
    // members, outside the handling that lets a damaged hologram or switch be lost alone.
    IObjectLocation location = IObjectLocation::read(obj.at(LOCATION_KEY));
    // The warnings name the board, as the owner of the record that is being read.
    const std::string part = "The hologram board's record";
    // A hologram whose record cannot be read is lost alone, and starts afresh as one without a record does.
    std::vector<std::pair<std::string, HologramSaveData>> holograms;
    const Json* array = optionalMember(obj, HOLOGRAMS_ARRAY);
    if (array && !array->isArray()) {
        Log::Warning(
            format("{} \"{}\"{} cannot be read, being no list, and is lost.", part, HOLOGRAMS_ARRAY, ofRecordOwner()));
        // From here on a damaged list is treated as a missing one: the loop runs zero times, and
        // restoring then gives every hologram an empty record.
        array = nullptr;
    }
    for (const Json& entry : array ? array->elements() : Json::Array()) {
        try {
            // The name and the data are both read before emplace_back runs, so a failure in either
            // leaves no half entry in the list.
            holograms.emplace_back(entry.at("Key").asString(), HologramSaveData::ReadFromJObject(entry.at("Value")));
        } catch (const std::exception& error) {
            Log::Warning(format("{}{} has a hologram that cannot be read, and is left out: {}", part, ofRecordOwner(),
                                error.what()));
        }
    }
    // A switch that cannot be read is as a missing one.
    const Json* toggle = optionalMember(obj, TOGGLEABLE);
    PropertySaveDataPtr toggleRecord =
        toggle ? readOrLose(format("{} \"{}\"", part, TOGGLEABLE), PropertySaveDataPtr(),
                            [&] { return SerializedInteractableConverter::ReadJson(*toggle); })
               : nullptr;
    // Reached when the switch is missing and also when reading it fell back to null. The record
    // then says off.
    if (!toggleRecord) {
        toggleRecord = makeShared<ToggleClickableSaveData>(false);
    }
    return makeShared<HologramBoardSaveData>(std::move(holograms), obj.at(ACTIVE_HOLOGRAM).asString(),
                                             std::move(location), std::move(toggleRecord));
}

void HologramBoardSaveData::WriteToJObject(Json& obj) const {
    obj[LOCATION_KEY] = objectLocation.toJson();
    obj[ACTIVE_HOLOGRAM] = Json(activeHologram);
    Json array = Json::array();
    // The member names "Key" and "Value" must match those in ReadFromJObject.
    for (const auto& [name, data] : hologramsData) {
        Json entry = Json::object();
        entry["Key"] = Json(name);
        entry["Value"] = data.WriteToJObject();
        array.push(std::move(entry));
    }
    obj[HOLOGRAMS_ARRAY] = std::move(array);
    obj[TOGGLEABLE] = SerializedInteractableConverter::WriteJson(toggleSaveData);
}

// Gathers what all the projections hold, shown or not, and then the object that the board's own
// location names. Nothing removes duplicates.
std::vector<IObjectId> HologramBoardSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids;
    for (const auto& [name, data] : hologramsData) {
        const std::vector<IObjectId> held = data.GetReferencedObjectIds();
        ids.insert(ids.end(), held.begin(), held.end());
    }
    ids.push_back(objectLocation.GetObjectId());
    return ids;
}

// Only object ids are mapped. The holograms' names, the active one and the switch's record are
// carried over as they are, since they refer to no object by id.
SaveDataPtr HologramBoardSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<HologramBoardSaveData>(
        ToVector(
            hologramsData,
            [&](const auto& entry) { return std::pair(entry.first, entry.second.MapReferencedObjectIds(mapper)); }),
        activeHologram, objectLocation.MapReferencedObjectIds(mapper), toggleSaveData);
}

void HologramBoardSaveData::restore(const RestoreArgs& args) const {
    // If the check yields no board, nothing is restored.
    if (auto* board = expect<HologramBoardInit>(args.init, "HologramBoard")) {
        board->SetStateFromSave(*this, args.commonArgs, args.getSaveData);
    }
}

// At play

HologramBoardInit::HologramBoardInit(HologramBoard& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    // The board answers first, as the switch and as the holder of the current hologram.
    useProperties(backing.properties(), *this);
    // An entry without a type, a hologram or a switch is skipped, because HologramInit
    // dereferences the switch as it is built. The order of the dictionary is kept, which matters
    // as the first entry is the fallback in answering() and when a save names no known hologram.
    for (const auto& [type, hologram] : backing._hologramsDict) {
        if (type && hologram && hologram->_clickablePart) {
            _hologramInits.emplace_back(type, makeOwned<HologramInit>(*hologram, *this));
        }
    }
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    backing._toggleClickable->initializeFor(*this);

    const Handle<HologramBoardInit> self(*this);
    // Only later changes arrive here, not the present state: no hologram has been chosen yet
    // during construction.
    backing._toggleClickable->maybeToggleState().SubscribeWithoutEmit(
        sceneObjectTracker(), [self](const Option<IsToggleableEnabledCondition>& state) {
            if (!self || !state) {
                return;
            }
            const Handle<HologramInit> current = self->currentHologram();
            if (!current) {
                return;
            }
            // When the board goes off, the empty handle matches no projection, so all of them
            // close. With A, B and C and B current, on opens B and closes A and C, and off closes
            // all three.
            self->ToggleAllHolograms(state->enabled ? current : Handle<HologramInit>(),
                                     isImmediate(state->actionApplyType));
        });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

HologramBoardInit::~HologramBoardInit() = default;

// A missing type gives the empty name. CreateSaveData can meet one, as it may take the first key
// straight from the dictionary, where the constructor's check has not been applied.
std::string HologramBoardInit::nameOf(const Handle<HologramType>& type) {
    return type ? type->name() : "";
}

// Empty until a tap or a save has chosen a hologram. Callers have to allow for that or use
// answering() instead.
Handle<HologramInit> HologramBoardInit::currentHologram() const {
    if (!_currentHologram) {
        return {};
    }
    for (const auto& [type, hologram] : _hologramInits) {
        if (type == *_currentHologram) {
            return hologram.handle();
        }
    }
    return {};
}

Handle<HologramInit> HologramBoardInit::byName(const std::string& name) const {
    // If two types share a name, the first in order is returned.
    for (const auto& [type, hologram] : _hologramInits) {
        if (nameOf(type) == name) {
            return hologram.handle();
        }
    }
    return {};
}

bool HologramBoardInit::isOn() const {
    const auto state = toggleClickable().maybeToggleState().value();
    // No state yet counts as off here, whereas onHologramClicked treats it like a board that is
    // on.
    return state && state->enabled;
}

void HologramBoardInit::ToggleAllHolograms(Handle<HologramInit> enableHolo, bool immediate) {
    for (const auto& [type, hologram] : _hologramInits) {
        // Projections already in the wanted state are left alone by TryEnable, so switching from A
        // to B runs the actions of A and B only.
        hologram->TryEnable(hologram.handle() == enableHolo, immediate);
    }
}

// The click handlers of each projection are attached before its PostLoadInit. The projections come
// first, then the properties, then the toggle, and the base class last.
void HologramBoardInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    const Handle<HologramBoardInit> self(*this);
    const CommonArgs args(commonArgs);
    for (const auto& [type, hologram] : _hologramInits) {
        // This is the base class's stream, not the one subscribed to below. HologramInit declares
        // an onClick of its own that hides it, so the qualified name is needed.
        hologram->ClickablePartInit::onClick().Subscribe(sceneObjectTracker(), [args] {
            if (args) {
                args->ScheduleSceneSort();
            }
        });
        // Fed by HologramInit::InvokeAction, which reports a tap on the switch and leaves the
        // decision to the board.
        hologram->onClick().Subscribe(sceneObjectTracker(), [self](const Handle<HologramInit>& clicked) {
            if (self && clicked) {
                self->onHologramClicked(*clicked);
            }
        });
        hologram->PostLoadInit(commonArgs);
    }
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    toggleClickable().PostLoadInit(commonArgs, sceneObjectTracker());
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void HologramBoardInit::onHologramClicked(HologramInit& hologram) {
    // Taps are dropped, not queued, while the board is locked or any of its actions still run, so
    // a switch cannot start in the middle of another.
    if (!canBeClickedSetting || AreTriggerActionsRunning()) {
        return;
    }
    // The choice has to be stored before the toggle is invoked below, because the subscription on
    // the toggle's state shows whatever is current at that moment.
    for (const auto& [type, each] : _hologramInits) {
        if (each.get() == &hologram) {
            _currentHologram = type;
        }
    }
    const auto state = toggleClickable().maybeToggleState().value();
    // The board is already on, so the toggle stays untouched. If A shows and B is tapped, A closes
    // and B opens, both with their normal actions.
    if (!state || state->enabled) {
        ToggleAllHolograms(hologram, false);
        return;
    }
    // The board comes on first, and its new state then shows the current hologram.
    const CommonArgs args = maybeCommonArgs();
    toggleClickable()
        .InvokeAction(TriggerActionsParams(args), {.isImmediate = false, .needToWaitForPreviousRunToRunAgain = true})
        .forget();
}

// Lists the parts of hidden projections too, since their switches are what the player taps to show
// them.
std::vector<ClickableData> HologramBoardInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    std::vector<ClickableData> parts;
    for (const auto& [type, hologram] : _hologramInits) {
        for (ClickableData& part : hologram->GetActiveClickableParts()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// One busy projection makes the whole board busy. Both ways of clicking, InvokeAction and
// onHologramClicked, refuse while this is true.
bool HologramBoardInit::AreTriggerActionsRunning() const {
    return toggleClickable().AreTriggerActionsRunning() || std::ranges::any_of(_hologramInits, [](const auto& entry) {
               return entry.second->areTriggerActionsRunning();
           });
}

void HologramBoardInit::SetBlockedState(const std::string& objectId, bool blocked) {
    toggleClickable().SetBlockedState(objectId, blocked);
}

const std::set<std::string>& HologramBoardInit::blockers() const {
    // The method returns a reference, so the empty set is static and outlives the call.
    static const std::set<std::string> none;
    return none;
}

Task<bool> HologramBoardInit::InvokeAction(TriggerActionsParams args, ClickOptions options) {
    if (!canBeClickedSetting || AreTriggerActionsRunning()) {
        co_return false;
    }
    // A caller's wish to force the click is dropped, so the toggle gets it as an ordinary one.
    // False above means that nothing was started.
    options.force = false;
    co_return co_await toggleClickable().InvokeAction(args, options);
}

SaveDataPtr HologramBoardInit::CreateSaveData() const {
    std::vector<std::pair<std::string, HologramSaveData>> holograms;
    // Hidden projections are saved as well, as they keep their objects while they are off.
    for (const auto& [type, hologram] : _hologramInits) {
        holograms.emplace_back(nameOf(type), hologram->CreateSaveData());
    }
    std::string active;
    // If nothing was ever chosen, the first hologram in the dictionary is saved as the active one;
    // the name stays empty only if there is none or it has no type.
    if (_currentHologram) {
        active = nameOf(*_currentHologram);
    } else if (const auto first = _backing->_hologramsDict.begin(); first != _backing->_hologramsDict.end()) {
        active = nameOf((*first).first);
    }
    PropertySaveDataPtr toggle = toggleClickable().CreateSaveData();
    if (!toggle) {
        toggle = makeShared<ToggleClickableSaveData>(false);
    }
    return makeShared<HologramBoardSaveData>(std::move(holograms), std::move(active), objectLocation(),
                                             std::move(toggle));
}

void HologramBoardInit::SetStateFromSave(const HologramBoardSaveData& saveData,
                                         const PostLoadInitCommonArgs& commonArgs, const SaveDataLookup& getSaveData) {
    ObjectResolver& resolver = *commonArgs.resolver;
    const std::string boardId = objectId().ToString();
    // Holograms and records are paired by name. A hologram without a record is restored from an
    // empty one, which snaps nothing into it, and a record whose name matches no hologram is
    // logged and dropped.
    MatchWith(
        _hologramInits, saveData.hologramsData, [](const auto& entry) { return nameOf(entry.first); },
        [](const auto& entry) { return entry.first; },
        [&](const auto& hologram, const auto& entry) {
            hologram.second->SetStateFromSave(entry.second, boardId, resolver, getSaveData);
        },
        [&](const auto& hologram) { hologram.second->SetStateFromSave({}, boardId, resolver, getSaveData); },
        [](const auto& entry) { Log::Error("Hologram with name " + entry.first + " not found in the scene."); });

    _currentHologram = None;
    for (const auto& [type, hologram] : _hologramInits) {
        if (nameOf(type) == saveData.activeHologram) {
            _currentHologram = type;
        }
    }
    // An unknown or empty name selects the first hologram, so a board with any projections always
    // has a current one after loading.
    if (!_currentHologram && !_hologramInits.empty()) {
        _currentHologram = _hologramInits.front().first;
    }
    const Handle<HologramInit> current = currentHologram();
    for (const auto& [type, hologram] : _hologramInits) {
        // Each projection is opened at once before the others than the current one are closed.
        // TryEnable does nothing when the state already matches, so closing one that was never
        // open would skip its closing actions.
        hologram->TryEnable(true, true);
        if (current && hologram.handle() != current) {
            hologram->TryEnable(false, true);
        }
    }
    // Restored after the current hologram is set, because a change of the toggle's state leads to
    // the subscription from the constructor, which reads it. A missing record, or one of another
    // kind, restores the toggle as off.
    if (const auto* toggle = dynamic_cast<const ToggleClickableSaveData*>(saveData.toggleSaveData.get())) {
        toggleClickable().SetStateFromSave(*toggle, commonArgs);
    } else {
        toggleClickable().SetStateFromSave(ToggleClickableSaveData(false), commonArgs);
    }
}

// As a holder

HologramInit& HologramBoardInit::answering() const {
    // For calls that need some hologram even when none is chosen. The fallback requires that at
    // least one was built.
    if (const Handle<HologramInit> current = currentHologram()) {
        return *current;
    }
    return *_hologramInits.at(0).second;
}

// Searches all projections and not just the current one, since an object stays in its hologram
// while another is shown. Empty if none holds it.
Handle<HologramInit> HologramBoardInit::holding(const InteractableObjectBaseInit& object) const {
    for (const auto& [type, hologram] : _hologramInits) {
        if (hologram->currentlySnapped().value().find(object)) {
            return hologram.handle();
        }
    }
    return {};
}

float HologramBoardInit::SortItself(int recursionDepth, float zSoFar) {
    for (const auto& [type, hologram] : _hologramInits) {
        // Each projection continues from the depth that the one before it returned. If the first
        // starts at 1 and returns 1.5, the second starts at 1.5, so their ranges follow one
        // another.
        zSoFar = hologram->SortItself(recursionDepth, zSoFar);
    }
    return zSoFar;
}

// This and the next two methods reach hidden projections too, so objects inside them are not
// missed when the board is visited, related or blocked as a whole.
void HologramBoardInit::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    for (const auto& [type, hologram] : _hologramInits) {
        hologram->RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth);
    }
}

void HologramBoardInit::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    for (const auto& [type, hologram] : _hologramInits) {
        hologram->GetAllRelatedObjects(recursionDepth, dictToPopulate);
    }
}

void HologramBoardInit::SetInteractionsBlockState(const std::string& objectId, bool blocked,
                                                  Handle<SnapType> snapType) {
    for (const auto& [type, hologram] : _hologramInits) {
        hologram->SetInteractionsBlockState(objectId, blocked, snapType);
    }
}

void HologramBoardInit::TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem,
                                                          bool applyRestrictions, const std::string& blockingTag) {
    // The object may sit in a hologram that is not current, so its real holder is looked up first.
    // An object that none holds goes to the current hologram, or to the first.
    const Handle<HologramInit> holder = holding(snappedItem);
    (holder ? *holder : answering()).TryChangeChildrenInteractionState(snappedItem, applyRestrictions, blockingTag);
}

CanSnapSomethingOnItResult HologramBoardInit::CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                                   const IResolvedSnapTypePair& resolvedPair,
                                                                   ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                                   bool checkRelatives) {
    // A projection that is not shown takes nothing: what went in would vanish with it.
    const Handle<HologramInit> current = currentHologram();
    // Uses currentHologram() and not answering(): before any choice the board refuses, rather than
    // offering the first projection.
    if (!current || !current->isEnabled()) {
        return CanSnapCase::Disabled;
    }
    return current->CanSnapSomethingOnIt(snapperObject, resolvedPair, sizeRestrictionFitsCache, checkRelatives);
}

void HologramBoardInit::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                          KeepLocal keep) {
    const Handle<HologramInit> current = currentHologram();
    // Without a current hologram, a snapper or an object, the call ends with nothing snapped and
    // no report. Whether the projection is on is not asked again here; that belongs to
    // CanSnapSomethingOnIt, which gives the proof.
    if (!current || !holderData.snapper || !holderData.snapperObject) {
        return;
    }
    // The object belongs to the hologram from now on, so that leaving goes through it.
    const HolderData data = HolderData::CreateAndSetState(*current, *holderData.snapper, *holderData.snapperObject,
                                                          holderData.resolvedPair, true);
    current->SnapSomethingOnIt(data, applyType, proof, keep);
}

void HologramBoardInit::ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                                       const CanSnap& proof, KeepLocal keep) {
    // The object is already held, so the change goes to the hologram that has it, even if another
    // has become current since.
    const Handle<HologramInit> holder = holderData.snapperObject ? holding(*holderData.snapperObject) : nullptr;
    (holder ? *holder : answering()).ChangeSnappedObjectsSnapPoints(holderData, applyType, proof, keep);
}

void HologramBoardInit::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    // The hologram is found through what the snapper still holds, so the snap data has to be
    // intact when this is called. It then goes through HologramInit, which puts the object back
    // into the culling.
    const auto snapped = snapper.snapData().value();
    const Handle<HologramInit> holder = snapped && snapped->snapperObject ? holding(*snapped->snapperObject) : nullptr;
    (holder ? *holder : answering()).UnSnap_FromSnapperOnly(snapper);
}

ICustomSnapperHolder& HologramBoardInit::forwardedHolder() const {
    // Calls that the board does not override go to this one hologram, so their answers can change
    // when another becomes current.
    return answering();
}

} // namespace dv::game
