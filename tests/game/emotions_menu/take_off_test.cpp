// Taking clothes off through the emotions menu: which garments a form lets come off, their pictures, and what a tap
// drops.

#include "core/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/previews.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions_menu/icons.h"
#include "game/emotions_menu/menu_logic.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/selected_character.h"
#include "game/emotions_menu/take_off_clothes.h"
#include "game/objects/init_parameters.h"
#include "support/game/character_editor_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// The doll's form lets its top and its gloves come off, but not its hat; the top is pictured on the rig, bareheaded.
constexpr auto FORMS = R"({
  "doll": {"CharacterEditorFormData": {"characterTemplateMesh": "test/doll", "categories": [
    {"label": "Clothes", "subCategories": [
      {"label": "Tops", "groupFilter": [
        {"ClothingGroup": {"_group": "test/doll/wardrobe/test_top",
                           "_itemPreviewData": {"ItemPreviewUsingSpineRigCenteredData": {
                             "_groupBlacklist": ["test/doll/wardrobe/test_hat"]}}}},
        {"ClothingGroup": {"_group": "test/doll/wardrobe/test_hat", "_preventFromDeEquipping": true,
                           "_itemPreviewData": "ItemPreviewUsingIconData"}}]},
      {"label": "Hands", "groupFilter": [
        {"ClothingMultiSlotGroup": {"_groups": ["test/doll/wardrobe/test_far_hand", "test/doll/wardrobe/test_near_hand"],
                                    "_itemPreviewData": "ItemPreviewUsingIconData"}}]}]}]}},
  "tall": {"CharacterEditorFormData": {"characterTemplateMesh": "test/tall"}}
})";

// Garments go on through wear, the data source turns the character's form into take-off data,
// CreateTakeOffClothesCategory matches that data with what is worn, and CreateIcons makes the
// pictures a tap acts on.
class EmotionsMenuTakeOffTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        addFile("editor/forms.assets.json", FORMS);
    }

    // Each call builds a new data source, so a test that compares two answers has to keep one
    // source and ask it twice.
    TakeOffClothingDataSource source() const {
        const InteractableObjectInitParameters& services = *commonArgs().initParameters;
        return {services.clothesSettings, services.cache};
    }

    // Names stay in the category's own order, which lets the expected lists check the order of the
    // offers as well as their presence.
    std::vector<std::string> offered(const EmotionsCategory& category) const {
        std::vector<std::string> names;
        for (const auto& emotion : category.iEmotionsInSerializedOrder()) {
            names.push_back(emotion->name());
        }
        return names;
    }

    // Names the skin asset of each garment lying in the scene. A pair dropped as one item reads
    // "gloves" and a single one "glove", so the names also tell how they came off. Sorting makes
    // the result independent of the order in which objects are found.
    std::vector<std::string> loose() const {
        std::vector<std::string> names;
        for (const auto& init : objects("garment")) {
            names.push_back(init->GetProperty<SpineCharacterClothingItem>()->skinAsset()->name());
        }
        std::ranges::sort(names);
        return names;
    }

    void undress(const std::string& saveTag) {
        bodyPart(saveTag).clothing()->SetState(None);
        // Emptying the part is immediate, but whatever follows the clothing gets two frames to
        // catch up before the test reads it.
        step(2);
    }

    // A tap acts only with a state of this kind, so a click has to be given it before anything
    // comes off.
    EmotionsMenuState expanded() const {
        EmotionsMenuState state;
        state.kind = EmotionsMenuState::Kind::Expanded;
        state.character = doll();
        return state;
    }
};

TEST_F(EmotionsMenuTakeOffTest, TheFormsRemovableGroupsAreOfferedForWhatTheCharacterWears) {
    open();
    spawnDoll(0, "test/doll");
    wear("far", "glove", 0);
    wear("near", "glove", 1);

    auto forms = source();
    const TakeOffClothingDataPtr data = forms.For(doll());
    ASSERT_NE(data, nullptr);
    // The second request gives the very same pointer, so one source keeps the data it has made for
    // a form.
    EXPECT_EQ(forms.For(doll()), data);
    // The form lists three groups. The hat is marked as not to be taken off, which leaves two
    // entries; the gloves count as one entry although they cover two slots.
    ASSERT_EQ(data->takeOffClothingEmotions.size(), 2u);
    EXPECT_EQ(data->takeOffClothingEmotions[0].emotion.name(), "Take off test_top groups");
    EXPECT_EQ(data->takeOffClothingEmotions[1].emotion.name(), "Take off test_far_hand, test_near_hand groups");

    // A form with nothing to take off gives no data, nor does a character of no form's template.
    EXPECT_EQ(forms.For(spawnDoll(2, "test/tall")), nullptr);

    // The third argument is a count of clothing changes. It takes part in Equals: the same doll in
    // the same clothes gives equal categories for 0 and 0, and different ones for 0 and 1.
    const auto category = CreateTakeOffClothesCategory(doll(), *data, 0, {});
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->debugIdForEditor(), "take off clothes");
    // The shirt comes with the doll, as the test puts on nothing but gloves. Offers follow the
    // form, tops before hands, and the two gloves match the multi-slot group as one asset.
    EXPECT_EQ(offered(*category),
              (std::vector<std::string>{"Take off SingleSpineAsset(itemData: shirt, group: test_top)",
                                        "Take off MultiSlotAsset(item: glove, group: "
                                        "test_far_hand, test_near_hand)"}));
    // Every change of clothing makes the category new.
    EXPECT_TRUE(category->Equals(*CreateTakeOffClothesCategory(doll(), *data, 0, {})));
    EXPECT_FALSE(category->Equals(*CreateTakeOffClothesCategory(doll(), *data, 1, {})));

    // Without the top and the gloves there is nothing to offer.
    for (const std::string part : {"top", "far", "near"}) {
        undress(part);
    }
    // The result is null and not an empty category, so a caller has to check it before use.
    EXPECT_EQ(CreateTakeOffClothesCategory(doll(), *data, 2, {}), nullptr);
}

TEST_F(EmotionsMenuTakeOffTest, ATapDropsTheGarmentAtOnceAndAWholeSetAsOneItem) {
    open();
    spawnDoll(0, "test/doll");
    wear("far", "glove", 0);
    wear("near", "glove", 1);
    auto forms = source();
    const auto category = CreateTakeOffClothesCategory(doll(), *forms.For(doll()), 0, {});
    ASSERT_NE(category, nullptr);
    const std::vector<IconDataPtr> icons = CreateIcons(category);
    ASSERT_EQ(icons.size(), 2u);

    // Nothing happens outside an expanded menu.
    IconClick click{.commonArgs = Handle(commonArgs())};
    icons[0]->SetAsActiveEmotion(click);
    // The click so far carries only the common arguments. Its state is not the expanded one, so
    // the shirt stays on.
    EXPECT_EQ(worn("top"), "shirt");

    click.state = expanded();
    icons[1]->SetAsActiveEmotion(click);
    // The two names are joined so that one comparison covers both hands: one tap has to empty
    // both. No frame passes between the tap and this check.
    EXPECT_EQ(worn("far") + worn("near"), "");
    icons[0]->SetAsActiveEmotion(click);
    EXPECT_EQ(worn("top"), "");
    // The parts are already bare here; the wait is for the dropped garments to come to rest before
    // they are listed.
    settle();
    EXPECT_EQ(loose(), (std::vector<std::string>{"gloves", "shirt"}));

    // A set that is not whole comes off piece by piece.
    wear("far", "glove", 0);
    // Only the far hand is gloved now, so the multi-slot group has no whole set to match. The
    // shirt is gone too, which leaves the single glove as the one offer.
    const auto half = CreateTakeOffClothesCategory(doll(), *forms.For(doll()), 1, {});
    ASSERT_EQ(half->numberOfEmotions(), 1);
    CreateIcons(half)[0]->SetAsActiveEmotion(click);
    settle();
    // The garments dropped earlier still lie there, so the third name is the one this tap added.
    EXPECT_EQ(loose(), (std::vector<std::string>{"glove", "gloves", "shirt"}));

    // Clearing a take-off emotion only logs.
    icons[0]->ClearEmotion(click);
    EXPECT_EQ(log.take("This should not be called"), 1);
}

TEST_F(EmotionsMenuTakeOffTest, TheClothingCounterCountsEveryChangeOfWhatIsWorn) {
    open();
    spawnDoll(0, "test/doll");
    // Counting starts at zero although the doll already wears a shirt: what is on at the start is
    // not a change.
    const RxVal<int> changes = GetTakeClothesInteractionsChangesCount(doll());
    EXPECT_EQ(changes.value(), 0);
    wear("hat", "cap");
    EXPECT_EQ(changes.value(), 1);
    // Read a second time on purpose, because reading the value must not count as a change.
    EXPECT_EQ(changes.value(), 1);
    undress("hat");
    EXPECT_EQ(changes.value(), 2);
}

TEST_F(EmotionsMenuTakeOffTest, TheMenusContentFollowsTheClothingAndTheBody) {
    open();
    spawnDoll(0, "test/doll");
    auto forms = source();
    // The lookup of take-off data is passed in as a function, so the character is resolved
    // together with the data of its form.
    Option<CharacterData> data = ResolveCharacter(doll(), [&](const SpineCharacter& c) { return forms.For(c); });
    ASSERT_TRUE(data);
    ASSERT_NE(data->takeOffClothingEmotions, nullptr);
    RxRef<Option<CharacterData>> selected{data};
    RxRef<int> perRow{4};
    DisposableTracker tracker;
    EmotionsMenuLogic logic(selected, perRow, 100, 10, tracker);
    // Reads the current value at each call, since a change of clothing puts new categories in
    // place of the old ones.
    const auto kinds = [&] {
        std::vector<std::string> ids;
        for (const auto& category : logic.categoriesRx().value()->categories) {
            ids.push_back(category->debugIdForEditor());
        }
        return ids;
    };
    EXPECT_EQ(kinds().back(), "take off clothes");
    // Held on to past the change, so that the old category can be compared with the one that
    // replaces it.
    const CategoryPtr before = logic.categoriesRx().value()->categories.back();
    wear("far", "glove", 0);
    step(2);
    ASSERT_EQ(kinds().back(), "take off clothes");
    EXPECT_FALSE(before->Equals(*logic.categoriesRx().value()->categories.back()));
    // The shirt and a single far glove make two offers.
    EXPECT_EQ(logic.categoriesRx().value()->categories.back()->numberOfEmotions(), 2);
    // Disposed by hand while the logic and the two values it was given still exist.
    tracker.Dispose();
}

TEST_F(EmotionsMenuTakeOffTest, AGarmentsIconIsARenderedPreviewOfTheCharacterInItsOwnLook) {
    open();
    spawnDoll(0, "test/doll");
    const InteractableObjectInitParameters& services = *commonArgs().initParameters;
    SceneObject& target = SceneObject::create("ScreenshotTarget");
    Camera& camera = SceneObject::create("ScreenshotCamera").addComponent<Camera>();
    camera.transform().setPosition(Vector3(10000, 10000, 9990));
    camera.setOrthographicSize(5);
    DisposableTracker tracker;
    auto maker = std::make_shared<SpineCharacterScreenshotMaker>(
        &target.transform(), &camera, Vector2Int(64, 64),
        SpineCharacterScreenshotMaker::Services{services.spineMaterialsCache, services.audio, services.clothesSettings,
                                                services.cache, services.templatesCache},
        tracker);
    auto forms = source();
    // This is the one test that hands over a screenshot maker. The form asks for a rig preview of
    // the top, which has to be rendered.
    const auto category = CreateTakeOffClothesCategory(doll(), *forms.For(doll()), 0, {.screenshotMaker = maker});
    ASSERT_NE(category, nullptr);
    const std::vector<IconDataPtr> icons = CreateIcons(category);
    ASSERT_EQ(icons.size(), 1u);

    // The picture gets a tracker of its own, apart from the maker's, so that it can be let go
    // while the maker lives on.
    DisposableTracker pictureTracker;
    const IconPicture picture = icons[0]->CreateVisual(services.templatesCache.get(), pictureTracker);
    EXPECT_TRUE(picture.isTexture());
    EXPECT_FALSE(picture.sprite);
    // Textures are reused: when the picture's tracker is disposed, its texture goes back to the
    // maker, and the idle count rises by exactly one.
    const std::size_t idle = maker->idleTextures();
    pictureTracker.Dispose();
    EXPECT_EQ(maker->idleTextures(), idle + 1);

    // Another picture, of the model that now exists, leaves the game's dice where they were, so that what the house
    // does next at random does not depend on the menu having been opened.
    const Random dice = rng();
    // Both generators are copied before the picture is made, to be compared with the live ones
    // afterwards.
    const Random lists = listRng();
    DisposableTracker againTracker;
    EXPECT_TRUE(icons[0]->CreateVisual(services.templatesCache.get(), againTracker).isTexture());
    // If the preview had drawn even one number, the live generator would be ahead of its copy and
    // the next bits would differ. The constant copy is copied once more because drawing advances a
    // generator.
    EXPECT_EQ(rng().bits(), Random(dice).bits());
    EXPECT_EQ(listRng().bits(), Random(lists).bits());
    againTracker.Dispose();
    tracker.Dispose();
}

} // namespace
} // namespace dv::game
