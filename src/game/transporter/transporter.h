#pragma once

#include "engine/tween/tween.h"
#include "game/objects/references.h"
#include "game/saving/object_resolver.h"
#include "game/surfaces/surface_interface.h"
#include "game/transporter/transport_vehicle.h"
#include "kit/tweening/serialized_ease.h"

namespace dv::game {

class ObjectGroup;
class Surface;
class TransporterInit;

/// The station at which a vehicle drives in, each time a location opens. The station, the vehicle and its load are
/// saved in a file that all locations share, so every station must have the same scene id.
class Transporter final : public InteractableObjectBase {
public:
    using Init = TransporterInit;

    /// Only the local x of these points counts.
    struct MoveData {
        static void describe(TypeBuilder<MoveData>& type);

        Handle<Transform> dragStart;
        Handle<Transform> dragEnd;
        Handle<Transform> tweenStart;
        Handle<Transform> tweenEnd;
        float duration = 2;
        SerializedEaseV2 ease;
    };

    static void describe(TypeBuilder<Transporter>& type);

    Transporter();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_objectGroup, 1}; }

private:
    friend class TransporterInit;

    /// An `ObjectGroup`, which the vehicle joins.
    Owned<ISerializedInteractable> _objectGroup;
    Handle<Transform> _vehicleParent;
    MoveData _moveData;
    InteractableObjectHolderBundleAssetRef _defaultTransportVehicle;
    /// The ground whose things the vehicle is drawn among, by the depth of its road; without one it is drawn where the
    /// station is.
    Handle<SurfaceForwarder> _sortedWith;
    TriggeredActions _beginArriveActions;
    TriggeredActions _finishArriveActions;
    TriggeredActions _departActions;
    bool _flip = false;
};

class TransporterForwarder final : public InteractableObjectForwarder<Transporter> {};

class TransporterInit final : public InteractableObjectBaseInit, public IObjectTransporter, public IStandsWithASurface {
public:
    static constexpr const char* FIRST_TIME_PREF_KEY = "transporterFirstTimeArrived";

    TransporterInit(Transporter& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    /// Null without a vehicle.
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const IObjectId& vehicleId, const ObjectResolver& resolver);
    std::vector<IObjectLocation> AllItemsInside() const override;
    /// A station whose vehicle is drawn with a ground places only itself; the ground places the vehicle.
    float SortItself(int recursionDepth, float zSoFar) override;
    void collectStanding(LyingObjects& into) const override;

    const Handle<TransportVehicleInit>& cachedTransportVehicleInit() const { return _vehicle; }
    const Transporter::MoveData& moveData() const { return _station->_moveData; }
    ObjectGroup& objectGroup() const;
    /// The vehicle is mirrored.
    const RxRef<bool> flip;

    /// Both are for after the road has changed.
    void UpdateMoveLimits() const;
    void PlayDriveInTween(CommonArgs commonArgs);

private:
    Handle<Surface> sortedWith() const;
    void spawnDefaultVehicle(const PostLoadInitCommonArgs& commonArgs);
    void SetupStateChange(const PostLoadInitCommonArgs& commonArgs);
    void updateSortingPosition() const;
    void onArrived(CommonArgs commonArgs) const;

    Handle<Transporter> _station;
    Handle<TransportVehicleInit> _vehicle;
    Tween _driveIn;
};

class TransporterSaveData final : public ISaveData {
public:
    TransporterSaveData(IObjectLocation location, IObjectId vehicleId)
        : objectLocation(std::move(location)), transporterObjectId(std::move(vehicleId)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const IObjectLocation objectLocation;
    const IObjectId transporterObjectId;

    SaveDataType GetDataType() const override { return SaveDataType::Transporter; }
    const IObjectLocation& GetLocation() const override { return objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override {
        return {objectLocation.GetObjectId(), transporterObjectId};
    }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
