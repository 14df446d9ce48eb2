/*
 * Writes and reads the small values inside save records, with strict readers that let errors
 * through and lenient ones that warn and go on with an empty value. The lenient ones add the
 * owner's id to their warnings, from a pointer that `RecordOwnerScope` sets. Each scope keeps the
 * pointer it found and puts it back, so scopes must end in reverse order, on the thread where they
 * began.
 */
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

/// The id of the owner of the record that this thread reads, while a `RecordOwnerScope` lives.
const std::string*& currentOwner() noexcept {
    // One pointer for each thread, so that workers reading records at the same time do not name
    // each other's owners.
    thread_local const std::string* current = nullptr;
    return current;
}

} // namespace

RecordOwnerScope::RecordOwnerScope(const Json& record) : _outer(currentOwner()) {
    const Json* location = record.isObject() ? record.find("loc") : nullptr;
    const Json* id = location && location->isObject() ? location->find("id") : nullptr;
    // Points at the text inside the record, so the record must outlive the scope and stay
    // unchanged. A record without a text id sets null, which hides the outer owner, so that its
    // warnings do not name the wrong object.
    currentOwner() = id && id->isString() ? &id->asString() : nullptr;
}

RecordOwnerScope::~RecordOwnerScope() {
    currentOwner() = _outer;
}

std::string ofRecordOwner() {
    const std::string* owner = currentOwner();
    return owner ? format(" of `{}`", *owner) : std::string();
}

Json toJson(Vector2 vector) {
    return Json::object({{"x", vector.x}, {"y", vector.y}});
}

Json toJson(Vector3 vector) {
    return Json::object({{"x", vector.x}, {"y", vector.y}, {"z", vector.z}});
}

Json toJson(const Color& color) {
    return Json::object({{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}});
}

Json toJson(std::span<const IObjectId> ids) {
    Json array = Json::array();
    for (const IObjectId& id : ids) {
        array.push(id.toJson());
    }
    return array;
}

Vector2 readVector2(const Json& json) {
    return {json.at("x").asFloat(), json.at("y").asFloat()};
}

Vector3 readVector3(const Json& json) {
    // The third member may be missing or null: {"x": 1, "y": 2} reads as (1, 2, 0).
    const Json* z = optionalMember(json, "z");
    return Vector3(readVector2(json), z ? z->asFloat() : 0);
}

Color readColor(const Json& json) {
    return {json.at("r").asFloat(), json.at("g").asFloat(), json.at("b").asFloat(), json.at("a").asFloat()};
}

std::vector<IObjectId> readObjectIds(const Json& json) {
    std::vector<IObjectId> ids;
    for (const Json& element : json.elements()) {
        // Null entries are skipped, but an error from `IObjectId::read` ends the whole list;
        // `readIdListOrLose` drops just that entry.
        if (auto id = element.isNull() ? None : IObjectId::read(element)) {
            ids.push_back(std::move(*id));
        }
    }
    return ids;
}

const Json* optionalMember(const Json& object, std::string_view key) {
    const Json* member = object.find(key);
    return member && !member->isNull() ? member : nullptr;
}

std::string textOrEmpty(const Json& object, std::string_view key) {
    const Json* member = optionalMember(object, key);
    return member ? member->asString() : "";
}

std::vector<IObjectId> readIdListOrLose(const Json& object, std::string_view key, std::string_view part) {
    const Json* text = optionalMember(object, key);
    // An empty text means no ids and is caught before the parser sees it, so it gives no warning.
    if (!text || (text->isString() && text->asString().empty())) {
        return {};
    }
    if (!text->isString()) {
        Log::Warning(format("{} \"{}\"{} is no text, and holds nothing.", part, key, ofRecordOwner()));
        return {};
    }
    // The member is a string that holds JSON of its own, so it is parsed a second time. A failed
    // parse has already warned and leaves the default value, which ends at the null check without
    // a second warning.
    const Json list = readOrLose(format("{} \"{}\"", part, key), Json(), [&] { return Json::parse(text->asString()); });
    if (list.isNull()) {
        return {};
    }
    if (!list.isArray()) {
        Log::Warning(format("{} \"{}\"{} is no list, and holds nothing.", part, key, ofRecordOwner()));
        return {};
    }
    std::vector<IObjectId> ids;
    for (const Json& element : list.elements()) {
        // Each entry is guarded alone: a good id, a null and a broken one give one id and one
        // warning.
        const Option<IObjectId> id =
            element.isNull() ? None : readOrLose(format("An id in {} \"{}\"", part, key), Option<IObjectId>(), [&] {
                return IObjectId::read(element);
            });
        if (id) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::string textOrLost(const Json& object, std::string_view key, std::string_view part) {
    const Json* member = optionalMember(object, key);
    // The check comes before `asString`, so a number here gives a warning and an empty text, where
    // `textOrEmpty` passes it on to `asString`.
    if (member && !member->isString()) {
        Log::Warning(format("{} \"{}\"{} is no text, and is lost.", part, key, ofRecordOwner()));
        return "";
    }
    return member ? member->asString() : "";
}

std::vector<IObjectId> mapObjectIds(std::span<const IObjectId> ids, const ObjectIdMapper& mapper) {
    std::vector<IObjectId> mapped;
    mapped.reserve(ids.size());
    // Gives one result for each id, in the same order and with duplicates kept, so positions in
    // both lists match.
    std::ranges::transform(ids, std::back_inserter(mapped), mapper);
    return mapped;
}

} // namespace dv::game
