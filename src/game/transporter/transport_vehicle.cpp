/*
 * Builds the running form of a vehicle, drives its wheel effect, and creates and restores its save
 * data. The TransportVehicle owns the properties and actions, and the TransportVehicleInit made by
 * Initialize works on them through a handle. Construction prepares properties and actions, and
 * PostLoad later finishes the properties. The save data holds base data only, so nothing of the
 * actions is stored in it.
 */
#include "game/transporter/transport_vehicle.h"

#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/object_group.h"
#include "game/touch/restricted_draggable.h"

namespace dv::game {

void TransportVehicle::describe(TypeBuilder<TransportVehicle>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &TransportVehicle::_properties).notNull();
    type.field("_inertiaEffectReceiver", &TransportVehicle::_inertiaEffectReceiver);
    type.field("_beginArriveActions", &TransportVehicle::_beginArriveActions);
    type.field("_finishArriveActions", &TransportVehicle::_finishArriveActions);
    type.field("_firstTimeFinishArriveActions", &TransportVehicle::_firstTimeFinishArriveActions);
    type.field("_departActions", &TransportVehicle::_departActions);
}

TransportVehicle::TransportVehicle() {
    // restrictedDraggable dereferences the property it looks up without a test, so the list must
    // keep a RestrictedDraggable for that call to work.
    _properties.push_back(makeOwned<ObjectGroup>());
    _properties.push_back(makeOwned<RestrictedDraggable>());
}

Owned<InteractableObjectBaseInit> TransportVehicle::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TransportVehicleInit>(*this, args);
}

TransportVehicleInit::TransportVehicleInit(TransportVehicle& backing, const Args& args)
    : InteractableObjectBaseInit(args), _vehicle(backing) {
    // The whole list is handed over before the loop, so each property is initialized for an object
    // that has already been given all of them.
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    for (TriggeredActions* actions : {&backing._beginArriveActions, &backing._finishArriveActions,
                                      &backing._firstTimeFinishArriveActions, &backing._departActions}) {
        actions->Initialize(*this);
    }
    // Has to stay last, after the properties and the actions have been initialized.
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void TransportVehicleInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // The properties finish before the base class does. RestrictedDraggable uses this call to
    // finish its inner draggable and to report its position to its behaviour.
    for (const auto& property : _vehicle->properties()) {
        property->PostLoadInit(commonArgs);
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

RestrictedDraggable& TransportVehicleInit::restrictedDraggable() const {
    return *GetProperty<RestrictedDraggable>();
}

void TransportVehicleInit::TryMove(float deltaX) const {
    // The step is passed as a vector along x with no vertical part, so the sign of deltaX gives
    // the direction.
    _vehicle->_inertiaEffectReceiver.ApplyEffect({deltaX, 0}, 1, false, false);
}

SaveDataPtr TransportVehicleInit::CreateSaveData() const {
    return makeShared<TransportVehicleSaveData>(BaseSaveData::of(*this));
}

SaveDataPtr TransportVehicleSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<TransportVehicleSaveData>(BaseSaveData::ReadFromJObject(obj));
}

SaveDataPtr TransportVehicleSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The base data is const, so the mapped ids go into a new object and this one stays as it was.
    return makeShared<TransportVehicleSaveData>(baseSaveData.MapReferencedObjectIds(mapper));
}

void TransportVehicleSaveData::restore(const RestoreArgs& args) const {
    // The position is applied only if the check of the object's kind succeeds; otherwise nothing
    // is restored.
    if (expect<TransportVehicleInit>(args.init, "TransportVehicle")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
