#include "game/saving/gameplay_saving.h"

#include "core/text/strings.h"
#include "core/values/try.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/text_asset.h"
#include "engine/loop/clocks.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "game/objects/custom_interactable.h"
#include "game/saving/device_save.h"
#include "game/saving/profiler_counters.h"
#include "game/saving/property_save_data.h"
#include "game/timers/timer_controller.h"
#include "kit/calendar/calendar.h"
#include "services/ads/interstitial_trigger.h"
#include "services/bundles/game_scene_settings.h"

#include <array>

namespace dv::game::GamePlaySaving {
namespace {

/// The shipped files are written by hand.
constexpr JsonSyntax DEFAULTS_SYNTAX = JsonSyntax::Authored;
constexpr auto USING_DEFAULT = "GamePlaySaving: Exception when loading save, loading default.";
constexpr auto SAVE_FILE_RECORDS_KEY = "saveDatas";
constexpr auto RECORD_LOCATION_KEY = "loc";

Handle<TextAsset> findDefault(std::string_view key) {
    return assets().loadResource<TextAsset>(GetDefaultPath(key));
}

const std::string& defaultText(std::string_view key) {
    const Handle<TextAsset> file = findDefault(key);
    if (!file) {
        throw std::runtime_error(format("The default save `{}` is missing.", GetDefaultPath(key)));
    }
    return file->text();
}

Task<SaveFile> loadDefaultRecords(std::string key, std::string debugName) {
    co_return co_await SaveFile::ReadFromJsonAsync(defaultText(key), debugName, DEFAULTS_SYNTAX);
}

Task<TimerControllerSaveFile> LoadDefaultTimersSaveAsync() {
    co_return co_await TimerControllerSaveFile::ReadFromJsonAsync(defaultText(FILE_NAME_TIMERS), DEFAULTS_SYNTAX);
}

TimerControllerSaveFile LoadDefaultTimersSaveSync() {
    return TimerControllerSaveFile::ReadFromJsonSync(defaultText(FILE_NAME_TIMERS), DEFAULTS_SYNTAX);
}

Task<Patients::SaveFile> LoadDefaultPatientsSaveAsync() {
    const Handle<TextAsset> file = findDefault(PATIENTS);
    if (!file) {
        co_return {};
    }
    co_return (co_await Patients::SaveFile::ReadFromJsonAsync(file->text(), DEFAULTS_SYNTAX)).GetOrElse({});
}

/// From the handler of what reading the player's file threw.
void giveUpOn(const std::string& name, const char* consequence) {
    Log::Error(format("{} {} cannot be read: {}", consequence, name, messageOf(std::current_exception())));
    DeviceSave::instance().keepAside(name);
}

/// None when the player has no such file, or it cannot be read.
template <class Read, class File = std::invoke_result_t<Read, std::string>>
Option<File> readPlayersFile(std::string_view key, const char* consequence, Read read) {
    const std::string name = GetPath(key);
    const SaveStore store = DeviceSave::instance().settledStore();
    try {
        Option<File> file = store.read(name).Map(read);
        DeviceSave::instance().unusedFiles.erase(name);
        return file;
    } catch (...) {
        giveUpOn(name, consequence);
        return None;
    }
}

template <class File>
struct Loaded {
    File file;
    bool isDefault = false;
};

/// The player's file, or else the default.
template <class File>
Task<Loaded<File>> loadFile(SaveStore store, std::string key, std::function<Task<File>(std::string)> read,
                            std::function<Task<File>()> loadDefault) {
    const std::string name = GetPath(key);
    try {
        if (Option<std::string> text = co_await runOnWorker([store, name] { return store.read(name); })) {
            File file = co_await read(std::move(*text));
            DeviceSave::instance().unusedFiles.erase(name);
            co_return {std::move(file), false};
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        giveUpOn(name, USING_DEFAULT);
    }
    co_return {co_await loadDefault(), true};
}

Task<Loaded<SaveFile>> loadRecords(const SaveStore& store, const std::string& key, const char* debugName,
                                   const char* defaultDebugName) {
    return loadFile<SaveFile>(
        store, key,
        [=](std::string text) {
            return SaveFile::ReadFromJsonAsync(std::move(text), debugName, JsonSyntax::Strict,
                                               DamagedRecords::AreLeftOut);
        },
        [=] { return loadDefaultRecords(key, defaultDebugName); });
}

// ---- What a default gives up

/// The files of records that one load takes, in the order of `SaveFiles`.
constexpr std::array RECORD_FILES{&SaveFiles::mainSave, &SaveFiles::characterSelection, &SaveFiles::transporter};
constexpr std::array RECORD_FILE_NAMES{"the location's", "the drawer's", "the transporter's"};

/// Objects that a file of the player's has, and that a default must therefore not make again. Scene objects count
/// only in this location's own files, since another location's may have the same names.
struct Held {
    std::unordered_set<IObjectId> ids;

    void add(const IObjectId& id, bool isThisLocation) {
        if (id.as<SpawnableObjectId>() || (isThisLocation && id.as<SceneObjectId>())) {
            ids.insert(id);
        }
    }
};

/// A location's own file, and not one of those that all locations share.
bool isLocationSave(const std::string& name) {
    const auto isShared = [&](const char* key) { return name == GetPath(key); };
    return name.starts_with("Save_") && name.ends_with(".dat") && name.find('/') == std::string::npos &&
           std::ranges::none_of(std::array{FILE_NAME_CHAR_SELECTION, FILE_NAME_TRANSPORTER, FILE_NAME_TIMERS, PATIENTS,
                                           FILE_NAME_CHARACTER_EDITOR},
                                isShared);
}

/// The spawned objects that each of the other locations' saves holds, by the names of the files, in their order. One
/// that cannot be read holds none: it will give way to its own default when its location opens.
Task<std::vector<std::pair<std::string, Held>>> heldByEachOtherLocation(SaveStore store, std::string ownName) {
    std::vector<std::string> names;
    try {
        for (const std::string& name : dataFolder().list()) {
            if (isLocationSave(name) && name != ownName && !DeviceSave::instance().unusedFiles.contains(name)) {
                names.push_back(name);
            }
        }
    } catch (const std::exception& error) {
        Log::Warning(format("GamePlaySaving: the other locations' saves cannot be listed: {}", error.what()));
    }
    if (names.empty()) {
        co_return {};
    }
    co_return co_await runOnWorker([store, names] {
        const Json::Array noRecords;
        std::vector<std::pair<std::string, Held>> each;
        for (const std::string& name : names) {
            Held held;
            try {
                if (const Option<std::string> text = store.read(name)) {
                    // A record that cannot be read is left out of that location as it opens, which tells of it
                    // there, and holds nothing here either; one that says not whose it is costs the whole file, as
                    // it does there.
                    const Json json = Json::parse(*text);
                    const Json* records = json.find(SAVE_FILE_RECORDS_KEY);
                    for (const Json& record : records && records->isArray() ? records->elements() : noRecords) {
                        try {
                            held.add(SaveDataConverter::ReadFromJObject(record)->GetLocation().GetObjectId(), false);
                        } catch (const std::exception&) {
                            std::ignore = IObjectLocation::read(record.at(RECORD_LOCATION_KEY));
                        }
                    }
                }
            } catch (const std::exception& error) {
                // What the records before the one that failed named is not held there either: the whole file gives
                // way to its default.
                held = {};
                Log::Debug(format("GamePlaySaving: {} is passed over: {}", name, error.what()));
            }
            each.emplace_back(name, std::move(held));
        }
        return each;
    });
}

/// The spawned objects that the other locations' saves hold, all together.
Task<Held> heldByOtherLocations(SaveStore store, std::string ownName) {
    std::vector<std::pair<std::string, Held>> each = co_await heldByEachOtherLocation(std::move(store), ownName);
    Held all;
    for (auto& [name, held] : each) {
        all.ids.merge(held.ids);
    }
    co_return all;
}

/// Takes out of a default what is held elsewhere, with what is nested in it. Gives the ids of what it took.
std::vector<std::string> leaveOutHeld(SaveFile& file, const Held& held) {
    // Copies of different templates may have the same instance id, and their nested records then the same parent.
    std::unordered_set<SpawnableInstanceId> parentsLeftOut;
    std::unordered_set<SpawnableInstanceId> parentsKept;
    std::vector<std::string> leftOut;
    std::erase_if(file.saveDatas, [&](const SaveDataPtr& record) {
        const IObjectId& id = record->GetLocation().GetObjectId();
        const auto* spawnable = id.as<SpawnableObjectId>();
        const bool isHeld = held.ids.contains(id);
        if (spawnable) {
            (isHeld ? parentsLeftOut : parentsKept).insert(spawnable->instanceId);
        }
        if (isHeld) {
            leftOut.push_back(id.ToString());
        }
        return isHeld;
    });
    if (!parentsLeftOut.empty()) {
        std::erase_if(file.saveDatas, [&](const SaveDataPtr& record) {
            const auto* nested = record->GetLocation().GetObjectId().as<NestedObjectId>();
            return nested && parentsLeftOut.contains(nested->parentInstanceId) &&
                   !parentsKept.contains(nested->parentInstanceId);
        });
    }
    return leftOut;
}

/// A default is the world as it was shipped, and it still has what the child has carried elsewhere since. That stays
/// where it is now: of a default that stands in for a file of the player's, only what no other file holds is made.
/// The defaults themselves never share an object.
Task<SaveFiles> leaveOutWhatIsElsewhere(SaveFiles files, std::array<bool, RECORD_FILES.size()> isDefault,
                                        std::string ownName) {
    if (std::ranges::none_of(isDefault, std::identity())) {
        co_return files;
    }
    co_await DeviceSave::instance().writingHasEnded();
    Held held = co_await heldByOtherLocations(DeviceSave::instance().settledStore(), ownName);
    for (std::size_t file = 0; file < RECORD_FILES.size(); ++file) {
        if (!isDefault[file]) {
            for (const SaveDataPtr& record : (files.*RECORD_FILES[file]).saveDatas) {
                held.add(record->GetLocation().GetObjectId(), true);
            }
        }
    }
    for (std::size_t file = 0; file < RECORD_FILES.size(); ++file) {
        if (isDefault[file]) {
            if (const auto leftOut = leaveOutHeld(files.*RECORD_FILES[file], held); !leftOut.empty()) {
                Log::Info(format("GamePlaySaving: {} default leaves out what is saved elsewhere: {}.",
                                 RECORD_FILE_NAMES[file], MkStr(leftOut, ", ")));
            }
        }
    }
    co_return files;
}

} // namespace

Task<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults>
LoadSaveFileAndSpawnDynamics(Handle<GameSceneSettings> gameSceneSettings, Handle<TimerController> timerController,
                             Handle<ILoadingScreen> loadingScreen, Handle<IBundleCache> bundleCache,
                             Handle<SceneObject> disabledSceneObject, bool default_) {
    const LogTimeScope scope("GamePlaySaving.LoadSaveFileAndSpawnDynamics", true);
    const auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::spawnDynamics);
    co_await nextFrame();
    // A load that fails ends its phase all the same.
    auto loading = ProfilerCounterValues::Auto(ProfilerCounterValues::loadSaveFiles);
    if (default_) {
        DeviceSave::instance().unusedFiles.insert({GetPath(gameSceneSettings->sceneAddress().value),
                                                   GetPath(FILE_NAME_CHAR_SELECTION), GetPath(FILE_NAME_TRANSPORTER),
                                                   GetPath(PATIENTS)});
    }
    SaveFiles saveFiles =
        co_await (default_ ? LoadDefaultSavesAsync(gameSceneSettings) : Load(gameSceneSettings, timerController));
    if (default_) {
        // The other locations keep their saves, and what they hold.
        saveFiles = co_await leaveOutWhatIsElsewhere(std::move(saveFiles), {true, true, true},
                                                     GetPath(gameSceneSettings->sceneAddress().value));
    }
    loading.Dispose();
    const auto partitioned = std::make_shared<PartitionedSaveFiles>(saveFiles);
    auto spawned =
        co_await SaveLoader::LoadAndSpawnSavedObjects({saveFiles, partitioned, loadingScreen}, bundleCache,
                                                      gameSceneSettings->bundlesRequired(), disabledSceneObject);
    co_return {saveFiles, partitioned, std::move(spawned)};
}

namespace {

/// Orders the keys of `RecordsById` by the ids they point at, and finds a record by a plain id.
struct ByIdPointedAt {
    using is_transparent = void;
    bool operator()(const IObjectId* a, const IObjectId* b) const { return *a < *b; }
    bool operator()(const IObjectId* a, const IObjectId& b) const { return *a < b; }
    bool operator()(const IObjectId& a, const IObjectId* b) const { return a < *b; }
};

/// A file's records by their ids, the first of each id. A key is the id within the record that its entry keeps, so a
/// crowded save is indexed without a copy of every id.
using RecordsById = std::map<const IObjectId*, SaveDataPtr, ByIdPointedAt>;

RecordsById recordsById(const SaveFile& file) {
    RecordsById records;
    for (const SaveDataPtr& record : file.saveDatas) {
        records.emplace(&record->GetLocation().GetObjectId(), record);
    }
    return records;
}

} // namespace

std::vector<std::string> AddShippedFloorsMissingFrom(SaveFile& saved, const SaveFile& shipped) {
    // The record of the floor's own property, if it is one.
    const auto floorOf = [](const SaveDataPtr& record) -> const ISerializedInteractableSaveData* {
        const auto* custom = dynamic_cast<const CustomInteractableSaveData*>(record.get());
        if (!custom) {
            return nullptr;
        }
        for (const PropertySaveDataPtr& state : custom->propertyStates) {
            if (state && state->GetDataType() == SerializedPropertyType::RoomEditorWholeFloor) {
                return state.get();
            }
        }
        return nullptr;
    };
    const auto isFloor = [&](const SaveDataPtr& record) { return floorOf(record) != nullptr; };
    const RecordsById shippedById = recordsById(shipped);
    // A floor is never without walls, so a record that names none is broken: the floor opens as shipped instead.
    std::erase_if(saved.saveDatas, [&](const SaveDataPtr& record) {
        const ISerializedInteractableSaveData* floor = floorOf(record);
        const IObjectId& id = record->GetLocation().GetObjectId();
        if (!floor || !floor->GetReferencedObjectIds().empty() || !shippedById.contains(id)) {
            return false;
        }
        Log::Error(format("GamePlaySaving: the save's record of the floor {} names no walls; it opens as shipped.",
                          id.ToString()));
        return true;
    });
    // What the save has, and what comes in with the shipped floors.
    const RecordsById savedById = recordsById(saved);
    std::set<IObjectId> brought;
    const auto isKnown = [&](const IObjectId& id) { return savedById.contains(id) || brought.contains(id); };
    std::vector<std::string> added;
    for (const SaveDataPtr& floor : shipped.saveDatas) {
        const IObjectId& floorId = floor->GetLocation().GetObjectId();
        if (!isFloor(floor) || isKnown(floorId)) {
            continue;
        }
        added.push_back(floorId.ToString());
        // The floor, then what it holds, and what that holds in turn, in the shipped order of discovery.
        std::vector<IObjectId> pending{floorId};
        while (!pending.empty()) {
            const IObjectId id = pending.front();
            pending.erase(pending.begin());
            const auto found = shippedById.find(id);
            if (found == shippedById.end() || savedById.contains(id) || !brought.insert(id).second) {
                continue;
            }
            saved.saveDatas.push_back(found->second);
            for (const IObjectId& held : found->second->GetReferencedObjectIds()) {
                if (!isKnown(held)) {
                    pending.push_back(held);
                }
            }
        }
    }
    return added;
}

namespace {

// The scene ids of furniture that stood in the floors' templates before it could be moved in the room editor.
// One whose record had no place of its own, as the snail race's had not, opens where Home ships it.
constexpr std::array<std::string_view, 27> FURNITURE_ONCE_FIXED{
    "Sofa",     "Bed",          "ChildBed",     "KitchenChair",      "Bookcase",       "SideTable",   "CoffeeTable",
    "Pouffe",   "BedsideTable", "BigWardrobe",  "ChildBedsideTable", "ChestOfDrawers", "ShoeRack",    "Tent",
    "ToyShelf", "ToyBox",       "RockingHorse", "PlayTable",         "Stool",          "ClothesRail", "StandingMirror",
    "BeanBag",  "Safe",         "BalloonPump",  "SnailTrack",        "PictureBook",    "KitchenBin"};

// Fixed things that are now a part of a spawned piece of their name, by which the room editor moves them: the thing's
// own record is the part's, and what named the thing names the piece, which opens where Home ships it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> FIXED_THINGS_NOW_PARTS{
    {{"WashingMachine", "Machine"}}};

// What hung on Home's walls, and the rugs on its floors, before the room editor could move them. A fixed thing's record
// gave its place on its floor, which is no place for a spawned one: these open where Home ships them.
constexpr std::array<std::string_view, 15> WALL_THINGS_ONCE_FIXED{
    "BoatPicture",   "FlowerPicture",  "LivingRoomClock", "KitchenClock", "CatPicture",
    "RocketPicture", "BathroomShelf",  "RainbowPicture",  "AtticClock",   "PhotoFrame",
    "CoatHooks",     "BathroomMirror", "TowelRail",       "Swing",        "TreasureCabinet"};
constexpr std::array<std::string_view, 5> RUGS_ONCE_FIXED{"LivingRoomRug", "BedroomRug", "ChildRug", "BathMat",
                                                          "RainbowRug"};

/// The part that a fixed thing of that name became, if it became one.
Option<std::string_view> partNowOf(std::string_view id) {
    const auto found =
        std::ranges::find_if(FIXED_THINGS_NOW_PARTS, [id](const auto& pair) { return pair.first == id; });
    return found == FIXED_THINGS_NOW_PARTS.end() ? None : Option<std::string_view>(found->second);
}

bool isOnceFixed(std::string_view id) {
    const auto listed = [id](const auto& list) { return std::ranges::find(list, id) != list.end(); };
    return listed(FURNITURE_ONCE_FIXED) || listed(WALL_THINGS_ONCE_FIXED) || listed(RUGS_ONCE_FIXED) ||
           partNowOf(id).isSome();
}

bool isWallThing(std::string_view id) {
    return std::ranges::find(WALL_THINGS_ONCE_FIXED, id) != WALL_THINGS_ONCE_FIXED.end();
}

void recordThePartsOfPieces(SaveFile& saved, const SaveFile& shipped,
                            const std::map<std::string, SpawnableObjectId>& moved, std::set<std::string>& renamed);
void placeAsShipped(SaveFile& saved, const SaveFile& shipped, const std::map<std::string, SpawnableObjectId>& moved,
                    const std::set<std::string>& renamed);
bool hangAsShipped(SaveFile& saved, const SaveFile& shipped, std::size_t pieceAt, const IObjectId& piece);
bool isHeld(const SaveFile& saved, const IObjectId& id);

} // namespace

namespace {

// The attic's easel became the drawing board: what lay on the easel's top lies on the board's tray, and the board
// stands where the easel stood. The easel's own record had nothing to keep.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> SCENE_OBJECTS_REPLACED{
    {{"Easel/Top", "DrawingBoard/Tray"}, {"Easel", "DrawingBoard"}}};
constexpr std::array<std::string_view, 1> SCENE_OBJECTS_GONE{"Easel"};

} // namespace

std::vector<std::string> RenameReplacedSceneObjects(SaveFile& saved) {
    std::vector<std::string> met;
    const ObjectIdMapper successor = [&](const IObjectId& id) -> IObjectId {
        const auto* scene = id.as<SceneObjectId>();
        if (!scene) {
            return id;
        }
        for (const auto& [old, now] : SCENE_OBJECTS_REPLACED) {
            if (scene->v == old) {
                return SceneObjectId(std::string(now));
            }
        }
        return id;
    };
    std::vector<SaveDataPtr> kept;
    for (const SaveDataPtr& record : saved.saveDatas) {
        const auto* scene = record->GetLocation().GetObjectId().as<SceneObjectId>();
        if (scene && std::ranges::find(SCENE_OBJECTS_GONE, scene->v) != SCENE_OBJECTS_GONE.end()) {
            met.push_back(scene->v);
            continue;
        }
        if (scene &&
            std::ranges::any_of(SCENE_OBJECTS_REPLACED, [&](const auto& pair) { return pair.first == scene->v; })) {
            met.push_back(scene->v);
        }
        kept.push_back(record->MapReferencedObjectIds(successor));
    }
    saved.saveDatas = std::move(kept);
    return met;
}

std::vector<std::string> MoveFixedFurnitureToSpawnedIn(SaveFile& saved, const SaveFile& shipped, bool knewNoFloors) {
    // The shipped pieces by their old scene id, which is their instance id.
    std::map<std::string, SpawnableObjectId> moved;
    for (const SaveDataPtr& record : shipped.saveDatas) {
        const IObjectId id = record->GetLocation().GetObjectId();
        const auto* spawned = id.as<SpawnableObjectId>();
        if (spawned && isOnceFixed(spawned->instanceId.v)) {
            moved.emplace(spawned->instanceId.v, *spawned);
        }
    }
    std::set<IObjectId> known;
    for (const SaveDataPtr& record : saved.saveDatas) {
        known.insert(record->GetLocation().GetObjectId());
    }
    // A piece or part that the save has already spawned is never renamed onto: a lingering old record of it stays as it
    // is. A piece that came in with a floor opened as shipped has no records of its parts yet, and takes the old ones.
    std::set<std::string> renamed;
    recordThePartsOfPieces(saved, shipped, moved, renamed);
    const auto pieceOf = [&](const SceneObjectId& scene) -> std::pair<const SpawnableObjectId*, std::string> {
        const std::size_t slash = scene.v.find('/');
        const auto found = moved.find(scene.v.substr(0, slash));
        if (found == moved.end()) {
            return {nullptr, {}};
        }
        if (slash == std::string::npos) {
            return {known.contains(IObjectId(found->second)) ? nullptr : &found->second, {}};
        }
        // A part is known by its own name within the piece.
        const std::string part = scene.v.substr(scene.v.rfind('/') + 1);
        if (known.contains(IObjectId(NestedObjectId{NestedId{part}, found->second.instanceId}))) {
            return {nullptr, {}};
        }
        return {&found->second, part};
    };
    const ObjectIdMapper mapper = [&](const IObjectId& id) -> IObjectId {
        const auto* scene = id.as<SceneObjectId>();
        if (!scene) {
            return id;
        }
        const auto [piece, part] = pieceOf(*scene);
        if (!piece) {
            return id;
        }
        renamed.insert(scene->v);
        if (part.empty()) {
            return *piece;
        }
        return NestedObjectId{NestedId{part}, piece->instanceId};
    };
    for (SaveDataPtr& record : saved.saveDatas) {
        record = record->MapReferencedObjectIds(mapper);
    }
    placeAsShipped(saved, shipped, moved, renamed);
    if (renamed.empty() && !knewNoFloors) {
        return {};
    }
    // What the save knows now, and every id it mentions, so that nothing comes in twice.
    known.clear();
    for (const SaveDataPtr& record : saved.saveDatas) {
        known.insert(record->GetLocation().GetObjectId());
        for (const IObjectId& held : record->GetReferencedObjectIds()) {
            known.insert(held);
        }
    }
    std::map<std::string, std::vector<SaveDataPtr>> partsOf;
    for (const SaveDataPtr& record : shipped.saveDatas) {
        if (const auto* nested = record->GetLocation().GetObjectId().as<NestedObjectId>()) {
            partsOf[nested->parentInstanceId.v].push_back(record);
        }
    }
    for (const SaveDataPtr& record : shipped.saveDatas) {
        const IObjectId id = record->GetLocation().GetObjectId();
        const auto* spawned = id.as<SpawnableObjectId>();
        if (!spawned || known.contains(id) || !moved.contains(spawned->instanceId.v) ||
            moved.at(spawned->instanceId.v) != *spawned) {
            continue;
        }
        saved.saveDatas.push_back(record);
        known.insert(id);
        // One for a wall that none of the save's walls holds goes onto the one that Home ships it on.
        if (isWallThing(spawned->instanceId.v) && !isHeld(saved, id) &&
            !hangAsShipped(saved, shipped, saved.saveDatas.size() - 1, id)) {
            Log::Warning(format("GamePlaySaving: the save has no wall to hang {} on; it drops to the floor.",
                                spawned->instanceId.v));
        }
        const std::vector<SaveDataPtr>& parts = partsOf[spawned->instanceId.v];
        const bool holdsKnown = std::ranges::any_of(parts, [&](const SaveDataPtr& part) {
            return known.contains(part->GetLocation().GetObjectId()) ||
                   std::ranges::any_of(part->GetReferencedObjectIds(),
                                       [&](const IObjectId& held) { return known.contains(held); });
        });
        if (!holdsKnown) {
            for (const SaveDataPtr& part : parts) {
                saved.saveDatas.push_back(part);
                known.insert(part->GetLocation().GetObjectId());
            }
        }
    }
    return {renamed.begin(), renamed.end()};
}

namespace {

constexpr std::string_view FLOOR_PIECE_BEFORE = "new_house/floor_visual";
constexpr std::string_view FLOOR_PIECE_NOW = "home/floor_visual";
// What a piece of floor wore when nobody had painted it.
constexpr std::string_view FLOOR_PAINTS = "room_editor/paints/floors";
constexpr std::string_view UNTOUCHED_BOARDS = "room_editor/paints/boards";
constexpr std::string_view UNTOUCHED_COLOURS = "oak";

/// The ids that a floor's own record holds, if the record is of a floor.
Option<std::vector<IObjectId>> floorPiecesOf(const SaveDataPtr& record) {
    const auto* custom = dynamic_cast<const CustomInteractableSaveData*>(record.get());
    if (!custom) {
        return None;
    }
    for (const PropertySaveDataPtr& state : custom->propertyStates) {
        if (state && state->GetDataType() == SerializedPropertyType::RoomEditorWholeFloor) {
            return state->GetReferencedObjectIds();
        }
    }
    return None;
}

bool isPieceOf(const IObjectId& id, std::string_view templateAddress) {
    const auto* spawned = id.as<SpawnableObjectId>();
    return spawned && spawned->templateAddress.v == templateAddress;
}

float xOf(const SaveDataPtr& record) {
    Json json = Json::object();
    record->WriteToJObject(json);
    const Json* position = json.find("pos");
    const Json* x = position ? position->find("x") : nullptr;
    return x && x->isNumber() ? x->asFloat() : 0.f;
}

/// Whether the piece's record shows no floor paint but the one that every piece started with.
bool wearsUntouchedBoards(const SaveDataPtr& record) {
    Json json = Json::object();
    record->WriteToJObject(json);
    const Json* properties = json.find("prs");
    if (!properties || !properties->isArray()) {
        return true;
    }
    for (const Json& property : properties->elements()) {
        const Json* type = property.find("t");
        const Json* entries = property.find("d");
        if (!type || !type->isInteger() ||
            type->asInt() != static_cast<int>(SerializedPropertyType::PaintableUsingSpinePalette) || !entries ||
            !entries->isArray()) {
            continue;
        }
        for (const Json& entry : entries->elements()) {
            const Json* key = entry.find("Key");
            const Json* value = entry.find("Value");
            if (!key || !key->isString() || key->asString() != FLOOR_PAINTS || !value) {
                continue;
            }
            const Json* paint = value->find("i");
            const Json* colours = value->find("p");
            return paint && paint->isString() && paint->asString() == UNTOUCHED_BOARDS && colours &&
                   colours->isString() && colours->asString() == UNTOUCHED_COLOURS;
        }
    }
    return true;
}

} // namespace

namespace {

/// A thing that became a garment: the template it was of, and the garment it is now, in the colour it is shipped in.
struct ThingNowClothes {
    std::string_view thing;
    std::string_view clothing;
    std::string_view palette;
    std::string_view colour;
};

constexpr std::string_view GARMENT = "clothes/garment";

/// A garment's record, as one of the template that became a garment is once it was made as one.
bool wearsClothing(const SaveDataPtr& record) {
    const auto* custom = dynamic_cast<const CustomInteractableSaveData*>(record.get());
    return custom && std::ranges::any_of(custom->propertyStates, [](const PropertySaveDataPtr& state) {
               return state && state->GetDataType() == SerializedPropertyType::SpineClothingItem;
           });
}
constexpr std::array<ThingNowClothes, 1> THINGS_NOW_CLOTHES{
    {{"living_room/sun_hat", "clothes/hats/sun_hat", "dolls/palettes/cloth", "sun"}}};

} // namespace

std::vector<std::string> DressThingsThatBecameClothes(SaveFile& saved) {
    std::map<IObjectId, IObjectId> renamed;
    std::map<IObjectId, SaveDataPtr> replaced;
    for (const SaveDataPtr& record : saved.saveDatas) {
        const IObjectId& id = record->GetLocation().GetObjectId();
        const auto* spawned = id.as<SpawnableObjectId>();
        if (!spawned) {
            continue;
        }
        const auto found = std::ranges::find_if(
            THINGS_NOW_CLOTHES, [&](const ThingNowClothes& each) { return spawned->templateAddress.v == each.thing; });
        if (found == THINGS_NOW_CLOTHES.end() || wearsClothing(record)) {
            continue;
        }
        const IObjectId now(SpawnableObjectId(TemplateAddress{std::string(GARMENT)}, spawned->instanceId));
        Json json = SaveDataConverter::WriteJson(*record);
        json["loc"]["id"] = Json(now.as<SpawnableObjectId>()->v);
        Json clothing = Json::object();
        clothing["t"] = Json(static_cast<int>(SerializedPropertyType::SpineClothingItem));
        clothing["p"][found->palette] = Json(found->colour);
        clothing["a"] = Json(found->clothing);
        json["prs"].push(std::move(clothing));
        replaced.emplace(id, SaveDataConverter::ReadFromJObject(json));
        renamed.emplace(id, now);
    }
    if (renamed.empty()) {
        return {};
    }
    const ObjectIdMapper mapper = [&](const IObjectId& id) {
        const auto found = renamed.find(id);
        return found == renamed.end() ? id : found->second;
    };
    for (SaveDataPtr& record : saved.saveDatas) {
        const auto found = replaced.find(record->GetLocation().GetObjectId());
        record = (found != replaced.end() ? found->second : record)->MapReferencedObjectIds(mapper);
    }
    std::vector<std::string> ids;
    for (const auto& [old, now] : renamed) {
        ids.push_back(old.as<SpawnableObjectId>()->v);
    }
    return ids;
}

std::vector<std::string> GiveFloorsTheirOwnBoards(SaveFile& saved, const SaveFile& shipped) {
    const RecordsById shippedById = recordsById(shipped);
    const RecordsById savedById = recordsById(saved);
    std::map<IObjectId, IObjectId> renamed;
    std::map<IObjectId, SaveDataPtr> replaced;
    std::vector<std::string> floors;
    for (const SaveDataPtr& shippedFloor : shipped.saveDatas) {
        const Option<std::vector<IObjectId>> shippedPieces = floorPiecesOf(shippedFloor);
        const auto savedFloor = savedById.find(shippedFloor->GetLocation().GetObjectId());
        if (!shippedPieces || savedFloor == savedById.end()) {
            continue;
        }
        std::vector<std::pair<float, SaveDataPtr>> own;
        for (const IObjectId& id : *shippedPieces) {
            const auto found = shippedById.find(id);
            if (isPieceOf(id, FLOOR_PIECE_NOW) && found != shippedById.end()) {
                own.emplace_back(xOf(found->second), found->second);
            }
        }
        const Option<std::vector<IObjectId>> savedPieces = floorPiecesOf(savedFloor->second);
        if (own.empty() || !savedPieces) {
            continue;
        }
        bool changed = false;
        for (const IObjectId& id : *savedPieces) {
            const auto found = savedById.find(id);
            if (!isPieceOf(id, FLOOR_PIECE_BEFORE) || found == savedById.end()) {
                continue;
            }
            const IObjectId now(SpawnableObjectId(TemplateAddress{std::string(FLOOR_PIECE_NOW)},
                                                  id.as<SpawnableObjectId>()->instanceId));
            renamed.emplace(id, now);
            changed = true;
            if (!wearsUntouchedBoards(found->second)) {
                continue;
            }
            const float x = xOf(found->second);
            const auto nearest = std::ranges::min_element(
                own, {}, [x](const std::pair<float, SaveDataPtr>& piece) { return std::abs(piece.first - x); });
            const IObjectId shippedId = nearest->second->GetLocation().GetObjectId();
            replaced.emplace(id, nearest->second->MapReferencedObjectIds(
                                     [&](const IObjectId& held) { return held == shippedId ? now : held; }));
        }
        if (changed) {
            floors.push_back(savedFloor->first->ToString());
        }
    }
    if (renamed.empty()) {
        return floors;
    }
    const ObjectIdMapper mapper = [&](const IObjectId& id) {
        const auto found = renamed.find(id);
        return found == renamed.end() ? id : found->second;
    };
    for (SaveDataPtr& record : saved.saveDatas) {
        const auto found = replaced.find(record->GetLocation().GetObjectId());
        record = found != replaced.end() ? found->second : record->MapReferencedObjectIds(mapper);
    }
    return floors;
}

namespace {

constexpr std::string_view END_WALL = "home/walls/end";
constexpr std::string_view SIDE_WALL = "new_house/side_wall";
constexpr int WALL_RECORD = 30;
// A straight wall is never narrower than this.
constexpr float NARROWEST_WALL = 0.1f;

/// The wall record's width, if the record is of a straight wall.
Json* wallRecordOf(Json& record) {
    Json* properties = record.find("prs");
    if (!properties || !properties->isArray()) {
        return nullptr;
    }
    for (Json& property : properties->elements()) {
        const Json* type = property.find("t");
        const Json* width = property.find("w");
        if (type && type->isInteger() && type->asInt() == WALL_RECORD && width && width->isNumber()) {
            return &property;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> GiveFloorsTheirEnds(SaveFile& saved, const SaveFile& shipped) {
    const RecordsById shippedById = recordsById(shipped);
    // The records as they were keep the ids that index them while some of them are replaced.
    const std::vector<SaveDataPtr> before = saved.saveDatas;
    std::map<const IObjectId*, std::size_t, ByIdPointedAt> savedAt;
    for (std::size_t i = 0; i < before.size(); ++i) {
        savedAt.emplace(&before[i]->GetLocation().GetObjectId(), i);
    }
    std::vector<std::string> floors;
    for (const SaveDataPtr& shippedFloor : shipped.saveDatas) {
        const Option<std::vector<IObjectId>> shippedPieces = floorPiecesOf(shippedFloor);
        const auto savedFloor = savedAt.find(shippedFloor->GetLocation().GetObjectId());
        if (!shippedPieces || savedFloor == savedAt.end()) {
            continue;
        }
        const Option<std::vector<IObjectId>> savedPieces = floorPiecesOf(saved.saveDatas[savedFloor->second]);
        if (!savedPieces ||
            std::ranges::any_of(*savedPieces, [](const IObjectId& id) { return isPieceOf(id, END_WALL); })) {
            continue;
        }
        // Where each end stands, and how wide it is.
        std::vector<std::pair<float, float>> ends;
        for (const IObjectId& id : *shippedPieces) {
            const auto found = shippedById.find(id);
            if (!isPieceOf(id, END_WALL) || found == shippedById.end()) {
                continue;
            }
            Json json = SaveDataConverter::WriteJson(*found->second);
            if (const Json* wall = wallRecordOf(json)) {
                ends.emplace_back(xOf(found->second), wall->at("w").asFloat());
            }
        }
        std::ranges::sort(ends);
        std::vector<float> endsAt;
        for (const auto& end : ends) {
            endsAt.push_back(end.first);
        }
        if (endsAt.empty()) {
            continue;
        }
        // The ends, and the pieces of floor that stand before them.
        std::vector<IObjectId> added;
        for (const IObjectId& id : *shippedPieces) {
            const auto found = shippedById.find(id);
            if (found == shippedById.end() || savedAt.contains(id)) {
                continue;
            }
            const float x = xOf(found->second);
            const bool floorAtAnEnd = isPieceOf(id, FLOOR_PIECE_NOW) &&
                                      std::ranges::any_of(endsAt, [x](float end) { return std::abs(end - x) < 1e-3f; });
            if (id.as<SpawnableObjectId>() && (isPieceOf(id, END_WALL) || isPieceOf(id, SIDE_WALL) || floorAtAnEnd)) {
                added.push_back(id);
            }
        }
        // The outermost straight walls make room for them.
        std::vector<std::pair<float, std::size_t>> walls;
        for (const IObjectId& id : *savedPieces) {
            const auto at = savedAt.find(id);
            if (at == savedAt.end()) {
                continue;
            }
            Json json = SaveDataConverter::WriteJson(*saved.saveDatas[at->second]);
            if (wallRecordOf(json)) {
                walls.emplace_back(xOf(saved.saveDatas[at->second]), at->second);
            }
        }
        if (walls.empty()) {
            continue;
        }
        std::ranges::stable_sort(walls, {}, &std::pair<float, std::size_t>::first);
        const auto narrow = [&](std::size_t at, float towards, float endWidth) {
            Json json = SaveDataConverter::WriteJson(*saved.saveDatas[at]);
            Json& wall = *wallRecordOf(json);
            const float width = wall.at("w").asFloat();
            const float taken = std::min(endWidth, std::max(width - NARROWEST_WALL, 0.f));
            wall["w"] = Json(width - taken);
            Json& position = json["pos"];
            position["x"] = Json(position.at("x").asFloat() + towards * taken / 2);
            saved.saveDatas[at] = SaveDataConverter::ReadFromJObject(json);
        };
        narrow(walls.front().second, 1, ends.front().second);
        if (walls.size() > 1 && ends.size() > 1) {
            narrow(walls.back().second, -1, ends.back().second);
        }
        // The floor's own record holds them too.
        Json floor = SaveDataConverter::WriteJson(*saved.saveDatas[savedFloor->second]);
        for (Json& property : floor["prs"].elements()) {
            Json* holder = property.find("sh");
            Json* held = holder ? holder->find("snp") : nullptr;
            if (!held || !held->isString()) {
                continue;
            }
            Json list = Json::parse(held->asString());
            for (const IObjectId& id : added) {
                list.push(Json::object({{"t", Json(0)}, {"v", Json(id.as<SpawnableObjectId>()->v)}}));
            }
            *held = Json(list.write());
        }
        saved.saveDatas[savedFloor->second] = SaveDataConverter::ReadFromJObject(floor);
        for (const IObjectId& id : added) {
            saved.saveDatas.push_back(shippedById.find(id)->second);
        }
        floors.push_back(shippedFloor->GetLocation().GetObjectId().ToString());
    }
    return floors;
}

namespace {

// The walls of Home that once had no floor paint group of their own: the narrow ends of its storeys, the lift's wall
// and the thin walls between two rooms upstairs.
constexpr std::array<std::string_view, 3> WALLS_ONCE_WITHOUT_FLOOR_GROUP{END_WALL, "home/walls/lift",
                                                                         "home/walls/divider"};
constexpr std::string_view FLOOR_GROUP = "fi";

} // namespace

std::vector<std::string> GiveWallsTheirFloorGroups(SaveFile& saved, const SaveFile& shipped) {
    const RecordsById shippedById = recordsById(shipped);
    std::vector<std::string> walls;
    for (SaveDataPtr& record : saved.saveDatas) {
        const IObjectId& id = record->GetLocation().GetObjectId();
        if (std::ranges::none_of(WALLS_ONCE_WITHOUT_FLOOR_GROUP,
                                 [&](std::string_view address) { return isPieceOf(id, address); })) {
            continue;
        }
        const auto found = shippedById.find(id);
        if (found == shippedById.end()) {
            continue;
        }
        Json shippedJson = SaveDataConverter::WriteJson(*found->second);
        const Json* shippedWall = wallRecordOf(shippedJson);
        const Json* group = shippedWall ? shippedWall->find(FLOOR_GROUP) : nullptr;
        if (!group || !group->isInteger()) {
            continue;
        }
        Json json = SaveDataConverter::WriteJson(*record);
        Json* wall = wallRecordOf(json);
        if (!wall || wall->find(FLOOR_GROUP)) {
            continue;
        }
        (*wall)[FLOOR_GROUP] = *group;
        // The id belongs to the record that is replaced.
        walls.push_back(id.ToString());
        record = SaveDataConverter::ReadFromJObject(json);
    }
    return walls;
}

namespace {

constexpr int SNAPPER_HOLDER_RECORD = 3;

Json jsonOf(const SaveDataPtr& record) {
    return SaveDataConverter::WriteJson(*record);
}

/// Lets `change` look at each of the record's properties, and writes the record anew when it changed any of them.
template <typename Change>
void changeProperties(SaveDataPtr& record, Change&& change) {
    Json json = jsonOf(record);
    Json* properties = json.find("prs");
    if (!properties || !properties->isArray()) {
        return;
    }
    bool changed = false;
    for (Json& property : properties->elements()) {
        changed = change(property) || changed;
    }
    if (changed) {
        record = SaveDataConverter::ReadFromJObject(json);
    }
}

Vector2 placeOf(const Json& record) {
    const Json* position = record.find("pos");
    const auto coordinate = [&](const char* axis) {
        const Json* value = position ? position->find(axis) : nullptr;
        return value && value->isNumber() ? value->asFloat() : 0.f;
    };
    return {coordinate("x"), coordinate("y")};
}

/// Hangs the piece on the saved wall of its shipped floor that spans its shipped place, at that place; the nearest
/// wall when none spans it, where a wall other than its shipped one holds it as near to that place as it reaches. False
/// when the save has no such floor or no wall on it.
bool hangAsShipped(SaveFile& saved, const SaveFile& shipped, std::size_t pieceAt, const IObjectId& piece) {
    const auto shippedRecordOf = [&](const std::function<bool(const SaveDataPtr&)>& matches) -> SaveDataPtr {
        const auto found = std::ranges::find_if(shipped.saveDatas, matches);
        return found == shipped.saveDatas.end() ? nullptr : *found;
    };
    const SaveDataPtr shippedPiece =
        shippedRecordOf([&](const SaveDataPtr& record) { return record->GetLocation().GetObjectId() == piece; });
    const SaveDataPtr shippedWall = shippedRecordOf([&](const SaveDataPtr& record) {
        if (record->GetLocation().GetObjectId() == piece) {
            return false;
        }
        const std::vector<IObjectId> held = record->GetReferencedObjectIds();
        return std::ranges::find(held, piece) != held.end();
    });
    if (!shippedPiece || !shippedWall) {
        return false;
    }
    const IObjectId wallId = shippedWall->GetLocation().GetObjectId();
    const SaveDataPtr shippedFloor = shippedRecordOf([&](const SaveDataPtr& record) {
        const Option<std::vector<IObjectId>> pieces = floorPiecesOf(record);
        return pieces && std::ranges::find(*pieces, wallId) != pieces->end();
    });
    if (!shippedFloor) {
        return false;
    }
    // Its place on its floor, which the walls' places are given in too.
    const Vector2 place = placeOf(jsonOf(shippedWall)) + placeOf(jsonOf(shippedPiece));
    const auto savedFloor = std::ranges::find_if(saved.saveDatas, [&](const SaveDataPtr& record) {
        return record->GetLocation().GetObjectId() == shippedFloor->GetLocation().GetObjectId();
    });
    const Option<std::vector<IObjectId>> pieces =
        savedFloor == saved.saveDatas.end() ? None : floorPiecesOf(*savedFloor);
    if (!pieces) {
        return false;
    }
    Option<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < saved.saveDatas.size(); ++i) {
        const IObjectId id = saved.saveDatas[i]->GetLocation().GetObjectId();
        if (std::ranges::find(*pieces, id) == pieces->end() || isPieceOf(id, END_WALL)) {
            continue;
        }
        Json json = jsonOf(saved.saveDatas[i]);
        const Json* wall = wallRecordOf(json);
        if (!wall) {
            continue;
        }
        // Inside a wall's span counts as no distance at all.
        const float distance = std::max(std::abs(placeOf(json).x - place.x) - wall->at("w").asFloat() / 2, 0.f);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (!best) {
        return false;
    }
    Json wall = jsonOf(saved.saveDatas[*best]);
    Vector2 onWall = place - placeOf(wall);
    if (saved.saveDatas[*best]->GetLocation().GetObjectId() != wallId) {
        const float halfWidth = wallRecordOf(wall)->at("w").asFloat() / 2;
        onWall.x = std::clamp(onWall.x, -halfWidth, halfWidth);
    }
    // What the piece's record says, such as whether a cabinet's doors are open, at its place on the wall.
    Json record = jsonOf(saved.saveDatas[pieceAt]);
    record["pos"] = Json::object({{"x", Json(onWall.x)}, {"y", Json(onWall.y)}});
    saved.saveDatas[pieceAt] = SaveDataConverter::ReadFromJObject(record);
    Json* holder = nullptr;
    for (Json& property : wall["prs"].elements()) {
        const Json* type = property.find("t");
        if (type && type->isInteger() && type->asInt() == SNAPPER_HOLDER_RECORD && property.find("snp")) {
            holder = &property;
        }
    }
    if (!holder) {
        wall["prs"].push(Json::object({{"t", Json(SNAPPER_HOLDER_RECORD)}, {"snp", Json("[]")}}));
        holder = &wall["prs"].elements().back();
    }
    Json list = Json::parse((*holder)["snp"].asString());
    if (!list.isArray()) {
        list = Json::array();
    }
    list.push(Json::object({{"t", Json(0)}, {"v", Json(piece.as<SpawnableObjectId>()->v)}}));
    (*holder)["snp"] = Json(list.write());
    saved.saveDatas[*best] = SaveDataConverter::ReadFromJObject(wall);
    return true;
}

bool isHeld(const SaveFile& saved, const IObjectId& id) {
    return std::ranges::any_of(saved.saveDatas, [&](const SaveDataPtr& record) {
        if (record->GetLocation().GetObjectId() == id) {
            return false;
        }
        const std::vector<IObjectId> held = record->GetReferencedObjectIds();
        return std::ranges::find(held, id) != held.end();
    });
}

SaveDataPtr shippedRecordOf(const SaveFile& shipped, const IObjectId& id) {
    const auto found = std::ranges::find_if(
        shipped.saveDatas, [&](const SaveDataPtr& record) { return record->GetLocation().GetObjectId() == id; });
    return found == shipped.saveDatas.end() ? nullptr : *found;
}

/// The record, at the place that another gives.
SaveDataPtr placedAs(const SaveDataPtr& record, const SaveDataPtr& placed) {
    Json json = jsonOf(record);
    const Json from = jsonOf(placed);
    if (const Json* position = from.find("pos")) {
        json["pos"] = *position;
    }
    return SaveDataConverter::ReadFromJObject(json);
}

/// Takes the piece off every shelf and floor of the save that lists it, so that it lands where its record puts it.
void takeOffSurfaces(SaveFile& saved, const IObjectId& piece) {
    const std::string id = piece.as<SpawnableObjectId>()->v;
    for (SaveDataPtr& record : saved.saveDatas) {
        const std::vector<IObjectId> held = record->GetReferencedObjectIds();
        if (record->GetLocation().GetObjectId() == piece || std::ranges::find(held, piece) == held.end()) {
            continue;
        }
        changeProperties(record, [&](Json& property) {
            Json* list = property.find("srf");
            const Json ids = list && list->isString() ? Json::parse(list->asString()) : Json();
            if (!ids.isArray()) {
                return false;
            }
            bool changed = false;
            Json kept = Json::array();
            for (const Json& entry : ids.elements()) {
                const Json* value = entry.find("v");
                if (value && value->isString() && value->asString() == id) {
                    changed = true;
                } else {
                    kept.push(entry);
                }
            }
            *list = Json(kept.write());
            return changed;
        });
    }
}

/// Takes the spawned object out of every list of ids within a record, kept as a list or as its text, as a surface, a
/// seat and a bin keep theirs. Gives whether it was listed.
bool unlist(Json& json, const std::string& id) {
    bool listed = false;
    if (json.isObject()) {
        std::vector<std::string> keys;
        std::ranges::transform(json.members(), std::back_inserter(keys), &Json::Member::key);
        for (const std::string& key : keys) {
            listed = unlist(*json.find(key), id) || listed;
        }
    } else if (json.isArray()) {
        listed = std::erase_if(json.elements(), [&](const Json& entry) {
                     const Json* value = entry.isObject() ? entry.find("v") : nullptr;
                     return value && value->isString() && value->asString() == id;
                 }) > 0;
        for (Json& element : json.elements()) {
            listed = unlist(element, id) || listed;
        }
    } else if (json.isString() && json.asString().starts_with('[')) {
        Json list = TryRun([&] { return Json::parse(json.asString()); }).GetOrElse(Json());
        if (unlist(list, id)) {
            json = Json(list.write());
            listed = true;
        }
    }
    return listed;
}

/// Leaves out of a location's file its copies of objects that a newer file holds, with what is nested in them, and
/// takes them out of every place of the location that still lists them, or that place would take them from where the
/// newer file has them. Gives the ids of those left out.
std::vector<std::string> leaveOutOldCopies(SaveFile& own, const Held& newer) {
    if (newer.ids.empty()) {
        return {};
    }
    Held copies;
    std::unordered_set<std::string> copyIds;
    for (const SaveDataPtr& record : own.saveDatas) {
        const IObjectId& id = record->GetLocation().GetObjectId();
        if (newer.ids.contains(id)) {
            copies.add(id, false);
            copyIds.insert(id.as<SpawnableObjectId>()->v);
        }
    }
    if (copies.ids.empty()) {
        return {};
    }
    std::vector<std::string> leftOut = leaveOutHeld(own, copies);
    for (SaveDataPtr& record : own.saveDatas) {
        const std::vector<IObjectId> held = record->GetReferencedObjectIds();
        if (std::ranges::none_of(held, [&](const IObjectId& id) { return copies.ids.contains(id); })) {
            continue;
        }
        Json json = jsonOf(record);
        bool listed = false;
        for (const std::string& id : copyIds) {
            listed = unlist(json, id) || listed;
        }
        if (listed) {
            record = SaveDataConverter::ReadFromJObject(json);
        }
    }
    return leftOut;
}

/// A character of the editor's slots may still have a copy in the file of a location that she has left: she was taken
/// back into the drawer's editor tab while she stood there, and out again elsewhere, and the file of the location that
/// she left is written only when it is open again. When she rides in the wagon now, the transporter's record of her is
/// the newer one, since every save writes that file: this location's old copy goes, with what is nested in it, and so
/// does every place here that still lists her, or it would take her out of the wagon. Gives the ids of those left out.
std::vector<std::string> LeaveOutOldCopiesOfRiders(SaveFile& own, const SaveFile& transporter) {
    Held riders;
    for (const SaveDataPtr& record : transporter.saveDatas) {
        const IObjectId& id = record->GetLocation().GetObjectId();
        if (const auto* spawnable = id.as<SpawnableObjectId>(); spawnable && IsSettledWhenLocationIsSetUp(*spawnable)) {
            riders.add(id, false);
        }
    }
    return leaveOutOldCopies(own, riders);
}

/// A visitor whom a location's file still has may have been brought again elsewhere since, as the oldest of the queue
/// once nobody else waits, with her luggage, while that file, written only when its location is open, kept her where
/// she was. When the patients file, which every save writes, has her or a thing of hers in the wagon or in the drawer,
/// and the transporter's or the drawer's file, which every save writes too, has its record, that record is the newer
/// one: this location's old copy goes, as a rider's does. Gives the ids of those left out.
std::vector<std::string> LeaveOutOldCopiesOfVisitors(SaveFile& own, const SaveFile& drawer, const SaveFile& transporter,
                                                     const Patients::SaveFile& patients) {
    using Patients::SaveEntry;
    std::unordered_set<IObjectId> inDrawer;
    std::unordered_set<IObjectId> inTransporter;
    for (const SaveDataPtr& record : drawer.saveDatas) {
        inDrawer.insert(record->GetLocation().GetObjectId());
    }
    for (const SaveDataPtr& record : transporter.saveDatas) {
        inTransporter.insert(record->GetLocation().GetObjectId());
    }
    Held newer;
    const auto addIfThere = [&](const IObjectId& id, const Option<std::string>& place) {
        if (place && ((*place == SaveEntry::TRANSPORTER_KEY && inTransporter.contains(id)) ||
                      (*place == SaveEntry::CHAR_MENU_SCENE_KEY && inDrawer.contains(id)))) {
            newer.add(id, false);
        }
    };
    for (const auto& [id, entry] : patients.values) {
        addIfThere(IObjectId(id), entry.currentScene);
        if (entry.relatedObjects) {
            for (const auto& [related, object] : *entry.relatedObjects) {
                addIfThere(IObjectId(SpawnableObjectId(related)), object.currentScene);
            }
        }
    }
    return leaveOutOldCopies(own, newer);
}

/// The location whose file has that name.
std::string locationOfFile(const std::string& name) {
    // The name's prefix and extension, with nothing between them.
    const std::string bare = GetPath("");
    const std::size_t prefix = bare.find('.');
    return name.substr(prefix, name.size() - bare.size());
}

/// The patients file that stands in for the player's, which is missing or cannot be read, is the shipped one, which has
/// every visitor nowhere: each location would take a visitor of its own file for a stray copy, and destroy her and her
/// luggage. The player's files still say where each of them is, and the stand-in takes that from them. Of several
/// files that hold one visitor or one thing of hers, the first of these has it: the drawer's, the wagon's, this
/// location's, then the other locations' in the order of their names; the next save writes her there, and a location
/// that has another copy gives it up when it opens, as with any file. A visitor whom no file holds stays as shipped.
/// Gives what was placed, as "who: where". Unless `everyone`, only the visitors of whom the player's own patients file
/// says where she or a thing of hers is in a way that cannot be read are placed so; one whom no file holds is nowhere.
std::vector<std::string> PlaceVisitorsWhereTheSavesHoldThem(Patients::SaveFile& patients, const SaveFiles& files,
                                                            std::array<bool, RECORD_FILES.size()> isDefault,
                                                            const std::string& address,
                                                            const std::vector<std::pair<std::string, Held>>& others,
                                                            bool everyone) {
    using Patients::SaveEntry;
    std::array<Held, RECORD_FILES.size()> own;
    for (std::size_t file = 0; file < RECORD_FILES.size(); ++file) {
        if (!isDefault[file]) {
            for (const SaveDataPtr& record : (files.*RECORD_FILES[file]).saveDatas) {
                own[file].add(record->GetLocation().GetObjectId(), false);
            }
        }
    }
    std::vector<std::pair<std::string, const Held*>> places{
        {SaveEntry::CHAR_MENU_SCENE_KEY, &own[1]}, {SaveEntry::TRANSPORTER_KEY, &own[2]}, {address, &own[0]}};
    for (const auto& [name, held] : others) {
        places.emplace_back(locationOfFile(name), &held);
    }
    const auto placeOf = [&](const SpawnableObjectId& id) -> Option<std::string> {
        for (const auto& [place, held] : places) {
            if (held->ids.contains(IObjectId(id))) {
                return place;
            }
        }
        return None;
    };

    const std::int64_t now = (kit::DateTime(clocks().utcNow()) - kit::FIRST_MOMENT).count();
    std::vector<std::string> placed;
    for (auto& [id, entry] : patients.values) {
        if (!everyone && !entry.whereaboutsLost) {
            continue;
        }
        // As one brought in now: those never brought in come before her in the queue.
        if (const Option<std::string> place = placeOf(id)) {
            entry.currentScene = place;
            entry.spawnedInTimestamp = now;
            placed.push_back(format("{}: {}", id.v, *place));
        }
        std::vector<SpawnableObjectId> related;
        if (entry.maybeLuggage) {
            for (const SaveDataPtr& record : *entry.maybeLuggage) {
                if (const auto thing = record->GetLocation().GetObjectId().AsSpawnableObjectId()) {
                    related.push_back(*thing);
                }
            }
        }
        if (entry.relatedObjects) {
            for (const auto& [text, object] : *entry.relatedObjects) {
                related.emplace_back(text);
            }
        }
        for (const SpawnableObjectId& thing : related) {
            if (const Option<std::string> place = placeOf(thing)) {
                if (!entry.relatedObjects) {
                    entry.relatedObjects.emplace();
                }
                entry.relatedObjects->set(thing.v, {place});
                placed.push_back(format("{}: {}", thing.v, *place));
            }
        }
    }
    return placed;
}

/// Where a character's record names what each of her hands holds, and the emotion that it holds it with.
constexpr std::pair<std::string_view, std::string_view> HANDS_HOLDING[] = {{"lh", "le"}, {"rh", "re"}, {"bh", "be"}};

/// Somebody on the wagon rides to every location with what she holds, and a piece of a location's scene is in no other,
/// where another may have a piece of its own by that name. An earlier version let her take one, and wrote it into the
/// transporter's file with her: every other location then looked for it in vain, and its own found it in her hand
/// again. She lets it go: her hand is empty, and the piece is left to its own location, as that location's file or
/// scene has it. Gives what was let go, as "who: what".
std::vector<std::string> LetRidersLeaveScenePieces(SaveFile& transporter) {
    std::unordered_set<IObjectId> pieces;
    std::vector<std::string> letGo;
    for (SaveDataPtr& record : transporter.saveDatas) {
        const IObjectId rider = record->GetLocation().GetObjectId();
        if (!rider.as<SpawnableObjectId>()) {
            continue;
        }
        changeProperties(record, [&](Json& property) {
            Json* emotions = property.isObject() ? property.find("em2") : nullptr;
            if (!emotions || !emotions->isObject()) {
                return false;
            }
            bool changed = false;
            for (const auto& [hand, emotion] : HANDS_HOLDING) {
                const Json* held = emotions->find(hand);
                const Option<IObjectId> id =
                    held ? TryRun([&] { return IObjectId::read(*held); }).GetOrElse(None) : None;
                if (id && id->as<SceneObjectId>()) {
                    pieces.insert(*id);
                    letGo.push_back(format("{}: {}", rider, *id));
                    emotions->erase(hand);
                    emotions->erase(emotion);
                    changed = true;
                }
            }
            return changed;
        });
    }
    if (!pieces.empty()) {
        std::erase_if(transporter.saveDatas,
                      [&](const SaveDataPtr& record) { return pieces.contains(record->GetLocation().GetObjectId()); });
    }
    return letGo;
}

void recordThePartsOfPieces(SaveFile& saved, const SaveFile& shipped,
                            const std::map<std::string, SpawnableObjectId>& moved, std::set<std::string>& renamed) {
    for (SaveDataPtr& record : saved.saveDatas) {
        const IObjectId old = record->GetLocation().GetObjectId();
        const auto* scene = old.as<SceneObjectId>();
        const Option<std::string_view> part = scene ? partNowOf(scene->v) : None;
        const auto piece = part ? moved.find(scene->v) : moved.end();
        if (piece == moved.end()) {
            continue;
        }
        const IObjectId now(NestedObjectId{NestedId{std::string(*part)}, piece->second.instanceId});
        if (std::ranges::any_of(saved.saveDatas,
                                [&](const SaveDataPtr& other) { return other->GetLocation().GetObjectId() == now; })) {
            continue;
        }
        renamed.insert(scene->v);
        record = record->MapReferencedObjectIds([&](const IObjectId& id) { return id == old ? now : id; });
        // Its place was its own on the floor; within the piece it stands where the piece has it.
        if (const SaveDataPtr shippedPart = shippedRecordOf(shipped, now);
            shippedPart && record->GetObjectWorldPosition()) {
            record = placedAs(record, shippedPart);
        }
    }
}

void placeAsShipped(SaveFile& saved, const SaveFile& shipped, const std::map<std::string, SpawnableObjectId>& moved,
                    const std::set<std::string>& renamed) {
    // A piece that the save knew only by what it held or by what listed it has no record of its own yet.
    for (const std::string& name : renamed) {
        const auto piece = moved.find(name);
        if (piece == moved.end()) {
            continue;
        }
        const IObjectId id(piece->second);
        const bool recorded = std::ranges::any_of(
            saved.saveDatas, [&](const SaveDataPtr& record) { return record->GetLocation().GetObjectId() == id; });
        const SaveDataPtr shippedPiece = shippedRecordOf(shipped, id);
        if (!recorded && shippedPiece && !isWallThing(name)) {
            saved.saveDatas.push_back(shippedPiece);
            takeOffSurfaces(saved, id);
        }
    }
    for (std::size_t i = 0; i < saved.saveDatas.size(); ++i) {
        const IObjectId id = saved.saveDatas[i]->GetLocation().GetObjectId();
        const auto* spawned = id.as<SpawnableObjectId>();
        if (!spawned || !renamed.contains(spawned->instanceId.v)) {
            continue;
        }
        const std::string& name = spawned->instanceId.v;
        const SaveDataPtr shippedPiece = shippedRecordOf(shipped, id);
        if (std::ranges::find(RUGS_ONCE_FIXED, name) != RUGS_ONCE_FIXED.end()) {
            // A rug lies where Home ships it, and lands on the floor there.
            if (shippedPiece) {
                saved.saveDatas[i] = shippedPiece;
            }
        } else if (isWallThing(name)) {
            // A floor that opened as shipped has its walls as shipped, with the piece on one of them already.
            if (isHeld(saved, id)) {
                if (shippedPiece) {
                    saved.saveDatas[i] = placedAs(saved.saveDatas[i], shippedPiece);
                }
            } else if (!hangAsShipped(saved, shipped, i, id)) {
                Log::Warning(
                    format("GamePlaySaving: the save has no wall to hang {} on; it drops to the floor.", name));
            }
        } else if (!saved.saveDatas[i]->GetObjectWorldPosition() && shippedPiece) {
            // A standing thing whose record kept no place stands where Home ships it.
            saved.saveDatas[i] = placedAs(saved.saveDatas[i], shippedPiece);
            takeOffSurfaces(saved, id);
        }
    }
}

} // namespace

namespace {

/// A scene object that a save of some age has standing on a stretch of ground, or lined up beside it, and that is
/// shipped elsewhere since. The shipped file keeps no record of it, so its template tells where it goes.
struct ShippedElsewhere {
    std::string_view sceneObject;
    /// Where such a save has it: as it was shipped then, or, lined up beside the stretch by an earlier build's opening
    /// of the save, a whole number of `PlaceTaken::linedUpEvery` further along.
    Vector2 then;
    /// Where it is shipped now.
    Vector2 now;
};

/// A stretch of a floor's ground that something stands on now which did not when older saves were made, in the frame of
/// that ground, whose scene id is `ground`; and where along the ground what such a save has standing there goes, when
/// the shipped file gives it no clear place. The first of `shippedThere` tells the save's age: a child may carry it
/// back onto the stretch, or beside it, but hardly to that very point, so a save that has it standing there was made
/// then, and one that has it anywhere else since.
struct PlaceTaken {
    std::string_view sceneAddress;
    std::string_view ground;
    /// The scene object beneath what stands there now, which keeps the ground clear of it: its template gives its
    /// place, which a save of any age may not move, or the ground would keep clear some other stretch.
    std::string_view marker;
    std::array<ShippedElsewhere, 2> shippedThere;
    /// None when 0: then only the point itself tells.
    float linedUpEvery;
    /// A scene object that the location has had since some time after the place was taken, and of which every save
    /// made since keeps a record, whatever it holds: a save with such a record was made knowing of the place, or by a
    /// build that had already moved what stood there, however a child has left the first of `shippedThere` since.
    std::string_view recordedSince;
    /// Where the ground lies in the location, for the shipped file's things that stand by themselves.
    Vector2 groundAt;
    float left;
    float right;
    float bottom;
    float top;
    float besideX;

    bool contains(Vector3 at) const { return at.x > left && at.x < right && at.y >= bottom && at.y < top; }
};

// The ambulance parked at the ward's outer end: the floor from the outer wall to its bonnet, 4.7 wide about x -10.7,
// and a needle's half width past it, from the front of the wards' ground, where it stands, to its roof. The ground lies
// 2.7 below the wards, which stand 7.8 up. Beside it is the ward. The drip stand and its needle stood where the
// ambulance parks until it first parked there, 0.9 nearer the wall, and then where its bonnet is now; they stand by the
// pink bed since. Saves of either age that an earlier build opened have them lined up beside the car as it parked
// then, with what else stood there: from 8.6 or, since it parks where it does now, from 7.85 short of the middle. The
// hook of the ambulance's mask came after all of that, and every build since has opened such saves as they are now.
constexpr Vector2 DRIP_STAND_NOW{-4.85f, 0.75f};
constexpr Vector2 DRIP_NEEDLE_NOW{-4.3f, -0.5f};
constexpr float LINED_UP_EVERY = 0.35f;
constexpr PlaceTaken placeOfTheAmbulance(Vector2 standThen, Vector2 needleThen, float linedUpEvery) {
    return {"clinic",
            "WardsGround",
            "WardsAmbulanceSpot",
            {ShippedElsewhere{"DripStand", standThen, DRIP_STAND_NOW},
             ShippedElsewhere{"DripNeedle", needleThen, DRIP_NEEDLE_NOW}},
            linedUpEvery,
            "Ambulance/MaskHook",
            {0, 5.1f},
            -13.95f,
            -8.1f,
            -0.8f,
            1.65f,
            -7.85f};
}
constexpr std::array PLACES_TAKEN_SINCE{
    placeOfTheAmbulance({-9.85f, 0.2f}, {-9.45f, -0.4f}, 0),
    placeOfTheAmbulance({-8.75f, 0.745f}, {-8.35f, -0.5f}, 0),
    placeOfTheAmbulance({-8.6f, 0.2f}, {-8.6f, -0.4f}, LINED_UP_EVERY),
    placeOfTheAmbulance({-7.85f, 0.2f}, {-7.85f, -0.4f}, LINED_UP_EVERY),
    placeOfTheAmbulance({-7.85f, 0.745f}, {-7.85f, -0.5f}, LINED_UP_EVERY),
};
// An earlier opening lined up no more than this many things beside the stretch.
constexpr int MOST_LINED_UP = 40;
// How near its old place a record must hold the scene object that stood there: its records keep what it was shipped
// with, to the float.
constexpr float STILL_THERE = 0.01f;
// How near a place along the line a record must hold it: an earlier opening wrote those places itself, at the depth
// of the record that it moved, so they hold to the float. A stand that a child lets go on the floor comes down at a
// depth of its own, less than `STILL_THERE` from the one that it was shipped at then, and on some step of the line
// every so often.
constexpr float LINED_UP_THERE = 0.001f;
// Things moved beside a place stand this far apart, in the order of their records.
constexpr float MOVED_APART = 0.35f;

Option<Vector3> placeInRecord(const SaveDataPtr& record) {
    const Option<ItemPositionSaveData> position = ItemPositionSaveData::ReadIfPresent(jsonOf(record));
    return position ? position->AsRegularPosition() : None;
}

/// Whether a record holds the scene object where a save of that age has it.
bool standsAsThen(Vector3 at, const ShippedElsewhere& piece, float linedUpEvery) {
    const float along = at.x - piece.then.x;
    const float steps = linedUpEvery > 0 ? std::round(along / linedUpEvery) : 0;
    const float near = steps > 0 ? LINED_UP_THERE : STILL_THERE;
    return std::abs(at.y - piece.then.y) < near && steps >= 0 && steps <= MOST_LINED_UP &&
           std::abs(along - steps * linedUpEvery) < near;
}

/// What the place names of the record's scene object; null for any other record.
const ShippedElsewhere* shippedThereAs(const PlaceTaken& place, const IObjectId& id) {
    const auto* scene = id.as<SceneObjectId>();
    const auto found = std::ranges::find_if(
        place.shippedThere, [&](const ShippedElsewhere& piece) { return scene && scene->v == piece.sceneObject; });
    return found == place.shippedThere.end() ? nullptr : &*found;
}

/// What the record of the scene object `name` holds or lists, other than itself; none without such a record.
std::vector<IObjectId> heldBy(const SaveFile& file, std::string_view name) {
    for (const SaveDataPtr& record : file.saveDatas) {
        const IObjectId own = record->GetLocation().GetObjectId();
        if (const auto* scene = own.as<SceneObjectId>(); scene && scene->v == name) {
            std::vector<IObjectId> held = record->GetReferencedObjectIds();
            std::erase(held, own);
            return held;
        }
    }
    return {};
}

/// Whether the file was made before the place was taken: it has the first scene object that stood there standing on
/// that ground where a save of that age has it. Its place is in the frame of the surface that it stands on, so the
/// same numbers on another floor, where a child may have carried it, tell nothing. A file with a record of what came
/// since is never that old: a drip stand let go behind the parked ambulance comes down beside its bonnet, where an
/// earlier build lined the old saves' stands up, and at some depths as near to the line as those.
bool isFromBefore(const SaveFile& file, const PlaceTaken& place) {
    const IObjectId since(SceneObjectId{std::string(place.recordedSince)});
    if (!place.recordedSince.empty() && std::ranges::any_of(file.saveDatas, [&](const SaveDataPtr& record) {
            return record->GetLocation().GetObjectId() == since;
        })) {
        return false;
    }
    const std::vector<IObjectId> onGround = heldBy(file, place.ground);
    return std::ranges::any_of(file.saveDatas, [&](const SaveDataPtr& record) {
        const IObjectId id = record->GetLocation().GetObjectId();
        const ShippedElsewhere* piece = shippedThereAs(place, id);
        const Option<Vector3> at = piece == place.shippedThere.data() ? placeInRecord(record) : None;
        return at && std::ranges::find(onGround, id) != onGround.end() && standsAsThen(*at, *piece, place.linedUpEvery);
    });
}

/// A holder that a location has had since some saves were made, which holds as shipped a scene object that such a
/// save has lying on a shelf of the location's instead.
struct HeldSince {
    std::string_view sceneAddress;
    std::string_view piece;
    std::string_view shelf;
    std::string_view holder;
};

// The ambulance's mask and defibrillator lay on its shelf at the patient's head, where her head hid them; they hang on
// hooks of their own since.
constexpr std::array HELD_SINCE{
    HeldSince{"clinic", "AmbulanceMask", "Ambulance/Shelf", "Ambulance/MaskHook"},
    HeldSince{"clinic", "AmbulanceDefibrillator", "Ambulance/Shelf", "Ambulance/DefibrillatorHook"},
};

bool hasRecordOf(const SaveFile& file, const IObjectId& id) {
    return std::ranges::any_of(file.saveDatas,
                               [&](const SaveDataPtr& record) { return record->GetLocation().GetObjectId() == id; });
}

/// Takes the object out of what the record of the scene object `shelf` has lying on it.
void takeOffShelf(SaveFile& file, std::string_view shelf, const IObjectId& piece) {
    for (SaveDataPtr& record : file.saveDatas) {
        const auto* scene = record->GetLocation().GetObjectId().as<SceneObjectId>();
        if (!scene || scene->v != shelf) {
            continue;
        }
        Json json = jsonOf(record);
        Json* properties = json.find("prs");
        if (!properties || !properties->isArray()) {
            return;
        }
        for (Json& property : properties->elements()) {
            Json* list = property.find("srf");
            Json ids = list && list->isString() ? Json::parse(list->asString()) : Json();
            if (ids.isArray()) {
                std::erase_if(ids.elements(), [&](const Json& entry) {
                    return entry.isObject() && TryRun([&] { return IObjectId::read(entry); }).GetOrElse(None) == piece;
                });
                *list = Json(ids.write());
            }
        }
        record = SaveDataConverter::ReadFromJObject(json);
        return;
    }
}

} // namespace

std::vector<std::string> GiveWallsTheirShippedSizesWhereLost(SaveFile& saved, const SaveFile& shipped) {
    // The sizes of each kind of wall's record, which its record leaves out when a damaged one was lost.
    static constexpr std::array<std::pair<SerializedPropertyType, std::array<const char*, 2>>, 2> SIZES{{
        {SerializedPropertyType::RoomEditorWall, {"w", "h"}},
        {SerializedPropertyType::RoomEditorSideWall, {"l", "r"}},
    }};
    // The record of the wall's own property, with the keys of its sizes.
    using Sizes = std::pair<Json, std::array<const char*, 2>>;
    const auto sizesOf = [](const SaveDataPtr& record) -> Option<Sizes> {
        const auto* custom = dynamic_cast<const CustomInteractableSaveData*>(record.get());
        if (!custom) {
            return None;
        }
        for (const PropertySaveDataPtr& state : custom->propertyStates) {
            for (const auto& [type, keys] : SIZES) {
                if (state && state->GetDataType() == type) {
                    return std::pair(SerializedInteractableConverter::WriteJson(state), keys);
                }
            }
        }
        return None;
    };
    const RecordsById shippedById = recordsById(shipped);
    std::vector<std::string> given;
    for (SaveDataPtr& record : saved.saveDatas) {
        const Option<Sizes> sizes = sizesOf(record);
        if (!sizes || std::ranges::all_of(sizes->second, [&](const char* key) { return sizes->first.contains(key); })) {
            continue;
        }
        const IObjectId id = record->GetLocation().GetObjectId();
        const auto found = shippedById.find(id);
        const Option<Sizes> shippedSizes = found != shippedById.end() ? sizesOf(found->second) : None;
        if (!shippedSizes || shippedSizes->second != sizes->second) {
            continue;
        }
        bool changed = false;
        changeProperties(record, [&](Json& property) {
            const Json* type = property.find("t");
            if (changed || !type || *type != sizes->first.at("t")) {
                return false;
            }
            for (const char* key : sizes->second) {
                const Json* size = shippedSizes->first.find(key);
                if (!property.contains(key) && size && size->isNumber()) {
                    property[key] = *size;
                    changed = true;
                }
            }
            return changed;
        });
        if (changed) {
            given.push_back(id.ToString());
        }
    }
    return given;
}

std::vector<std::string> HangWallGroupsLeftOnSurfaces(SaveFile& saved, const SaveFile& shipped) {
    static constexpr std::array<std::string_view, 3> WALL_GROUPS{"CoatHooks", "TowelRail", "Swing"};
    const auto isWallGroup = [](const SaveDataPtr& record) {
        const auto* spawned = record->GetLocation().GetObjectId().as<SpawnableObjectId>();
        return spawned && std::ranges::find(WALL_GROUPS, spawned->instanceId.v) != WALL_GROUPS.end();
    };
    std::set<IObjectId> groups;
    for (const SaveDataPtr& record : saved.saveDatas) {
        if (isWallGroup(record)) {
            groups.insert(record->GetLocation().GetObjectId());
        }
    }
    if (groups.empty()) {
        return {};
    }
    // Which of them lie on a shelf or a floor, found in one look at every surface, and which nothing holds at all:
    // taking one off its surfaces, or hanging it, leaves what the surfaces hold of the others as it was.
    std::set<IObjectId> onSurfaces;
    std::set<IObjectId> held;
    for (const SaveDataPtr& record : saved.saveDatas) {
        const IObjectId own = record->GetLocation().GetObjectId();
        for (const IObjectId& id : record->GetReferencedObjectIds()) {
            if (id != own && groups.contains(id)) {
                held.insert(id);
            }
        }
        const auto* custom = dynamic_cast<const CustomInteractableSaveData*>(record.get());
        if (!custom) {
            continue;
        }
        for (const PropertySaveDataPtr& state : custom->propertyStates) {
            if (!state || state->GetDataType() != SerializedPropertyType::Surface) {
                continue;
            }
            for (const IObjectId& lying : state->GetReferencedObjectIds()) {
                if (groups.contains(lying)) {
                    onSurfaces.insert(lying);
                }
            }
        }
    }
    std::vector<std::string> hung;
    for (std::size_t i = 0; i < saved.saveDatas.size(); ++i) {
        // A copy: hanging the piece replaces its record.
        const IObjectId id = saved.saveDatas[i]->GetLocation().GetObjectId();
        if (!isWallGroup(saved.saveDatas[i]) || (held.contains(id) && !onSurfaces.contains(id))) {
            continue;
        }
        const auto* spawned = id.as<SpawnableObjectId>();
        takeOffSurfaces(saved, id);
        if (hangAsShipped(saved, shipped, i, id)) {
            hung.push_back(spawned->v);
        } else {
            Log::Warning(format("GamePlaySaving: the save has no wall to hang {} on; it stays where it was.",
                                spawned->instanceId.v));
        }
    }
    return hung;
}

std::vector<std::string> MoveOutOfPlacesTakenSince(SaveFile& saved, const SaveFile& shipped,
                                                   std::string_view sceneAddress) {
    std::vector<std::string> moved;
    for (const PlaceTaken& place : PLACES_TAKEN_SINCE) {
        if (place.sceneAddress != sceneAddress || !isFromBefore(saved, place)) {
            continue;
        }
        // Where the shipped file has each thing on that ground: held by it, or standing by itself in the location.
        std::set<IObjectId> heldShipped;
        for (const SaveDataPtr& record : shipped.saveDatas) {
            const IObjectId own = record->GetLocation().GetObjectId();
            for (const IObjectId& id : record->GetReferencedObjectIds()) {
                if (id != own) {
                    heldShipped.insert(id);
                }
            }
        }
        const std::vector<IObjectId> onShippedGround = heldBy(shipped, place.ground);
        std::map<IObjectId, Vector3> shippedAt;
        for (const SaveDataPtr& record : shipped.saveDatas) {
            const IObjectId id = record->GetLocation().GetObjectId();
            const Option<Vector3> at = placeInRecord(record);
            if (at && std::ranges::find(onShippedGround, id) != onShippedGround.end()) {
                shippedAt.emplace(id, *at);
            } else if (at && !heldShipped.contains(id)) {
                shippedAt.emplace(id, *at - Vector3(place.groundAt, 0));
            }
        }
        // A scene object that cannot be dragged stands where its template has it, whatever its record says, so its
        // record may be moved along with the rest and nothing changes.
        const std::vector<IObjectId> onGround = heldBy(saved, place.ground);
        float besideX = place.besideX;
        for (SaveDataPtr& record : saved.saveDatas) {
            const IObjectId id = record->GetLocation().GetObjectId();
            const Option<Vector3> at = placeInRecord(record);
            const auto* named = id.as<SceneObjectId>();
            if (!at || std::ranges::find(onGround, id) == onGround.end() || (named && named->v == place.marker)) {
                continue;
            }
            // What was shipped there then goes where it is shipped now, from the stretch or from where an earlier
            // opening lined it up; a child's own placing of it anywhere else stays.
            const ShippedElsewhere* piece = shippedThereAs(place, id);
            Vector3 to(besideX, at->y, at->z);
            if (piece && (place.contains(*at) || standsAsThen(*at, *piece, place.linedUpEvery))) {
                to = Vector3(piece->now, at->z);
            } else if (!place.contains(*at)) {
                continue;
            } else if (const auto found = shippedAt.find(id);
                       found != shippedAt.end() && !place.contains(found->second)) {
                to = Vector3(found->second.x, found->second.y, at->z);
            } else {
                besideX += MOVED_APART;
            }
            Json json = jsonOf(record);
            ItemPositionSaveData(to).WriteToJObject(json);
            record = SaveDataConverter::ReadFromJObject(json);
            if (const auto* spawned = id.as<SpawnableObjectId>()) {
                moved.push_back(spawned->v);
            } else if (const auto* scene = id.as<SceneObjectId>()) {
                moved.push_back(scene->v);
            }
        }
    }
    return moved;
}

std::vector<std::string> HangOnHoldersAddedSince(SaveFile& saved, const SaveFile& shipped,
                                                 std::string_view sceneAddress) {
    std::vector<std::string> hung;
    for (const HeldSince& since : HELD_SINCE) {
        const IObjectId holder(SceneObjectId{std::string(since.holder)});
        const IObjectId piece(SceneObjectId{std::string(since.piece)});
        if (since.sceneAddress != sceneAddress) {
            continue;
        }
        // Every save made since has a record of the holder, whatever it holds; and what a child carried elsewhere
        // before stays there.
        const SaveDataPtr shippedHolder = shippedRecordOf(shipped, holder);
        const std::vector<IObjectId> onShelf = heldBy(saved, since.shelf);
        const std::vector<IObjectId> shippedOnHolder =
            shippedHolder ? shippedHolder->GetReferencedObjectIds() : std::vector<IObjectId>();
        if (hasRecordOf(saved, holder) || std::ranges::find(onShelf, piece) == onShelf.end() ||
            std::ranges::find(shippedOnHolder, piece) == shippedOnHolder.end()) {
            continue;
        }
        // It hangs as shipped, where the holder puts it, and its own record of its place on the shelf goes.
        takeOffShelf(saved, since.shelf, piece);
        std::erase_if(saved.saveDatas,
                      [&](const SaveDataPtr& record) { return record->GetLocation().GetObjectId() == piece; });
        saved.saveDatas.push_back(shippedHolder);
        hung.emplace_back(since.piece);
    }
    return hung;
}

/// A piece of a location that cannot be dragged, and that nothing there moves, which a later version stands elsewhere
/// on the ground that holds it. The ground keeps the place of what lies on it in its frame, so a save made before
/// still has the piece where it stood then.
struct FixedPieceMovedSince {
    std::string_view sceneAddress;
    std::string_view ground;
    std::string_view piece;
    Vector2 then;
    Vector2 now;
};

// The Clinic's reception bin stood just behind the scales' readout, which hid its body; it stands right of them since,
// before the lift's door.
constexpr std::array FIXED_PIECES_MOVED_SINCE{
    FixedPieceMovedSince{"clinic", "GroundFloorGround", "ReceptionBin", {-1.4f, 0.6f}, {-0.4f, 0.6f}},
};

std::vector<std::string> MoveFixedPiecesShippedElsewhereSince(SaveFile& saved, std::string_view sceneAddress) {
    std::vector<std::string> moved;
    for (const FixedPieceMovedSince& since : FIXED_PIECES_MOVED_SINCE) {
        const IObjectId piece(SceneObjectId{std::string(since.piece)});
        const std::vector<IObjectId> onGround = heldBy(saved, since.ground);
        if (since.sceneAddress != sceneAddress || std::ranges::find(onGround, piece) == onGround.end()) {
            continue;
        }
        for (SaveDataPtr& record : saved.saveDatas) {
            const Option<Vector3> at = placeInRecord(record);
            if (record->GetLocation().GetObjectId() != piece || !at ||
                glm::distance(Vector2(*at), since.then) >= STILL_THERE) {
                continue;
            }
            Json json = jsonOf(record);
            ItemPositionSaveData(Vector3(since.now, at->z)).WriteToJObject(json);
            record = SaveDataConverter::ReadFromJObject(json);
            moved.emplace_back(since.piece);
        }
    }
    return moved;
}

Task<SaveFiles> Load(Handle<GameSceneSettings> gameSceneSettings, Handle<TimerController> timerController) {
    const LogTimeScope scope("GamePlaySaving.Load", true);
    co_await DeviceSave::instance().writingHasEnded();
    if (isStale()) {
        Log::Debug("GamePlaySaving: save file version mismatch, loading default save.");
        co_return co_await LoadDefaultSavesAsync(gameSceneSettings);
    }
    Log::Debug("GamePlaySaving: trying to load save files.");
    const AdsBinding::LoadingSuspension noAds;

    const SaveStore store = DeviceSave::instance().settledStore();
    const std::string address = gameSceneSettings->sceneAddress().value;
    SaveFiles files;
    std::array<bool, RECORD_FILES.size()> isDefault{};
    Loaded<SaveFile> loaded = co_await loadRecords(store, address, "mainSave", "defGameSceneSaveAsync");
    files.mainSave = std::move(loaded.file);
    isDefault[0] = loaded.isDefault;
    // What the shipped floors bring in with themselves, for floors whose records the save lacks or left out.
    std::vector<IObjectId> brought;
    if (!loaded.isDefault && findDefault(address)) {
        const SaveFile shipped = co_await loadDefaultRecords(address, "defGameSceneSaveAsync");
        if (const auto given = GiveWallsTheirShippedSizesWhereLost(files.mainSave, shipped); !given.empty()) {
            Log::Warning(format("GamePlaySaving: the walls {} have the sizes that they are shipped with in place of "
                                "their damaged ones.",
                                MkStr(given, ", ")));
        }
        const RecordsById savedBefore = recordsById(files.mainSave);
        const auto added = AddShippedFloorsMissingFrom(files.mainSave, shipped);
        for (const SaveDataPtr& record : files.mainSave.saveDatas) {
            if (!savedBefore.contains(&record->GetLocation().GetObjectId())) {
                brought.push_back(record->GetLocation().GetObjectId());
            }
        }
        if (!added.empty()) {
            Log::Info(format("GamePlaySaving: the save has no record of the floors {}; they open as shipped.",
                             MkStr(added, ", ")));
        }
        if (const auto replaced = RenameReplacedSceneObjects(files.mainSave); !replaced.empty()) {
            Log::Info(format("GamePlaySaving: the save's {} open as what replaced them.", MkStr(replaced, ", ")));
        }
        if (const auto dressed = DressThingsThatBecameClothes(files.mainSave); !dressed.empty()) {
            Log::Info(format("GamePlaySaving: the save's {} open as clothes to wear.", MkStr(dressed, ", ")));
        }
        if (const auto floors = GiveFloorsTheirOwnBoards(files.mainSave, shipped); !floors.empty()) {
            Log::Info(format("GamePlaySaving: the floors {} wear their rooms' own boards.", MkStr(floors, ", ")));
        }
        if (const auto floors = GiveFloorsTheirEnds(files.mainSave, shipped); !floors.empty()) {
            Log::Info(format("GamePlaySaving: the floors {} end in edge walls, and make rooms.", MkStr(floors, ", ")));
        }
        if (const auto walls = GiveWallsTheirFloorGroups(files.mainSave, shipped); !walls.empty()) {
            Log::Info(format("GamePlaySaving: the walls {} take the floor paint group of the room beside them.",
                             MkStr(walls, ", ")));
        }
        if (const auto renamed = MoveFixedFurnitureToSpawnedIn(files.mainSave, shipped, !added.empty());
            !renamed.empty()) {
            Log::Info(format("GamePlaySaving: the save's fixed furniture {} opens as movable furniture.",
                             MkStr(renamed, ", ")));
        }
        if (const auto moved = MoveOutOfPlacesTakenSince(files.mainSave, shipped, address); !moved.empty()) {
            Log::Info(format("GamePlaySaving: the save's {} stood where something stands now; they open beside it.",
                             MkStr(moved, ", ")));
        }
        if (const auto moved = MoveFixedPiecesShippedElsewhereSince(files.mainSave, address); !moved.empty()) {
            Log::Info(format("GamePlaySaving: the save's {} stood where the house no longer has them; they open where "
                             "it has them now.",
                             MkStr(moved, ", ")));
        }
        if (const auto hung = HangOnHoldersAddedSince(files.mainSave, shipped, address); !hung.empty()) {
            Log::Info(format("GamePlaySaving: the save's {} lay on a shelf from before their hooks; they hang on them.",
                             MkStr(hung, ", ")));
        }
        if (const auto hung = HangWallGroupsLeftOnSurfaces(files.mainSave, shipped); !hung.empty()) {
            Log::Info(
                format("GamePlaySaving: the save's {} lay on a floor or hung on nothing; they hang on walls again.",
                       MkStr(hung, ", ")));
        }
    }
    co_await nextFrame();
    loaded = co_await loadRecords(store, FILE_NAME_CHAR_SELECTION, "charSelection", "defCharSelection");
    files.characterSelection = std::move(loaded.file);
    isDefault[1] = loaded.isDefault;
    co_await nextFrame();
    loaded = co_await loadRecords(store, FILE_NAME_TRANSPORTER, "transporter", "defTransporter");
    files.transporter = std::move(loaded.file);
    isDefault[2] = loaded.isDefault;
    if (const auto leftOut = LeaveOutOldCopiesOfRiders(files.mainSave, files.transporter); !leftOut.empty()) {
        Log::Info(format("GamePlaySaving: {} ride in the wagon; the location's old copies of them are left out.",
                         MkStr(leftOut, ", ")));
    }
    if (const auto letGo = LetRidersLeaveScenePieces(files.transporter); !letGo.empty()) {
        Log::Info(format("GamePlaySaving: who rides in the wagon lets go of the pieces of a location's scene that the "
                         "wagon's file has in her hand, which stay in their locations: {}.",
                         MkStr(letGo, ", ")));
    }
    if (!brought.empty()) {
        // What a shipped floor brings in that the player has carried to another location, the drawer or the wagon
        // since stays there, as it does for a default: a floor whose damaged record was left out made a second copy.
        Held held = co_await heldByOtherLocations(store, GetPath(address));
        // A default drawer or wagon gives way in turn to what the location holds.
        for (std::size_t file = 1; file < RECORD_FILES.size(); ++file) {
            if (isDefault[file]) {
                continue;
            }
            for (const SaveDataPtr& record : (files.*RECORD_FILES[file]).saveDatas) {
                held.add(record->GetLocation().GetObjectId(), false);
            }
        }
        Held elsewhere;
        for (const IObjectId& id : brought) {
            if (held.ids.contains(id)) {
                elsewhere.ids.insert(id);
            }
        }
        if (const auto leftOut = leaveOutHeld(files.mainSave, elsewhere); !leftOut.empty()) {
            Log::Info(format("GamePlaySaving: the shipped floors leave out what is saved elsewhere: {}.",
                             MkStr(leftOut, ", ")));
        }
    }
    co_await nextFrame();
    Loaded<Patients::SaveFile> patients = co_await loadFile<Patients::SaveFile>(
        store, PATIENTS,
        [](std::string text) {
            return Patients::SaveFile::fromTextAsync(std::move(text), JsonSyntax::Strict,
                                                     Patients::DamagedParts::AreLost);
        },
        LoadDefaultPatientsSaveAsync);
    files.patients = std::move(patients.file);
    const bool whereaboutsLost =
        std::ranges::any_of(files.patients.values, [](const auto& entry) { return entry.second.whereaboutsLost; });
    if ((patients.isDefault && !files.patients.values.empty()) || (!patients.isDefault && whereaboutsLost)) {
        const auto others = co_await heldByEachOtherLocation(store, GetPath(address));
        if (const auto placed = PlaceVisitorsWhereTheSavesHoldThem(files.patients, files, isDefault, address, others,
                                                                   patients.isDefault);
            !placed.empty()) {
            Log::Info(format("GamePlaySaving: {}; the visitors and their things stay where the saves hold them: {}.",
                             patients.isDefault ? "the shipped patients file stands in for the player's"
                                                : "the patients file cannot say where some visitors are",
                             MkStr(placed, ", ")));
        }
    }
    if (const auto leftOut =
            LeaveOutOldCopiesOfVisitors(files.mainSave, files.characterSelection, files.transporter, files.patients);
        !leftOut.empty()) {
        Log::Info(
            format("GamePlaySaving: {} are in the wagon or the drawer; the location's old copies of them are left "
                   "out.",
                   MkStr(leftOut, ", ")));
    }
    files = co_await leaveOutWhatIsElsewhere(std::move(files), isDefault, GetPath(address));

    const auto exists = [&](std::string_view key) {
        return TryRun([&] { return store.exists(GetPath(key)); }).GetOrElse(false) ? "True" : "False";
    };
    Log::Debug(format("GamePlaySaving: files load successful. mainSaveExists={}, characterSelectionExists={}, "
                      "transporterExists={}, patientsExists={}",
                      exists(address), exists(FILE_NAME_CHAR_SELECTION), exists(FILE_NAME_TRANSPORTER),
                      exists(PATIENTS)));
    files.timers = std::make_shared<TimerControllerSaveFile>(timerController->CreateSaveFile());
    co_return files;
}

Task<SaveFiles> LoadDefaultSavesAsync(Handle<GameSceneSettings> gameSceneSettings) {
    const auto mainSave = loadDefaultRecords(gameSceneSettings->sceneAddress().value, "defGameSceneSaveAsync");
    const auto characterSelection = loadDefaultRecords(FILE_NAME_CHAR_SELECTION, "defCharSelection");
    const auto transporter = loadDefaultRecords(FILE_NAME_TRANSPORTER, "defTransporter");
    const auto timers = LoadDefaultTimersSaveAsync();
    const auto patients = LoadDefaultPatientsSaveAsync();
    co_await whenAll(std::vector<Task<>>{mainSave, characterSelection, transporter, timers, patients});
    co_return {mainSave.result(), characterSelection.result(), transporter.result(),
               std::make_shared<TimerControllerSaveFile>(timers.result()), patients.result()};
}

SaveFiles LoadDefaultSavesSync(const GameSceneSettings& gameSceneSettings) {
    const auto records = [](std::string_view key, const char* debugName) {
        return SaveFile::ReadFromJsonSync(defaultText(key), debugName, DEFAULTS_SYNTAX);
    };
    const Handle<TextAsset> patients = findDefault(PATIENTS);
    return {records(gameSceneSettings.sceneAddress().value, "defGameSceneSave"),
            records(FILE_NAME_CHAR_SELECTION, "defCharSelection"), records(FILE_NAME_TRANSPORTER, "defTransporter"),
            std::make_shared<TimerControllerSaveFile>(LoadDefaultTimersSaveSync()),
            (patients ? Patients::SaveFile::ReadFromJsonSync(patients->text(), DEFAULTS_SYNTAX) : None).GetOrElse({})};
}

TimerControllerSaveFile LoadTimersSync() {
    const auto read = [](const std::string& text) { return TimerControllerSaveFile::ReadFromJsonSync(text); };
    return readPlayersFile(FILE_NAME_TIMERS, USING_DEFAULT, read).GetOrInvoke(LoadDefaultTimersSaveSync);
}

Task<TimerControllerSaveFile> LoadTimersAsync() {
    co_await DeviceSave::instance().writingHasEnded();
    co_return (co_await loadFile<TimerControllerSaveFile>(
                   DeviceSave::instance().settledStore(), FILE_NAME_TIMERS,
                   [](std::string text) { return TimerControllerSaveFile::ReadFromJsonAsync(std::move(text)); },
                   LoadDefaultTimersSaveAsync))
        .file;
}

std::vector<Option<Json>> LoadCharacterEditorSaveFile(const std::function<void(const Json&)>& checkEntry) {
    Log::Debug("GamePlaySaving: trying to load character-editor save files.");
    bool exists = false;
    const auto read = [&](const std::string& text) {
        exists = true;
        const LogTimeScope scope("json parse: char editor", true);
        const Json json = Json::parse(text);
        std::vector<Option<Json>> slots;
        for (const Json& entry : json.elements()) {
            if (!entry.isNull() && checkEntry) {
                checkEntry(entry);
            }
            slots.push_back(entry.isNull() ? Option<Json>() : Some(entry));
        }
        return slots;
    };
    const auto slots = readPlayersFile(FILE_NAME_CHARACTER_EDITOR,
                                       "GamePlaySaving: Exception when loading save, loading empty.", read);
    if (slots) {
        Log::Debug("GamePlaySaving: files load successful.");
    } else if (!exists) {
        Log::Debug("GamePlaySaving: save does not exist, using empty save.");
    }
    return slots.GetOrElse({});
}

} // namespace dv::game::GamePlaySaving
