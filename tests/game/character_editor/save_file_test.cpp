// The file of the characters that the player has made: its form, its damage, and how its slots are read.

#include "engine/storage/data_folder.h"
#include "game/character_editor/slots.h"
#include "game/saving/gameplay_saving.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Type = CharacterEditorSaveEntry::LocationType;

// Spelled out here so that a changed file name fails the tests; the names of the copies kept aside
// are built from it too.
constexpr auto FILE_NAME = "Save_CharacterEditorV2.dat";

class CharacterEditorFileTest : public CharacterEditorTest {
protected:
    // The fallback text cannot be mistaken for a file's content, so a missing file shows up as
    // such in a failed comparison.
    static std::string textOf(const std::string& name) { return dataFolder().read(name).GetOrElse("<missing>"); }

    /// A slot of the doll in the file's own form.
    static std::string slotText(const std::string& locationType, const std::string& scene = "",
                                const std::string& prefab = DOLL) {
        // The location type is inserted as it is given. A name must therefore bring its own
        // quotes, as in R"("InScene")", while a number is passed bare, as in "1".
        return format(
            R"({{"data":{{"prefab":{{"_address":"{}"}},"data":{{"t":22,"e":{{"test/doll/variables/age":"test/doll/variables/young"}},)"
            R"("b":{{"test/doll/variables/freckled":true}},"f":{{"height":0.5}}}},"lastModificationAt":5}},)"
            R"("locationType":{},"placedInSceneAddress":"{}"}})",
            prefab, locationType, scene);
    }

    std::vector<ICharacterSlotAccordingToCharEditorSaveFile> slotsOf(const CharacterEditorSaveFile& file,
                                                                     const std::string& scene = SCENE_ADDRESS) {
        // Routes the reader's complaints into the log that the tests inspect.
        const LogError logError = [](const std::string& text, ErrorCategory) { Log::Error(text); };
        return file.All(scene, commonArgs().bundleCache(), logError, commonArgs().templatesCache());
    }
};

TEST_F(CharacterEditorFileTest, ASavedSlotIsWrittenInItsOwnFormWithNullForEachEmptySlot) {
    open();
    const SpineCharacter& doll = spawnDoll();
    // One filled slot and one empty slot, neither of them in a scene, cover both forms that an
    // entry can take in the file.
    const CharactersState state{
        {ICharacterSlotResult::NotSpawned{recordOf(doll, 636'000'000'000'000'123)}, ICharacterSlotResult::Empty{}}};
    state.ToSaveFile(SCENE_ADDRESS, {}).SaveCharacterEditorSaveFile();

    // The raw text is parsed here instead of going through the loader, whose tolerance for other
    // spellings would hide a change in what is written.
    const Json written = Json::parse(textOf(FILE_NAME));
    ASSERT_EQ(written.size(), 2U);
    EXPECT_TRUE(written.at(1).isNull());
    const Json& slot = written.at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : slot.members()) {
        keys.push_back(key);
    }
    // The matcher also fixes the order of the keys, and fails on an additional one.
    EXPECT_THAT(keys, ElementsAre("data", "locationType", "placedInSceneAddress"));
    EXPECT_EQ(slot.at("locationType").asString(), "NotPlaced");
    EXPECT_EQ(slot.at("placedInSceneAddress").asString(), "");
    EXPECT_EQ(slot.at("data").at("prefab").write(), R"({"_address":"test/doll"})");
    EXPECT_EQ(slot.at("data").at("data").at("t").asInt(), 22);
    // More than a double holds exactly.
    EXPECT_EQ(slot.at("data").at("lastModificationAt").asInt64(), 636'000'000'000'000'123);

    const CharacterEditorSaveFile read = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    ASSERT_EQ(read.values.size(), 2U);
    // Doubles of this size are 128 apart, so an odd number like this one would come back changed
    // if it passed through a double on the way.
    EXPECT_EQ(read.values[0]->data.lastModificationAt, 636'000'000'000'000'123);
    // The loaded entry must equal the one made straight from the state, so nothing is lost between
    // writing and reading.
    EXPECT_EQ(read.values[0], state.characters[0].ToSaveEntry(SCENE_ADDRESS, {}));
    EXPECT_EQ(read.values[1], None);
}

TEST_F(CharacterEditorFileTest, ADamagedFileLoadsEmptyAndIsKeptAsideBeforeTheFirstWrite) {
    open();
    const std::string good = "[" + slotText(R"("NotPlaced")") + "]";
    // The cases range from a cut-off array to valid JSON of the wrong shape, an unknown record
    // number and very deep nesting. The binary text needs its length of 11, or it would end at the
    // zero byte.
    const std::vector<std::string> damages{"",
                                           good.substr(0, good.size() - 1),
                                           std::string("\xff\0rubbish}{", 11),
                                           R"({"data": 1})",
                                           "[1]",
                                           R"([{"data": {"data": {"t": 9999}}}])",
                                           std::string(100'000, '[') + std::string(100'000, ']')};
    for (std::size_t damage = 0; damage < damages.size(); ++damage) {
        SCOPED_TRACE(format("damage {}", damage));
        // A neighbouring file in the same folder, checked at the end of each round, shows that
        // setting the damaged one aside touches nothing else.
        dataFolder().write("Save_Elsewhere.dat", "kept");
        EXPECT_TRUE(loadFileWith(damages[damage]).values.empty());
        EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("GamePlaySaving: Exception when loading save, loading "
                                                            "empty.")));
        // Loading leaves the damaged text to be set aside; this is the first write after it, and
        // both files are checked right below.
        CharacterEditorSaveFile{{None}}.SaveCharacterEditorSaveFile();
        EXPECT_EQ(textOf(FILE_NAME), "[null]");
        // The copies are numbered from the second on: round 0 gives ".damaged", round 1
        // ".damaged2", round 6 ".damaged7". Earlier copies are not overwritten.
        EXPECT_EQ(textOf(std::string(FILE_NAME) + ".damaged" + (damage ? std::to_string(damage + 1) : "")),
                  damages[damage]);
        EXPECT_EQ(textOf("Save_Elsewhere.dat"), "kept");
    }
}

TEST_F(CharacterEditorFileTest, AnEmptyArrayHasNoSlotsAndNullsAreEmptySlots) {
    open();
    EXPECT_TRUE(loadFileWith("[]").values.empty());
    // Null entries keep their places, so the number of slots and the index of each survive the
    // reading.
    EXPECT_EQ(loadFileWith("[null, null]").values, (std::vector<Option<CharacterEditorSaveEntry>>{None, None}));
    // An object without a record of a character means nothing either.
    EXPECT_EQ(loadFileWith(R"([{"locationType": "InScene"}])").values,
              std::vector<Option<CharacterEditorSaveEntry>>{None});
}

TEST_F(CharacterEditorFileTest, TheLocationTypeIsReadByNameInAnyCaseOrByNumber) {
    open();
    // Numbers and names lead to the same values: 0 is not placed, 1 is in a scene, 2 is in the
    // character selection. Names are tried in lower, upper and mixed case.
    const std::vector<std::pair<std::string, Type>> cases{
        {R"("InScene")", Type::InScene},
        {R"("inscene")", Type::InScene},
        {"1", Type::InScene},
        {R"("INTRANSPORTER")", Type::InTransporter},
        {"2", Type::InCharacterSelection},
        {"0", Type::NotPlaced},
    };
    for (const auto& [text, type] : cases) {
        SCOPED_TRACE(text);
        const auto file = loadFileWith("[" + slotText(text) + "]");
        // Guards the access by index in the next line.
        ASSERT_EQ(file.values.size(), 1U);
        EXPECT_EQ(file.values[0]->locationType, type);
    }
    // Keys too may differ in case.
    const auto file = loadFileWith(R"([{"Data": {"Prefab": {"_address": "test/doll"}, "data": {"t": 22},
        "LastModificationAt": 9}, "LOCATIONTYPE": "InCharacterSelection"}])");
    // This entry has no scene address at all and is still read, so that key may be absent.
    EXPECT_EQ(file.values[0]->locationType, Type::InCharacterSelection);
    EXPECT_EQ(file.values[0]->data.lastModificationAt, 9);
    EXPECT_EQ(file.values[0]->data.template_.addressStr(), "test/doll");
}

TEST_F(CharacterEditorFileTest, AnUnknownLocationTypeIsLoggedAndTheCharacterCountsAsNotPlaced) {
    open();
    // Two numbers without a meaning and one unknown name. The name carries its quotes, and the
    // message is expected to repeat them.
    for (const std::string text : {"4", "-1", R"("OnTheMoon")"}) {
        SCOPED_TRACE(text);
        const auto file = loadFileWith("[" + slotText(text) + "]");
        EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("unknown location type " + text)));
        ASSERT_EQ(file.values.size(), 1U);
        EXPECT_EQ(file.values[0]->locationType, Type::NotPlaced);
        // Reading the slots shows that the character itself is kept: the slot is filled and not
        // placed, rather than empty.
        const auto slots = slotsOf(file);
        ASSERT_EQ(slots.size(), 1U);
        EXPECT_TRUE(slots[0].as<ICharacterSlotAccordingToCharEditorSaveFile::NotPlaced>());
    }
}

TEST_F(CharacterEditorFileTest, ASlotIsInThisSceneOnlyWhereItsAddressIsThatOfTheScene) {
    open();
    const auto file =
        loadFileWith("[" + slotText(R"("InScene")", SCENE_ADDRESS) + "," + slotText(R"("InScene")", "Attic") + "," +
                     slotText(R"("InCharacterSelection")", "Attic") + "," + slotText(R"("InTransporter")") + "]");
    using Slot = ICharacterSlotAccordingToCharEditorSaveFile;
    // Read from the test scene, the two entries marked as in a scene part ways by address alone.
    // The address "Attic" on the third has no effect, as its type decides.
    const auto here = slotsOf(file);
    ASSERT_EQ(here.size(), 4U);
    EXPECT_TRUE(here[0].as<Slot::InThisScene>());
    ASSERT_TRUE(here[1].as<Slot::InOtherScene>());
    EXPECT_EQ(here[1].as<Slot::InOtherScene>()->otherSceneAddress, "Attic");
    EXPECT_TRUE(here[2].as<Slot::InCharacterSelection>());
    EXPECT_TRUE(here[3].as<Slot::InTransporter>());
    // The 5 is the time that slotText writes into each record.
    EXPECT_EQ(here[0].as<Slot::InThisScene>()->entry.lastModificationAt, 5);

    // Outside the game's scenes no address matches, so even the first slot now counts as being in
    // another scene.
    const auto inTheMenu = slotsOf(file, CharacterEditorSaveFile::NON_GAME_SCENE);
    EXPECT_TRUE(inTheMenu[0].as<Slot::InOtherScene>());
}

// A slot whose character's template this build lacks shows empty, and is written back as it was read while nobody
// comes into it, so that she is there again in a build that has her template: an empty slot would be one whose
// character the editor deleted. One that the editor empties is written so.
TEST_F(CharacterEditorFileTest, ASlotWhoseTemplateIsGoneIsEmptyAndIsWrittenBackAsItWasRead) {
    open();
    // This address names a template that does not exist here, while the record around it is well
    // formed.
    const std::string gone = slotText(R"("NotPlaced")", "", "test/gone");
    const auto file = loadFileWith("[" + gone + "," + slotText(R"("NotPlaced")") + "]");
    const LogError logError = [](const std::string& text, ErrorCategory) { Log::Error(text); };
    // Creating the state needs the templates. The missing one is logged in three steps and leaves
    // its slot empty, while the other slot fills as usual.
    CharactersState state = CharactersState::Create(commonArgs(), file, logError);
    EXPECT_THAT(log.takeErrors(),
                ElementsAre(HasSubstr("TemplateAddress(test/gone)"), HasSubstr("Failed to load prefab: "),
                            HasSubstr("Failed to resolve save data: ")));
    ASSERT_EQ(state.characters.size(), 2U);
    EXPECT_TRUE(state.characters[0].isEmpty());
    EXPECT_FALSE(state.characters[1].isEmpty());
    // Built from the file as it was read, because the state no longer holds the record of the slot
    // it could not fill.
    UnknownSlots unknown(file);
    // Learning while the second slot is still filled records that its character was known, so a
    // later empty slot there means a deletion.
    unknown.learn(state);
    // The editor deletes the other one.
    state.characters[1] = ICharacterSlotResult::Empty{};
    unknown.learn(state);
    // From the state alone both slots would be written as null; the step after this puts the
    // unread record back into the first.
    CharacterEditorSaveFile written = state.ToSaveFile(SCENE_ADDRESS, {});
    unknown.markIn(written);
    written.SaveCharacterEditorSaveFile();
    ASSERT_TRUE(file.values[0]);
    // The first slot matches what was read and the second is null, so the deletion is kept and the
    // unknown character is too.
    EXPECT_EQ(textOf(FILE_NAME), Json::array({file.values[0]->toJson(), Json()}).write());
}

// The id follows from its two arguments alone, so this test does not open the editor.
TEST_F(CharacterEditorFileTest, TheCharacterOfASlotCarriesAnIdMadeOfItsTemplateAndItsIndex) {
    const SpawnableObjectId id = CharacterEditorSaveFile::CharacterId(3, TemplateAddress{"A"});
    EXPECT_EQ(id.templateAddress, TemplateAddress{"A"});
    // The index goes into the instance id and the template stays apart: slot 3 gives
    // "character-editor-3" for whatever template it holds.
    EXPECT_EQ(id.instanceId.v, "character-editor-3");
}

} // namespace
} // namespace dv::game
