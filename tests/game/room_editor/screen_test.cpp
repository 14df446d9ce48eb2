/*
 * Checks the room editor's screen, its category panels, pack menu, presets and gizmo toggles on a
 * small catalogue written as JSON inside the tests. The fixture builds the settings and the scene
 * data, and each test then makes the panels it needs before it opens the screen. Panels and screen
 * meet in one shared set of links, which holds the category list, the selected category and the
 * click stream. The packs, groups and selection are reactive values, so a test sets one and reads
 * what the panels did. Time moves only by explicit steps, so a check before a step sees the state
 * before the next frame.
 */
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ray_caster.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/hud/ui_manager.h"
#include "game/location/loading_screen.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/floor_preset.h"
#include "game/room_editor/presets.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/screen_tweens.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/save_data.h"
#include "game/saving/spawning.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// The paths in a component are relative to its own object: "." is the object itself, while "Label"
// and "Icon" name its children, so renaming a child means changing the path too.
constexpr auto CATEGORY_BUTTON = R"({
    "UiRect": {"size": 80}, "UIButton": {},
    "UIButtonWithTextAndImage": {"button": ".", "text": "Label", "image": "Icon"},
    "children": {"Label": {"UiRect": {}, "Label": {}}, "Icon": {"UiRect": {}, "UiImage": {}}}})";
/// Buttons for the link ids "a" and "b"; "c" is left out.
constexpr auto CATEGORY_PANEL = R"({
    "UiRect": {}, "RoomEditorCategoryUI": {"subCategoryButtons": {"a": "A", "b": "B"}},
    "children": {"A": {"UiRect": {"size": 80}, "UIButton": {}}, "B": {"UiRect": {"size": 80}, "UIButton": {}}}})";

/// A category that lists furniture in one sub-category and paints in the other, and one with items only.
class RoomEditorScreenTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The screen on its own: each test gives it the parts that it looks at.
        roomEditorScreenParts() = {};
        // The catalogue below calls these templates "sofa" and "panel" without the folder, so
        // their names here must stay under "editor/".
        addTemplate("editor/sofa", objectWith("test/toy", ""));
        addTemplate("editor/category_button", CATEGORY_BUTTON);
        addTemplate("editor/panel", CATEGORY_PANEL);
        // Living has a page that lists furniture, link id "a", and a page that holds only an edit
        // mode, link id "b". Garden has a furniture page with an empty asset list. Tests reach
        // them by position, so the order of the entries matters.
        addFile("editor/catalogue.asset.json", R"({"RoomEditorAssets": {"categories": [
            {"analyticsName": "Living", "categoryUI": "panel", "subCategories": [
                {"analyticsName": "Sofas", "buttonLinkId": "a", "showDatas": [{"Spawnables": {"assets": ["sofa"]}}]},
                {"analyticsName": "Paint", "buttonLinkId": "b", "showDatas": ["WallEditMode"]}]},
            {"analyticsName": "Garden", "categoryUI": "panel", "subCategories": [
                {"analyticsName": "Chairs", "buttonLinkId": "a", "showDatas": [{"Spawnables": {"assets": []}}]}]}]}})");
        // Both catalogue fields name the same file, so whichever one assetsToUse() picks, the
        // tests see the same categories.
        addFile("editor/settings.asset.json",
                R"({"RoomEditorSettings": {"assets": "catalogue", "assetsDemo": "catalogue",
                    "packs": ["packs/Blue", "packs/Red"], "roomEditorUiTemplate": "/room_editor/screen"}})");
        // Red is given by its type alone and so has no display name, which the pack menu test
        // needs to see how a nameless pack is shown.
        addFile("editor/packs.assets.json", R"({"Blue": {"RoomEditorPack": {"displayName": "Blue things"}},
                                                "Red": "RoomEditorPack"})");
        open();
        auto& settings = *assets().load<RoomEditorSettings>("editor/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        // The scene data is built from *_settings, so the settings must be made first and must
        // outlive it; TearDown resets _data while _settings still stands.
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(Handle(&commonArgs())),
                                               engine::SceneObject::create("Camera").transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        _screenParent = Handle(&engine::SceneObject::create("Screen parent"));
    }

    void TearDown() override {
        // The screen parts are reached through a free function and outlast a single test. Their
        // callbacks capture this fixture, so they are emptied before it goes.
        roomEditorScreenParts() = {};
        _panelTracker.Dispose();
        _data.reset();
        LocationTest::TearDown();
    }

    /// The groups of each sub-category, by its analytics name, as the page entries would give them.
    RxRef<EntriesGroups>& groupsOf(const std::string& subCategory) {
        // The entry is made with zero groups on the first request and reused afterwards. A
        // std::map keeps its elements in place, so the returned reference stays good when other
        // names are added.
        auto [entry, added] = _groups.try_emplace(subCategory, RxRef<EntriesGroups>(groups(0)));
        return entry->second;
    }
    static EntriesGroups groups(int count) {
        // Makes count equal groups without entries or pack, since the tests look only at how many
        // there are. A count of 0 gives an empty list, not a null pointer.
        return std::make_shared<const std::vector<SubCategoryEntriesGroup>>(
            count, SubCategoryEntriesGroup({}, Option<Handle<RoomEditorPack>>()));
    }

    // Builds the panel for one category by its position in the catalogue and ties it to the shared
    // links. Without a template of its own, it uses the category button from the assets. Panels
    // are listed in the order of the calls, so _panels[0] is category 0 only if that one was made
    // first.
    RoomEditorCategoryUIInit& makePanel(int category, Handle<kit::UIButtonWithTextAndImage> buttonTemplate = {}) {
        const RoomEditorAssets& catalogue = _settings->currentAssets();
        RoomEditorCategoryUIInit::Args args;
        args.tracker = _panelTracker;
        args.selectedCategoryRx = _links.selectedCategoryRx;
        args.commonArgs = Handle(&commonArgs());
        args.categoryButtonTemplate = buttonTemplate ? buttonTemplate
                                                     : Handle(assets()
                                                                  .load<engine::SceneObject>("editor/category_button")
                                                                  ->component<kit::UIButtonWithTextAndImage>());
        args.categoryData = Handle<RoomEditorCategoryData>(catalogue.categories()[category].get());
        args.categoryVisualParent = Handle(&engine::SceneObject::create("Sub-categories").addComponent<UiRect>());
        args.selectedPackRx = _selectedPack;
        args.allPacksStates = _packStates;
        // Stands in for the page entries: it notes what the panel asked for and answers with the
        // value kept for that sub-category. The pack does not change the answer, so a test that
        // changes packs must look at _asked and not at the groups.
        args.getLayoutItemsList =
            [this](const RoomEditorSubCategoryData& subCategory, const Option<Handle<RoomEditorPack>>& pack,
                   const std::vector<RoomEditorPackWithIndex>& packs, const RoomEditorCategoryData&) {
                _asked.push_back({subCategory.analyticsName(), pack, packs.size()});
                return RxVal<EntriesGroups>(groupsOf(subCategory.analyticsName()));
            };
        _panels.push_back(makeOwned<RoomEditorCategoryUIInit>(std::move(args)));
        _links.categories.push_back(_panels.back().handle());
        // Clicks of each panel are passed on to the shared links, where a test or the screen can
        // listen in one place. Passing a click on does not select the category by itself.
        _panels.back()->onCategoryClick.Subscribe(
            _panelTracker, [this](const CategoryClick& click) { _links.onCategoryClick.Push(click); });
        // The reference is to the owned panel and not to its slot in the vector, so it stays
        // usable when further panels are added.
        return *_panels.back();
    }

    // Positions follow the catalogue in SetUp: sub(0, 0) is Sofas, sub(0, 1) is Paint and sub(1,
    // 0) is Chairs. Neither index is checked.
    Handle<RoomEditorSubCategoryData> sub(int category, int index) const {
        return Handle<RoomEditorSubCategoryData>(
            _settings->currentAssets().categories()[category]->subCategories()[index].get());
    }

    /// Opens the screen with the panels made so far as its catalogue list.
    RoomEditorUIInit& openScreen() {
        // The links belong to the fixture, so the shared pointer gets a deleter that does nothing;
        // a normal one would delete a member. It also lets the same links serve several openings
        // in one test.
        roomEditorScreenParts().createItemsLayout = [this](RoomEditorUIInit&) {
            return std::shared_ptr<RoomEditorItemsLayoutLinks>(&_links, [](RoomEditorItemsLayoutLinks*) {});
        };
        const Handle<RoomEditorUIInit> screen = _data->LoadAndShow(_screenParent->transform());
        if (!screen) {
            // Google Test's ASSERT macros need a function that returns void, so a failed opening
            // is thrown instead, which ends the test before an empty handle is used.
            throw std::runtime_error("The screen did not open.");
        }
        return *screen;
    }
    // Takes the first child of the screen parent, so it may be called only while a screen is
    // there.
    engine::SceneObject& screenObject() const { return *_screenParent->children().front(); }

    struct Asked {
        std::string subCategory;
        Option<Handle<RoomEditorPack>> pack;
        std::size_t packs;
    };

    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
    Handle<engine::SceneObject> _screenParent;
    DisposableTracker _panelTracker;
    // Shared by the panels and the opened screen. A selection set here reaches both, and it
    // carries over from one opening to the next within a test.
    RoomEditorItemsLayoutLinks _links;
    std::vector<Owned<RoomEditorCategoryUIInit>> _panels;
    std::map<std::string, RxRef<EntriesGroups>> _groups;
    RxRef<Option<Handle<RoomEditorPack>>> _selectedPack{None};
    RxRef<std::vector<RoomEditorPackWithIndex>> _packStates;
    std::vector<Asked> _asked;
};

TEST_F(RoomEditorScreenTest, OpeningPublishesTheEditorAndClosingEndsItOnceBeforeTheScreenLeaves) {
    // The flag is static and may have been set by an earlier test, so it is cleared to make sure
    // that this opening sets it.
    RoomEditorUI::wasEnteredOnce().setValue(false);
    RoomEditorUIInit& screen = openScreen();
    EXPECT_TRUE(_data->isOpen().value());
    EXPECT_TRUE(RoomEditorUI::wasEnteredOnce().value());
    EXPECT_EQ(_data->openedScreen(), Handle(&screen));
    // A second call while the editor is open still gives a screen, which leaves two children under
    // the parent. The extra one is destroyed below, so that the rest of the test deals with the
    // first alone.
    EXPECT_EQ(_data->LoadAndShow(_screenParent->transform()).isEmpty(), false);
    EXPECT_EQ(_screenParent->childCount(), 2) << "Only the HUD checks for an open editor.";
    _screenParent->children().back()->destroy();
    step();

    // The handle is taken before closing, because it has to tell afterwards whether that same
    // object is still alive.
    const Handle<engine::SceneObject> copy(&screenObject());
    screen.backing().buttonExit()->onClick();
    // The closing promise takes one completion: the first attempt returns true and the second
    // false, so the editor cannot be ended twice.
    EXPECT_TRUE(screen.closePromise().TryComplete(Unit()));
    EXPECT_FALSE(screen.closePromise().TryComplete(Unit()));
    // The location sees the editor closed while its screen still plays its way out.
    EXPECT_FALSE(_data->isOpen().value());
    EXPECT_TRUE(copy);
    stepSeconds(1);
    EXPECT_FALSE(copy);
}

TEST_F(RoomEditorScreenTest, AScreenThatFailsAsItIsBuiltLogsAnErrorAndLeavesNothingRunningBehindIt) {
    // The counter is shared with the callback, so a subscription that lived longer than expected
    // would still write to valid memory.
    auto frames = std::make_shared<int>(0);
    roomEditorScreenParts().createItemsLayout = [this, frames](RoomEditorUIInit& screen) {
        // As the catalogue list draws its pictures, on the screen's tracker.
        kit::ASync::onUpdate().Subscribe(screen.tracker(), [frames] { ++*frames; });
        return std::shared_ptr<RoomEditorItemsLayoutLinks>(&_links, [](RoomEditorItemsLayoutLinks*) {});
    };
    roomEditorScreenParts().setupSelectedItemButtons = [](RoomEditorUIInit&) {
        throw std::runtime_error("A destroyed object was used");
    };
    EXPECT_TRUE(_data->LoadAndShow(_screenParent->transform()).isEmpty());
    EXPECT_FALSE(_data->isOpen().value());
    // Half a second gives a subscription left behind many frames in which to count, so a zero
    // afterwards means that none is running.
    stepSeconds(0.5f);
    EXPECT_EQ(log.take("the room editor could not be opened"), 1);
    EXPECT_EQ(log.take("A destroyed object was used"), 1);
    EXPECT_EQ(*frames, 0);
    EXPECT_EQ(_screenParent->childCount(), 0);

    // The next try, with nothing broken, opens as ever.
    roomEditorScreenParts().setupSelectedItemButtons = {};
    EXPECT_FALSE(_data->LoadAndShow(_screenParent->transform()).isEmpty());
    step();
    // This also proves that the counter works: the same callback counts when the screen stays
    // open, so the zero above was not for want of a subscription.
    EXPECT_GT(*frames, 0);
    EXPECT_TRUE(_data->isOpen().value());
}

TEST_F(RoomEditorScreenTest, APlayedTweenTellsItsEndInTheNextFrameAndKeepsNoListenerAfterwards) {
    addTemplate("editor/growing", R"({"FlowTweenManagerV2": {"timeline": [
        {"LocalScale": {"target": ".", "start": [0, 0, 1], "end": [1, 1, 1], "duration": 0.25}}]}})");
    auto& tween = engine::instantiate(
        assets().load<engine::SceneObject>("editor/growing")->requireComponent<kit::FlowTweenManagerV2>());
    const Handle<kit::FlowTweenManagerV2> handle(&tween);
    // Shown and closed again and again, as the editor's panels are.
    for (int round = 0; round < 4; ++round) {
        // The flag alternates from round to round, true for rounds 0 and 2 and false for 1 and 3,
        // so both ways of playing run on the same tween object.
        const Future<Unit> end = PlayTweenToEnd(handle, round % 2 == 0);
        // A listener left over from each earlier round would show up here as a growing number,
        // such as 4 in the last round.
        EXPECT_EQ(tween.manager().onEnd().subscriberCount(), 1) << round;
        // The frame limit keeps a tween that never ends from hanging the test; the assertion after
        // the loop then reports it.
        for (int frames = 0; frames < 600 && tween.manager().isPlaying(); ++frames) {
            step();
        }
        ASSERT_FALSE(tween.manager().isPlaying()) << round;
        EXPECT_EQ(tween.manager().onEnd().subscriberCount(), 0) << round;
        // The listener is already gone when the tween stops, but the future may complete a little
        // later, so it gets two frames before it is checked.
        step(2);
        EXPECT_TRUE(end.isCompleted()) << round;
    }
}

TEST_F(RoomEditorScreenTest, TheLastCategoryIsStoredAtClosingAndOpenedNextTime) {
    makePanel(0);
    makePanel(1);
    // Sofas is the one sub-category with groups, so the first opening, with nothing stored, is
    // expected to land on it.
    groupsOf("Sofas").setValue(groups(1));
    kit::PrefVal::String(RoomEditorUIInit::PREVIOUSLY_OPENED_CATEGORY_KEY, "").setValue("");
    // Events are counted from here, since the log may already hold some of the same name.
    const std::size_t before = analyticsEvents("RE_categoryClick").size();

    // Opening picks the category and closing stores it, so this one line runs the whole round. The
    // stored text joins the two analytics names with a bar.
    openScreen().closePromise().TryComplete(Unit());
    auto events = analyticsEvents("RE_categoryClick");
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(ToString(events.back().parameters),
              ToString(services::Analytics::Parameters{
                  {"category", "Living"}, {"subCategory", "Sofas"}, {"type", "FirstTimeOpen"}}));
    EXPECT_EQ(kit::PrefVal::String(RoomEditorUIInit::PREVIOUSLY_OPENED_CATEGORY_KEY, "").value(), "Living|Sofas");
    // Lets the closed screen finish leaving before the next one opens under the same parent.
    step(60);

    RoomEditorUIInit& again = openScreen();
    // Moves to Paint without a button click. Paint has no groups in this test, yet it is stored
    // and opened again.
    _links.SelectCategory(_panels[0].handle(), sub(0, 1), OnCategoryClickType::SubCategoryClick);
    again.closePromise().TryComplete(Unit());
    EXPECT_EQ(kit::PrefVal::String(RoomEditorUIInit::PREVIOUSLY_OPENED_CATEGORY_KEY, "").value(), "Living|Paint");
    step(60);

    openScreen();
    events = analyticsEvents("RE_categoryClick");
    // The type is now SavedState instead of FirstTimeOpen, because a readable pair was stored at
    // the last closing.
    EXPECT_EQ(ToString(events.back().parameters),
              ToString(services::Analytics::Parameters{
                  {"category", "Living"}, {"subCategory", "Paint"}, {"type", "SavedState"}}));
}

TEST_F(RoomEditorScreenTest, AStoredCategoryReadsOnlyAsTwoPartsThatAreNotEmpty) {
    using Pair = std::pair<std::string, std::string>;
    // The text must split at the bar into exactly two parts with something in each. "Living|" has
    // an empty second part, and "Living|Sofas|Extra" has three parts, so it is refused as a whole
    // instead of being cut down to the first two.
    const std::vector<std::pair<std::string, Option<Pair>>> cases = {
        {"Living|Sofas", Some(Pair("Living", "Sofas"))},
        {"", None},
        {"Living", None},
        {"Living|", None},
        {"|Sofas", None},
        {"Living|Sofas|Extra", None},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RoomEditorUIInit::ParsePreviouslyOpenedCategory(text), expected) << text;
    }
}

TEST_F(RoomEditorScreenTest, ThePacksMenuHasAButtonForAllItemsAndOneForEachPackAndItsTitleFollowsTheChoice) {
    RoomEditorUIInit& screen = openScreen();
    const Label& title = *screen.backing().packNameTitle();
    EXPECT_EQ(title.text(), "All Items");
    // The menu opens closed, and shows nothing of itself on the way.
    const Transform& menu = *screen.backing().packsBg();
    for (int frame = 0; frame < 20; ++frame) {
        // The scale is checked before each step, so the very first frame counts as well; a menu
        // that flashed open for one frame would fail here.
        ASSERT_NEAR(menu.localScale().x, 0, 1e-4f) << frame;
        step(1);
    }

    const auto packButtons = screen.backing().buttonTemplatePack()->sceneObject().parent()->children();
    std::vector<std::string> labels;
    for (const engine::SceneObject* button : packButtons) {
        // Children that are switched off are passed over, so the list holds just the buttons a
        // player would see.
        if (button->isActiveSelf()) {
            labels.push_back(button->requireComponent<kit::UIButtonWithTextAndImage>().text()->text());
        }
    }
    // The template's pictures are replaced by the settings' icons, of which these packs have none.
    EXPECT_THAT(labels, testing::ElementsAre("All Items", "Blue things", ""));

    const Handle<RoomEditorPack> blue = Handle(assets().load<RoomEditorPack>("editor/packs/Blue"));
    const Handle<RoomEditorPack> red = Handle(assets().load<RoomEditorPack>("editor/packs/Red"));
    screen.backing().packsButton()->onClick();
    screen.onPackClick.Push(Some(blue));
    EXPECT_EQ(title.text(), "Blue things");
    EXPECT_EQ(screen.selectedPackRx.value(), Some(blue));
    // A pack without a name is still selected, but the title falls back to "All Items", while its
    // own button in the menu keeps an empty label.
    screen.onPackClick.Push(Some(red));
    EXPECT_EQ(title.text(), "All Items") << "A pack without a name";

    // While the user is still choosing, the title follows the pack carried along with that state,
    // and with none carried it reads as all items.
    const std::vector<std::pair<PackSelectionPtr, std::string>> titles = {
        {IPackSelection::AllAssets::instance(), "All Items"},
        {std::make_shared<const IPackSelection::Pack>(blue), "Blue things"},
        {std::make_shared<const IPackSelection::UserIsChoosingPack>(Some(blue)), "Blue things"},
        {std::make_shared<const IPackSelection::UserIsChoosingPack>(None), "All Items"},
    };
    for (const auto& [pack, text] : titles) {
        EXPECT_EQ(RoomEditorUIInit::PackTitle(*pack), text);
    }
}

TEST_F(RoomEditorScreenTest, ThePanelFoldedForADragOpensAgainFourTenthsOfASecondAfterTheDrop) {
    RoomEditorUIInit& screen = openScreen();
    InteractableObjectBaseInit& sofa = spawn("editor/sofa", {1, GROUND_Y});
    // The sofa has to be selected first, since the drop that opens the panel again is that of the
    // selected object.
    _data->ClickedAssetInScene(sofa);
    _links.onMovedOutsideOfViewport.Push();
    EXPECT_FALSE(screen.expandedRx.value());
    stepSeconds(1);
    EXPECT_FALSE(screen.expandedRx.value()) << "Nothing is dropped while it is held.";

    // The selected object thrown away counts as dropped.
    Spawning::Destroy(sofa, resolver(), Spawning::DeletePurpose::Destroy, 0);
    step();
    // The wait is approached from both sides: about 0.3 seconds after the drop the panel is still
    // folded, and 0.15 more brings it to 0.45, past the 0.4 second delay.
    stepSeconds(0.3f);
    EXPECT_FALSE(screen.expandedRx.value());
    stepSeconds(0.15f);
    EXPECT_TRUE(screen.expandedRx.value());

    screen.backing().expandCollapseButton()->onClick();
    screen.toggleCollapseSubj.Push();
    EXPECT_FALSE(screen.expandedRx.value());
    // A second is well over the 0.4 second delay, so a reopening left waiting from the drag would
    // show by now.
    stepSeconds(1);
    EXPECT_FALSE(screen.expandedRx.value()) << "Folded by its button, it stays folded.";
}

TEST_F(RoomEditorScreenTest, ACategoryShowsItsButtonWhileItHasGroupsAndItsPanelWhileOneOfItsPagesIsOpen) {
    RoomEditorCategoryUIInit& living = makePanel(0);
    RoomEditorCategoryUIInit& garden = makePanel(1);
    EXPECT_FALSE(living.categoryButton().sceneObject().isActiveSelf());
    EXPECT_FALSE(garden.categoryButton().sceneObject().isActiveSelf());
    // Without icons, the buttons say what they are.
    EXPECT_EQ(garden.categoryButton().text()->text(), "Garden");

    groupsOf("Sofas").setValue(groups(2));
    EXPECT_TRUE(living.categoryButton().sceneObject().isActiveSelf());
    EXPECT_FALSE(garden.categoryButton().sceneObject().isActiveSelf());

    std::vector<CategoryClick> clicks;
    _links.onCategoryClick.Subscribe(_panelTracker, [&clicks](const CategoryClick& click) { clicks.push_back(click); });
    // The click on a category button reports the category's first sub-category. It does not open
    // anything here, so the test sets the selection itself further down.
    garden.categoryButton().button()->onPointerClick({});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].subCategory, sub(1, 0));
    EXPECT_EQ(clicks[0].type, OnCategoryClickType::CategoryClick);

    _links.selectedCategoryRx.setValue(Some(SelectedCategory(Handle(&living), sub(0, 0))));
    const Handle<RoomEditorCategoryUI> firstPanel = living.subCategoryPanel();
    ASSERT_TRUE(firstPanel);
    EXPECT_EQ(living.entriesRx.value()->size(), 2u);
    // The selection is shared by both panels, and the one that is not selected offers no entries.
    EXPECT_EQ(garden.entriesRx.value()->size(), 0u);
    // The paint page keeps its button; the furniture page shows its button while it has groups.
    const auto buttonOf = [&](const std::string& id) { return living.subCategoryPanel()->subCategoryButton(id); };
    // buttonOf asks for the panel anew on each call, so it keeps working after the panel has been
    // rebuilt for another page.
    EXPECT_TRUE(buttonOf("a")->sceneObject().isActiveSelf());
    EXPECT_TRUE(buttonOf("b")->sceneObject().isActiveSelf());

    _links.selectedCategoryRx.setValue(Some(SelectedCategory(Handle(&living), sub(0, 1))));
    // The old panel is gone only after a frame, so its handle is checked after this step.
    step();
    EXPECT_FALSE(firstPanel) << "Another page of the same category builds its panel anew.";
    // Sofas still has its two groups at this point; the entries are empty because the open page is
    // Paint.
    EXPECT_EQ(living.entriesRx.value()->size(), 0u);
    // Taking the last groups away hides the category's button even though its paint page is open.
    // A page with only an edit mode keeps its own button but does not keep the category visible.
    groupsOf("Sofas").setValue(groups(0));
    EXPECT_FALSE(buttonOf("a")->sceneObject().isActiveSelf());
    EXPECT_TRUE(buttonOf("b")->sceneObject().isActiveSelf());
    EXPECT_FALSE(living.categoryButton().sceneObject().isActiveSelf()) << "A category goes with its last group";

    _links.selectedCategoryRx.setValue(Some(SelectedCategory(Handle(&garden), sub(1, 0))));
    step();
    EXPECT_FALSE(living.subCategoryPanel());
    EXPECT_TRUE(garden.subCategoryPanel());
}

TEST_F(RoomEditorScreenTest, CategoryButtonsMadeFromTheLastCategoryToTheFirstReadInTheCatalogueOrder) {
    // The screen's row holds the template between other parts, as the editor's top bar does.
    engine::SceneObject& row = engine::SceneObject::create("Categories");
    engine::SceneObject::create("Before").setParent(&row);
    // The template is a live object inside the row and not the loaded asset, because new buttons
    // take their place from where it stands among its siblings.
    engine::SceneObject& buttonObject =
        instantiate(*assets().load<engine::SceneObject>("editor/category_button"), {.parent = &row});
    engine::SceneObject::create("After").setParent(&row);
    const Handle<kit::UIButtonWithTextAndImage> buttonTemplate(
        *buttonObject.component<kit::UIButtonWithTextAndImage>());
    // Each new button goes directly behind the template, ahead of those made before it. Garden is
    // made first and Living then pushes it back, which gives Living, Garden.
    makePanel(1, buttonTemplate);
    makePanel(0, buttonTemplate);
    std::vector<std::string> labels;
    for (const engine::SceneObject* child : row.children()) {
        const auto* button = child->component<kit::UIButtonWithTextAndImage>();
        // Made buttons are listed by their text; the template and the plain parts are listed by
        // object name, so that the template can be told from its copies.
        labels.push_back(button && child != &buttonObject ? button->text()->text() : child->name());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Before", buttonObject.name(), "Living", "Garden", "After"}));
}

TEST_F(RoomEditorScreenTest, AnotherPackOrChangedPacksWorkOutTheGroupsAgain) {
    makePanel(0);
    const Handle<RoomEditorPack> blue = Handle(assets().load<RoomEditorPack>("editor/packs/Blue"));
    // Building the panel has already asked for groups, so the list is cleared to leave only the
    // requests caused by the change that follows.
    _asked.clear();
    _selectedPack.setValue(Some(blue));
    ASSERT_FALSE(_asked.empty());
    EXPECT_EQ(_asked.back().pack, Some(blue));
    _asked.clear();
    _packStates.setValue({{blue, 0}});
    ASSERT_FALSE(_asked.empty());
    EXPECT_EQ(_asked.back().packs, 1u);
    // Changing the list of packs asks again with the pack that was already selected, so the choice
    // is not lost.
    EXPECT_EQ(_asked.back().pack, Some(blue));
}

TEST_F(RoomEditorScreenTest, ASubCategoryWithoutAButtonInItsTemplateIsLeftOutWithAnError) {
    // The panel template has buttons for "a" and "b", so "c" of Lamps finds none. Sofas is valid
    // and must survive its neighbour.
    addFile("editor/odd.asset.json", R"({"RoomEditorAssets": {"categories": [
        {"analyticsName": "Living", "categoryUI": "panel", "subCategories": [
            {"analyticsName": "Sofas", "buttonLinkId": "a", "showDatas": [{"Spawnables": {"assets": ["sofa"]}}]},
            {"analyticsName": "Lamps", "buttonLinkId": "c", "showDatas": [{"Spawnables": {"assets": ["sofa"]}}]}]}]}})");
    const auto& odd = *assets().load<RoomEditorAssets>("editor/odd");
    // makePanel reads the fixture's own catalogue, so the arguments for this other one are put
    // together by hand.
    RoomEditorCategoryUIInit::Args args;
    args.tracker = _panelTracker;
    args.selectedCategoryRx = _links.selectedCategoryRx;
    args.commonArgs = Handle(&commonArgs());
    args.categoryButtonTemplate = Handle(
        assets().load<engine::SceneObject>("editor/category_button")->component<kit::UIButtonWithTextAndImage>());
    args.categoryData = Handle<RoomEditorCategoryData>(odd.categories()[0].get());
    args.selectedPackRx = _selectedPack;
    args.allPacksStates = _packStates;
    const RoomEditorCategoryUIInit panel(args);
    EXPECT_EQ(log.take("No button found for sub-category with buttonLinkId `c` in category `Living`"), 1);
    ASSERT_EQ(panel.subCategoriesAssets().size(), 1u);
    EXPECT_EQ(panel.subCategoriesAssets()[0].subCategory->analyticsName(), "Sofas");
}

TEST_F(RoomEditorScreenTest, APresetPairTakesTheShorterTextForTheEmptyFloor) {
    addFile("editor/presets.assets.json", R"({
        "small": {"RoomEditorFloorPreset": {"json": "[1]"}}, "big": {"RoomEditorFloorPreset": {"json": "[1, 2]"}},
        "same": {"RoomEditorFloorPreset": {"json": "[3]"}}})");
    const auto preset = [](const std::string& name) {
        return Handle(assets().load<RoomEditorFloorPreset>("editor/presets/" + name));
    };
    // The handle wraps a null floor, so the results below can depend only on the presets.
    const Handle<RoomEditorWholeFloor> floor = Handle<RoomEditorWholeFloor>::within(Handle(_data.get()), nullptr);
    const auto pair = [&](std::vector<Handle<RoomEditorFloorPreset>> presets) {
        const auto found = RoomEditorPresetPair::Of(floor, presets);
        return found ? found->emptyPreset->name() + "/" + found->furnishedPreset->name() : std::string("none");
    };
    // "[1]" has 3 characters and "[1, 2]" has 6, so small is the empty floor in whichever order
    // the two are given.
    EXPECT_EQ(pair({preset("small"), preset("big")}), "small/big");
    EXPECT_EQ(pair({preset("big"), preset("small")}), "small/big");
    // Both texts have 3 characters. On a tie the second preset becomes the empty one, so here the
    // order of the list does decide.
    EXPECT_EQ(pair({preset("small"), preset("same")}), "same/small");
    // A pair needs exactly two presets; one or three give no pair at all.
    EXPECT_EQ(pair({preset("small")}), "none");
    EXPECT_EQ(pair({preset("small"), preset("big"), preset("same")}), "none");

    // An array without records counts as a failure and gives None, with an error that names the
    // file.
    EXPECT_EQ(room_editor_presets::ParseRecords("[]", "small"), None);
    EXPECT_EQ(log.take("No valid preset for empty data found in file `small`!"), 1);
    EXPECT_EQ(room_editor_presets::ParseRecords("not json", "small"), None);
    EXPECT_EQ(log.take("is not a JSON array of records"), 1);
    // An object is valid JSON but holds no records, so it is reported like an empty array and not
    // like unreadable text.
    EXPECT_EQ(room_editor_presets::ParseRecords("{}", "small"), None);
    EXPECT_EQ(log.take("No valid preset"), 1);
}

TEST_F(RoomEditorScreenTest, APresetLoadsBehindTheLoadingScreenWhichGoesAlsoWhenTheFloorHasGone) {
    addFile("editor/presets.assets.json", R"({"small": {"RoomEditorFloorPreset": {"json": "[]"}}})");
    InteractableObjectBaseInit& sofa = spawn("editor/sofa", {1, GROUND_Y});
    // The record is the sofa's own save data, wrapped in brackets because a preset is an array of
    // records.
    const std::string records = "[" + SaveDataConverter::WriteJson(*sofa.CreateSaveData()).write() + "]";
    ILoadingScreen& loading = commonArgs().uiManager->loadingScreen();
    ASSERT_FALSE(loading.enabledRx().value());
    // Only the empty preset is set. The floor stays an empty handle, which is how the test plays a
    // floor that has gone.
    const RoomEditorPresetPair pair{.emptyPreset =
                                        Handle(assets().load<RoomEditorFloorPreset>("editor/presets/small"))};

    // The text to load is passed in separately; the preset in the pair supplies the name in the
    // error message.
    room_editor_presets::Load(pair, "[]", commonArgs(), Handle(&loading));
    EXPECT_EQ(log.take("No valid preset for empty data found in file `small`!"), 1);
    EXPECT_FALSE(loading.enabledRx().value()) << "Nothing to load shows no loading screen.";
    // A preset that is not JSON is refused with one error, and the floor keeps what stands on it.
    const Handle<InteractableObjectBaseInit> kept(sofa);
    room_editor_presets::Load(pair, "not json", commonArgs(), Handle(&loading));
    EXPECT_EQ(log.take("is not a JSON array of records"), 1);
    EXPECT_FALSE(loading.enabledRx().value());
    // Three frames are more than the two that a real load takes below, so a late removal of the
    // sofa would be noticed.
    step(3);
    EXPECT_TRUE(kept);

    room_editor_presets::Load(pair, records, commonArgs(), Handle(&loading));
    // The loading screen is up as soon as the call returns, stays through the first frame and is
    // gone after the second. It must go down even though there is no floor to fill, or the player
    // would be stuck behind it.
    EXPECT_TRUE(loading.enabledRx().value());
    step();
    EXPECT_TRUE(loading.enabledRx().value());
    step();
    EXPECT_FALSE(loading.enabledRx().value());
}

TEST_F(RoomEditorScreenTest, AGizmoToggleSaysItsValueAndIsTouchableOnlyWhileItsTrackerLives) {
    // The child extends the category button, which gives the gizmo a button and a text without
    // describing them again.
    addTemplate("editor/gizmo", R"({"UiRect": {}, "RayCaster": {},
        "RoomEditorInGameGizmoButton": {"button": "Button", "graphicRaycaster": "."},
        "children": {"Button": {"extends": "editor/category_button"}}})");
    auto& gizmo = engine::instantiate(
        assets().load<engine::SceneObject>("editor/gizmo")->requireComponent<RoomEditorInGameGizmoButton>());
    const auto& casters = commonArgs().initParameters->graphicRaycastersForUI;
    const std::size_t before = casters.value().size();
    // A const RxRef can still be written through, as the calls below show; const fixes which value
    // it refers to, not what that value is.
    const RxRef<bool> value(false);
    DisposableTracker tracker;
    gizmo.SetupToggle(Color(0, 1, 0, 1), "interactable?", tracker, commonArgs(), value);
    EXPECT_EQ(gizmo.button()->text()->text(), "interactable?:\noff");
    EXPECT_EQ(casters.value().size(), before + 1);
    gizmo.button()->button()->onPointerClick({});
    EXPECT_TRUE(value.value());
    EXPECT_EQ(gizmo.button()->text()->text(), "interactable?:\non");
    // The text follows the value in both directions: a click changes the value, and a change from
    // outside rewrites the text.
    value.setValue(false);
    EXPECT_EQ(gizmo.button()->text()->text(), "interactable?:\noff");
    // Toggling must not register the ray caster again; it is added once at set-up and taken out
    // when the tracker is disposed.
    EXPECT_EQ(casters.value().size(), before + 1);
    tracker.Dispose();
    EXPECT_EQ(casters.value().size(), before);
}

} // namespace
} // namespace dv::game
