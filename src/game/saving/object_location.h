#pragma once

#include "game/forward.h"
#include "game/saving/object_id.h"

namespace dv::game {

/// Stored under "t" in a location. An id numbers the first two the other way round.
enum class LocationType { SceneObject = 0, SpawnableObject = 1, NestedObject = 2 };

struct SceneLocation {
    SceneObjectId objectId;

    bool operator==(const SceneLocation&) const = default;
};

struct SpawnableLocation {
    SpawnableObjectId spawnableObjectId;

    /// The location of an object that is spawned for the first time.
    static SpawnableLocation GenerateNew(TemplateAddress address) {
        return {SpawnableObjectId::Generate(std::move(address))};
    }
    const TemplateAddress& templateAddress() const { return spawnableObjectId.templateAddress; }

    bool operator==(const SpawnableLocation&) const = default;
};

struct NestedObjectLocation {
    NestedObjectId nestedId;

    bool operator==(const NestedObjectLocation&) const = default;
};

/// Where the loader finds the object of a record: in the scene, in a template, or inside a spawned object. It is the
/// object's id under another stored form, and compares as that id does.
class IObjectLocation {
public:
    IObjectLocation() = default;
    explicit IObjectLocation(IObjectId id) : _id(std::move(id)) {}
    IObjectLocation(SceneLocation location) : _id(std::move(location.objectId)) {}
    IObjectLocation(SpawnableLocation location) : _id(std::move(location.spawnableObjectId)) {}
    IObjectLocation(NestedObjectLocation location) : _id(std::move(location.nestedId)) {}

    LocationType GetLocationType() const;
    const IObjectId& GetObjectId() const { return _id; }

    Option<SceneLocation> asScene() const;
    Option<SpawnableLocation> asSpawnable() const;
    Option<NestedObjectLocation> asNested() const;

    ObjectSource GetSource() const;
    /// Any copy of a template matches that template, and a nested object matches whatever its parent.
    bool IsSameAs(const ObjectSource& source) const { return GetSource() == source; }
    IObjectLocation MapReferencedObjectIds(const ObjectIdMapper& mapper) const { return IObjectLocation(mapper(_id)); }

    Json toJson() const;
    /// Throws for what is not a location.
    static IObjectLocation read(const Json& json);

    /// For the log, with the name of a scene object if the registry knows it.
    std::string AsString(const ObjectResolver& resolver) const;
    std::string ToString() const;
    std::int32_t GetHashCode() const { return _id.GetHashCode(); }
    auto operator<=>(const IObjectLocation&) const = default;

private:
    IObjectId _id;
};

} // namespace dv::game
