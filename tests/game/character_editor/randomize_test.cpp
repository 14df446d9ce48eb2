// A random look of what a form offers, and putting an edited character back into a location.

#include "game/clothing/body_part.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure_runtime.h"
#include "game/saving/object_resolver.h"
#include "kit/preferences/pref_val.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::Contains;
using ::testing::HasSubstr;

// The first two forms name a template and the plain one has no categories. The random one is full
// of cases that must not take effect: a hidden category, a null group, a hidden variable and a
// chance of 0. Its other chances are 1, so apart from the choice of skins its outcome is fixed.
constexpr auto FORMS = R"({
  "doll": {"CharacterEditorFormData": {"characterTemplateMesh": "test/doll"}},
  "tall": {"CharacterEditorFormData": {"characterTemplateMesh": "test/tall"}},
  "plain": {"CharacterEditorFormData": {}},
  "random": {"CharacterEditorFormData": {"categories": [
    {"label": "Hidden", "hideInCharacterEditor": true, "subCategories": [{"label": "Old", "groupFilter": [
      {"EnumVariable": {"enumCase": "test/doll/variables/old", "chanceToRandomize": 1}}]}]},
    {"label": "Look", "subCategories": [
      {"label": "Pair", "groupFilter": [
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_head", "chanceToRandomizeNonEmpty": 1,
                            "preferToBeUsedWithNextGroupTogether": true}},
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_lap", "chanceToRandomizeNonEmpty": 1}}]},
      {"label": "Vars", "groupFilter": [
        null,
        {"BoolVariable": {"bool": "test/doll/variables/freckled", "hideInCharacterEditor": true,
                          "chanceToRandomizeTrue": 0}},
        {"EnumVariable": {"enumCase": "test/doll/variables/young", "chanceToRandomize": 1}},
        {"EnumVariable": {"enumCase": "test/doll/variables/grown", "chanceToRandomize": 1}},
        {"ClothingGroup": {"group": "test/doll/wardrobe/test_top", "chanceToRandomize": 0}},
        {"Slider": {"variable": "height", "min": 0.25, "max": 0.25}}]}]}]}}
})";

// The hidden skin stands first on purpose. Pairing by place has to leave it out before counting,
// or "one" would move to the second place and match the wrong head.
constexpr auto LAP_SKINS = R"({
  "hidden": {"TovoSpineAnimationSkinAsset": {"forGroup": "wardrobe/test_lap", "hideInCharacterEditor": true,
             "skins": [{"SpriteReplacement": ["body", "cloth"]}]}},
  "one": {"TovoSpineAnimationSkinAsset": {"forGroup": "wardrobe/test_lap", "skins": [{"SpriteReplacement": ["body", "cloth"]}]}},
  "two": {"TovoSpineAnimationSkinAsset": {"forGroup": "wardrobe/test_lap", "skins": [{"SpriteReplacement": ["body", "flesh"]}]}}
})";

class RandomizeTest : public CharacterEditorTest {
protected:
    // The base is set up first, then the files are added, and the doll is spawned after open().
    void SetUp() override {
        CharacterEditorTest::SetUp();
        addFile("editor/forms.assets.json", FORMS);
        addFile("test/doll/lap.assets.json", LAP_SKINS);
        open();
        doll = &spawnDoll();
        settings = catalogue();
        // This sets the order that pairing by place depends on: without the hidden skin, "one" is
        // at place 0 and "two" at place 1.
        settings.allSkinItemsByGroup.set(dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/test_lap"),
                                         {dollAsset<TovoSpineAnimationSkinAsset>("lap/hidden"),
                                          dollAsset<TovoSpineAnimationSkinAsset>("lap/one"),
                                          dollAsset<TovoSpineAnimationSkinAsset>("lap/two")});
    }

    // Runs a form on the doll as it stands now. What it wears is gathered anew for each call, so
    // repeated runs start from the result of the one before.
    void randomize(const std::string& form) {
        ActiveClothing clothing;
        for (const auto& bodyPart : doll->bodyParts()) {
            // Body parts that carry no clothing have nothing to enter and are skipped.
            if (bodyPart->clothing()) {
                clothing.insert(bodyPart->slot(), bodyPart->clothing());
            }
        }
        // Colours come from the fixture's memory, which lives as long as the test, so later runs
        // in one test share it with earlier ones.
        const GetCachedColorPalette colors = [this](const auto& group, const auto& palette) {
            return memory.get(group, palette);
        };
        formAsset(form)->Randomize(*doll, settings, colors, clothing, nullptr, commonArgs().templatesCache());
    }

    // Gives an empty name when the body part has no skin, so a comparison fails with a readable
    // text instead of a null access.
    std::string skinOf(const std::string& saveTag) const {
        const auto skin = TovoSpineBodyPartTag(saveTag).GetBodyPart(*doll)->skin().value();
        return skin ? skin->name() : "";
    }

    // Looks for the value by the name of its enum type, as the doll may hold values of several
    // enums. Without one of that type the result is empty.
    std::string age() const {
        for (const auto& value : doll->animationInit().getEnums()) {
            if (value->enumType()->name() == "age") {
                return value->name();
            }
        }
        return "";
    }

    // Null until SetUp has spawned the doll.
    SpineCharacter* doll = nullptr;
    ClothesCatalogue settings;
    CharacterEditorColorMemory memory;
};

TEST_F(RandomizeTest, AFormWithoutCategoriesResetsTheLookButKeepsTheVariables) {
    // Painting gives the doll another head than the default, so the plain head found below proves
    // a reset.
    paint(*doll);
    // Both variables are set before the run, so that a reset of either would show.
    doll->SetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled"), true);
    doll->SetEnum(dollAsset<TovoSpineEnumCaseAsset>("variables/old"));
    randomize("plain");
    EXPECT_EQ(skinOf("head"), "plain_head");
    EXPECT_TRUE(doll->GetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled")));
    EXPECT_EQ(age(), "old");
    // The skin that every doll wears has a colour again, as one read from a file would.
    EXPECT_TRUE(doll->animationInit().GetSharedColorPalette(dollAsset<TovoAnimationColorsPalette>("colors/skin")));
    // The shirt is the top's default.
    EXPECT_TRUE(TovoSpineBodyPartTag("top").GetBodyPart(*doll)->clothing()->equippedClothing());
}

TEST_F(RandomizeTest, PairedSkinsMatchByPlaceAndNeitherListGivesAHiddenSkin) {
    // The form's group for this variable is hidden and has a chance of 0 for true. Starting from
    // true makes it visible if that group ran after all.
    doll->SetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled"), true);
    std::set<std::string> pairs;
    // With two equally likely pairs, the chance that 30 runs miss one of them is 2 / 2^30, about
    // two in a billion.
    for (int run = 0; run < 30; ++run) {
        randomize("random");
        pairs.insert(skinOf("head") + "+" + skinOf("lap"));
        // A failing group is logged, and the groups after it still run.
        const auto errors = log.takeErrors();
        // Filter 0 is the null entry at the head of the "Vars" list. The checks below concern
        // groups that come after it.
        EXPECT_THAT(errors, Contains(HasSubstr("Failed to randomize filter 0 in Vars in Look. See next exception.")));
        // Hidden groups and categories change nothing; of two cases of one enum the later wins.
        EXPECT_TRUE(doll->GetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled")));
        // "young" and "grown" both have a chance of 1 and run in that order. "old" belongs to the
        // hidden category.
        EXPECT_EQ(age(), "grown");
        // The slider's minimum equals its maximum, so the draw has one possible result. A quarter
        // is exact in binary, which allows the plain comparison.
        EXPECT_EQ(doll->animationInit().GetFloat(TovoSpineFloat("height")).value(), 0.25f);
    }
    // Comparing the whole set checks two things: both pairs do occur, and no mixed or hidden one
    // ever did in these runs.
    EXPECT_EQ(pairs, (std::set<std::string>{"plain_head+one", "painted_head+two"}));
}

TEST_F(RandomizeTest, AnEditedCharacterOfAnotherTemplateReplacesTheOldOneThreeFramesLaterUnderItsInstanceId) {
    SpineCharacter& old = spawnDoll(2);
    // Copied by value, because the character that it belongs to is destroyed later in the test.
    const SpawnableObjectId id = *old.init().objectId().AsSpawnableObjectId();
    paint(old);
    const CharacterSaveDataResolved record = old.CreateSaveData2(false, true);
    // Left open at first, so that the test decides when the location counts as ready.
    Promise<CommonArgs> commonArgsPromise;
    const CharacterToEditData edit = CharacterToEditData::RegularSceneEdit(None, commonArgsPromise.future());

    edit.applySaveDataToSceneObject(id, record, TemplateAddress{TALL});
    // Nothing happens before the location is ready.
    step(5);
    EXPECT_TRUE(resolver().TryGetObjectById(id));
    commonArgsPromise.TryComplete(CommonArgs(&commonArgs()));
    step(1);
    // The replacement keeps the instance id and takes the new template, so its full id differs
    // from the old one.
    const SpawnableObjectId tallId(TemplateAddress{TALL}, id.instanceId);
    // One frame after the location is ready the new character must not be there yet.
    EXPECT_FALSE(resolver().TryGetObjectById(tallId));
    step(3);
    settle();
    const Handle<InteractableObjectBaseInit> tall = resolver().TryGetObjectById(tallId);
    ASSERT_TRUE(tall);
    EXPECT_FALSE(resolver().TryGetObjectById(id));
    EXPECT_EQ(headSkin(*tall->GetProperty<SpineCharacter>()), "painted_head");
    // Depth zero is where a character has not yet found a place to stand; any other depth shows
    // that it has.
    EXPECT_NE(tall->position3D().z, 0);

    // Of the same template, it takes the look where it is.
    const std::size_t count = resolver().initToHolder().size();
    // The head is changed first, so that the painted head found at the end must come from the
    // record.
    paint(*tall->GetProperty<SpineCharacter>(), "plain_head");
    edit.applySaveDataToSceneObject(tallId, record, TemplateAddress{TALL});
    step(5);
    // An unchanged number of objects, with the old handle still in use below, shows that nothing
    // was spawned or replaced.
    EXPECT_EQ(resolver().initToHolder().size(), count);
    EXPECT_EQ(headSkin(*tall->GetProperty<SpineCharacter>()), "painted_head");
}

TEST_F(RandomizeTest, ACharacterPutBackAtDepthZeroTriesToFallAgainButNotForEver) {
    // A fall that finds nothing leaves the character where it is.
    const auto standStill = [](int& tries) { return [&tries](InteractableObjectBaseInit&) { ++tries; }; };
    const auto atDepthZero = [&](float x) -> SpineCharacter& {
        SpineCharacter& character = spawnDoll(x);
        // The position is read, changed and written back whole, so x and y stay as they were
        // spawned.
        Vector3 at = character.init().position3D();
        at.z = 0;
        character.init().getTransform().SetPosition3D(at);
        return character;
    };

    // It gives up after a bounded number of tries, and says so.
    {
        // The callback holds a reference to this counter, so the retries must have ended before
        // the block does. The same holds for the two blocks below.
        int tries = 0;
        SpineCharacter& character = atDepthZero(-3);
        FallUntilItStands(&character.init(), CommonArgs(&commonArgs()), standStill(tries));
        // Waits ten intervals longer than the tries can take: with 25 tries, 35 intervals.
        stepSeconds(FALL_RETRY_SECONDS * (FALL_RETRIES + 10));
        EXPECT_EQ(tries, FALL_RETRIES);
        EXPECT_THAT(log.takeErrors(), Contains(HasSubstr("found nothing to stand on after 25 tries.")));
        stepSeconds(2);
        EXPECT_EQ(tries, FALL_RETRIES);
    }
    // It stops when the character is gone.
    {
        int tries = 0;
        SpineCharacter& character = atDepthZero(0);
        FallUntilItStands(&character.init(), CommonArgs(&commonArgs()), standStill(tries));
        // Half an interval past the third keeps the moment of destruction clear of a try that is
        // just falling due.
        stepSeconds(FALL_RETRY_SECONDS * 3.5f);
        const int before = tries;
        EXPECT_GT(before, 0);
        Spawning::UnsnapEverythingAndDestroy(character.init(), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        stepSeconds(FALL_RETRY_SECONDS * (FALL_RETRIES + 10));
        EXPECT_EQ(tries, before);
        // A character that is gone ends the retries silently; the message about giving up is for
        // one that still exists.
        EXPECT_TRUE(log.takeErrors().empty());
    }
    // It stops as soon as the character stands on something.
    {
        int tries = 0;
        SpineCharacter& character = atDepthZero(3);
        FallUntilItStands(&character.init(), CommonArgs(&commonArgs()), [&tries](InteractableObjectBaseInit& init) {
            ++tries;
            Vector3 at = init.position3D();
            // A depth other than zero ends the retries, so the long wait below must add no second
            // try.
            at.z = 1;
            init.getTransform().SetPosition3D(at);
        });
        stepSeconds(FALL_RETRY_SECONDS * (FALL_RETRIES + 10));
        EXPECT_EQ(tries, 1);
    }
}

TEST_F(RandomizeTest, TheDrawerOpensItsTabOfEditedCharactersOnceAfterANewCharacterWasMade) {
    CharacterSelectionData data;
    int opened = 0;
    DisposableTracker tracker;
    data.openCharacterEditorTabInCharacterSelectionMenu.Subscribe(tracker, [&] { ++opened; });
    // The mark is kept in the preferences and not in the data object.
    PrefVal::Bool(CharacterSelectionData::NEW_CHARACTER_WAS_CREATED_KEY, false).Set(true);
    data.OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded();
    // The default given here is true, so reading false proves that a value was stored. The mark is
    // cleared at once, before the tab opens.
    EXPECT_FALSE(PrefVal::Bool(CharacterSelectionData::NEW_CHARACTER_WAS_CREATED_KEY, true).Get());
    // The opening is delayed: not yet after 0.2 seconds, but done after 0.3 in all.
    stepSeconds(0.2f);
    EXPECT_EQ(opened, 0);
    stepSeconds(0.1f);
    EXPECT_EQ(opened, 1);
    // The mark is already cleared, so this call must do nothing, even when given much longer than
    // the delay.
    data.OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded();
    stepSeconds(1);
    EXPECT_EQ(opened, 1);
    tracker.Dispose();
}

} // namespace
} // namespace dv::game
