// Names, stamps, saving and deleting. Loading is in gameplay_loading.cpp.

#include "game/saving/gameplay_saving.h"

#include "core/text/strings.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/text_asset.h"
#include "engine/storage/preferences.h"
#include "game/objects/type_assets.h"
#include "game/saving/device_save.h"
#include "game/timers/timer_controller.h"
#include "kit/preferences/pref_val.h"
#include "services/bundles/game_scene_settings.h"

#include <filesystem>

namespace dv::game::GamePlaySaving {
namespace {

constexpr auto ASSETS_VERSION_KEY = "SaveAssetFileVersion";
constexpr auto CODE_VERSION_KEY = "SaveCodeFileVersion";
/// The stamps of the save that the files hold. It is replaced together with them, so that a save never counts without
/// its stamps. The preferences have them too, for the saves that were written before they went with the files.
constexpr auto STAMPS_FILE = "Save.stamps";
constexpr std::string_view FILE_PREFIX = "Save_";
constexpr std::string_view FILE_EXTENSION = ".dat";

StoredValue<bool> gameSaveExists() {
    return PrefVal::Bool(GAME_SAVE_EXISTS_KEY, true);
}

Option<int> stamp(std::string_view key) {
    return preferences().has(key) ? Some(preferences().getInt(key)) : None;
}

void setStamp(std::string_view key, Option<int> version) {
    if (version) {
        preferences().setInt(key, *version);
    } else {
        preferences().remove(key);
    }
}

struct Stamps {
    Option<int> assets;
    Option<int> code;
};

std::string stampsText(int assets, int code) {
    return Json::object({{ASSETS_VERSION_KEY, assets}, {CODE_VERSION_KEY, code}}).write();
}

/// None when the files have no stamps of their own, or they cannot be read. No other write may be under way. A save
/// that was cut short is read as it counts, and left for the next write to finish, which knows what that one kept
/// aside.
Option<Stamps> stampsOfTheFiles(const SaveStore& store) {
    try {
        const Option<std::string> text = store.read(STAMPS_FILE);
        if (!text) {
            return None;
        }
        const Json json = Json::parse(*text);
        const auto member = [&](std::string_view key) -> Option<int> {
            const Json* value = json.find(key);
            return value ? Some(value->asInt()) : None;
        };
        return Stamps{member(ASSETS_VERSION_KEY), member(CODE_VERSION_KEY)};
    } catch (const std::exception& error) {
        Log::Warning(
            format("GamePlaySaving: {} cannot be read, so the stored stamps count: {}", STAMPS_FILE, error.what()));
        return None;
    }
}

/// Whether the files, or else the preferences when the files have none, name another version than `assetsVersion`, the
/// one required now, or than this code's.
bool stampsAreStale(const SaveStore& store, const Stamps& stored, int assetsVersion) {
    // The stored stamps are written after the files, and a kill in between must not make the files stale.
    const Stamps stamps = stampsOfTheFiles(store).GetOrElse(stored);
    return (stamps.assets && *stamps.assets != assetsVersion) ||
           (stamps.code && *stamps.code != RIZIRIZID_CODE_SAVE_FILE_VERSION);
}

/// The files that the stamps speak for: every location's, and the four that they share.
std::set<std::string> stampedFiles(const DataFolder& folder) {
    std::set<std::string> names;
    for (const std::string& name : folder.list()) {
        if (name.starts_with(FILE_PREFIX) && name.ends_with(FILE_EXTENSION) &&
            name != GetPath(FILE_NAME_CHARACTER_EDITOR)) {
            names.insert(name);
        }
    }
    return names;
}

std::array<std::string, 5> fileNamesOf(const GameSceneSettings& gameSceneSettings) {
    return {GetPath(gameSceneSettings.sceneAddress().value), GetPath(FILE_NAME_CHAR_SELECTION),
            GetPath(FILE_NAME_TRANSPORTER), GetPath(FILE_NAME_TIMERS), GetPath(PATIENTS)};
}

/// "00:00:00.0123456"
std::string timeSpanText(std::chrono::steady_clock::duration elapsed) {
    const std::chrono::hh_mm_ss time(
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(elapsed));
    return format("{:02}:{:02}:{:02}.{:07}", time.hours().count(), time.minutes().count(), time.seconds().count(),
                  time.subseconds().count());
}

Task<bool> startSave(SaveFiles saveFiles, const GameSceneSettings& gameSceneSettings) {
    DeviceSave& device = DeviceSave::instance();
    const auto scope = std::make_shared<LogTimeScope>("GamePlaySaving.Save");
    Log::Debug("GamePlaySaving: trying to save files.");
    const auto start = std::chrono::steady_clock::now();

    const auto names = fileNamesOf(gameSceneSettings);
    std::set<std::string> keepAside;
    std::ranges::copy_if(names, std::inserter(keepAside, keepAside.end()),
                         [&](const std::string& name) { return device.unusedFiles.contains(name); });
    const int assetsVersion = requiredAssetsSaveFileVersion();
    const Stamps storedStamps{currentAssetsSaveFileVersion(), currentCodeSaveFileVersion()};
    // The editor's slots go in with the location's files, so that the two always tell of the same world.
    Option<SaveStore::File> characterEditor =
        std::exchange(device.characterEditorForNextSave, None).Map([](std::string bytes) {
            return SaveStore::File{GetPath(FILE_NAME_CHARACTER_EDITOR), std::move(bytes)};
        });
    if (characterEditor && device.unusedFiles.contains(characterEditor->name)) {
        keepAside.insert(characterEditor->name);
    }

    // What the write kept aside, for the main thread once it has ended.
    const auto keptAside = std::make_shared<std::set<std::string>>();
    auto write = [files = std::move(saveFiles), names, keepAside, keptAside, assetsVersion, storedStamps,
                  folder = dataFolder(), characterEditor = std::move(characterEditor)](const SaveStore& store) mutable {
        constexpr bool INDENT = ShouldIndentSaveFiles();
        // Only a write changes the stamps on the disk, and this is the only one under way, so they are read here and
        // not on the main thread, which has no time to wait for the disk. New stamps would make the other locations'
        // stale files pass for current ones.
        if (stampsAreStale(store, storedStamps, assetsVersion)) {
            keepAside.merge(stampedFiles(folder));
        }
        files.SortRecords();
        // The files of records go to the disk as their records are written out, and are never held whole.
        const auto recordsOf = [&](const std::string& name, const SaveFile& file) {
            return SaveStore::File{name, {}, [&file](const auto& write) { file.WriteToJson(write, INDENT); }};
        };
        std::vector<SaveStore::File> texts{recordsOf(names[0], files.mainSave),
                                           recordsOf(names[1], files.characterSelection),
                                           recordsOf(names[2], files.transporter),
                                           {names[3], files.timers ? files.timers->WriteToJsonString(INDENT) : "[]"},
                                           {names[4], files.patients.WriteToJsonString(INDENT)},
                                           {STAMPS_FILE, stampsText(assetsVersion, RIZIRIZID_CODE_SAVE_FILE_VERSION)}};
        if (characterEditor) {
            texts.push_back(std::move(*characterEditor));
        }
        store.replace(texts, keepAside);
        *keptAside = std::move(keepAside);
        // Written: the records are let go here, on the writer's thread.
        files = {};
    };
    auto conclude = [&device, scope, start, keptAside, assetsVersion](const std::exception_ptr& failure) {
        const Finally endScope([&] { scope->Dispose(); });
        try {
            if (failure) {
                std::rethrow_exception(failure);
            }
            std::erase_if(device.unusedFiles, [&](const std::string& name) { return keptAside->contains(name); });
            Log::Info(format("GamePlaySaving: files saved async in {}.",
                             timeSpanText(std::chrono::steady_clock::now() - start)));
            {
                // The files are in, and the stamps follow them to the disk. That write is a worker's: the main thread
                // has no time to wait for the disk in the middle of play.
                const Preferences::FlushOnWorker later(preferences());
                setCurrentAssetsSaveFileVersion(assetsVersion);
                setCurrentCodeSaveFileVersion(RIZIRIZID_CODE_SAVE_FILE_VERSION);
                gameSaveExists().Set(true);
                preferences().flush();
            }
            Log::Debug("GamePlaySaving: files saved.");
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        return !failure;
    };
    return device.startWrite(std::move(write), std::move(conclude));
}

} // namespace

std::string GetPath(std::string_view key) {
    return format("{}{}{}", FILE_PREFIX, key, FILE_EXTENSION);
}

std::string GetDefaultPath(std::string_view key) {
    return format("{}/{}", PATH_TO_SAVE_FILES, key);
}

int requiredAssetsSaveFileVersion() {
    const Handle<TextAsset> file = assets().loadResource<TextAsset>("SaveFileVersion");
    if (!file) {
        Log::Info("GamePlaySaving: file not found, using 0 version.");
        return 0;
    }
    const Option<int> version = ParseInt(Trim(file->text()));
    if (!version) {
        Log::Error("GamePlaySaving: SaveFileVersion is not a number. Text=`" + file->text() + "`");
    }
    return version.GetOrElse(0);
}

Option<int> currentAssetsSaveFileVersion() {
    return stamp(ASSETS_VERSION_KEY);
}

Option<int> currentCodeSaveFileVersion() {
    return stamp(CODE_VERSION_KEY);
}

void setCurrentAssetsSaveFileVersion(Option<int> version) {
    setStamp(ASSETS_VERSION_KEY, version);
}

void setCurrentCodeSaveFileVersion(Option<int> version) {
    setStamp(CODE_VERSION_KEY, version);
}

bool isStale() {
    return stampsAreStale(SaveStore(dataFolder()), Stamps{currentAssetsSaveFileVersion(), currentCodeSaveFileVersion()},
                          requiredAssetsSaveFileVersion());
}

Task<bool> SaveASync(SaveFiles saveFiles, const GameSceneSettings& gameSceneSettings) {
    try {
        FinishPendingWrite();
        return startSave(std::move(saveFiles), gameSceneSettings);
    } catch (...) {
        Log::Exception(std::current_exception());
        return Task<bool>::completed(false);
    }
}

void FinishPendingWrite() {
    DeviceSave::instance().finishWriting();
}

bool GameSaveExists() {
    // The stamps of the files are there from the save until a reset, whenever the flag was stored.
    return gameSaveExists().Get() || SaveStore(dataFolder()).exists(STAMPS_FILE);
}

void Delete(std::span<const std::string> allSceneAddresses, std::span<const Handle<TutorialId>> tutorialIds,
            Handle<TimerController> maybeTimerController) {
    FinishPendingWrite();
    const SaveStore store(dataFolder());
    // A reset leaves the stamps, which the preferences keep on their own from now on. They are there before the files
    // go, which speak for themselves until then.
    if (const Option<Stamps> stamps = stampsOfTheFiles(store)) {
        setCurrentAssetsSaveFileVersion(stamps->assets);
        setCurrentCodeSaveFileVersion(stamps->code);
    }
    // The tutorials are offered again before the world starts afresh: a kill in between must not leave a new world
    // without them. Shown again over the old world, they do no harm.
    for (const Handle<TutorialId>& tutorial : tutorialIds) {
        tutorial->setTimesTutorialWasShown(0);
    }
    preferences().flush();

    std::set<std::string> names;
    const auto deleteFile = [&](std::string_view key) {
        const std::string name = GetPath(key);
        if (names.contains(name) || !store.exists(name)) {
            Log::Debug("GamePlaySaving: save file " + std::filesystem::path(name).stem().string() + " not found.");
        }
        names.insert(name);
    };
    for (const std::string& address : allSceneAddresses) {
        deleteFile(address);
        deleteFile(PATIENTS);
    }
    for (const char* key :
         {FILE_NAME_CHAR_SELECTION, FILE_NAME_TRANSPORTER, FILE_NAME_TIMERS, FILE_NAME_CHARACTER_EDITOR}) {
        deleteFile(key);
    }
    names.insert(STAMPS_FILE);
    // All of the files go in one step, so that a kill part way leaves the whole of the old world or none of it: with
    // some files gone and others not, a thing carried from one of them to another would be lost, or made twice.
    store.remove(names);
    std::erase_if(DeviceSave::instance().unusedFiles, [&](const std::string& name) { return names.contains(name); });
    if (maybeTimerController) {
        maybeTimerController->ClearAll();
    }
    gameSaveExists().Set(false);
    preferences().flush();
    Log::Debug("GamePlaySaving: file cleaned.");
}

namespace {

std::string characterEditorText(std::span<const Option<Json>> values) {
    Json slots = Json::array();
    for (const Option<Json>& value : values) {
        slots.push(value ? *value : Json());
    }
    return slots.write();
}

} // namespace

void SaveCharacterEditorSaveFile(std::span<const Option<Json>> values) {
    const std::string name = GetPath(FILE_NAME_CHARACTER_EDITOR);
    DeviceSave& device = DeviceSave::instance();
    // It goes through the journal as a location's files do, so that a kill at any moment leaves the old slots or the
    // new ones, and the write that is under way is finished first: one writer at a time.
    const SaveStore store = device.settledStore();
    // What a location gave for its next save is older than this.
    device.characterEditorForNextSave = None;
    std::set<std::string> keepAside;
    if (device.unusedFiles.contains(name)) {
        keepAside.insert(name);
    }
    const SaveStore::File file{name, characterEditorText(values)};
    store.replace(std::span(&file, 1), keepAside);
    device.unusedFiles.erase(name);
}

void SaveCharacterEditorSaveFileWithNextSave(std::span<const Option<Json>> values) {
    DeviceSave::instance().characterEditorForNextSave = characterEditorText(values);
}

bool NothingIsSaved() {
    // Every file of a save, its stamps and the journal of a write begin so, and so does what is kept aside of them.
    constexpr std::string_view SAVE = "Save";
    try {
        // A write that is under way or was cut short is finished, or its new files discarded, first.
        DeviceSave::instance().settledStore();
        return std::ranges::none_of(dataFolder().list(),
                                    [&](const std::string& name) { return name.starts_with(SAVE); });
    } catch (const std::exception& error) {
        Log::Warning(format("GamePlaySaving: the data folder cannot be listed: {}", error.what()));
        return false;
    }
}

} // namespace dv::game::GamePlaySaving
