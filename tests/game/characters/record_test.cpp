// A character's record: what is written, what is repaired, and the baby.

#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/patients/patients_save_file.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

using testing::HasSubstr;

// Each test starts with an open location and one spawned doll. The helpers go both ways, from the
// doll to its JSON record and from JSON to a resolved record, so a test can compare what went in
// with what comes out.
class CharacterRecordTest : public test::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        open();
        spawnDoll();
    }

    // Replaces each "~" in turn, so "~variables/age" becomes "test/doll/variables/age". The loop
    // ends because the replacement holds no "~" itself. The text is taken by value because it is
    // edited in place.
    static Json parse(std::string text) {
        // "~" keeps the addresses short.
        for (std::size_t at; (at = text.find('~')) != std::string::npos;) {
            text.replace(at, 1, "test/doll/");
        }
        return Json::parse(text);
    }

    // Gives the record the character would write at this moment, so it also shows the effect of
    // repairs and of dressing, not just what was loaded.
    static Json recordOf(const SpineCharacter& character) {
        return SerializedInteractableConverter::WriteJson(character.CreateSaveData());
    }

    // Clears the list first, so after a call `repairs` holds the messages of that call alone. They
    // are collected here instead of going to the log, which is why tests that resolve directly
    // look in `repairs`.
    CharacterSaveDataResolved resolve(const Json& json, bool limitToDefaults = false) {
        repairs.clear();
        return CharacterSaveData::ReadFromJObject(json)->Resolve(
            doll(), {.bundlesCache = commonArgs().bundleCache(),
                     .templatesCache = commonArgs().templatesCache(),
                     .logError = [this](const std::string& text, ErrorCategory) { repairs.push_back(text); },
                     .limitToDefaults = limitToDefaults});
    }

    // Has a valid entry for everything the doll asks for, so resolving it gives no repairs. Tests
    // copy it and spoil one part, and whatever is then reported must come from that part. It names
    // six body parts, and three of them wear clothing.
    const Json WHOLE = parse(R"({"t": 22, "e": {"~variables/age": "~variables/old"}, "b": {"~variables/freckled": true},
        "f": {"height": 0.75}, "p2": {"~colors/skin": "cocoa"},
        "bp": {"head": {"s": "~wardrobe/painted_head", "p2": {"~colors/cloth": "sky"}},
               "hat": {"s": "~wardrobe/bare"},
               "top": {"s": "~wardrobe/bare", "c": {"s": "~wardrobe/shirt", "i": 0, "p2": {"~colors/cloth": "coral"}}},
               "far": {"s": "~wardrobe/bare"},
               "near": {"s": "~wardrobe/bare", "c": {"s": "~wardrobe/glove", "i": 1, "p2": {"~colors/cloth": "sky"}}},
               "lap": {"s": "~wardrobe/bare", "h": {"t": 3, "snp": "[]"}}}})");
    std::vector<std::string> repairs;
};

TEST_F(CharacterRecordTest, LookAndBabySurviveARestartAndTheBabyIsBornAsSaved) {
    Json mother = WHOLE;
    // The baby carries the same look as its mother, so one constant serves to check both of them.
    mother["bb"] = parse(R"({"instanceId": {"v": "little"}, "template": "test/doll"})");
    mother["bb"]["saveData"] = WHOLE;
    doll().SetStateFromSave(resolve(mother));
    EXPECT_THAT(repairs, testing::IsEmpty());
    // WHOLE has no "em2", but the doll writes one. It is copied from the doll before the restart,
    // so the comparison afterwards can cover the entire record.
    mother["em2"] = recordOf(doll()).at("em2");

    relaunch();
    // Dressing the figure adds a choice for the head's own palette.
    Json restored = recordOf(doll());
    restored["p2"].erase("test/doll/colors/cloth");
    EXPECT_TRUE(restored == mother) << restored.write();
    const auto pregnant = dollAsset<TovoSpineBoolAsset>("variables/pregnant");
    EXPECT_TRUE(doll().GetBool(pregnant));

    // Born in the air, it lands on the ground.
    const auto baby = doll().GiveBirth({3, GROUND_Y + 2, 0}, commonArgs());
    EXPECT_EQ(baby->init().objectId().AsSpawnableObjectId()->instanceId.v, "little");
    Json born = recordOf(*baby);
    // The baby writes an "em2" of its own which WHOLE lacks, so it is taken out before the two are
    // compared.
    born.erase("em2");
    EXPECT_TRUE(born == WHOLE) << born.write();
    stepSeconds(1.5f);
    ASSERT_TRUE(baby->init().IsSnappedToSurface());
    EXPECT_EQ(baby->init().IsSnappedToSurface()->GetInit().name(), "Ground");
    EXPECT_LT(baby->init().position2D().y, GROUND_Y + 1);
    EXPECT_FALSE(doll().GetBool(pregnant));
    EXPECT_FALSE(recordOf(doll()).contains("bb"));

    // The first birth used up the baby, as the missing "bb" shows, so a second one returns nothing
    // and only logs a message.
    EXPECT_FALSE(doll().GiveBirth({}, commonArgs()));
    EXPECT_EQ(log.take("but it's not pregnant!"), 1);
}

TEST_F(CharacterRecordTest, WhatIsStaleIsRepairedWithOneMessage) {
    // Each case holds the key of a section, the JSON that takes its place, and a part of the
    // expected message. Where the same input stands twice, as with the empty "e", the two cases
    // check different parts of one message.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"p2", R"({"gone": "x"})", "Shared palette `gone` not found in build!"},
        {"p2", R"({"~colors/skin": "green"})", "index `green` not found! Setting random."},
        {"e", R"({"~variables/age": "ancient"})", "enum, assigning random. Available: [young, grown, old]"},
        {"e", R"({"~variables/age": "~variables/old", "gone": "x"})", "Enum `gone` not found, skipping."},
        {"e", "{}", "Possible=[age->young, age->grown, age->old]"},
        {"e", "{}", "Enum value `age` not found, assigning random: age->"},
        {"b", R"({"~variables/freckled": true, "gone": true})", "Bool `gone` not found, skipping."},
        {"b", "{}", "Bool `freckled` not found, assigning"},
        {"f", R"({"height": 1, "gone": 1})", "Float `gone` not found, skipping."},
        {"f", "{}", "Float `height` not found, assigning `0.5`. Saved=[]."},
        {"d", R"("gone")", "Disease `gone` not found!"},
        {"bp", R"({"head": {"s": "gone", "p2": {"gone": "x"}}})", "Palette `gone` for Character `/Head` not found!"},
        {"bp", R"({"head": {"s": "~wardrobe/painted_head", "p2": {"~colors/cloth": "x"}}})", "index `x` for Character"},
        {"bp", R"({"hat": {"c": {"s": "gone"}}})", "Clothing skin `gone` for `Hat` not found!"},
        {"bp", R"({"far": {"c": {"s": "~wardrobe/glove", "i": 2}}})", "doesn't have skin with index `2`!"},
        {"bp", R"({"far": {"c": {"s": "~wardrobe/gloves"}}})", "doesn't have skin with index `0`!"},
        {"bp", R"({"hat": {"c": {"s": "~wardrobe/cap", "p2": {"~colors/cloth": "x"}}}})", "palette with index `x`!"},
    };
    for (const auto& [key, value, message] : cases) {
        SCOPED_TRACE(value);
        Json stale = WHOLE;
        // The section is replaced, not merged. A "bp" with only "hat" thus loses the other five
        // parts, and since a single message is expected, their absence must go unreported.
        stale[key] = parse(value);
        doll().SetStateFromSave(resolve(stale));
        // ElementsAre with one matcher demands exactly one message, so an additional repair fails
        // the case just as a missing one does.
        EXPECT_THAT(repairs, testing::ElementsAre(HasSubstr(message)));
        step(2);

        // What the doll writes after a repair must resolve without another one, otherwise the same
        // message would return at every load. The result is dropped because only `repairs` matters
        // here.
        resolve(recordOf(doll()));
        EXPECT_THAT(repairs, testing::IsEmpty());
    }
}

TEST_F(CharacterRecordTest, ARepairInALoadNamesNoCharacterInItsText) {
    Json stale = WHOLE;
    stale["bp"]["head"]["p2"] = parse(R"({"gone": "x"})");
    // This goes through a load and not through `resolve`, so the message ends up in the log and
    // `repairs` stays out of it.
    restoreWith("doll", {CharacterSaveData::ReadFromJObject(stale)});
    EXPECT_EQ(log.take("Palette `gone` for Character `/Head` not found!"), 1);
}

TEST_F(CharacterRecordTest, AnEmptyRecordGivesTheDefaults) {
    const CharacterSaveDataResolved resolved = resolve(parse(R"({"t": 22})"));
    // The record names no body parts, yet all six that WHOLE lists by name are filled in.
    EXPECT_EQ(resolved.bodyParts.size(), 6u);
    EXPECT_EQ(resolved.bodyParts.at("head").skin->name(), "plain_head");
    EXPECT_EQ(resolved.bodyParts.at("top").clothingData->clothingAsset->name(), "shirt");
    EXPECT_TRUE(resolved.sharedPalettes.contains(dollAsset<TovoAnimationColorsPalette>("colors/skin")));

    // Empty "e", "b", "f" and "bp" are still written as empty objects, while the palettes, the
    // disease, the baby and "em2" are left out altogether when there are none.
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(CharacterSaveDataResolved().ToSaveData()).write(),
              R"({"t":22,"e":{},"b":{},"f":{},"bp":{}})");

    // A new character is never old.
    EXPECT_NE(resolve(WHOLE, true).enums.begin()->second->name(), "old");

    Json unused = WHOLE;
    // The doll does not write back a palette it has no use for: "spare" goes in with the record,
    // and only the skin colour comes out.
    unused["p2"]["test/doll/colors/spare"] = "white";
    doll().SetStateFromSave(resolve(unused));
    EXPECT_TRUE(recordOf(doll()).at("p2") == WHOLE.at("p2"));
}

TEST_F(CharacterRecordTest, ABabyNeedsATemplateButNotAnId) {
    Json mother = WHOLE;
    mother["bb"] = parse(R"({"instanceId": {"v": " "}, "template": "test/doll"})");
    // An id of one blank counts as not set and is replaced. Asking for more than one character
    // tells the new id from the blank that was saved.
    EXPECT_GT(resolve(mother).maybeBaby->instanceId.v.size(), 1u);
    EXPECT_EQ(log.take("Baby instance id not set"), 1);

    // The template that is gone is told of once, and by the record alone.
    mother["bb"]["template"] = "gone";
    EXPECT_FALSE(resolve(mother).maybeBaby);
    EXPECT_EQ(log.take("Baby template `gone` not found!"), 1);
    // The take above has already removed the record's own message, which also contains "gone". A
    // count of zero therefore means that nothing else complained about the template.
    EXPECT_EQ(log.take("gone"), 0);
}

TEST_F(CharacterRecordTest, ItsOwnIdsAreMappedButNotThoseOfItsBaby) {
    // Puts an id in each of two places: "cat" in the holder on the lap and "cat in hand" in the
    // left hand.
    const auto holding = [](const std::string& id) {
        auto record = std::make_shared<CharacterSaveData>();
        record->bodyParts["lap"].snappingHolder = SnapperHolderSaveData({SceneObjectId{id}});
        record->maybeEmotions.emplace().leftHandHeld = IObjectId(SceneObjectId{id + " in hand"});
        return record;
    };
    const auto mother = holding("cat");
    mother->maybeBaby = BabySaveData{{"little"}, "test/doll", holding("toy")};

    // The mapping returns a new record as a pointer to the base type, hence the cast. The callback
    // expects every id to be a SceneObjectId, which holds for all those made above.
    const auto mapped = std::static_pointer_cast<const CharacterSaveData>(mother->MapReferencedObjectIds(
        [](const IObjectId& id) { return SceneObjectId{"new " + id.as<SceneObjectId>()->v}; }));
    // The order is part of the check: the id in the hand comes before those of the body parts.
    EXPECT_EQ(mapped->GetReferencedObjectIds(),
              (std::vector<IObjectId>{SceneObjectId{"new cat in hand"}, SceneObjectId{"new cat"}}));
    // The baby's record still lists "toy in hand" and "toy", without the "new " that its mother's
    // ids were given.
    EXPECT_EQ(mapped->maybeBaby->saveData->GetReferencedObjectIds(), holding("toy")->GetReferencedObjectIds());
}

TEST_F(CharacterRecordTest, APatientWithoutARecordIsSkippedAndCostsNoOther) {
    // The three patients have no "data" at all, a null "data" and a full record. Doubled braces
    // are literal ones, as the text passes through format.
    const auto file = Patients::SaveFile::ReadFromJsonSync(
        format(R"({{"test/doll%absent": {{}}, "test/doll%null": {{"data": null}}, "test/doll%whole": {{"data": {}}}}})",
               recordOf(doll()).write()));
    const auto patients =
        file->All(commonArgs().bundleCache(),
                  [this](const std::string& text, ErrorCategory) { repairs.push_back(text); }, {"Attic"});
    ASSERT_EQ(patients.size(), 1U);
    EXPECT_EQ(patients[0].id.v, "test/doll%whole");
    // Each patient that is skipped gets one message naming it, and the one that loads gets none.
    EXPECT_THAT(repairs, testing::ElementsAre(HasSubstr("%absent"), HasSubstr("%null")));
}

} // namespace
} // namespace dv::game
