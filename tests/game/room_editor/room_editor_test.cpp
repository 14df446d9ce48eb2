/*
 * Checks the room editor's state: what the scene sees of it, and how clicks, drags, packs and
 * destroyed objects change it. The fixture builds the settings, the scene data and a panel for
 * each category of a small catalogue. startFold() then joins the subjects and links into one
 * stream of states, which the tests drive by pushing events and read through state.value(). It has
 * to be called before the first event. Each state is an unchanging snapshot, so an earlier one can
 * be kept for comparison.
 */
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/state_reducer.h"
#include "game/saving/spawning.h"
#include "kit/buttons/button_with_text.h"
#include "services/bundles/bundle_cache.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using namespace dv::test;
using Event = IStateEvent;

/// A category's button in the bar, and a category's panel with a button for the link ids "a" and "b".
constexpr auto CATEGORY_BUTTON = R"({
    "UiRect": {"size": 80}, "UIButton": {},
    "UIButtonWithTextAndImage": {"button": ".", "text": "Label", "image": "Icon"},
    "children": {"Label": {"UiRect": {}, "Label": {}}, "Icon": {"UiRect": {}, "UiImage": {}}}})";
// The keys "a" and "b" are what a sub-category's buttonLinkId refers to, so a catalogue that uses
// this panel has to keep to these two.
constexpr auto CATEGORY_PANEL = R"({
    "UiRect": {}, "RoomEditorCategoryUI": {"subCategoryButtons": {"a": "A", "b": "B"}},
    "children": {"A": {"UiRect": {"size": 80}, "UIButton": {}}, "B": {"UiRect": {"size": 80}, "UIButton": {}}}})";

// Gives the component on the template itself and not on a placed copy. The handle does not own it.
Handle<kit::UIButtonWithTextAndImage> categoryButtonTemplate() {
    return Handle(
        assets().load<engine::SceneObject>("editor/category_button")->component<kit::UIButtonWithTextAndImage>());
}

/// A custom object that cannot be dragged, and one that is not a custom object at all.
constexpr auto STATIC_TOY =
    R"({"extends": "test/thing", "InteractableObjectHolder": {"addressType": "SpawnableObjectId"}})";

// The catalogue decides the indices used in the tests: category 0 is Furniture with Sofas and
// Walls, category 1 is Garden with Chairs and Paths.
class RoomEditorTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The three toys are alike and differ in their address alone, so where a click on one
        // leads depends on where the catalogue lists it.
        addTemplate("editor/sofa", objectWith("test/toy", ""));
        addTemplate("editor/chair", objectWith("test/toy", ""));
        addTemplate("editor/stool", objectWith("test/toy", ""));
        addTemplate("editor/category_button", CATEGORY_BUTTON);
        addTemplate("editor/panel", CATEGORY_PANEL);
        // Walls has two pages, the stool's first and "WallEditMode" second, while Paths has a
        // transporter page alone. This lets the tests tell which page sets the mode. Both
        // categories use the same panel template.
        addFile("editor/catalogue.asset.json", R"({"RoomEditorAssets": {"categories": [
            {"analyticsName": "Furniture", "categoryUI": "panel", "subCategories": [
                {"analyticsName": "Sofas", "buttonLinkId": "a",
                 "showDatas": [{"Spawnables": {"assets": ["sofa"]}}]},
                {"analyticsName": "Walls", "buttonLinkId": "b",
                 "showDatas": [{"Spawnables": {"assets": ["stool"]}}, "WallEditMode"]}]},
            {"analyticsName": "Garden", "categoryUI": "panel", "subCategories": [
                {"analyticsName": "Chairs", "buttonLinkId": "a",
                 "showDatas": [{"Spawnables": {"assets": ["chair"]}}]},
                {"analyticsName": "Paths", "buttonLinkId": "b",
                 "showDatas": [{"TransporterEditMode": {"assets": []}}]}]}]}})");
        // The regular and the demo assets are the same catalogue, so the tests do not depend on
        // which of the two assetsToUse() picks.
        addFile(
            "editor/settings.asset.json",
            R"({"RoomEditorSettings": {"assets": "catalogue", "assetsDemo": "catalogue", "packs": ["packs/Blue", "packs/Red"],
                    "roomEditorUiTemplate": "/room_editor/screen"}})");
        addFile("editor/packs.assets.json", R"({"Blue": {"RoomEditorPack": {"displayName": "Blue things"}},
                                                "Red": "RoomEditorPack"})");
        // Comes after the files, which what follows loads, and before the first use of
        // commonArgs().
        open();
        auto& settings = *assets().load<RoomEditorSettings>("editor/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        // The common arguments are passed as a future that already has its value, so nothing has
        // to be awaited. The last two handles, for the camera and a sprite, are left empty.
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(Handle(&commonArgs())),
                                               engine::SceneObject::create("Camera").transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        // The panels are made in the order of the catalogue, which is what lets panel(1) mean
        // Garden.
        for (const Owned<RoomEditorCategoryData>& category : settings.assetsToUse().categories()) {
            RoomEditorCategoryUIInit::Args args;
            args.tracker = _tracker;
            // All panels get the same selected category, so a choice made through the links
            // reaches each of them.
            args.selectedCategoryRx = _links.selectedCategoryRx;
            args.commonArgs = Handle(&commonArgs());
            args.categoryButtonTemplate = categoryButtonTemplate();
            args.categoryData = Handle<RoomEditorCategoryData>(category.get());
            _panels.push_back(makeOwned<RoomEditorCategoryUIInit>(std::move(args)));
            // The links get a handle, while _panels keeps the ownership. The position in both
            // lists is the same.
            _links.categories.push_back(_panels.back().handle());
        }
        // The scene object owns this component; the fixture has just a handle to it.
        _backing = Handle(&engine::SceneObject::create("Editor screen").addComponent<RoomEditorUI>());
    }

    // The subscription of startFold() captures this fixture, so it is ended before the location is
    // taken down.
    void TearDown() override {
        _tracker.Dispose();
        LocationTest::TearDown();
    }

    /// Starts the fold, and copies each state's selected object into the list as the screen does.
    RxVal<SelectionStatePtr> startFold() {
        // Made before CreateStateRx, which is given the memo along with the other inputs.
        _memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
        const RxVal<SelectionStatePtr> state =
            RoomEditorUIInit::CreateStateRx(*_data, commonArgs(), _toggle, _timeout, _tracker, _memo, _packsButton,
                                            _packItem, *_backing, _links, _palettes);
        // Closes the loop between the state and the links: the fold reads from _links, and the
        // selected object it arrives at is written back there. The subscription lasts until
        // _tracker is disposed of.
        state.Subscribe(_tracker, [this](const SelectionStatePtr& now) {
            _links.maybeSelectedAssetInScene.setValue(now->maybeSelectedAssetInScene);
        });
        return state;
    }

    // The index is not checked; it has to be 0 or 1 with the catalogue above.
    RoomEditorCategoryUIInit& panel(int index) const { return *_panels[index]; }
    Handle<RoomEditorSubCategoryData> sub(int category, int index) const {
        return Handle<RoomEditorSubCategoryData>(panel(category).categoryData()->subCategories()[index].get());
    }
    // Takes the same way as a real choice, through the links. The type says what caused it, and it
    // ends up in the state's handling and in the analytics.
    void clickCategory(int category, int index, OnCategoryClickType type) {
        _links.SelectCategory(Handle(&panel(category)), sub(category, index), type);
    }
    // The name is the key in the packs file, "Blue" or "Red". The same asset gives equal handles,
    // so the tests can compare them directly.
    Handle<RoomEditorPack> pack(const std::string& name) const {
        return Handle(assets().load<RoomEditorPack>("editor/packs/" + name));
    }

    // Members are destroyed from the last to the first. The order here lets the links go before
    // the panels they point to, and the scene data before the settings it was made from.
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
    std::vector<Owned<RoomEditorCategoryUIInit>> _panels;
    RoomEditorItemsLayoutLinks _links;
    Handle<RoomEditorUI> _backing;
    DisposableTracker _tracker;
    std::shared_ptr<SpawnableItemsMemo> _memo;
    SelectedPalettesDict _palettes;
    // This and the next three are the inputs of the fold. A test pushes into them in place of the
    // buttons and the timer.
    Subject2<Unit> _toggle;
    Subject2<Unit> _timeout;
    Subject2<Unit> _packsButton;
    // A pack filters the list to that pack, and None goes back to all assets.
    Subject2<Option<Handle<RoomEditorPack>>> _packItem;
};

// The scene reads the editor through values derived from the open state. They have to follow each
// change of mode and fall back once the editor is closed.
TEST_F(RoomEditorTest, TheSceneDataFollowsTheOpenStateAndItsMode) {
    EXPECT_FALSE(_data->isOpen().value());
    EXPECT_EQ(_data->objectEnableDragFlags().value(), ObjectEnableDragFlags::NonRoomEditor);
    EXPECT_EQ(_data->maybeSelectedAssetInScene().value(), None);

    // Kept outside the opened state on purpose: the test changes the mode here, and the scene data
    // has to notice it without a new opened state being set.
    const RxRef<SelectionStatePtr> state(std::make_shared<const RoomEditorSelectionState>(
        ExpandState::Expanded, Some(0.f), RoomEditorMode::Regular, nullptr, None, None, None));
    const auto opened =
        std::make_shared<const OpenedRoomEditorState>(state, Handle<RoomEditorPaintEffectInit>(), None,
                                                      RxValStatic(false), Promise<Unit>(), Handle<RoomEditorUIInit>());
    _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(Some(OpenedRoomEditorStatePtr(opened)));
    // The last column names the one flag that has to be on, and an empty text means none. Regular
    // and PaintMode are alike to the scene: dragging as in the editor, with no special mode.
    const std::vector<std::tuple<RoomEditorMode, ObjectEnableDragFlags, std::string>> cases = {
        {RoomEditorMode::Regular, ObjectEnableDragFlags::RoomEditor, ""},
        {RoomEditorMode::WallEdit, ObjectEnableDragFlags::None, "wall"},
        {RoomEditorMode::AnalyticsZoneEdit, ObjectEnableDragFlags::None, "zone"},
        {RoomEditorMode::BackgroundEdit, ObjectEnableDragFlags::None, "background"},
        {RoomEditorMode::TransporterMode, ObjectEnableDragFlags::RoomEditorHiddenCategory, "transporter"},
        {RoomEditorMode::HiddenMenu, ObjectEnableDragFlags::RoomEditorHiddenCategory, "hidden"},
        {RoomEditorMode::PaintMode, ObjectEnableDragFlags::RoomEditor, ""},
    };
    for (const auto& [mode, flags, flag] : cases) {
        // States are const, so WithMode gives a changed copy, which then replaces the current one.
        state.setValue(state.value()->WithMode(mode));
        EXPECT_TRUE(_data->isOpen().value());
        EXPECT_EQ(_data->openedMode().value(), Some(mode));
        EXPECT_EQ(_data->objectEnableDragFlags().value(), flags) << ToString(mode);
        // All five flags are compared for every mode, so a flag left on from the row before would
        // be found.
        EXPECT_EQ(_data->wallEditMode().value(), flag == "wall");
        EXPECT_EQ(_data->analyticsZoneMode().value(), flag == "zone");
        EXPECT_EQ(_data->backgroundEditMode().value(), flag == "background");
        EXPECT_EQ(_data->transporterMode().value(), flag == "transporter");
        EXPECT_EQ(_data->hiddenMenuMode().value(), flag == "hidden");
    }

    // The inner state is still in PaintMode at this point. Closing has to win over it and bring
    // back the drag flags from outside the editor.
    _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(None);
    EXPECT_FALSE(_data->isOpen().value());
    EXPECT_FALSE(_data->wallEditMode().value());
    EXPECT_EQ(_data->objectEnableDragFlags().value(), ObjectEnableDragFlags::NonRoomEditor);
}

// Looking an address up loads it the first time and remembers the outcome, a failure included. A
// bad entry in the catalogue is therefore reported once and not on every look.
TEST_F(RoomEditorTest, TheMemoLoadsEachTemplateOnceAndLeavesOutWhatCannotBeDragged) {
    addTemplate("editor/statue",
                objectWith("test/thing", "", R"("InteractableObjectHolder": {"addressType": "SpawnableObjectId"})"));
    addTemplate("editor/plain", STATIC_TOY);
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());

    // The first look at an address loads the template; the result is empty when it cannot be used.
    const auto sofa = (*memo)[InteractableObjectHolderBundleAssetRef("editor/sofa")];
    ASSERT_TRUE(sofa);
    EXPECT_EQ((*sofa)->templateAddress.addressStr(), "editor/sofa");
    // The toy has no paintable property, which the memo works out from the template without
    // placing it.
    EXPECT_FALSE((*sofa)->isPaintable());

    EXPECT_EQ((*memo)[InteractableObjectHolderBundleAssetRef("editor/missing")], None);
    EXPECT_EQ(log.take("Failed to load item `editor/missing`!"), 1);
    // The second look gives the same empty result with no new message, so the failure itself is
    // remembered.
    EXPECT_EQ((*memo)[InteractableObjectHolderBundleAssetRef("editor/missing")], None);
    EXPECT_EQ(log.take("Failed to load item"), 0);

    // This template loads well but cannot be dragged. It is left out too, with a message of its
    // own.
    EXPECT_EQ((*memo)[InteractableObjectHolderBundleAssetRef("editor/plain")], None);
    EXPECT_EQ(log.take("Item `editor/plain` does not implement `IDraggable`!"), 1);
    EXPECT_EQ((*memo)[InteractableObjectHolderBundleAssetRef("editor/plain")], None);
    EXPECT_EQ(log.take("IDraggable"), 0);
    // Takes away the loading messages that came along with the failures checked above.
    log.take("Exception when loading asset");
}

TEST_F(RoomEditorTest, OpeningWithNothingHeldStartsDroppedNow) {
    // Moves the clock on first, so that "now" cannot be mistaken for a time of zero.
    stepSeconds(3);
    const RxVal<SelectionStatePtr> state = startFold();
    // With nothing in hand the state has a drop time from the start, so isDraggingSomething() has
    // no reason to hold.
    EXPECT_EQ(state.value()->lastItemWasDroppedAtTime, Some(clocks().gameTime()));
    EXPECT_EQ(state.value()->expanded, ExpandState::Expanded);
    EXPECT_EQ(state.value()->mode, RoomEditorMode::Regular);
    // The choice of all assets is a single shared instance, so comparing the pointers is enough.
    EXPECT_EQ(state.value()->pack, IPackSelection::AllAssets::instance());
}

TEST_F(RoomEditorTest, CategoryClicksChooseThePageAndItsModeAndAreReportedWhenNew) {
    const RxVal<SelectionStatePtr> state = startFold();
    // Counted before the clicks, so that events from setting up do not disturb the sum.
    const std::size_t before = analyticsEvents("RE_categoryClick").size();

    clickCategory(0, 0, OnCategoryClickType::FirstTimeOpen);
    clickCategory(0, 1, OnCategoryClickType::SubCategoryClick);
    // Walls has the stool's page first and the wall mode second. The first page decides, so the
    // mode stays Regular.
    EXPECT_EQ(state.value()->mode, RoomEditorMode::Regular);
    // A SubCategoryClick on another page ends with the panel folded here, while the CategoryClick
    // below ends with it open.
    EXPECT_EQ(state.value()->expanded, ExpandState::CollapsedManual);
    // The same page and the same type of click once more, which must not be reported again.
    clickCategory(0, 1, OnCategoryClickType::SubCategoryClick);
    clickCategory(1, 1, OnCategoryClickType::CategoryClick);
    // The first page of Paths is the transporter's, so choosing it changes the mode as well.
    EXPECT_EQ(state.value()->mode, RoomEditorMode::TransporterMode);
    EXPECT_EQ(state.value()->expanded, ExpandState::Expanded);
    clickCategory(1, 1, OnCategoryClickType::SavedState);
    EXPECT_EQ(state.value()->selectedCategory, Some(SelectedCategory(Handle(&panel(1)), sub(1, 1))));

    const auto events = analyticsEvents("RE_categoryClick");
    // Five clicks give four events. The third repeats the second and is left out. The fifth has
    // the page of the fourth but another type, and that is enough to count as new.
    ASSERT_EQ(events.size() - before, 4u);
    // Reads the second event, the change to Walls, with the names that the catalogue gives for
    // analytics.
    EXPECT_EQ(ToString(events[before + 1].parameters),
              ToString(services::Analytics::Parameters{
                  {"category", "Furniture"}, {"subCategory", "Walls"}, {"type", "SubCategoryClick"}}));
    EXPECT_EQ(ToString(events.back().parameters),
              ToString(services::Analytics::Parameters{
                  {"category", "Garden"}, {"subCategory", "Paths"}, {"type", "SavedState"}}));
}

// While the user is choosing, the state remembers the pack from before, so closing the choice
// without a pick loses nothing.
TEST_F(RoomEditorTest, ThePacksButtonOpensTheChoiceAndClosingItRestoresTheFilter) {
    const RxVal<SelectionStatePtr> state = startFold();
    _packsButton.Push();
    // The selection is one of several kinds behind a common pointer, and the cast tells which. It
    // gives null for another kind, hence the assertion that follows.
    const auto* choosing = dynamic_cast<const IPackSelection::UserIsChoosingPack*>(state.value()->pack.get());
    ASSERT_TRUE(choosing);
    // There was no filter before, which is remembered as None and comes back as all assets when
    // the choice is closed.
    EXPECT_EQ(choosing->previousPack, None);
    _packsButton.Push();
    EXPECT_EQ(state.value()->pack, IPackSelection::AllAssets::instance());

    _packsButton.Push();
    _packItem.Push(Some(pack("Blue")));
    const auto* chosen = dynamic_cast<const IPackSelection::Pack*>(state.value()->pack.get());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->pack, pack("Blue"));
    // Opens the choice and closes it again at once. This time a pack was set before, so "Blue" has
    // to come back.
    _packsButton.Push();
    _packsButton.Push();
    chosen = dynamic_cast<const IPackSelection::Pack*>(state.value()->pack.get());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->pack, pack("Blue"));
    // Picking None clears the filter even though the choice is not open at this moment.
    _packItem.Push(None);
    EXPECT_EQ(state.value()->pack, IPackSelection::AllAssets::instance());
}

// Tells two kinds of folding apart: the one by the button stays, and the one caused by a drag is
// undone later.
TEST_F(RoomEditorTest, ThePanelFoldsForADragAndOpensAgainAfterTheDrop) {
    const RxVal<SelectionStatePtr> state = startFold();
    _toggle.Push();
    EXPECT_EQ(state.value()->expanded, ExpandState::CollapsedManual);
    _toggle.Push();
    EXPECT_EQ(state.value()->expanded, ExpandState::Expanded);

    // Something dragged out of the viewport folds the panel in the kind that opens again by
    // itself.
    _links.onMovedOutsideOfViewport.Push();
    EXPECT_EQ(state.value()->expanded, ExpandState::CollapsedAutoExpandLater);
    EXPECT_TRUE(state.value()->isDraggingSomething());
    // The timeout opens the panel that the drag had folded.
    _timeout.Push();
    EXPECT_EQ(state.value()->expanded, ExpandState::Expanded);

    // The panel is open again after the timeout, so a second drag out is needed to fold it for the
    // next check.
    _links.onMovedOutsideOfViewport.Push();
    // On a panel folded by a drag the button opens it at once; it does not turn the fold into a
    // manual one.
    _toggle.Push();
    EXPECT_EQ(state.value()->expanded, ExpandState::Expanded);
}

TEST_F(RoomEditorTest, ClickingAPlacedObjectSelectsItWhereTheCatalogueListsItAndAgainDeselects) {
    const RxVal<SelectionStatePtr> state = startFold();
    InteractableObjectBaseInit& chair = spawn("editor/chair", {1, GROUND_Y});
    InteractableObjectBaseInit& stool = spawn("editor/stool", {-1, GROUND_Y});
    // Starts on the sofas, so that a click on the chair has to change both the category and the
    // sub-category.
    clickCategory(0, 0, OnCategoryClickType::FirstTimeOpen);

    // The chair is listed under Chairs in Garden, so the state moves to category 1, sub-category
    // 0.
    _data->ClickedAssetInScene(chair);
    EXPECT_EQ(state.value()->selectedCategory, Some(SelectedCategory(Handle(&panel(1)), sub(1, 0))));
    ASSERT_TRUE(state.value()->maybeSelectedAssetInScene);
    EXPECT_EQ(state.value()->maybeSelectedAssetInScene->first, Handle(&chair));
    // The colours are remembered under the address of the template, so the key is made from
    // "editor/chair" and not from the placed object.
    ASSERT_TRUE(state.value()->selectedColorableThing);
    EXPECT_EQ((*state.value()->selectedColorableThing)->selectedPalettesKey(),
              SelectedPalettesKey(InteractableObjectHolderBundleAssetRef("editor/chair")));

    // The second click lets go of the object alone. The page and the thing to colour stay, so the
    // user can go on where they were.
    _data->ClickedAssetInScene(chair);
    EXPECT_EQ(state.value()->maybeSelectedAssetInScene, None);
    EXPECT_EQ(state.value()->selectedCategory, Some(SelectedCategory(Handle(&panel(1)), sub(1, 0))));
    EXPECT_TRUE(state.value()->selectedColorableThing);

    // The stool is on a page of walls: its mode comes from that sub-category's first page.
    _data->ClickedAssetInScene(stool);
    EXPECT_EQ(state.value()->selectedCategory, Some(SelectedCategory(Handle(&panel(0)), sub(0, 1))));
    EXPECT_EQ(state.value()->mode, RoomEditorMode::Regular);

    // Destroying another object changes nothing; destroying the selected one ends the selection.
    const SelectionStatePtr before = state.value();
    Spawning::Destroy(chair, resolver(), Spawning::DeletePurpose::Destroy, 0);
    step();
    EXPECT_EQ(state.value()->maybeSelectedAssetInScene, before->maybeSelectedAssetInScene);
    EXPECT_EQ(state.value()->lastItemWasDroppedAtTime, before->lastItemWasDroppedAtTime);
    // Moves the clock away from the earlier drop time, so that the new one can be told from it.
    stepSeconds(1);
    // Read before the destruction, because the step after it moves the clock on. The state has to
    // carry this time and not a later one.
    const float destroyedAt = clocks().gameTime();
    Spawning::Destroy(stool, resolver(), Spawning::DeletePurpose::Destroy, 0);
    step();
    // The handle to a destroyed object must not stay in the state, so the selection ends with it.
    EXPECT_EQ(state.value()->maybeSelectedAssetInScene, None);
    EXPECT_EQ(state.value()->lastItemWasDroppedAtTime, Some(destroyedAt));
}

// Calls the reducer directly, with an event and a state to start from. The fold supplies just the
// first state and takes no part in the changes.
TEST_F(RoomEditorTest, APickUpFoldsThePanelUnlessTheButtonFoldedIt) {
    const RxVal<SelectionStatePtr> state = startFold();
    InteractableObjectBaseInit& sofa = spawn("editor/sofa", {1, GROUND_Y});
    // The clock is passed in as a function that always returns 7, so the drop time can be checked
    // exactly.
    RoomEditorStateReducer reducer({.settings = _settings.handle(),
                                    .bundleCache = Handle(&commonArgs().bundleCache()),
                                    .allSpawnableItemsMemo = _memo,
                                    .itemsLayout = &_links,
                                    .selectedPalettesRx = _palettes,
                                    .now = [] { return 7.f; }});
    const Event::HasPickedUpItem pickUp{Handle<InteractableObjectBaseInit>(&sofa)};

    // The reducer returns a new state and leaves the given one as it was, so the second half can
    // start from state.value() again.
    const SelectionStatePtr held = reducer.HandleStateChange(pickUp, state.value());
    EXPECT_EQ(held->expanded, ExpandState::CollapsedAutoExpandLater);
    EXPECT_TRUE(held->isDraggingSomething());
    EXPECT_EQ(held->maybeSelectedAssetInScene->first, Handle(&sofa));
    // Dropping everything ends the drag by setting the drop time, here the 7 of the clock above.
    EXPECT_EQ(reducer.HandleStateChange(*Event::HasDroppedAllItems::instance(), held)->lastItemWasDroppedAtTime,
              Some(7.f));

    // The user had folded the panel with the button. The pick-up keeps that fold and does not
    // replace it with the kind that opens later.
    const SelectionStatePtr folded = state.value()->WithExpanded(ExpandState::CollapsedManual);
    EXPECT_EQ(reducer.HandleStateChange(pickUp, folded)->expanded, ExpandState::CollapsedManual);
}

// An item is marked through its entry, and whoever watches the same id sees the change.
TEST_F(RoomEditorTest, SeenItemsAreStoredOnceAndWatched) {
    const auto storage = std::make_shared<const SeenItemsStorage>();
    const SeenItemsStorageEntry entry("editor/sofa", storage);
    // Taken before the item is marked, so the later check shows that the value is live and not a
    // copy of that moment.
    const RxVal<bool> seen = entry.IsSeenRx();
    EXPECT_FALSE(seen.value());
    entry.SetAsSeen();
    EXPECT_TRUE(seen.value());
    EXPECT_TRUE(storage->GetSeenItemRx("editor/sofa").value());
    // Marking one id leaves the others unseen.
    EXPECT_FALSE(storage->GetSeenItemRx("editor/chair").value());
    // The entry that does nothing reports its item as seen from the start, so nothing is shown as
    // new through it.
    EXPECT_TRUE(SeenItemsStorageEntryNoOp::instance()->IsSeenRx().value());
    // A newly made storage knows the sofa as well, so what was seen is kept outside the storage
    // object.
    EXPECT_TRUE(SeenItemsStorage().GetSeenItemRx("editor/sofa").value());
}

} // namespace
} // namespace dv::game
