/*
 * Splits a vehicle into the object that holds its properties and actions, the init that runs it,
 * and the save data made from the init. TryMove drives only the wheel effect, while the position
 * is the business of the draggable that restrictedDraggable returns. The init reaches the private
 * fields of its vehicle as a friend, and the actions are played through it.
 */
#pragma once

#include "game/actions/triggered_actions.h"
#include "game/dragging/inertia_effects.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::game {

// A declaration is enough here, since the type is only returned by reference. Code that calls its
// methods must include its header.
class RestrictedDraggable;
class TransportVehicleInit;

/// What drives in at a `Transporter`. Its group is what the load rides on.
class TransportVehicle final : public InteractableObjectBase {
public:
    using Init = TransportVehicleInit;

    static void describe(TypeBuilder<TransportVehicle>& type);

    TransportVehicle();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    // A view into the vector, not a copy: it is valid only while the vehicle exists and the list
    // is not resized.
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    // The wheel effect and the actions have no accessors; the init uses them directly.
    friend class TransportVehicleInit;

    /// An `ObjectGroup` and a `RestrictedDraggable`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// Turns the wheels.
    InertiaEffectReceiver _inertiaEffectReceiver;
    // The constructor of TransportVehicleInit initializes these four in a loop. Another set of
    // actions has to be added to that loop and to describe as well.
    TriggeredActions _beginArriveActions;
    TriggeredActions _finishArriveActions;
    TriggeredActions _firstTimeFinishArriveActions;
    TriggeredActions _departActions;
};

class TransportVehicleInit final : public InteractableObjectBaseInit {
public:
    TransportVehicleInit(TransportVehicle& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    RestrictedDraggable& restrictedDraggable() const;
    /// Turns the wheels as for that step. It does not move.
    void TryMove(float deltaX) const;

    // The result of InvokeAction is let go with forget, so a caller of these four methods gets
    // nothing to wait for and cannot learn from them when the actions are done.
    void PlayBeginArriveActions(CommonArgs args) const { _vehicle->_beginArriveActions.InvokeAction(args).forget(); }
    void PlayFinishArriveActions(CommonArgs args) const { _vehicle->_finishArriveActions.InvokeAction(args).forget(); }
    // Whether an arrival is the first is not tested here, so the caller must decide it.
    void PlayFirstTimeFinishArriveActions(CommonArgs args) const {
        _vehicle->_firstTimeFinishArriveActions.InvokeAction(args).forget();
    }
    void PlayDepartActions(CommonArgs args) const { _vehicle->_departActions.InvokeAction(args).forget(); }

private:
    // Does not own the vehicle. The methods use it without a test, so the vehicle must still exist
    // when they are called.
    Handle<TransportVehicle> _vehicle;
};

class TransportVehicleSaveData final : public ISaveData {
public:
    explicit TransportVehicleSaveData(BaseSaveData base) : baseSaveData(std::move(base)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    // Const, so holders of the same save data cannot change it for each other.
    const BaseSaveData baseSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::TransportVehicle; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override { baseSaveData.WriteToJObject(obj); }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    // Never None, because the base data holds a position as a plain member.
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override { return "[baseSaveData=" + baseSaveData.ToString() + "]"; }
};

} // namespace dv::game
