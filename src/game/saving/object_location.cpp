/*
 * Gives an object's id the second stored form that the loader uses, with type numbers and keys of
 * its own. A location holds nothing but the id, and each method asks the id for its kind and
 * answers from that. `toJson` and `read` have to agree on the keys, and neither can read or write
 * the form of `IObjectId`.
 */
#include "game/saving/object_location.h"

#include "core/values/unmatched_case.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

constexpr auto TYPE_KEY = "t";
constexpr auto ID_KEY = "id";
constexpr auto NESTED_ID_KEY = "nid";
constexpr auto PARENT_INSTANCE_KEY = "sp";

} // namespace

// The index of the id's variant cannot be cast here, because scene and spawnable are numbered the
// other way round: a scene object is 1 in an id and 0 in a location. A default location counts as
// spawnable.
LocationType IObjectLocation::GetLocationType() const {
    if (_id.as<SceneObjectId>()) {
        return LocationType::SceneObject;
    }
    return _id.as<SpawnableObjectId>() ? LocationType::SpawnableObject : LocationType::NestedObject;
}

Option<SceneLocation> IObjectLocation::asScene() const {
    const auto* id = _id.as<SceneObjectId>();
    return id ? Some(SceneLocation{*id}) : None;
}

Option<SpawnableLocation> IObjectLocation::asSpawnable() const {
    const auto* id = _id.as<SpawnableObjectId>();
    return id ? Some(SpawnableLocation{*id}) : None;
}

Option<NestedObjectLocation> IObjectLocation::asNested() const {
    const auto* id = _id.as<NestedObjectId>();
    return id ? Some(NestedObjectLocation{*id}) : None;
}

// Leaves out what tells copies apart: "lamp%1" and "lamp%2" both give the address "lamp", and a
// nested object gives its `nestedId` without the parent.
ObjectSource IObjectLocation::GetSource() const {
    if (const auto* scene = _id.as<SceneObjectId>()) {
        return *scene;
    }
    if (const auto* spawnable = _id.as<SpawnableObjectId>()) {
        return spawnable->templateAddress;
    }
    return _id.as<NestedObjectId>()->nestedId;
}

Json IObjectLocation::toJson() const {
    Json json = Json::object({{TYPE_KEY, static_cast<int>(GetLocationType())}});
    if (const auto* scene = _id.as<SceneObjectId>()) {
        json[ID_KEY] = scene->v;
    } else if (const auto* spawnable = _id.as<SpawnableObjectId>()) {
        json[ID_KEY] = spawnable->v;
    } else {
        const NestedObjectId& nested = *_id.as<NestedObjectId>();
        json[NESTED_ID_KEY] = nested.nestedId.v;
        json[PARENT_INSTANCE_KEY] = nested.parentInstanceId.v;
    }
    return json;
}

IObjectLocation IObjectLocation::read(const Json& json) {
    const auto type = static_cast<LocationType>(json.at(TYPE_KEY).asInt());
    switch (type) {
    case LocationType::SceneObject:
        return SceneLocation{{textOrEmpty(json, ID_KEY)}};
    case LocationType::SpawnableObject:
        // A spawnable text without a separator throws here, while an empty scene or nested text is
        // let through.
        return SpawnableLocation{SpawnableObjectId(json.at(ID_KEY).asString())};
    case LocationType::NestedObject:
        return NestedObjectLocation{{{textOrEmpty(json, NESTED_ID_KEY)}, {textOrEmpty(json, PARENT_INSTANCE_KEY)}}};
    }
    throw UnmatchedCase(type);
}

std::string IObjectLocation::ToString() const {
    // The names stand in the order of `LocationType`, whose number is the index.
    constexpr std::array KINDS{"SceneLocation", "SpawnableLocation", "NestedObjectLocation"};
    return format("[{}: {}]", KINDS.at(static_cast<std::size_t>(GetLocationType())), _id);
}

} // namespace dv::game
