#pragma once

#include "core/objects/shared_arena.h"
#include "core/validation/validation.h"
#include "game/forward.h"
#include "game/saving/item_position.h"
#include "game/saving/object_location.h"

#include <memory>
#include <span>

namespace dv::game {

/// The tag "t" of an object's record. The numbers are stored, so they never change.
enum class SaveDataType {
    Character = 0,
    Custom = 1,
    Clothing = 2,
    WashingMachine = 3,
    ObjectSpawner = 4,
    Stage = 5,
    HologramBoard = 6,
    Headgear = 7,
    GardenZone = 8,
    GardenPlant = 9,
    LiquidMachine = 10,
    GardenSeedBag = 11,
    LaptopAndChair = 12,
    Trashcan = 13,
    LockableDoor = 14,
    Football = 15,
    WCDoor = 16,
    PremiumSpawner = 17,
    PhotoCameraPhoto = 18,
    PhotoCamera = 19,
    DnaEditor = 20,
    GravityChamber = 21,
    DirtController = 22,
    Dirt = 23,
    TestingMachine = 24,
    Scale = 25,
    Treadmill = 26,
    Ambulance = 27,
    AdjustableChair = 28,
    ObjectPrinter = 29,
    MovingRobot = 30,
    RemoteCar = 31,
    TexturePrinter = 32,
    KeyLockedItem = 33,
    Taxi = 34,
    PackingMachine = 35,
    DrawingBoard = 36,
    Transporter = 37,
    TransportVehicle = 38,
    Truck = 39,
    Empty = 100,
    DestroyedSceneObject = 101,
};

/// Records never change once made and point at nothing alive, so that a worker can write them while play goes on.
using SaveDataPtr = std::shared_ptr<const ISaveData>;

/// The record of another object of the group being restored, or null.
using SaveDataLookup = std::function<SaveDataPtr(const IObjectId&)>;

/// Collects the restore steps that must wait until every object of the group has been restored. The registry then
/// calls each with the number of the pass, from 1, until it answers true.
class SetStateFromSaveResult {
public:
    struct Action {
        std::function<bool(int pass)> retry;
        /// What the log calls the step if it fails.
        std::string error;
        AnyHandle context;
    };

    void Add(std::function<bool(int pass)> retry, std::string error, const AnyHandle& context) {
        _actionsForNextIteration.push_back({std::move(retry), std::move(error), context});
    }
    const std::vector<Action>& GetActionsForNextIteration() const { return _actionsForNextIteration; }
    /// Takes out the steps at these places, in rising order, and keeps the others in theirs.
    void RemoveAt(std::span<const std::size_t> indices);

private:
    std::vector<Action> _actionsForNextIteration;
};

/// What a record is restored with. It lasts for the call: a deferred step copies what it needs.
struct RestoreArgs {
    InteractableObjectBaseInit& init;
    const PostLoadInitCommonArgs& commonArgs;
    const SaveDataLookup& getSaveData;
    SetStateFromSaveResult& setStateFromSaveResults;
};

/// The saved state of one object. A kind of record derives from this, has a static `ReadFromJObject`, and is added
/// with `SaveDataConverter::add` where its folder registers its types.
class ISaveData : public std::enable_shared_from_this<ISaveData> {
public:
    virtual ~ISaveData() = default;

    virtual SaveDataType GetDataType() const = 0;
    virtual const IObjectLocation& GetLocation() const = 0;
    /// Adds every member but "t". Like reading, it runs on workers.
    virtual void WriteToJObject(Json& obj) const = 0;
    /// By default, only its own.
    virtual std::vector<IObjectId> GetReferencedObjectIds() const;
    /// A copy with its own id, and every id it refers to, replaced.
    virtual SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const = 0;
    /// The saved place, for the kinds that keep one.
    virtual Option<ItemPositionSaveData> GetObjectWorldPosition() const { return None; }

    /// Hands the record to its object.
    virtual void restore(const RestoreArgs& args) const = 0;

    // For the validator of the default saves, which alone asks these.

    /// `context` says where the record is, for the messages.
    virtual ValidationErrors ValidateSaveFile(const std::string& context) const { return {}; }
    /// What the validator should look at because the record refers to it. By default, each id that it refers to.
    virtual std::vector<ICustomValidationObjectProvider::Entry> GiveObjectsToValidateForSaveFile() const;
    /// One entry for each id that the record refers to, in order, named after the kind of record.
    static std::vector<ICustomValidationObjectProvider::Entry>
    GiveObjectsToValidateForSaveFileStatic(const ISaveData& d);

    virtual std::string ToString() const;

protected:
    /// The object as the class that this kind of record belongs to; logs and gives null if it is another.
    template <class Init>
    Init* expect(InteractableObjectBaseInit& init, std::string_view className) const {
        auto* expected = dynamic_cast<Init*>(&init);
        if (!expected) {
            logWrongClass(className);
        }
        return expected;
    }

private:
    void logWrongClass(std::string_view className) const;
};

/// The part that most records start with: whose it is, and where that object was.
struct BaseSaveData {
    IObjectLocation objectLocation;
    ItemPositionSaveData position;

    /// The object's location and its place right now.
    static BaseSaveData of(const InteractableObjectBaseInit& init);
    static BaseSaveData ReadFromJObject(const Json& obj);
    void WriteToJObject(Json& obj) const;
    /// The id of a gravity chamber is not mapped.
    BaseSaveData MapReferencedObjectIds(const ObjectIdMapper& mapper) const;

    /// Puts the object back in its place. One in a tab is left to the drawer.
    void ApplyPosition(InteractableObjectBaseInit& init, ObjectResolver& resolver) const;

    std::string ToString() const;
};

/// The record of an object that has no state, but must be known to the save. One that a finger can carry about also
/// keeps its place, in the members of `ItemPositionSaveData`; without one it stays where it is authored.
class EmptySceneObjectSaveData final : public ISaveData {
public:
    explicit EmptySceneObjectSaveData(IObjectLocation location, Option<ItemPositionSaveData> position = None)
        : _location(std::move(location)), _position(std::move(position)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    SaveDataType GetDataType() const override { return SaveDataType::Empty; }
    const IObjectLocation& GetLocation() const override { return _location; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return _position; }
    /// Puts a draggable object back in its place.
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _location;
    Option<ItemPositionSaveData> _position;
};

/// What stands in for a scene object that the player has done away with. The scene brings the object back at every
/// load, so the load destroys it again, and every save passes this on. Should an old id be mapped onto an object of
/// another kind, the load destroys that object once, and the record goes with it.
class DestroyedSceneObjectSaveData final : public ISaveData {
public:
    explicit DestroyedSceneObjectSaveData(IObjectLocation location) : _location(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    SaveDataType GetDataType() const override { return SaveDataType::DestroyedSceneObject; }
    const IObjectLocation& GetLocation() const override { return _location; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    /// The object is not built at all.
    void restore(const RestoreArgs&) const override {}

private:
    IObjectLocation _location;
};

/// Turns records into JSON and back, by their tags. Any thread may use it.
namespace SaveDataConverter {

using Reader = SaveDataPtr (*)(const Json& obj);

void add(SaveDataType type, Reader reader);

Json WriteJson(const ISaveData& record);
/// Throws for a tag that names no kind. A kind that nobody added is kept as it stands, and restores nothing.
SaveDataPtr ReadFromJObject(const Json& obj);

} // namespace SaveDataConverter

} // namespace dv::game
