// The colours that the editor offers for the selected item, what a pick changes, and the row that shows them.

#include "game/character_editor/colour_bar.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_templates.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

// Wires a doll, an undo history and the palette data together as a loop. A pick runs the action of
// the data last shown, which adds a history entry; the subscription puts the top entry's look on
// the doll and hands its shared palettes to the instance, and the palette data follows the doll.
// Tests can therefore check a pick on the doll, in the shown data and in the number of steps.
class CharacterEditorColourBarTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        open();
        shirt = dollAsset<ClothingLibrarySingleSpineAsset>("wardrobe/shirt");
        cloth = dollAsset<TovoAnimationColorsPalette>("colors/cloth");
        doll = &spawnDoll();
        history.emplace([] { return CharacterEditorPlace{}; });
        // Subscribed before Reset, so the initial entry passes through here too. At that moment
        // the instance has not been made yet, which is why it is tested first. The doll is set
        // before its shared palettes are read, or the instance would get the old ones.
        history->latestEntry().Subscribe(tracker, [this](const Option<CharacterEditorHistoryEntry>& top) {
            if (top) {
                doll->SetStateFromSave(*top->data, {.applyJustAppearanceProperties = true});
                if (instance) {
                    instance->activeSharedColorPalettes.setValue(doll->animationInit().activeSharedColorPalettes());
                }
            }
        });
        history->Reset(CharacterEditorHistoryEntry::Initial(form(), CharacterEditorHistory::Snapshot(*doll)));
        instance.emplace(CharacterEditorInstance::Create(
            doll, form(), [](const TovoSpineFloat&) { return [](float, const std::string&) {}; }, tracker));
        // The palette data is built on the instance, the history and the doll, so all three must
        // exist by now, and the history must not be emplaced anew afterwards, since its address is
        // handed over.
        paletteRx = CreateMaybePaletteRx(selected, *instance,
                                         {&*history, doll, Handle<ITemplatesCache>(&commonArgs().templatesCache())});
        paletteRx.Subscribe(tracker, [this](const MaybeCharacterEditorPaletteData& data) {
            ++paletteChanges;
            shown = data;
        });
    }

    void TearDown() override {
        // The subscriptions use the doll and this fixture, so they end before the base class takes
        // the location down.
        tracker.Dispose();
        CharacterEditorTest::TearDown();
    }

    ClothingSupport& top() const { return *TovoSpineBodyPartTag("top").GetBodyPart(*doll)->clothing(); }
    // Reset leaves one entry, so a test starts at 1 and its first recorded pick makes 2.
    std::size_t steps() const { return history->historyStack.value().size(); }
    // Needs a shown palette, as both it and its action are dereferenced; tests assert that or
    // select an item first.
    void pick(const char* entry) const { (*(*shown)->action)(TovoAnimationColorsPaletteIndex(entry)); }

    Handle<ClothingLibrarySingleSpineAsset> shirt;
    Handle<TovoAnimationColorsPalette> cloth;
    DisposableTracker tracker;
    SpineCharacter* doll = nullptr;
    Option<CharacterEditorHistory> history;
    Option<CharacterEditorInstance> instance;
    RxRef<Option<SelectedItem>> selected;
    RxVal<MaybeCharacterEditorPaletteData> paletteRx;
    MaybeCharacterEditorPaletteData shown;
    int paletteChanges = 0;
};

TEST_F(CharacterEditorColourBarTest, AGarmentOffersItsClothingPaletteAndAPickOfAnotherEntryIsOneUndoStep) {
    EXPECT_EQ(shown, None);
    // The state is set straight on the slot, past the history, so dressing the doll adds no step.
    top().SetState(EquipState{shirt, {{cloth, TovoAnimationColorsPaletteIndex("coral")}}, 0});
    selected.setValue(Some(SelectedItem{ClothesEntrySimple{shirt, &top()}, {}}));
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)->palette, cloth);
    EXPECT_EQ((*shown)->itemId, CharacterEditorItemId(shirt));
    EXPECT_EQ((*shown)->palettes.value().at(cloth).paletteId(), "coral");

    // The entry that is chosen already changes nothing, and records nothing.
    pick("coral");
    EXPECT_EQ(steps(), 1U);
    pick("sky");
    EXPECT_EQ(steps(), 2U);
    EXPECT_EQ(top().equippedClothing()->thisSlotColorPalettes.at(cloth).paletteId(), "sky");
    // The same shown data gives the new colour, because its palettes are read through a value that
    // follows the garment.
    EXPECT_EQ((*shown)->palettes.value().at(cloth).paletteId(), "sky");
    // Back to the first entry: it is applied again.
    pick("coral");
    // A pick is compared with the colour worn now, not with the one at the start, so going back to
    // coral is a real change and the third step.
    EXPECT_EQ(top().equippedClothing()->thisSlotColorPalettes.at(cloth).paletteId(), "coral");
    EXPECT_EQ(steps(), 3U);

    // Taking the garment off leaves nothing to colour.
    top().SetState(None);
    EXPECT_EQ(shown, None);
}

TEST_F(CharacterEditorColourBarTest, AFreshPaletteForTheSameItemKeepsTheRowAndAVoiceOrNothingHasNoColours) {
    top().SetState(EquipState{shirt, {{cloth, TovoAnimationColorsPaletteIndex("coral")}}, 0});
    selected.setValue(Some(SelectedItem{ClothesEntrySimple{shirt, &top()}, {}}));
    // Counted after the selection, so that just the change of colour below can raise it.
    const int before = paletteChanges;
    const auto first = *shown;
    // Another colour makes new palette data for the same palette and item, which is no change.
    top().SetState(EquipState{shirt, {{cloth, TovoAnimationColorsPaletteIndex("sky")}}, 0});
    EXPECT_EQ(paletteChanges, before);
    EXPECT_EQ(*shown, first);

    selected.setValue(Some(SelectedItem{Handle<SpineCharacterVoicesAsset>(), {}}));
    EXPECT_EQ(shown, None);
    selected.setValue(None);
    EXPECT_EQ(shown, None);
}

TEST_F(CharacterEditorColourBarTest, ASkinOffersItsOwnPaletteAndAPickKeepsTheSkin) {
    paint(*doll, "painted_head");
    const Handle<BodyPart> head = TovoSpineBodyPartTag("head").GetBodyPart(*doll);
    selected.setValue(Some(SelectedItem{head, {}}));
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)->palette, cloth);
    const auto painted = dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/painted_head");
    // The item is the skin on the head, not the body part that was selected.
    EXPECT_EQ((*shown)->itemId, CharacterEditorItemId(painted));
    // The colour that is not worn is chosen, so the pick is a real change whichever one painting
    // gave: sky leads to coral, and anything else to sky.
    const std::string other = head->palettes().value().at(cloth).paletteId() == "sky" ? "coral" : "sky";
    pick(other.c_str());
    EXPECT_EQ(head->skin().value(), painted);
    EXPECT_EQ(head->palettes().value().at(cloth).paletteId(), other);
    EXPECT_EQ(steps(), 2U);
}

TEST_F(CharacterEditorColourBarTest, ASharedColourChangesEveryPartUsingItAndItsGroupCanHideIt) {
    paint(*doll, "plain_head");
    const Handle<BodyPart> head = TovoSpineBodyPartTag("head").GetBodyPart(*doll);
    const auto skin = dollAsset<TovoAnimationColorsPalette>("colors/skin");
    selected.setValue(Some(SelectedItem{head, {}}));
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)->palette, skin);
    // As the doll may start with either colour, the other one is taken: cocoa leads to peach, and
    // anything else to cocoa.
    const std::string other =
        doll->animationInit().activeSharedColorPalettes().at(skin).paletteId() == "cocoa" ? "peach" : "cocoa";
    pick(other.c_str());
    // One choice for the whole figure: the body, the hands and the head all take it.
    EXPECT_EQ(doll->animationInit().activeSharedColorPalettes().at(skin).paletteId(), other);
    // The instance gets its copy from the history subscription in SetUp, so this shows that the
    // pick went all the way round.
    EXPECT_EQ(instance->activeSharedColorPalettes.value().at(skin).paletteId(), other);
    EXPECT_EQ(steps(), 2U);
    pick(other.c_str());
    EXPECT_EQ(steps(), 2U);

    // The second field of the selection lists palettes to leave out. With the head's shared
    // palette in it, nothing remains to offer, though the head is still selected.
    selected.setValue(Some(SelectedItem{head, {skin}}));
    EXPECT_EQ(shown, None);
}

TEST_F(CharacterEditorColourBarTest, TheRowListsEveryEntryAndShowsTheBarOnlyForARealChoice) {
    top().SetState(EquipState{shirt, {{cloth, TovoAnimationColorsPaletteIndex("sky")}}, 0});
    selected.setValue(Some(SelectedItem{ClothesEntrySimple{shirt, &top()}, {}}));
    const auto entries = ColorEntriesOf(shown);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].indexInList, 0);
    EXPECT_EQ(entries[0].idx.paletteId(), "coral");
    EXPECT_EQ(entries[1].idx.paletteId(), "sky");
    EXPECT_TRUE(ColorBarShown(entries.size()));
    EXPECT_FALSE(ColorBarShown(1));
    // The answer is a position in the list, so sky, the second entry, gives 1. An entry that is
    // not listed gives None rather than falling back to the first.
    EXPECT_EQ(ChosenColorEntryPosition(entries, Some(TovoAnimationColorsPaletteIndex("sky"))), Some(1));
    EXPECT_EQ(ChosenColorEntryPosition(entries, Some(TovoAnimationColorsPaletteIndex("lost"))), None);
    EXPECT_EQ(ChosenColorEntryPosition(entries, None), None);
    EXPECT_TRUE(ColorEntriesOf(None).empty());
    // An entry without a custom material shows the button's own sprite.
    EXPECT_EQ(ColorButtonSpriteRect(*cloth, TovoAnimationColorsPaletteIndex("sky")), None);
}

TEST(CharacterEditorColourButtonTest, AnEntrysTextureShowsAtMost256PixelsEitherWay) {
    // Each side is cut to 256 by itself and the picture is not scaled: 512 by 128 keeps its height
    // of 128, where scaling would give 64. Below, 300 is cut to 256 and the width stays 64.
    EXPECT_EQ(ColorButtonSpriteRect(Vector2(512, 128)), (Rect{0, 0, 256, 128}));
    EXPECT_EQ(ColorButtonSpriteRect(Vector2(64, 300)), (Rect{0, 0, 64, 256}));
}

} // namespace
} // namespace dv::game
