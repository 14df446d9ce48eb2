#pragma once

#include "core/values/hash.h"
#include "core/values/one_of.h"
#include "services/bundles/addresses.h"

#include <compare>
#include <memory>
#include <string>
#include <variant>

namespace dv {
class Json;
}

namespace dv::game {

/// Stored under "t" in an id. A location numbers the first two the other way round.
enum class ObjectIdType { SpawnableObjectId = 0, StaticObjectId = 1, NestedObjectId = 2 };

/// Tells one spawned object from the others of its template, from its first spawning on.
struct SpawnableInstanceId {
    std::string v;

    static SpawnableInstanceId Generate();

    std::string ToString() const { return "SpawnableInstanceId(v: " + v + ")"; }
    std::int32_t GetHashCode() const { return HashFields(v); }
    auto operator<=>(const SpawnableInstanceId&) const = default;
};

/// Names a child object within its template.
struct NestedId {
    std::string v;

    std::string ToString() const { return "NestedId(v: " + v + ")"; }
    std::int32_t GetHashCode() const { return HashFields(v); }
    auto operator<=>(const NestedId&) const = default;
};

/// An object that is made from a template at run time.
struct SpawnableObjectId {
    /// The address, "%", the instance id.
    std::string v;
    TemplateAddress templateAddress;
    SpawnableInstanceId instanceId;

    SpawnableObjectId() = default;
    SpawnableObjectId(TemplateAddress address, SpawnableInstanceId instance);
    /// Logs a text that has not exactly one "%", and throws if it has none.
    explicit SpawnableObjectId(std::string text);
    /// None, silently, unless the text has exactly one "%".
    static Option<SpawnableObjectId> CreateSafe(const std::string& text);
    static SpawnableObjectId Generate(TemplateAddress address);

    std::string AsShortReadableString() const { return "p=" + templateAddress.v + ",i=" + instanceId.v; }
    std::string ToString() const { return "SpawnableObjectId(" + AsShortReadableString() + ")"; }
    std::int32_t GetHashCode() const { return HashFields(v); }
    bool operator==(const SpawnableObjectId& other) const { return v == other.v; }
    auto operator<=>(const SpawnableObjectId& other) const { return v <=> other.v; }
};

/// An object that is placed in a location's scene.
struct SceneObjectId {
    std::string v;

    std::string ToString() const { return "SceneObjectId(" + v + ")"; }
    std::int32_t GetHashCode() const { return HashFields(v); }
    auto operator<=>(const SceneObjectId&) const = default;
};

/// A child of a spawned object, which comes and goes with it.
struct NestedObjectId {
    NestedId nestedId;
    SpawnableInstanceId parentInstanceId;

    std::string ToString() const { return "NestedObjectId(" + nestedId.v + "%" + parentInstanceId.v + ")"; }
    std::int32_t GetHashCode() const { return HashFields(nestedId, parentInstanceId); }
    auto operator<=>(const NestedObjectId&) const = default;
};

/// What an object was authored as. Every copy of a template has the same source.
using ObjectSource = OneOf<TemplateAddress, SceneObjectId, NestedId>;

class IObjectLocation;

/// The identity of an object, which outlives saving and loading. A plain value that any thread may use.
///
/// Its text never changes once made, so copies share it: the records of every save hold the ids of their objects and
/// of what those hold, and a copy costs no more than a count.
class IObjectId {
public:
    IObjectId() = default;
    IObjectId(SpawnableObjectId id) : IObjectId(Kind(std::move(id))) {}
    IObjectId(SceneObjectId id) : IObjectId(Kind(std::move(id))) {}
    IObjectId(NestedObjectId id) : IObjectId(Kind(std::move(id))) {}

    ObjectIdType GetObjectIdType() const { return static_cast<ObjectIdType>(shared().id.index()); }
    IObjectLocation ToObjectLocation() const;

    /// The id if it is of that kind, else null.
    template <class Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&shared().id);
    }
    Option<SpawnableObjectId> AsSpawnableObjectId() const;

    Json toJson() const;
    /// None for an empty object or an empty id text. Throws for anything else that is not an id.
    static Option<IObjectId> read(const Json& json);
    /// The same, with the empty id for none: so that the validator may be handed an id.
    static IObjectId fromJson(const Json& json) { return read(json).GetOrElse(IObjectId()); }

    std::string ToString() const;
    std::int32_t GetHashCode() const { return shared().hash; }
    bool operator==(const IObjectId& other) const {
        return _shared == other._shared || (GetHashCode() == other.GetHashCode() && shared().id == other.shared().id);
    }
    std::strong_ordering operator<=>(const IObjectId& other) const {
        return _shared == other._shared ? std::strong_ordering::equal : shared().id <=> other.shared().id;
    }

private:
    using Kind = std::variant<SpawnableObjectId, SceneObjectId, NestedObjectId>;
    struct Shared {
        Kind id;
        std::int32_t hash = 0;
    };

    explicit IObjectId(Kind id);
    /// An empty spawnable id stands for null.
    const Shared& shared() const { return _shared ? *_shared : empty(); }
    static const Shared& empty();

    std::shared_ptr<const Shared> _shared;
};

/// Gives the copies of saved objects their new ids.
using ObjectIdMapper = std::function<IObjectId(const IObjectId&)>;

} // namespace dv::game
