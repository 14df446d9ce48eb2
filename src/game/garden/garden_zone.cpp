/*
 * Runs a garden bed as a chain of named steps, from the first tool held over it to the last fruit
 * picked. GardenBedHolder passes the stay calls to GardenZoneInit, which works on the current step
 * and, once that is done, picks the next from the ways in the map. Reaching the fully grown step
 * spawns a plant, hangs its fruits and snaps it into the holder; a subscription then waits for the
 * fruits to go, removes the plant and advances. Code that changes the current step must also drop
 * the cached tool table. GardenZoneSaveData carries the step name, the plant address and the
 * holder's contents across a restart.
 */
#include "game/garden/garden_zone.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/scene/transform.h"
#include "game/garden/garden_plant.h"
#include "game/garden/gardening_step.h"
#include "game/garden/seed_bag.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/tutorial_hooks.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/zones/zone_entering.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// Key of the address inside the plant object of the record. Reading and writing share it, and
// records already saved depend on it.
constexpr std::string_view TEMPLATE_ADDRESS_VALUE = "v";

} // namespace

void GardeningStepData::describe(TypeBuilder<GardeningStepData>& type) {
    type.field("_nextGardeningStep", &GardeningStepData::nextGardeningStep).notNull();
    type.field("_zoneTypes", &GardeningStepData::zoneTypes);
}

void GardeningStepEntry::describe(TypeBuilder<GardeningStepEntry>& type) {
    type.field("step", &GardeningStepEntry::step).notNull();
    type.field("ways", &GardeningStepEntry::ways);
}

void GardenZone::describe(TypeBuilder<GardenZone>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &GardenZone::_properties).notNull();
    type.field("_interactionZone", &GardenZone::_interactionZone).notNull();
    // May be left empty: GardenZoneInit checks it before use and otherwise hands the steps a null
    // pointer.
    type.field("_animator", &GardenZone::_animator);
    type.field("_snapParent", &GardenZone::_snapParent).notNull();
    type.field("_objectInFront", &GardenZone::_objectInFront);
    type.field("_firstStep", &GardenZone::_firstStep).notNull();
    type.field("_plantZone", &GardenZone::_plantZone).notNull();
    // An empty map could not contain the first step, and GardenZoneInit refuses to start without
    // it.
    type.field("_gardeningStepDataMap", &GardenZone::_gardeningStepDataMap).nonEmpty();
}

GardenZone::GardenZone() : _interactionZone(makeOwned<InteractionZone>()) {
    _properties.push_back(makeOwned<GardenBedHolder>());
}

GardenZone::~GardenZone() = default;

Owned<InteractableObjectBaseInit> GardenZone::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<GardenZoneInit>(*this, args);
}

// The holder and the zone

void GardenBedHolder::describe(TypeBuilder<GardenBedHolder>& type) {
    type.base<GardenHolderCore>();
}

// The cast is to a reference, so it throws when the owner is not a garden bed. This holder
// therefore works on no other kind of object.
GardenZoneInit& GardenBedHolder::bed() const {
    return dynamic_cast<GardenZoneInit&>(owner());
}

InteractionZone& GardenBedHolder::zone() const {
    return bed().interactionZone();
}

// Both the apply type and the keep-local choice are ignored, so the OverTime that spawnPlant
// passes still places the plant at once. When prepareToSnap refuses, nothing is listed or moved.
void GardenBedHolder::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType, const CanSnap& proof,
                                        KeepLocal) {
    if (!prepareToSnap(holderData)) {
        return;
    }
    // The plant is not animated: it stands where it grew.
    listPlaced(SnappedState{holderData, Disposable()}, proof, true);
    standInBed(holderData);
}

// The plant is put back at the bed's point here too, so a change of snap points cannot shift it.
void GardenBedHolder::ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType,
                                                     const CanSnap& proof, KeepLocal) {
    relistPlaced(SnappedState{holderData, Disposable()}, proof, true);
    standInBed(holderData);
}

void GardenBedHolder::standInBed(const HolderData& holderData) {
    // The whole plant goes into the bed, and not only the part that it snaps by, which would leave the rest of it
    // where it was made: saved from there as if from within the bed, and left switched off with what a restart had
    // not put anywhere yet, it came back away from the bed, out of reach, and further off after each restart. It
    // grows at the bed's point, so it is put back there whatever its record says.
    if (const MovableAbstraction& plant = holderData.snapperInitTransform()) {
        plant.SetParentAdvanced(&GetSnapParent());
        // Only x and y are cleared. The z is read after the parent is set, so it is measured from
        // the snap parent: a local position of (0.4, -0.2, 3) becomes (0, 0, 3).
        plant.SetLocalPosition(Vector3(0, 0, plant.localPosition().z));
    }
    if (const CommonArgs commonArgs = owner().maybeCommonArgs()) {
        commonArgs->ScheduleSceneSort();
    }
}

void GardenBedHolder::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    unlistKeeping(snapper, {.scale = true, .rotation = true});
}

// The table comes from the bed's current step and changes with it, whereas AddType and RemoveType
// act on the inner zone.
const ZoneTypeTable& GardenBedHolder::GetTypes() const {
    return bed().GetTypes();
}

void GardenBedHolder::AddType(const ZoneEntry& entry) {
    zone().AddType(entry);
}

void GardenBedHolder::RemoveType(const ZoneEntry& entry) {
    zone().RemoveType(entry);
}

bool GardenBedHolder::CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                                          const ZoneEnteringData& zoneEnteringData) const {
    return zone().CanInteractWithZone(forwarder, isMainForwarder, zoneEnteringData);
}

void GardenBedHolder::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                             Handle<TriggerForwarder> zoneTrigger) {
    zone().OnEnterInteractionZone(interactingInit, zoneTrigger);
}

// Stays go to the bed alone, since the bed's step measures the work. Entering and leaving go to
// the inner zone, which keeps the list of tools over the bed.
void GardenBedHolder::OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                            Handle<TriggerForwarder>) {
    if (interactingInit) {
        bed().OnStayInteractionZone(*interactingInit);
    }
}

void GardenBedHolder::OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                             Handle<TriggerForwarder> zoneTrigger) {
    // The zone must hear of it first: the bed then asks the zone whether tools are still there,
    // and would otherwise still count the one that is leaving.
    zone().OnLeaveInteractionZone(interactingInit, zoneTrigger);
    bed().OnLeaveInteractionZone();
}

Handle<TriggerForwarder> GardenBedHolder::specificTriggerForwarder() const {
    // This can be asked before the holder has an owner. Reaching for the zone would fail then, so
    // the answer is an empty handle.
    return hasOwner() ? zone().specificTriggerForwarder() : Handle<TriggerForwarder>();
}

bool GardenBedHolder::canReverseInteract() const {
    return zone().canReverseInteract();
}

RxVal<ObjectsInZone> GardenBedHolder::activeDraggables() const {
    return zone().activeDraggables();
}

// The bed

GardenZoneInit::GardenZoneInit(GardenZone& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    // The zone is a field of its own and not one of the properties, so the loop over the
    // properties below does not initialize it.
    backing._interactionZone->initializeFor(*this);
    // The flag of the step stays set while the bed is switched off, as it is out of sight or on another floor: the bed
    // sets it only when it changes steps, and would show a bare bed on its return.
    if (backing._animator) {
        backing._animator->setKeepStateWhenInactive(true);
    }
    for (const GardeningStepEntry& entry : backing._gardeningStepDataMap) {
        // A step listed twice gets one runtime, and entryOf uses its first entry, so the ways of a
        // later entry are not looked at. The runtimes are held by pointer, which keeps
        // _currentStep valid while this list grows.
        if (entry.step && !runtimeOf(*entry.step)) {
            _gardeningStepInitMap.push_back(entry.step->Initialize(*this));
        }
    }
    if (!backing._firstStep || !(_currentStep = runtimeOf(*backing._firstStep))) {
        throw std::runtime_error("The first step of a garden bed must be one of the steps of its map.");
    }
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    holder().setSnapParent(backing._snapParent);
    holder().setObjectInFront(backing._objectInFront);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

GardenZoneInit::~GardenZoneInit() = default;

GardenBedHolder& GardenZoneInit::holder() const {
    // The bed's constructor puts the holder first in the properties, and it must stay there: an
    // empty list or another type at index 0 throws.
    return dynamic_cast<GardenBedHolder&>(*_backing->_properties.at(0));
}

Transform& GardenZoneInit::snapParent() const {
    return *_backing->_snapParent;
}

// Steps are matched by name, here and in runtimeOf, so two steps with the same name count as one.
// Gives null for a step that the map does not list.
const GardeningStepEntry* GardenZoneInit::entryOf(const GardeningStep& step) const {
    for (const GardeningStepEntry& entry : _backing->_gardeningStepDataMap) {
        if (entry.step && entry.step->name() == step.name()) {
            return &entry;
        }
    }
    return nullptr;
}

GardeningStepInit* GardenZoneInit::runtimeOf(const GardeningStep& step) const {
    for (const auto& runtime : _gardeningStepInitMap) {
        if (runtime->backing().name() == step.name()) {
            return runtime.get();
        }
    }
    return nullptr;
}

void GardenZoneInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    for (const auto& step : _gardeningStepInitMap) {
        step->PostLoad(commonArgs);
    }
    holder().PostLoadInit(commonArgs);
    // Shows whichever step is current by now, be it the first or one set by SetStateFromSave,
    // which does not touch the animator itself.
    _currentStep->Toggle(_backing->_animator.get(), true, true);
    watchPlant();
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

// Nests two subscriptions: the outer follows what stands in the bed, the inner the fruits of that
// plant. The inner one belongs to the outer's sub-tracker, so it ends when the bed's list changes
// and an old plant cannot move the bed on. An empty fruit list means picked bare, which is why
// spawnPlant hangs the fruits before it snaps the plant.
void GardenZoneInit::watchPlant() {
    holder().currentlySnapped().SubscribeWithSubTracker(
        sceneObjectTracker(), [self = Handle(this)](const SnappedList& snapped, const ITracker& sub) {
            if (!self || snapped.empty() || !snapped[0].isAlive()) {
                return;
            }
            const Handle<InteractableObjectBaseInit> plant = snapped[0].holderData.snapperObject;
            const auto fruits = plant->GetProperty<ICustomSnapperHolder>();
            if (!fruits) {
                return;
            }
            fruits->currentlySnapped().Subscribe(sub, [self, plant](const SnappedList& hanging) {
                if (!hanging.empty() || !plant || plant->wasDestroyed()) {
                    return;
                }
                // The plant goes once its last fruit has been picked. Not inside the plant's own notice, which the
                // unsnapping from the bed would end.
                kit::ASync::NextFrame([self, plant] {
                    // A frame has passed, so the bed or the plant may be gone by now, and both are
                    // checked again.
                    if (!self || !plant || plant->wasDestroyed() || !self->_commonArgs) {
                        return;
                    }
                    // Taking the plant out of the holder frees the bed for tools, as
                    // OnStayInteractionZone does nothing while the holder's list has an entry.
                    if (const auto snapper = plant->GetProperty<ICustomSnapper>()) {
                        snapper->TryUnsnap(true);
                    }
                    Spawning::Destroy(*plant, *self->_commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0.25f, 0);
                    self->AdvanceToNextStep(None);
                });
            });
        });
}

// Builds the table on first use and keeps it until the step changes; a returned reference must not
// be held beyond that. Before the constructor has set a step it uses the first one, which is also
// where the constructor starts, so a table cached that early stays right.
const ZoneTypeTable& GardenZoneInit::GetTypes() const {
    if (!_types) {
        ZoneTypeTable table;
        const GardeningStep& step = _currentStep ? _currentStep->backing() : *_backing->_firstStep;
        if (const GardeningStepEntry* entry = entryOf(step)) {
            for (const GardeningStepData& way : entry->ways) {
                for (const Handle<ZoneTypeObject>& type : way.zoneTypes) {
                    if (!type) {
                        continue;
                    }
                    // A tool may appear once per step, even within a single way. In two ways it
                    // would leave the next step to their order.
                    if (table.find(type)) {
                        throw std::runtime_error(format("The step `{}` of a garden bed lists the tool `{}` twice.",
                                                        step.name(), type->name()));
                    }
                    table.insert(type, ZoneEntry{type});
                }
            }
        }
        _types = std::move(table);
    }
    return *_types;
}

// Does nothing while a plant stands in the bed. Otherwise the current step progresses, and only
// the call that completes it goes on to switch steps and to plant or grow.
void GardenZoneInit::OnStayInteractionZone(InteractableObjectBaseInit& obj) {
    if (!holder().currentlySnapped().value().empty()) {
        return;
    }
    const auto entering = obj.GetProperty<IZoneEntering>();
    if (!entering) {
        return;
    }
    const std::vector<Handle<ZoneTypeObject>> types = entering->GetZoneTypes();
    if (!_currentStep->TryAdvanceProgress()) {
        return;
    }
    // The switch comes before the checks below, so the fully grown test looks at the step just
    // entered: the plant appears on arrival there, not after more work.
    AdvanceToNextStep(Some(types));
    auto* bag = dynamic_cast<IGardenSeedBag*>(&obj);
    // Both are needed: the object must be a seed bag and carry the planting kind. Planting and
    // growing exclude each other within one call.
    if (bag && Contains(types, _backing->_plantZone)) {
        const Option<TemplateAddress> seed = bag->TakeSingleSeedFromBag();
        if (!seed) {
            Log::Error(format("Could not take seed from {}", obj.ToString()), &obj.transform());
            return;
        }
        _plantAddress = seed->v;
        if (const auto& tutorials = initParameters().tutorialManager) {
            tutorials->SimpleEvent(TutorialSimpleGameEvent::SeedWasPlanted);
        }
    } else if (_currentStep->animatorParameter() == GardeningStep::AnimatorParameter::FullyGrown) {
        spawnPlant();
        // The seed is used up, so a record made from now on names no plant to grow.
        _plantAddress.clear();
        if (const auto& tutorials = initParameters().tutorialManager) {
            tutorials->SimpleEvent(TutorialSimpleGameEvent::PlantFullyGrown);
        }
    }
}

void GardenZoneInit::OnLeaveInteractionZone() {
    // Work with a tool that is taken away is lost.
    if (interactionZone().activeDraggables().value().empty()) {
        _currentStep->ResetStageProgress();
    }
}

void GardenZoneInit::spawnPlant() {
    const Vector3 position = snapParent().position();
    // With no planted address or no common args nothing is spawned, and the empty handle takes the
    // same path as a failed spawn.
    const Handle<InteractableObjectHolderInit> spawned =
        _plantAddress.empty() || !_commonArgs ? Handle<InteractableObjectHolderInit>()
                                              : Spawning::Spawn(position, TemplateAddress{_plantAddress}, *_commonArgs);
    if (!spawned) {
        Log::Error(format("Failed to spawn plant at {}", dv::ToString(position)), &transform());
        return;
    }
    InteractableObjectBaseInit& init = spawned->interactableInit();
    auto* plant = dynamic_cast<GardenPlantInit*>(&init);
    const auto snapper = init.GetProperty<ICustomSnapper>();
    // The address may lead to something that is not a garden plant or cannot snap. It is left to
    // fall, and the bed moves on as though the plant had been picked.
    if (!plant || !snapper) {
        init.TryFalling(Spawning::FALL_ANYWAY);
        AdvanceToNextStep(None);
        return;
    }
    const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(holder(), *snapper);
    if (!pair) {
        return;
    }
    // Its fruits hang on it before it stands in the bed, so that the bed sees them at once.
    plant->Spawn();
    const HolderData data = HolderData::CreateAndSetState(holder(), *snapper, init, *pair, true);
    holder().SnapSomethingOnIt(data, ActionApplyType::OverTime, CanSnap{});
}

// Given kinds choose the first way that lists one of them. With ways A, B to step 2 and C to step
// 3, a tool of kind C leads to step 3, and one of kind D matches nothing and leads to step 2. None
// stands for all the kinds of the current step. A step without ways stays current.
void GardenZoneInit::AdvanceToNextStep(const Option<std::vector<Handle<ZoneTypeObject>>>& maybeSpecificZoneType) {
    const GardeningStepEntry* entry = entryOf(_currentStep->backing());
    if (!entry || entry->ways.empty()) {
        return;
    }
    // The old step goes off before the new one comes on. Should both be the same step, as when the
    // next one is not found, the other order would leave its flag cleared.
    _currentStep->Toggle(_backing->_animator.get(), false, false);
    std::vector<Handle<ZoneTypeObject>> types;
    if (maybeSpecificZoneType) {
        types = *maybeSpecificZoneType;
    } else {
        // This must read the table before the step changes, while it still describes the step
        // being left.
        for (const auto& [type, zoneEntry] : GetTypes()) {
            types.push_back(type);
        }
    }
    const GardeningStepData* next = &entry->ways.front();
    for (const GardeningStepData& way : entry->ways) {
        if (std::ranges::any_of(way.zoneTypes, [&](const auto& type) { return Contains(types, type); })) {
            next = &way;
            break;
        }
    }
    GardeningStepInit* runtime = next->nextGardeningStep ? runtimeOf(*next->nextGardeningStep) : nullptr;
    if (!runtime) {
        Log::Error(format("Could not find gardening step {}",
                          next->nextGardeningStep ? next->nextGardeningStep->name() : std::string("null")),
                   &transform());
        runtime = _currentStep;
    }
    runtime->Toggle(_backing->_animator.get(), true, false);
    _currentStep = runtime;
    _types.reset();
}

// A name that no step has leaves the current step as it was, so after renaming a step, beds saved
// in it start again from the first one. Progress within a step is not in the record.
void GardenZoneInit::SetStateFromSave(const std::string& currentStage, std::string plantAddress) {
    for (const auto& runtime : _gardeningStepInitMap) {
        if (runtime->backing().name() == currentStage) {
            _currentStep = runtime.get();
            _types.reset();
        }
    }
    _plantAddress = std::move(plantAddress);
}

SaveDataPtr GardenZoneInit::CreateSaveData() const {
    return makeShared<GardenZoneSaveData>(_currentStep->backing().name(), _plantAddress, holder().CreateSaveData2(),
                                          objectLocation());
}

// The record

SaveDataPtr GardenZoneSaveData::ReadFromJObject(const Json& obj) {
    const Json& plant = obj.at(PLANT_REF);
    // The holder's data is read from the same object as the bed's own keys, not from a nested one,
    // so their keys must not clash.
    return makeShared<GardenZoneSaveData>(obj.at(CURRENT_STAGE).asString(), textOrEmpty(plant, TEMPLATE_ADDRESS_VALUE),
                                          SnapperHolderSaveData::ReadFromJObject(obj),
                                          IObjectLocation::read(obj.at(LOCATION_KEY)));
}

void GardenZoneSaveData::WriteToJObject(Json& obj) const {
    // An empty address is written as null under its key, and textOrEmpty turns it back into an
    // empty string when read.
    obj[PLANT_REF] =
        Json::object({{std::string(TEMPLATE_ADDRESS_VALUE), templateAddress.empty() ? Json() : Json(templateAddress)}});
    obj[CURRENT_STAGE] = currentStage;
    obj[LOCATION_KEY] = _objectLocation.toJson();
    holderData.WriteToJObject(obj);
}

// Covers the ids in the holder's data and the one in the location. MapReferencedObjectIds must
// translate the same two, or an id would keep pointing at the old object.
std::vector<IObjectId> GardenZoneSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.GetReferencedObjectIds();
    ids.push_back(_objectLocation.GetObjectId());
    return ids;
}

SaveDataPtr GardenZoneSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<GardenZoneSaveData>(currentStage, templateAddress, holderData.MapReferencedObjectIdsTyped(mapper),
                                          _objectLocation.MapReferencedObjectIds(mapper));
}

void GardenZoneSaveData::restore(const RestoreArgs& args) const {
    // Nothing is restored when the object turns out not to be a garden bed.
    auto* bed = expect<GardenZoneInit>(args.init, "GardenZone");
    if (!bed) {
        return;
    }
    bed->SetStateFromSave(currentStage, templateAddress);
    holderData.SetStateFromSave(bed->holder(), bed->objectId().ToString(), args);
}

} // namespace dv::game
