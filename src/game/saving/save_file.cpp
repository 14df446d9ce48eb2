/*
 * Reads and writes files of object records, and sorts the records of a whole save into the groups
 * that loading needs. Each element of the parsed record array becomes a record, and damaged ones
 * that may be left out pass through as null until they are erased. SaveFiles strings its first
 * three files together in a fixed order, from which PartitionedSaveFiles tells by index which file
 * a record is from. The callback for objects settled later is shared state, and has to be
 * registered before a save is partitioned to count there.
 */
#include "game/saving/save_file.h"

#include "core/collections/ordered_set.h"
#include "core/collections/sequences.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "engine/storage/json_convert.h"

#include <unordered_map>

namespace dv::game {
namespace {

constexpr auto RECORDS_KEY = "saveDatas";
constexpr auto OBJECT_LOCATION_KEY = "loc";

/// Null when the file has no such member.
const Json* recordArrayOf(const Json& file) {
    if (!file.isObject()) {
        file.throwExpected("an object");
    }
    return file.find(RECORDS_KEY);
}

/// Null for a record that is left out.
SaveDataPtr readRecord(const Json& element, DamagedRecords damaged) {
    if (damaged == DamagedRecords::FailTheRead) {
        return SaveDataConverter::ReadFromJObject(element);
    }
    try {
        return SaveDataConverter::ReadFromJObject(element);
    } catch (const std::exception& error) {
        // The location is read again by itself, because the failure may lie in another member. If
        // that works, the record is dropped and named in the log; if not, whose stays empty and
        // the read fails.
        const Json* location = element.find(OBJECT_LOCATION_KEY);
        Option<IObjectLocation> whose;
        try {
            whose = location ? Some(IObjectLocation::read(*location)) : None;
        } catch (const std::exception&) {
        }
        if (!whose) {
            // The inner handler is over by now, so this passes on the first error, not the one
            // from the location.
            throw;
        }
        Log::Error(
            format("GamePlaySaving: the record of `{}` cannot be read, and is left out: {}", *whose, error.what()));
        return nullptr;
    }
}

std::vector<SaveDataPtr> withoutLeftOut(std::vector<SaveDataPtr> records) {
    // Nulls must not get further: writing, sorting and partitioning all use a record without
    // testing it.
    std::erase(records, nullptr);
    return records;
}

Task<SaveFile> readOverFrames(std::string text) {
    constexpr std::size_t RECORDS_PER_FRAME = 100;
    co_await nextFrame();
    const Json json = Json::parse(text);
    SaveFile file;
    if (const Json* array = recordArrayOf(json)) {
        for (const Json& element : array->elements()) {
            file.saveDatas.push_back(SaveDataConverter::ReadFromJObject(element));
            // With 250 records it waits after 100, 200 and 250; with 200, after 100 and 200. json
            // lives in the coroutine, so element stays valid over each wait.
            if (file.saveDatas.size() % RECORDS_PER_FRAME == 0 || file.saveDatas.size() == array->size()) {
                co_await nextFrame();
            }
        }
    }
    co_return file;
}

} // namespace

std::vector<SaveDataPtr> SaveFile::readRecords(const Json& array, DamagedRecords damaged) {
    return withoutLeftOut(
        ToVector(array.elements(), [damaged](const Json& element) { return readRecord(element, damaged); }));
}

SaveFile SaveFile::fromJson(const Json& json, DamagedRecords damaged) {
    const Json* array = recordArrayOf(json);
    return array ? SaveFile{readRecords(*array, damaged)} : SaveFile{};
}

SaveFile SaveFile::ReadFromJsonSync(const std::string& text, const std::string& debugName, JsonSyntax syntax,
                                    DamagedRecords damaged) {
    const LogTimeScope scope(format("json parse `{}`", debugName), true);
    return fromJson(Json::parse(text, syntax), damaged);
}

Task<SaveFile> SaveFile::ReadFromJsonAsync(std::string text, std::string debugName, JsonSyntax syntax,
                                           DamagedRecords damaged) {
    if (syntax == JsonSyntax::Strict) {
        // The text is passed and not moved, because an empty result leads on to the full parse
        // below, which needs it.
        SaveFile file = co_await JsonConvert2::ReadArrayBySlicingThenParseInParallelAsync(
            text, JsonConvert2::StrType::Json, RECORDS_KEY,
            [damaged](const Json& element) { return readRecord(element, damaged); },
            [](std::vector<SaveDataPtr> records) { return SaveFile{withoutLeftOut(std::move(records))}; }, debugName);
        if (!file.saveDatas.empty()) {
            co_return file;
        }
    }
    // Slicing knows nothing of comments, and takes a member that is no array for one that is missing.
    co_return co_await runOnWorker(
        [text = std::move(text), syntax, damaged] { return fromJson(Json::parse(text, syntax), damaged); });
}

Future<SaveFile> SaveFile::ReadFromJsonUsingRoutineToReduceStackCount(std::string json) {
    return app().tasks().run([&] { return ToFuture(readOverFrames(std::move(json))); });
}

void SaveFile::WriteToJson(const std::function<void(std::string_view piece)>& write, bool indent) const {
    if (indent) {
        const auto toJson = [](const SaveDataPtr& record) { return SaveDataConverter::WriteJson(*record); };
        // The indented layout is made from one value for the whole file, so write is called once,
        // with everything.
        write(Json::object({{RECORDS_KEY, Json::array(ToVector(saveDatas, toJson))}}).write(JsonLayout::Indented));
        return;
    }
    // Record by record, so that no value is built for the whole file.
    write(format("{{\"{}\":[", RECORDS_KEY));
    for (const SaveDataPtr& record : saveDatas) {
        // The first record is known by its address, which needs the loop to go by reference. Two
        // records give {"saveDatas":[A,B]}, and none gives {"saveDatas":[]}.
        if (&record != saveDatas.data()) {
            write(",");
        }
        write(SaveDataConverter::WriteJson(*record).write());
    }
    write("]}");
}

std::string SaveFile::WriteToJsonString(bool indent) const {
    std::string text;
    WriteToJson([&](std::string_view piece) { text += piece; }, indent);
    return text;
}

namespace {

/// Each id is looked up once, not at every comparison.
void sortById(std::vector<SaveDataPtr>& records) {
    std::vector<std::pair<const IObjectId*, SaveDataPtr>> keyed;
    keyed.reserve(records.size());
    for (SaveDataPtr& record : records) {
        // Taken before the move, which leaves record null. The id lies in the record and not in
        // the pointer, so its address holds while keyed owns the record.
        const IObjectId* id = &record->GetLocation().GetObjectId();
        keyed.emplace_back(id, std::move(record));
    }
    // Stable, because PartitionedSaveFiles uses the first of several records with one id, and
    // sorting must not change which that is.
    std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::ranges::transform(keyed, records.begin(), [](auto& entry) { return std::move(entry.second); });
}

} // namespace

void SaveFiles::SortRecords() {
    for (const auto& [file, needed] : {std::pair{&mainSave, unsorted.mainSave},
                                       {&characterSelection, unsorted.characterSelection},
                                       {&transporter, unsorted.transporter}}) {
        if (needed) {
            sortById(file->saveDatas);
        }
    }
    unsorted = {};
}

std::vector<SaveDataPtr> SaveFiles::all() const {
    std::vector<SaveDataPtr> records;
    for (const SaveFile* file : {&mainSave, &characterSelection, &transporter}) {
        records.insert(records.end(), file->saveDatas.begin(), file->saveDatas.end());
    }
    return records;
}

std::vector<SpawnableObjectId> SaveFiles::allSpawnableIds() const {
    OrderedSet<SpawnableObjectId> ids;
    for (const SaveDataPtr& record : all()) {
        if (const auto* id = record->GetLocation().GetObjectId().as<SpawnableObjectId>()) {
            ids.insert(*id);
        }
    }
    return ToVector(ids);
}

std::vector<TemplateAddress> SaveFiles::allSpawnableTemplateAdresses() const {
    // Two objects spawned from one template have different ids but one address, so a second set is
    // needed.
    return ToVector(
        OrderedSet<TemplateAddress>::from(ToVector(allSpawnableIds(), &SpawnableObjectId::templateAddress)));
}

namespace {

/// Set when the game starts, before any save is loaded.
SettledWhenLocationIsSetUp settledLater;

} // namespace

void RegisterSettledWhenLocationIsSetUp(SettledWhenLocationIsSetUp settled) {
    settledLater = std::move(settled);
}

bool IsSettledWhenLocationIsSetUp(const SpawnableObjectId& id) {
    // An empty function throws when it is called, so it is tested first.
    return settledLater && settledLater(id);
}

PartitionedSaveFiles::PartitionedSaveFiles(const SaveFiles& sf) {
    // Each id with whether its first record is the location's own.
    std::unordered_map<IObjectId, bool> seen;
    // With 3 records of the location and 2 of the drawer, indices 0 to 2 are the location's, 3 and
    // 4 the drawer's, and those from 5 on the transporter's.
    const std::size_t ownCount = sf.mainSave.saveDatas.size();
    const std::size_t drawerEnd = ownCount + sf.characterSelection.saveDatas.size();
    const std::vector<SaveDataPtr> records = sf.all();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SaveDataPtr& record = records[i];
        const IObjectId& id = record->GetLocation().GetObjectId();
        if (const auto* nested = id.as<NestedObjectId>()) {
            // Nested records do not go through seen, so several with one id are all kept, in file
            // order.
            allNestedGrouped[nested->parentInstanceId].push_back(record);
        } else if (const auto [first, isNew] = seen.try_emplace(id, i < ownCount); !isNew) {
            // The location's copy is kept, where the later step finds it and moves it to the drawer.
            const auto* spawnable = id.as<SpawnableObjectId>();
            // try_emplace leaves an existing entry alone, so first->second still tells where the
            // first record came from. With the counts above, a settled object at 1 and 4 is only
            // an Info; one at 1 and 5, or twice in one file, is an Error. The second record is
            // dropped in both cases.
            if (first->second && i >= ownCount && i < drawerEnd && spawnable && settledLater &&
                settledLater(*spawnable)) {
                Log::Info(format("The save has `{}` here and in the drawer; the one here is used.", id));
            } else {
                Log::Error(format("The save has more than one record of `{}`. Only the first is used.", id));
            }
        } else if (const auto* spawnable = id.as<SpawnableObjectId>()) {
            allDynamicsGrouped[spawnable->templateAddress].push_back(record);
        } else {
            // Nested and spawned ids are ruled out above, so this one must be a SceneObjectId: as
            // gives null for another kind, and the result is dereferenced. Repeats do not get
            // here, so spawnedCount equals the size of statics.
            statics.set(*id.as<SceneObjectId>(), record);
            ++spawnedCount;
        }
    }
}

} // namespace dv::game
