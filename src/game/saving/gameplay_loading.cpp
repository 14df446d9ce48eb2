#include "game/saving/gameplay_saving.h"

#include "core/values/try.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/text_asset.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "game/saving/device_save.h"
#include "game/timers/timer_controller.h"
#include "services/ads/interstitial_trigger.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game::GamePlaySaving {
namespace {

/// The shipped files are written by hand.
constexpr JsonSyntax DEFAULTS_SYNTAX = JsonSyntax::Authored;
constexpr auto USING_DEFAULT = "GamePlaySaving: Exception when loading save, loading default.";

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

/// The player's file, or else the default.
template <class File>
Task<File> loadFile(SaveStore store, std::string key, std::function<Task<File>(std::string)> read,
                    std::function<Task<File>()> loadDefault) {
    const std::string name = GetPath(key);
    try {
        if (Option<std::string> text = co_await runOnWorker([store, name] { return store.read(name); })) {
            File file = co_await read(std::move(*text));
            DeviceSave::instance().unusedFiles.erase(name);
            co_return file;
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        giveUpOn(name, USING_DEFAULT);
    }
    co_return co_await loadDefault();
}

Task<SaveFile> loadRecords(const SaveStore& store, const std::string& key, const char* debugName,
                           const char* defaultDebugName) {
    return loadFile<SaveFile>(
        store, key, [=](std::string text) { return SaveFile::ReadFromJsonAsync(std::move(text), debugName); },
        [=] { return loadDefaultRecords(key, defaultDebugName); });
}

} // namespace

Task<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults>
LoadSaveFileAndSpawnDynamics(Handle<GameSceneSettings> gameSceneSettings, Handle<TimerController> timerController,
                             Handle<ILoadingScreen> loadingScreen, Handle<IBundleCache> bundleCache,
                             Handle<SceneObject> disabledSceneObject, bool default_) {
    const LogTimeScope scope("GamePlaySaving.LoadSaveFileAndSpawnDynamics", true);
    co_await nextFrame();
    if (default_) {
        DeviceSave::instance().unusedFiles.insert({GetPath(gameSceneSettings->sceneAddress().value),
                                                   GetPath(FILE_NAME_CHAR_SELECTION), GetPath(FILE_NAME_TRANSPORTER),
                                                   GetPath(PATIENTS)});
    }
    const SaveFiles saveFiles =
        co_await (default_ ? LoadDefaultSavesAsync(gameSceneSettings) : Load(gameSceneSettings, timerController));
    const auto partitioned = std::make_shared<PartitionedSaveFiles>(saveFiles);
    auto spawned =
        co_await SaveLoader::LoadAndSpawnSavedObjects({saveFiles, partitioned, loadingScreen}, bundleCache,
                                                      gameSceneSettings->bundlesRequired(), disabledSceneObject);
    co_return {saveFiles, partitioned, std::move(spawned)};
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
    files.mainSave = co_await loadRecords(store, address, "mainSave", "defGameSceneSaveAsync");
    co_await nextFrame();
    files.characterSelection =
        co_await loadRecords(store, FILE_NAME_CHAR_SELECTION, "charSelection", "defCharSelection");
    co_await nextFrame();
    files.transporter = co_await loadRecords(store, FILE_NAME_TRANSPORTER, "transporter", "defTransporter");
    co_await nextFrame();
    files.patients = co_await loadFile<Patients::SaveFile>(
        store, PATIENTS, [](std::string text) { return Patients::SaveFile::fromTextAsync(std::move(text)); },
        LoadDefaultPatientsSaveAsync);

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
    co_return co_await loadFile<TimerControllerSaveFile>(
        DeviceSave::instance().settledStore(), FILE_NAME_TIMERS,
        [](std::string text) { return TimerControllerSaveFile::ReadFromJsonAsync(std::move(text)); },
        LoadDefaultTimersSaveAsync);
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
