#include "game/saving/property_save_data.h"

#include "core/json/json.h"
#include "core/values/unmatched_case.h"
#include "game/objects/property_restore.h"
#include "game/saving/reader_table.h"

namespace dv::game {
namespace {

constexpr auto TYPE_KEY = "t";

ReaderTable<SerializedPropertyType, SerializedInteractableConverter::Reader>& readers() {
    // Made at the first call, so a reader can be added during start-up whatever the order in which
    // source files are initialised.
    static ReaderTable<SerializedPropertyType, SerializedInteractableConverter::Reader> table;
    return table;
}

/// A record of a kind that this build of the game has no property for.
class ForeignPropertySaveData final : public ISerializedInteractableSaveData {
public:
    ForeignPropertySaveData(SerializedPropertyType type, Json obj) : _type(type), _obj(std::move(obj)) {}

    SerializedPropertyType GetDataType() const override { return _type; }
    // Replaces the whole object, tag included, since the kept JSON has its own "t".
    void WriteToJObject(Json& obj) const override { obj = _obj; }
    // `shared_from_this` works only for a record owned by a shared pointer, so these records are
    // made with `makeShared`.
    void restore(const PropertyRestore& restore) const override { restore.keep(shared_from_this()); }

private:
    SerializedPropertyType _type;
    Json _obj;
};

/// The place of a record that could not be read: its property keeps what it has, and the record goes back into the
/// saves as it stands only while nothing takes its object's record anew, as for an object that is not built.
class LostPropertySaveData final : public ISerializedInteractableSaveData {
public:
    LostPropertySaveData(SerializedPropertyType type, Json obj) : _type(type), _obj(std::move(obj)) {}

    SerializedPropertyType GetDataType() const override { return _type; }
    void WriteToJObject(Json& obj) const override { obj = _obj; }
    void restore(const PropertyRestore&) const override {}

private:
    SerializedPropertyType _type;
    Json _obj;
};

bool namesAKind(SerializedPropertyType type) {
    using enum SerializedPropertyType;
    // The kinds are 1 to 13 and 16 to 38, so 0, 14 and 15 name nothing, and neither does `Empty`
    // with 1000. A kind added after the last one needs this range widened, or its records throw
    // wherever no reader is added for it.
    return (type >= TimedInteractable && type <= ObjectConsumerV2) || (type >= Door && type <= ObjectSpawnerDraggable);
}

SerializedPropertyType readType(const Json& obj) {
    if (!obj.isObject()) {
        obj.throwExpected("an object");
    }
    try {
        return static_cast<SerializedPropertyType>(obj.at(TYPE_KEY).asInt());
    } catch (...) {
        // Looks the tag up again with `find`, which gives null for a missing one where `at`
        // throws, so that the message can still be built.
        const Json* type = obj.find(TYPE_KEY);
        const std::string text = !type ? "" : type->isString() ? type->asString() : type->write();
        Log::Error(format("Exception getting type key `{}` from serialized interactable data: `{}`", TYPE_KEY, text));
        Log::Exception(std::current_exception());
        throw;
    }
}

} // namespace

std::string ISerializedInteractableSaveData::ToString() const {
    return SerializedInteractableConverter::WriteJson(shared_from_this()).write();
}

void SerializedInteractableConverter::add(SerializedPropertyType type, Reader reader) {
    readers().add(type, reader);
}

Json SerializedInteractableConverter::WriteJson(const PropertySaveDataPtr& record) {
    Json obj =
        Json::object({{TYPE_KEY, static_cast<int>(record ? record->GetDataType() : SerializedPropertyType::Empty)}});
    // The tag is in place before the record writes: most kinds add their members beside it, while
    // a record that kept its JSON overwrites it with the same number.
    if (record) {
        record->WriteToJObject(obj);
    }
    return obj;
}

PropertySaveDataPtr SerializedInteractableConverter::ReadJson(const Json& obj) {
    const SerializedPropertyType type = readType(obj);
    if (type == SerializedPropertyType::Empty) {
        return nullptr;
    }
    // The table is asked before the range check, so a kind with a reader is read even if its
    // number lies outside the ranges.
    if (const Reader read = readers().find(type)) {
        return read(obj);
    }
    if (!namesAKind(type)) {
        throw UnmatchedCase(type);
    }
    return makeShared<ForeignPropertySaveData>(type, obj);
}

PropertySaveDataPtr SerializedInteractableConverter::ReadJsonOrLose(const Json& obj, const IObjectLocation& owner) {
    try {
        return ReadJson(obj);
    } catch (const std::exception& error) {
        const Json* type = obj.find(TYPE_KEY);
        const bool hasKind =
            type && type->isInteger() && namesAKind(static_cast<SerializedPropertyType>(type->asInt()));
        // A record with "t" 8 whose reader throws becomes a lost record of kind 8 and keeps its
        // place among that kind; one with "t" 14 names no kind and gives null.
        Log::Error(format("A record of a property of `{}` cannot be read, and is lost{}: {}", owner,
                          hasKind ? "" : " with its kind", error.what()));
        return hasKind ? makeShared<LostPropertySaveData>(static_cast<SerializedPropertyType>(type->asInt()), obj)
                       : nullptr;
    }
}

} // namespace dv::game
