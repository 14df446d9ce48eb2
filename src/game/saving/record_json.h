#pragma once

// The forms that values take inside save records. The readers throw JsonError for anything else.

#include "core/json/json.h"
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
/// The member's text; empty when it is missing or null.
std::string textOrEmpty(const Json& object, std::string_view key);

std::vector<IObjectId> mapObjectIds(std::span<const IObjectId> ids, const ObjectIdMapper& mapper);

} // namespace dv::game
