// The files on the device, without a location: what is read, what is written, and what survives.

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/objects/type_assets.h"
#include "game/register_types.h"
#include "game/saving/default_save_validation.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/record_json.h"
#include "game/saving/save_store.h"
#include "game/saving/spawning.h"
#include "game/timers/timer_controller.h"
#include "services/ads/interstitial_trigger.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"
#include "support/engine/app_test.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <map>
#include <sstream>
#include <thread>

namespace dv::game {
namespace {

namespace fs = std::filesystem;
using namespace GamePlaySaving;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

/// The texts of the five files.
using World = std::array<std::string, 5>;

constexpr std::array<const char*, 5> KEYS{"Attic", "CharacterSelection", "Transporter", "Timers", "Patients"};

/// A file with an empty record of each object.
std::string recordsFile(const std::vector<IObjectId>& ids) {
    std::vector<std::string> records;
    for (const IObjectId& id : ids) {
        records.push_back(format(R"({{"t":100,"loc":{}}})", id.ToObjectLocation().toJson().write()));
    }
    return format(R"({{"saveDatas":[{}]}})", MkStr(records, ","));
}

std::string recordsFile(const std::string& sceneId) {
    return recordsFile({SceneObjectId{sceneId}});
}

/// Each of its files carries the name.
World worldNamed(const std::string& name) {
    const TimerSaveData timer{.location = SceneLocation{{name}}, .sceneData = {{"Attic"}}, .timerState = {}};
    return {recordsFile(name + " room"), recordsFile(name + " drawer"), recordsFile(name + " cargo"),
            TimerControllerSaveFile{{timer}}.WriteToJsonString(false),
            format(R"({{"doll%{}":{{"initialScene":"Attic","data":null,"spawnedInTimestamp":0,"order":0}}}})", name)};
}

World textsOf(const SaveFiles& files) {
    return {files.mainSave.WriteToJsonString(false), files.characterSelection.WriteToJsonString(false),
            files.transporter.WriteToJsonString(false), files.timers->WriteToJsonString(false),
            files.patients.WriteToJsonString(false)};
}

SaveFiles filesOf(const World& world) {
    return {SaveFile::ReadFromJsonSync(world[0], ""), SaveFile::ReadFromJsonSync(world[1], ""),
            SaveFile::ReadFromJsonSync(world[2], ""),
            std::make_shared<TimerControllerSaveFile>(TimerControllerSaveFile::ReadFromJsonSync(world[3])),
            *Patients::SaveFile::ReadFromJsonSync(world[4])};
}

class SaveFilesTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    void onStarted() override {
        for (std::size_t i = 0; i < KEYS.size(); ++i) {
            assets().addFile(format("resources/DefaultSaveFiles/{}.json", KEYS[i]), shipped[i]);
        }
        assets().addFile("resources/SaveFileVersion.txt", version);
        assets().addFile("attic.asset.json", R"({"GameSceneSettings": {"sceneAddress": "Attic"}})");
    }

    static Handle<GameSceneSettings> attic() { return assets().load<GameSceneSettings>("attic"); }
    static Task<bool> startSaving(const World& world) { return SaveASync(filesOf(world), *attic()); }
    /// Until the files and the preferences with their stamps are on the disk: a worker writes the preferences after
    /// the save has ended, and the next flush waits for it.
    bool save(const World& world) {
        const bool saved = finish(startSaving(world));
        preferences().flush();
        return saved;
    }

    /// As a launch does: the timers first, then the rest.
    World load() {
        const auto timers = makeOwned<TimerController>(nullptr);
        return textsOf(finish(Load(attic(), timers)));
    }

    static void overwrite(const std::string& name, const std::string& bytes) {
        std::ofstream(dataFolder().pathOf(name), std::ios::binary) << bytes;
    }
    static std::string textOf(const std::string& name) { return dataFolder().read(name).GetOrElse("<missing>"); }
    /// The texts of the damaged copies of `name` that are kept, the oldest first.
    static std::vector<std::string> keptCopiesOf(const std::string& name) {
        std::map<int, std::string> copies;
        for (const std::string& file : dataFolder().list()) {
            if (file.starts_with(name + ".damaged")) {
                const std::string number = file.substr(name.size() + std::strlen(".damaged"));
                copies.emplace(number.empty() ? 1 : std::stoi(number), textOf(file));
            }
        }
        return ToVector(copies, [](const auto& copy) { return copy.second; });
    }

    static void failAt(FileStep failing, std::string name = "") {
        dataFolder().setStepHook([=](FileStep step, const std::string& file) {
            if (step == failing && file.starts_with("Save") && file.find(name) != std::string::npos) {
                throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
            }
        });
    }

    /// Saves `world`, and then starts the game on the folder as it was before each step of that save. Gives what those
    /// launches loaded.
    std::vector<World> killAtEachStep(const World& world, const std::function<void(const World&)>& check = {}) {
        const fs::path data = app().dataFolder();
        std::vector<fs::path> remains;
        dataFolder().setStepHook([&](FileStep, const std::string&) {
            remains.push_back(scratchFolder() / std::to_string(remains.size()));
            fs::copy(data, remains.back());
        });
        EXPECT_TRUE(save(world));
        dataFolder().setStepHook({});

        std::vector<World> loaded;
        for (const fs::path& folder : remains) {
            stop();
            fs::remove_all(data);
            fs::rename(folder, data);
            start();
            loaded.push_back(load());
            EXPECT_THAT(dataFolder().list(), Each(Not(HasSubstr(".next"))));
            if (check) {
                check(loaded.back());
            }
        }
        return loaded;
    }

    World shipped = worldNamed("shipped");
    const World older = worldNamed("old");
    const World newer = worldNamed("new");
    std::string version = "3\n";
};

// A thing carried to the other house, or into the drawer, keeps its id there. Two shipped records of one id would then
// be two things under one name, and one of them would be dropped.
TEST_F(SaveFilesTest, NoIdIsShippedInTwoPlaces) {
    std::map<std::string, std::string> shippedIn;
    for (const auto& entry : fs::directory_iterator(fs::path(DV_SOURCE_DIR) / "content/resources/DefaultSaveFiles")) {
        const std::string name = entry.path().filename().string();
        if (name == "Timers.json" || name == "Patients.json") {
            continue;
        }
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        for (const SaveDataPtr& record : SaveFile::ReadFromJsonSync(text.str(), name, JsonSyntax::Authored).saveDatas) {
            if (const auto spawnable = record->GetLocation().asSpawnable()) {
                const std::string id = spawnable->spawnableObjectId.ToString();
                const auto [first, isNew] = shippedIn.emplace(id, name);
                EXPECT_TRUE(isNew) << id << " is in " << first->second << " and in " << name;
            }
        }
    }
    EXPECT_GT(shippedIn.size(), 50U);
}

TEST_F(SaveFilesTest, ValidationNamesAnInstanceIdThatTwoTemplatesShareAmongTheDefaults) {
    const auto spawned = [](const std::string& id, const std::string& properties = "") {
        return format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":0,"y":0}},"prs":[{}]}})", id, properties);
    };
    const auto defaultSave = [](const std::string& key, const std::vector<std::string>& records) {
        assets().addFile(format("resources/DefaultSaveFiles/{}.json", key),
                         format("// Written by hand.\n{{\"saveDatas\": [{}]}}", MkStr(records, ", ")));
    };
    for (const std::string_view name : {"cup", "plate", "doll", "mother"}) {
        assets().addFile(format("{}.template.json", name), "{}");
    }
    defaultSave("Attic", {spawned("cup%attic_1"), spawned("plate%attic_1"), spawned("cup%attic_2")});
    defaultSave("Broken", {R"({"t":1})"});
    defaultSave("CharacterSelection",
                {spawned("doll%attic_2"),
                 spawned("mother%attic_mother", R"({"t":22,"bb":{"instanceId":{"v":"attic_1"},"template":"baby"}})")});
    // The same object in another house is another matter.
    defaultSave("Cellar", {spawned("cup%attic_1")});

    std::vector<std::string> found;
    for (const engine::ContentFinding& finding : ValidateDefaultSaveFiles()) {
        found.push_back(finding.ToString());
    }
    const auto shared = [](const std::string& at, const std::string& what, const std::string& first,
                           const std::string& firstAt) {
        return format("resources/DefaultSaveFiles/{}: the instance id `{}` is already that of `{}` "
                      "(resources/DefaultSaveFiles/{}). Objects of two templates cannot share one, as their parts "
                      "would be taken for each other's. (Critical_DuplicateIds)",
                      at, what, first, firstAt);
    };
    ASSERT_EQ(found.size(), 4U) << MkStr(found, "\n");
    EXPECT_EQ(found[0],
              shared("Attic.json: saveDatas[1].loc", "attic_1` of `plate", "cup", "Attic.json: saveDatas[0].loc"));
    EXPECT_THAT(found[1], HasSubstr("resources/DefaultSaveFiles/Broken.json: its records cannot be read: "));
    EXPECT_EQ(found[2], shared("CharacterSelection.json: saveDatas[0].loc", "attic_2` of `doll", "cup",
                               "Attic.json: saveDatas[2].loc"));
    EXPECT_EQ(found[3], shared("CharacterSelection.json: saveDatas[1].prs[0].bb.instanceId", "attic_1` of `baby", "cup",
                               "Attic.json: saveDatas[0].loc"));
}

TEST_F(SaveFilesTest, ValidationNamesAPropertyRecordOfADefaultThatCannotBeRead) {
    assets().addFile("resources/DefaultSaveFiles/Damaged.json",
                     R"({"saveDatas": [{"t":1,"loc":{"t":0,"id":"Lamp"},"pos":{"x":0,"y":0},"prs":[{"t":6,"tgl":true}]},
                                       {"t":1,"loc":{"t":0,"id":"Panel"},"pos":{"x":0,"y":0},
                                        "prs":[{"t":6,"tgl":true},{"t":6,"tgl":"on"},{"t":14}]},
                                       {"t":29,"loc":{"t":0,"id":"Printer"},"indx":3,"hold":{"t":9999}},
                                       {"t":25,"loc":{"t":0,"id":"Scales"},"prs":{"t":3,"snp":"[]"}}]})");
    std::vector<std::string> found;
    for (const engine::ContentFinding& finding : ValidateDefaultSaveFiles()) {
        found.push_back(finding.ToString());
    }
    ASSERT_EQ(found.size(), 3U) << MkStr(found, "\n");
    EXPECT_THAT(found[0], HasSubstr("resources/DefaultSaveFiles/Damaged.json: saveDatas[1].prs[1]: a property record "
                                    "cannot be read: "));
    EXPECT_THAT(found[1], HasSubstr("saveDatas[1].prs[2]: a property record cannot be read: "));
    // The record of a printer's holder, which is lost alone too; the scales' is sound.
    EXPECT_THAT(found[2], HasSubstr("saveDatas[2].hold: a property record cannot be read: "));
    EXPECT_EQ(log.take("cannot be read, and is lost"), 3);
}

// A record hands the check what it refers to. A spawned object comes of a record of its own and a template, and the
// part of one with its parent: a default that names one without them would open with it missing.
TEST_F(SaveFilesTest, ValidationNamesWhatARecordOfADefaultRefersToThatNoDefaultHas) {
    for (const std::string_view name : {"cup", "shelf"}) {
        assets().addFile(format("{}.template.json", name), "{}");
    }
    // A holder's record keeps its list of ids as a text.
    const auto holding = [](std::string ids) {
        for (std::size_t at = ids.find('"'); at != std::string::npos; at = ids.find('"', at + 2)) {
            ids.insert(at, "\\");
        }
        return format(R"({{"t":3,"snp":"[{}]"}})", ids);
    };
    assets().addFile("resources/DefaultSaveFiles/Attic.json",
                     format(R"({{"saveDatas": [
            {{"t":1,"loc":{{"t":1,"id":"shelf%shelf_1"}},"pos":{{"x":0,"y":0}},"prs":[{}]}},
            {{"t":1,"loc":{{"t":2,"nid":"Lid","sp":"shelf_1"}},"pos":{{"x":0,"y":0}},"prs":[{}]}},
            {{"t":1,"loc":{{"t":2,"nid":"Lid","sp":"nobody"}},"pos":{{"x":0,"y":0}},"prs":[]}}]}})",
                            holding(R"({"t":0,"v":"cup%cup_1"},{"t":0,"v":"cup%lost"},{"t":0,"v":"ghost%g_1"})"),
                            holding(R"({"t":1,"v":"Lamp"})")));
    // What the attic's shelf holds may have its record in another house.
    assets().addFile("resources/DefaultSaveFiles/Cellar.json",
                     R"({"saveDatas": [{"t":1,"loc":{"t":1,"id":"cup%cup_1"},"pos":{"x":0,"y":0},"prs":[]}]})");

    std::vector<std::string> found;
    for (const engine::ContentFinding& finding : ValidateDefaultSaveFiles()) {
        found.push_back(finding.ToString());
    }
    const std::string at = "resources/DefaultSaveFiles/Attic.json: saveDatas";
    EXPECT_THAT(
        found,
        ElementsAre(at + "[0](CustomInteractableSaveData): it refers to `cup%lost`, of which no default save has "
                         "a record (Critical_BadReferenceById)",
                    at + "[0](CustomInteractableSaveData): it refers to `ghost%g_1`, but there is no template at "
                         "\"ghost\" (Critical_AssetNotFound)",
                    at + "[2](CustomInteractableSaveData): it refers to `Lid%nobody`, a part of a spawned object "
                         "of which no default save has a record (Critical_BadReferenceById)"));
}

TEST_F(SaveFilesTest, ASaveIsFiveStampedFilesThatReadBackAsTheyWere) {
    EXPECT_EQ(load(), shipped);
    EXPECT_EQ(
        log.take("mainSaveExists=False, characterSelectionExists=False, transporterExists=False, patientsExists=False"),
        1);
    EXPECT_TRUE(GameSaveExists());
    ASSERT_TRUE(save(older));

    restart();
    EXPECT_THAT(dataFolder().list(),
                ElementsAre("Save.stamps", "Save_Attic.dat", "Save_CharacterSelection.dat", "Save_Patients.dat",
                            "Save_Timers.dat", "Save_Transporter.dat", "preferences.json"));
    EXPECT_EQ(textOf("Save_Attic.dat"), older[0]);
    EXPECT_EQ(textOf("Save.stamps"), R"({"SaveAssetFileVersion":3,"SaveCodeFileVersion":1})");
    EXPECT_EQ(preferences().getInt("SaveAssetFileVersion"), 3);
    EXPECT_EQ(preferences().getInt("SaveCodeFileVersion"), 1);
    EXPECT_EQ(load(), older);

    dataFolder().remove("Save_Transporter.dat");
    EXPECT_EQ(load(), (World{older[0], older[1], shipped[2], older[3], older[4]}));
}

TEST_F(SaveFilesTest, ACrowdedLocationsRecordsGoToTheDiskAsTheyAreWrittenOut) {
    std::vector<IObjectId> crowd;
    for (int i = 0; i < 5000; ++i) {
        crowd.emplace_back(SceneObjectId{format("thing {:04}", i)});
    }
    World world = worldNamed("crowded");
    world[0] = recordsFile(crowd);
    // How much of the location's file the disk has part way through its write.
    std::vector<std::uintmax_t> partWay;
    dataFolder().setStepHook([&](FileStep step, const std::string& name) {
        if (step == FileStep::Write && name.starts_with(GetPath(KEYS[0]))) {
            for (const std::string& file : dataFolder().list()) {
                if (file.starts_with(name + ".")) {
                    partWay.push_back(fs::file_size(dataFolder().pathOf(file)));
                }
            }
        }
    });
    ASSERT_TRUE(save(world));
    dataFolder().setStepHook({});
    EXPECT_EQ(textOf(GetPath(KEYS[0])), world[0]);
    ASSERT_EQ(partWay.size(), 1u);
    EXPECT_LT(partWay[0], world[0].size() / 4) << "Not half of a text made whole first.";
    EXPECT_EQ(load(), world);
}

TEST_F(SaveFilesTest, TheWriterPutsInOrderTheFilesLeftUnsortedAndNoOther) {
    const std::vector<IObjectId> mixed{SceneObjectId{"pear"}, SceneObjectId{"apple"}, SceneObjectId{"fig"},
                                       SceneObjectId{"apple"}};
    const std::string sorted =
        recordsFile({SceneObjectId{"apple"}, SceneObjectId{"apple"}, SceneObjectId{"fig"}, SceneObjectId{"pear"}});
    World world = worldNamed("new");
    world[0] = world[1] = world[2] = recordsFile(mixed);
    SaveFiles files = filesOf(world);
    files.unsorted = {.mainSave = true, .characterSelection = false, .transporter = true};
    ASSERT_TRUE(finish(SaveASync(std::move(files), *attic())));
    EXPECT_EQ(textOf("Save_Attic.dat"), sorted);
    EXPECT_EQ(textOf("Save_CharacterSelection.dat"), world[1]) << "A file written back as it was keeps its order.";
    EXPECT_EQ(textOf("Save_Transporter.dat"), sorted);

    SaveFiles again = filesOf(world);
    again.unsorted = {.mainSave = true, .characterSelection = true, .transporter = false};
    again.SortRecords();
    EXPECT_EQ(textsOf(again)[1], sorted);
    EXPECT_EQ(textsOf(again)[2], world[2]);
    EXPECT_FALSE(again.unsorted.mainSave || again.unsorted.characterSelection) << "Sorted once, it says so.";
}

TEST_F(SaveFilesTest, ADamagedFileIsKeptAsideAndCostsNoOtherFile) {
    ASSERT_TRUE(save(older));
    for (std::size_t file = 0; file < KEYS.size(); ++file) {
        const std::string name = GetPath(KEYS[file]);
        const std::vector<std::string> damages{"",
                                               older[file].substr(0, older[file].size() - 1),
                                               std::string("\xff\0rubbish}{", 11),
                                               "[1, 2]",
                                               R"({"saveDatas": 5})",
                                               R"({"saveDatas": [{"t": 9999}]})",
                                               std::string(100'000, '['),
                                               R"({"saveDatas": [{"t": )" + std::string(100'000, '[') +
                                                   std::string(100'000, ']') + "}]}"};
        for (std::size_t damage = 0; damage < damages.size(); ++damage) {
            SCOPED_TRACE(format("{}, damage {}", name, damage));
            overwrite(name, damages[damage]);
            World expected = older;
            expected[file] = shipped[file];
            EXPECT_EQ(load(), expected);
            EXPECT_THAT(log.takeErrors(),
                        ElementsAre(HasSubstr("GamePlaySaving: Exception when loading save, loading default. " + name +
                                              " cannot be read: ")));
            EXPECT_EQ(textOf(name + ".damaged" + (damage ? std::to_string(damage + 1) : "")), damages[damage]);
        }
        EXPECT_EQ(keptCopiesOf(name), std::vector(damages.end() - 3, damages.end()));
        overwrite(name, older[file]);
    }
}

TEST_F(SaveFilesTest, NoAdLoadsWhileThePlayersFilesAreReadAndTheSwitchComesBackAsItWas) {
    // Whether a load suspended the ads while it read, and what it left.
    const auto loadWith = [&](bool before, Task<SaveFiles> (*start)(Handle<TimerController>)) {
        const RxRef<bool>& suspended = services::AdsBinding::adLoadingSuspendedRx();
        const auto timers = makeOwned<TimerController>(nullptr);
        suspended.setValue(before);
        const Task<SaveFiles> loading = start(timers);
        const bool during = suspended.value();
        std::ignore = finish(loading);
        return std::pair{during, suspended.value()};
    };
    const auto regular = [](Handle<TimerController> timers) { return Load(attic(), timers); };
    const auto shippedOnly = [](Handle<TimerController>) { return LoadDefaultSavesAsync(attic()); };

    ASSERT_TRUE(save(older));
    EXPECT_EQ(loadWith(false, regular), std::pair(true, false));
    EXPECT_EQ(loadWith(true, regular), std::pair(true, true));
    EXPECT_EQ(loadWith(false, shippedOnly), std::pair(false, false));

    overwrite(GetPath(KEYS[1]), "{");
    EXPECT_EQ(loadWith(false, regular), std::pair(true, false)) << "A damaged file gives way to its default.";
    EXPECT_EQ(log.take("cannot be read"), 1);

    version = "4\n";
    restart();
    EXPECT_EQ(loadWith(false, regular), std::pair(false, false)) << "A stale save is not read at all.";
}

TEST_F(SaveFilesTest, EachStaleSaveIsKeptAsideOnceAndOnlyTheNewestFewAre) {
    // One world after another is passed over as stale, as after every update of the game, and written over by the
    // next; some of them come back unchanged.
    ASSERT_TRUE(save(older));
    const World third = worldNamed("third");
    const World fourth = worldNamed("fourth");
    int stamp = 3;
    for (const World& next : {older, newer, newer, third, fourth, older}) {
        version = std::to_string(++stamp);
        restart();
        ASSERT_EQ(load(), shipped);
        ASSERT_TRUE(save(next));
    }
    EXPECT_EQ(load(), older);
    for (std::size_t file = 0; file < KEYS.size(); ++file) {
        EXPECT_EQ(keptCopiesOf(GetPath(KEYS[file])), (std::vector{newer[file], third[file], fourth[file]}))
            << KEYS[file];
    }
    EXPECT_EQ(textOf("Save_Attic.dat.damaged4"), fourth[0]);
}

TEST_F(SaveFilesTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    overwrite("Save_Attic.dat", "{half");
    failAt(FileStep::MoveAside);
    EXPECT_EQ(load(), shipped);
    EXPECT_FALSE(save(newer));
    EXPECT_EQ(textOf("Save_Attic.dat"), "{half");
    log.takeErrors();

    dataFolder().setStepHook({});
    EXPECT_TRUE(save(newer));
    EXPECT_EQ(textOf("Save_Attic.dat.damaged"), "{half");
    EXPECT_FALSE(dataFolder().exists("Save_Attic.dat.damaged2"));
    EXPECT_EQ(load(), newer);
}

TEST_F(SaveFilesTest, WithTheDiskFullTheOldSaveSurvives) {
    ASSERT_TRUE(save(older));
    const std::vector<std::string> before = dataFolder().list();
    for (const FileStep step : {FileStep::Write, FileStep::Flush, FileStep::Rename}) {
        for (const char* name : {"Attic", "Transporter", "Patients", "journal"}) {
            failAt(step, name);
            EXPECT_FALSE(save(newer));
            EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("No space left")));
            EXPECT_EQ(dataFolder().list(), before);
            EXPECT_EQ(load(), older);
        }
    }
}

TEST_F(SaveFilesTest, ASaveThatCouldNotBeRenamedIntoPlaceStillLoadsWhole) {
    ASSERT_TRUE(save(older));
    dataFolder().setStepHook([](FileStep step, const std::string& name) {
        if (step == FileStep::Rename && name == "Save_Transporter.dat") {
            throw std::system_error(std::make_error_code(std::errc::read_only_file_system));
        }
    });
    EXPECT_FALSE(save(newer));
    EXPECT_EQ(load(), newer);
    EXPECT_THAT(log.takeErrors(), Each(HasSubstr("Read-only")));
}

TEST_F(SaveFilesTest, AKillAtAnyStepLeavesTheOldWorldOrTheNew) {
    ASSERT_TRUE(save(older));
    std::vector<World> loaded = killAtEachStep(newer);
    EXPECT_GT(loaded.size(), 20U);
    loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
    EXPECT_THAT(loaded, ElementsAre(older, newer));
}

TEST_F(SaveFilesTest, AStaleSaveIsNotUsedAndAllOfItIsMovedAsideByTheNextSave) {
    ASSERT_TRUE(save(older));
    overwrite("Save_Cellar.dat", "cellar");
    overwrite("Save_CharacterEditorV2.dat", "[null]");
    version = "4";
    restart();
    EXPECT_EQ(load(), shipped);
    EXPECT_EQ(currentAssetsSaveFileVersion(), 3);

    ASSERT_TRUE(save(newer));
    EXPECT_EQ(currentAssetsSaveFileVersion(), 4);
    EXPECT_EQ(load(), newer);
    EXPECT_FALSE(dataFolder().exists("Save_Cellar.dat"));
    EXPECT_EQ(textOf("Save_Cellar.dat.damaged"), "cellar");
    EXPECT_EQ(textOf("Save_Patients.dat.damaged"), older[4]);
    EXPECT_EQ(textOf("Save_CharacterEditorV2.dat"), "[null]");

    overwrite("Save.stamps", R"({"SaveAssetFileVersion":4,"SaveCodeFileVersion":2})");
    EXPECT_EQ(load(), shipped);
    // A save of a version that kept its stamps in the preferences alone.
    dataFolder().remove("Save.stamps");
    EXPECT_EQ(load(), newer);
    setCurrentCodeSaveFileVersion(2);
    EXPECT_EQ(load(), shipped);
}

// The main thread has no time to wait for the disk in the middle of play: the stamps that tell whether the files are
// stale are read by the save's writer.
TEST_F(SaveFilesTest, ASaveAfterAStaleStartReadsNoFileOnTheMainThread) {
    ASSERT_TRUE(save(older));
    overwrite("Save_Cellar.dat", "cellar");
    version = "4";
    restart();
    EXPECT_EQ(load(), shipped);

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> readOnTheMainThread;
    dataFolder().setStepHook([&](FileStep step, const std::string& name) {
        if (step == FileStep::Read && std::this_thread::get_id() == mainThread) {
            readOnTheMainThread.push_back(name);
        }
    });
    ASSERT_TRUE(save(newer));
    dataFolder().setStepHook({});
    EXPECT_THAT(readOnTheMainThread, ElementsAre());
    EXPECT_EQ(textOf("Save_Cellar.dat.damaged"), "cellar");
    EXPECT_EQ(load(), newer);

    // Once the files are current, nothing more is kept aside.
    overwrite("Save_Cellar.dat", "cellar 2");
    ASSERT_TRUE(save(older));
    EXPECT_EQ(textOf("Save_Cellar.dat"), "cellar 2");
}

// The stamps are the last thing of a save to be stored, and a kill just before must not cost the new files.
TEST_F(SaveFilesTest, AfterAStaleStartTheNextSaveCountsAsCurrentWhateverStepIsKilled) {
    ASSERT_TRUE(save(older));
    version = "4";
    restart();
    EXPECT_EQ(load(), shipped);

    killAtEachStep(newer, [&](const World& world) {
        const bool newerCounts = SaveStore(dataFolder()).read("Save_Attic.dat") == Some(newer[0]);
        EXPECT_EQ(world, newerCounts ? newer : shipped);
    });
}

TEST_F(SaveFilesTest, AfterAResetTheNextSaveExistsAsSoonAsItCountsWhateverStepIsKilled) {
    ASSERT_TRUE(save(older));
    Delete(std::vector<std::string>{"Attic"}, {}, nullptr);
    killAtEachStep(newer, [&](const World& world) { EXPECT_EQ(GameSaveExists(), world == newer); });
}

TEST_F(SaveFilesTest, FilesPassedOverForTheDefaultsAreKeptWhateverStepOfTheNextSaveIsKilled) {
    ASSERT_TRUE(save(older));
    const auto timers = makeOwned<TimerController>(nullptr);
    const auto loaded = finish(LoadSaveFileAndSpawnDynamics(attic(), timers, nullptr, nullptr, nullptr, true));
    EXPECT_EQ(textsOf(loaded.saveFiles), shipped);

    killAtEachStep(newer, [&](const World& world) {
        if (world != older) {
            EXPECT_EQ(world, newer);
            EXPECT_EQ(textOf("Save_Attic.dat.damaged"), older[0]);
            EXPECT_EQ(textOf("Save_CharacterSelection.dat.damaged"), older[1]);
        }
    });
}

// What the child has carried out of the drawer or to another location stays there when the file that it came from
// falls back to its default.
TEST_F(SaveFilesTest, ADefaultMakesNothingThatAnotherFileHolds) {
    const SpawnableObjectId doll("doll%a"), ball("ball%b"), kite("kite%c"), yoyo("yoyo%d"), top("top%d");
    const NestedObjectId tail{{"Tail"}, {"b"}}, string{{"String"}, {"c"}}, loop{{"Loop"}, {"d"}};
    const SceneObjectId shelf{"Shelf"}, lamp{"Lamp"};
    shipped[0] = recordsFile({shelf, lamp});
    shipped[1] = recordsFile({doll, ball, tail, kite, string, yoyo, top, loop});
    restart();
    World played = shipped;
    played[0] = recordsFile({doll, lamp});
    played[1] = recordsFile({kite, string, shelf});
    ASSERT_TRUE(save(played));
    // Another location has the same names for its own scene objects.
    overwrite("Save_Cellar.dat", recordsFile({ball, yoyo, lamp}));

    overwrite("Save_CharacterSelection.dat", "{damaged");
    World expected = played;
    // Of two copies with one instance id, the nested record may be either's, and it stays.
    expected[1] = recordsFile({kite, string, top, loop});
    EXPECT_EQ(load(), expected);
    log.takeErrors();

    ASSERT_TRUE(save(played));
    overwrite("Save_Attic.dat", "{damaged");
    expected = played;
    expected[0] = recordsFile({lamp});
    EXPECT_EQ(load(), expected);
    log.takeErrors();

    // A location that is built from its defaults after its own save failed leaves the other locations theirs.
    const auto timers = makeOwned<TimerController>(nullptr);
    const auto bundles = makeOwned<IBundleCache>();
    const auto loaded = finish(LoadSaveFileAndSpawnDynamics(attic(), timers, nullptr, bundles, nullptr, true));
    EXPECT_EQ(loaded.saveFiles.characterSelection.WriteToJsonString(false),
              recordsFile({doll, kite, string, top, loop}));
    log.takeErrors();
}

// Another location's file that will give way to its default as it opens holds nothing, though its first records can be
// read: a record there that says not whose it is costs that file as a whole, and a default here that left out what the
// records before it named would make the ball in neither location.
TEST_F(SaveFilesTest, AnotherFileThatGivesWayToItsDefaultHoldsNothingOfWhatItsFirstRecordsName) {
    const SpawnableObjectId doll("doll%a"), ball("ball%b");
    const NestedObjectId tail{{"Tail"}, {"b"}};
    shipped[1] = recordsFile({doll, ball, tail});
    restart();
    ASSERT_TRUE(save(shipped));
    std::string cellar = recordsFile({ball});
    cellar.insert(cellar.size() - 2, R"(,{"t":100,"loc":5})");
    overwrite("Save_Cellar.dat", cellar);
    overwrite("Save_CharacterSelection.dat", "{damaged");
    EXPECT_EQ(load()[1], recordsFile({doll, ball, tail}));
    log.takeErrors();
}

// A floor whose damaged record is left out opens as shipped, with what it held as shipped, but what the player has
// carried to another location since stays there: the ball lay in the cellar and on the attic's shelf at once.
TEST_F(SaveFilesTest, AFloorWhoseRecordIsLeftOutBringsBackNothingThatAnotherFileHolds) {
    const SpawnableObjectId ball("ball%b"), kite("kite%c");
    const SceneObjectId lamp{"Lamp"};
    // A shipped record of a scene object with one property, `before` the list of the ids that it holds.
    const auto holding = [](const std::string& id, const std::string& before, const std::vector<IObjectId>& ids) {
        return R"({"t":1,"loc":{"t":0,"id":")" + id + R"("},"pos":{"x":0,"y":0},"prs":[{)" + before +
               Json(toJson(ids).write()).write() + (before.find('{') != std::string::npos ? "}}]}" : "}]}");
    };
    const std::string floor = holding("Floor", R"("t":32,"sh":{"snp":)", {SceneObjectId{"Shelf"}});
    const std::string shelf = holding("Shelf", R"("t":3,"snp":)", {ball, kite});
    std::string shippedAttic = recordsFile({ball, kite, lamp});
    shippedAttic.insert(shippedAttic.size() - 2, "," + floor + "," + shelf);
    shipped[0] = shippedAttic;
    restart();
    World played = shipped;
    played[0] = recordsFile({lamp});
    ASSERT_TRUE(save(played));
    std::string damaged = played[0];
    damaged.insert(damaged.size() - 2, R"(,{"t":1,"loc":{"t":0,"id":"Floor"},"pos":{"x":"no","y":0},"prs":[]})");
    overwrite("Save_Attic.dat", damaged);
    overwrite("Save_Cellar.dat", recordsFile({ball}));

    const std::string attic = load()[0];
    EXPECT_THAT(attic, HasSubstr(R"("id":"Floor")"));
    EXPECT_THAT(attic, HasSubstr(R"({"t":100,"loc":{"t":1,"id":"kite%c"}})"));
    EXPECT_THAT(attic, Not(HasSubstr(R"("id":"ball%b")")));
    EXPECT_EQ(log.take("the record of `"), 1);
    log.takeErrors();
}

TEST_F(SaveFilesTest, EverythingWaitsForTheWriteThatIsUnderWay) {
    dataFolder().setStepHook(
        [](FileStep, const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    const Task<bool> first = startSaving(older);
    startSaving(newer).forget();
    EXPECT_TRUE(first.result());
    EXPECT_EQ(load(), newer);

    startSaving(older).forget();
    Delete(std::vector<std::string>{"Attic"}, {}, nullptr);
    step(3);
    EXPECT_FALSE(GameSaveExists());
    EXPECT_EQ(load(), shipped);

    startSaving(older).forget();
    restart();
    EXPECT_TRUE(GameSaveExists());
    EXPECT_EQ(load(), older);
}

TEST_F(SaveFilesTest, AResetDeletesEveryFileButLeavesTheStamps) {
    ASSERT_TRUE(save(older));
    SaveCharacterEditorSaveFile({});
    overwrite("Save_Attic.dat.next", newer[0]);
    assets().addFile("hint.asset.json", R"({"TutorialId": {"prefValName": "hint"}})");
    const Handle<TutorialId> tutorial = assets().load<TutorialId>("hint");
    tutorial->CompleteTutorialOnce();
    const auto timers = makeOwned<TimerController>(nullptr);
    ASSERT_EQ(timers->GetAllTimers().size(), 1U);

    Delete(std::vector<std::string>{"Attic", "Cellar"}, std::span(&tutorial, 1), timers);
    EXPECT_THAT(dataFolder().list(), ElementsAre("preferences.json"));
    EXPECT_EQ(log.take("GamePlaySaving: save file Save_Cellar not found."), 1);
    EXPECT_FALSE(GameSaveExists() || tutorial->wasCompletedOnce());
    EXPECT_TRUE(timers->GetAllTimers().empty());
    EXPECT_EQ(currentAssetsSaveFileVersion(), 3);
}

// With some of the files gone and others not, a doll carried out of the drawer would be in neither the drawer that
// still has its old file nor the location that comes from its default. So a kill at any step of a reset leaves the
// whole of the old world, or the shipped one with its tutorials offered again.
TEST_F(SaveFilesTest, AKillAtAnyStepOfAResetLeavesTheOldWorldOrTheShippedOne) {
    ASSERT_TRUE(save(older));
    overwrite("Save_Cellar.dat", recordsFile("cellar"));
    const std::vector<Option<Json>> slots{Some(Json::object({{"a", 1}}))};
    SaveCharacterEditorSaveFile(slots);
    const auto hint = [] {
        assets().addFile("hint.asset.json", R"({"TutorialId": {"prefValName": "hint"}})");
        return assets().load<TutorialId>("hint");
    };
    const Handle<TutorialId> tutorial = hint();
    tutorial->CompleteTutorialOnce();
    preferences().flush();

    const fs::path data = app().dataFolder();
    std::vector<fs::path> remains;
    dataFolder().setStepHook([&](FileStep, const std::string&) {
        remains.push_back(scratchFolder() / std::to_string(remains.size()));
        fs::copy(data, remains.back());
    });
    Delete(std::vector<std::string>{"Attic", "Cellar"}, std::span(&tutorial, 1), nullptr);
    dataFolder().setStepHook({});
    remains.push_back(scratchFolder() / "after");
    fs::copy(data, remains.back());
    ASSERT_GT(remains.size(), 10U);

    // Whether each start found the old world: once the new one counts, it stays.
    std::vector<bool> foundOld;
    for (const fs::path& folder : remains) {
        stop();
        fs::remove_all(data);
        fs::rename(folder, data);
        start();
        const bool saveExists = GameSaveExists();
        const World world = load();
        const Option<std::string> cellar = SaveStore(dataFolder()).read("Save_Cellar.dat");
        const auto editor = LoadCharacterEditorSaveFile();
        foundOld.push_back(world == older);
        if (foundOld.back()) {
            EXPECT_EQ(cellar, Some(recordsFile("cellar")));
            EXPECT_EQ(editor, slots);
            EXPECT_TRUE(saveExists);
        } else {
            EXPECT_EQ(world, shipped);
            EXPECT_EQ(cellar, None);
            EXPECT_TRUE(editor.empty());
            EXPECT_FALSE(hint()->wasCompletedOnce());
            EXPECT_THAT(dataFolder().list(), ElementsAre("preferences.json"));
        }
    }
    EXPECT_TRUE(log.takeErrors().empty());
    foundOld.erase(std::unique(foundOld.begin(), foundOld.end()), foundOld.end());
    EXPECT_THAT(foundOld, ElementsAre(true, false));
}

TEST_F(SaveFilesTest, TheCharacterEditorKeepsItsEmptySlotsAndADamagedFile) {
    EXPECT_TRUE(LoadCharacterEditorSaveFile().empty());
    const std::vector<Option<Json>> slots{Some(Json::object({{"a", 1}})), None, Some(Json::object())};
    SaveCharacterEditorSaveFile(slots);
    EXPECT_EQ(textOf("Save_CharacterEditorV2.dat"), R"([{"a":1},null,{}])");
    EXPECT_EQ(LoadCharacterEditorSaveFile(), slots);

    EXPECT_TRUE(LoadCharacterEditorSaveFile([](const Json& entry) { entry.at("a"); }).empty());
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("loading empty. Save_CharacterEditorV2.dat cannot be read")));
    SaveCharacterEditorSaveFile({});
    EXPECT_EQ(textOf("Save_CharacterEditorV2.dat.damaged"), R"([{"a":1},null,{}])");
}

// The editor's file goes through the journal too: a kill at any step of its write, or right after it, leaves the old
// slots or the new ones, and the location's files as they were.
TEST_F(SaveFilesTest, AKillAtAnyStepOfTheCharacterEditorsWriteLeavesItsOldSlotsOrItsNew) {
    ASSERT_TRUE(save(older));
    const std::vector<Option<Json>> oldSlots{Some(Json::object({{"a", 1}})), None};
    const std::vector<Option<Json>> newSlots{None, Some(Json::object({{"b", 2}})), None};
    SaveCharacterEditorSaveFile(oldSlots);

    const fs::path data = app().dataFolder();
    const std::string name = GetPath(FILE_NAME_CHARACTER_EDITOR);
    std::vector<fs::path> remains;
    // Before each step: the step, and whether the new slots count already.
    std::vector<std::tuple<FileStep, std::string, bool>> steps;
    bool isLooking = false;
    dataFolder().setStepHook([&](FileStep step, const std::string& file) {
        if (isLooking) {
            return;
        }
        isLooking = true;
        const bool isNew = SaveStore(dataFolder()).read(name) == Some(std::string(R"([null,{"b":2},null])"));
        isLooking = false;
        steps.emplace_back(step, file, isNew);
        remains.push_back(scratchFolder() / std::to_string(remains.size()));
        fs::copy(data, remains.back());
    });
    SaveCharacterEditorSaveFile(newSlots);
    dataFolder().setStepHook({});
    remains.push_back(scratchFolder() / "after");
    fs::copy(data, remains.back());
    // The new slots count from the moment the journal goes in, as a location's files do, and not before.
    const auto firstNew = std::ranges::find_if(steps, [](const auto& step) { return std::get<2>(step); });
    ASSERT_NE(firstNew, steps.begin());
    ASSERT_NE(firstNew, steps.end());
    EXPECT_EQ(std::get<0>(*std::prev(firstNew)), FileStep::Rename);
    EXPECT_EQ(std::get<1>(*std::prev(firstNew)), "Save.journal");

    std::vector<std::vector<Option<Json>>> loaded;
    for (const fs::path& folder : remains) {
        stop();
        fs::remove_all(data);
        fs::rename(folder, data);
        start();
        loaded.push_back(LoadCharacterEditorSaveFile());
        EXPECT_EQ(load(), older);
        EXPECT_THAT(dataFolder().list(), Each(Not(HasSubstr(".next"))));
    }
    EXPECT_TRUE(log.takeErrors().empty());
    loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
    EXPECT_THAT(loaded, ElementsAre(oldSlots, newSlots));
}

TEST_F(SaveFilesTest, FromALocationTheEditorsFileGoesInWithTheLocationsFiles) {
    ASSERT_TRUE(save(older));
    const std::vector<Option<Json>> oldSlots{Some(Json::object({{"a", 1}}))};
    const std::vector<Option<Json>> newSlots{None, Some(Json::object({{"b", 2}}))};
    SaveCharacterEditorSaveFile(oldSlots);
    SaveCharacterEditorSaveFileWithNextSave(newSlots);
    EXPECT_EQ(LoadCharacterEditorSaveFile(), oldSlots);
    const std::vector<World> loaded = killAtEachStep(newer, [&](const World& world) {
        EXPECT_EQ(LoadCharacterEditorSaveFile(), world == newer ? newSlots : oldSlots);
    });
    EXPECT_THAT(loaded, Contains(newer));
    // It went with that save alone.
    ASSERT_TRUE(save(older));
    EXPECT_EQ(LoadCharacterEditorSaveFile(), loaded.back() == newer ? newSlots : oldSlots);
}

SaveDataPtr recordOf(const IObjectId& id) {
    return std::make_shared<EmptySceneObjectSaveData>(id.ToObjectLocation());
}

TEST_F(SaveFilesTest, EveryReaderKeepsTheOrderOfTheRecords) {
    SaveFile file;
    for (int i = 0; i < 250; ++i) {
        file.saveDatas.push_back(recordOf(SceneObjectId{std::to_string(i)}));
    }
    const std::string text = file.WriteToJsonString(false);
    EXPECT_EQ(finish(SaveFile::ReadFromJsonAsync(file.WriteToJsonString(true), "")).WriteToJsonString(false), text);
    EXPECT_TRUE(finish(SaveFile::ReadFromJsonAsync(R"({"other": []})", "")).saveDatas.empty());

    const Future<SaveFile> sliced = SaveFile::ReadFromJsonUsingRoutineToReduceStackCount(text);
    step(3);
    EXPECT_FALSE(sliced.isCompleted());
    step();
    EXPECT_EQ(sliced.value()->WriteToJsonString(false), text);
}

TEST_F(SaveFilesTest, OfTwoRecordsOfOneObjectTheFirstIsUsed) {
    const SpawnableObjectId cup("cup%1");
    SaveFiles files;
    files.mainSave.saveDatas = {recordOf(SceneObjectId{"Table"}), recordOf(cup), recordOf(SceneObjectId{"Table"})};
    files.transporter.saveDatas = {recordOf(cup), recordOf(SpawnableObjectId("cup%2"))};

    const PartitionedSaveFiles partition(files);
    EXPECT_EQ(log.take("more than one record"), 2);
    EXPECT_EQ(partition.spawnedCount, 1U);
    EXPECT_EQ(partition.statics.at({"Table"}), files.mainSave.saveDatas[0]);
    EXPECT_THAT(partition.allDynamicsGrouped.at({"cup"}),
                ElementsAre(files.mainSave.saveDatas[1], files.transporter.saveDatas[1]));
}

// A slot's character brought back to the drawer while she stood in another location is in both files there; setting
// the location up moves her to the drawer.
TEST_F(SaveFilesTest, ASlotCharacterInTheLocationAndTheDrawerIsNoErrorAndTheLocationsRecordIsUsed) {
    const SpawnableObjectId slot({"characters/baby"}, {"character-editor-0"});
    const SpawnableObjectId other({"characters/baby"}, {"character-editor-x"});
    SaveFiles files;
    files.mainSave.saveDatas = {recordOf(slot), recordOf(other)};
    files.characterSelection.saveDatas = {recordOf(other), recordOf(slot)};

    const PartitionedSaveFiles partition(files);
    EXPECT_THAT(log.takeErrors(),
                ElementsAre(AllOf(HasSubstr("more than one record"), HasSubstr("character-editor-x"))));
    EXPECT_THAT(partition.allDynamicsGrouped.at({"characters/baby"}),
                ElementsAre(files.mainSave.saveDatas[0], files.mainSave.saveDatas[1]));

    // Twice in the location's file, or first in the drawer's, or in the transporter's, it is still an error here; of a
    // location's file and the transporter's, the load has left out the location's copy before.
    for (const auto& [own, drawer, transporter] :
         {std::tuple{2, 0, 0}, std::tuple{0, 2, 0}, std::tuple{0, 1, 1}, std::tuple{1, 0, 1}}) {
        SaveFiles twice;
        twice.mainSave.saveDatas.assign(own, recordOf(slot));
        twice.characterSelection.saveDatas.assign(drawer, recordOf(slot));
        twice.transporter.saveDatas.assign(transporter, recordOf(slot));
        const PartitionedSaveFiles kept(twice);
        EXPECT_EQ(log.take("more than one record"), 1) << own << drawer << transporter;
    }
}

// A slot's character taken back into the drawer while she stood here, and laid in the wagon elsewhere, rides in it when
// this location opens again: its old copy of her is left out, with what is nested in it, and every place here lets go
// of her. What else the location's file and the transporter's both hold is left to the load's check of duplicates.
TEST_F(SaveFilesTest, ASlotCharacterInTheWagonLeavesOutTheLocationsOldCopyOfHer) {
    const std::string copy =
        R"({"t":1,"loc":{"t":1,"id":"characters/child%character-editor-0"},"pos":{"x":1.0,"y":2.0,"z":0.0},"prs":[]})";
    World played = worldNamed("played");
    played[0] =
        R"({"saveDatas":[)" + copy +
        R"(,{"t":100,"loc":{"t":2,"nid":"Hat","sp":"character-editor-0"}},)"
        R"({"t":100,"loc":{"t":1,"id":"characters/child%character-editor-1"}},)"
        R"({"t":1,"loc":{"t":0,"id":"Floor"},"pos":{"x":0.0,"y":0.0,"z":0.0},"prs":[{"t":12,"srf":"[{\"t\":0,)"
        R"(\"v\":\"characters/child%character-editor-0\"},{\"t\":0,\"v\":\"kite%k\"}]"}]},)"
        R"({"t":12,"loc":{"t":0,"id":"Chair"},"snp":"[{\"t\":0,\"v\":\"characters/child%character-editor-0\"}]"},)"
        R"({"t":100,"loc":{"t":1,"id":"kite%k"}}]})";
    played[2] = R"({"saveDatas":[)" + copy + R"(,{"t":100,"loc":{"t":1,"id":"kite%k"}}]})";
    ASSERT_TRUE(save(played));

    const World loaded = load();
    EXPECT_EQ(log.take("the location's old copies of them are left out"), 1);
    const std::string expected =
        R"({"saveDatas":[{"t":100,"loc":{"t":1,"id":"characters/child%character-editor-1"}},)"
        R"({"t":1,"loc":{"t":0,"id":"Floor"},"pos":{"x":0.0,"y":0.0,"z":0.0},"prs":[{"t":12,"srf":"[{\"t\":0,)"
        R"(\"v\":\"kite%k\"}]"}]},{"t":12,"loc":{"t":0,"id":"Chair"},"snp":"[]"},{"t":100,"loc":{"t":1,"id":"kite%k"}}]})";
    EXPECT_EQ(loaded[0], expected);
    EXPECT_EQ(loaded[2], played[2]);

    // Standing here, and not in the wagon, she keeps her record.
    played[2] = recordsFile({SpawnableObjectId("kite%k")});
    ASSERT_TRUE(save(played));
    EXPECT_EQ(load()[0], played[0]);
}

// A visitor brought again elsewhere, while this location's file still had her, and laid in the drawer there, with her
// bag in the wagon: the patients file has them there, and the drawer's and the transporter's records of them are the
// newer ones. This location's old copies are left out, with what is nested in them, and no place here lists them. One
// that the patients file has here keeps her record, and what else two files both hold is left to the check of
// duplicates.
TEST_F(SaveFilesTest, AVisitorOrHerThingInTheDrawerOrTheWagonLeavesOutTheLocationsOldCopy) {
    World played = worldNamed("played");
    played[0] = R"({"saveDatas":[{"t":100,"loc":{"t":1,"id":"doll%v"}},{"t":100,"loc":{"t":2,"nid":"Hat","sp":"v"}},)"
                R"({"t":100,"loc":{"t":1,"id":"bag%v"}},{"t":100,"loc":{"t":1,"id":"doll%w"}},)"
                R"({"t":1,"loc":{"t":0,"id":"Floor"},"pos":{"x":0.0,"y":0.0,"z":0.0},"prs":[{"t":12,"srf":"[{\"t\":0,)"
                R"(\"v\":\"doll%v\"},{\"t\":0,\"v\":\"bag%v\"},{\"t\":0,\"v\":\"doll%w\"}]"}]}]})";
    played[1] = recordsFile({SpawnableObjectId("doll%v")});
    played[2] = recordsFile({SpawnableObjectId("bag%v"), SpawnableObjectId("doll%w")});
    played[4] =
        R"({"doll%v":{"initialScene":"Attic","data":null,"currentScene":"CharacterMenu","spawnedInTimestamp":1,)"
        R"("order":0,"relatedObjects":{"bag%v":{"currentScene":"Transporter"}}},)"
        R"("doll%w":{"initialScene":"Attic","data":null,"currentScene":"Attic","spawnedInTimestamp":1,)"
        R"("order":1}})";
    ASSERT_TRUE(save(played));

    const World loaded = load();
    EXPECT_EQ(log.take("the location's old copies of them are left out"), 1);
    EXPECT_EQ(loaded[0], R"({"saveDatas":[{"t":100,"loc":{"t":1,"id":"doll%w"}},{"t":1,"loc":{"t":0,"id":"Floor"},)"
                         R"("pos":{"x":0.0,"y":0.0,"z":0.0},"prs":[{"t":12,"srf":"[{\"t\":0,\"v\":\"doll%w\"}]"}]}]})");
    EXPECT_EQ(loaded[1], played[1]);
    EXPECT_EQ(loaded[2], played[2]);

    // With the patients file saying she is here, or nowhere, her copy here stays.
    played[4] = R"({"doll%v":{"initialScene":"Attic","data":null,"currentScene":"Attic","spawnedInTimestamp":1,)"
                R"("order":0},"doll%w":{"initialScene":"Attic","data":null,"spawnedInTimestamp":0,"order":1}})";
    ASSERT_TRUE(save(played));
    EXPECT_EQ(load()[0], played[0]);
}

TEST_F(SaveFilesTest, NewIdsKeepTheTemplateAndTakeNestedObjectsAlong) {
    const std::vector records{recordOf(NestedObjectId{{"Lid"}, {"1"}}), recordOf(SpawnableObjectId("cup%1")),
                              recordOf(SceneObjectId{"Table"}), recordOf(NestedObjectId{{"Lid"}, {"orphan"}})};
    const std::vector<SaveDataPtr> copies = Spawning::GenerateNewIds(records);
    const auto idAt = [&](std::size_t i) { return copies.at(i)->GetLocation().GetObjectId(); };

    const SpawnableObjectId cup = *idAt(1).AsSpawnableObjectId();
    EXPECT_EQ(cup.templateAddress.v, "cup");
    EXPECT_NE(cup.instanceId.v, "1");
    EXPECT_EQ(idAt(0), IObjectId(NestedObjectId{{"Lid"}, cup.instanceId}));
    EXPECT_EQ(idAt(2), IObjectId(SceneObjectId{"Table"}));
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("not supported in GenerateNewIds"), HasSubstr("orphan")));
}

TEST_F(SaveFilesTest, NewIdsLeaveAReferenceToNothingAsItWas) {
    const std::vector records{recordOf(IObjectId())};
    const std::vector<SaveDataPtr> copies = Spawning::GenerateNewIds(records);
    EXPECT_EQ(copies.at(0)->GetLocation().GetObjectId(), IObjectId());
}

TEST_F(SaveFilesTest, APatientIsPlacedRelativeToTheLocationAndWrittenBackWithoutWhatItLacks) {
    using Kind = Patients::Whereabouts::Kind;
    const auto resolve = [](const std::string& scene) {
        const Json entry = Json::parse(format(R"({{"initialScene": null, "currentScene": {0}, "spawnedInTimestamp": 7,
            "order": 2, "maybeLuggage": [], "relatedObjects": {{"bag%1": {{"currentScene": {0}}}}}}})",
                                              scene));
        return Patients::SaveEntry::fromJson(entry).Resolve(SpawnableObjectId("doll%1"), nullptr, {"Attic"});
    };
    for (const auto& [scene, kind] : {std::pair("null", Kind::NotSpawnedIn),
                                      {R"("")", Kind::NotSpawnedIn},
                                      {R"("Attic")", Kind::InThisScene},
                                      {R"("Cellar")", Kind::InOtherScene},
                                      {R"("CharacterMenu")", Kind::InCharacterSelection},
                                      {R"("Transporter")", Kind::InTransporter}}) {
        const auto character = resolve(scene);
        EXPECT_EQ(character.where.kind, kind) << scene;
        EXPECT_EQ(character.relatedObjects.at(SpawnableObjectId("bag%1")).where, character.where);
    }
    EXPECT_EQ(Patients::SaveEntry::of(resolve("null"), None, [](const auto&) { return Option<std::string>(); })
                  .toJson()
                  .write(),
              R"({"initialScene":null,"data":null,"spawnedInTimestamp":0,"order":2,"relatedObjects":{"bag%1":{}}})");

    std::vector<std::string> problems;
    const auto note = [&](const std::string& message, ErrorCategory) { problems.push_back(message); };
    EXPECT_TRUE(filesOf(older).patients.All(*makeOwned<IBundleCache>(), note, {"Attic"}).empty());
    EXPECT_THAT(problems, ElementsAre(HasSubstr("`doll`")));
}

} // namespace
} // namespace dv::game
