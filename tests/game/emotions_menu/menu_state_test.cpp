// What the emotions menu offers a character, and how it opens, closes and turns pages.

#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions_menu/menu_logic.h"
#include "game/emotions_menu/menu_runtime.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/emotions_menu/selected_character.h"
#include "game/emotions_menu/selection.h"
#include "game/emotions_menu/visual_state.h"
#include "game/hud/emotions_menu_hooks.h"
#include "game/hud/ui_manager.h"
#include "game/location/game_controller.h"
#include "game/poses/character_runtime.h"
#include "game/poses/food_hooks.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapping.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "services/popups/popup_manager.h"
#include "support/core/log_watcher.h"
#include "support/game/character_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using Kind = EmotionsMenuState::Kind;
constexpr auto RIGHT = HoldingHandTypeSpine_2::CloserHand_Right;
constexpr auto LEFT = HoldingHandTypeSpine_2::FartherHand_Left;
// The stored count of times the menu has opened by itself. The fixture puts it at 0, and a test
// that sets it to 3 has used up the automatic openings, so its first Calculate with a character
// gives Collapsed and it decides itself when the menu expands.
constexpr auto COUNTER_KEY = "EmotionsMenuUI.howManyTimesMenuAutomaticallyExpanded";

/// A menu of its own with a row of 100-wide icons spaced by 10, a room of 450 for four of them.
constexpr auto MENU = R"({
  "UiRect": {"size": [900, 120]},
  "EmotionsMenuUI": {"_mainButton": "Main", "_shortcutToMainEmotionsButton": "Shortcut", "_mainButtonIcon": "Main/Icon",
    "_mainButtonTestText": "Main/Label", "_mainButtonAppearTween": "Main", "_backgroundVisual": "Strip",
    "_backgroundLayout": "Strip/Row", "_freeSpaceForIconsRt": "Room", "_backgroundMaskLayout": "Strip/Mask",
    "_buttonTemplate": "Strip/Row/Icon", "_iconsLayoutGroup": "Strip/Row", "_pageIndicatorTemplate": "Dots/Dot",
    "_categoryButtonTemplate": "Categories/Category", "_switchDuration": 0.1, "_backgroundExpandPerSecond": 5000,
    "_particleData": {"_particleTemplate": "Particle", "_duration": 0.5}},
  "children": {
    "Main": {"UiRect": {"size": 120}, "UIButton": {},
             "FlowTweenManagerV2": {"timeline": [{"LocalPositionX": [".", 0, 1, 0.2]}]},
             "children": {"Icon": {"UiRect": {}, "UiImage": {}}, "Label": {"UiRect": {}, "Label": {}}}},
    "Shortcut": {"UiRect": {"size": 80}, "UIButton": {}},
    "Room": {"UiRect": {"size": [450, 100]}},
    "Strip": {"UiRect": {"size": [100, 100]}, "children": {
      "Mask": {"UiRect": {"size": [100, 100]}},
      "Row": {"UiRect": {"size": [100, 100]}, "RowLayout": {"spacing": 10},
              "children": {"Icon": {"UiRect": {"size": 100}, "UIButton": {},
                "EmotionsMenuButton": {"_button": ".", "_testText": "Label", "_icon": "Picture", "_icon2": "Preview"},
                "children": {"Label": {"UiRect": {}, "Label": {}}, "Picture": {"UiRect": {}, "UiImage": {}},
                             "Preview": {"UiRect": {}, "RawImage": {}}}}}}}},
    "Particle": {"UiRect": {"size": 60}, "children": {"Picture": {"UiRect": {}, "UiImage": {}},
                                                       "Preview": {"UiRect": {}, "RawImage": {}}}},
    "Dots": {"UiRect": {}, "children": {"Dot": {"UiRect": {"size": 10}, "EmotionsMenuPageIndicator": {}}}},
    "Categories": {"UiRect": {}, "children": {"Category": {
      "UiRect": {"size": 80}, "UIButton": {},
      "UIButtonWithTextAndImage": {"_button": ".", "_text": "Label", "_image": "Icon"},
      "children": {"Label": {"UiRect": {}, "Label": {}}, "Icon": {"UiRect": {}, "UiImage": {}}}}}}}})";

// A drinkable that needs no liquid simulation: its whole state is one flag. Full, it is offered
// the sip; empty, it is offered the shake, whose asset has representsEmptyState set. Pouring and
// giving are refused, so nothing but drain or a direct write to the flag changes what it offers.
class Cup final : public ISerializedInteractable, public IDrinkable {
public:
    Handle<TriggerForwarder> specificGivingTriggerForwarder() const override { return {}; }
    bool CanGiveTo(const Handle<LiquidContainerType>&) const override { return false; }
    float GetMaxTransferSpeed() const override { return 0.25f; }
    float defaultPourSpeed() const override { return 2; }
    bool pourInto(InteractableObjectBaseInit&, float) override { return false; }
    void StopPouring() override {}
    bool hasAnyLiquids() const override { return full; }
    Color color1ForShaderOrWhenEmpty() const override { return {1, 1, 0, 1}; }
    // Empties the cup in one go whatever amount is asked for, and returns whether there was
    // anything to drink: true for the first call on a full cup, false for each call after that.
    bool drain(float) override { return std::exchange(full, false); }

    // Public so that a test can empty the cup without playing a drinking animation first.
    bool full = true;
};

// Ten feelings that anyone may show, one hidden in production and one that needs free hands.
constexpr auto EMOTIONS = R"({
  "f0": "TovoSpineCharacterNonHandsEmotionMain", "f1": "TovoSpineCharacterNonHandsEmotionMain",
  "f2": "TovoSpineCharacterNonHandsEmotionMain", "f3": "TovoSpineCharacterNonHandsEmotionMain",
  "f4": "TovoSpineCharacterNonHandsEmotionMain", "f5": "TovoSpineCharacterNonHandsEmotionMain",
  "f6": "TovoSpineCharacterNonHandsEmotionMain", "f7": "TovoSpineCharacterNonHandsEmotionMain",
  "f8": "TovoSpineCharacterNonHandsEmotionMain", "f9": "TovoSpineCharacterNonHandsEmotionMain",
  "secret": {"TovoSpineCharacterNonHandsEmotionMain": {"hideInProduction": true}},
  "clap": {"TovoSpineCharacterNonHandsEmotionMain": {"allowHands": "Disallow"}},
  "feelings": {"TovoSpineCharacterNonHandsEmotionMainSet": {"emotions": [
    "f0", "f1", "f2", "secret", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "clap"]}},
  "controller": {"SpineCharacterInteractionsController": {"trackDatas": ["body"], "entries": []}},

  "sip": "TovoSpineCharacterHandHeldEmotionDrink",
  "shake": {"TovoSpineCharacterHandHeldEmotionDrink": {"representsEmptyState": true}},
  "lift": {"TovoSpineCharacterHandHeldEmotionRegular": {"showEmotionIconWhenItemIsInThisHand": "FartherHand_Left"}},
  "cup": {"TovoSpineCharacterHandHeldEmotionSet": {"emotions": ["sip", "shake", "lift"]}},

  "crawling": "CharacterSnapType",
  "sit": "TovoSpineCharacterNonHandsEmotionSnapper",
  "rock": "TovoSpineCharacterNonHandsEmotionSnapper",
  "sleep": {"TovoSpineCharacterNonHandsEmotionSnapper": {"allowHands": "AllowOnlyDefaultsAnimations_HoldingReach"}},
  "chair": {"TovoSpineCharacterNonHandsEmotionSnapperSet": {"emotions": ["sit", "rock"]}},
  "bed": {"TovoSpineCharacterNonHandsEmotionSnapperSet": {"emotions": ["sleep", "rock"]}},

  "bow": "TovoSpineCharacterNonHandsEmotionSurface",
  "dance": "TovoSpineCharacterNonHandsEmotionSurface",
  "stage": {"TovoSpineCharacterNonHandsEmotionSurfaceSet": {"emotions": ["bow", "dance"]}}
})";

// Each test gets its own set of emotions, a doll with the feelings on her, and templates for a
// cup, a chair and a bed. Two layers are covered with it: what is offered, through content() and
// offered(), and how the menu moves between states, through machine() or the runtime and UI
// objects built on the same categories.
class EmotionsMenuTest : public test::CharacterTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        CharacterTest::registerTypes(types);
        types.add<Cup>("Cup");
    }

    // The counter is a stored preference, so it would carry over from one test to the next if it
    // were not put back to 0. Assets and templates are only registered here; nothing is spawned
    // until a test calls openWith or open, which leaves room for a test to add templates of its
    // own first.
    void SetUp() override {
        CharacterTest::SetUp();
        kit::PrefVal::Int(COUNTER_KEY, 0).Set(0);
        addFile("m.assets.json", EMOTIONS);
        // The cup's set is filed under the Sitting snap type, so it is offered only for a hold of
        // that type. A thing whose set is filed under another type, such as the flag in a later
        // test, has emotions but none for this hold.
        addTemplate("cup", objectWith("test/trinket",
                                      R"("Cup": {}, "HandHeld": {"emotionSets": {"snap/types/Sitting": "m/cup"}})"));
        addTemplate(
            "doll",
            objectWith(
                "test/doll", R"("SpineCharacter": {"hasEmotions": {"emotions": "m/feelings"}})",
                R"("children": {"Figure": {"TovoSpineAnimation": {"animationControllerRef": "m/controller"}}})"));
        // Chair and bed differ only in their emotion set, so any difference in what they offer
        // comes from the set. Both list rock second; the chair starts with sit, the bed with
        // sleep, which restricts the hands.
        for (const std::string name : {"chair", "bed"}) {
            addTemplate(
                name,
                objectWith(
                    "test/toy",
                    format(R"("SnapperHolder": {{"snapTypes": [{{"CharacterHolderType": {{"emotionsSet": "m/{}"}}}}],
                                                   "snapParent": "Seat", "onSnapperLimitReachedAction": "PreventSnapping"}})",
                           name),
                    R"("SnapperHolderForwarder": {}, "children": {"Seat": {"position": [0, 0.6]}})"));
        }
    }

    // Opens the location, spawns the doll at x 1 and lines the things up on the ground from x -5.5
    // in steps of 1.3. The exchange hands out the old x and stores the next one, so
    // openWith({"cup", "chair"}) puts the cup at -5.5 and the chair at -4.2, well away from the
    // doll.
    void openWith(std::initializer_list<std::string> things) {
        open();
        spawnDoll(1, "doll");
        float x = -5.5f;
        for (const std::string& thing : things) {
            spawn(thing, {std::exchange(x, x + 1.3f), GROUND_Y});
        }
    }

    SpineCharacterInit& runtime() const { return *doll().emotions(); }
    static Handle<TovoSpineCharacterNonHandsEmotionMainSet> feelings() {
        return assets().load<TovoSpineCharacterNonHandsEmotionMainSet>("m/feelings");
    }
    // Puts the item straight into the given hand with the default hold, with no drag and no
    // emotion chosen. Giving an item that she already holds to the other hand moves it there,
    // which the seated test relies on.
    void give(const std::string& item, HoldingHandTypeSpine_2 hand) {
        runtime().DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(property<IHandHeld>(item), hand,
                                                                          doll().handHeldSnapType());
    }
    // Seats the doll through the snapping code without a drag. The helper has to return void
    // because a fatal gtest assertion returns from the function it stands in.
    void sitOn(const std::string& holder) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>(holder), doll().init(),
                                                           commonArgs()));
    }

    // Takes a snapshot of what the menu would be given for the doll at this moment. The categories
    // are collected anew on each call, so two snapshots of an unchanged doll hold equal categories
    // that are different objects. A test that picks a category by pointer must therefore pass the
    // same snapshot to Calculate.
    ContentPtr content() const {
        auto all = std::make_shared<AllSetsAndCharacter>();
        all->character = doll();
        all->emotions = feelings();
        all->handsState = runtime().handsState();
        all->nonHandsState = runtime().nonHandsState();
        all->categories = CollectAllCategories(doll(), feelings(), all->handsState, all->nonHandsState);
        return all;
    }
    /// "kind of each category: its emotions", in order.
    std::vector<std::string> offered() const {
        // The part before the colon tells the kinds apart: "snapper" for a seat, the thing's own
        // name for something held, "-" for the feelings. A full cup in the right hand gives "cup:
        // sip" as the first line and the feelings as the second.
        std::vector<std::string> lines;
        const auto all = content();
        for (const auto& category : all->categories) {
            std::string line = category->debugIdForEditor() + ":";
            for (const auto& emotion : category->iEmotionsInSerializedOrder()) {
                line += " " + emotion->name();
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Makes a machine for icons 100 wide and 10 apart, so one icon takes 110 of the scroll. The
    // machine itself starts without memory of pages or categories, while the counter is read by
    // its key, so it goes on from where the machine before it stopped.
    static EmotionsMenuStateMachine machine() { return {100, 10, kit::PrefVal::Int(COUNTER_KEY, 0)}; }
};

TEST(EmotionsMenuLayout, IconsPerRowFitTheFreeWidthFromOneToNine) {
    const float inf = std::numeric_limits<float>::infinity();
    // Four icons need 4 * 110 + 10 = 450, so 450 gives 4 and 449 gives 3. The result is held
    // between 1 and 9: 50 has no room for even one icon and still gives 1, and 2000 would hold 18
    // but gives 9. Zero-sized icons, an infinite width and a NaN all give 1, whereas a huge finite
    // width gives 9.
    const struct {
        float width, iconWidth, spacing;
        int expected;
    } cases[] = {
        {2000, 100, 10, 9}, {450, 100, 10, 4},    {449, 100, 10, 3},
        {50, 100, 10, 1},   {-1e30f, 100, 10, 1}, {1e30f, 100, 10, 9},
        {100, 0, 0, 1},     {inf, 100, 10, 1},    {std::nanf(""), 100, 10, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemsPerRow(c.width, c.iconWidth, c.spacing), c.expected) << c.width << " " << c.iconWidth;
    }
}

TEST(EmotionsMenuLayout, OnlyALongFlatDragIsASwipe) {
    // Two limits meet here. The drag must cover at least 50 sideways, so -50 counts and -49 does
    // not. It must also rise or fall by no more than 0.3 of that: 15 over 50 and 60 over 200 are
    // exactly 0.3 and count, while 24.5 over 80 is about 0.306 and does not.
    const struct {
        Vector2 movement;
        MenuInput expected;
    } cases[] = {
        {{-50, 0}, MenuInput::SwipeLeft}, {{50, 15}, MenuInput::SwipeRight}, {{-49, 0}, MenuInput::None},
        {{80, -24.5f}, MenuInput::None},  {{0, 0}, MenuInput::None},         {{-200, -60}, MenuInput::SwipeLeft},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SwipeOf(c.movement), c.expected) << c.movement.x << ", " << c.movement.y;
    }
}

TEST_F(EmotionsMenuTest, ASeatedCharacterHoldingACupIsOfferedSeatThenHandThenFeelings) {
    openWith({"cup", "chair"});
    EXPECT_EQ(offered(), (std::vector<std::string>{"-: f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 clap"}));

    give("cup", RIGHT);
    // A full cup is for sipping, and lifting is offered only in the other hand; clapping needs free hands.
    EXPECT_EQ(offered(), (std::vector<std::string>{"cup: sip", "-: f0 f1 f2 f3 f4 f5 f6 f7 f8 f9"}));
    // What is offered depends on the item's present contents, not on those it had when it was
    // taken in hand: with the cup still in the same hand, the next collection swaps the sip for
    // the shake.
    property<Cup>("cup").full = false;
    EXPECT_EQ(offered()[0], "cup: shake");

    sitOn("chair");
    // With the cup now in the farther hand, lift joins in, since its asset names FartherHand_Left.
    // The cup is still empty, so shake stays and sip does not come back. The order of the lines is
    // fixed too: seat, then hand, then feelings.
    give("cup", LEFT);
    // The seat's first emotion is how one sits there, and is not offered.
    EXPECT_EQ(offered(),
              (std::vector<std::string>{"snapper: rock", "cup: shake lift", "-: f0 f1 f2 f3 f4 f5 f6 f7 f8 f9"}));
}

TEST_F(EmotionsMenuTest, ASeatWhoseFirstEmotionForbidsHandsHidesTheCupsOwnEmotions) {
    openWith({"cup", "bed"});
    sitOn("bed");
    give("cup", RIGHT);
    // Shows that the cup is really in her hand, so its missing line below comes from the bed's
    // rule and not from a failed give. The rule is read from sleep, the first emotion of the set,
    // even though rock, the one offered, has no restriction on hands.
    EXPECT_EQ(runtime().handsState().right, &property<IHandHeld>("cup"));
    EXPECT_EQ(offered(), (std::vector<std::string>{"snapper: rock", "-: f0 f1 f2 f3 f4 f5 f6 f7 f8 f9"}));
}

TEST_F(EmotionsMenuTest, ARideOnToyInHandOffersSittingInItAndAWayBackToTheFeelings) {
    // Builds a toy that is both a seat and a thing to hold. The argument is spliced between the
    // braces of HandHeld: an empty string leaves it without emotion sets, and the pony's string
    // files the cup's set under the Sitting hold.
    const auto horse = [&](std::string_view sets) {
        return objectWith(
            "test/toy",
            format(R"("SnapperHolder": {{"snapTypes": [{{"CharacterHolderType": {{"emotionsSet": "m/chair"}}}}],
                                    "snapParent": "Seat", "onSnapperLimitReachedAction": "PreventSnapping"}},
                                    "HandHeld": {{{}}})",
                   sets),
            R"("SnapperHolderForwarder": {}, "children": {"Seat": {"position": [0, 0.6]}})");
    };
    addTemplate("horse", horse(""));
    addTemplate("pony", horse(R"("emotionSets": {"snap/types/Sitting": "m/cup"})"));
    openWith({"horse", "pony", "chair"});

    give("horse", RIGHT);
    // She is not sitting in the horse yet, so sit, the first emotion of the seat's set, is offered
    // here, unlike on a seat she already occupies. The horse has no emotions of its own as a held
    // thing, so the whole line comes from the seat.
    EXPECT_EQ(offered()[0], "horse: sit rock");
    auto all = content();
    EXPECT_EQ(all->categories[0]->iSet().icon(),
              assets().load<TovoSpineCharacterNonHandsEmotionSnapperSet>("m/chair")->icon());
    // The shortcut is a category from the list passed in, compared here by pointer, so both sides
    // must come from the one snapshot. For a ride-on toy it leads to the next category, the
    // feelings; for a plain held cup there is none, as a later test shows.
    EXPECT_EQ(ShouldShowShortcutButton(*all->categories[0], all->categories), all->categories[1]);

    give("pony", LEFT);
    // The toy's own emotions come before those of its seat. Of the cup's set only lift remains:
    // sip and shake are for drinkables, and the left hand is the one lift asks for.
    EXPECT_EQ(offered()[0], "pony: lift sit rock");

    // Sitting somewhere already, a toy without emotions of its own offers nothing.
    sitOn("chair");
    for (const auto& line : offered()) {
        EXPECT_FALSE(line.starts_with("horse")) << line;
    }
}

TEST_F(EmotionsMenuTest, SittingOnARideOnToyOffersTakingItInHandFirst) {
    addTemplate("pony",
                objectWith("test/toy",
                           R"("SnapperHolder": {"snapTypes": [{"CharacterHolderType": {"emotionsSet": "m/chair"}}],
                                      "snapParent": "Seat", "onSnapperLimitReachedAction": "PreventSnapping"},
                                      "HandHeld": {"emotionSets": {"snap/types/Sitting": "m/cup"}})",
                           R"("SnapperHolderForwarder": {}, "children": {"Seat": {"position": [0, 0.6]}})"));
    openWith({"pony"});
    // The line joins two sets: lift from the set the pony offers in the hand, then rock from its
    // seat. Sit is dropped because she already sits that way. Lift is offered here although the
    // pony is in neither hand.
    sitOn("pony");
    // Lifting suits any pony; sipping and shaking need a cup.
    EXPECT_EQ(offered()[0], "snapper: lift rock");
    const auto all = content();
    EXPECT_TRUE(all->categories[0]->Equals(*content()->categories.front()));
}

TEST_F(EmotionsMenuTest, CategoriesAreEqualByKindThingAndEmotions) {
    openWith({"cup"});
    // Taken before the cup is given, so these feelings still include clap. Once a hand is busy,
    // clap drops out, which makes the feelings an unequal category although the character and the
    // kind are the same.
    const auto before = content()->categories;
    give("cup", RIGHT);
    const auto holding = content()->categories;
    ASSERT_EQ(holding.size(), 2u);
    // The feelings without clapping are another category; the same state makes equal ones.
    EXPECT_FALSE(holding[1]->Equals(*before[0]));
    EXPECT_TRUE(holding[0]->Equals(*content()->categories.front()));
    EXPECT_FALSE(holding[0]->Equals(*holding[1]));
    EXPECT_FALSE(ShouldShowShortcutButton(*holding[0], holding));
}

TEST_F(EmotionsMenuTest, TheMenuOpensByItselfThreeTimesPerInstallation) {
    openWith({});
    for (int i = 0; i < 5; ++i) {
        // A new machine is what a restart makes; the counter is stored.
        auto menu = machine();
        // The counter starts at 0, so the rounds with i 0, 1 and 2 expand and raise it to 3, and
        // the rounds with 3 and 4 find it used up. Collapsed openings do not raise it, which is
        // why it reads 3 and not 5 in the end.
        EXPECT_EQ(menu.Calculate(content(), 4).kind, i < 3 ? Kind::Expanded : Kind::Collapsed) << i;
        EXPECT_EQ(menu.Calculate(nullptr, 4).kind, Kind::Hidden);
    }
    EXPECT_EQ(kit::PrefVal::Int(COUNTER_KEY, 0).Get(), 3);
}

TEST_F(EmotionsMenuTest, ACharacterThatComesBackAsANewObjectInItsPlaceComesBackToItsPage) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({});
    // Must be read while the doll still exists. The menu's page memory goes by this location and
    // not by the object, so the same place given to a new doll brings the page back.
    const SpawnableLocation place = *doll().init().objectLocation().asSpawnable();
    auto menu = machine();
    ASSERT_EQ(menu.Calculate(content(), 4).kind, Kind::Collapsed);
    // Eleven feelings at four a row make three pages, so two swipes to the left go from page 0
    // over page 1 to page 2, the last one. A page other than 0 is needed here, as 0 is also what a
    // character without any memory gets.
    menu.Calculate(content(), 4, {MenuInput::SwipeLeft});
    ASSERT_EQ(menu.Calculate(content(), 4, {MenuInput::SwipeLeft}).pageIdx, 2);
    EXPECT_EQ(menu.Calculate(nullptr, 4).kind, Kind::Hidden);

    // As a character made in the editor goes back into its slot and is taken out again.
    Spawning::Destroy(doll().init(), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    settle();
    // The override gives the new doll the location of the destroyed one. Without it she would get
    // a place of her own and start on page 0, as the doll spawned at the end of this test does.
    Spawning::Spawn(Vector3(1, GROUND_Y, 0), TemplateAddress{"doll"}, commonArgs(), {.locationOverride = place});
    settle();
    const EmotionsMenuState back = menu.Calculate(content(), 4);
    EXPECT_EQ(back.kind, Kind::Collapsed);
    EXPECT_EQ(back.pageIdx, 2);

    // Another character in another place has a memory of its own.
    EXPECT_EQ(menu.Calculate(nullptr, 4).kind, Kind::Hidden);
    Spawning::Destroy(doll().init(), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    settle();
    spawnDoll(1, "doll");
    EXPECT_EQ(menu.Calculate(content(), 4).pageIdx, 0);
}

TEST_F(EmotionsMenuTest, SwipesTurnPagesBothWaysAndTheGeometryFollowsThePage) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({});
    auto menu = machine();
    const auto all = content();
    EXPECT_EQ(menu.Calculate(all, 4).kind, Kind::Collapsed);
    auto state = menu.Calculate(all, 4, {MenuInput::ClickMainButton});
    ASSERT_EQ(state.kind, Kind::Expanded);
    EXPECT_EQ(state.totalPages(), 3);

    // Feeds one swipe to the machine and keeps the resulting state for the geometry checks that
    // follow, so each check of state speaks of the swipe just before it.
    const auto pageAfter = [&](MenuInput swipe) {
        state = menu.Calculate(all, 4, {swipe});
        return state.pageIdx;
    };
    // Pages wrap round at both ends: swiping right from page 0 leads to page 2 and swiping left
    // from there leads to page 0. The eleven feelings fall into pages of 4, 4 and 3, so the last
    // page is 330 wide, and its scroll skips the 8 icons before it: -8 * 110 = -880.
    EXPECT_EQ(pageAfter(MenuInput::SwipeRight), 2);
    EXPECT_EQ(state.itemsInThisPage(), 3);
    EXPECT_EQ(state.widthNeededForThisPage, 3 * 110 - 10 + 10);
    EXPECT_EQ(state.scrollPositionX, -8 * 110);
    EXPECT_EQ(pageAfter(MenuInput::SwipeLeft), 0);
    EXPECT_EQ(pageAfter(MenuInput::SwipeLeft), 1);
    EXPECT_EQ(state.scrollPositionX, -4 * 110);

    // Collapsing keeps the page, and a narrower strip keeps a page within the count.
    state = menu.Calculate(all, 4, {MenuInput::ClickMainButton});
    EXPECT_EQ(state.kind, Kind::Collapsed);
    EXPECT_EQ(state.pageIdx, 1);
    // Nine a row leave two pages for eleven feelings, so page 1 is still valid and is kept, now as
    // the last one. One more swipe to the left therefore wraps to 0.
    EXPECT_EQ(menu.Calculate(all, 9).pageIdx, 1);
    EXPECT_EQ(menu.Calculate(all, 9, {MenuInput::SwipeLeft}).pageIdx, 0);
}

TEST_F(EmotionsMenuTest, TakingACupWhileCollapsedOpensTheMenuOnTheCup) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    auto menu = machine();
    const auto first = content();
    auto state = menu.Calculate(first, 4);
    EXPECT_EQ(state.kind, Kind::Collapsed);
    // A collapsed state knows its category by identity: a rebuilt one is new.
    EXPECT_EQ(menu.Calculate(first, 4), state);
    EXPECT_NE(menu.Calculate(content(), 4), state);

    give("cup", RIGHT);
    // A new thing in her hand expands the menu even with the automatic openings used up: the
    // counter governs how a newly selected character is greeted, not this. The cup's category is
    // selected as well, which leaves the feelings as the one button to switch to.
    state = menu.Calculate(content(), 4);
    ASSERT_EQ(state.kind, Kind::Expanded);
    EXPECT_EQ(state.selectedCategory->debugIdForEditor(), "cup");
    const auto buttons = CategoryButtons(state);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->debugIdForEditor(), "-");
    EXPECT_TRUE(CategoryButtons(menu.Calculate(nullptr, 4)).empty());
    // The call with null just above hid the menu, so the character has to be shown to the machine
    // again before a category can be clicked.
    state = menu.Calculate(content(), 4);

    // Choosing the feelings, then deselecting and selecting again, comes back to them, collapsed.
    const auto all = content();
    // The clicked category comes from the same snapshot that Calculate gets. The choice is then
    // remembered for this character: after the menu was hidden she comes back to the feelings,
    // although the cup, still in her hand, is first in the list.
    state = menu.Calculate(all, 4, {MenuInput::ClickCategoryButton, all->categories[1]});
    EXPECT_EQ(state.selectedCategory, all->categories[1]);
    EXPECT_EQ(state.kind, Kind::Expanded);
    EXPECT_EQ(menu.Calculate(nullptr, 4).kind, Kind::Hidden);
    state = menu.Calculate(content(), 4);
    EXPECT_EQ(state.kind, Kind::Collapsed);
    EXPECT_EQ(state.selectedCategory->debugIdForEditor(), "-");
}

TEST_F(EmotionsMenuTest, OnlyAnExpandedMenuSelectsAndItsHighlightFollowsTheCharacter) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    // The cup is in her hand before the machine first sees her, so it is part of her first state
    // and does not expand the menu. That gives a collapsed state with the cup as its category.
    give("cup", RIGHT);
    auto menu = machine();
    const auto all = content();
    const auto collapsed = menu.Calculate(all, 4);
    ASSERT_EQ(collapsed.kind, Kind::Collapsed);
    auto& f1 = *assets().load<TovoSpineCharacterNonHandsEmotionMain>("m/f1");
    auto& sip = *assets().load<TovoSpineCharacterHandHeldEmotionDrink>("m/sip");

    // Both calls are given a collapsed state and must leave the character as she is: no main
    // feeling set, and the cup in its default hold. The state passed in, not the emotion, decides
    // whether anything happens.
    SelectBodyEmotionRegular(collapsed, f1);
    SelectHandHeldEmotion(collapsed, sip, commonArgs(), property<IHandHeld>("cup"), doll().handHeldSnapType());
    EXPECT_TRUE(runtime().nonHandsState().nullableMainEmotion().isEmpty());
    EXPECT_EQ(runtime().handsState().rightType, HandsState::Type::DefaultHold);
    EXPECT_FALSE(IsEmotionSelected(collapsed, Handle<ITovoSpineCharacterEmotion>(&f1)).value());

    const auto onCup = menu.Calculate(all, 4, {MenuInput::ClickMainButton});
    ASSERT_EQ(onCup.selectedCategory->debugIdForEditor(), "cup");
    // The result is a live value: it is asked for once and then follows the character, turning
    // true when the sip is selected and false when it is taken back, with no new Calculate in
    // between.
    const auto sipping = IsEmotionSelected(onCup, Handle<ITovoSpineCharacterEmotion>(&sip));
    EXPECT_FALSE(sipping.value());
    SelectHandHeldEmotion(onCup, sip, commonArgs(), property<IHandHeld>("cup"), doll().handHeldSnapType());
    EXPECT_TRUE(sipping.value());
    SetHandEmotionToNone(onCup, property<IHandHeld>("cup"), doll().handHeldSnapType());
    EXPECT_FALSE(sipping.value());

    const auto onFeelings = menu.Calculate(all, 4, {MenuInput::ClickCategoryButton, all->categories[1]});
    const auto feeling = IsEmotionSelected(onFeelings, Handle<ITovoSpineCharacterEmotion>(&f1));
    SelectBodyEmotionRegular(onFeelings, f1);
    EXPECT_EQ(runtime().nonHandsState().nullableMainEmotion(), &f1);
    EXPECT_TRUE(feeling.value());
    SetNonHandRegularEmotionToNone(onFeelings);
    EXPECT_FALSE(feeling.value());
}

TEST_F(EmotionsMenuTest, WhatASeatOrASurfaceOfferedIsNotAskedOfHerOnceSheHasLeftIt) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    open(format(R"({{"Stage": {}}})",
                objectWith("test/table", R"("Surface": {"characterEmotionSets": {"snap/types/Sitting": "m/stage"}})",
                           R"("position": [4, -2.5])")));
    spawnDoll(1, "doll");
    spawn("bed", {-5.5f, GROUND_Y});
    spawn("chair", {-4.2f, GROUND_Y});
    // Gives an expanded state on the category of the asked kind. The first Calculate only
    // collapses, since the counter is at 3; the click on the main button expands; the last call
    // switches category. All three share one snapshot because the category is chosen by pointer. A
    // kind that is not offered throws, so a broken setup does not pass for a refused emotion.
    const auto expandedOn = [&](std::string_view kind) {
        auto menu = machine();
        const auto all = content();
        menu.Calculate(all, 4);
        menu.Calculate(all, 4, {MenuInput::ClickMainButton});
        for (const auto& category : all->categories) {
            if (category->debugIdForEditor() == kind) {
                return menu.Calculate(all, 4, {MenuInput::ClickCategoryButton, category});
            }
        }
        throw std::runtime_error(format("Nothing of {} is offered.", kind));
    };
    const auto seatedIn = [&] { return holderObjectOf(doll().init()); };
    // Moves her by letting her fall: she lets go of her surface, is put at height -1 over the
    // given x and gets a second to land. At x 4 the stage is below her, at x 0 only the ground.
    const auto standAt = [&](float x) {
        doll().init().TrySurfaceUnsnap();
        doll().getTransform().SetPosition2D({x, -1});
        doll().init().TryFalling({});
        stepSeconds(1);
    };
    const auto seatEmotion = [&] {
        const auto emotion = runtime().nonHandsState().nullableSnapperEmotion();
        return emotion ? emotion->name() : std::string("none");
    };

    sitOn("bed");
    step(2);
    const auto inBed = expandedOn("snapper");
    ASSERT_EQ(inBed.kind, Kind::Expanded);
    // A copy, not a reference, because she leaves the bed before it is used. Together with the
    // bed's emotion set it stands for what a flying icon remembers from the moment of the tap.
    const SnapperDataResolved bed = *runtime().nonHandsState().maybeSnapperData();
    const auto bedEmotions = runtime().nonHandsState().nullableSnapperEmotionSet();
    auto& rock = *assets().load<ITovoSpineCharacterNonHandsEmotionSnapper>("m/rock");

    // Rocking in the bed is chosen, and she is put in the chair while the picture flies: it lands on her in the
    // chair, which goes on seating her its own way, and once on the ground it lands on nobody in a seat at all.
    doll().TryUnsnap();
    sitOn("chair");
    step(2);
    // Rock belongs to the chair's set as well, so the emotion alone could not tell the two seats
    // apart. It is the remembered bed that no longer matches, and so neither her seat, her way of
    // sitting nor her emotion set changes.
    SelectBodyEmotionSnapper(inBed, rock, bedEmotions, bed);
    EXPECT_EQ(seatedIn(), &object("chair"));
    EXPECT_EQ(seatEmotion(), "sit");
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotionSet(),
              assets().load<ITovoSpineCharacterNonHandsEmotionSnapperSet>("m/chair"));
    doll().TryUnsnap();
    stepSeconds(1);
    ASSERT_TRUE(doll().init().IsSnappedToSurface());
    SelectBodyEmotionSnapper(inBed, rock, bedEmotions, bed);
    EXPECT_FALSE(runtime().nonHandsState().maybeSnapperData());
    EXPECT_FALSE(seatedIn());

    // Back in the bed, the same choice rocks her.
    sitOn("bed");
    step(2);
    // The arguments are the very ones that had no effect twice before. That they work now shows
    // that the earlier calls were turned down because of where she was, and not because the state
    // or the bed's data had grown old.
    SelectBodyEmotionSnapper(inBed, rock, bedEmotions, bed);
    EXPECT_EQ(seatEmotion(), "rock");
    EXPECT_EQ(seatedIn(), &object("bed"));

    // Dancing on the stage is chosen, and she is lifted down onto the ground meanwhile: she does not dance there.
    doll().TryUnsnap();
    standAt(4);
    const auto onStage = expandedOn("surface");
    auto& dance = *assets().load<ITovoSpineCharacterNonHandsEmotionSurface>("m/dance");
    const auto stageEmotions = assets().load<ITovoSpineCharacterNonHandsEmotionSurfaceSet>("m/stage");
    standAt(0);
    // She does stand on a surface here, only not on the stage. The selection has to compare the
    // surface with the one the emotion was offered for; merely being on some surface is not
    // enough.
    ASSERT_TRUE(doll().init().IsSnappedToSurface());
    SelectBodyEmotionSurface(onStage, dance, stageEmotions);
    EXPECT_TRUE(runtime().nonHandsState().nullableSurfaceEmotion().isEmpty());

    // Put back on the stage, she dances.
    standAt(4);
    SelectBodyEmotionSurface(onStage, dance, stageEmotions);
    EXPECT_EQ(runtime().nonHandsState().nullableSurfaceEmotion(), &dance);
}

TEST_F(EmotionsMenuTest, WhatAHeldThingOfferedIsNotAskedOfItOnceAFingerHasTakenItFromHer) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    give("cup", RIGHT);
    settle();
    auto menu = machine();
    const auto all = content();
    menu.Calculate(all, 4);
    const auto onCup = menu.Calculate(all, 4, {MenuInput::ClickMainButton});
    ASSERT_EQ(onCup.selectedCategory->debugIdForEditor(), "cup");
    auto& sip = *assets().load<TovoSpineCharacterHandHeldEmotionDrink>("m/sip");
    IHandHeld& cup = property<IHandHeld>("cup");
    // Starts the sip for real, which turns her right hand from DefaultHold to UserEmotion. This
    // gives the later attempt to stop it something that was truly playing.
    SelectHandHeldEmotion(onCup, sip, commonArgs(), cup, doll().handHeldSnapType());
    ASSERT_EQ(runtime().handsState().rightType, HandsState::Type::UserEmotion);

    // The sip is tapped again to stop it, and a finger takes the cup from her while the picture flies back: when it
    // lands there is nothing left to stop, and a sip chosen meanwhile does not pull the cup out of the finger.
    test::LogWatcher log;
    carry("cup", {3, 1});
    ASSERT_TRUE(doll().itemsInHands().empty());
    SetHandEmotionToNone(onCup, cup, doll().handHeldSnapType());
    SelectHandHeldEmotion(onCup, sip, commonArgs(), cup, doll().handHeldSnapType());
    EXPECT_TRUE(doll().itemsInHands().empty());
    EXPECT_FALSE(runtime().handsState().placeOf(cup));
    EXPECT_TRUE(property<IDraggable>("cup").IsDragged());
    EXPECT_EQ(log.takeErrors(), std::vector<std::string>());
    letGo();
}

/// Runs the visuals frame by frame at 10 frames a second, and names each new case once.
struct Frames {
    EmotionsMenuVisuals visuals;
    double now = 0;
    std::vector<std::string> seen;

    // Calls the visuals every 0.1 s and goes on from where the last run stopped. The small
    // tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1, and without it a
    // run of 1 s would take an eleventh frame. Cases are compared with the last one noted only, so
    // a case that comes back after another is noted again.
    void run(const EmotionsMenuState& s, double seconds) {
        for (double end = now + seconds; now < end - 1e-9; now += 0.1) {
            const std::string name = visuals.Calc(s, now, 0.1f).ToString();
            if (seen.empty() || seen.back() != name) {
                seen.push_back(name);
            }
        }
    }
    // Also empties the list, so the next run notes the case it starts in even if nothing has
    // changed. This is why ExpandingBackground shows up in two takes in a row.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

TEST_F(EmotionsMenuTest, TheMenuGrowsInExpandsSlidesPagesAndHidesInTurn) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({});
    auto menu = machine();
    const auto all = content();
    const auto collapsedState = menu.Calculate(all, 4);
    Frames frames{EmotionsMenuVisuals({.switchDuration = 0.3f, .mainButtonAppearDuration = 0.2f})};
    frames.run(collapsedState, 1);
    EXPECT_EQ(frames.take(), (std::vector<std::string>{"MainButtonAppearing", "FullyCollapsed"}));
    EXPECT_FLOAT_EQ(frames.visuals.mainButtonAppearPercentage(), 1);

    // From the collapsed width of -100 to 4 icons (4 * 110 - 10 + 10) at 100 a second takes 5.4 s.
    const auto expandedState = menu.Calculate(all, 4, {MenuInput::ClickMainButton});
    // 5.3 s is just short of the 5.4 s that the strip needs, so nothing but the widening may be
    // seen. The next second covers the rest of it and the icons' appearance.
    frames.run(expandedState, 5.3);
    EXPECT_EQ(frames.take(), (std::vector<std::string>{"ExpandingBackground"}));
    frames.run(expandedState, 1);
    EXPECT_EQ(frames.take(), (std::vector<std::string>{"ExpandingBackground", "AppearingExpanded", "FullyExpanded"}));
    EXPECT_FLOAT_EQ(frames.visuals.backgroundWidth(), 440);
    EXPECT_EQ(frames.visuals.visualState().iconsState(), IconsState::Shown);

    // The dot stays on the old page until the slide is over.
    const auto nextPage = menu.Calculate(all, 4, {MenuInput::SwipeLeft});
    // The slide takes 0.3 s, so after these three frames it is still under way: the scroll lies
    // strictly between 0 and -440 and the selected dot is still the first. The half second that
    // follows ends it.
    frames.run(nextPage, 0.3);
    EXPECT_EQ(frames.visuals.visualState().selectedPageIdx(), 0);
    EXPECT_GT(frames.visuals.scrollPositionX(), -440);
    EXPECT_LT(frames.visuals.scrollPositionX(), 0);
    frames.run(nextPage, 0.5);
    EXPECT_EQ(frames.take(), (std::vector<std::string>{"FullyExpandedSwitchingPage", "FullyExpanded"}));
    EXPECT_EQ(frames.visuals.visualState().selectedPageIdx(), 1);
    EXPECT_FLOAT_EQ(frames.visuals.scrollPositionX(), -440);

    // Hiding from the expanded menu runs the whole way back.
    frames.run(EmotionsMenuState(), 8);
    EXPECT_EQ(frames.take(),
              (std::vector<std::string>{"HidingExpanded", "CollapsingBackground", "MainButtonHiding", "FullyHidden"}));
    EXPECT_FLOAT_EQ(frames.visuals.backgroundWidth(), EmotionsMenuVisuals::COLLAPSED_WIDTH);
}

TEST_F(EmotionsMenuTest, AMainButtonAnimationWithoutLengthIsDoneAtOnceBothWays) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({});
    auto menu = machine();
    // With a length of 0 there is no fraction of the animation to compute, so the end value has to
    // be taken directly: 1 when appearing, 0 when hiding. Each of the two cases is still passed
    // through for a frame, and the order of cases stays the same as with a real length.
    Frames frames{EmotionsMenuVisuals({.mainButtonAppearDuration = 0})};
    frames.run(menu.Calculate(content(), 4), 0.3);
    EXPECT_EQ(frames.take(), (std::vector<std::string>{"MainButtonAppearing", "FullyCollapsed"}));
    // The button shows whole, not at its start.
    EXPECT_FLOAT_EQ(frames.visuals.mainButtonAppearPercentage(), 1);
    frames.run(EmotionsMenuState(), 0.3);
    EXPECT_EQ(frames.take(), (std::vector<std::string>{"MainButtonHiding", "FullyHidden"}));
    EXPECT_FLOAT_EQ(frames.visuals.mainButtonAppearPercentage(), 0);
}

TEST_F(EmotionsMenuTest, TheMenuServesTheLastCharacterClickedPickedUpOrGivenSomething) {
    using Kind = SelectedCharacterImpactingEvent::Kind;
    addTemplate("flag", objectWith("test/trinket", R"("HandHeld": {"emotionSets": {"m/crawling": "m/cup"}})"));
    addTemplate("ball", objectWith("test/trinket", R"("HandHeld": {})"));
    openWith({"cup", "flag", "ball"});
    Handle<SpineCharacter> doll = this->doll();
    // Makes an event about the doll; an empty name leaves the held thing null, as for clicks and
    // floor changes. The capture is by reference and means the local handle, which hides the
    // fixture's doll() from here on.
    const auto event = [&](Kind kind, std::string_view held = "") {
        return SelectedCharacterImpactingEvent{kind, doll, held.empty() ? nullptr : &property<IHandHeld>(held)};
    };
    const Option<CharacterData> served = ResolveCharacter(doll);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->emotions, feelings());

    const auto clicked = event(Kind::SpineCharacterWasClicked);
    EXPECT_EQ(NextSelectedCharacter(None, &clicked, {}), served);
    const auto floor = event(Kind::FloorChanged);
    EXPECT_EQ(NextSelectedCharacter(served, &floor, {}), None);
    const auto disabled = event(Kind::SelectedCharacterGotDisabled);
    EXPECT_EQ(NextSelectedCharacter(served, &disabled, {}), None);

    // Holding something without emotions, or with emotions for this kind of hold, selects; other emotions do not.
    for (const auto& [item, selects] : {std::pair("ball", true), std::pair("cup", true), std::pair("flag", false)}) {
        const auto holding = event(Kind::SpineCharacterStartedHoldingSomethingInHand, item);
        EXPECT_EQ(NextSelectedCharacter(None, &holding, {}).isSome(), selects) << item;
    }

    // Picking up a plain thing keeps the selection; picking up the character selects it.
    EXPECT_EQ(NextSelectedCharacter(None, nullptr, {object("ball")}), None);
    EXPECT_EQ(NextSelectedCharacter(served, nullptr, {object("ball")}), served);
    EXPECT_EQ(NextSelectedCharacter(None, nullptr, {object("ball"), doll->init()}), served);

    // What covers the game only hides the menu.
    EXPECT_EQ(GateSelectedCharacter(served, {.popupShown = true}), None);
    EXPECT_EQ(GateSelectedCharacter(served, {.roomEditorOpen = true}), None);
    EXPECT_EQ(GateSelectedCharacter(served, {}), served);
}

TEST_F(EmotionsMenuTest, TheStateFollowsTheSelectionTheHandsAndTheTaps) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    DisposableTracker tracker;
    const RxRef<Option<CharacterData>> selected(None);
    const RxRef<int> perRow(4);
    EmotionsMenuLogic logic(selected, perRow, 100, 10, tracker);
    std::vector<std::string> states;
    // The subscriber is called at once with the present state, which is the first "Hidden" in the
    // list. After that it hears a state only when it differs from the last.
    logic.stateRx().Subscribe(tracker, [&](const EmotionsMenuState& state) { states.push_back(state.ToString()); });

    selected.setValue(ResolveCharacter(doll()));
    give("cup", RIGHT);
    logic.Push({MenuInput::ClickMainButton});
    // Adds no entry to the list: the menu is collapsed on a cup with a single emotion, which is
    // one page at four a row and at nine. The five inputs and the first value therefore give five
    // states, not six.
    perRow.setValue(9);
    selected.setValue(None);
    const std::string me = Handle<SpineCharacter>(doll()).ToString();
    EXPECT_EQ(states, (std::vector<std::string>{
                          "Hidden", "Collapsed(selectedCategory: feelings, pageIdx: 0, character: " + me + ")",
                          "Expanded(selectedCategory: cup, pageIdx: 0, character: " + me + ")",
                          "Collapsed(selectedCategory: cup, pageIdx: 0, character: " + me + ")", "Hidden"}));
    tracker.Dispose();
}

TEST_F(EmotionsMenuTest, ACoveredMenuComesBackWithItsCharacterAndABlockedOneLetsGoForGood) {
    addTemplate("ball", objectWith("test/trinket", R"("HandHeld": {})"));
    openWith({"ball"});
    const Subject2<std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>> holding;
    const Subject2<Handle<SpineCharacter>> clicked;
    const RxRef<PickedUpObjects> pickedUp;
    const RxRef<int> floor(0);
    const RxRef<MenuBlockers> blockers;
    EmotionsMenuSelection selection({pickedUp, holding, clicked, floor, blockers});
    const Option<CharacterData> served = ResolveCharacter(doll());

    clicked.Push(doll());
    EXPECT_EQ(selection.servedRx().value(), served);
    // An open drawer is only a gate: the character is kept behind it and served again without
    // another click once it closes. The floor change further down drops her instead, and she has
    // to be chosen anew.
    blockers.setValue({.drawerOpen = true});
    EXPECT_EQ(selection.servedRx().value(), None);
    blockers.setValue({});
    EXPECT_EQ(selection.servedRx().value(), served);

    pickedUp.setValue({&object("ball")});
    EXPECT_EQ(selection.servedRx().value(), served);
    floor.setValue(1);
    EXPECT_EQ(selection.servedRx().value(), None);

    holding.Push({doll(), &property<IHandHeld>("ball")});
    EXPECT_EQ(selection.servedRx().value(), served);
    // A block on the character herself counts as letting her go, unlike a blocker over the game.
    // Lifting it does not bring her back; it would take a new click, pick-up or held thing.
    doll().init().SetInteractionsBlockState("tutorial", true);
    EXPECT_EQ(selection.servedRx().value(), None);
    doll().init().SetInteractionsBlockState("tutorial", false);
    EXPECT_EQ(selection.servedRx().value(), None);
}

TEST_F(EmotionsMenuTest, AMenuThatIsGoneNoLongerFollowsItsCharacter) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    DisposableTracker tracker;
    const RxRef<Option<CharacterData>> selected(ResolveCharacter(doll()));
    const RxRef<int> perRow(4);
    {
        // The logic ends with this scope, while the character, both inputs and the tracker live
        // on. Its subscriptions must end with it and not wait for the tracker.
        EmotionsMenuLogic logic(selected, perRow, 100, 10, tracker);
        EXPECT_EQ(logic.stateRx().value().kind, EmotionsMenuState::Kind::Collapsed);
    }
    // Both lines set off notifications the logic was listening to. A subscription left behind
    // would run on a destroyed object here; getting through to the end is what the test checks.
    give("cup", RIGHT);
    selected.setValue(None);
    tracker.Dispose();
}

TEST_F(EmotionsMenuTest, TheRunningMenuMeasuresOnceASecondSwipesFlatDragsAndOpensOnACategoryFromCode) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    give("cup", RIGHT);
    const Subject2<std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>> holding;
    const Subject2<Handle<SpineCharacter>> clicked;
    const RxRef<PickedUpObjects> pickedUp;
    const RxRef<int> floor(0);
    const RxRef<MenuBlockers> blockers;
    float freeWidth = 450;
    DisposableTracker tracker;
    // The free width is read through a callback that captures the local by reference, so the test
    // can resize the room later. It is already measured once during construction, which gives 4
    // for 450 before any Update.
    EmotionsMenuRuntime menu({.selection = {pickedUp, holding, clicked, floor, blockers},
                              .visuals = {.switchDuration = 0.1f, .backgroundExpandPerSecond = 10000},
                              .freeWidthForIcons = [&] { return freeWidth; }},
                             tracker);
    EXPECT_EQ(menu.itemsPerRowRx().value(), 4);

    // A new width counts only once a second of real time has passed since the last measure.
    freeWidth = 1010;
    // The second argument is the real time that the measuring goes by; the first stays 0
    // throughout. At 0.5 the new width is not looked at, at 1.0 it is. The count then starts
    // again, so 1.5 is too early for the next change and 2.0 is not.
    menu.Update(0, 0.5, 0.016f);
    EXPECT_EQ(menu.itemsPerRowRx().value(), 4);
    menu.Update(0, 1.0, 0.016f);
    EXPECT_EQ(menu.itemsPerRowRx().value(), 9);
    freeWidth = 450;
    menu.Update(0, 1.5, 0.016f);
    menu.Update(0, 2.0, 0.016f);
    EXPECT_EQ(menu.itemsPerRowRx().value(), 4);

    // Opening from code selects the character, and chooses a category only when it is found.
    menu.TryOpeningMenu(doll(), Some(std::string("m/nowhere")));
    EXPECT_EQ(menu.stateRx().value().kind, Kind::Collapsed);
    EXPECT_EQ(menu.stateRx().value().selectedCategory->iSet().name(), "cup");
    EXPECT_EQ(log.take("Tried to open emotions menu with specific category `m/nowhere`, but it was not found in "
                       "categories: [m/cup, m/feelings]"),
              1);
    menu.TryOpeningMenu(doll(), Some(std::string("m/feelings")));
    EXPECT_EQ(menu.stateRx().value().selectedCategory->iSet().name(), "feelings");
    menu.ClickMainButton();
    menu.TryOpeningMenu(doll(), Some(std::string("m/cup")));
    ASSERT_EQ(menu.stateRx().value().kind, Kind::Expanded);
    EXPECT_EQ(menu.stateRx().value().selectedCategory->iSet().name(), "cup");
    // The cup's category offers sitting back down in nothing here, so no shortcut.
    EXPECT_EQ(menu.shortcutCategory(), nullptr);

    // The main feelings have pages: a steep or short drag turns none, a long flat one turns one either way.
    menu.ClickCategoryButton(FindCategoryBySetAddress(menu.categoriesRx().value()->categories, "m/feelings"));
    // The cup in her hand rules out clap, so ten feelings remain, which at four a row still make
    // three pages: 4, 4 and 2.
    ASSERT_EQ(menu.stateRx().value().totalPages(), 3);
    const auto drag = [&](Vector2 from, Vector2 to) {
        menu.OnBeginDrag(from);
        menu.OnEndDrag(to);
        return menu.stateRx().value().pageIdx;
    };
    EXPECT_EQ(drag({300, 100}, {260, 100}), 0);
    EXPECT_EQ(drag({300, 100}, {200, 140}), 0);
    EXPECT_EQ(drag({300, 100}, {200, 129}), 1);
    EXPECT_EQ(drag({200, 100}, {300, 100}), 0);
    EXPECT_EQ(drag({200, 100}, {300, 100}), 2);
    // An end of a drag without a beginning, since the last drag is already over. It must not be
    // measured against the old starting point, so the page stays at 2.
    menu.OnEndDrag({0, 0});
    EXPECT_EQ(menu.stateRx().value().pageIdx, 2);

    // Frames bring the dots along: one a page, the one that shows set.
    for (int frame = 0; frame < 200; ++frame) {
        menu.Update(frame * 0.02, 3 + frame * 0.02, 0.02f);
    }
    EXPECT_EQ(menu.visualStateRx().value().which, EmotionsMenuVisualState::Case::FullyExpanded);
    EXPECT_EQ(menu.pageDotsRx().value(), (std::vector<bool>{false, false, true}));

    clicked.Push(doll());
    floor.setValue(1);
    EXPECT_EQ(menu.stateRx().value().kind, Kind::Hidden);
    // Without a character there are no categories to search, which is logged with a message of its
    // own and differs from a category that is not found. The menu stays hidden.
    menu.TryOpeningMenu({}, Some(std::string("m/cup")));
    EXPECT_EQ(log.take("but categories are not set"), 1);
    tracker.Dispose();
}

TEST(EmotionsMenuViews, TheMainButtonLabelAndThePageDots) {
    EXPECT_EQ(MainButtonLabel({}, "very_happy_face"), "very happy face");
    // Without a picture the label is the name with its underscores turned into spaces; a name
    // without underscores comes out unchanged.
    EXPECT_EQ(MainButtonLabel(Handle<Sprite>(), "???"), "???");
    EXPECT_EQ(PageDotFlags(1, 3), (std::vector<bool>{false, true, false}));
    // No pages give no dots, even though the page index 0 is passed: the flags are as many as the
    // pages, and the index does not add one.
    EXPECT_EQ(PageDotFlags(0, 0), std::vector<bool>());
}

TEST_F(EmotionsMenuTest, TheMenuShowsTheSelectedCharactersCategoriesAndPages) {
    kit::PrefVal::Int("EmotionsMenuUI.howManyTimesMenuAutomaticallyExpanded", 0).Set(3);
    openWith({});
    addTemplate("hud/emotions_menu", MENU);
    EmotionsMenuUI& backing =
        *engine::instantiate(*assets().load<engine::SceneObject>("hud/emotions_menu")).component<EmotionsMenuUI>();
    ASSERT_NE(&backing, nullptr);
    // The inputs the HUD would provide, in a form the test can push to. They are declared before
    // the menu's init, so they outlive it and its subscriptions.
    struct {
        Subject2<std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>> holding;
        Subject2<Handle<SpineCharacter>> clicked;
        RxRef<PickedUpObjects> pickedUp;
        RxRef<int> floor{0};
        RxRef<MenuBlockers> blockers;
    } streams;
    DisposableTracker tracker;
    auto init =
        makeOwned<EmotionsMenuUIInit>(backing,
                                      EmotionsMenuSelection::Inputs{streams.pickedUp, streams.holding, streams.clicked,
                                                                    streams.floor, streams.blockers},
                                      tracker);
    const auto& strip = *backing.sceneObject().find("Strip")->component<engine::UiRect>();
    // The template gives the strip a width of 100, so the collapsed width shows that construction
    // has already laid the menu out, before any frame. The 450 wide room in the template gives the
    // four icons a row.
    EXPECT_FLOAT_EQ(strip.width(), EmotionsMenuVisuals::COLLAPSED_WIDTH);
    EXPECT_EQ(init->runtime().itemsPerRowRx().value(), 4);

    // Clicking the character shows the main button on its feelings, labelled by name for want of a picture.
    streams.clicked.Push(doll());
    stepSeconds(0.5f);
    EXPECT_EQ(init->runtime().visualStateRx().value().which, EmotionsMenuVisualState::Case::FullyCollapsed);
    EXPECT_EQ(backing.sceneObject().find("Main/Label")->component<engine::Label>()->text(), "feelings");

    // The main button expands it: the strip widens to a page of four, with a dot for each of three pages.
    backing.sceneObject().find("Main")->component<kit::UIButton>()->onPointerClick({});
    stepSeconds(1);
    EXPECT_EQ(init->runtime().visualStateRx().value().which, EmotionsMenuVisualState::Case::FullyExpanded);
    EXPECT_FLOAT_EQ(strip.width(), 440);
    ASSERT_EQ(init->pageDots().size(), 3u);
    EXPECT_TRUE(init->pageDots()[0]->sceneObject().isActiveSelf());

    // A flat drag to the left slides to the next page.
    backing.onDragBegin({.position = {500, 100}});
    backing.onDragEnd({.position = {380, 110}});
    stepSeconds(1);
    EXPECT_EQ(init->runtime().stateRx().value().pageIdx, 1);
    EXPECT_FLOAT_EQ(backing.sceneObject().find("Strip/Row")->component<engine::UiRect>()->anchoredPosition().x, -440);

    // A floor change lets the character go, and the menu hides the whole way.
    streams.floor.setValue(1);
    stepSeconds(2);
    EXPECT_EQ(init->runtime().visualStateRx().value().which, EmotionsMenuVisualState::Case::FullyHidden);
    // With the feelings as the only category there may never have been a button for another, so an
    // empty list is as good as an inactive button. The check for empty comes first because the
    // second half reads the first element.
    EXPECT_TRUE(init->categoryButtons().empty() || !init->categoryButtons()[0]->sceneObject().isActiveSelf());
    tracker.Dispose();
    init.reset();
}

TEST_F(EmotionsMenuTest, ATappedIconFliesToTheCharacterAndItsEmotionPlaysWhenItLands) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    openWith({"cup"});
    addTemplate("hud/emotions_menu", MENU);
    EmotionsMenuUI& backing =
        *engine::instantiate(*assets().load<engine::SceneObject>("hud/emotions_menu")).component<EmotionsMenuUI>();
    struct {
        Subject2<std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>> holding;
        Subject2<Handle<SpineCharacter>> clicked;
        RxRef<PickedUpObjects> pickedUp;
        RxRef<int> floor{0};
        RxRef<MenuBlockers> blockers;
    } streams;
    DisposableTracker tracker;
    auto init =
        makeOwned<EmotionsMenuUIInit>(backing,
                                      EmotionsMenuSelection::Inputs{streams.pickedUp, streams.holding, streams.clicked,
                                                                    streams.floor, streams.blockers},
                                      tracker, Handle(commonArgs()));
    streams.clicked.Push(doll());
    stepSeconds(0.5f);
    backing.sceneObject().find("Main")->component<kit::UIButton>()->onPointerClick({});
    stepSeconds(1);

    // One button a feeling, the hidden one left out, each named for want of a picture.
    const auto& buttons = init->iconButtons();
    ASSERT_EQ(init->shownIcons().size(), 11u);
    EXPECT_EQ(buttons[1]->testText()->text(), "f1");
    // Presses a button by its place among the shown icons. The hidden feeling takes no place, so
    // for the feelings index 3 is f3 and not the one listed between f2 and f3.
    const auto tap = [&](int index) { buttons[static_cast<std::size_t>(index)]->button()->onPointerClick({}); };
    const auto playing = [&] {
        const auto main = runtime().nonHandsState().nullableMainEmotion();
        return main ? main->name() : std::string("none");
    };

    // The tap is counted and the picture flies; the feeling starts only when it lands.
    const std::size_t clicks = test::analyticsEvents("EM_icon_click").size();
    tap(1);
    const auto events = test::analyticsEvents("EM_icon_click");
    ASSERT_EQ(events.size(), clicks + 1);
    EXPECT_EQ(ToString(events.back().parameters), ToString(services::Analytics::Parameters{{"type", "f1"}}));
    EXPECT_TRUE(init->particles().isFlying());
    EXPECT_TRUE(init->particles().particle()->isActiveSelf());
    EXPECT_EQ(playing(), "none");
    stepSeconds(1);
    EXPECT_FALSE(init->particles().isFlying());
    EXPECT_EQ(playing(), "f1");

    // Tapping the feeling that plays flies it back, and clears it on landing.
    tap(1);
    EXPECT_EQ(playing(), "f1");
    stepSeconds(1);
    EXPECT_EQ(playing(), "none");

    // Two quick taps: the first feeling plays at the second tap, the second when its particle lands.
    tap(2);
    tap(3);
    EXPECT_EQ(playing(), "f2");
    stepSeconds(1);
    EXPECT_EQ(playing(), "f3");

    // Two quick taps on one feeling: it plays at the second tap, and the second particle lands on it quietly.
    tap(5);
    tap(5);
    EXPECT_EQ(playing(), "f5");
    stepSeconds(1);
    EXPECT_FALSE(init->particles().isFlying());
    EXPECT_EQ(playing(), "f5");
    // Leaves f3 playing, so that the last check of the test has a known feeling to find: neither
    // the cup's emotion nor the flight that is cut off at the end may replace it.
    tap(3);
    stepSeconds(1);
    EXPECT_EQ(playing(), "f3");

    // A held cup's emotion flies to the cup; a cup that goes away in flight plays nothing, and no poof shows.
    give("cup", RIGHT);
    stepSeconds(1);
    ASSERT_EQ(init->runtime().stateRx().value().selectedCategory->iSet().name(), "cup");
    ASSERT_EQ(init->shownIcons().size(), 1u);
    EXPECT_EQ(init->shownIcons()[0]->emotionUntyped()->name(), "sip");
    tap(0);
    // Destroys the cup between the tap and the landing, so the flight ends with its target gone.
    // The check below accepts an empty hand or some other emotion in it, as long as it is not the
    // sip.
    Spawning::UnsnapEverythingAndDestroy(property<IHandHeld>("cup").init(), commonArgs(),
                                         Spawning::DeletePurpose::ForceDestroy);
    stepSeconds(1);
    EXPECT_FALSE(init->particles().isFlying());
    EXPECT_TRUE(runtime().handsState().rightEmotion.isEmpty() || runtime().handsState().rightEmotion->name() != "sip");

    // The menu's end ends a flight in the air without playing it.
    tap(4);
    init.reset();
    tracker.Dispose();
    EXPECT_EQ(playing(), "f3");
}

TEST_F(EmotionsMenuTest, TheHudMakesTheMenuFromTheClothesSettingsAndATapOnTheCharacterShowsIt) {
    kit::PrefVal::Int(COUNTER_KEY, 0).Set(3);
    addTemplate("hud/emotions_menu", MENU);
    // The address has to be in the clothes settings before openWith, because the HUD makes its
    // menu from that template while the location is being set up.
    assets()
        .load<ClothesSettings>("test/doll/settings/clothes")
        ->emotionsMenuUITemplate.SetAddress("hud/emotions_menu");
    openWith({});
    step(5);
    HudEmotionsMenu* menu = controller().uiManagerInit()->maybeEmotionsMenu();
    ASSERT_NE(menu, nullptr);
    const auto menus = controller().uiManagerInit()->backing().sceneObject().componentsInChildren<EmotionsMenuUI>();
    // Exactly one menu may be made for the HUD. This also lets the checks below look at the first
    // one found and know it is the one that was opened through the hook.
    ASSERT_EQ(menus.size(), 1u);
    const EmotionsMenuUI& backing = *menus.front();

    menu->TryOpeningMenu(doll(), Some(std::string("m/feelings")));
    stepSeconds(0.5f);
    EXPECT_EQ(backing.sceneObject().find("Main/Label")->component<engine::Label>()->text(), "feelings");
    EXPECT_TRUE(backing.sceneObject().find("Strip")->isActiveSelf());

    // A popup hides the menu, and it comes back with the same character when the popup closes.
    PopupManager::Instance()->ShowPopup(PopupManager::PopupType::NoInternet).forget();
    stepSeconds(1);
    EXPECT_FALSE(backing.sceneObject().find("Strip")->isActiveSelf());
    PopupManager::Instance()->CloseCurrentPopup();
    stepSeconds(1);
    EXPECT_TRUE(backing.sceneObject().find("Strip")->isActiveSelf());
}

} // namespace
} // namespace dv::game
