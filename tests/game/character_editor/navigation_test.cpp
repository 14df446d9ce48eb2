// Finding one's way among the character editor's tabs, the eyes following a finger, and applying the newest undo step.

#include "game/character_editor/item_groups.h"
#include "game/character_editor/navigation.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "game/figures/skin_templates.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/game/character_editor_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

// Categories are known by their position: 0 is Face, 1 has a single skin and 2 is Clothes, with
// Hats at 0 and Tops at 1. The hat group is listed under both Hats and Tops, so a search for a hat
// has two possible answers and shows which one comes first.
constexpr auto FORMS = R"({
  "doll": {"CharacterEditorFormData": {"characterTemplateMesh": "test/doll", "categories": [
    {"label": "Face", "subCategories": [
      {"label": "Head", "analyticsName": "head", "groupFilter": [
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_head"}}]}]},
    {"label": "Only one skin", "subCategories": [
      {"label": "Lap", "analyticsName": "lap", "groupFilter": [
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_lap"}}]}]},
    {"label": "Clothes", "subCategories": [
      {"label": "Hats", "analyticsName": "hats", "groupFilter": [
        {"ClothingGroup": {"group": "test/doll/wardrobe/test_hat"}}]},
      {"label": "Tops", "analyticsName": "tops", "groupFilter": [
        {"ClothingGroup": {"group": "test/doll/wardrobe/test_top"}},
        {"ClothingGroup": {"group": "test/doll/wardrobe/test_hat"}}]}]}]}},
  "tall": {"CharacterEditorFormData": {"characterTemplateMesh": "test/tall"}}
})";

// The navigation functions get their state passed in, so the fixture holds the pieces that the
// screen would: the view of the doll, the catalogue, the items of each tab and the current tabs.
class CharacterEditorNavigationTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        addFile("editor/forms.assets.json", FORMS);
        open();
        doll = &spawnDoll();
        visual = CharacterEditorInstance::Create(
            doll, form(), [](const TovoSpineFloat&) { return [](float, const std::string&) {}; }, tracker);
        forms = {form(), form("tall")};
        settings = catalogue();
        // Gives the lap group exactly one skin, which leaves category 1 without a choice. Which
        // skin it is does not matter, as just the number of items counts.
        settings.allSkinItemsByGroup.set(group("test_lap"),
                                         {dollAsset<TovoSpineAnimationSkinAsset>("wardrobe/plain_head")});
        // Has to follow the change to settings, since the items are collected from it.
        allItems = CollectAllItems(visual, settings, forms);
    }

    void TearDown() override {
        tracker.Dispose();
        CharacterEditorTest::TearDown();
    }

    static Handle<TovoSpineAnimationSkinPartsGroup> group(const std::string& name) {
        return dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/" + name);
    }

    DisposableTracker tracker;
    SpineCharacter* doll = nullptr;
    CharacterEditorInstance visual;
    ClothesCatalogue settings;
    std::vector<CharacterFormDataResolved> forms;
    CharacterEditorAllItems allItems;
    CharacterEditorTabs tabs;
};

// The handles are null on purpose: the answer depends on the kind of item and how many there are,
// not on the asset. One slider or garment is enough, while skins and enum cases need a second item
// to choose from.
TEST(CharacterEditorHasItemsTest, ASingleItemIsATabOnlyWhenItCanBeTakenOffOrMoved) {
    const CharacterEditorItemId slider(TovoSpineFloat("height"));
    const CharacterEditorItemId skin{Handle<TovoSpineAnimationSkinAssetBase>()};
    const CharacterEditorItemId enumCase{Handle<TovoSpineEnumCaseAsset>()};
    EXPECT_FALSE(HasItems({}));
    EXPECT_TRUE(HasItems(std::vector{slider}));
    EXPECT_TRUE(HasItems(std::vector{CharacterEditorItemId(Handle<ClothingLibrarySingleSpineAsset>())}));
    EXPECT_FALSE(HasItems(std::vector{skin}));
    EXPECT_FALSE(HasItems(std::vector{enumCase}));
    EXPECT_TRUE(HasItems(std::vector{skin, enumCase}));
}

TEST_F(CharacterEditorNavigationTest, CategoriesWithOneSkinHaveNoButtonAndNewItemsShowADot) {
    const auto seen = SeenItems::Create();
    const auto buttons = MakeCategoryButtons(visual, allItems, tabs, seen);
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0].value().categoryIdx, 0);
    // Category 1 is left out, but the others keep their own index: the second button stands for
    // category 2, so a button's position must not be used as a category number.
    EXPECT_EQ(buttons[1].value().categoryIdx, 2);
    EXPECT_TRUE(buttons[1].value().showNotification);
    EXPECT_TRUE(buttons[0].value().isSelected.value());

    // Seeing both garments takes the dot off the clothes.
    SeenItems::SetAsSeen(seen, CharacterEditorItemId(dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/cap")));
    // The buttons are live values, so the same button is read again after each change. One garment
    // is still unseen here, and one is enough to keep the dot.
    EXPECT_TRUE(buttons[1].value().showNotification);
    SeenItems::SetAsSeen(seen, CharacterEditorItemId(dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt")));
    EXPECT_FALSE(buttons[1].value().showNotification);

    // A category tap opens its first sub-category, also when it is the current one, and names it.
    tabs.subCategoryIdx.setValue(1);
    buttons[1].value().onClick();
    EXPECT_EQ(tabs.categoryIdx.value(), 2);
    EXPECT_EQ(tabs.subCategoryIdx.value(), 0);
    // The category has no analytics name of its own, so the event carries that of the sub-category
    // it opens, "hats".
    EXPECT_EQ(analyticsEvents("ce_tab_click").back().parameters,
              (services::Analytics::Parameters{{"tab", std::string("hats")}}));

    const auto subs = MakeSubCategoryButtons(visual, allItems, tabs, seen);
    ASSERT_EQ(subs.value().size(), 2U);
    subs.value()[1].onClick();
    EXPECT_EQ(tabs.subCategoryIdx.value(), 1);
    EXPECT_EQ(tabs.categoryIdx.value(), 2);
    EXPECT_EQ(AnalyticsZoneName(visual, 2, 1), Some(std::string("ce_tops")));
    // A sub-category index past the end gives no name instead of failing.
    EXPECT_EQ(AnalyticsZoneName(visual, 2, 5), None);
    // The sub-category buttons follow the current tab, so an index beyond the last category
    // empties the list already made.
    tabs.categoryIdx.setValue(9);
    EXPECT_TRUE(subs.value().empty());
}

TEST_F(CharacterEditorNavigationTest, TappingABodyPartOpensTheTabThatListsWhatIsWornThereWithoutATabClick) {
    ClothingSupport& hat = *TovoSpineBodyPartTag("hat").GetBodyPart(*doll)->clothing();
    hat.SetState(EquipState{dollAsset<ClothingLibraryAssetSpineBase>("wardrobe/cap"), {}, 0});
    GoToCategoryOfBodyPart(visual, group("test_hat"), settings, tabs);
    EXPECT_EQ(tabs.categoryIdx.value(), 2);
    // The cap is listed under both Hats and Tops, and the first match in form order wins, which
    // gives (2, 0) and not (2, 1).
    EXPECT_EQ(tabs.subCategoryIdx.value(), 0);
    EXPECT_TRUE(analyticsEvents("ce_tab_click").empty());

    // The shirt is listed second: with nothing known of it, the first group for the body part is the fallback.
    ClothesCatalogue without = settings;
    // Emptied on a copy, so the lookup with the full settings further down still works. Without
    // items for the group nothing can be found by item, and the fallback goes by the group alone
    // to (2, 1).
    without.allSingleClothingItemsByGroup.set(group("test_top"), {});
    EXPECT_EQ(FindCategoryForItem(visual, group("test_top"), without), None);
    EXPECT_EQ(FindCategoryForItemFallback(visual, group("test_top")), Some(std::pair(2, 1)));
    EXPECT_EQ(FindCategoryForItem(visual, group("test_head"), settings), Some(std::pair(0, 0)));
}

TEST_F(CharacterEditorNavigationTest, TheTapsConditionsSeeTheGarmentJustPutOnBeforeTheCharacterIsRedrawn) {
    const auto cap = dollAsset<ClothingLibraryAssetSpineBase>("wardrobe/cap");
    const Handle<TovoSpineAnimationSkinAssetBase> capSkin(cap->GetSkinAsset(0));
    ASSERT_TRUE(capSkin);
    BodyPart& hatPart = *TovoSpineBodyPartTag("hat").GetBodyPart(*doll);
    // Draws the bare doll first. The active skins it leaves behind then stay without the cap until
    // the next update, which is the gap this test needs.
    doll->Update(1);
    hatPart.clothing()->SetState(EquipState{cap, {}, 0});
    // An undo step puts the cap on between two frames: the taps are placed before the character draws it.
    EXPECT_FALSE(
        TovoSpineConditions::SampleFromDictionary(doll->animationInit().activeSkins()).ContainsSkinAsset(capSkin));
    // Worked out from what the body parts wear at this moment, so it runs ahead of the skins last
    // drawn.
    const ActiveSkins shown = SkinsShownForTaps(visual);
    EXPECT_TRUE(TovoSpineConditions::SampleFromDictionary(shown).ContainsSkinAsset(capSkin));
    const auto* onHead = shown.find(group("test_head"));
    ASSERT_TRUE(onHead);
    EXPECT_EQ(onHead->asset, TovoSpineBodyPartTag("head").GetBodyPart(*doll)->skin().value());

    hatPart.clothing()->SetState(None);
    const ActiveSkins bare = SkinsShownForTaps(visual);
    EXPECT_FALSE(TovoSpineConditions::SampleFromDictionary(bare).ContainsSkinAsset(capSkin));
    // Taking the cap off does not remove the group from the result: the body part's own skin takes
    // the place of the garment's.
    ASSERT_TRUE(bare.find(group("test_hat")));
    EXPECT_EQ(bare.find(group("test_hat"))->asset, hatPart.skin().value());
}

TEST_F(CharacterEditorNavigationTest, TheEyesFollowAFingerHeldForLongerThanTheDelayAndAreGivenBackOnRelease) {
    CharacterEditorGaze gaze;
    const Option<CharacterEditorInstance> shown = Some(visual);
    // The first argument is the time, and the press starts here at 1.0. At 1.1 it has been held
    // for 0.1 and the eyes are still free; at 1.2 it has been held for 0.2, which is past the
    // delay.
    gaze.Update(1.0f, Some(Vector3(5, 5, 0)), shown);
    gaze.Update(1.1f, Some(Vector3(5, 5, 0)), shown);
    EXPECT_EQ(doll->eyesDirectionOverride, None);
    gaze.Update(1.2f, Some(Vector3(5, 5, 0)), shown);
    ASSERT_TRUE(doll->eyesDirectionOverride);
    // However far the finger, the eyes look only its way, and stay within the eye.
    EXPECT_NEAR(glm::length(*doll->eyesDirectionOverride), 1, 1e-5f);
    const Vector3 eye = doll->bodyParts()[0]->triggerForwarder()->transform().position();
    // With the finger exactly on the eye there is no direction to normalise, so the result has to
    // be zero and not a division by zero. The override stays set, which differs from None, where
    // the eyes are released.
    gaze.Update(1.25f, Some(eye), shown);
    EXPECT_EQ(doll->eyesDirectionOverride, Some(Vector2(0)));
    gaze.Update(1.3f, None, shown);
    EXPECT_EQ(doll->eyesDirectionOverride, None);
    // A short press never turns them.
    gaze.Update(2.0f, Some(Vector3(5, 5, 0)), shown);
    gaze.Update(2.1f, None, shown);
    EXPECT_EQ(doll->eyesDirectionOverride, None);
}

TEST_F(CharacterEditorNavigationTest, ApplyingAStepShowsItOpensItsTabAndRemembersTheWornColours) {
    const auto shirt = dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt");
    const auto cloth = dollAsset<TovoAnimationColorsPalette>("colors/cloth");
    ClothingSupport& top = *TovoSpineBodyPartTag("top").GetBodyPart(*doll)->clothing();
    top.SetState(EquipState{shirt, {{cloth, TovoAnimationColorsPaletteIndex("sky")}}, 0});
    // The snapshot is taken while the shirt is worn in "sky". It is taken off again below, so the
    // entry has something to restore when it is applied.
    const auto entry = CharacterEditorHistoryEntry::Initial(form(), CharacterEditorHistory::Snapshot(*doll))
                           .WithCategoryIdx(2)
                           .WithSubCategoryIdx(1)
                           .WithItemsScroll(0.5f);
    top.SetState(None);

    CharacterEditorColorMemory memory;
    CharacterEditorVisualTargets targets{.colorMemory = &memory};
    Option<float> itemsScroll;
    targets.setScrolls = [&](float items, float) { itemsScroll = Some(items); };
    int changes = 0;
    targets.anythingChangedSubj.Subscribe(tracker, [&] { ++changes; });
    int published = 0;
    // Skips the value present at subscription, so the counter starts with the first view that is
    // published.
    targets.instantiatedVisualRx.SubscribeWithoutEmit(tracker, [&] { ++published; });

    ApplyHistoryEntry(None, visual, targets);
    // Without an entry there is nothing to show, and no change is announced.
    EXPECT_EQ(changes, 0);
    ApplyHistoryEntry(Some(entry), visual, targets);
    ASSERT_TRUE(top.equippedClothing());
    // The memory began empty, so this colour was read from the garment that the entry put on.
    EXPECT_EQ(memory.get(Handle<ClothingLibraryAssetSpineBase>(shirt), cloth).paletteId(), "sky");
    EXPECT_EQ(targets.tabs.categoryIdx.value(), 2);
    EXPECT_EQ(targets.tabs.subCategoryIdx.value(), 1);
    EXPECT_EQ(itemsScroll, Some(0.5f));
    EXPECT_EQ(changes, 1);
    // The same character published again is no change.
    ApplyHistoryEntry(Some(entry), visual, targets);
    // The view equals the one already held, so it is not published a second time, while the
    // announcement of a change goes out with each applied entry.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace dv::game
