#pragma once

#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/surfaces/own_place.h"

namespace dv::engine {
class SceneObject;
}

namespace dv::game {

class Door;
class InteractableObjectInitParameters;
class SurfaceForwarder;
class SnapperHolder;
class SnapperHolderForwarder;
class WCDoorInit;

/// The door of a toilet cubicle, with a sign that is red while someone is inside and green while it is free. Who is
/// inside is looked at once the location has loaded and whenever a finger reaches for the door.
class WCDoor final : public InteractableObjectBase {
public:
    using Init = WCDoorInit;

    static void describe(TypeBuilder<WCDoor>& type);

    WCDoor();
    ~WCDoor() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    Door& door() const;

private:
    friend class WCDoorInit;

    /// Someone sitting in one of these is inside.
    std::vector<Handle<SnapperHolderForwarder>> _characterSnapperHolders;
    /// Someone standing on one of these, or on what lies there, is inside.
    std::vector<Handle<SurfaceForwarder>> _surfaces;
    /// The `Door`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<SceneObject> _redSign;
    Handle<SceneObject> _greenSign;
};

class WCDoorSaveData final : public ISaveData {
public:
    static constexpr std::string_view ARE_DOORS_OPENED = "drs";

    WCDoorSaveData(BaseSaveData base, std::vector<bool> areDoorsOpened)
        : baseSaveData(std::move(base)), areDoorsOpened(std::move(areDoorsOpened)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const std::vector<bool> areDoorsOpened;

    SaveDataType GetDataType() const override { return SaveDataType::WCDoor; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

class WCDoorInit final : public InteractableObjectBaseInit, public IHasAPlaceOfItsOwn {
public:
    WCDoorInit(WCDoor& backing, const Args& args);

    void SetStateFromSave(const WCDoorSaveData& saveData);
    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    void LeftOffAShelf(const ISurface& shelf) override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    /// Looks who is inside, and shows the sign that says so.
    void CheckForCharacter();
    bool isOccupied() const { return _isOccupied; }
    Door& door() const { return _backing->door(); }

private:
    /// An earlier version could save the door as lying on a surface beside it and above its foot, as the basin's top,
    /// while it stood before its seat: that surface would take it along wherever it went. It goes back to its own place
    /// and lies on what is under it there, as it does when a shelf that it does not belong to has left it off. One
    /// saved on a floor stays where it was.
    void StandOnWhatIsUnderIt(const InteractableObjectInitParameters* parameters);
    /// Somebody let go into a seat of the cubicle while its door is shut would sit there unseen, behind the door: it
    /// opens as she comes in. A door shut on whoever sits there already stays shut, and so does one that a load finds
    /// shut on her.
    void OpenForWhoeverComesIn(const PostLoadInitCommonArgs& commonArgs);
    /// Whether the seat stands behind the door, which hides whoever sits there while it is shut.
    bool shutsIn(const SnapperHolder& seat) const;
    /// Before its toilet's seat as it was built, wherever the toilet stands now; where it was built, without a seat.
    Vector2 ownPlace() const;

    Handle<WCDoor> _backing;
    /// Where it stands as the floor is built.
    Vector2 _builtPlace;
    /// The seat of the toilet that it shuts on, the first of `_characterSnapperHolders`, if any.
    Handle<Transform> _seat;
    /// Where it stands as it is built, in the seat's own space.
    Vector3 _placeBeforeSeat{};
    bool _isOccupied = false;
    /// The restored record, until the post-load applies it.
    std::optional<WCDoorSaveData> _maybeSaveData;
    /// The shelf that the save listed it on and that left it off, until it has gone to its own place.
    Option<std::string> _leftOffBy;
};

} // namespace dv::game
