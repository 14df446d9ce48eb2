// The item buttons of a sub-category: what each kind of group lists, in which order, and what a tap does.

#include "game/character_editor/colour_bar.h"
#include "game/character_editor/item_groups.h"
#include "game/character_editor/item_lists.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/voices.h"
#include "game/figures/skin_templates.h"
#include "game/poses/character_runtime.h"
#include "kit/preferences/pref_val.h"
#include "support/game/character_editor_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;

// The position of a sub-category is the number given to list(): 0 is Head, 1 Clothes, 2 Vars and 3
// Voice. Vars names freckled and height twice on purpose, the second freckled hidden and the
// second height with a narrower range, to show which of the two counts.
constexpr auto FORMS = R"({
  "doll": {"CharacterEditorFormData": {"characterTemplateMesh": "test/doll", "categories": [
    {"label": "Look", "subCategories": [
      {"label": "Head", "analyticsName": "head", "groupFilter": [
        {"SkinPartsGroup": {"group": "test/doll/wardrobe/test_head"}}]},
      {"label": "Clothes", "analyticsName": "clothes", "groupFilter": [
        {"ClothingGroup": {"group": "test/doll/wardrobe/test_top", "staggerNextGroupItemsTogetherWithThis": true}},
        {"ClothingGroup": {"group": "test/doll/wardrobe/test_hat", "preventFromDeEquipping": true}}]},
      {"label": "Vars", "analyticsName": "vars", "groupFilter": [
        {"EnumVariable": {"enumCase": "test/doll/variables/grown"}},
        {"BoolVariable": {"bool": "test/doll/variables/freckled"}},
        {"BoolVariable": {"bool": "test/doll/variables/freckled", "hideInCharacterEditor": true}},
        {"Slider": {"variable": "height", "min": 0.1, "max": 0.9}},
        {"Slider": {"variable": "height", "min": 0.2, "max": 0.8}}]},
      {"label": "Voice", "analyticsName": "voice", "groupFilter": [{"Emotions": {}}]}]}]}},
  "tall": {"CharacterEditorFormData": {"characterTemplateMesh": "test/tall"}}
})";

// Builds the lists from a real doll, history and catalogue, so a tap on a button runs the whole
// way: it changes the doll, may record a step, and the new top is loaded back into the doll and
// announced through changed.
class CharacterEditorItemListsTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        // Goes in before open(), since form() and form("tall") below depend on these forms.
        addFile("editor/forms.assets.json", FORMS);
        open();
        cloth = dollAsset<TovoAnimationColorsPalette>("colors/cloth");
        doll = &spawnDoll();
        // The place never moves in these tests, so no extra entry for a tab change is recorded and
        // steps() counts edits alone.
        history.emplace([] { return CharacterEditorPlace{}; });
        // What the screen does with each new top: it shows it, and tells the lists.
        history->latestEntry().Subscribe(tracker, [this](const Option<CharacterEditorHistoryEntry>& top) {
            if (top) {
                doll->SetStateFromSave(*top->data, {.applyJustAppearanceProperties = true});
                changed.Push(Unit());
            }
        });
        history->Reset(CharacterEditorHistoryEntry::Initial(form(), CharacterEditorHistory::Snapshot(*doll)));
        categories = form().formData->CreateCategoriesArray();
        // The context keeps plain pointers to the doll, the history and the colour memory, which
        // must therefore outlive it. Its sub-category is left open here, because list() sets it
        // for each list.
        ctx.emplace(CharacterEditorItemListContext{
            .spineCharacter = doll,
            .instance = CharacterEditorInstance::Create(
                doll, form(), [](const TovoSpineFloat&) { return [](float, const std::string&) {}; }, tracker),
            .anythingChangedObs = changed,
            .formDatas = {form(), form("tall")},
            .seenItems = SeenItems::Create(),
            .history = &*history,
            .templatesCache = Handle<ITemplatesCache>(&commonArgs().templatesCache()),
            .clothesSettings = std::make_shared<const ClothesCatalogue>(catalogue()),
            .colorMemory = &memory});
    }

    void TearDown() override {
        // The list's subscriptions end first, then those of the fixture, and only then does the
        // base class tear down what they refer to.
        listTracker.Dispose();
        tracker.Dispose();
        CharacterEditorTest::TearDown();
    }

    // Ends what the previous list subscribed before making the new one, so one list is live at a
    // time. MakeItemList also writes to the context, for example showSlider, so a test must call
    // this before it reads such fields.
    std::vector<ItemButtonDataPtr> list(int subCategory) {
        listTracker.Dispose();
        // Points into categories, which must not be changed while a list made from it is in use.
        ctx->subCat = &categories.at(0)->subCategories()[std::size_t(subCategory)];
        return MakeItemList(*ctx, listTracker);
    }
    static std::vector<std::string> ids(const std::vector<ItemButtonDataPtr>& items) {
        return ToVector(items, [](const ItemButtonDataPtr& item) { return item->id.ToPrefStr(); });
    }
    const ItemButtonData& item(const std::vector<ItemButtonDataPtr>& items, const std::string& id) const {
        for (const auto& each : items) {
            // Matches a part of the id, because asset ids are full paths: "cap" finds
            // "test/doll/wardrobe/cap". The first match wins, so the text has to be distinctive
            // within the list. The result refers into items, which the caller must keep.
            if (each->id.ToPrefStr().find(id) != std::string::npos) {
                return *each;
            }
        }
        // Throwing fails the test at once with the missing name, where a null result would crash
        // at some later use.
        throw std::runtime_error("no item " + id);
    }
    ClothingSupport& support(const char* tag) const {
        return *TovoSpineBodyPartTag(tag).GetBodyPart(*doll)->clothing();
    }
    std::size_t steps() const { return history->historyStack.value().size(); }

    DisposableTracker tracker;
    DisposableTracker listTracker;
    SpineCharacter* doll = nullptr;
    Option<CharacterEditorHistory> history;
    Subject2<Unit> changed;
    CharacterEditorFormData::Categories categories;
    CharacterEditorColorMemory memory;
    // Declared after the history and the memory it points to, so it is destroyed before them.
    Option<CharacterEditorItemListContext> ctx;
    Handle<TovoAnimationColorsPalette> cloth;
};

TEST_F(CharacterEditorItemListsTest, TappingWornClothingTakesItOffUnlessTheGroupForbidsItAndEveryTapIsLogged) {
    const auto items = list(1);
    // The two staggered groups list the shirt and then the cap.
    ASSERT_EQ(items.size(), 2U);
    const ItemButtonData& shirt = item(items, "shirt");
    const ItemButtonData& cap = item(items, "cap");
    EXPECT_TRUE(shirt.unEquipButton);
    // The hat group sets preventFromDeEquipping, so its garment gets no button for taking it off,
    // and a tap on the worn cap further down leaves it on.
    EXPECT_FALSE(cap.unEquipButton);
    EXPECT_TRUE(shirt.showColorableIcon);

    // Undresses the doll directly, without the history, so that the first tap puts the shirt on
    // and the second takes it off.
    support("top").SetState(None);
    shirt.button.onClick();
    ASSERT_TRUE(support("top").equippedClothing());
    EXPECT_EQ(shirt.button.stateOverride.value(), Some(kit::UIButton::StateOverride::Alternative));
    EXPECT_EQ(shirt.state.value(), ItemButtonState::SelectedDesign1);
    EXPECT_EQ(ctx->selectedItemRx.value()->union_.AsSimple()->asset,
              dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt"));
    shirt.button.onClick();
    EXPECT_FALSE(support("top").equippedClothing());
    EXPECT_EQ(shirt.state.value(), ItemButtonState::Regular);

    support("hat").SetState(EquipState{dollAsset<ClothingLibraryAssetSpineBase>("wardrobe/cap"), {}, 0});
    cap.button.onClick();
    EXPECT_TRUE(support("hat").equippedClothing());

    const auto events = analyticsEvents("ce_item_click");
    // Two taps on the shirt and one on the cap make 3: the last is logged although it changed
    // nothing. The tab in the event is the sub-category's analyticsName and not its label.
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events.back().parameters,
              (services::Analytics::Parameters{{"tab", std::string("clothes")},
                                               {"item", std::string("test/doll/wardrobe/cap")}}));
}

TEST_F(CharacterEditorItemListsTest, ClothingPutOnAgainReturnsInItsChosenColour) {
    const auto items = list(1);
    const ItemButtonData& shirt = item(items, "shirt");
    // The colour goes into the memory alone and not onto the garment, so finding "sky" after the
    // tap proves that it came from there. The key is the base handle type, hence the conversion.
    memory.set(Handle<ClothingLibraryAssetSpineBase>(dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt")),
               cloth, TovoAnimationColorsPaletteIndex("sky"));
    support("top").SetState(None);
    shirt.button.onClick();
    ASSERT_TRUE(support("top").equippedClothing());
    EXPECT_EQ(support("top").equippedClothing()->thisSlotColorPalettes.at(cloth).paletteId(), "sky");
}

TEST_F(CharacterEditorItemListsTest, SkinsAreListedInTheirOrderAndTappingTheShownOneChangesNothing) {
    const auto items = list(0);
    EXPECT_THAT(ids(items), ElementsAre(::testing::HasSubstr("plain_head"), ::testing::HasSubstr("painted_head")));
    paint(*doll, "plain_head");
    // Counted after the doll is painted, so that just the taps can change the number.
    const std::size_t before = steps();
    item(items, "plain_head").button.onClick();
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(headSkin(*doll), "plain_head");

    item(items, "painted_head").button.onClick();
    EXPECT_EQ(headSkin(*doll), "painted_head");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(item(items, "painted_head").state.value(), ItemButtonState::SelectedDesign1);
    EXPECT_EQ(item(items, "plain_head").state.value(), ItemButtonState::Regular);
    // Both taps are logged, the one without effect included.
    EXPECT_EQ(analyticsEvents("ce_item_click").size(), 2U);
}

TEST_F(CharacterEditorItemListsTest, VariablesComeLastAHiddenBoolIsLeftOutAndTheLastSliderShows) {
    const auto freckled = dollAsset<TovoSpineBoolAsset>("variables/freckled");
    // A new doll may come freckled.
    doll->SetBool(freckled, false);
    const auto items = list(2);
    EXPECT_THAT(ids(items), ElementsAre(::testing::HasSubstr("freckled"), ::testing::HasSubstr("grown")));
    EXPECT_DOUBLE_EQ(item(items, "grown").sortingIndex, 120000);
    // The bool's key of 110555 is below the enum's 120000, so freckled comes before grown although
    // the form lists grown first.
    EXPECT_DOUBLE_EQ(item(items, "freckled").sortingIndex, 110000 + 555);
    ASSERT_TRUE(ctx->showSlider);
    // Sliders make no item buttons. Each one replaces the last in showSlider, so the range
    // starting at 0.2 wins over the one starting at 0.1.
    EXPECT_FLOAT_EQ(ctx->showSlider->min, 0.2f);

    const ItemButtonData& bool_ = item(items, "freckled");
    bool_.button.onClick();
    EXPECT_TRUE(doll->GetBool(freckled));
    EXPECT_EQ(bool_.state.value(), ItemButtonState::SelectedDesign1);
    // Turned on by the main tap, it still shows as new.
    EXPECT_TRUE(SeenItems::IsNew(ctx->seenItems.value(), bool_.id));
    // Unlike the main tap, the separate off button also marks the item as seen.
    bool_.unEquipButton->onClick();
    EXPECT_FALSE(doll->GetBool(freckled));
    EXPECT_FALSE(SeenItems::IsNew(ctx->seenItems.value(), bool_.id));
}

TEST_F(CharacterEditorItemListsTest, TappingTheCurrentVoiceOnlyPlaysTheTestEmotionAndAnotherIsOneUndoStep) {
    const Handle<ITovoSpineCharacterEmotion> sit(dollAsset<TovoSpineCharacterNonHandsEmotionSnapper>("moves/sit"));
    // Set before the list is made, so that the voice buttons are built from a context that already
    // has the test emotion.
    ctx->emotionForTestingVoice = sit;
    const auto items = list(3);
    ASSERT_EQ(items.size(), 2U);
    const auto high = dollAsset<SpineCharacterVoicesAsset>("moves/high");
    // Makes high the current voice without recording a step; the tap below then has nothing to
    // change and just plays the emotion.
    doll->emotions()->voiceAsset.setValue(high);
    const std::size_t before = steps();
    item(items, "high").button.onClick();
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(doll->emotions()->isWaitingTemporaryEmotion(sit));
    EXPECT_EQ(analyticsEvents("ce_item_click").size(), 1U);

    item(items, "low").button.onClick();
    EXPECT_EQ(doll->emotions()->voiceAsset.value(), dollAsset<SpineCharacterVoicesAsset>("moves/low"));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(ctx->selectedItemRx.value()->union_.itemCase(), SelectedItemUnion::Case::Voice);
}

TEST(CharacterEditorSortingTest, EqualKeysKeepTheirListedOrderAndSkinsKeepTheirAuthoredOrder) {
    std::vector<ItemButtonDataPtr> items;
    for (const int order : {3, 1, 1, 2}) {
        // The keys are those of skins, while the slider ids serve as labels: order 3 at position 0
        // becomes "3_0", so the result shows both the order and the original position.
        items.push_back(std::make_shared<const ItemButtonData>(ItemButtonData{
            .sortingIndex = CharacterEditorSortingIndex::Skin(order, 7, false),
            .id = CharacterEditorItemId(TovoSpineFloat(std::to_string(order) + "_" + std::to_string(items.size())))}));
    }
    // The sort must be stable: "1_1" and "1_2" have equal keys and have to stay as they were
    // listed.
    SortItemButtons(items);
    EXPECT_THAT(ToVector(items, [](const ItemButtonDataPtr& item) { return item->id.AsSlider()->name(); }),
                ElementsAre("1_1", "1_2", "2_3", "3_0"));
    // Neighbouring orders of skins get different keys.
    EXPECT_LT(CharacterEditorSortingIndex::Skin(1000, 20, false), CharacterEditorSortingIndex::Skin(1001, 20, false));
}

} // namespace
} // namespace dv::game
