/*
 * Turns the records of saved objects into JSON and back, and makes copies of them with mapped ids.
 * Writing starts from the tag and lets the record add its own members. Reading takes the tag first
 * and picks by it: a kind known here, then a reader from the table, then a record that only
 * carries its JSON along. The table is shared by the whole program, so a kind must be added before
 * its records are read, or they restore nothing.
 */
#include "game/saving/save_data.h"

#include "core/collections/sequences.h"
#include "core/types/field_kinds.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/saving/reader_table.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

constexpr auto TYPE_KEY = "t";
constexpr auto OBJECT_LOCATION = "loc";

ReaderTable<SaveDataType, SaveDataConverter::Reader>& readers() {
    static ReaderTable<SaveDataType, SaveDataConverter::Reader> table;
    return table;
}

/// A record of a kind that this build of the game has no class for.
class ForeignSaveData final : public ISaveData {
public:
    // Members are initialised in the order they are declared, so _location reads obj before _obj
    // moves it away; _obj has to stay declared after _location.
    ForeignSaveData(SaveDataType type, Json obj)
        : _type(type), _location(IObjectLocation::read(obj.at(OBJECT_LOCATION))), _obj(std::move(obj)) {}

    SaveDataType GetDataType() const override { return _type; }
    const IObjectLocation& GetLocation() const override { return _location; }
    // Replaces what WriteJson began, tag included. _obj is the whole object as it was read, so the
    // same tag comes back with it.
    void WriteToJObject(Json& obj) const override { obj = _obj; }
    void restore(const RestoreArgs&) const override {}

    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override {
        Json obj = _obj;
        obj[OBJECT_LOCATION] = _location.MapReferencedObjectIds(mapper).toJson();
        return makeShared<ForeignSaveData>(_type, std::move(obj));
    }

private:
    SaveDataType _type;
    IObjectLocation _location;
    Json _obj;
};

} // namespace

// With steps a to e and indices {1, 3}, a stays, c moves to place 1 and e to place 2, and the tail
// from 3 on is erased.
void SetStateFromSaveResult::RemoveAt(std::span<const std::size_t> indices) {
    std::vector<Action>& actions = _actionsForNextIteration;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // All places are checked before any step moves, so a throw leaves the list whole. The
        // sweep looks only at the next index to go: with {3, 1} it would be past 1 already, and a
        // repeated index would block the rest.
        if (indices[i] >= actions.size() || (i > 0 && indices[i] <= indices[i - 1])) {
            throw std::out_of_range("A step to take out is not in the list, or not in rising order.");
        }
    }
    // In one sweep: taking each out by itself would move all those after it, every time.
    std::size_t kept = 0;
    std::size_t nextGone = 0;
    for (std::size_t index = 0; index < actions.size(); ++index) {
        if (nextGone < indices.size() && indices[nextGone] == index) {
            ++nextGone;
        } else {
            // Before the first gap both places are the same, and a step moved onto itself could
            // lose its contents.
            if (kept != index) {
                actions[kept] = std::move(actions[index]);
            }
            ++kept;
        }
    }
    actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(kept), actions.end());
}

std::vector<IObjectId> ISaveData::GetReferencedObjectIds() const {
    return {GetLocation().GetObjectId()};
}

std::vector<ICustomValidationObjectProvider::Entry> ISaveData::GiveObjectsToValidateForSaveFile() const {
    return GiveObjectsToValidateForSaveFileStatic(*this);
}

std::vector<ICustomValidationObjectProvider::Entry>
ISaveData::GiveObjectsToValidateForSaveFileStatic(const ISaveData& d) {
    // The reference is polymorphic, so typeid gives the class of the actual record and not
    // ISaveData.
    const std::string context = shortTypeName(typeid(d));
    return ToVector(d.GetReferencedObjectIds(),
                    [&](const IObjectId& id) { return ICustomValidationObjectProvider::Entry::A(id, context); });
}

std::string ISaveData::ToString() const {
    return SaveDataConverter::WriteJson(*this).write();
}

void ISaveData::logWrongClass(std::string_view className) const {
    Log::Error(format("Error setting up save from {}. Init is not of {} type.", ToString(), className));
}

BaseSaveData BaseSaveData::ReadFromJObject(const Json& obj) {
    return {IObjectLocation::read(obj.at(OBJECT_LOCATION)), ItemPositionSaveData::ReadFromJObject(obj)};
}

void BaseSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = objectLocation.toJson();
    position.WriteToJObject(obj);
}

BaseSaveData BaseSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return {objectLocation.MapReferencedObjectIds(mapper), position};
}

std::string BaseSaveData::ToString() const {
    return format("[objectLocation={}, position={}]", objectLocation, position);
}

SaveDataPtr EmptySceneObjectSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<EmptySceneObjectSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)),
                                                ItemPositionSaveData::ReadIfPresent(obj));
}

void EmptySceneObjectSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _location.toJson();
    if (_position) {
        _position->WriteToJObject(obj);
    }
}

SaveDataPtr EmptySceneObjectSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<EmptySceneObjectSaveData>(_location.MapReferencedObjectIds(mapper), _position);
}

SaveDataPtr DestroyedSceneObjectSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<DestroyedSceneObjectSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)));
}

void DestroyedSceneObjectSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _location.toJson();
}

SaveDataPtr DestroyedSceneObjectSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<DestroyedSceneObjectSaveData>(_location.MapReferencedObjectIds(mapper));
}

void SaveDataConverter::add(SaveDataType type, Reader reader) {
    readers().add(type, reader);
}

Json SaveDataConverter::WriteJson(const ISaveData& record) {
    Json obj = Json::object({{TYPE_KEY, static_cast<int>(record.GetDataType())}});
    record.WriteToJObject(obj);
    return obj;
}

SaveDataPtr SaveDataConverter::ReadFromJObject(const Json& obj) {
    const RecordOwnerScope owner(obj);
    const auto type = static_cast<SaveDataType>(obj.at(TYPE_KEY).asInt());
    // An adjustable chair, tag 28, becomes an Empty record, and so is written back with tag 100.
    if (type == SaveDataType::Empty || type == SaveDataType::AdjustableChair) {
        return EmptySceneObjectSaveData::ReadFromJObject(obj);
    }
    if (type == SaveDataType::DestroyedSceneObject) {
        return DestroyedSceneObjectSaveData::ReadFromJObject(obj);
    }
    // A reader added for one of the three tags above is not reached.
    if (const Reader read = readers().find(type)) {
        return read(obj);
    }
    // Tags 0 to 39 are kinds that may lack a reader; 40, 102 or -1 throw. A new kind numbered past
    // Truck needs this bound raised if it is to be kept without a reader.
    if (type < SaveDataType::Character || type > SaveDataType::Truck) {
        throw UnmatchedCase(type);
    }
    return makeShared<ForeignSaveData>(type, obj);
}

} // namespace dv::game
