#pragma once

// The forms that values take inside save records. The readers throw JsonError for anything else.

#include "core/json/json.h"
#include "core/log/log.h"
#include "core/text/to_string.h"
#include "core/values/option.h"
#include "game/saving/object_id.h"

#include <span>

namespace dv::game {

/// {"x", "y"}
Json toJson(Vector2 vector);
/// {"x", "y", "z"}
Json toJson(Vector3 vector);
/// {"r", "g", "b", "a"}
Json toJson(const Color& color);
Json toJson(std::span<const IObjectId> ids);

Vector2 readVector2(const Json& json);
Vector3 readVector3(const Json& json);
Color readColor(const Json& json);
/// Leaves out the entries that name no object.
std::vector<IObjectId> readObjectIds(const Json& json);

/// The member, unless it is missing or null.
const Json* optionalMember(const Json& object, std::string_view key);
/// The ids of a list stored as the text of an array, as what a holder or a surface holds. A list that cannot be read
/// is empty, and an id in it that cannot be read is left out, each after a warning that names the `part` of a record
/// that it is; the rest of the record is read on. Empty also when it is missing, or the text of null.
std::vector<IObjectId> readIdListOrLose(const Json& object, std::string_view key, std::string_view part);

/// The member's text; empty when it is missing or null.
std::string textOrEmpty(const Json& object, std::string_view key);
/// The same, and also empty, after a warning that names the `part` of a record that it is, when it is no text.
std::string textOrLost(const Json& object, std::string_view key, std::string_view part);

std::vector<IObjectId> mapObjectIds(std::span<const IObjectId> ids, const ObjectIdMapper& mapper);

/// While an object's record is read on this thread, the warnings of the readers here say whose record it is, by the
/// id that the record's location names: a part lost alone is then found in the file. The innermost scope counts.
class RecordOwnerScope {
public:
    /// The owner is the text of the record's "loc" "id", when it has one; else the warnings name none.
    explicit RecordOwnerScope(const Json& record);
    ~RecordOwnerScope();
    RecordOwnerScope(const RecordOwnerScope&) = delete;
    RecordOwnerScope& operator=(const RecordOwnerScope&) = delete;

private:
    const std::string* _outer;
};

/// " of `<id>`" for the record being read, or empty outside a `RecordOwnerScope`.
std::string ofRecordOwner();

/// A part of a record that cannot be read costs only that part, and not the rest of the record or of the location's
/// file: what `read` throws is logged as a warning naming `part`, and `lost` takes its place.
template <class T, class Read>
T readOrLose(std::string_view part, T lost, Read read) {
    try {
        return read();
    } catch (const std::exception& error) {
        Log::Warning(format("{}{} cannot be read, and is lost: {}", part, ofRecordOwner(), error.what()));
        return lost;
    }
}

/// The member read by `as`, or None when it is missing. One that `as` cannot read, as one of another kind, is lost
/// after a warning that names the `part` of a record that it is, and gives None as well.
template <class T>
Option<T> memberOrLost(const Json& object, std::string_view key, std::string_view part, T (Json::*as)() const) {
    const Json* member = object.find(key);
    if (!member) {
        return None;
    }
    return readOrLose(format("{} \"{}\"", part, key), Option<T>(), [&] { return Some(std::invoke(as, *member)); });
}

/// The members of an object whose values `read` can read, each by its key. A member that it cannot read, or the whole
/// map when it is no object, is left out with a warning naming `part`; a missing or null map is empty.
template <class Read>
auto readMapOrLose(const Json& object, std::string_view key, std::string_view part, Read read) {
    std::vector<std::pair<std::string, std::invoke_result_t<Read, const Json&>>> entries;
    const Json* map = optionalMember(object, key);
    if (!map) {
        return entries;
    }
    if (!map->isObject()) {
        Log::Warning(format("{} \"{}\"{} is no map, and is lost.", part, key, ofRecordOwner()));
        return entries;
    }
    for (const auto& [name, value] : map->members()) {
        try {
            entries.emplace_back(name, std::invoke(read, value));
        } catch (const std::exception& error) {
            Log::Warning(format("{} \"{}\"{} has `{}` that cannot be read, and is left out: {}", part, key,
                                ofRecordOwner(), name, error.what()));
        }
    }
    return entries;
}

} // namespace dv::game
