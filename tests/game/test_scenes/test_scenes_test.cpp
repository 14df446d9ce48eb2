/*
 * Checks the animation test scene, the effects loader and their helpers, from plain text and
 * layout functions up to whole scenes. The fixtures write templates and scenes as inline JSON,
 * open them, spawn or tap things, usually call settle(), and then read back positions, labels,
 * holders and layers. Settings that a scene reads on opening, such as clothesSettingsAddress, have
 * to be set before the scene is opened or reopened. The row hue is static state shared between
 * tests, so a test that depends on it resets it first. Log lines that a test expects are taken out
 * of the log by their text.
 */
#include "core/types/type_registry.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/objects/game_settings.h"
#include "game/objects/interactable_object.h"
#include "game/objects/layers.h"
#include "game/register_types.h"
#include "game/saving/spawning.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface.h"
#include "game/test_scenes/animation_testing.h"
#include "game/test_scenes/animation_testing_ui.h"
#include "game/test_scenes/vfx_loader.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/button_with_text.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

TEST(AnimationCaseTitleTest, DropsTheExpressionPrefixesAndSpacesTheWords) {
    // Two prefixes are covered: "Expression_face_" goes as a whole, while "Expression_wave_hello"
    // loses just "Expression_" and keeps "wave". Names with neither prefix only have their
    // underscores turned into spaces, and capitals stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"Expression_face_big_smile", "big smile"},
        {"Expression_wave_hello", "wave hello"},
        {"sit_on_chair", "sit on chair"},
        {"Idle", "Idle"},
    };
    for (const auto& [name, title] : cases) {
        EXPECT_EQ(AnimationCaseTitle(name), title) << name;
    }
}

TEST(AnimationInstanceTest, EachReviewStateHasItsColourAndAnUnknownOneThrows) {
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Regular), Color(0, 0, 0, 1));
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Red), Color(1, 0, 0, 1));
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Purple), Color(0.82f, 0.31f, 1.0f, 1));
    EXPECT_EQ(AnimationInstance::TitleColor(AnimationInstance::State::Green), Color(0.23f, 0.47f, 0.12f, 1));
    // 7 is none of the enum's values, so this reaches the path for an unknown state. The cast is
    // needed because a scoped enum takes no plain integer.
    EXPECT_THROW(AnimationInstance::TitleColor(static_cast<AnimationInstance::State>(7)), std::exception);
}

TEST(AnimationGroupTest, ACanvasIsAGapForEachAnimation) {
    // The gap is 2.5 units for each animation: 4 x 2.5 = 10 and 6 x 2.5 = 15. The row tests below
    // rely on the same gap for the places of zones and rows.
    EXPECT_FLOAT_EQ(AnimationGroup("Four", std::vector<AnimationInstance>(4)).getCanvasWidth(), 10);
    EXPECT_FLOAT_EQ(AnimationGroup("Six", std::vector<AnimationInstance>(6)).getCanvasWidth(), 15);
}

TEST(RobotMusicBarTest, ASegmentShowsFromItsShareOfTheBar) {
    // With four segments, segment i starts at i / 4 of the bar: 0, 0.25, 0.5 and 0.75. At a level
    // of 0.5 the third segment is exactly on its limit and still shows, so the comparison includes
    // equality.
    EXPECT_EQ((std::vector<bool>{RobotMusicBar::IsShown(0, 4, 0.5f), RobotMusicBar::IsShown(1, 4, 0.5f),
                                 RobotMusicBar::IsShown(2, 4, 0.5f), RobotMusicBar::IsShown(3, 4, 0.5f)}),
              (std::vector<bool>{true, true, true, false}));
    // The inclusive limit also means that segment 0 shows at level 0, so an empty bar still has
    // one segment lit.
    EXPECT_TRUE(RobotMusicBar::IsShown(0, 4, 0));
    EXPECT_FALSE(RobotMusicBar::IsShown(1, 4, 0));
}

TEST(AnimationSnappingSurfaceTest, ListsOneAnimationALine) {
    EXPECT_EQ(AnimationSnappingSurface::AnimationsText("idle+blink+wave"), "idle\nblink\nwave");
    // Empty input gives an empty text, not a line break.
    EXPECT_EQ(AnimationSnappingSurface::AnimationsText(""), "");
}

TEST(AnimationTestingUITest, NamesAGroupButtonWithoutItsPrefixAndItsWordsForCharactersAndClothing) {
    // The "g_" prefix goes first, then the words "Character" and "Clothing" with the underscores
    // around them, so "g_Character_Hat_Clothing" becomes "Hat". Whatever is left has its
    // underscores turned into spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"g_Character_Hat_Clothing", "Hat"},
        {"g_Top", "Top"},
        {"Shoes", "Shoes"},
        {"g_left_glove", "left glove"},
    };
    for (const auto& [group, label] : cases) {
        EXPECT_EQ(AnimationTestingUI::GroupButtonLabel(group), label) << group;
    }
}

TEST(AnimationTestingUITest, PutsAThousandCardsOnALineAndTheNextOneALineLower) {
    // A card's x is 9.5 plus its index within the line and its y is 7 minus the number of full
    // lines before it. Index 999 gives 9.5 + 999 = 1008.5 on the first line, and index 1000 starts
    // again at 9.5 with y = 6.
    EXPECT_EQ(AnimationTestingUI::CardPosition(0), Vector2(9.5f, 7));
    EXPECT_EQ(AnimationTestingUI::CardPosition(999), Vector2(1008.5f, 7));
    EXPECT_EQ(AnimationTestingUI::CardPosition(1000), Vector2(9.5f, 6));
    EXPECT_EQ(AnimationTestingUI::CardPosition(1001), Vector2(10.5f, 6));
}

// Builds items of known sizes and reads back how the catalogue row orders and places them. The
// static functions are called directly with the location's common arguments, so these tests need
// no testing UI in the scene.
class CatalogueRowTest : public test::LocationTest {
protected:
    using Sorting = AnimationTestingUI::RoomEditorItemsSorting;

    /// A toy of that size, centred on its pivot in x.
    void addItem(const std::string& name, Vector2 size, const std::string& snapType = "") {
        // This piece is formatted on its own and then passed as an argument to the outer format
        // call. Its doubled braces are therefore already single when it is inserted, and are not
        // read as placeholders again. An item without a snap type inserts nothing, which leaves
        // the JSON valid.
        const std::string snapper =
            snapType.empty()
                ? std::string()
                : format(R"(, "properties": {{"Snapper": {{"snapTypes": [{{"DefaultSnapperType": "{}"}}]}}}})",
                         snapType);
        // The centre offset of half the height puts the bottom of the item at its pivot. An item
        // 1.5 high gets an offset of 0.75 and reaches from 0 to 1.5 above the pivot.
        addTemplate(name, format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{
                        "sortingData": {{"size": [{}, {}, 0.1], "centerOffset": [0, {}, 0]}}{}}}}}}})",
                                 size.x, size.y, size.y / 2, snapper));
    }

    // Reads each handle without a check, so it must only be given lists whose items are alive. The
    // layout test calls it after LayOutItems has dropped the destroyed item.
    std::vector<std::string> names(const std::vector<Handle<InteractableObjectBaseInit>>& items) const {
        std::vector<std::string> result;
        for (const auto& item : items) {
            result.push_back(item->name());
        }
        return result;
    }
};

TEST_F(CatalogueRowTest, LaysTheItemsOutFromNineByWidthOrHeightAndLeavesOutDestroyedOnes) {
    addItem("wide", {2, 0.5f});
    addItem("narrow", {1, 1.5f});
    addItem("middle", {1.5f, 1});
    addItem("gone", {0.2f, 0.2f});
    open();
    // The layout sorts and prunes this very list, so the order of the handles afterwards is part
    // of the result. Later indices refer to the new order, not to the order of spawning.
    std::vector<Handle<InteractableObjectBaseInit>> items;
    for (const char* name : {"wide", "narrow", "gone", "middle"}) {
        // All the items start at x = 0, so the different positions checked later can only come
        // from the layout.
        items.emplace_back(&spawn(name, {0, GROUND_Y}));
    }
    // Index 2 is "gone". It is the narrowest item, so it would come first by width and shift every
    // other position if the layout kept it. settle() lets the destruction finish before the list
    // is used.
    Spawning::Destroy(*items[2], resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    settle();

    AnimationTestingUI::LayOutItems(items, Sorting::BySizeX, commonArgs());
    EXPECT_EQ(names(items), (std::vector<std::string>{"narrow", "middle", "wide"}));
    // Each is centred on its pivot, so the cursor moves by its width and the gap of 0.1.
    EXPECT_NEAR(items[0]->position2D().x, 9, 1e-4f);
    // Running sum: "narrow" is 1 wide, so 9 + 1 + 0.1 = 10.1, and "middle" is 1.5 wide, so 10.1 +
    // 1.5 + 0.1 = 11.7.
    EXPECT_NEAR(items[1]->position2D().x, 10.1f, 1e-4f);
    EXPECT_NEAR(items[2]->position2D().x, 11.7f, 1e-4f);

    // Laying out the same list again starts over from 9 and does not go on from the last row. By
    // height the order turns round: "wide" takes 2.1 and "middle" 1.6, so "narrow" lands at 9 +
    // 2.1 + 1.6 = 12.7.
    AnimationTestingUI::LayOutItems(items, Sorting::BySizeY, commonArgs());
    EXPECT_EQ(names(items), (std::vector<std::string>{"wide", "middle", "narrow"}));
    EXPECT_NEAR(items[0]->position2D().x, 9, 1e-4f);
    EXPECT_NEAR(items[2]->position2D().x, 12.7f, 1e-4f);

    // 3 is not a known sorting. The list still holds live items here, so the exception comes from
    // the sorting value and not from an empty list.
    EXPECT_THROW(AnimationTestingUI::LayOutItems(items, static_cast<Sorting>(3), commonArgs()), std::exception);
}

TEST_F(CatalogueRowTest, SmallItemsComeFirstByTheirHeightWhenSortedByTheBigCheck) {
    // The game's threshold for a small item is 0.7 by 0.7.
    addItem("small_tall", {0.5f, 0.6f});
    // Low but 1.2 wide, so it exceeds the threshold in one dimension, and that makes it big. By
    // height alone, 0.4 would put it between the two small items, 0.2 and 0.6 high. The expected
    // order shows that the size class is compared before the height.
    addItem("big_short", {1.2f, 0.4f});
    addItem("small_short", {0.3f, 0.2f});
    open();
    std::vector<Handle<InteractableObjectBaseInit>> items;
    for (const char* name : {"big_short", "small_tall", "small_short"}) {
        items.emplace_back(&spawn(name, {0, GROUND_Y}));
    }
    // SortItems takes the draggable settings because the threshold for a small item is read from
    // them. It only reorders the list, so no positions are checked here.
    AnimationTestingUI::SortItems(items, Sorting::ByIsBigCheck, commonArgs().gameSettings().globalDraggableSettings());
    EXPECT_EQ(names(items), (std::vector<std::string>{"small_short", "small_tall", "big_short"}));
}

TEST_F(CatalogueRowTest, AnItemHangsOnWallsByASnapTypeNamedForWallsOrPostersInAnyCase) {
    // The two names differ in case and in where the word stands: "WALL" in capitals at the end,
    // "Poster" after another word. Both have to match, so the check looks for the word anywhere in
    // the name.
    addFile("test/kinds.assets.json", R"({"ON_THE_WALL": "SnapType", "BigPoster": "SnapType"})");
    addItem("shouting", {1, 1}, "test/kinds/ON_THE_WALL");
    addItem("poster", {1, 1}, "test/kinds/BigPoster");
    // "Hanging" contains neither word, so having a snap type is not enough to count as a wall
    // item.
    addItem("hanger", {1, 1}, "snap/types/Hanging");
    addItem("plain", {1, 1});
    open();
    EXPECT_TRUE(AnimationTestingUI::HangsOnWalls(spawn("shouting", {0, GROUND_Y})));
    EXPECT_TRUE(AnimationTestingUI::HangsOnWalls(spawn("poster", {-2, GROUND_Y})));
    EXPECT_FALSE(AnimationTestingUI::HangsOnWalls(spawn("hanger", {2, GROUND_Y})));
    EXPECT_FALSE(AnimationTestingUI::HangsOnWalls(spawn("plain", {4, GROUND_Y})));
}

TEST_F(CatalogueRowTest, WallItemsHangOnAHolderThatTakesThemAndTheHolderGoesBackToRest) {
    addFile("test/kinds.assets.json", R"({"ON_THE_WALL": "SnapType", "BigPoster": "SnapType"})");
    // The width of 2 sets the distance between the walls below: the first switch goes to 9 and the
    // second to 9 + 2 + 0.1 = 11.1. Changing this size means moving the second wall as well.
    addItem("switch", {2, 0.4f}, "test/kinds/ON_THE_WALL");
    addItem("poster", {0.4f, 0.4f}, "test/kinds/BigPoster");
    // A wall behind each place of the row, at rest like every holder while nothing is dragged. They take only switches,
    // one each.
    const auto wall = [](float x) {
        // The second argument is passed on as it stands and has single braces, while the third
        // goes through format and needs them doubled. "Hook" is the child that snapParent names,
        // so the two names have to stay the same.
        return objectWith("test/thing",
                          R"("SnapperHolder": {"snapParent": "Hook", "snapTypes": [
                               {"DefaultHolderType": {"snapType": "test/kinds/ON_THE_WALL"}}]})",
                          format(R"("position": [{}, 0], "BoxCollider": {{"size": [1.5, 30], "offset": [0, 8]}},
                                    "children": {{"Hook": {{"position": [0, 9]}}}})",
                                 x));
    };
    open(format(R"({{"WallA": {}, "WallB": {}}})", wall(9), wall(11.1f)));
    std::vector<Handle<InteractableObjectBaseInit>> switches;
    for (float x : {-3.f, -1.f}) {
        // Both start left of the row and clear of the walls, whose nearest edge is at 9 - 0.75 =
        // 8.25. Any holder they have afterwards was therefore given to them by the layout.
        switches.emplace_back(&spawn("switch", {x, GROUND_Y}));
    }
    AnimationTestingUI::LayOutItems(switches, Sorting::BySizeX, commonArgs());
    EXPECT_EQ(holderObjectOf(*switches[0]).get(), &object("WallA"));
    EXPECT_EQ(holderObjectOf(*switches[1]).get(), &object("WallB"));
    // The holders have to react while the items are being hung and must be back on the resting
    // layer afterwards. Each forwarder is checked, as a wall may have more than one.
    for (const char* name : {"WallA", "WallB"}) {
        for (const auto& [forwarder, roles] : object(name).triggerForwarders()) {
            EXPECT_EQ(forwarder->layer(), Layers::NO_INTERACTION) << name;
        }
    }

    // What no holder takes stays where it is, and says so.
    std::vector<Handle<InteractableObjectBaseInit>> posters{Handle(&spawn("poster", {1, GROUND_Y}))};
    // The poster is put at 9, in front of WallA, but that wall accepts another snap type. The
    // search gives up after its tries, logs once for the item, and leaves it with no holder at the
    // place the row gave it.
    AnimationTestingUI::LayOutItems(posters, Sorting::BySizeX, commonArgs());
    EXPECT_EQ(log.take("Failed to snap item to anything after 150 tries!"), 1);
    EXPECT_FALSE(holderObjectOf(*posters[0]));
    EXPECT_NEAR(posters[0]->position2D().x, 9, 1e-4f);
}

// Where the row puts a wall item over a piece of wall too narrow for it, or across a wall's end, it goes on along the
// row to where a wall has room for the whole of it, and the row goes on from there.
TEST_F(CatalogueRowTest, AWallItemGoesOnAlongTheRowToAWallWithRoomForAllOfIt) {
    addFile("test/kinds.assets.json", R"({"on_wall": "SnapType"})");
    addItem("stool", {1.6f, 0.4f});
    addItem("mirror", {0.6f, 0.6f}, "test/kinds/on_wall");
    addItem("clock", {1, 0.8f}, "test/kinds/on_wall");
    // Each piece of wall holds what hangs on it wholly within itself, as the house's walls do, and like them it takes
    // what hangs on it also while it is out of sight.
    const auto wall = [](float x, float width) {
        // Everything here goes through format, so each JSON brace is doubled and only the three
        // numbers are placeholders. fitCollider "." names the wall's own collider, which limits
        // hung items to the wall's width. Up to five items may hang on one wall, so a wall is
        // never refused here for being full.
        return format(
            R"({{"extends": "test/thing", "position": [{}, 0], "BoxCollider": {{"size": [{}, 30], "offset": [0, 8]}},
                 "InteractableObjectHolder": {{"cullObject": false, "interactableObject": {{"properties": {{
                   "SnapperHolder": {{"simultaneouslySnapped": 5, "snapTypes": [{{"DefaultHolderType": {{
                     "snapType": "test/kinds/on_wall",
                     "customSnapAnimation": {{"MoveToFitColliderWithCutoutsAnimation": {{"fitCollider": "."}}}}
                   }}}}]}}}}}}}}}})",
            x, width);
    };
    // In x the pieces cover: WallA 8.5 to 10.5, Divider 10.55 to 10.85, WallB 11 to 12.5 and WallC
    // 12.5 to 14. The expected places depend on these edges and on the item widths together.
    open(format(R"({{"WallA": {}, "Divider": {}, "WallB": {}, "WallC": {}}})", wall(9.5f, 2), wall(10.7f, 0.3f),
                wall(11.75f, 1.5f), wall(13.25f, 1.5f)));
    std::vector<Handle<InteractableObjectBaseInit>> items;
    for (const char* name : {"clock", "stool", "mirror"}) {
        // They share one place left of the walls, and their spawning order differs from the order
        // by height, so both order and place must come from the layout.
        items.emplace_back(&spawn(name, {-3, GROUND_Y}));
    }
    settle();

    // By height: the stool from 9 brings the mirror to 10.7, over the divider, and the mirror brings the clock across
    // the end of the wall after it.
    AnimationTestingUI::LayOutItems(items, Sorting::BySizeY, commonArgs());
    settle();
    ASSERT_EQ(names(items), (std::vector<std::string>{"stool", "mirror", "clock"}));
    EXPECT_EQ(holderObjectOf(*items[1]).get(), &object("WallB"));
    EXPECT_EQ(holderObjectOf(*items[2]).get(), &object("WallC"));
    // The mirror is 0.6 wide and the divider 0.3, so it moves on to 11.35, where it covers 11.05
    // to 11.65 and lies within WallB.
    EXPECT_NEAR(items[1]->position2D().x, 11.35f, 1e-3f);
    // The row goes on from the mirror's final place: 11.35 + 0.6 + 0.1 = 12.05. There the clock, 1
    // wide, would cover 11.55 to 12.55 and pass WallB's end at 12.5. It moves on to 13.05,
    // covering 12.55 to 13.55 within WallC.
    EXPECT_NEAR(items[2]->position2D().x, 13.05f, 1e-3f);
}

// Opens a table that carries an AnimationSnappingSurface and checks which emotions it offers and
// what it writes to its label once a child sits on it.
class TestSurfaceTest : public test::LocationTest {
protected:
    // The test location has no transporter, and each save of the characters made in the editor says so.
    void TearDown() override {
        LocationTest::TearDown();
        // Taken after the base TearDown, so that a line logged while the location closes is
        // removed as well.
        log.take("objectBase is null!");
    }
    /// A table whose own component offers these emotions; the test scene's pair unless given others.
    void openWithTable(const std::string& surfaceFields) {
        // "wave" is an emotion of a kind that is not for surfaces. The tests put it among the
        // surface's emotions to see it filtered out.
        addFile("test/poses.assets.json", R"({"wave": {"TovoSpineCharacterNonHandsEmotionMain": {}}})");
        // The fields are appended as raw JSON after a comma. The text must therefore hold at least
        // one field and must not end in a comma itself.
        open(R"({"Table": {"extends": "test/table", "position": [3, -2.5],
                 "children": {"Text": {"UiRect": {}, "Label": {}}},
                 "AnimationSnappingSurface": {"holder": ".", "forwarder": "Top", "animationsList": "Text", )" +
             surfaceFields + "}}}");
    }
    AnimationSnappingSurface& component() const {
        return sceneObject("Table").requireComponent<AnimationSnappingSurface>();
    }
    // Keeps the order of the component's list, since the order decides which emotion comes first
    // and the tests compare it exactly.
    std::vector<std::string> offered() const {
        std::vector<std::string> names;
        for (const auto& emotion : component().emotionsInSerializedOrder()) {
            names.push_back(emotion->name());
        }
        return names;
    }
};

TEST_F(TestSurfaceTest, TheSurfaceIsItsOwnSetForEveryCharacterAndOffersItsOverridesFirst) {
    openWithTable(R"("mainEmotion": "/test_scenes/emotions/lie",
                     "mainEmotionOverrides": ["/test_scenes/emotions/sit", "test/poses/wave", "/test_scenes/emotions/lie"])");
    const Surface& table = property<Surface>("Table");
    const Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet> set =
        table.GetCharacterEmotionSetFor(assets().load<CharacterSnapType>("snap/types/Sitting"));
    ASSERT_TRUE(set);
    // The set returned for a character type is the table's own component, not an object made for
    // that type.
    EXPECT_TRUE(set->Equals(component()));
    EXPECT_TRUE(set->forceFirstEmotionOnStart());
    // What is no surface emotion is left out.
    EXPECT_EQ(offered(), (std::vector<std::string>{"sit", "lie"}));
}

TEST_F(TestSurfaceTest, WithoutOverridesItOffersItsMainEmotionOrNothing) {
    openWithTable(R"("mainEmotion": "/test_scenes/emotions/lie")");
    EXPECT_EQ(offered(), (std::vector<std::string>{"lie"}));
    close();
    openWithTable(R"("mainEmotion": "test/poses/wave")");
    // The filter applies to the main emotion too: a main emotion of the wrong kind leaves an empty
    // list and causes no error.
    EXPECT_TRUE(offered().empty());
}

TEST_F(TestSurfaceTest, ItsOwnEmotionsComeAfterTheOverridesAndAChildPlaysThemWithoutAController) {
    const std::string manual = R"("manualEmotions": [{"name": "stretch", "mainInteractions": [
                                      {"PlaySpineAnimationsEntry": {"trackId": "body", "animationLoop": "lie"}}]}])";
    clothesSettingsAddress = "clothes/settings";
    openWithTable(R"("mainEmotionOverrides": ["/test_scenes/emotions/sit"], )" + manual);
    // Where there are overrides, "stretch" is not added to them. Together with the case below this
    // gives the precedence: overrides first, then the manual emotions, and the main emotion only
    // if there are neither.
    EXPECT_EQ(offered(), (std::vector<std::string>{"sit"}));
    close();

    openWithTable(R"("mainEmotion": "/test_scenes/emotions/sit", )" + manual);
    EXPECT_EQ(offered(), (std::vector<std::string>{"stretch"}));
    // The child appears at the table's x and above it, and by the end of settle() it has been
    // taken by the surface and has started its animation. Reading the label before that would be
    // too early.
    spawn("characters/child", {3, 0});
    settle();
    const std::string text = component().sceneObject().find("Text")->requireComponent<Label>().text();
    // The label names the track and its animation, so "body: lie" proves that the loop given in
    // the manual emotion is playing and not the main emotion "sit".
    EXPECT_NE(text.find("body: lie"), std::string::npos) << text;
}

TEST_F(TestSurfaceTest, AChildPutOnTheSurfaceSitsAndItsAnimationsAreListedOneALine) {
    clothesSettingsAddress = "clothes/settings";
    openWithTable(R"("mainEmotionOverrides": ["/test_scenes/emotions/sit", "/test_scenes/emotions/lie"])");
    EXPECT_EQ(component().sceneObject().find("Text")->requireComponent<Label>().text(), "");
    spawn("characters/child", {3, 0});
    settle();
    const std::string text = component().sceneObject().find("Text")->requireComponent<Label>().text();
    // "sit" is the first override, and the surface forces its first emotion on start. That makes
    // the pose predictable without choosing one.
    EXPECT_NE(text.find("body: sit"), std::string::npos) << text;
    // A plus sign joins animation names in the raw text, so finding none shows that the label went
    // through the split into lines.
    EXPECT_EQ(text.find('+'), std::string::npos) << text;
}

// Opens a scene with two animation groups and the testing UI. The groups have four and six cases,
// and one case is replaced by an override template, so the tests can tell plain zones from a
// replaced one.
class AnimationRowsTest : public test::LocationTest {
protected:
    // The test location has no transporter, and each save of the characters made in the editor says so.
    void TearDown() override {
        LocationTest::TearDown();
        log.take("objectBase is null!");
    }
    void onStarted() override {
        LocationTest::onStarted();
        const auto cases = [](std::initializer_list<std::pair<const char*, const char*>> list) {
            std::string json;
            for (const auto& [name, state] : list) {
                // The separator is written before an entry and only when something precedes it, so
                // the list never starts or ends with a comma.
                json += format(R"({}{{"caseAsset": "/test_scenes/cases/{}", "state": "{}"}})", json.empty() ? "" : ", ",
                               name, state);
            }
            return json;
        };
        // The cases of "Faces" are deliberately not in name order, so the sorting of the zones
        // shows. Each has a different state, so a colour can be traced back to its case.
        const std::string groups = R"({"title": "Faces", "animations": [)" +
                                   cases({{"Expression_wave_hello", "Green"},
                                          {"Expression_face_surprised", "Blue"},
                                          {"Expression_face_big_smile", "Regular"},
                                          {"Expression_face_sleepy", "Red"}}) +
                                   R"(]}, {"title": "Sitting", "animations": [)" +
                                   cases({{"Sit_idle", "Regular"},
                                          {"Sit_read", "Purple"},
                                          {"Sit_swing_legs", "Regular"},
                                          {"Sit_clap", "Regular"},
                                          {"Sit_yawn", "Regular"},
                                          {"Sit_laugh", "Regular"}}) +
                                   "]}";
        const auto button = [](const char* name) {
            return format(R"("{}": {{"extends": "/test_scenes/flag_button", "UiRect": {{"size": [236, 46]}}}})", name);
        };
        // The UI fields refer to children by name, so "Icons", "Texts", "Cards" and the rest must
        // match the names under "children". The override names Expression_face_sleepy, which makes
        // that case the one without characters of its own.
        open(R"({"Testing": {
            "AnimationTesting": {"manualGroups": [)" +
             groups + R"(], "animationGroupUITemplate": "@test_scenes/row", "animationTestingUI": "Tools",
                "animationGroupsParent": "Rows",
                "overrideTemplates": [["/test_scenes/cases/Expression_face_sleepy", {"address": "test/toy"}]]},
            "children": {
              "Rows": {"position": [-12, -3, 0]},
              "Tools": {"UiRect": {}, "Canvas": {}, "RayCaster": {},
                "ColumnLayout": {"spacing": 8, "alignment": "Top", "childWidth": "Own", "childHeight": "Own"},
                "AnimationTestingUI": {
                  "enableEmotionIconsButton": "Icons", "enableTextsAboveCharactersButton": "Texts",
                  "showHiddenAnimationsButton": "Hidden", "spawnAllClothesButton": "Clothes",
                  "spawnAllRoomEditorItemsButton": "Catalogue", "roomEditorItemsSortingDropdown": "Sorting",
                  "clothesGroupTemplateButton": "Group", "clothingItemBackground": "@test_scenes/clothing_card",
                  "clothingItemBackgroundParent": "Cards", "clothesHangerRef": "test/toy"},
                "children": {)" +
             button("Icons") + ", " + button("Texts") + ", " + button("Hidden") + ", " + button("Clothes") + ", " +
             button("Catalogue") + R"(, "Sorting": {"extends": "/test_scenes/sorting_dropdown"},
                             "Group": {"extends": "/test_scenes/group_button", "UiRect": {"size": [140, 44]}},
                             "Cards": {}}}
            }}})");
    }

    AnimationTesting& testing() const { return sceneObject("Testing").requireComponent<AnimationTesting>(); }
};

TEST_F(AnimationRowsTest, RowsStartTwoGapsApartAndTheirZonesGoByCaseName) {
    // The hue carries on from row to row and outlives a test, so it is reset before rows are made.
    AnimationGroupUI::ResetColorHue();
    const auto rows = testing().SpawnAnimationGroups();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_FLOAT_EQ(rows[0].second->transform().localPosition().x, 0);
    // The first row is four zones wide, 4 x 2.5 = 10, and two gaps of 2.5 follow, so the second
    // starts at 15.
    EXPECT_FLOAT_EQ(rows[1].second->transform().localPosition().x, 15);
    EXPECT_EQ(rows[1].first.title(), "Sitting");

    std::vector<std::string> titles;
    std::vector<float> xs;
    for (const Handle<AnimationSnappingZone>& zone : rows[0].second->zones()) {
        titles.push_back(zone->title()->text());
        xs.push_back(zone->transform().localPosition().x);
    }
    // The sorting goes by the full case name and not by the title: "Expression_face_..." precedes
    // "Expression_wave_...". Titles alone would also give this order here.
    EXPECT_EQ(titles, (std::vector<std::string>{"big smile", "sleepy", "surprised", "wave hello"}));
    EXPECT_EQ(xs, (std::vector<float>{0, 2.5f, 5, 7.5f}));
    EXPECT_EQ(rows[1].second->zones().size(), 6U);

    // A zone that holds characters takes its review colour; the one that an override stands in for keeps its own.
    const auto& zones = rows[0].second->zones();
    EXPECT_EQ(zones[2]->title()->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(zones[3]->title()->color(), Color(0.23f, 0.47f, 0.12f, 1));
    EXPECT_NE(zones[1]->title()->color(), Color(1, 0, 0, 1));
    // Index 1 is "sleepy", the overridden case. Its state is Red, but its title is not coloured,
    // its holder is switched off and it has no holder init, because a toy stands there instead.
    EXPECT_FALSE(zones[1]->holder()->isEnabled());
    EXPECT_TRUE(zones[0]->holderInit());
    EXPECT_FALSE(zones[1]->holderInit());
    EXPECT_EQ(objects("toy").size(), 1U);
    // The rows have 4 + 6 = 10 zones, and the replaced one does not count here, which leaves nine
    // beside the single toy.
    EXPECT_EQ(objects("zone").size(), 9U);
}

// The old rows' zones were registered: they must leave the registry with their rows, and let go of their sitters.
TEST_F(AnimationRowsTest, LayingTheRowsOutAgainReplacesThemAndTheirZones) {
    clothesSettingsAddress = "clothes/settings";
    // The scene was already opened by onStarted, so the new settings address takes effect only
    // when it is opened again.
    reopen();
    const auto first = testing().SpawnAnimationGroups();
    const Handle<AnimationSnappingZone> zone = first[0].second->zones()[0];
    auto& child = spawn("characters/child", {-4, GROUND_Y});
    // The child sits in a zone of the old rows when they are replaced, which is the case where
    // removing a zone could take its sitter with it.
    dragOnto("child", zone->holder()->sceneObject().name());
    testing().SpawnAnimationGroups();
    settle();
    // Two rows and nine zones are the same counts as after a single call, so nothing of the first
    // layout remains. settle() comes first so that removal can finish.
    EXPECT_EQ(sceneObject("Rows").childCount(), 2);
    EXPECT_EQ(objects("zone").size(), 9U);
    EXPECT_FALSE(child.wasDestroyed());
    // Saving comes last, so it runs over the state after the replacement, with the child no longer
    // held by an old zone.
    save();
}

// The clothing row: a hanger every five units from 9 to 999, a card for each garment, and a button for each group; a
// group's row replaces the whole row before it.
TEST_F(AnimationRowsTest, TheClothesRowHangsItsHangersAndReplacesItsCardsForAGroup) {
    clothesSettingsAddress = "clothes/settings";
    reopen();
    tap("Clothes");
    settle();
    EXPECT_FALSE(sceneObject("Clothes").isActiveSelf());
    // The places are sorted so that the comparison does not depend on the order in which objects
    // are listed.
    const auto hangers = [&] {
        std::vector<float> xs;
        for (const auto& hanger : objects("toy")) {
            xs.push_back(hanger->transform().position().x);
            EXPECT_FLOAT_EQ(hanger->transform().position().z, -20);
        }
        std::ranges::sort(xs);
        return xs;
    };
    const std::vector<float> first = hangers();
    // From 9 to 999 in steps of 5 there are (999 - 9) / 5 + 1 = 199 places, both ends included.
    ASSERT_EQ(first.size(), 199U);
    EXPECT_FLOAT_EQ(first.front(), 9);
    EXPECT_FLOAT_EQ(first.back(), 999);

    const auto cards = [&] {
        std::vector<Vector3> places;
        for (engine::SceneObject* card : sceneObject("Cards").children()) {
            // Cards marked for removal can still be children of their parent, and counting them
            // would mix the old row with the new one.
            if (!card->isDoomed()) {
                places.push_back(card->transform().position());
            }
        }
        return places;
    };
    const std::vector<Vector3> all = cards();
    ASSERT_GT(all.size(), 2U);
    EXPECT_FLOAT_EQ(all[0].x, 9.5f);
    EXPECT_FLOAT_EQ(all[1].x, 10.5f);
    EXPECT_FLOAT_EQ(all[0].y, 7);

    std::vector<kit::UIButtonWithText*> groups;
    for (engine::SceneObject* child : sceneObject("Tools").children()) {
        // Only active buttons with text count, in child order. The first is "All", so index 1 is
        // the first real group.
        if (auto* button = child->component<kit::UIButtonWithText>(); button && child->isActiveSelf()) {
            groups.push_back(button);
        }
    }
    ASSERT_GT(groups.size(), 1U);
    EXPECT_EQ(groups[0]->text()->text(), "All");
    // tap() finds its target by name, so the chosen button is given a name of its own.
    groups[1]->sceneObject().setName("ChosenGroup");
    tap("ChosenGroup");
    settle();
    const std::vector<Vector3> chosen = cards();
    EXPECT_GT(chosen.size(), 0U);
    // A group shows some cards but fewer than all. Had the new cards been added to the old ones,
    // the count would have grown instead.
    EXPECT_LT(chosen.size(), all.size());
    EXPECT_FLOAT_EQ(chosen[0].x, 9.5f);
    // The whole list is compared, so the hangers are neither doubled nor moved by the change of
    // group.
    EXPECT_EQ(hangers(), first);
}

class TestScenesTest : public test::AppTest {
protected:
    // The game:: prefix is essential: inside the class, the plain name finds this method and it
    // would call itself without end.
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }
};

TEST_F(TestScenesTest, TheSwitchesStartAsTheScenesDefaultsAndOnlyTheTestSceneIsIt) {
    EXPECT_TRUE(AnimationTesting::showEmotionIcons().value());
    EXPECT_TRUE(AnimationTesting::showAnimStateAboveCharacter().value());
    EXPECT_FALSE(AnimationTesting::showHiddenAnimations().value());
    EXPECT_TRUE(AnimationTesting::isInTestScene("TestScene"));
    // The scene name is compared with case, so a lower-case spelling is a different scene. Calling
    // it without a name also gives false in this fixture.
    EXPECT_FALSE(AnimationTesting::isInTestScene("testscene"));
    EXPECT_FALSE(AnimationTesting::isInTestScene("home"));
    EXPECT_FALSE(AnimationTesting::isInTestScene());
}

TEST_F(TestScenesTest, RowColoursGoRoundTenHues) {
    AnimationGroupUI::ResetColorHue();
    const auto next = [] { return AnimationGroupUI::NextRowColor(0.4f, 0.95f); };
    const Color first = next();
    // Hue 0 at saturation 0.4 and value 0.95 leaves red at 0.95 and puts the other two at 0.95 x
    // (1 - 0.4) = 0.57.
    EXPECT_NEAR(first.r, 0.95f, 1e-5f);
    EXPECT_NEAR(first.g, 0.57f, 1e-5f);
    EXPECT_NEAR(first.b, 0.57f, 1e-5f);
    const Color second = next();
    EXPECT_NEAR(second.r, 0.95f, 1e-5f);
    // A tenth of the circle is 0.6 of the way from red to yellow, so green rises to 0.95 x (1 -
    // 0.4 x 0.4) = 0.798 while red and blue stay.
    EXPECT_NEAR(second.g, 0.798f, 1e-5f);
    EXPECT_NEAR(second.b, 0.57f, 1e-5f);
    // Two colours are already taken, so these eight calls use up the ten hues and the next call is
    // back at the first.
    for (int i = 2; i < 10; ++i) {
        next();
    }
    const Color eleventh = next();
    EXPECT_NEAR(eleventh.r, first.r, 1e-5f);
    // Just past hue 0 green is the channel that changes, so a small rounding error left in the hue
    // shows here, hence the wider tolerance.
    EXPECT_NEAR(eleventh.g, first.g, 1e-4f);
    EXPECT_NEAR(eleventh.b, first.b, 1e-5f);
}

// Builds a loader with one category, "magic", holding the effects "bubbles" and "confetti". Both
// tests switch the category on first and then work the effects' toggles by index.
class VFXLoaderTest : public TestScenesTest {
protected:
    void onStarted() override {
        // The file holds a delay of 3 and a disabled emission, the opposite of what a chosen
        // effect should show. A particle system that plays at once therefore proves that the
        // loader changed these settings.
        const auto particles = R"({"ParticleSystem": {"emission": {"delay": 3, "enabled": false, "playOnEnable": false,
                                  "loop": true, "perSecond": 20}}})";
        assets().addFile("fx/sparkle.template.json", particles);
        assets().addFile("fx/stars.template.json", particles);
        assets().addFile("fx/bubbles.asset.json", R"({"VFXContainerSO": {"objectsToSpawn": ["sparkle"]}})");
        assets().addFile("fx/confetti.asset.json", R"({"VFXContainerSO": {"objectsToSpawn": ["stars", "sparkle"]}})");
        assets().addFile("fx/magic.asset.json", R"({"VFXCategorySO": {"vfxContainers": ["bubbles", "confetti"]}})");
        assets().addFile("fx/button.template.json", R"({"UiRect": {}, "Toggle": {}, "children": {"Text": {
                                                        "UiRect": {}, "Label": {}}}})");
        assets().addFile("fx/holder.template.json", R"({"UiRect": {}})");
        loader = &test::makeObject(R"({
            "UiRect": {},
            "AudioTrackerBehavior": {},
            "VFXLoader": {"audioTrackerBehaviour": ".", "categoryButtonTemplate": "@fx/button",
                          "containerHolderTemplate": "@fx/holder", "containerButtonTemplate": "@fx/button",
                          "categoryContent": "Categories", "containerContent": "Containers",
                          "vfxCategories": ["fx/magic"], "pathText": "Path", "objectsText": "Objects"},
            "children": {"Categories": {"UiRect": {}}, "Containers": {"UiRect": {}},
                         "Path": {"UiRect": {}, "Label": {}}, "Objects": {"UiRect": {}, "Label": {}}}
        })")
                      .requireComponent<VFXLoader>();
    }

    Toggle& toggleOf(const std::string& path) const {
        return loader->sceneObject().find(path)->requireComponent<Toggle>();
    }
    // The index follows the category's list of containers: 0 is "bubbles", 1 is "confetti".
    Toggle& effect(int index) const {
        return loader->sceneObject().find("Containers/magic")->child(index).requireComponent<Toggle>();
    }
    std::string text(const std::string& path) const {
        return loader->sceneObject().find(path)->requireComponent<Label>().text();
    }
    // Needs a chosen effect, because the selection is null when none is on. It returns a copy of
    // the list, so a test can keep the handles after the selection changes.
    std::vector<Handle<SceneObject>> shown() const { return loader->previousContainer().value()->objects; }

    Handle<VFXLoader> loader;
};

TEST_F(VFXLoaderTest, ChoosingAnotherEffectHidesTheFirstAndNamesTheSecond) {
    toggleOf("Categories/magic").setOn(true);
    EXPECT_TRUE(loader->sceneObject().find("Containers/magic")->isActiveSelf());
    EXPECT_EQ(text("Categories/magic/Text"), "magic");

    effect(0).setOn(true);
    const std::vector<Handle<SceneObject>> first = shown();
    ASSERT_EQ(first.size(), 1U);
    const ParticleSystem& sparkle = first[0]->requireComponent<ParticleSystem>();
    EXPECT_TRUE(first[0]->isActiveSelf());
    EXPECT_TRUE(sparkle.isPlaying());
    EXPECT_EQ(sparkle.emission().delay, 0);
    EXPECT_TRUE(sparkle.emission().enabled);
    EXPECT_EQ(text("Path"), "Path: magic/bubbles");
    EXPECT_EQ(text("Objects"), "Templates: sparkle");

    effect(1).setOn(true);
    // Both effects use the "sparkle" template, yet the first one's object is hidden while both
    // objects of the second are active. Each effect therefore has its own instance.
    EXPECT_FALSE(first[0]->isActiveSelf());
    // Choosing the second effect also switches the first one's toggle off, so at most one of the
    // two is on.
    EXPECT_FALSE(effect(0).isOn());
    ASSERT_EQ(shown().size(), 2U);
    EXPECT_TRUE(shown()[0]->isActiveSelf() && shown()[1]->isActiveSelf());
    EXPECT_EQ(loader->previousContainer().value()->name, "confetti");
    EXPECT_EQ(text("Path"), "Path: magic/confetti");
    EXPECT_EQ(text("Objects"), "Templates: stars, sparkle");
}

// Outside a location there are no common arguments: switching off must still hide and empty, and never come back on.
TEST_F(VFXLoaderTest, SwitchingTheShownEffectOffHidesItAndEmptiesTheSelection) {
    toggleOf("Categories/magic").setOn(true);
    effect(1).setOn(true);
    // Collected before the effect is switched off, since afterwards there is no selection to read
    // them from.
    const std::vector<Handle<SceneObject>> objects = shown();

    effect(1).setOn(false);
    EXPECT_FALSE(effect(1).isOn());
    // The selection is checked directly as well as through the labels, which keep their captions
    // and lose only the names.
    EXPECT_FALSE(loader->previousContainer().value());
    for (const Handle<SceneObject>& object : objects) {
        EXPECT_FALSE(object->isActiveSelf());
    }
    EXPECT_EQ(text("Path"), "Path: ");
    EXPECT_EQ(text("Objects"), "Templates: ");

    effect(1).setOn(true);
    // The handle from before the switch-off is active again, so choosing the effect a second time
    // shows the same objects and does not make new ones.
    EXPECT_TRUE(objects[0]->isActiveSelf());
    EXPECT_EQ(text("Path"), "Path: magic/confetti");
}

} // namespace
} // namespace dv::game
