/*
 * Makes, parses and stores the ids that objects keep from one save to the next. An `IObjectId`
 * holds one of three kinds in an immutable block that its copies share, with the hash worked out
 * once when the block is made. `toJson` and `read` mirror each other: a type number, then one
 * text, or a pair of texts for a nested object. A new key or kind has to go into both.
 */
#include "game/saving/object_id.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "core/values/unmatched_case.h"
#include "game/saving/object_location.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

constexpr auto TYPE_KEY = "t";
constexpr auto ID_KEY = "v";
constexpr auto NESTED_ID_KEY = "n";
constexpr auto NESTED_PARENT_ID_KEY = "s";
constexpr char SEPARATOR = '%';

bool hasTwoParts(const std::string& text) {
    return std::ranges::count(text, SEPARATOR) == 1;
}

} // namespace

SpawnableInstanceId SpawnableInstanceId::Generate() {
    return {NewGuid()};
}

// The members are set in the order of their declaration, so `v` is joined from both parts before
// they are moved from. Address "lamp" and instance "7" give "lamp%7".
SpawnableObjectId::SpawnableObjectId(TemplateAddress address, SpawnableInstanceId instance)
    : v(address.v + SEPARATOR + instance.v), templateAddress(std::move(address)), instanceId(std::move(instance)) {}

SpawnableObjectId::SpawnableObjectId(std::string text) : v(std::move(text)) {
    if (!hasTwoParts(v)) {
        Log::Error("Invalid SpawnableObjectId format: `" + v + "`. Expected format: templateAddress%instanceId");
    }
    // A text with two separators is logged but still taken: "a%b%c" gives the address "a" and the
    // instance "b", while `v`, which equality and hash go by, keeps the whole text.
    const std::size_t first = v.find(SEPARATOR);
    if (first == std::string::npos) {
        throw std::out_of_range("The spawnable object id `" + v + "` has no instance id.");
    }
    // Without a second separator `find` gives `npos`, which `min` brings down to the length: in
    // "a%bc" the instance is the 4 - 1 - 1 = 2 characters after the separator.
    const std::size_t second = std::min(v.find(SEPARATOR, first + 1), v.size());
    templateAddress = {v.substr(0, first)};
    instanceId = {v.substr(first + 1, second - first - 1)};
}

Option<SpawnableObjectId> SpawnableObjectId::CreateSafe(const std::string& text) {
    return hasTwoParts(text) ? Some(SpawnableObjectId(text)) : None;
}

SpawnableObjectId SpawnableObjectId::Generate(TemplateAddress address) {
    return {std::move(address), SpawnableInstanceId::Generate()};
}

namespace {

std::int32_t hashOf(const auto& kind) {
    return std::visit([](const auto& id) { return id.GetHashCode(); }, kind);
}

} // namespace

IObjectId::IObjectId(Kind id) {
    // The hash has to be taken before `id` is moved into the block.
    const std::int32_t hash = hashOf(id);
    _shared = std::make_shared<const Shared>(Shared{std::move(id), hash});
}

const IObjectId::Shared& IObjectId::empty() {
    // `Kind()` holds the first alternative, so an id made by default reports the type
    // `SpawnableObjectId`.
    static const Shared none{Kind(), hashOf(Kind())};
    return none;
}

IObjectLocation IObjectId::ToObjectLocation() const {
    return IObjectLocation(*this);
}

Option<SpawnableObjectId> IObjectId::AsSpawnableObjectId() const {
    const auto* id = as<SpawnableObjectId>();
    return id ? Some(*id) : None;
}

Json IObjectId::toJson() const {
    // The type number is the index of the alternative in `Kind`, so reordering `Kind` would change
    // the meaning of stored ids.
    Json json = Json::object({{TYPE_KEY, static_cast<int>(GetObjectIdType())}});
    if (const auto* nested = as<NestedObjectId>()) {
        json[NESTED_ID_KEY] = nested->nestedId.v;
        json[NESTED_PARENT_ID_KEY] = nested->parentInstanceId.v;
    } else if (const auto* spawnable = as<SpawnableObjectId>()) {
        json[ID_KEY] = spawnable->v;
    } else {
        json[ID_KEY] = as<SceneObjectId>()->v;
    }
    return json;
}

Option<IObjectId> IObjectId::read(const Json& json) {
    if (json.members().empty()) {
        return None;
    }
    const int type = json.at(TYPE_KEY).asInt();
    switch (static_cast<ObjectIdType>(type)) {
    case ObjectIdType::SpawnableObjectId: {
        std::string text = textOrEmpty(json, ID_KEY);
        // Emptiness is tested first, since the constructor throws for a text without a separator.
        return text.empty() ? None : Some(IObjectId(SpawnableObjectId(std::move(text))));
    }
    case ObjectIdType::StaticObjectId: {
        std::string text = textOrEmpty(json, ID_KEY);
        return text.empty() ? None : Some(IObjectId(SceneObjectId{std::move(text)}));
    }
    case ObjectIdType::NestedObjectId: {
        const NestedObjectId id{{textOrEmpty(json, NESTED_ID_KEY)}, {textOrEmpty(json, NESTED_PARENT_ID_KEY)}};
        // Half a pair names no object, so either text being empty gives None.
        return id.nestedId.v.empty() || id.parentInstanceId.v.empty() ? None : Some(IObjectId(id));
    }
    }
    throw UnmatchedCase(static_cast<ObjectIdType>(type));
}

std::string IObjectId::ToString() const {
    return std::visit([](const auto& id) { return id.ToString(); }, shared().id);
}

} // namespace dv::game
