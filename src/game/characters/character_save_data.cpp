#include "game/characters/character_save_data.h"

#include "game/characters/character.h"
#include "game/health/diseases.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"

namespace dv::game {

namespace {

/// A value that cannot be read is left out, as one that the record lacks: the resolution gives it the character's
/// default, or a random one, as it does for a variable that a record of an earlier version lacks.
template <class Read>
auto readMap(const Json& obj, std::string_view key, Read read) {
    OrderedMap<std::string, std::invoke_result_t<Read, const Json&>> map;
    for (auto& [name, value] : readMapOrLose(obj, key, "A character's map", read)) {
        map.set(name, std::move(value));
    }
    return map;
}

template <class V, class Write = std::identity>
Json writeMap(const OrderedMap<std::string, V>& map, Write write = {}) {
    Json json = Json::object();
    for (const auto& [name, value] : map) {
        json[name] = std::invoke(write, value);
    }
    return json;
}

BabySaveData readBaby(const Json& obj) {
    const Json* id = optionalMember(obj, "instanceId");
    const Json* record = optionalMember(obj, "saveData");
    return {{id ? textOrEmpty(*id, "v") : ""},
            textOrEmpty(obj, "template"),
            CharacterSaveData::ReadFromJObject(record ? *record : Json::object())};
}

Json writeBaby(const BabySaveData& baby) {
    return Json::object({{"instanceId", Json::object({{"v", baby.instanceId.v}})},
                         {"template", baby.babyTemplate},
                         {"saveData", SerializedInteractableConverter::WriteJson(baby.saveData)}});
}

} // namespace

std::shared_ptr<CharacterSaveData> CharacterSaveData::ReadFromJObject(const Json& obj) {
    auto record = makeShared<CharacterSaveData>();
    record->enums = readTextMap(obj, "e");
    record->bools = readMap(obj, "b", &Json::asBool);
    record->floats = readMap(obj, "f", &Json::asFloat);
    record->sharedPalettes = readTextMap(obj, "p2");
    record->bodyParts = readMap(obj, "bp", &BodyPartSaveData::read);
    if (const Json* disease = optionalMember(obj, "d")) {
        // One that is no text is as one that the build lacks: she has none.
        record->maybeDisease = readOrLose("A character's disease \"d\"", Option<std::string>(),
                                          [disease] { return Some(disease->asString()); });
    }
    if (const Json* emotions = optionalMember(obj, "em2")) {
        // A damaged emotion state costs only itself, as one whose voice is gone does: the character comes back as her
        // holders and surfaces put her, and the rest of the file, the location with her, is read on.
        try {
            record->maybeEmotions = EmotionsSaveData::read(*emotions);
        } catch (const std::exception& error) {
            Log::Error(format("The emotion state of a character{} cannot be read, and is left out: {}", ofRecordOwner(),
                              error.what()));
        }
    }
    if (const Json* baby = optionalMember(obj, "bb")) {
        // A baby whose record cannot be read is as one whose template the build lacks: she carries none.
        record->maybeBaby =
            readOrLose("A character's baby \"bb\"", Option<BabySaveData>(), [baby] { return Some(readBaby(*baby)); });
    }
    return record;
}

void CharacterSaveData::WriteToJObject(Json& obj) const {
    obj["e"] = toJson(enums);
    obj["b"] = writeMap(bools);
    obj["f"] = writeMap(floats);
    if (!sharedPalettes.empty()) {
        obj["p2"] = toJson(sharedPalettes);
    }
    obj["bp"] = writeMap(bodyParts, &BodyPartSaveData::toJson);
    if (maybeDisease) {
        obj["d"] = *maybeDisease;
    }
    if (maybeEmotions) {
        obj["em2"] = maybeEmotions->toJson();
    }
    if (maybeBaby) {
        obj["bb"] = writeBaby(*maybeBaby);
    }
}

std::vector<IObjectId> CharacterSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = maybeEmotions ? maybeEmotions->GetReferencedObjectIds() : std::vector<IObjectId>();
    for (const auto& [tag, part] : bodyParts) {
        if (part.snappingHolder) {
            std::ranges::copy(part.snappingHolder->snapperSnappers, std::back_inserter(ids));
        }
    }
    return ids;
}

PropertySaveDataPtr CharacterSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    auto copy = makeShared<CharacterSaveData>(*this);
    for (auto& [tag, part] : copy->bodyParts) {
        if (part.snappingHolder) {
            part.snappingHolder = part.snappingHolder->MapReferencedObjectIdsTyped(mapper);
        }
    }
    if (maybeEmotions) {
        copy->maybeEmotions = maybeEmotions->MapReferencedObjectIds(mapper);
    }
    return copy;
}

void CharacterSaveData::restore(const PropertyRestore& restore) const {
    const auto character = restore.GetProperty<SpineCharacter>();
    if (!character) {
        return;
    }
    const auto logError = [&](const std::string& text, ErrorCategory) {
        Log::Error(text, &restore.init.sceneObject());
    };
    // The messages name the object by the log's context rather than in their text.
    const Resolved resolved = Resolve(*character, {.bundlesCache = restore.init.bundleCache(),
                                                   .templatesCache = restore.commonArgs.templatesCache(),
                                                   .logError = logError});
    const SaveDataArgsForGameplay gameplayArgs{restore};
    character->SetStateFromSave(resolved, {.gameplayArgs = &gameplayArgs});
}

std::shared_ptr<CharacterSaveData> CharacterSaveDataResolved::ToSaveData() const {
    auto record = makeShared<CharacterSaveData>();
    // Every save makes these for every character: each map is given its room at once rather than as it grows.
    record->enums.reserve(enums.size());
    record->bools.reserve(bools.size());
    record->floats.reserve(floats.size());
    record->bodyParts.reserve(bodyParts.size());
    for (const auto& [type, value] : enums) {
        record->enums.set(type->address(), value->address());
    }
    for (const auto& [variable, value] : bools) {
        record->bools.set(variable->address(), value);
    }
    for (const auto& [variable, value] : floats) {
        record->floats.set(variable.name(), value);
    }
    record->sharedPalettes = toTexts(sharedPalettes);
    for (const auto& [tag, part] : bodyParts) {
        record->bodyParts.set(tag, part.ToSaveData());
    }
    if (maybeDisease) {
        record->maybeDisease = maybeDisease->address();
    }
    record->maybeEmotions = maybeEmotions.Map(&EmotionsSaveDataResolved::ToSaveData);
    if (maybeBaby) {
        record->maybeBaby = maybeBaby->ToSaveData();
    }
    return record;
}

CharacterSaveDataResolved CharacterSaveDataResolved::standingAlone() const {
    CharacterSaveDataResolved alone = *this;
    alone.maybeEmotions = maybeEmotions.Map(&EmotionsSaveDataResolved::standingAlone);
    for (auto& [tag, part] : alone.bodyParts) {
        part.snappingHolderData = None;
    }
    return alone;
}

BabySaveData BabySaveDataResolved::ToSaveData() const {
    return {instanceId, babyTemplate.addressStr(), saveData.ToSaveData()};
}

namespace {

/// The same keys with equal values, in any order.
template <class Map>
bool sameEntries(const Map& a, const Map& b) {
    return a.size() == b.size() && std::ranges::all_of(a, [&](const auto& entry) {
               const auto* other = b.find(entry.first);
               return other && *other == entry.second;
           });
}

} // namespace

bool CharacterSaveDataResolved::operator==(const CharacterSaveDataResolved& other) const {
    const bool sameBaby =
        maybeBaby == other.maybeBaby || (maybeBaby && other.maybeBaby && *maybeBaby == *other.maybeBaby);
    return sameEntries(enums, other.enums) && sameEntries(sharedPalettes, other.sharedPalettes) &&
           sameEntries(bools, other.bools) && sameEntries(floats, other.floats) && maybeDisease == other.maybeDisease &&
           sameEntries(bodyParts, other.bodyParts) && maybeEmotions == other.maybeEmotions && sameBaby;
}

bool BabySaveDataResolved::operator==(const BabySaveDataResolved& other) const {
    return instanceId == other.instanceId && babyTemplate == other.babyTemplate && saveData == other.saveData;
}

} // namespace dv::game
