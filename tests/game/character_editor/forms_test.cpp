// Character forms, their item groups, item ids, seen items and the colours of an opening.

#include "engine/storage/preferences.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/voices.h"
#include "kit/preferences/pref_val.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Groups = std::span<const Owned<IItemsToShow>>;

// The forms a to d make an inheritance tree: a takes from b and c, and b takes from d. Each click
// box offset equals the place of its form's letter, so the order of boxes can be read from x. The
// tests address the filters of "groups" by position, from 0 to 11, so a new filter belongs at the
// end; one put in between would shift the indexes after it.
constexpr auto FORMS = R"({
  "doll": {"CharacterEditorFormData": {"characterTemplateMesh": "test/doll"}},
  "tall": {"CharacterEditorFormData": {"characterTemplateMesh": "test/tall"}},
  "hidden": {"CharacterEditorFormData": {"hideInCharacterEditor": true}},
  "a": {"CharacterEditorFormData": {"inheritCategoriesFrom": ["b", "c"], "categories": [{"label": "A"}],
        "clickOnCharacterVisualData": [{"target": "test/doll/wardrobe/test_hat", "offset": [1, 0]}]}},
  "b": {"CharacterEditorFormData": {"inheritCategoriesFrom": ["d"], "categories": [{"label": "B"}],
        "clickOnCharacterVisualData": [{"target": "test/doll/wardrobe/test_hat", "offset": [2, 0]}]}},
  "c": {"CharacterEditorFormData": {"categories": [{"label": "C1"}, {"label": "C2"}],
        "clickOnCharacterVisualData": [{"target": "test/doll/wardrobe/test_hat", "offset": [3, 0]}]}},
  "d": {"CharacterEditorFormData": {"categories": [{"label": "D", "subCategories": [{"label": "Plain"}]}],
        "clickOnCharacterVisualData": [{"target": "test/doll/wardrobe/test_hat", "offset": [4, 0]}]}},
  "loop": {"CharacterEditorFormData": {"inheritCategoriesFrom": ["loop"], "categories": [{"label": "L"}]}},
  "substitutes": {"CharacterEditorFormData": {"formSubstitutions": {"hidden": "substitutes", "doll": "substitutes"}}},
  "groups": {"CharacterEditorFormData": {"categories": [{"label": "All", "subCategories": [{"label": "Groups",
    "groupFilter": [
      {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_head", "dedicatedEmptyAsset": "test/doll/wardrobe/plain_head"}},
      {"ClothingGroup": {"group": "test/doll/wardrobe/test_head"}},
      {"ClothingGroup": {"group": "test/doll/wardrobe/test_top"}},
      {"ClothingMultiSlotGroup": {"groups": ["test/doll/wardrobe/test_far_hand", "test/doll/wardrobe/test_near_hand"]}},
      {"ClothingMultiSlotGroup": {"groups": ["test/doll/wardrobe/test_far_hand"]}},
      {"ClothingMultiSlotGroup": {"groups": ["test/doll/wardrobe/test_far_hand"], "anyOfTheGroupsMustBePresent": true}},
      {"OtherCharacterForm": {"characterEditorFormData": "doll"}},
      {"OtherCharacterForm": {"characterEditorFormData": "hidden"}},
      {"BoolVariable": {"bool": "test/doll/variables/freckled", "hideInCharacterEditor": true}},
      {"EnumVariable": {"enumCase": "test/doll/variables/grown"}},
      {"Slider": {"variable": "height", "min": 0, "max": 1}},
      {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_hat"}}
    ]}]}]}}
})";

// The helmet uses the same plain head that the first filter of "groups" names as its empty asset.
// The dyed palette has a default that is not its first colour, and the scarf's default colour
// names the cloth palette, so that tests can tell these sources of a colour apart.
constexpr auto EXTRA = R"({
  "sub": "TovoSpineAnimationSkinPartsSubGroup",
  "helmet": {"ClothingLibrarySingleSpineAsset": {"asset": "wardrobe/plain_head", "onGroundVisual": "UseSpine"}},
  "dyed": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "defaultPaletteIndex": "navy",
           "colors": {"red": ["#ff0000"], "navy": ["#000080"]}}},
  "scarf": {"ClothingLibrarySpineMultiSlotAsset": {"assets": ["wardrobe/far_glove"], "onGroundVisual": "UseSpine",
            "defaultColorInCharacterEditor": ["colors/cloth", "sky"]}}
})";

class CharacterFormsTest : public CharacterEditorTest {
protected:
    // Both files are added here because some tests look assets up without calling open(). The
    // second file's path is what makes its assets reachable as "extra/...".
    void SetUp() override {
        CharacterEditorTest::SetUp();
        addFile("editor/forms.assets.json", FORMS);
        addFile("test/doll/extra.assets.json", EXTRA);
    }

    static std::vector<std::string> labels(const CharacterEditorFormData::Categories& categories) {
        return ToVector(categories, [](const auto* category) { return category->label(); });
    }

    // The result is a view into the filters held by the form asset, not a copy, and covers only
    // the first subcategory of its first category.
    static Groups groups() { return formAsset("groups")->categoriesThisOnly()[0].subCategories()[0].groupFilter(); }
    // The cast to a reference throws std::bad_cast when the filter at this index is of another
    // kind, so a wrong index fails at once instead of testing the wrong group.
    template <class Kind>
    static const Kind& group(std::size_t index) {
        return dynamic_cast<const Kind&>(*groups()[index]);
    }

    static ActiveBodyParts bodyPartsOf(const SpineCharacter& character) {
        ActiveBodyParts parts;
        for (const auto& bodyPart : character.bodyParts()) {
            parts.insert(bodyPart->slot(), bodyPart.handle());
        }
        return parts;
    }
    // Parts without clothing support are left out, but a part that has it is entered even when it
    // wears nothing. This differs from bodyPartsOf, which enters each part.
    static ActiveClothing clothingOf(const SpineCharacter& character) {
        ActiveClothing clothing;
        for (const auto& bodyPart : character.bodyParts()) {
            if (bodyPart->clothing()) {
                clothing.insert(bodyPart->slot(), bodyPart->clothing());
            }
        }
        return clothing;
    }

    // Turns ids into their stored keys, so that expectations can be written as plain asset paths
    // and names.
    static std::vector<std::string> keysOf(const std::vector<CharacterEditorItemId>& ids) {
        return ToVector(ids, [](const auto& id) { return id.ToPrefStr(); });
    }
};

TEST_F(CharacterFormsTest, InheritedCategoriesComeFirstAndOwnClickBoxesFirst) {
    EXPECT_THAT(labels(formAsset("c")->CreateCategoriesArray()), ElementsAre("C1", "C2"));
    // Parents are expanded in depth before the form's own categories: b first brings in d, giving
    // D and B, then c gives C1 and C2, and A comes last.
    EXPECT_THAT(labels(formAsset("a")->CreateCategoriesArray()), ElementsAre("D", "B", "C1", "C2", "A"));
    // The list of the form's own categories stays as written; the expansion above does not add to
    // it.
    EXPECT_EQ(formAsset("a")->categoriesThisOnly().size(), 1U);
    const auto boxes = formAsset("a")->clickOnCharacterVisualData();
    // Click boxes go the other way, with a form's own before those of its parents. So a gives 1, b
    // gives 2, then b's parent d gives 4, and c, the second parent of a, gives 3.
    EXPECT_THAT(ToVector(boxes, [](const auto* box) { return box->offset().x; }), ElementsAre(1, 2, 4, 3));
    EXPECT_FALSE(boxes[0]->hasConditions());
    const auto& plain = formAsset("d")->categoriesThisOnly()[0].subCategories()[0];
    // The subcategory in the data names no row size, so both layouts fall back to three items.
    EXPECT_EQ(plain.ItemsPerRow(false), 3);
    EXPECT_EQ(plain.ItemsPerRow(true), 3);
}

TEST_F(CharacterFormsTest, AFormThatInheritsItselfIsReportedAndFollowedOnlyOnce) {
    // Validation finds the cycle without building anything, while the ordinary chain of a passes.
    EXPECT_THAT(formAsset("loop")->Validate(), ElementsAre(::testing::Field(&CustomError::error, HasSubstr("itself"))));
    EXPECT_TRUE(formAsset("a")->Validate().empty());
    // Building the categories must end in spite of the cycle: the second visit is skipped and
    // logged, so L appears once. The logged error is then taken from the log and checked.
    EXPECT_THAT(labels(formAsset("loop")->CreateCategoriesArray()), ElementsAre("L"));
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("includes itself")));
}

TEST_F(CharacterFormsTest, ASubGroupFilterWithoutASubGroupAdmitsOnlyAssetsWithoutOne) {
    const auto subGroup = dollAsset<TovoSpineAnimationSkinPartsSubGroup>("extra/sub");
    // A filter with no subgroup is not a wildcard: it turns away assets that have one. The two
    // filters are tried both ways round to show this.
    const CharacterEditorFormData::SubGroupFilter none;
    const CharacterEditorFormData::SubGroupFilter some{Some(subGroup)};
    EXPECT_TRUE(none.Passes(None));
    EXPECT_FALSE(none.Passes(Some(subGroup)));
    EXPECT_TRUE(some.Passes(Some(subGroup)));
    EXPECT_FALSE(some.Passes(None));
}

TEST_F(CharacterFormsTest, EachGroupListsItsMembers) {
    open();
    const SpineCharacter& doll = spawnDoll();
    // Held by value, so the additions below are made to this test's own catalogue.
    ClothesCatalogue settings = catalogue();
    settings.allSingleClothingItemsByGroup.set(dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/test_head"),
                                               {dollAsset<ClothingLibrarySingleSpineAsset>("extra/helmet")});
    // Listed under the hat group so that the last filter has a candidate to reject; otherwise its
    // empty result would prove nothing.
    settings.allSkinItemsByGroup.set(dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/test_hat"),
                                     {dollAsset<TovoSpineAnimationSkinAsset>("wardrobe/hat_skin")});
    // The order matters for filter 6: "substitutes" comes before "doll", and its data says it
    // replaces both "doll" and "hidden".
    const std::vector<CharacterFormDataResolved> forms{form("tall"), form("substitutes"), form("doll")};
    const auto idsOf = [&](std::size_t index) {
        return keysOf(groups()[index]->AllItemsIds(settings, bodyPartsOf(doll), clothingOf(doll), doll, forms));
    };
    // The plain head is the group's empty skin, and the helmet's.
    EXPECT_THAT(idsOf(0), ElementsAre("test/doll/wardrobe/painted_head"));
    std::vector<Handle<TovoSpineAnimationSkinAsset>> skins;
    Handle<BodyPart> head;
    // The skins and the matching body part come back through the two reference arguments, and the
    // return value tells whether the group applies to this character.
    EXPECT_TRUE(group<IItemsToShow::SkinPartsGroup>(0).CollectAllItemsThatBelongInThisGroup(settings, skins, head,
                                                                                            bodyPartsOf(doll)));
    EXPECT_THAT(ToVector(skins, [](const auto& skin) { return skin->name(); }), ElementsAre("painted_head"));
    EXPECT_EQ(head->saveTag(), "head");
    // The head wears nothing, and the top wears the shirt.
    EXPECT_TRUE(idsOf(1).empty());
    EXPECT_THAT(idsOf(2), ElementsAre("test/doll/wardrobe/shirt"));
    // The glove covers both hands, so a filter naming both groups admits it. Filter 4 names the
    // far hand alone and gets nothing, while filter 5 names the same hand but is content with a
    // partial match.
    EXPECT_THAT(idsOf(3), ElementsAre("test/doll/wardrobe/glove"));
    EXPECT_TRUE(idsOf(4).empty());
    EXPECT_THAT(idsOf(5), ElementsAre("test/doll/wardrobe/glove"));
    // The first form that stands in for the doll's.
    EXPECT_THAT(idsOf(6), ElementsAre("doll"));
    // The id keeps the name of the form the filter asks for, "doll", while the data found is that
    // of the substitute. Code that needs the real form has to resolve it and not read it from the
    // id.
    EXPECT_EQ(group<IItemsToShow::OtherCharacterForm>(6).CollectAllItemsThatBelongInThisGroup(forms)->formData,
              formAsset("substitutes"));
    // A form hidden from the editor stays out even though "substitutes" is there to replace it.
    // The hidden bool variable is left out as well.
    EXPECT_TRUE(idsOf(7).empty());
    EXPECT_TRUE(idsOf(8).empty());
    EXPECT_THAT(idsOf(9), ElementsAre("test/doll/variables/grown"));
    EXPECT_THAT(idsOf(10), ElementsAre("height"));
    // A garment's skin is no skin of its own.
    EXPECT_TRUE(idsOf(11).empty());
}

TEST_F(CharacterFormsTest, AGarmentPutOnAgainKeepsItsColoursAndASetGetsTheColourOfItsFirstPart) {
    open();
    SpineCharacter& doll = spawnDoll();
    ClothingSupport& top = *bodyPart("top").clothing();
    const auto shirt = dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt");
    const auto cloth = dollAsset<TovoAnimationColorsPalette>("colors/cloth");
    // The shirt starts in coral, a different colour from the one the callback below would give, so
    // a lost colour would be visible.
    top.SetState(EquipState{shirt, {{cloth, TovoAnimationColorsPaletteIndex("coral")}}, 0});
    int asked = 0;
    // Counts its calls, because the test is as much about when a colour is asked for as about
    // which one is used.
    const GetClothingPaletteIdx sky = [&](const auto&, const auto&) {
        ++asked;
        return TovoAnimationColorsPaletteIndex("sky");
    };
    // The shirt is already on this part, so its palette is kept and the callback is not called.
    IItemsToShow::ClothingGroup::ApplyThisItemPropertiesStatic(doll, shirt, &top, sky, commonArgs().templatesCache());
    EXPECT_EQ(top.equippedClothing()->thisSlotColorPalettes.at(cloth).paletteId(), "coral");
    EXPECT_EQ(asked, 0);

    const auto glove = dollAsset<ClothingLibrarySpineMultiSlotAsset>("wardrobe/glove");
    // The glove was not worn before, so a colour is needed. It is asked for once and then shared
    // by both hands; asking per hand could give the two gloves different colours.
    group<IItemsToShow::ClothingMultiSlotGroup>(3).ApplyThisItemProperties(doll, glove, sky,
                                                                           commonArgs().templatesCache());
    EXPECT_EQ(asked, 1);
    for (const char* hand : {"far", "near"}) {
        const auto worn = bodyPart(hand).clothing()->equippedClothing();
        ASSERT_TRUE(worn);
        // Both hands refer to the whole set as their garment. What differs between them is the
        // index of the skin within the set, which is 1 for the near hand.
        EXPECT_EQ(worn->clothingAsset, Handle<ClothingLibraryAssetSpineBase>(glove));
        EXPECT_EQ(worn->thisSlotColorPalettes.at(cloth).paletteId(), "sky");
    }
    EXPECT_EQ(bodyPart("near").clothing()->equippedClothing()->equippedSkinAssetIdx, 1);
}

TEST_F(CharacterFormsTest, ItemIdsAreEqualByCaseAndAsset) {
    const auto cap = dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/cap");
    // This is the cap's own skin, yet its id must differ from the cap's: the kind of item is part
    // of the comparison.
    const auto hatSkin = dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/hat_skin");
    const CharacterEditorItemId capId(cap);
    EXPECT_EQ(capId, CharacterEditorItemId(cap));
    // Equal ids must give equal hashes, or lookups in hashed containers would miss them.
    EXPECT_EQ(capId.GetHashCode(), CharacterEditorItemId(cap).GetHashCode());
    EXPECT_NE(capId, CharacterEditorItemId(hatSkin));
    // A slider and a form are known by their names, which may equal other keys, but never their ids.
    const CharacterEditorItemId slider(TovoSpineFloat("doll"));
    const CharacterEditorItemId form(formAsset("doll"));
    // Both keys are the bare word "doll", so a key alone cannot tell what kind of item it came
    // from.
    EXPECT_EQ(slider.ToPrefStr(), form.ToPrefStr());
    EXPECT_NE(slider, form);
    EXPECT_EQ(CharacterEditorItemId(hatSkin).orderInCharacterEditor(), Some(0));
    EXPECT_EQ(form.orderInCharacterEditor(), None);
    // Asking an id for the case it holds gives the value, and asking for another case gives None
    // rather than failing.
    EXPECT_EQ(slider.AsSlider(), Some(TovoSpineFloat("doll")));
    EXPECT_EQ(slider.AsSkin(), None);
}

TEST_F(CharacterFormsTest, SeenItemsAreStoredOnceAndAFirstStartSeesEverything) {
    const StoredValue<OrderedSet<std::string>> seen = SeenItems::Create();
    const CharacterEditorItemId cap(dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/cap"));
    const CharacterEditorItemId height(TovoSpineFloat("height"));
    // The set starts empty, so both items are stored as already seen and are not marked as new to
    // the player.
    SeenItems::SeedIfEmpty(seen, std::vector{cap, height});
    EXPECT_EQ(log.take("seenItemsPrefs initialized with 2 items"), 1);
    EXPECT_FALSE(SeenItems::IsNew(seen.rx().value(), cap));

    int changes = 0;
    DisposableTracker tracker;
    // Subscribing without the first emission keeps the counter at 0 until a real change comes.
    seen.rx().SubscribeWithoutEmit(tracker, [&] { ++changes; });
    // The height was seeded above, so marking it again leaves the set alone and does not notify
    // subscribers.
    SeenItems::SetAsSeen(seen, height);
    EXPECT_EQ(changes, 0);
    const CharacterEditorItemId freckled(dollAsset<TovoSpineBoolAsset>("variables/freckled"));
    EXPECT_TRUE(SeenItems::IsNew(seen.rx().value(), freckled));
    SeenItems::SetAsSeen(seen, freckled);
    EXPECT_EQ(changes, 1);
    // Reads the preference by its key instead of through the value above, which shows that the
    // change was stored. The first item seeded is still first, and the three entries are cap,
    // height and freckled.
    EXPECT_THAT(*PrefVal::StringSet(SeenItems::PREF_KEY, {}).Get().begin(), ::testing::StrEq("test/doll/wardrobe/cap"));
    EXPECT_EQ(PrefVal::StringSet(SeenItems::PREF_KEY, {}).Get().size(), 3U);
    // Once there is something, nothing more is seeded.
    SeenItems::SeedIfEmpty(seen, std::vector{CharacterEditorItemId(formAsset("a"))});
    EXPECT_EQ(seen.rx().value().size(), 3U);
    // Ends the subscription while the counter it holds by reference is still alive.
    tracker.Dispose();
}

TEST_F(CharacterFormsTest, TheColoursOfAnOpeningAreRememberedBySkinGarmentAndGroup) {
    CharacterEditorColorMemory colors;
    const auto group = dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/test_hat");
    const auto cloth = dollAsset<TovoAnimationColorsPalette>("colors/cloth");
    const auto dyed = dollAsset<TovoAnimationColorsPalette>("extra/dyed");
    // Which colour comes out is left open. What counts is that the first answer is remembered for
    // the group, so repeated calls agree until the memory is cleared.
    const TovoAnimationColorsPaletteIndex first = colors.get(group, cloth);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(colors.get(group, cloth), first);
    }
    colors.ClearPerGroup();
    EXPECT_TRUE(colors.commonColorsPerGroup.empty());

    // A single garment and its skin share their colours.
    colors.set(Handle<ClothingLibraryAssetSpineBase>(dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/cap")), cloth,
               TovoAnimationColorsPaletteIndex("coral"));
    // The colour was set through the cap and is read here through its skin, so both must lead to
    // the same entry.
    EXPECT_EQ(colors.get(dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/hat_skin"), cloth).paletteId(), "coral");
    // A garment's own colour holds only for its own palette.
    const auto scarf =
        Handle<ClothingLibraryAssetSpineBase>(dollAsset<ClothingLibrarySpineMultiSlotAsset>("extra/scarf"));
    // Nothing was set for the scarf, so its own default, sky, applies to the cloth palette. The
    // dyed palette is not the one that default names, so it falls back to its own default, navy,
    // and not to red, which is listed first.
    EXPECT_EQ(colors.get(scarf, cloth).paletteId(), "sky");
    EXPECT_EQ(colors.get(scarf, dyed).paletteId(), "navy");
}

TEST(CharacterEditorSortingIndexTest, OneGroupsSkinsKeepTheirOrderFarDownTheList) {
    // Within group 40 a higher order sorts later, yet even order 9999 stays ahead of order 0 in
    // group 41. The order therefore has to weigh less than one step between groups.
    EXPECT_LT(CharacterEditorSortingIndex::Skin(1, 40, false), CharacterEditorSortingIndex::Skin(2, 40, false));
    EXPECT_LT(CharacterEditorSortingIndex::Skin(9999, 40, false), CharacterEditorSortingIndex::Skin(0, 41, false));
    // The kinds keep apart as well: voices come before clothing, and clothing before skins, even
    // where the earlier kind has the higher order, as with voice 5 against clothing 0.
    EXPECT_LT(CharacterEditorSortingIndex::Clothing(3, false), CharacterEditorSortingIndex::Skin(0, 0, false));
    EXPECT_LT(CharacterEditorSortingIndex::Voice(5, false), CharacterEditorSortingIndex::Clothing(0, false));
    EXPECT_LT(CharacterEditorSortingIndex::OtherCharacterForm(3, false),
              CharacterEditorSortingIndex::BoolVariable(0, false));
    EXPECT_EQ(CharacterEditorSortingIndex::EnumVariable(1, true), 120000 + 555 + 10000);
}

} // namespace
} // namespace dv::game
