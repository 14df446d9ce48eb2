#include "game/patients/patients_save_file.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/workers.h"
#include "engine/storage/json_convert.h"
#include "game/characters/character_save_data.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/saving/save_file.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game::Patients {
namespace {

constexpr auto INITIAL_SCENE_KEY = "initialScene";
constexpr auto CURRENT_SCENE_KEY = "currentScene";
constexpr auto DATA_KEY = "data";
constexpr auto TIMESTAMP_KEY = "spawnedInTimestamp";
constexpr auto ORDER_KEY = "order";
constexpr auto RELATED_OBJECTS_KEY = "relatedObjects";
constexpr auto LUGGAGE_KEY = "maybeLuggage";
/// The member of a character's record that holds the baby she will be born with.
constexpr auto BABY_KEY = "bb";
constexpr auto LOADED = "GamePlaySaving-Patients: files load successful.";

void requireObject(const Json& json) {
    if (!json.isObject()) {
        json.throwExpected("an object");
    }
}

Option<std::string> optionalText(const Json& object, std::string_view key) {
    const Json* member = optionalMember(object, key);
    return member ? Some(member->asString()) : None;
}

SaveFile withParsedIds(const OrderedMap<std::string, SaveEntry>& entries) {
    Log::Debug(LOADED);
    SaveFile file;
    for (const auto& [id, entry] : entries) {
        file.values.set(SpawnableObjectId(id), entry);
    }
    return file;
}

/// Her record, as the player's file is read: a record of a character is read in parts, as every record of one is, and
/// one that cannot be read as such, or is of another kind, costs only what of it cannot be read: the members of a
/// character that it still has are read, and her template gives the rest, so that she is not lost with it. None for a
/// record that is missing or null, which is written back so, as the entry of a character whose template is missing.
/// A baby that names no template or no instance is no baby: she could not be born, and a record written with her would
/// read back as one whose baby is lost.
bool isUnusable(const Option<BabySaveData>& baby) {
    return !baby || baby->babyTemplate.empty() || baby->instanceId.v.empty();
}

PropertySaveDataPtr characterRecordOrLose(const Json* data, std::vector<std::string>& lost, bool& recordLost) {
    if (!data || data->isNull()) {
        return nullptr;
    }
    try {
        PropertySaveDataPtr record = SerializedInteractableConverter::ReadJson(*data);
        if (const auto character = std::dynamic_pointer_cast<const CharacterSaveData>(record)) {
            // A baby whom her record names but that cannot be read costs the record its baby: which of the things
            // tied to her is hers is then not known, and every one of them stays hers, as for a record lost whole.
            const Json* baby = data->find(BABY_KEY);
            const auto& read = character->maybeBaby;
            if (baby && !baby->isNull() && isUnusable(read)) {
                lost.push_back(format("\"{}\" \"{}\" (no baby's record)", DATA_KEY, BABY_KEY));
                recordLost = true;
                auto withoutIt = makeShared<CharacterSaveData>(*character);
                withoutIt->maybeBaby = None;
                return withoutIt;
            }
            return record;
        }
        lost.push_back(format("\"{}\" (no character's record)", DATA_KEY));
    } catch (const std::exception& error) {
        lost.push_back(format("\"{}\" ({})", DATA_KEY, error.what()));
    }
    recordLost = true;
    std::shared_ptr<CharacterSaveData> rest;
    try {
        rest = CharacterSaveData::ReadFromJObject(data->isObject() ? *data : Json::object());
    } catch (const std::exception&) {
        rest = CharacterSaveData::ReadFromJObject(Json::object());
    }
    if (rest->maybeBaby && isUnusable(rest->maybeBaby)) {
        rest->maybeBaby = None;
    }
    return rest;
}

/// One entry as the player's file is read: what of it could not be read is lost, and told of once its id is known.
struct EntryOrLost {
    /// None for an element that is no entry.
    Option<SaveEntry> entry;
    std::vector<std::string> lost;

    static EntryOrLost fromJson(const Json& json) {
        EntryOrLost read;
        if (!json.isObject()) {
            read.lost.push_back(format("expected an object, not {}", json.write()));
        } else {
            read.entry = SaveEntry::fromJsonOrLose(json, read.lost);
        }
        return read;
    }
};

/// A file none of whose entries can be read is no patients file, and fails as a whole, so that the shipped one stands
/// in and the visitors stay where the saves hold them.
SaveFile withoutWhatIsLost(const OrderedMap<std::string, EntryOrLost>& entries) {
    SaveFile file;
    for (const auto& [id, read] : entries) {
        if (id.find('%') == std::string::npos) {
            Log::Warning(format("GamePlaySaving-Patients: the entry `{}` cannot be read, since its id has no instance "
                                "id, and is lost.",
                                id));
            continue;
        }
        if (!read.entry) {
            Log::Warning(format("GamePlaySaving-Patients: the entry of `{}` cannot be read, and is lost: {}", id,
                                MkStr(read.lost, "; ")));
            continue;
        }
        if (!read.lost.empty()) {
            Log::Warning(format("GamePlaySaving-Patients: of the entry of `{}`, what cannot be read is lost alone: {}",
                                id, MkStr(read.lost, "; ")));
        }
        file.values.set(SpawnableObjectId(id), *read.entry);
    }
    if (!entries.empty() && file.values.empty()) {
        throw JsonError("None of the entries of the patients file can be read.");
    }
    Log::Debug(LOADED);
    return file;
}

} // namespace

Whereabouts Whereabouts::of(const Option<std::string>& currentScene, const SceneAddress& currentSceneInGame) {
    if (!currentScene || currentScene->empty()) {
        return {};
    }
    if (*currentScene == currentSceneInGame.value) {
        return {Kind::InThisScene, {}};
    }
    if (*currentScene == SaveEntry::CHAR_MENU_SCENE_KEY) {
        return {Kind::InCharacterSelection, {}};
    }
    if (*currentScene == SaveEntry::TRANSPORTER_KEY) {
        return {Kind::InTransporter, {}};
    }
    return {Kind::InOtherScene, {*currentScene}};
}

SaveEntry SaveEntry::of(const ICharacterEntryAccordingToPatientsSaveFile& character, Option<std::string> locationString,
                        const PlaceOf& determineRelatedObjectLocation) {
    SaveEntry entry;
    entry.initialScene = character.initialSceneAddress.Map(&SceneAddress::value);
    entry.currentScene = std::move(locationString);
    entry.data = character.data;
    entry.spawnedInTimestamp = character.where.kind == Whereabouts::Kind::NotSpawnedIn ? 0 : character.spawnedInTicks;
    entry.order = character.order;
    entry.relatedObjects.emplace();
    for (const auto& [id, related] : character.relatedObjects) {
        entry.relatedObjects->set(id.v, {determineRelatedObjectLocation(related)});
    }
    if (!character.maybeLuggage.empty()) {
        entry.maybeLuggage = character.maybeLuggage;
    }
    entry.luggageAsWritten = character.luggageAsWritten;
    return entry;
}

SaveEntry SaveEntry::fromJson(const Json& json) {
    requireObject(json);
    SaveEntry entry;
    entry.initialScene = optionalText(json, INITIAL_SCENE_KEY);
    entry.currentScene = optionalText(json, CURRENT_SCENE_KEY);
    if (const Json* data = optionalMember(json, DATA_KEY)) {
        entry.data = SerializedInteractableConverter::ReadJson(*data);
    }
    if (const Json* timestamp = optionalMember(json, TIMESTAMP_KEY)) {
        entry.spawnedInTimestamp = timestamp->asInt64();
    }
    if (const Json* order = optionalMember(json, ORDER_KEY)) {
        entry.order = order->asInt();
    }
    if (const Json* relatedObjects = optionalMember(json, RELATED_OBJECTS_KEY)) {
        entry.relatedObjects.emplace();
        for (const auto& [id, related] : relatedObjects->members()) {
            requireObject(related);
            // Parsed now, so that a key that is no id fails the reading and not the building of a location.
            entry.relatedObjects->set(SpawnableObjectId(id).v, {optionalText(related, CURRENT_SCENE_KEY)});
        }
    }
    if (const Json* luggage = optionalMember(json, LUGGAGE_KEY)) {
        entry.maybeLuggage = game::SaveFile::readRecords(*luggage);
    }
    return entry;
}

SaveEntry SaveEntry::fromJsonOrLose(const Json& json, std::vector<std::string>& lost) {
    requireObject(json);
    // Each member that cannot be read is told of, and leaves its field as a missing member would.
    const auto orLose = [&](std::string_view key, auto read) {
        const Json* member = optionalMember(json, key);
        if (!member) {
            return false;
        }
        try {
            read(*member);
            return false;
        } catch (const std::exception& error) {
            lost.push_back(format("\"{}\" ({})", key, error.what()));
            return true;
        }
    };
    SaveEntry entry;
    orLose(INITIAL_SCENE_KEY, [&](const Json& text) { entry.initialScene = text.asString(); });
    entry.whereaboutsLost = orLose(CURRENT_SCENE_KEY, [&](const Json& text) { entry.currentScene = text.asString(); });
    entry.data = characterRecordOrLose(json.find(DATA_KEY), lost, entry.recordLost);
    orLose(TIMESTAMP_KEY, [&](const Json& timestamp) { entry.spawnedInTimestamp = timestamp.asInt64(); });
    orLose(ORDER_KEY, [&](const Json& order) { entry.order = order.asInt(); });
    if (orLose(RELATED_OBJECTS_KEY, [&](const Json& related) { requireObject(related); })) {
        entry.whereaboutsLost = true;
    } else if (const Json* relatedObjects = optionalMember(json, RELATED_OBJECTS_KEY)) {
        entry.relatedObjects.emplace();
        for (const auto& [id, related] : relatedObjects->members()) {
            try {
                requireObject(related);
                entry.relatedObjects->set(SpawnableObjectId(id).v, {optionalText(related, CURRENT_SCENE_KEY)});
            } catch (const std::exception& error) {
                lost.push_back(format("where \"{}\" has `{}` ({})", RELATED_OBJECTS_KEY, id, error.what()));
                entry.whereaboutsLost = true;
            }
        }
    }
    // What of her luggage cannot be read is not known, and so neither is which of the things tied to her it was: her
    // luggage is written back as it stands, and every thing tied to her stays hers. A thing of hers that cannot be
    // read is not brought along with her; the rest of her luggage is.
    const Json* luggage = optionalMember(json, LUGGAGE_KEY);
    if (orLose(LUGGAGE_KEY, [&](const Json& list) { std::ignore = list.elements(); })) {
        entry.luggageAsWritten = *luggage;
    } else if (luggage) {
        entry.maybeLuggage.emplace();
        for (const Json& record : luggage->elements()) {
            try {
                entry.maybeLuggage->push_back(SaveDataConverter::ReadFromJObject(record));
            } catch (const std::exception& error) {
                lost.push_back(format("a thing of \"{}\" ({})", LUGGAGE_KEY, error.what()));
                entry.luggageAsWritten = *luggage;
            }
        }
    }
    return entry;
}

Json SaveEntry::toJson() const {
    Json json = Json::object({{INITIAL_SCENE_KEY, initialScene ? Json(*initialScene) : Json()}});
    if (currentScene) {
        json[CURRENT_SCENE_KEY] = *currentScene;
    }
    json[DATA_KEY] = data ? SerializedInteractableConverter::WriteJson(data) : Json();
    json[TIMESTAMP_KEY] = spawnedInTimestamp;
    json[ORDER_KEY] = order;
    if (relatedObjects) {
        Json& objects = json[RELATED_OBJECTS_KEY] = Json::object();
        for (const auto& [id, related] : *relatedObjects) {
            objects[id] =
                related.currentScene ? Json::object({{CURRENT_SCENE_KEY, *related.currentScene}}) : Json::object();
        }
    }
    if (!luggageAsWritten.isNull()) {
        json[LUGGAGE_KEY] = luggageAsWritten;
    } else if (maybeLuggage) {
        json[LUGGAGE_KEY] = Json::array(
            ToVector(*maybeLuggage, [](const SaveDataPtr& record) { return SaveDataConverter::WriteJson(*record); }));
    }
    return json;
}

ICharacterEntryAccordingToPatientsSaveFile SaveEntry::Resolve(const SpawnableObjectId& id,
                                                              Handle<InteractableObjectHolder> characterTemplate,
                                                              const SceneAddress& currentSceneInGame) const {
    ICharacterEntryAccordingToPatientsSaveFile character;
    character.id = id;
    character.where = Whereabouts::of(currentScene, currentSceneInGame);
    character.initialSceneAddress = initialScene.Map([](const std::string& address) { return SceneAddress{address}; });
    character.data = data;
    character.characterTemplate = characterTemplate;
    character.spawnedInTicks = character.where.kind == Whereabouts::Kind::NotSpawnedIn ? 0 : spawnedInTimestamp;
    character.order = order;
    character.maybeLuggage = maybeLuggage.GetOrElse({});
    character.luggageAsWritten = luggageAsWritten;
    character.recordLost = recordLost;
    if (relatedObjects) {
        for (const auto& [text, related] : *relatedObjects) {
            const SpawnableObjectId relatedId(text);
            character.relatedObjects.set(relatedId, related.Resolve(relatedId, currentSceneInGame));
        }
    }
    return character;
}

Option<SaveEntry::ObjectSaveLocation>
SaveEntry::DetermineLocation(const PostLoadInitCommonArgs& args, InteractableObjectBaseInit& init,
                             const std::set<Handle<InteractableObjectBaseInit>>& transporterInits) {
    if (init.isInCharacterSelection()) {
        return ObjectSaveLocation::CharacterSelection;
    }
    if (transporterInits.contains(init)) {
        return ObjectSaveLocation::Transporter;
    }
    return args.resolver->initToHolder().contains(init) ? Some(ObjectSaveLocation::ThisScene) : None;
}

Option<std::string> SaveEntry::placeText(Option<ObjectSaveLocation> location, const SceneAddress& thisScene) {
    return location.Map([&](ObjectSaveLocation place) -> std::string {
        switch (place) {
        case ObjectSaveLocation::ThisScene:
            return thisScene.value;
        case ObjectSaveLocation::CharacterSelection:
            return CHAR_MENU_SCENE_KEY;
        case ObjectSaveLocation::Transporter:
            return TRANSPORTER_KEY;
        }
        throw UnmatchedCase(place);
    });
}

std::string SaveEntry::ToString() const {
    const Json json = toJson();
    const auto text = [&](std::string_view key) { return json.contains(key) ? json.at(key).write() : "null"; };
    return format("SaveEntry(initialScene: {}, currentScene: {}, data: {}, spawnedInTimestamp: {}, order: {}, "
                  "relatedObjects: {}, maybeLuggage: {})",
                  initialScene.GetOrElse("null"), currentScene.GetOrElse("null"), text(DATA_KEY), spawnedInTimestamp,
                  order, text(RELATED_OBJECTS_KEY), text(LUGGAGE_KEY));
}

SaveFile SaveFile::fromJson(const Json& json, DamagedParts damaged) {
    if (damaged == DamagedParts::AreLost) {
        requireObject(json);
        OrderedMap<std::string, EntryOrLost> entries;
        for (const auto& [id, entry] : json.members()) {
            entries.set(id, EntryOrLost::fromJson(entry));
        }
        return withoutWhatIsLost(entries);
    }
    OrderedMap<std::string, SaveEntry> entries;
    for (const auto& [id, entry] : json.members()) {
        entries.set(id, SaveEntry::fromJson(entry));
    }
    return withParsedIds(entries);
}

Task<SaveFile> SaveFile::fromTextAsync(std::string text, JsonSyntax syntax, DamagedParts damaged) {
    if (syntax == JsonSyntax::Strict && damaged == DamagedParts::AreLost) {
        return JsonConvert2::ReadDictionaryInParallelAsync<SaveFile, EntryOrLost>(
            std::move(text), JsonConvert2::StrType::Json, &withoutWhatIsLost, "patients");
    }
    if (syntax == JsonSyntax::Strict) {
        return JsonConvert2::ReadDictionaryInParallelAsync<SaveFile, SaveEntry>(
            std::move(text), JsonConvert2::StrType::Json, &withParsedIds, "patients");
    }
    return runOnWorker(
        [text = std::move(text), syntax, damaged] { return fromJson(Json::parse(text, syntax), damaged); });
}

Option<SaveFile> SaveFile::ReadFromJsonSync(const std::string& text, JsonSyntax syntax) {
    try {
        const LogTimeScope scope("json parse `patients`", true);
        return fromJson(Json::parse(text, syntax));
    } catch (...) {
        Log::Exception(std::current_exception());
        return None;
    }
}

Task<Option<SaveFile>> SaveFile::ReadFromJsonAsync(std::string text, JsonSyntax syntax) {
    try {
        co_return co_await fromTextAsync(std::move(text), syntax);
    } catch (...) {
        Log::Exception(std::current_exception());
        co_return None;
    }
}

std::string SaveFile::WriteToJsonString(bool indent) const {
    Json::Members members;
    for (const auto& [id, entry] : values) {
        members.push_back({id.v, entry.toJson()});
    }
    return Json::object(std::move(members)).write(indent ? JsonLayout::Indented : JsonLayout::Compact);
}

std::vector<ICharacterEntryAccordingToPatientsSaveFile>
SaveFile::All(const IBundleCache& bundlesCache, const LogError& logError, const SceneAddress& currentScene) const {
    std::vector<ICharacterEntryAccordingToPatientsSaveFile> characters;
    for (const auto& [id, entry] : values) {
        const auto holder = bundlesCache.Load<InteractableObjectHolder>(id.templateAddress, false);
        if (!holder || !GetProperty<ICharacterProperty>(holder->interactableObject().properties())) {
            logError(format("The patients file names the missing character template `{}`.", id.templateAddress.v),
                     ErrorCategory::Critical_AssetNotFound);
        } else if (!entry.data) {
            logError(format("The patients file has no character record for `{}`.", id.v),
                     ErrorCategory::Critical_SaveError);
        } else {
            characters.push_back(entry.Resolve(id, holder, currentScene));
        }
    }
    return characters;
}

} // namespace dv::game::Patients
