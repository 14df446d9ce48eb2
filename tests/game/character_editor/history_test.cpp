// Undo in the character editor.

#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

// Each test edits a real doll and lets the history drive it back. pickHead and drag change the
// doll and record the result, Undo drops the newest entry, and the subscription made in SetUp
// loads the new top into the doll. So the doll itself, and not just the stack, shows whether a
// step was taken back.
class CharacterEditorHistoryTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        open();
        doll = &spawnDoll();
        // The history asks this function for the place whenever it records, so a test moves to
        // another tab just by writing to place.
        history.emplace([this] { return place; });
        // What the screen does with each new top: it shows it.
        history->latestEntry().Subscribe(tracker, [this](const Option<CharacterEditorHistoryEntry>& top) {
            ++applied;
            // The top is empty once Undo has removed the last entry; there is then no data to load
            // and the doll stays as it is.
            if (top) {
                doll->SetStateFromSave(*top->data, {.applyJustAppearanceProperties = true});
            }
        });
        // The untouched doll becomes the bottom entry, so size() is already 1 before a test makes
        // its first edit.
        history->Reset(CharacterEditorHistoryEntry::Initial(form(), CharacterEditorHistory::Snapshot(*doll)));
    }

    void TearDown() override {
        tracker.Dispose();
        CharacterEditorTest::TearDown();
    }

    void pickHead(const std::string& skin) {
        // Has to run before the skin is set: if the user has changed tab since the last step, it
        // stores the new place together with the still unedited doll.
        history->RecordBeforeChange(form());
        TovoSpineBodyPartTag("head").GetBodyPart(*doll)->SetSkin(
            dollAsset<TovoSpineAnimationSkinAssetBase>("wardrobe/" + skin), commonArgs().templatesCache());
        // None says that no slider made this edit, so the pick gets an entry of its own.
        history->RecordAfterChange(form(), *doll, None, commonArgs().templatesCache());
    }

    void drag(const std::string& slider, float value) {
        history->RecordBeforeChange(form());
        doll->SetFloat(TovoSpineFloat(slider), value);
        // The slider's name lets the history merge: while the top entry came from the same slider,
        // a further drag updates that step instead of adding one.
        history->RecordAfterChange(form(), *doll, slider, commonArgs().templatesCache());
    }

    std::size_t size() const { return history->historyStack.value().size(); }

    SpineCharacter* doll = nullptr;
    CharacterEditorPlace place;
    Option<CharacterEditorHistory> history;
    DisposableTracker tracker;
    int applied = 0;
};

TEST_F(CharacterEditorHistoryTest, UndoStartsDisabledAndOneUndoTakesBackOneEdit) {
    EXPECT_TRUE(history->undoDisabled().value());
    // Undo does not consult undoDisabled: called with just the initial entry left, it empties the
    // stack. The Reset that follows puts a base entry back, so that the next edit has something to
    // return to.
    history->Undo();
    EXPECT_EQ(size(), 0U);

    history->Reset(CharacterEditorHistoryEntry::Initial(form(), CharacterEditorHistory::Snapshot(*doll)));
    pickHead("painted_head");
    EXPECT_EQ(headSkin(*doll), "painted_head");
    EXPECT_FALSE(history->undoDisabled().value());
    history->Undo();
    EXPECT_EQ(size(), 1U);
    EXPECT_TRUE(history->undoDisabled().value());
    // The screen applied the previous top before `Undo` returned.
    EXPECT_EQ(headSkin(*doll), "plain_head");
}

TEST_F(CharacterEditorHistoryTest, OneSliderDragIsOneStepAndAnotherSliderIsAnother) {
    pickHead("painted_head");
    for (const float value : {0.1f, 0.4f, 0.8f}) {
        drag("height", value);
    }
    // The initial entry, the head and one height entry make 3: the drags to 0.1, 0.4 and 0.8 share
    // a single entry that holds the last value.
    EXPECT_EQ(size(), 3U);
    EXPECT_EQ(history->currentState()->data->floats.at(TovoSpineFloat("height")), 0.8f);
    history->Undo();
    EXPECT_EQ(headSkin(*doll), "painted_head");
    EXPECT_NE(history->currentState()->data->floats.at(TovoSpineFloat("height")), 0.8f);

    drag("height", 0.5f);
    drag("sway", 0.5f);
    // Sway now lies between this drag and the earlier height entry, so they are not merged. Two
    // entries were left after the undo, and the three drags add one each: 2 + 3 = 5.
    drag("height", 0.2f);
    EXPECT_EQ(size(), 5U);
}

TEST_F(CharacterEditorHistoryTest, ChangingCategoryAndThenPickingAnItemTakesTwoUndos) {
    place.categoryIdx = 1;
    place.itemsScroll = 0.5f;
    // The top entry is at category 0 while place is at 1, so one entry is added for the move,
    // still with the plain head, and another for the pick: 1 + 1 + 1 = 3.
    pickHead("painted_head");
    ASSERT_EQ(size(), 3U);

    history->Undo();
    const CharacterEditorHistoryEntry atNewCategory = *history->currentState();
    EXPECT_EQ(atNewCategory.categoryIdx, 1);
    EXPECT_EQ(atNewCategory.itemsScroll, 0.5f);
    EXPECT_EQ(headSkin(*doll), "plain_head");
    history->Undo();
    EXPECT_EQ(history->currentState()->categoryIdx, 0);

    // Where the top already is, whatever the scroll positions, nothing is recorded before a change.
    place.categoryIdx = 0;
    place.colorScroll = 0.9f;
    history->RecordBeforeChange(form());
    EXPECT_EQ(size(), 1U);
}

TEST_F(CharacterEditorHistoryTest, After101RecordedEditsTheHistoryHolds100AndOnlyTheOldestIsGone) {
    const CharacterEditorHistoryEntry first = *history->currentState();
    pickHead("painted_head");
    const CharacterEditorHistoryEntry second = *history->currentState();
    // The heads alternate, starting with the plain one after the painted one, so each pick differs
    // from the last. The initial entry, the pick above and these 99 make 101 entries, one over the
    // limit.
    for (int i = 0; i < 99; ++i) {
        pickHead(i % 2 ? "painted_head" : "plain_head");
    }
    const auto stack = history->historyStack.value();
    ASSERT_EQ(stack.size(), CharacterEditorHistory::HISTORY_STACK_LIMIT);
    EXPECT_EQ(stack.front(), second);
    EXPECT_NE(stack.front(), first);
}

TEST_F(CharacterEditorHistoryTest, AGarmentThatCoversAnotherSlotTakesOffWhatIsWornThereInTheSameStep) {
    addTemplate("coated", R"({"extends": "test/doll", "InteractableObjectHolder": {"interactableObject": {"properties":
        {"SpineCharacter": {"bodyParts": {"2": {"clothing": {"overridesSlots": ["test/doll/wardrobe/test_hat"]}}}}}}}})");
    // The subscription reads the doll member, so later steps are applied to this new doll. The
    // Reset after it is needed as well, or the bottom entry would still describe the doll from
    // SetUp.
    doll = &spawnDoll(3, "coated");
    history->Reset(CharacterEditorHistoryEntry::Initial(form(), CharacterEditorHistory::Snapshot(*doll)));
    ClothingSupport& hat = *TovoSpineBodyPartTag("hat").GetBodyPart(*doll)->clothing();
    ClothingSupport& top = *TovoSpineBodyPartTag("top").GetBodyPart(*doll)->clothing();
    ASSERT_THAT(top.overridesSlots(), ::testing::SizeIs(1));

    history->RecordBeforeChange(form());
    hat.SetState(EquipState{dollAsset<ClothingLibraryAssetSpineBase>("wardrobe/cap"), {}, 0});
    // The conflict is settled on the doll before the new state is stored, so the cap's removal
    // lands in this same entry and needs no undo step of its own.
    history->RecordAfterChange(form(), *doll, None, commonArgs().templatesCache());
    // The top wears the shirt, which covers the hat: the cap goes back to the hat's default, which is nothing.
    EXPECT_EQ(hat.equippedClothing(), None);
    EXPECT_TRUE(top.equippedClothing());
    EXPECT_EQ(size(), 2U);
    EXPECT_EQ(history->currentState()->data->bodyParts.at("hat").clothingData, None);
}

TEST_F(CharacterEditorHistoryTest, TheEditingViewFollowsTheCharacterAndStaysTheSameObjectsWhileItIsShown) {
    std::vector<std::pair<float, std::string>> moved;
    const auto sliderAction = [&](const TovoSpineFloat& variable) {
        return [&moved, name = variable.name()](float value, const std::string&) { moved.emplace_back(value, name); };
    };
    const CharacterEditorInstance view = CharacterEditorInstance::Create(doll, form(), sliderAction, tracker);
    // Equality goes by the identity of the view's live objects: a second view built from the same
    // arguments is already a different one.
    EXPECT_EQ(view, view);
    EXPECT_NE(view, CharacterEditorInstance::Create(doll, form(), sliderAction, tracker));
    EXPECT_EQ(view.categories, form().formData->CreateCategoriesArray());
    EXPECT_THAT(ToVector(view.activeSkins, [](const auto& part) { return part.second->saveTag(); }),
                ::testing::ElementsAre("head", "hat", "top", "far", "near", "lap"));
    EXPECT_THAT(ToVector(view.activeClothing, [](const auto& part) { return part.first->name(); }),
                ::testing::ElementsAre("test_hat", "test_top", "test_far_hand", "test_near_hand"));

    const SliderData& height = view.sliders.at(TovoSpineFloat("height"));
    (*height.action)(0.7f, "height");
    EXPECT_THAT(moved, ::testing::ElementsAre(std::pair(0.7f, std::string("height"))));
    // The action and the value run in opposite directions: the action only reports a move to the
    // caller, while the value follows the doll.
    doll->SetFloat(TovoSpineFloat("height"), 0.3f);
    EXPECT_EQ(height.value.value(), 0.3f);

    const auto old = dollAsset<TovoSpineEnumCaseAsset>("variables/old");
    doll->SetEnum(old);
    doll->SetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled"), true);
    EXPECT_EQ(view.enums.value().at(old->enumType()), old);
    EXPECT_TRUE(view.bools.value().contains(dollAsset<TovoSpineBoolAsset>("variables/freckled")));
    // The set holds the bools that are on, so switching one off removes it instead of storing
    // false.
    doll->SetBool(dollAsset<TovoSpineBoolAsset>("variables/freckled"), false);
    EXPECT_FALSE(view.bools.value().contains(dollAsset<TovoSpineBoolAsset>("variables/freckled")));
}

} // namespace
} // namespace dv::game
