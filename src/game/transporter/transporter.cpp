/*
 * Brings a vehicle into its station and keeps it draggable along a stretch of road. PostLoad uses
 * the vehicle that SetStateFromSave found, or spawns the default one, then joins it to the object
 * group, hangs it under the vehicle parent, limits its dragging and starts the drive. The drive
 * moves the body along the parent's local x step by step and ends in the arrive actions. Save data
 * holds the station's location and the vehicle's id, so restoring has to come before PostLoad for
 * a saved vehicle to be used.
 */
#include "game/transporter/transporter.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/tween/tweens.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/object_group.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface.h"
#include "game/touch/restricted_draggable.h"
#include "kit/preferences/pref_val.h"

namespace dv::game {
namespace {

// Both keys are part of the save format: reading looks them up by these exact strings, so renaming
// one cuts off saves already written.
constexpr std::string_view LOCATION_KEY = "loc";
constexpr std::string_view TRANSPORTER_KEY = "trans";

// Gives the sign of the local x scale as a factor for offsets and leaves y alone. At a scale of
// (-2, 2) the offset (0.5, -1) becomes (-0.5, -1); the size of the scale plays no part.
Vector2 mirrorOf(const Transform& transform) {
    return {transform.localScale().x < 0 ? -1 : 1, 1};
}

} // namespace

void Transporter::MoveData::describe(TypeBuilder<MoveData>& type) {
    // UpdateMoveLimits and the drive dereference these four points with no check of their own.
    type.field("_dragStart", &MoveData::dragStart).notNull();
    type.field("_dragEnd", &MoveData::dragEnd).notNull();
    type.field("_tweenStart", &MoveData::tweenStart).notNull();
    type.field("_tweenEnd", &MoveData::tweenEnd).notNull();
    type.field("_duration", &MoveData::duration);
    type.field("_ease", &MoveData::ease);
}

void Transporter::describe(TypeBuilder<Transporter>& type) {
    type.base<InteractableObjectBase>();
    type.field("_objectGroup", &Transporter::_objectGroup).notNull();
    type.field("_vehicleParent", &Transporter::_vehicleParent).notNull();
    type.field("_moveData", &Transporter::_moveData);
    type.field("_defaultTransportVehicle", &Transporter::_defaultTransportVehicle);
    // May stay unset: sortedWith() then gives null, and the base class sorts the vehicle.
    type.field("_sortedWith", &Transporter::_sortedWith);
    type.field("_beginArriveActions", &Transporter::_beginArriveActions);
    type.field("_finishArriveActions", &Transporter::_finishArriveActions);
    type.field("_departActions", &Transporter::_departActions);
    type.field("_flip", &Transporter::_flip);
}

// properties() hands out a span over this one member and objectGroup() dereferences it, so it has
// to exist from construction on.
Transporter::Transporter() : _objectGroup(makeOwned<ObjectGroup>()) {}

Owned<InteractableObjectBaseInit> Transporter::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TransporterInit>(*this, args);
}

TransporterInit::TransporterInit(Transporter& backing, const Args& args)
    : InteractableObjectBaseInit(args), flip(backing._flip), _station(backing) {
    useProperties(backing.properties());
    objectGroup().initializeFor(*this);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

// The group is stored by its interface type. The cast to a reference throws std::bad_cast if
// another kind of property sits there.
ObjectGroup& TransporterInit::objectGroup() const {
    return dynamic_cast<ObjectGroup&>(*_station->_objectGroup);
}

// The actions are initialized before SetupStateChange, whose last step already invokes the arrive
// actions. Spawning is skipped when a save has supplied the vehicle, and the setup needs one,
// since it dereferences it throughout.
void TransporterInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    objectGroup().PostLoadInit(commonArgs);
    for (TriggeredActions* actions :
         {&_station->_beginArriveActions, &_station->_finishArriveActions, &_station->_departActions}) {
        actions->Initialize(*this);
    }
    if (!_vehicle) {
        spawnDefaultVehicle(commonArgs);
    }
    if (_vehicle) {
        if (const Handle<Surface> ground = sortedWith()) {
            // The station registers itself, not the vehicle; collectStanding then hands over
            // whichever vehicle it holds when asked.
            ground->sortAlsoWhatStandsOn(Handle<IStandsWithASurface>(*this));
        }
        SetupStateChange(commonArgs);
        InteractableObjectBaseInit::PostLoad(commonArgs);
    }
}

Handle<Surface> TransporterInit::sortedWith() const {
    return _station->_sortedWith ? _station->_sortedWith->GetProperty() : nullptr;
}

// Both conditions count: without a ground nothing else would place the vehicle, so the base class
// does the sorting.
float TransporterInit::SortItself(int recursionDepth, float zSoFar) {
    return _vehicle && sortedWith() ? SortItselfWithoutCheckingForObjGroup(zSoFar)
                                    : InteractableObjectBaseInit::SortItself(recursionDepth, zSoFar);
}

void TransporterInit::collectStanding(LyingObjects& into) const {
    // Its sorting position lies on the road, under the middle of the vehicle.
    if (_vehicle && !_vehicle->wasDestroyed()) {
        into.emplace_back(_vehicle);
    }
}

// The two messages tell a failed spawn from an object of the wrong type. Either way _vehicle ends
// up null and PostLoad leaves out the vehicle's setup.
void TransporterInit::spawnDefaultVehicle(const PostLoadInitCommonArgs& commonArgs) {
    const TemplateAddress address = _station->_defaultTransportVehicle.address();
    const Handle<InteractableObjectBaseInit> spawned = spawnInPlace(address, position3D(), commonArgs);
    _vehicle = spawned.as<TransportVehicleInit>();
    if (!spawned) {
        Log::Error(format("Failed to spawn transport vehicle `{}`", address.v));
    } else if (!_vehicle) {
        Log::Error(format("Spawned transport vehicle `{}`, but it is not a TransportVehicle.Init.", address.v));
    }
}

void TransporterInit::SetupStateChange(const PostLoadInitCommonArgs& commonArgs) {
    ObjectGroup::AssignObjectToThisGroup(*_vehicle, objectGroup());
    objectGroup().AddObject(*_vehicle);

    Transform& body = _vehicle->transform();
    // Subscribed before the placing below, because Subscribe also delivers the current value: the
    // scale then has its final sign when mirrorOf reads it.
    flip.Subscribe(sceneObjectTracker(), [vehicle = _vehicle](bool isFlipped) {
        const Vector3 scale = vehicle->transform().localScale();
        // copysign takes only the size from the old scale, so repeated values don't toggle it: 1.5
        // and -1.5 both become -1.5 when flipped and 1.5 when not.
        vehicle->transform().setLocalScale(WithX(scale, std::copysign(scale.x, isFlipped ? -1.f : 1.f)));
        vehicle->sortingDataTagRx().setValue(isFlipped ? "flipped" : "default");
    });

    // Shifts the parent against the vehicle's offset, so that with the body at local zero the
    // middle of its bottom area lies where the parent's own origin would be. An offset of (0.5, 1)
    // puts the parent at (-0.5, -1), or at (0.5, -1) for a mirrored vehicle.
    const Vector2 standsAt = _vehicle->currentSortingData().localBottomAreaCenterOffset2D() * mirrorOf(body);
    _station->_vehicleParent->setLocalPosition(Vector3(-standsAt, 0));
    body.setParent(_station->_vehicleParent.get());
    body.setLocalPosition({});
    updateSortingPosition();
    UpdateMoveLimits();
    commonArgs.ScheduleSceneSort();
    // Has to follow setParent, as the drive gives up unless the body hangs under the vehicle
    // parent.
    PlayDriveInTween(commonArgs);
}

// Works from the vehicle's present world position plus its mirrored bottom offset, so the result
// is outdated once the body moves; the drive therefore calls this after each step.
void TransporterInit::updateSortingPosition() const {
    const Vector2 bottom =
        _vehicle->currentSortingData().localBottomAreaBottomOffset2D() * mirrorOf(_vehicle->transform());
    _vehicle->SetLocalSortingPosition(
        SortingPosition::InferFromWp(_station->_vehicleParent, Vector3(_vehicle->position2D() + bottom, 0)));
}

// Limits apply to the middle of the vehicle, so half its width comes off at both ends, and the two
// points may lie in either order. Ends at 10 and -10 with a width of 4 allow -8 to 8. Needs a
// vehicle.
void TransporterInit::UpdateMoveLimits() const {
    const float half = _vehicle->currentSortingData().collisionSize().x / 2;
    const float a = moveData().dragStart->localPosition().x;
    const float b = moveData().dragEnd->localPosition().x;
    _vehicle->restrictedDraggable().SetNewStartingPoint(*_station->_vehicleParent);
    _vehicle->restrictedDraggable().SetNewAllowedMovement(
        Some(MinMaxFloat{std::min(a, b) + half, std::max(a, b) - half}), None);
}

void TransporterInit::PlayDriveInTween(CommonArgs commonArgs) {
    // Ends a drive still under way, or two tweens would move the same body.
    _driveIn.kill();
    // The drive's x is local to the vehicle parent and means nothing for a body that hangs
    // elsewhere, so neither actions nor motion start.
    if (_vehicle->transform().parent() != _station->_vehicleParent.get()) {
        return;
    }
    _station->_beginArriveActions.InvokeAction(commonArgs).forget();
    _vehicle->PlayBeginArriveActions(commonArgs);

    const Handle self(this);
    // Road points, width and flip are read anew at each step, so a change during the drive takes
    // effect at once.
    const auto driveTo = [self](float progress) {
        const Transporter::MoveData& road = self->moveData();
        const float half = self->_vehicle->currentSortingData().collisionSize().x / 2;
        // The clamp cuts off easing curves that overshoot. With tween points at 0 and 10, an eased
        // progress of 0.5 and a width of 4, x is 5 + 2 = 7, or 5 - 2 = 3 when flipped.
        float x = std::lerp(road.tweenStart->localPosition().x, road.tweenEnd->localPosition().x,
                            std::clamp(road.ease(progress), 0.f, 1.f)) +
                  (self->flip.value() ? -half : half);
        // It drives only where a finger may take it, between the ends of its road. The room editor's spot puts the
        // drive's start and stop on those ends, and a vehicle facing the way it goes stands wholly ahead of its stop:
        // it would come to rest past the far end of its road, by its whole length.
        const float a = road.dragStart->localPosition().x;
        const float b = road.dragEnd->localPosition().x;
        // On a road shorter than the vehicle the bounds would cross, which std::clamp does not
        // allow: ends at 0 and 3 with a width of 4 would give 2 and 1. There x stays as computed.
        if (std::abs(b - a) >= 2 * half) {
            x = std::clamp(x, std::min(a, b) + half, std::max(a, b) - half);
        }
        Transform& body = self->_vehicle->restrictedDraggable().GetTransform();
        // TryMove takes a step, not a target. The write after it puts the body at exactly x,
        // whatever became of that step.
        self->_vehicle->TryMove(x - body.localPosition().x);
        body.setLocalPosition(WithX(body.localPosition(), x));
        self->updateSortingPosition();
    };
    // Linear, because driveTo already applies the road's own ease and a second curve would distort
    // it. The duration is read once here, so a new one counts from the next drive.
    _driveIn = tweenMotion([driveTo] { return TweenStep(driveTo); }, moveData().duration)
                   .ease(EaseKind::Linear)
                   .linkTo(*_vehicle)
                   .onComplete([self, commonArgs] { self->onArrived(commonArgs); });
}

// The finish actions run at each arrival, the first-time ones only while the stored flag is false.
// The key is one constant, so all stations share that flag.
void TransporterInit::onArrived(CommonArgs commonArgs) const {
    _station->_finishArriveActions.InvokeAction(commonArgs).forget();
    _vehicle->PlayFinishArriveActions(commonArgs);
    if (const StoredValue<bool> hasArrivedBefore = PrefVal::Bool(FIRST_TIME_PREF_KEY, false); !hasArrivedBefore.Get()) {
        _vehicle->PlayFirstTimeFinishArriveActions(commonArgs);
        hasArrivedBefore.Set(true);
    }
}

// Starts with the station's own location, so the result is never empty. The visitor always answers
// Continue, so no object it meets ends the walk early.
std::vector<IObjectLocation> TransporterInit::AllItemsInside() const {
    std::vector<IObjectLocation> all{objectLocation()};
    // What a bin on the wagon has swallowed travels with it, or the bin would arrive keeping things left behind.
    objectGroup().RunActionOnSnappedObjectsRecursive(AlsoIntoKeptObjects([&](InteractableObjectBaseInit& object) {
                                                         all.push_back(object.objectLocation());
                                                         return VisitResult::Continue;
                                                     }),
                                                     0);
    return all;
}

// Stores the vehicle by id alone; SetStateFromSave looks the object up again on loading.
SaveDataPtr TransporterInit::CreateSaveData() const {
    return _vehicle ? makeShared<TransporterSaveData>(objectLocation(), _vehicle->objectId()) : nullptr;
}

// Overwrites _vehicle even when the lookup or the cast fails. It is then null, and PostLoad falls
// back to the default vehicle.
void TransporterInit::SetStateFromSave(const IObjectId& vehicleId, const ObjectResolver& resolver) {
    const Handle<InteractableObjectBaseInit> found = resolver.TryGetObjectById(vehicleId);
    _vehicle = found.as<TransportVehicleInit>();
    if (!found) {
        Log::Error(format("Transport vehicle with address {} could not be found.", vehicleId));
    } else if (!_vehicle) {
        Log::Error(format("Transport vehicle {} is not a TransportVehicle.Init.", vehicleId));
    }
}

// The vehicle's id is required: a station without a vehicle creates no save data, so there is no
// form that lacks it.
SaveDataPtr TransporterSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<TransporterSaveData>(IObjectLocation::read(obj.at(LOCATION_KEY)),
                                           *IObjectId::read(obj.at(TRANSPORTER_KEY)));
}

void TransporterSaveData::WriteToJObject(Json& obj) const {
    obj[LOCATION_KEY] = objectLocation.toJson();
    obj[TRANSPORTER_KEY] = transporterObjectId.toJson();
}

// Location and vehicle id both refer to objects, so both go through the mapper; one left out would
// still point at the old object. The fields are const, hence a new instance.
SaveDataPtr TransporterSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<TransporterSaveData>(objectLocation.MapReferencedObjectIds(mapper), mapper(transporterObjectId));
}

// Only sets the vehicle; placing it and driving it in are left to PostLoad. Nothing happens if the
// object is not a transporter.
void TransporterSaveData::restore(const RestoreArgs& args) const {
    if (auto* station = expect<TransporterInit>(args.init, "Transporter")) {
        station->SetStateFromSave(transporterObjectId, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
