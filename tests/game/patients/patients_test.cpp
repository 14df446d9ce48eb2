// The visitors of the patients file against what a location holds, the next visitor of a location, the file that a
// save writes, and a location opened after that file was lost.

#include "engine/storage/data_folder.h"
#include "game/characters/character_save_data.h"
#include "game/drawer/character_selection.h"
#include "game/hud/ui_manager.h"
#include "game/patients/character_handling.h"
#include "game/patients/patients_init.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_loader.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/character_test.h"
#include "support/game/near.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Entry = Patients::ICharacterEntryResult;

constexpr auto VISITOR = "test/doll%visitor";
constexpr auto OTHER = "test/doll%other";
constexpr auto BAG = "test/trinket%bag";

class PatientsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        for (const char* file : {"CharacterSelection", "Transporter"}) {
            addFile(format("resources/DefaultSaveFiles/{}.json", file), R"({"saveDatas": []})");
        }
        open();
        SpineCharacter& model = spawnDoll(-5);
        record = SerializedInteractableConverter::WriteJson(model.CreateSaveData());
        destroy(model.init());
    }

    void destroy(InteractableObjectBaseInit& init) {
        Spawning::UnsnapEverythingAndDestroy(init, commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        step(2);
    }

    /// An entry of the file; an empty `currentScene` leaves it out.
    Json entry(const std::string& currentScene, int order = 0, std::int64_t timestamp = 0, bool withBag = false,
               const std::string& bagScene = "") const {
        Json json = Json::object({{"initialScene", SCENE_ADDRESS}});
        if (!currentScene.empty()) {
            json["currentScene"] = currentScene;
        }
        json["data"] = record;
        json["spawnedInTimestamp"] = timestamp;
        json["order"] = order;
        json["relatedObjects"] = Json::object();
        if (withBag) {
            json["maybeLuggage"] =
                Json::parse(format(R"([{{"t": 1, "loc": {{"t": 1, "id": "{}"}}, "pos": {{"x": 0, "y": 0}},
                "prs": []}}])",
                                   BAG));
            if (!bagScene.empty()) {
                json["relatedObjects"][BAG] = Json::object({{"currentScene", bagScene}});
            }
        }
        return json;
    }

    static Patients::SaveFile fileOf(std::vector<std::pair<std::string, Json>> entries) {
        Json::Members members;
        for (auto& [id, json] : entries) {
            members.push_back({id, std::move(json)});
        }
        return Patients::SaveFile::fromJson(Json::object(std::move(members)));
    }

    /// A runtime as a location makes it, matched with the location at once.
    PatientsInit& patients(const Patients::SaveFile& file) {
        _patients =
            makeOwned<PatientsInit>(PatientsInit::InitArgs{.characterSelectionChanged = Subject2<Unit>(),
                                                           .mainTracker = commonArgs().initParameters->mainGameTracker,
                                                           .initialSaveFile = file},
                                    commonArgs());
        _patients->ApplyToLocation();
        settle();
        return *_patients;
    }

    Handle<InteractableObjectBaseInit> byId(const std::string& id) const {
        return resolver().TryGetObjectById(SpawnableObjectId(id));
    }

    std::size_t countOf(const std::string& id) const {
        std::size_t count = 0;
        for (const auto& [init, holder] : resolver().initToHolder()) {
            count += init && init->objectId() == IObjectId(SpawnableObjectId(id)) ? 1 : 0;
        }
        return count;
    }

    Entry state(const std::string& id) const {
        return *_patients->savedCharsRx().value().patients.find(SpawnableObjectId(id));
    }

    Json saved(const std::string& id) const {
        return _patients->PrepareSaveFile({SCENE_ADDRESS}).values.find(SpawnableObjectId(id))->toJson();
    }

    Handle<InteractableObjectBaseInit> bringNext(Vector2 at = {2, GROUND_Y}) {
        const auto action = _patients->availablePatientsState().value().actionToSpawnNextCharacter;
        EXPECT_TRUE(action);
        const Handle<InteractableObjectBaseInit> brought = action ? (*action)(Vector3(at, 0), {}) : nullptr;
        settle();
        return brought;
    }

    Json record;
    Owned<PatientsInit> _patients;
};

TEST_F(PatientsTest, ABuiltLocationPutsRightWhatStandsWhereTheFileSaysItMustNot) {
    struct Case {
        std::string currentScene;
        bool present;
        Entry::Kind kind;
        bool staysHere;
    };
    for (const Case& c : std::vector<Case>{{SCENE_ADDRESS, true, Entry::Kind::InObjectResolver, true},
                                           {SCENE_ADDRESS, false, Entry::Kind::NotSpawned, false},
                                           {"Cellar", true, Entry::Kind::InOtherScene, false},
                                           {"", true, Entry::Kind::NotSpawned, false},
                                           {"Transporter", false, Entry::Kind::NotSpawned, false}}) {
        SCOPED_TRACE(c.currentScene + (c.present ? " present" : " absent"));
        if (c.present) {
            // A doll with the visitor's id, as one brought earlier would have it.
            Spawning::Spawn({1, GROUND_Y, 0}, TemplateAddress{"test/doll"}, commonArgs(),
                            {.locationOverride = SpawnableLocation{SpawnableObjectId(VISITOR)}});
        }
        settle();
        patients(fileOf({{VISITOR, entry(c.currentScene)}}));
        EXPECT_EQ(state(VISITOR).kind, c.kind);
        EXPECT_EQ(static_cast<bool>(byId(VISITOR)), c.staysHere);
        for (const auto& doll : objects("doll")) {
            destroy(*doll);
        }
    }
}

TEST_F(PatientsTest, AVisitorThatTheFileHasInTheDrawerButTheDrawerLacksIsSpawnedIntoIt) {
    patients(fileOf({{VISITOR, entry("CharacterMenu", 0, 42)}}));
    const Handle<InteractableObjectBaseInit> visitor = byId(VISITOR);
    ASSERT_TRUE(visitor);
    EXPECT_TRUE(visitor->isInCharacterSelection());
    EXPECT_EQ(state(VISITOR).kind, Entry::Kind::InObjectResolver);
    EXPECT_EQ(state(VISITOR).spawnedInTimestamp, 42);
    EXPECT_EQ(saved(VISITOR).at("currentScene").asString(), "CharacterMenu");
}

TEST_F(PatientsTest, AVisitorFoundWhereTheFileHasHerKeepsHerOwnLookAndOneMadeAnewForTheDrawerTakesTheFiles) {
    // The file remembers her freckled and small; the doll of the location, as her own record restored her, is not.
    Json look = record;
    look["b"]["test/doll/variables/freckled"] = false;
    look["f"]["height"] = 0.75;
    const auto lookOf = [&] {
        const Json own =
            SerializedInteractableConverter::WriteJson(byId(VISITOR)->GetProperty<SpineCharacter>()->CreateSaveData());
        return std::pair(own.at("b").at("test/doll/variables/freckled").asBool(), own.at("f").at("height").asFloat());
    };
    struct Case {
        std::string currentScene;
        bool present;
        bool inDrawer;
    };
    for (const Case& c : std::vector<Case>{{SCENE_ADDRESS, true, false},
                                           {"CharacterMenu", true, true},
                                           {"CharacterMenu", true, false},
                                           {"Transporter", true, false},
                                           {"Transporter", true, true},
                                           {"CharacterMenu", false, true}}) {
        SCOPED_TRACE(c.currentScene + (c.present ? " present" : " absent") + (c.inDrawer ? " in the drawer" : ""));
        if (c.present) {
            Spawning::Spawn({1, GROUND_Y, 0}, TemplateAddress{"test/doll"}, commonArgs(),
                            {.locationOverride = SpawnableLocation{SpawnableObjectId(VISITOR)}});
            settle();
            if (c.inDrawer) {
                PatientCharacters().MoveToCharSelectionMenu(*byId(VISITOR), commonArgs());
                settle();
            }
        }
        const auto own = c.present ? lookOf() : std::pair(false, 0.75f);
        Json saved = entry(c.currentScene, 3, 42);
        saved["data"] = look;
        patients(fileOf({{VISITOR, saved}}));
        log.takeErrors();
        ASSERT_TRUE(byId(VISITOR));
        EXPECT_EQ(state(VISITOR).kind, Entry::Kind::InObjectResolver);
        EXPECT_EQ(state(VISITOR).spawnedInTimestamp, 42);
        EXPECT_EQ(state(VISITOR).order, 3);
        EXPECT_EQ(byId(VISITOR)->isInCharacterSelection(), c.inDrawer || c.currentScene == "CharacterMenu");
        EXPECT_EQ(lookOf(), own);
        destroy(*byId(VISITOR));
    }
}

TEST_F(PatientsTest, TheNextVisitorIsTheOneNeverBroughtWithTheSmallestOrderAndThenTheOneBroughtLongestAgo) {
    patients(fileOf({{VISITOR, entry("", 2)}, {OTHER, entry("", 1)}}));
    const auto next = [&] {
        return _patients->availablePatientsState().value().nextCharacter.Map(&SpawnableObjectId::v);
    };
    EXPECT_EQ(next(), Some(std::string(OTHER)));
    bringNext();
    EXPECT_EQ(next(), Some(std::string(VISITOR)));
    bringNext({-2, GROUND_Y});
    // Both have come: the one brought first comes again.
    EXPECT_EQ(next(), Some(std::string(OTHER)));
    EXPECT_GT(state(OTHER).spawnedInTimestamp, 0);

    // A location without visitors of its own offers none, and neither does one that has ended.
    Json foreign = entry("");
    foreign["initialScene"] = "Cellar";
    patients(fileOf({{VISITOR, foreign}}));
    EXPECT_FALSE(_patients->availablePatientsState().value().actionToSpawnNextCharacter);
}

TEST_F(PatientsTest, BringingAVisitorAgainReplacesHerAndHerLuggageInsteadOfDoublingThem) {
    patients(fileOf({{VISITOR, entry("", 0, 0, true)}}));
    const auto action = *_patients->availablePatientsState().value().actionToSpawnNextCharacter;
    ASSERT_TRUE(action(Vector3(2, GROUND_Y, 0), {}));
    settle();
    ASSERT_TRUE(byId(BAG));
    EXPECT_EQ(state(VISITOR).relatedObjects.find(SpawnableObjectId(BAG))->kind,
              Patients::ICharacterRelatedObjectResult::Kind::InObjectResolver);

    // The action made before she came still brings her: the object that has her id now goes, whatever it is, and
    // so does the luggage that lies about.
    const Handle<InteractableObjectBaseInit> again = action(Vector3(-2, GROUND_Y, 0), {});
    settle();
    ASSERT_TRUE(again);
    EXPECT_EQ(byId(VISITOR), again);
    EXPECT_EQ(countOf(VISITOR), 1U);
    EXPECT_EQ(countOf(BAG), 1U);
    EXPECT_EQ(objects("trinket").size(), 1U);
}

// Her luggage, left lying on the seat of a chair that was then put into the drawer, is taken from there when she is
// brought again, as a vehicle brings her with it: the chair stays in the drawer at its place, without the luggage.
TEST_F(PatientsTest, LuggageOnTheSeatOfAChairInTheDrawerIsTakenFromItWhenItsVisitorIsBroughtAgain) {
    addTemplate("chair", objectWith("test/toy", R"("SnapperHolder": {"snapParent": "Seat",
                    "snapTypes": [{"DefaultHolderType": "snap/types/Hanging"}]}, "Surface": {})",
                                    R"("children": {"Seat": {"position": [0, 0.7]}, "Cushion": {"layer": 8,
                    "position": [0, 0.5], "BoxCollider": {"size": [1, 0.2]}, "SurfaceForwarder": {"holder": ".."}}})"));
    patients(fileOf({{VISITOR, entry("", 0, 0, true)}}));
    ASSERT_TRUE(bringNext());
    ASSERT_TRUE(byId(BAG));
    InteractableObjectBaseInit& chair = spawn("chair", {-3, GROUND_Y});
    settle();
    drag("trinket", chair.position2D() + Vector2(0, 0.8f));
    const Handle<ISurface> seat = chair.GetProperty<ISurface>();
    ASSERT_EQ(seat->snappedObjects().size(), 1U);
    commonArgs().uiManager->characterSelection().TakeIntoRegularTab(chair);
    settle();
    const Option<ItemPositionRuntime> place = chair.maybeSpecialLocationRx().value();
    ASSERT_TRUE(place && place->AsLocationInTab());
    ASSERT_TRUE(byId(BAG)->isInCharacterSelection());

    const Handle<InteractableObjectBaseInit> again = bringNext({2, GROUND_Y});
    ASSERT_TRUE(again);
    EXPECT_EQ(countOf(BAG), 1U);
    ASSERT_TRUE(byId(BAG));
    EXPECT_FALSE(byId(BAG)->isInCharacterSelection());
    EXPECT_TRUE(seat->snappedObjects().empty());
    EXPECT_EQ(chair.maybeSpecialLocationRx().value(), place);
    EXPECT_THAT(log.takeErrors(), IsEmpty());
}

TEST_F(PatientsTest, WhatAVisitorOffEveryFloorHoldsComesDownWhereSheIsBroughtAgain) {
    // In the drawer, or left where things wait for their place, as on the seat of a vehicle that is away.
    for (const bool inDrawer : {true, false}) {
        SCOPED_TRACE(inDrawer ? "in the drawer" : "waiting for her place");
        if (!inDrawer) {
            constexpr float AWAY = SaveLoader::START_POS_FOR_SPAWNED_OBJECTS;
            Spawning::Spawn({AWAY + 600, AWAY + 10, 0}, TemplateAddress{"test/doll"}, commonArgs(),
                            {.locationOverride = SpawnableLocation{SpawnableObjectId(VISITOR)}, .fall = false});
            settle();
        }
        patients(fileOf({{VISITOR, entry(inDrawer ? "CharacterMenu" : SCENE_ADDRESS, 0, 42)}}));
        const Handle<InteractableObjectBaseInit> visitor = byId(VISITOR);
        ASSERT_TRUE(visitor);
        ASSERT_EQ(visitor->isInCharacterSelection(), inDrawer);
        SpineCharacter& her = *visitor->GetProperty<SpineCharacter>();
        giveRattle(her);
        ASSERT_EQ(her.itemsInHands().size(), 1U);

        const Handle<InteractableObjectBaseInit> again = bringNext({-2, GROUND_Y});
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->isInCharacterSelection());
        expectRattleOnTheGroundAt(-2);
        destroy(object("rattle"));
        destroy(*again);
    }
}

TEST_F(PatientsTest, WhatAStrayCopyInTheDrawerHoldsComesDownInSightWhenTheLocationIsMatchedAgain) {
    patients(fileOf({{VISITOR, entry("CharacterMenu", 0, 42)}}));
    const Handle<InteractableObjectBaseInit> stray = byId(VISITOR);
    ASSERT_TRUE(stray);
    ASSERT_TRUE(stray->isInCharacterSelection());
    giveRattle(*stray->GetProperty<SpineCharacter>());
    putFarOff(*stray);
    lookAt(4);

    // The file now has her standing here, so that the copy in the drawer goes.
    patients(fileOf({{VISITOR, entry(SCENE_ADDRESS, 0, 42)}}));
    EXPECT_FALSE(byId(VISITOR));
    EXPECT_EQ(state(VISITOR).kind, Entry::Kind::NotSpawned);
    EXPECT_THAT(log.takeErrors(), IsEmpty());
    expectRattleOnTheGroundAt(4);
}

TEST_F(PatientsTest, AVisitorBroughtForTheFirstTimeIsWrittenHereWithHerLuggageByASaveInTheSameFrame) {
    patients(fileOf({{VISITOR, entry("", 0, 0, true)}}));
    const auto action = *_patients->availablePatientsState().value().actionToSpawnNextCharacter;
    ASSERT_TRUE(action(Vector3(2, GROUND_Y, 0), {}));
    ASSERT_TRUE(byId(BAG));
    EXPECT_EQ(state(VISITOR).kind, Entry::Kind::InObjectResolver);
    EXPECT_GT(state(VISITOR).spawnedInTimestamp, 0);
    const Json written = saved(VISITOR);
    EXPECT_EQ(written.at("currentScene").asString(), SCENE_ADDRESS);
    EXPECT_EQ(written.at("relatedObjects").at(BAG).at("currentScene").asString(), SCENE_ADDRESS);
}

TEST_F(PatientsTest, AVisitorWhoIsThrownAwayTakesHerLuggageAlongAndIsWrittenAsNowhere) {
    patients(fileOf({{VISITOR, entry("", 0, 0, true)}}));
    bringNext();
    ASSERT_TRUE(byId(BAG));
    EXPECT_EQ(saved(VISITOR).at("currentScene").asString(), SCENE_ADDRESS);
    EXPECT_EQ(saved(VISITOR).at("relatedObjects").at(BAG).at("currentScene").asString(), SCENE_ADDRESS);

    destroy(*byId(VISITOR));
    settle();
    EXPECT_EQ(state(VISITOR).kind, Entry::Kind::NotSpawned);
    EXPECT_FALSE(byId(BAG));
    const Json written = saved(VISITOR);
    EXPECT_FALSE(written.contains("currentScene"));
    EXPECT_EQ(written.at("spawnedInTimestamp").asInt64(), 0);
    EXPECT_EQ(written.at("relatedObjects").at(BAG), Json::object());
    EXPECT_EQ(written.at("maybeLuggage").size(), 1U);
}

TEST_F(PatientsTest, LuggageBroughtWithoutAPlaceLiesAtOnceOnWhatIsUnderItAndGoesWhereThatGoes) {
    // As in a vehicle that is still on its way in: the luggage comes above a table that moves off at once.
    close();
    open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]}})");
    patients(fileOf({{VISITOR, entry("", 0, 0, true)}}));
    const auto action = *_patients->availablePatientsState().value().actionToSpawnNextCharacter;
    ASSERT_TRUE(action(Vector3(3.95f, 0, 0), {}));
    const Handle<InteractableObjectBaseInit> bag = byId(BAG);
    ASSERT_TRUE(bag);
    ASSERT_TRUE(bag->IsSnappedToSurface());
    EXPECT_EQ(&bag->IsSnappedToSurface()->GetInit(), &object("Table"));
    EXPECT_NEAR(bag->position2D().x, 3.95f, 0.05f);
    EXPECT_NEAR(bag->position2D().y, -1.4f, 0.05f);

    sceneObject("Table").transform().setPosition({8, -2, 0});
    settle();
    ASSERT_TRUE(bag->IsSnappedToSurface());
    EXPECT_NEAR(bag->position2D().x, 8.95f, 0.05f);
    EXPECT_NEAR(bag->position2D().y, -0.9f, 0.05f);
}

TEST_F(PatientsTest, LuggageLeftInAnotherLocationStaysListedThereAndAStrayCopyHereGoes) {
    spawn("test/trinket", {3, GROUND_Y});
    Spawning::Spawn({3, GROUND_Y, 0}, TemplateAddress{"test/trinket"}, commonArgs(),
                    {.locationOverride = SpawnableLocation{SpawnableObjectId(BAG)}});
    settle();
    ASSERT_TRUE(byId(BAG));
    patients(fileOf({{VISITOR, entry("Cellar", 0, 5, true, "Cellar")}}));
    EXPECT_FALSE(byId(BAG));
    EXPECT_EQ(state(VISITOR).kind, Entry::Kind::InOtherScene);
    EXPECT_EQ(saved(VISITOR).at("currentScene").asString(), "Cellar");
    EXPECT_EQ(saved(VISITOR).at("spawnedInTimestamp").asInt64(), 5);
    EXPECT_EQ(saved(VISITOR).at("relatedObjects").at(BAG).at("currentScene").asString(), "Cellar");
}

TEST_F(PatientsTest, AVisitorWhoseTemplateIsMissingIsReportedAndStillWritten) {
    Json lost = entry("");
    patients(fileOf({{"test/gone%lost", lost}, {VISITOR, entry("")}}));
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("test/gone")));
    const Patients::SaveFile file = _patients->PrepareSaveFile({SCENE_ADDRESS});
    EXPECT_EQ(file.values.size(), 2U);
    EXPECT_TRUE(file.values.find(SpawnableObjectId("test/gone%lost")));
}

TEST_F(PatientsTest, AVisitorTakenOffTheListIsNotWrittenAgainFromTheFileAsLoaded) {
    patients(fileOf({{"test/gone%lost", entry("")}, {VISITOR, entry("")}, {OTHER, entry("")}}));
    log.takeErrors();
    for (const char* id : {VISITOR, "test/gone%lost"}) {
        _patients->eventsSubj().Push(
            {.kind = PatientsInit::IEvent::Kind::DeleteCharacter, .id = SpawnableObjectId(id)});
    }
    settle();
    EXPECT_FALSE(_patients->savedCharsRx().value().patients.find(SpawnableObjectId(VISITOR)));
    const Patients::SaveFile file = _patients->PrepareSaveFile({SCENE_ADDRESS});
    EXPECT_EQ(file.values.size(), 1U);
    EXPECT_FALSE(file.values.find(SpawnableObjectId(VISITOR)));
    EXPECT_FALSE(file.values.find(SpawnableObjectId("test/gone%lost")));
    EXPECT_TRUE(file.values.find(SpawnableObjectId(OTHER)));
}

TEST_F(PatientsTest, TheTextsOfAVisitorAndOfAChangeToTheListNameTheirCaseAndItsFields) {
    patients(fileOf({{VISITOR, entry("", 4)}, {OTHER, entry("Cellar", 1, 9, true, "Cellar")}}));
    const std::string nowhere = state(VISITOR).ToString();
    EXPECT_THAT(nowhere, ::testing::StartsWith(format("NotSpawned(initialSceneAddress: {}, id: {}, data: {{\"t\":22,",
                                                      SCENE_ADDRESS, VISITOR)));
    EXPECT_THAT(nowhere, ::testing::EndsWith("}, order: 4, maybeLuggage: None, relatedObjects: {})"));
    const std::string elsewhere = state(OTHER).ToString();
    EXPECT_THAT(elsewhere, ::testing::StartsWith(format(
                               "InOtherScene(initialSceneAddress: {}, sceneAddress: Cellar, id: {}, data: {{\"t\":22,",
                               SCENE_ADDRESS, OTHER)));
    EXPECT_THAT(elsewhere, HasSubstr(format("}}, order: 1, maybeLuggage: [{{\"t\":1,")));
    EXPECT_THAT(elsewhere, ::testing::EndsWith(format("spawnedInTimestamp: 9, relatedObjects: {{{}: "
                                                      "InOtherScene(Cellar)}})",
                                                      BAG)));
    const PatientsInit::IEvent deletion{.kind = PatientsInit::IEvent::Kind::DeleteCharacter,
                                        .id = SpawnableObjectId(VISITOR)};
    EXPECT_EQ(deletion.ToString(), format("DeleteCharacter(id: {})", VISITOR));
    EXPECT_EQ(PatientsInit::IEvent{}.ToString(), "AnyCharacterRemoved()");
    EXPECT_THAT((PatientsInit::IEvent{.kind = PatientsInit::IEvent::Kind::UpdateCharacter,
                                      .id = SpawnableObjectId(OTHER),
                                      .newData = state(VISITOR)}
                     .ToString()),
                ::testing::StartsWith(format("UpdateCharacter(id: {}, newData: NotSpawned(", OTHER)));
    EXPECT_EQ(deletion, (PatientsInit::IEvent{.kind = PatientsInit::IEvent::Kind::DeleteCharacter,
                                              .id = SpawnableObjectId(VISITOR)}));
}

TEST_F(PatientsTest, ASaveMakesTheRecordOfALookOnlyOnceAndThatOfAChangedLookAfresh) {
    patients(fileOf({{VISITOR, entry("")}, {OTHER, entry("")}}));
    const auto recordOf = [&](const char* id) {
        return _patients->PrepareSaveFile({SCENE_ADDRESS}).values.find(SpawnableObjectId(id))->data;
    };
    const PropertySaveDataPtr first = recordOf(VISITOR);
    ASSERT_TRUE(first);
    EXPECT_EQ(recordOf(VISITOR), first);

    // The editor gives her another look: the next save writes that one, and the other visitor's record stays.
    const PropertySaveDataPtr other = recordOf(OTHER);
    Entry changed = state(VISITOR);
    CharacterSaveDataResolved look = *changed.data;
    ASSERT_FALSE(look.bodyParts.empty());
    const std::string part = look.bodyParts.begin()->first;
    look.bodyParts.erase(part);
    changed.data = std::make_shared<const CharacterSaveDataResolved>(look);
    _patients->eventsSubj().Push(
        {.kind = PatientsInit::IEvent::Kind::UpdateCharacter, .id = SpawnableObjectId(VISITOR), .newData = changed});
    settle();
    const PropertySaveDataPtr second = recordOf(VISITOR);
    EXPECT_NE(second, first);
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(second),
              SerializedInteractableConverter::WriteJson(look.ToSaveData()));
    EXPECT_NE(SerializedInteractableConverter::WriteJson(second), SerializedInteractableConverter::WriteJson(first));
    EXPECT_EQ(recordOf(OTHER), other);
}

// The file lies in the player's data folder, and whatever it holds, the location opens with all of its own things, and
// a visitor brought from it takes nothing of them away: a file that cannot be read gives way to the default, and
// luggage that names a piece of the scene, the visitor herself or nothing that exists is only not spawned.
TEST_F(PatientsTest, ADamagedPatientsFileNeitherStopsTheLocationNorTakesTheRestOfItsWorld) {
    close();
    open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]}})");
    spawn("test/toy", {-3, 0});
    const Vector2 toyAt = object("toy").position2D();
    const Vector2 tableAt = object("Table").position2D();
    const std::string good = entry(SCENE_ADDRESS).write();
    const auto with = [&](const std::string& member, const std::string& value) {
        Json json = entry("");
        json[member] = Json::parse(value);
        return format(R"({{"{}": {}}})", VISITOR, json.write());
    };
    const auto luggage = [&](const std::string& location) {
        return with("maybeLuggage",
                    format(R"([{{"t": 1, "loc": {}, "pos": {{"x": 0, "y": 0}}, "prs": []}}])", location));
    };
    struct Case {
        std::string text;
        std::string error;
    };
    close();
    for (const Case& c : std::vector<Case>{
             {"{half", "invalid JSON"},
             {"[1]", "expected an object"},
             {R"({"nopercent": {}})", "has no instance id"},
             {format(R"({{"{}": 5}})", VISITOR), "expected an object"},
             {with("initialScene", "5"), "expected a text"},
             {with("data", R"({"t": 9999})"), "SerializedPropertyType: 9999"},
             // A member of her record of the wrong kind costs only itself, which her resolution then repairs.
             {with("data", R"({"t": 22, "bp": 7, "f": {"height": "tall"}})"), "Float `height` not found, assigning"},
             {with("relatedObjects", R"({"x": {}})"), "has no instance id"},
             {with("maybeLuggage", R"([{"t": 1}])"), R"(with "loc")"},
             {with("spawnedInTimestamp", "1e300"), "expected a whole number"},
             {format(R"({{"{}": {}, "test/toy%1": {}}})", OTHER, good, good), "missing character template `test/toy`"},
             {luggage(R"({"t": 0, "id": "Table"})"), "Failed spawning luggage for character: `test/doll%visitor`"},
             {luggage(format(R"({{"t": 1, "id": "{}"}})", VISITOR)),
              "Failed spawning luggage for character: `test/doll%visitor`"},
             {luggage(R"({"t": 1, "id": "test/gone%1"})"),
              "Failed spawning luggage for character: `test/doll%visitor`"}}) {
        SCOPED_TRACE(c.text);
        dataFolder().write(GamePlaySaving::GetPath(GamePlaySaving::PATIENTS), c.text);
        open();
        const auto expectTheLocationWhole = [&] {
            ASSERT_EQ(objects("Table").size(), 1U);
            EXPECT_TRUE(near(object("Table").position2D(), tableAt, 0.01f));
            ASSERT_EQ(objects("toy").size(), 1U);
            EXPECT_TRUE(near(object("toy").position2D(), toyAt, 0.1f));
        };
        expectTheLocationWhole();
        if (const auto next = commonArgs().patientsInit->availablePatientsState().value().actionToSpawnNextCharacter) {
            const Handle<InteractableObjectBaseInit> brought = (*next)({-1, GROUND_Y, 0}, {});
            ASSERT_TRUE(brought);
            settle();
            expectTheLocationWhole();
            EXPECT_EQ(countOf(VISITOR) + countOf(OTHER), 1U);
            destroy(*brought);
        }
        // A part of the file that cannot be read is told of as a warning, and the whole file as an error.
        EXPECT_GT(log.take(c.error), 0);
        log.takeErrors();
        close();
    }
}

/// The location's own patients runtime, as the game builds it from the files, whose shipped file has the visitor
/// nowhere, with her bag.
class PatientsFileTest : public PatientsTest {
protected:
    static constexpr auto PATIENTS_FILE = "Save_Patients.dat";
    static constexpr auto OWN_FILE = "Save_TestRoom.dat";

    void SetUp() override {
        PatientsTest::SetUp();
        addFile("resources/DefaultSaveFiles/Patients.json", Json::object({{VISITOR, entry("", 0, 0, true)}}).write());
        // The first visit wrote a file of its own, without her.
        close();
        engine::dataFolder().remove(PATIENTS_FILE);
        open();
    }

    /// Brings the visitor with her bag, as a vehicle does, and saves.
    void bringAndSave() {
        const auto action = commonArgs().patientsInit->availablePatientsState().value().actionToSpawnNextCharacter;
        ASSERT_TRUE(action);
        ASSERT_TRUE((*action)(Vector3(2, GROUND_Y, 0), {}));
        settle();
        ASSERT_EQ(countOf(VISITOR), 1U);
        ASSERT_EQ(countOf(BAG), 1U);
        save();
    }

    static std::string text(const std::string& name) { return engine::dataFolder().read(name).GetOrElse(""); }
    static void write(const std::string& name, const std::string& bytes) { engine::dataFolder().write(name, bytes); }

    /// Leaves, and opens the location in the next launch with the patients file as `patients` has it: none when it is
    /// empty.
    void relaunchWith(const std::string& patients) {
        close();
        restart();
        if (patients.empty()) {
            engine::dataFolder().remove(PATIENTS_FILE);
        } else {
            write(PATIENTS_FILE, patients);
        }
        open();
    }

    /// Where the file that a save writes now places the visitor and her bag; empty for nowhere.
    std::pair<std::string, std::string> placedBySave() {
        save();
        const Json file = Json::parse(text(PATIENTS_FILE));
        const Json& her = file.at(VISITOR);
        const Json* bag = her.at("relatedObjects").find(BAG);
        const auto place = [](const Json* entry) {
            const Json* scene = entry ? entry->find("currentScene") : nullptr;
            return scene ? scene->asString() : std::string();
        };
        return {place(&her), place(bag)};
    }
};

TEST_F(PatientsFileTest, AfterThePatientsFileIsLostEachVisitorStaysWhereTheSavesHoldHer) {
    // Of several files that hold her, the drawer's comes first, then this location's, then the others by name.
    struct Case {
        const char* name;
        std::vector<std::string> otherLocations;
        bool leftHere;
        bool inDrawer;
        std::string place;
        std::string bagPlace;
        std::string patients = "{half";
    };
    for (const Case& c : std::vector<Case>{
             {"here", {}, true, false, SCENE_ADDRESS, SCENE_ADDRESS},
             {"here, with the file gone", {}, true, false, SCENE_ADDRESS, SCENE_ADDRESS, ""},
             {"here and in the attic", {"Attic"}, true, false, SCENE_ADDRESS, SCENE_ADDRESS},
             {"in the attic", {"Attic"}, false, false, "Attic", "Attic"},
             {"in the cellar and the attic", {"Cellar", "Attic"}, false, false, "Attic", "Attic"},
             {"in the drawer, with an old copy here", {}, true, true, "CharacterMenu", SCENE_ADDRESS},
         }) {
        SCOPED_TRACE(c.name);
        bringAndSave();
        for (const std::string& other : c.otherLocations) {
            write(format("Save_{}.dat", other), text(OWN_FILE));
        }
        if (c.inDrawer) {
            const std::string old = text(OWN_FILE);
            PatientCharacters().MoveToCharSelectionMenu(*byId(VISITOR), commonArgs());
            settle();
            save();
            close();
            write(OWN_FILE, old);
            open();
        } else if (!c.leftHere) {
            destroy(*byId(VISITOR));
            settle();
            ASSERT_EQ(countOf(BAG), 0U);
            save();
        }

        relaunchWith(c.patients);
        if (!c.patients.empty()) {
            EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("Save_Patients.dat cannot be read")));
        }
        const bool here = c.leftHere || c.inDrawer;
        EXPECT_EQ(countOf(VISITOR), here ? 1U : 0U);
        EXPECT_EQ(countOf(BAG), c.leftHere ? 1U : 0U);
        if (here) {
            ASSERT_TRUE(byId(VISITOR));
            EXPECT_EQ(byId(VISITOR)->isInCharacterSelection(), c.inDrawer);
            EXPECT_EQ(commonArgs().patientsInit->savedCharsRx().value().patients.find(SpawnableObjectId(VISITOR))->kind,
                      Entry::Kind::InObjectResolver);
        }
        EXPECT_EQ(placedBySave(), std::pair(c.place, c.bagPlace));
        // A sound file again: the next launch keeps her where it has her.
        relaunch();
        EXPECT_EQ(countOf(VISITOR), here ? 1U : 0U);
        EXPECT_EQ(countOf(BAG), c.leftHere ? 1U : 0U);
        EXPECT_EQ(placedBySave(), std::pair(c.place, c.bagPlace));
        EXPECT_THAT(log.takeErrors(), IsEmpty());

        for (const std::string& other : c.otherLocations) {
            engine::dataFolder().remove(format("Save_{}.dat", other));
        }
        for (const char* id : {VISITOR, BAG}) {
            if (byId(id)) {
                destroy(*byId(id));
            }
        }
        settle();
    }
}

// A part of the player's patients file that cannot be read costs only itself, with a warning: the file is not kept
// aside, and what the rest of it says of every visitor, as her place in the queue, is kept. A lost place of hers or
// of a thing of hers is taken from the saves that hold them, as when the shipped file stands in. Her bag stays with
// her whatever of her luggage or her record is lost, which alone say that it is hers: what of her luggage cannot be
// read is written back as it stood.
TEST_F(PatientsFileTest, ADamagedPartOfThePatientsFileCostsOnlyItself) {
    using Change = std::function<void(Json & file, Json & her)>;
    struct Case {
        const char* what;
        Change change;
        /// What it costs: the things of her luggage that can still be read, and her place in the queue.
        std::size_t luggage = 1;
        int order = 7;
        /// Whether the next save writes her luggage as the damaged file had it.
        bool luggageAsItStood = false;
    };
    const auto set = [](std::string key, Json value) {
        return Change([key, value](Json&, Json& her) { her[key] = value; });
    };
    const auto thing = [](Json value) {
        return Change([value](Json&, Json& her) { her["maybeLuggage"].push(value); });
    };
    const Json badBag =
        Json::parse(format(R"({{"t": 1, "loc": {{"t": 1, "id": "{}"}}, "pos": {{"x": "left", "y": 0}}}})", BAG));
    for (const Case& c : std::vector<Case>{
             {"a thing of her luggage", thing(badBag), 1, 7, true},
             {"a thing of her luggage that says not whose it is", thing(5), 1, 7, true},
             {"the one thing of her luggage", set("maybeLuggage", Json::array({badBag})), 0, 7, true},
             {"her whole luggage", set("maybeLuggage", "bag"), 0, 7, true},
             {"her record", set("data", 5)},
             {"her record, of a kind that this build lacks", set("data", Json::parse(R"({"t": 9999, "e": {}})"))},
             {"her record, of another kind", set("data", Json::parse(R"({"t": 1, "loc": 5})"))},
             {"where her bag is", [](Json&, Json& her) { her["relatedObjects"][BAG] = 5; }},
             {"where her things are", set("relatedObjects", "x")},
             {"where she is", set("currentScene", 5)},
             {"when she came", set("spawnedInTimestamp", "now")},
             {"her place in the queue", set("order", "first"), true, 0},
             {"an entry that is none", [](Json& file, Json&) { file["test/doll%nobody"] = 5; }},
             {"an entry that names nobody", [](Json& file, Json& her) { file["nobody"] = her; }},
             // Last, since she then belongs nowhere and comes no more.
             {"where she belongs", set("initialScene", Json::array())},
         }) {
        SCOPED_TRACE(c.what);
        bringAndSave();
        Json file = Json::parse(text(PATIENTS_FILE));
        Json& her = file[VISITOR];
        her["order"] = 7;
        c.change(file, her);
        relaunchWith(file.write());
        EXPECT_FALSE(engine::dataFolder().exists(std::string(PATIENTS_FILE) + ".damaged"));
        EXPECT_THAT(log.lines(LogT::Warning), Contains(HasSubstr("cannot be read")));
        log.take("cannot be read");
        log.takeErrors();
        EXPECT_EQ(countOf(VISITOR), 1U);
        EXPECT_EQ(countOf(BAG), 1U);
        const auto& state = commonArgs().patientsInit->savedCharsRx().value().patients;
        ASSERT_TRUE(state.find(SpawnableObjectId(VISITOR)));
        EXPECT_EQ(state.find(SpawnableObjectId(VISITOR))->kind, Entry::Kind::InObjectResolver);
        EXPECT_EQ(state.find(SpawnableObjectId(VISITOR))->order, c.order);
        EXPECT_EQ(state.find(SpawnableObjectId(VISITOR))->maybeLuggage.size(), c.luggage);
        EXPECT_EQ(placedBySave(), std::pair(std::string(SCENE_ADDRESS), std::string(SCENE_ADDRESS)));
        const Json written = Json::parse(text(PATIENTS_FILE)).at(VISITOR);
        EXPECT_EQ(written.at("data").at("t").asInt(), static_cast<int>(SerializedPropertyType::SpineCharacter));
        if (c.luggageAsItStood) {
            EXPECT_EQ(written.at("maybeLuggage"), her.at("maybeLuggage"));
        }
        // What the next save writes reads again without an error, and her bag is still hers.
        relaunch();
        EXPECT_EQ(countOf(VISITOR), 1U);
        EXPECT_EQ(countOf(BAG), 1U);
        EXPECT_EQ(placedBySave(), std::pair(std::string(SCENE_ADDRESS), std::string(SCENE_ADDRESS)));
        EXPECT_THAT(log.takeErrors(), IsEmpty());
        log.take("cannot be read");
        // Thrown away, she still takes her bag along, as a visitor does.
        destroy(*byId(VISITOR));
        settle();
        EXPECT_EQ(countOf(BAG), 0U);
        for (const char* id : {VISITOR, BAG}) {
            if (byId(id)) {
                destroy(*byId(id));
            }
        }
        settle();
        // The next case starts from the shipped file again.
        relaunchWith("");
    }
}

// A baby whom a visitor's record named, and who stands beside her, stays tied to her when that record, or its baby,
// cannot be read: the file ties the baby to her as well, and the next save writes her record whole with the baby, so
// that the launch after it finds the baby hers, as it does when her record is sound. Thrown away, she takes her baby.
TEST_F(PatientsFileTest, ABabyTiedToAVisitorWhoseRecordIsLostIsStillHersAfterASaveAndARestart) {
    constexpr auto BABY = "test/doll%visitor_baby";
    const auto tied = [this] {
        const Patients::CharactersState state = commonArgs().patientsInit->savedCharsRx().value();
        const Entry* her = state.patients.find(SpawnableObjectId(VISITOR));
        const Patients::ICharacterRelatedObjectResult* baby =
            her ? her->relatedObjects.find(SpawnableObjectId(BABY)) : nullptr;
        return baby && baby->kind == Patients::ICharacterRelatedObjectResult::Kind::InObjectResolver &&
               baby->init == byId(BABY);
    };
    struct Case {
        const char* what;
        std::function<void(Json& her)> change;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing", [](Json&) {}},
             {"her record", [](Json& her) { her["data"] = 5; }},
             {"her baby", [](Json& her) { her["data"]["bb"] = 5; }},
         }) {
        SCOPED_TRACE(c.what);
        bringAndSave();
        Spawning::Spawn(Vector3(4, GROUND_Y, 0), TemplateAddress{"test/doll"}, commonArgs(),
                        {.locationOverride = SpawnableLocation{SpawnableObjectId(BABY)}, .fall = true});
        settle();
        save();
        Json file = Json::parse(text(PATIENTS_FILE));
        Json& her = file[VISITOR];
        her["data"]["bb"] = Json::object(
            {{"instanceId", Json::object({{"v", "visitor_baby"}})}, {"template", "test/doll"}, {"saveData", record}});
        her["relatedObjects"][BABY] = Json::object({{"currentScene", SCENE_ADDRESS}});
        c.change(her);
        relaunchWith(file.write());
        log.take("cannot be read");
        log.takeErrors();
        // The location changes, and the visitors are matched with it again.
        destroy(spawnDoll(-2).init());
        settle();
        EXPECT_EQ(countOf(BABY), 1U);
        EXPECT_TRUE(tied());
        save();
        const Json written = Json::parse(text(PATIENTS_FILE)).at(VISITOR);
        EXPECT_TRUE(written.at("relatedObjects").find(BABY)) << written.write();
        const Json* baby = written.at("data").find("bb");
        EXPECT_EQ(baby ? baby->at("instanceId").at("v").asString() : "", "visitor_baby");

        relaunch();
        settle();
        EXPECT_THAT(log.takeErrors(), IsEmpty());
        log.take("cannot be read");
        EXPECT_EQ(countOf(BABY), 1U);
        EXPECT_TRUE(tied());
        destroy(*byId(VISITOR));
        settle();
        EXPECT_EQ(countOf(BABY), 0U);
        for (const char* id : {VISITOR, BAG, BABY}) {
            if (byId(id)) {
                destroy(*byId(id));
            }
        }
        settle();
        relaunchWith("");
    }
}

// A record in the drawer's or the wagon's file that cannot be read, but says whose it is, costs only itself: the file
// is not kept aside, and the visitor that it holds is still there.
TEST_F(PatientsFileTest, ADamagedRecordInTheDrawersOrTheWagonsFileCostsOnlyItself) {
    bringAndSave();
    PatientCharacters().MoveToCharSelectionMenu(*byId(VISITOR), commonArgs());
    settle();
    save();
    for (const char* damaged : {"Save_CharacterSelection.dat", "Save_Transporter.dat"}) {
        SCOPED_TRACE(damaged);
        Json file = Json::parse(text(damaged));
        file["saveDatas"].push(Json::parse(R"({"t": 1, "loc": {"t": 1, "id": "test/toy%lost"}, "pos": "x"})"));
        close();
        restart();
        write(damaged, file.write());
        open();
        const std::vector<std::string> errors = log.takeErrors();
        EXPECT_FALSE(errors.empty());
        EXPECT_THAT(errors, ::testing::Each(HasSubstr("i=lost)]` cannot be read, and is left out")));
        EXPECT_FALSE(engine::dataFolder().exists(std::string(damaged) + ".damaged"));
        ASSERT_EQ(countOf(VISITOR), 1U);
        EXPECT_TRUE(byId(VISITOR)->isInCharacterSelection());
    }
}

TEST_F(PatientsFileTest, ASoundFileStillTakesAwayAVisitorItPlacesElsewhereOrNowhere) {
    struct Case {
        std::string place;
        bool stays;
    };
    for (const Case& c : std::vector<Case>{{SCENE_ADDRESS, true}, {"Attic", false}, {"", false}}) {
        SCOPED_TRACE(c.place.empty() ? "nowhere" : c.place);
        bringAndSave();
        Json file = Json::parse(text(PATIENTS_FILE));
        Json& her = file[VISITOR];
        if (c.place.empty()) {
            her.erase("currentScene");
            her["relatedObjects"][BAG] = Json::object();
        } else {
            her["currentScene"] = c.place;
            her["relatedObjects"][BAG]["currentScene"] = c.place;
        }
        relaunchWith(file.write());
        EXPECT_EQ(countOf(VISITOR), c.stays ? 1U : 0U);
        EXPECT_EQ(countOf(BAG), c.stays ? 1U : 0U);
        EXPECT_EQ(placedBySave(), std::pair(c.place, c.place));
        EXPECT_THAT(log.takeErrors(), IsEmpty());
        for (const char* id : {VISITOR, BAG}) {
            if (byId(id)) {
                destroy(*byId(id));
            }
        }
        settle();
    }
}

} // namespace
} // namespace dv::game
