/*
 * Times the room editor's catalogue list while it scrolls over every thing of the content that
 * loads. A real game is started and taken to Home for its shared services, and then the list is
 * built by hand on a small screen described in JSON, without the rest of the editor. The first
 * category's page is given one group with all the entries, is selected, and is scrolled down and
 * up a frame at a time. The 99th percentile of the frame times goes into the figures, and the
 * details go to the error stream.
 */
#include "catalogue_bench.h"

#include "game_session.h"

#include "app/launch.h"
#include "drive/game_things.h"
#include "drive/player.h"
#include "drive/script.h"
#include "drive/temporary_folder.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/items_layout.h"
#include "game/room_editor/scene_data.h"
#include "kit/lists/dynamic_layout.h"
#include "services/bundles/bundle_cache.h"
#include "services/screenshots/screenshot_maker.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace dv::bench {
namespace {

namespace fs = std::filesystem;
using game::GameControllerInit;

/// Folders of what the catalogue offers: the furnishings and things of Home and the Clinic.
constexpr const char* CATALOGUE_FOLDERS[] = {"bathroom", "bedroom",     "cafe",     "clinic", "health",
                                             "kitchen",  "living_room", "playroom", "things"};
/// Frames of the scroll down, and as many up.
constexpr int SCROLL_FRAMES = 600;
/// Frames for the list to appear before the scroll starts.
constexpr int APPEAR_FRAMES = 60;

/// The list as the editor's screen lays it out: three items a row in a panel at the right of the screen.
constexpr auto SCREEN = R"({"Canvas": {"distance": 100, "sortingOrder": 20}, "UiRect": {"size": [1280, 720]},
    "children": {"Panel": {"UiRect": {"anchor": "Right", "size": [480, 720]},
        "RoomEditorUI": {"_itemsLayout": "List", "_itemsScrollRect": "List", "_itemTemplate": "List/Content/Item",
                         "_groupUiTemplate": "List/Content/Header", "_appearAnimDuration": 0.3,
                         "_minFurnitureSizeInUI": [60, 60], "_buttonTemplateCategory": "Categories/Button",
                         "_categoryVisualParent": "Categories"},
        "children": {"Categories": {"UiRect": {"anchor": "TopEdge", "size": [0, 80]}, "children": {"Button": {
                "active": false, "UiRect": {"size": 80}, "UIButton": {},
                "UIButtonWithTextAndImage": {"button": ".", "text": "Label", "image": "Icon"},
                "children": {"Label": {"UiRect": {}, "Label": {}}, "Icon": {"UiRect": {}, "UiImage": {}}}}}},
            "List": {"UiRect": {"size": [480, 720]}, "TouchArea": {},
            "ScrollView": {"content": "Content", "horizontal": false, "movement": "Clamped", "inertia": false},
            "DynamicLayout": {"scrollView": ".", "spacingX": 10, "spacingY": 10, "placementLogic": "Simple"},
            "children": {"Content": {"UiRect": {"anchor": "TopLeft", "size": [480, 720]}, "children": {
                "Item": {"UiRect": {"size": [140, 140]}, "UIButton": {}, "RoomEditorItemUI": {"_button": ".",
                    "_rawImages": ["Picture"]}, "children": {"Picture": {"UiRect": {"size": [130, 130]}, "RawImage": {}}}},
                "Header": {"UiRect": {"size": [460, 10]},
                           "RoomEditorLayoutGroupUI": {"_rt": ".", "_spaceBefore": 12, "_spaceAfter": 8}}}}}}}}}})";

} // namespace

void measureCatalogueScrolling(Figures& figures) {
    const drive::TemporaryFolder data;
    // The pictures that a frame renders are as many as fit in the budget of a device's time.
    Game game(data.path(), std::make_shared<MachineRealTime>());
    // Has to come first: the common arguments read below exist only once a location has been
    // initialized, and `value()` is called on them without waiting.
    game.openHome();
    drive::Player& player = game.player;
    const game::PostLoadInitCommonArgs& commonArgs =
        **(*GameControllerInit::initializedFtr().value())->commonArgsFtr().value();

    // The shipped catalogue with its category panels; its first category's page is made to list everything.
    game::RoomEditorSettings& settings = *engine::assets().load<game::RoomEditorSettings>("room_editor/settings");
    // Declared before the editor data, which is built from it: locals are destroyed in reverse
    // order, so the settings outlive their user.
    const Owned<game::RoomEditorSettingsInit> settingsInit =
        makeOwned<game::RoomEditorSettingsInit>(settings, settings.assetsToUse());
    engine::SceneObject& camera = engine::SceneObject::create("Catalogue camera");
    // The future is already completed with the arguments of the open location, so nothing has to
    // be awaited. The camera and the sprite are left as empty handles.
    const Owned<game::RoomEditorSceneData> editorData = makeOwned<game::RoomEditorSceneData>(
        Future<game::CommonArgs>(game::CommonArgs(&commonArgs)), camera.transform(), *settingsInit,
        commonArgs.bundleCache(), Handle<engine::Camera>(), Handle<engine::Sprite>());
    // Registered as a content file, so that the screen is loaded and instantiated by the same path
    // as a shipped template. The address in the load leaves out the `.template.json` ending.
    engine::assets().addFile("bench/catalogue_screen.template.json", SCREEN);
    engine::SceneObject& screen =
        engine::instantiate(*engine::assets().load<engine::SceneObject>("bench/catalogue_screen"));

    DisposableTracker tracker;
    const game::SelectedPalettesDict palettes;
    const auto memo = game::CreteAssetLoadingMemo(commonArgs.bundleCache());
    const auto maker = std::make_shared<services::ScreenshotMakerWithPooledRenderTextures>(
        Vector2Int(game::RoomEditorUIInit::SCREENSHOT_TEXTURE_SIZE, game::RoomEditorUIInit::SCREENSHOT_TEXTURE_SIZE),
        tracker);
    game::RoomEditorUI& backing = screen.find("Panel")->requireComponent<game::RoomEditorUI>();
    game::RoomEditorItemsLayout list(backing, tracker, commonArgs, *editorData, memo, maker,
                                     RxValStatic(Option<Handle<game::RoomEditorPack>>()), palettes,
                                     std::make_shared<const game::SeenItemsStorage>());

    // The order of the checks matters: `front()` may be called only on a list that is not empty,
    // and the handle is followed only when it is set.
    if (list.categories.empty() || !list.categories.front() ||
        list.categories.front()->categoryData()->subCategories().empty()) {
        throw std::runtime_error("The shipped catalogue has no category with a page.");
    }
    const Handle<game::RoomEditorCategoryUIInit> panel = list.categories.front();
    const Handle<game::RoomEditorSubCategoryData> subCategory(panel->categoryData()->subCategories().front().get());
    std::vector<kit::IDynamicLayoutEntry::Ref> entries;
    for (const std::string& address : draggableTemplates(game.application.contentFolder(), CATALOGUE_FOLDERS)) {
        // An address for which the memo gives no asset is skipped, so the count reported later is
        // of the entries made, not of the templates found.
        if (const auto item = (*memo)[game::InteractableObjectHolderBundleAssetRef(address)]) {
            entries.push_back(list.factories().furnitureToEntry(
                std::make_shared<const game::SpawnableItemEntry>((*item)->holderTemplate, (*item)->templateAddress,
                                                                 (*item)->templatePaintableUsingSpinePaletteOpt,
                                                                 subCategory, false),
                3));
        }
    }
    if (entries.empty()) {
        throw std::runtime_error("The content has nothing for the catalogue.");
    }
    // Taken now, because the entries are moved into the group below and the vector can no longer
    // tell their number.
    const std::size_t count = entries.size();
    // Replaces the page's own entries with a constant value: a single group that holds everything.
    // It is set before the page is selected, so that the selection already finds the full list.
    panel->entriesRx = RxValStatic(game::ResolvedEntriesGroups(
        std::make_shared<const std::vector<std::shared_ptr<const game::SubCategoryEntriesGroupResolved>>>(
            std::vector{std::make_shared<const game::SubCategoryEntriesGroupResolved>(std::move(entries), None)})));
    list.selectedCategoryRx.setValue(Some(game::SelectedCategory(panel, subCategory)));
    // These frames are not timed, so the first layout of the list stays out of the figures.
    player.wait(APPEAR_FRAMES);

    std::vector<double> frames;
    std::vector<std::size_t> pictures;
    engine::ScrollView& scroll = *list.layout().scrollView();
    for (int frame = 0; frame < 2 * SCROLL_FRAMES; ++frame) {
        // Goes evenly from 0 up to 1 and back: frame 0 gives 0, frame 300 gives 0.5, frame 600
        // gives 1, frame 900 gives 0.5 again and the last, 1199, gives 1/600. The scroll position
        // is one minus this, so it starts at 1, the top, and reaches 0, the bottom, at frame 600.
        const float along = static_cast<float>(frame < SCROLL_FRAMES ? frame : 2 * SCROLL_FRAMES - frame) /
                            static_cast<float>(SCROLL_FRAMES);
        // The queue counts all pictures since it was made, so a frame's own share is the
        // difference between two readings.
        const std::size_t before = list.previewQueue().rendered();
        // The measured span covers both the move of the list and the one frame that follows from
        // it.
        const double start = threadMilliseconds();
        scroll.setNormalizedPosition(engine::AXIS_Y, 1 - along);
        player.wait(1);
        frames.push_back(threadMilliseconds() - start);
        pictures.push_back(list.previewQueue().rendered() - before);
    }
    // The total of pictures includes those rendered while the list appeared, so it can be larger
    // than the sum over the scroll frames.
    std::cerr << format("The catalogue listed {} things and rendered {} pictures; a scroll frame took {:.2f} ms at the "
                        "median and {:.2f} ms at most.\n",
                        count, list.previewQueue().rendered(), medianOf(frames), std::ranges::max(frames));
    for (const auto& [name, took] : list.previewQueue().slowerThan(16)) {
        std::cerr << format("The picture of {} took {:.1f} ms.\n", name.empty() ? "?" : name, took);
    }
    // Both vectors get one value in each pass of the scroll loop, so one index serves both. An
    // index below 600 lies on the way down, the others on the way up.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] > 16) {
            std::cerr << format("Scroll frame {} took {:.1f} ms, with {} pictures.\n", i, frames[i], pictures[i]);
        }
    }
    // Of the 1200 frames about 12 are slower than this, so a single slow frame does not decide the
    // figure.
    figures.set("catalogue_frame_p99_ms", percentileOf(frames, 0.99));
    // Disposed while the list, the editor data and the game still exist; the end of the function
    // then destroys these in reverse order.
    tracker.Dispose();
}

} // namespace dv::bench
