/*
 * Checks the catalogue of the room editor from its arithmetic up to the list on a screen. The
 * first tests call the sizing, appearing, header and preview queue code directly. `CatalogueTest`
 * then writes a small catalogue with packs and paints and reads its pages as text, while
 * `CatalogueListTest` feeds groups of entries to a real list, steps frames until buttons and
 * pictures exist, and calls the spawn functions that the buttons hand to the dragging hook. A few
 * tests walk the shipped catalogues instead, so they depend on that content and not on the
 * fixture's.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/loop/application.h"
#include "engine/loop/clocks.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/layers.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/entry_setups.h"
#include "game/room_editor/group_header.h"
#include "game/room_editor/items_layout.h"
#include "game/room_editor/page_entries.h"
#include "game/room_editor/paint_assets.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/state_reducer.h"
#include "game/saving/spawning.h"
#include "game/snapping/initial_look.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/effects/renderers.h"
#include "kit/lists/dynamic_layout.h"
#include "services/bundles/bundle_cache.h"
#include "services/screenshots/screenshot_maker.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"

#include <thread>

namespace dv::game {
namespace {

using namespace dv::test;
using AppearState = RoomEditorItemUI::AppearState;

// The size starts from the item's share of the widest item, `maxX`, in one cell, and keeps the
// item's proportions whenever a limit changes one side. Without a size of its own an entry is a
// square of the cell times the scale: 189.9 * 0.5 = 94.95.
TEST(CatalogueEntrySize, SquaresProportionsAndLimits) {
    // A list 400 wide inside its paddings, two a row with 20 between: cells of 189.9.
    const CatalogueEntrySizeInput base{.itemsPerRow = 2, .maxX = 2, .availableWidth = 400, .spacingX = 20};
    struct Case {
        std::string what;
        CatalogueEntrySizeInput input;
        Vector2 size;
    };
    // Each case changes a copy, so no case sees the limits set by another.
    const auto with = [&base](auto change) {
        CatalogueEntrySizeInput input = base;
        change(input);
        return input;
    };
    const std::vector<Case> cases = {
        {"a square of one cell, scaled", with([](auto& in) { in.scale = 0.5f; }), {94.95f, 94.95f}},
        {"half the widest item, twice as high", with([](auto& in) { in.itemY = 2; }), {94.95f, 189.9f}},
        {"as wide as the widest",
         with([](auto& in) {
             // 2 of a widest 2 takes the whole cell, 189.9, and the height is half of that.
             in.itemX = 2;
             in.itemY = 1;
         }),
         {189.9f, 94.95f}},
        {"never wider than the list",
         with([](auto& in) {
             // 20 of 2 would be ten cells, 1899 wide. The width is cut to the list's 400 and the
             // height follows the proportion: 400 / 20 = 20.
             in.itemX = 20;
             in.itemY = 1;
         }),
         {400, 20}},
        {"no narrower than the minimum",
         with([](auto& in) {
             // 0.1 of 2 is about 9.5 wide. The minimum width raises that to 30, and the square
             // shape raises the height to 30 as well, above its own minimum of 10.
             in.itemX = 0.1f;
             in.itemY = 0.1f;
             in.minSize = {30, 10};
         }),
         {30, 30}},
        {"the minimum height widens it again",
         with([](auto& in) {
             // The cell gives 189.9 by 18.99. Raising the height to 40 makes the width 40 * 10 =
             // 400, which is just what the list allows.
             in.itemX = 2;
             in.itemY = 0.2f;
             in.minSize = {0, 40};
         }),
         {400, 40}},
        {"a width of 0 gives a square of the larger minimum",
         with([](auto& in) {
             // There is no proportion to work with when the width is 0, and dividing by it has to
             // be avoided, so the larger of 12 and 25 serves for both sides.
             in.itemX = 0;
             in.itemY = 3;
             in.minSize = {12, 25};
         }),
         {25, 25}},
    };
    for (const Case& each : cases) {
        const Vector2 size = CatalogueEntrySize(each.input);
        EXPECT_NEAR(size.x, each.size.x, 0.01f) << each.what;
        EXPECT_NEAR(size.y, each.size.y, 0.01f) << each.what;
    }
}

// `jump` sets a look at once and `play` animates towards it. Each call gives the shared cell, the
// pair the member last acted on, the member's own start time and the present time; `looks` records
// which callback was used and in what order.
TEST(CatalogueAppear, EachMemberActsOnANewValueOnceItsOwnTimeHasCome) {
    std::vector<std::string> looks;
    const auto jump = [&](bool shown) { looks.push_back(shown ? "shown" : "hidden"); };
    const auto play = [&](bool shown) { looks.push_back(shown ? "play in" : "play out"); };
    // The pair starts with -1 while a newly made cell carries -2, so the first call sees a value
    // it has not handled and acts on it, even though both say Visible.
    RoomEditorItemUI::AppearStatePair previous{AppearState::Visible, -1};

    // Without a shared cell a member makes its own, which shows it at once.
    RoomEditorItemUI::AppearStateRef own;
    StepAppearState(own, previous, 0, 5, jump, play);
    ASSERT_TRUE(own);
    EXPECT_EQ(*own, RoomEditorItemUI::AppearStatePair(AppearState::Visible, -2));

    auto cell = std::make_shared<RoomEditorItemUI::AppearStatePair>(AppearState::Appearing, 7);
    looks.clear();
    // Before its time, 7, the member is put in the hidden look on each call, at 5 and at 6.9. At 7
    // it plays in, and the call at 8 does nothing, since the pair has been handled.
    StepAppearState(cell, previous, 7, 5, jump, play);
    StepAppearState(cell, previous, 7, 6.9f, jump, play);
    StepAppearState(cell, previous, 7, 7, jump, play);
    StepAppearState(cell, previous, 7, 8, jump, play);
    *cell = {AppearState::Appearing, 8};
    // The state is Appearing as before but the number went from 7 to 8. That alone makes the value
    // new, so the member plays in a second time.
    StepAppearState(cell, previous, 7, 9, jump, play);
    *cell = {AppearState::Disappearing, 9};
    // Fading out mirrors fading in: at 9 the member's time of 10 has not come and it is held in
    // the shown look, then at 10 it plays out.
    StepAppearState(cell, previous, 10, 9, jump, play);
    StepAppearState(cell, previous, 10, 10, jump, play);
    *cell = {AppearState::Hidden, 10};
    // Hidden needs no animation and jumps straight there.
    StepAppearState(cell, previous, 0, 11, jump, play);
    EXPECT_EQ(looks,
              (std::vector<std::string>{"hidden", "hidden", "play in", "play in", "shown", "play out", "hidden"}));
}

// An entry without width is not laid out and must not pull the header towards it: the first
// record, at 5, 5, is passed over. The others span 10 to 80 across and 10 to 50 down, hence 70 by
// 40. No entries give an empty size.
TEST(CatalogueHeader, CoversTheUnionOfItsEntriesAndStartsFromTheFirstWithAWidth) {
    const auto record = [](Rect rect) {
        auto made = std::make_shared<kit::DynamicLayoutEntry>();
        made->rect = rect;
        return std::shared_ptr<const kit::DynamicLayoutEntry>(made);
    };
    EXPECT_EQ(RoomEditorLayoutGroupUI::UnionOf({}).size(), Vector2(0, 0));
    const std::vector entries = {record({5, 5, 0, 3}), record({10, 20, 40, 30}), record({60, 10, 20, 20})};
    const Rect covered = RoomEditorLayoutGroupUI::UnionOf(entries);
    EXPECT_EQ(covered.x, 10);
    EXPECT_EQ(covered.y, 10);
    EXPECT_EQ(covered.width, 70);
    EXPECT_EQ(covered.height, 40);
}

using CataloguePreviews = AppTest;

// Five pictures are asked for and the second one's tracker ends before the first frame. It is
// skipped without using up a place, so the frame still renders three, 0, 2 and 3, and leaves one
// for the next.
TEST_F(CataloguePreviews, AFewRenderEachFrameAndThoseNoLongerShownAreDropped) {
    CataloguePreviewQueue queue;
    std::vector<int> rendered;
    DisposableTracker scrolledAway;
    DisposableTracker shown;
    for (int i = 0; i < 5; ++i) {
        queue.Request(i == 1 ? ITracker(scrolledAway) : ITracker(shown), [&rendered, i] { rendered.push_back(i); });
    }
    scrolledAway.Dispose();
    EXPECT_EQ(queue.RunFrame(), CataloguePreviewQueue::PER_FRAME);
    EXPECT_EQ(rendered, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(queue.RunFrame(), 1);
    EXPECT_EQ(queue.RunFrame(), 0);
    shown.Dispose();
}

TEST_F(CataloguePreviews, AFrameRendersByTheApplicationsClockNotByHowLongTheMachineTook) {
    // Each picture takes 5 ms of the machine's time, more than the budget, and the case's milliseconds of the
    // application's clock: how many a frame renders follows the application's clock alone, so that a headless run
    // renders the same pictures in the same frames on a fast machine as on a busy one.
    static constexpr auto MACHINE_TIME = std::chrono::milliseconds(5);
    // Another picture is started while the time already spent is small enough. At 1.5 ms a third
    // still starts after 3 ms; at 2.5 ms the frame stops after two, at 5 ms; at 4.5 ms it stops
    // after one. The limit therefore lies above 3 ms and no higher than 4.5.
    const std::vector<std::pair<double, int>> cases = {{0, 3}, {1.5, 3}, {2.5, 2}, {4.5, 1}};
    for (const auto& [milliseconds, expected] : cases) {
        // A fresh queue for each case, because a case that stops early leaves requests behind.
        CataloguePreviewQueue queue;
        DisposableTracker shown;
        for (int i = 0; i < CataloguePreviewQueue::PER_FRAME; ++i) {
            queue.Request(shown, [this, milliseconds] {
                std::this_thread::sleep_for(MACHINE_TIME);
                // `skip` takes seconds.
                timeSource().skip(milliseconds / 1000);
            });
        }
        EXPECT_EQ(queue.RunFrame(), expected) << milliseconds << " ms a picture";
        shown.Dispose();
    }
}

/// An entry that only names what it shows.
class NamedEntry final : public kit::IDynamicLayoutEntry {
public:
    explicit NamedEntry(std::string name) : _name(std::move(name)) {}
    // Nothing is instantiated, as the tests that use this entry read the groups without laying
    // them out.
    Handle<UiRect> InstantiateVisual(UiRect&, const ITracker&) const override { return {}; }
    Anchors anchors() const override { return {}; }
    Vector2 rectSize() const override { return {10, 10}; }
    const std::any& valueUntyped() const override { return _name; }
    // Equality and hash both go by the object's address, so two entries of the same name stay
    // different and the two functions agree with each other.
    bool equals(const IDynamicLayoutEntry& other) const override { return this == &other; }
    std::size_t hash() const override { return std::hash<const void*>()(this); }

private:
    // Held as `std::any` holding a `std::string`, the type that `groupsOf` asks for when it reads
    // the value back.
    std::any _name;
};

// Two palettes and one set of paints, "walls", whose default is "blue". "coralPaint" names a
// default colour of its own palette, while "wrongDefault" uses "colours" but names a colour of
// "other", which is the mismatch that must be refused.
constexpr auto PAINTS = R"({
    "wall": "PaintableUsingSpinePaletteUseTypeAsset",
    "colours": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "colors": {
        "sky": ["#8ecbea"], "coral": ["#f47c6a"], "mint": ["#9be0c0"]}}},
    "other": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "colors": {"ink": ["#203040"]}}},
    "walls": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "blue"}},
    "blue": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours"}},
    "coralPaint": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours",
        "maybeRoomEditorDefaultPaletteIndex": ["colours", "coral"]}},
    "wrongDefault": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours",
        "maybeRoomEditorDefaultPaletteIndex": ["other", "ink"]}}
})";

// All files are written in `SetUp` and the location is opened by each test, so a test can replace
// or add files first.
class CatalogueTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        for (const char* name : {"sofa", "chair", "lamp", "stool", "door"}) {
            addTemplate(std::string("editor/") + name, objectWith("test/toy", ""));
        }
        addFile("editor/paints.assets.json", PAINTS);
        // Face and Trim use the same set and the same use type, so the two surfaces must end up
        // sharing one choice of paint and colour.
        addTemplate("editor/panel", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject":
            {"properties": {"PaintableUsingSpinePalette": {"entries": ["Face", "Trim"]}}}},
            "children": {
                "Picture": {"SpriteRenderer": {"sprite": "/ui/badge"}},
                "Face": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}},
                "Trim": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}}}})");
        // It has the paintable property but no surfaces: the case in which there is nothing to
        // choose.
        addTemplate("editor/bare", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject":
            {"properties": {"PaintableUsingSpinePalette": {"entries": []}}}},
            "children": {"Picture": {"SpriteRenderer": {"sprite": "/ui/badge"}}}})");
        // Sub-category 0 has a page of things and a page of doors, 1 has a zones page with an
        // address that leads nowhere, "gone", beside a page without assets, and 2 lists paints
        // with one that is missing. The tests reach them by these indices through `sub`.
        addFile("editor/catalogue.asset.json", R"({"RoomEditorAssets": {"categories": [
            {"analyticsName": "Furniture", "subCategories": [
                {"analyticsName": "Living", "buttonLinkId": "living", "showDatas": [
                    {"Spawnables": {"assets": ["sofa", "chair", "lamp"]}},
                    {"Doors": {"assets": ["door", "chair"]}}]},
                {"analyticsName": "Zones", "showDatas": [{"AnalyticsZoneEditMode": {"assets": ["sofa", "gone"]}},
                                                          "WallEditMode"]},
                {"analyticsName": "Paints", "buttonLinkId": "paints", "showDatas": [{"ShowPaintsData": {
                    "paints": "paints/walls", "previewTemplate": "panel", "draggedTemplate": "panel",
                    "assetsV2": ["paints/blue", "paints/coralPaint", "paints/missing"]}}]}]}]}})");
        // The lamp is in two packs, the coral paint in one, and "Empty" has neither items nor a
        // name. A group can thus be repeated, limited to one pack, or be left out.
        addFile("editor/packs.assets.json", R"({
            "Red": {"RoomEditorPack": {"displayName": "Red things", "assets": ["lamp"],
                                       "paintAssets": ["paints/coralPaint"]}},
            "Blue": {"RoomEditorPack": {"displayName": "Blue things", "assets": ["chair", "lamp"]}},
            "Empty": {"RoomEditorPack": {"assets": []}}})");
        addFile("editor/settings.asset.json", R"({"RoomEditorSettings": {"assets": "catalogue",
            "assetsDemo": "catalogue", "packs": ["packs/Blue", "packs/Empty", "packs/Red"]}})");
    }

    Handle<RoomEditorPack> pack(const std::string& name) const {
        return Handle(assets().load<RoomEditorPack>("editor/packs/" + name));
    }
    const RoomEditorAssets& catalogue() const { return *assets().load<RoomEditorAssets>("editor/catalogue"); }
    const RoomEditorSubCategoryData& sub(int index) const {
        return *catalogue().categories()[0]->subCategories()[index];
    }
    // The order and the indices repeat the pack list of the settings file above and have to be
    // changed along with it.
    std::vector<RoomEditorPackWithIndex> packs() const {
        return {{pack("Blue"), 0}, {pack("Empty"), 1}, {pack("Red"), 2}};
    }

    /// Groups as "pack: entries", with "-" for what no pack holds.
    std::string groupsOf(const RoomEditorSubCategoryData& subCategory, Option<Handle<RoomEditorPack>> filter) {
        RoomEditorCategoryUIInit::Args args;
        args.allSpawnableItemsMemo = CreteAssetLoadingMemo(commonArgs().bundleCache());
        // An entry's text is its address without "editor/", which is 7 characters, then "*" when
        // it is hidden from players, then the number per row unless that is 2. "sofa*" thus means
        // hidden and two a row.
        args.factories.furnitureToEntry = [](std::shared_ptr<const SpawnableItemEntry> entry, int perRow) {
            return kit::IDynamicLayoutEntry::Ref(std::make_shared<NamedEntry>(
                entry->templateAddress.addressStr().substr(7) + (entry->hiddenForUser ? "*" : "") +
                (perRow == 2 ? "" : std::to_string(perRow))));
        };
        // Paints are marked with a word in front, so that a page of things and a page of paints
        // cannot be mistaken for each other in the text.
        args.factories.paintToEntry = [](std::shared_ptr<const RoomEditorPaintAssetTemplateEntry> entry, int) {
            return kit::IDynamicLayoutEntry::Ref(std::make_shared<NamedEntry>("paint " + entry->asset->name()));
        };
        args.bundleCache = Handle<IBundleCache>(&commonArgs().bundleCache());
        args.categoryData = Handle<RoomEditorCategoryData>(catalogue().categories()[0].get());
        // The pack filter goes in together with the whole ordered list: one decides which items
        // remain, the other in which groups they are shown.
        const RxVal<EntriesGroups> groups = GetLayoutItemsList(args, subCategory, filter, packs());
        std::string text;
        for (const SubCategoryEntriesGroup& group : *groups.value()) {
            text += (text.empty() ? "" : " | ") +
                    (group.maybePackData ? (*group.maybePackData)->displayName().GetOrElse(std::string())
                                         : std::string("-")) +
                    ":";
            // A group makes its entries when it is resolved, which is where the factories above
            // are called.
            const auto resolved = group.Resolve();
            for (const auto& entry : resolved->entries) {
                text += " " + *entry->valueAs<std::string>();
            }
        }
        return text;
    }
};

TEST_F(CatalogueTest, PagesListWhatNoPackHoldsFirstThenEachPackInTheSettingsOrder) {
    open();
    // The sofa is in no pack and comes first. The lamp is in two packs and is listed under both.
    // The doors page then starts over with its own group without a pack, so "Blue things" appears
    // twice.
    EXPECT_EQ(groupsOf(sub(0), None),
              "-: sofa | Blue things: chair lamp | Red things: lamp | -: door | Blue things: chair");
    // A chosen pack filters the items but not the doors; the pack without items makes no group.
    EXPECT_EQ(groupsOf(sub(0), Some(pack("Red"))),
              "Blue things: lamp | Red things: lamp | -: door | Blue things: chair");
    EXPECT_EQ(groupsOf(sub(0), Some(pack("Empty"))), "-: door | Blue things: chair");
    // The zones page is one group, two a row and hidden from players, whatever the memo cannot load.
    EXPECT_EQ(groupsOf(sub(1), None), "-: sofa*");
    // "gone" is left out of its page and reported both by the loading and by the list, so one bad
    // address does not cost the page its other entries.
    EXPECT_TRUE(log.take("There is no template at this address."));
    EXPECT_TRUE(log.take("Failed to load item `gone`!"));
}

TEST_F(CatalogueTest, APaintsPageGroupsItsPaintsByPackAndLeavesOutOneThatDoesNotLoad) {
    open();
    EXPECT_EQ(groupsOf(sub(2), None), "-: paint blue | Red things: paint coralPaint");
    // At least once and not exactly once, as the page may try the paint more than once. What else
    // the failure logged is taken away before the next check.
    EXPECT_GE(
        log.take("Failed to load paint asset `paints/missing` for sub-category `paints` in category `Furniture`!"), 1);
    log.takeErrors();
    // The blue paint is in no pack, so a filter by the red pack drops it together with its group.
    EXPECT_EQ(groupsOf(sub(2), Some(pack("Red"))), "Red things: paint coralPaint");
    log.takeErrors();
}

TEST_F(CatalogueTest, APaintWhosePreviewCannotBeMadeIsLeftOutWithWhatItLacks) {
    // Replaces the fixture's "bare" before the location opens: a template that loads but has no
    // object holder. "nowhere" does not exist at all, so the two paints fail for different
    // reasons.
    addTemplate("editor/bare", R"({"UiRect": {}})");
    addFile("editor/previews.asset.json", R"({"RoomEditorAssets": {"categories": [
        {"analyticsName": "Furniture", "subCategories": [
            {"analyticsName": "Lost", "buttonLinkId": "lost", "showDatas": [{"ShowPaintsData": {
                "paints": "paints/walls", "previewTemplate": "nowhere", "draggedTemplate": "panel",
                "assetsV2": ["paints/blue"]}}]},
            {"analyticsName": "Bare", "buttonLinkId": "bare", "showDatas": [{"ShowPaintsData": {
                "paints": "paints/walls", "previewTemplate": "bare", "draggedTemplate": "panel",
                "assetsV2": ["paints/blue"]}}]}]}]}})");
    open();
    const auto& previews = *assets().load<RoomEditorAssets>("editor/previews");
    // The group stays and is empty: the paint is dropped without taking the page with it.
    EXPECT_EQ(groupsOf(*previews.categories()[0]->subCategories()[0], None), "-:");
    EXPECT_EQ(log.take("nowhere` does not have `IDraggableForwarder`!"), 1);
    // Cleared here so that the count of 0 at the end speaks for the second page alone: a template
    // without a holder is reported for that and not for its forwarder as well.
    log.takeErrors();
    EXPECT_EQ(groupsOf(*previews.categories()[0]->subCategories()[1], None), "-:");
    EXPECT_EQ(log.take("bare` does not have `InteractableObjectHolder` component!"), 1);
    EXPECT_EQ(log.take("does not have `IDraggableForwarder`!"), 0);
}

TEST_F(CatalogueTest, TheShippedCataloguesOfferOnlyWhatCanBeSpawnedAndDraggedOnEveryKindOfPage) {
    open();
    // One memo serves both catalogues, and a lookup in it gives nothing for an address that cannot
    // be offered.
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    std::set<std::string> kinds;
    std::size_t offered = 0;
    for (const char* address : {"room_editor/catalogue", "room_editor/catalogue_demo"}) {
        const auto catalogue = assets().load<RoomEditorAssets>(address);
        ASSERT_TRUE(catalogue) << address;
        for (const InteractableObjectHolderBundleAssetRef& item : catalogue->allAssets()) {
            EXPECT_TRUE((*memo)[item]) << item.addressStr();
            // Counts entries and not different things: an address that stands in both catalogues
            // is counted twice.
            ++offered;
        }
        for (const auto& category : catalogue->categories()) {
            for (const auto& subCategory : category->subCategories()) {
                EXPECT_FALSE(subCategory->buttonLinkId().empty()) << subCategory->analyticsName();
                for (const auto& page : subCategory->showDatasNonEmpty()) {
                    // `typeid` gives the actual kind of page only for an object of a polymorphic
                    // type, not for the pointer that holds it.
                    const IRoomEditorShowData& kind = *page;
                    kinds.insert(shortTypeName(typeid(kind)));
                }
            }
        }
    }
    EXPECT_GT(offered, 80u);
    // The number of different kinds found in the two catalogues together. A new kind of page in
    // the shipped content, or the loss of the last page of a kind, changes it.
    EXPECT_EQ(kinds.size(), 13u);
    for (const char* name : {"cosy", "garden"}) {
        const auto shipped = assets().load<RoomEditorPack>(std::string("room_editor/packs/") + name);
        ASSERT_TRUE(shipped) << name;
        EXPECT_TRUE(shipped->displayName()) << name;
        EXPECT_NE(shipped->assets().begin(), shipped->assets().end()) << name;
    }
}

// The colours must come out in the order in which the palette lists them, since the page shows
// them in that order; sorted by id, coral would be first.
TEST_F(CatalogueTest, AMultiPaintPageOffersThePaletteColoursWithoutThoseHiddenFromPlayers) {
    open();
    const auto& palette = *assets().load<TovoAnimationColorsPalette>("editor/paints/colours");
    std::vector<std::string> ids;
    for (const auto& [index, colors] : MultiPaintPaletteEntries(palette, false)) {
        ids.push_back(index.paletteId());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"sky", "coral", "mint"}));
}

TEST_F(CatalogueTest, AnObjectsSurfacesShareAPalettesColourAndKeepTheOneStoredBefore) {
    open();
    const auto& holder = *assets().load<InteractableObjectHolder>("editor/panel");
    // The memo's item carries the template's paintable, which is read here without spawning
    // anything.
    const auto item =
        (*CreteAssetLoadingMemo(commonArgs().bundleCache()))[InteractableObjectHolderBundleAssetRef("editor/panel")];
    ASSERT_TRUE(item && (*item)->templatePaintableUsingSpinePaletteOpt);
    const PaintableUsingSpinePalette& paintable = **(*item)->templatePaintableUsingSpinePaletteOpt;
    (void)holder;
    const auto walls = Handle(assets().load<PaintableUsingSpinePaletteAssets>("editor/paints/walls"));
    const auto colours = Handle(assets().load<TovoAnimationColorsPalette>("editor/paints/colours"));
    // Called for a set that has no chosen paint yet; for "walls" it loads "blue".
    const auto loadDefault = [this](const PaintableUsingSpinePaletteAssets& set) {
        return commonArgs().bundleCache().Load(set.defaultAsset());
    };

    RoomEditorAssetPaintData::Assets chosen;
    // Returns the colours by palette and fills `chosen` with the paint for each set. Face and Trim
    // share a set and its palette, so two surfaces give one entry in each.
    const RoomEditorAssetPaintData::Palettes palettes = CompleteObjectChoices(paintable, {}, chosen, loadDefault);
    ASSERT_EQ(palettes.size(), 1u);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ((*chosen.find(walls))->name(), "blue");
    const TovoAnimationColorsPaletteIndex first = *palettes.find(colours);

    // A second showing finds the stored colour and chooses nothing new.
    RoomEditorAssetPaintData::Assets again = chosen;
    // Ten rounds, because a colour drawn anew out of three could match the stored one by chance;
    // ten matches in a row would happen once in 59,049 runs.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(*CompleteObjectChoices(paintable, palettes, again, loadDefault).find(colours), first);
    }
    // Joins the two maps into what each set is painted with: the paint from `chosen` and the
    // colour from the palettes.
    const auto state = ObjectStateFor(paintable, chosen,
                                      std::make_shared<const RoomEditorAssetPaintData>(palettes, chosen), loadDefault);
    ASSERT_EQ(state->states.size(), 1u);
    EXPECT_EQ(state->states.find(walls)->index, Some(first));

    // A paint's own default colour is used for its palette; one naming another palette is refused with a word.
    const auto& coral = *assets().load<PaintableUsingSpinePaletteAsset>("editor/paints/coralPaint");
    EXPECT_EQ(DefaultPaletteIndexFor(*colours, coral).paletteId(), "coral");
    const auto& wrong = *assets().load<PaintableUsingSpinePaletteAsset>("editor/paints/wrongDefault");
    // With its default refused, the paint falls back to some colour of its own palette. Which one
    // is left open, so all three are accepted.
    const std::string picked = DefaultPaletteIndexFor(*colours, wrong).paletteId();
    EXPECT_TRUE(log.take("Default palette index `ink` for `colours` on asset `wrongDefault` is invalid!"));
    EXPECT_TRUE(picked == "sky" || picked == "coral" || picked == "mint") << picked;
}

/// The catalogue list on a screen of its own, 480 wide, with labels for entries so that no picture is waited for.
class CatalogueListTest : public CatalogueTest {
protected:
    // The order matters: the location gives the common arguments, the settings are handed to the
    // scene data, and the list takes both of those and the finished screen.
    void SetUp() override {
        CatalogueTest::SetUp();
        open();
        auto& settings = *assets().load<RoomEditorSettings>("editor/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        // The common arguments are wrapped as a future, as the scene data expects; the camera and
        // the sprite are empty handles.
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(Handle(&commonArgs())),
                                               engine::SceneObject::create("Camera").transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        // The names in the JSON of `RoomEditorUI` are paths to the children declared beneath it,
        // so renaming a child means changing both. The duration of 0.3 is the one from which the
        // appearing test reckons its times.
        SceneObject& screen = makeObject(R"({"UiRect": {"size": [480, 400]},
            "RoomEditorUI": {"_itemsLayout": "List", "_itemsScrollRect": "List", "_itemTemplate": "List/Content/Item",
                             "_groupUiTemplate": "List/Content/Header", "_appearAnimDuration": 0.3,
                             "_buttonTemplateCategory": "Categories/Button", "_categoryVisualParent": "Categories"},
            "children": {"Categories": {"UiRect": {"size": [480, 80]}, "children": {"Button": {"active": false,
                    "UiRect": {"size": 80}, "UIButton": {},
                    "UIButtonWithTextAndImage": {"button": ".", "text": "Label", "image": "Icon"},
                    "children": {"Label": {"UiRect": {}, "Label": {}}, "Icon": {"UiRect": {}, "UiImage": {}}}}}},
                "List": {"UiRect": {"size": [480, 400]}, "TouchArea": {},
                "ScrollView": {"content": "Content", "horizontal": false, "movement": "Clamped", "inertia": false},
                "DynamicLayout": {"scrollView": ".", "spacingX": 10, "spacingY": 10, "placementLogic": "Simple"},
                "children": {"Content": {"UiRect": {"anchor": "TopLeft", "size": [480, 400]}, "children": {
                    "Item": {"UiRect": {"size": [100, 100]}, "UIButton": {},
                             "RoomEditorItemUI": {"_button": ".", "_imageTemplate": "Drag"},
                             "children": {"Drag": {"active": false, "UiRect": {}}}},
                    "Header": {"UiRect": {"size": [460, 10]},
                               "RoomEditorLayoutGroupUI": {"_rt": ".", "_spaceBefore": 12, "_spaceAfter": 8}}}}}}}})");
        _content = Handle(screen.find("List/Content"));
        _maker = std::make_shared<services::ScreenshotMakerWithPooledRenderTextures>(Vector2Int(64, 64), _tracker);
        // The pack filter is fixed to none. `_palettes` is given to the list and kept here too, so
        // a test can read what a showing stored and can choose another colour.
        _list = makeOwned<RoomEditorItemsLayout>(screen.requireComponent<RoomEditorUI>(), _tracker, commonArgs(),
                                                 *_data, CreteAssetLoadingMemo(commonArgs().bundleCache()), _maker,
                                                 RxValStatic(Option<Handle<RoomEditorPack>>()), _palettes,
                                                 std::make_shared<const SeenItemsStorage>());
        // Puts the test's own groups in place of those built from the catalogue. From here on a
        // new value of `_groups` is what changes the list.
        _list->categories[0]->entriesRx = _groups;
        // The catalogue's category has no panel of sub-category buttons: these tests feed the list its groups.
        for (const char* link : {"living", "", "paints"}) {
            EXPECT_EQ(log.take(fmt::format("No button found for sub-category with buttonLinkId `{}` in category "
                                           "`Furniture`",
                                           link)),
                      1);
        }
    }

    // The tracker ends first, which cuts the subscriptions made with it, then the list goes while
    // the screen and the scene data it was given still exist, and the location is torn down last.
    void TearDown() override {
        _tracker.Dispose();
        _list = {};
        LocationTest::TearDown();
    }

    /// A group of labels, of a pack or of none.
    std::shared_ptr<const SubCategoryEntriesGroupResolved> group(int labels, Option<std::string> packName) {
        // The right side of `TemplateOrLabel` is a plain text, so these buttons appear without
        // waiting for the preview queue. Four go in a row.
        std::vector<kit::IDynamicLayoutEntry::Ref> entries;
        for (int i = 0; i < labels; ++i) {
            entries.push_back(
                _list->factories().setupClickableEntry(std::make_shared<const ClickableTemplateEntry>(
                                                           TemplateOrLabel::Right("label " + std::to_string(i)), [] {},
                                                           RxValStatic(false), Handle<RoomEditorSubCategoryData>()),
                                                       4));
        }
        return std::make_shared<const SubCategoryEntriesGroupResolved>(
            std::move(entries), packName ? Some(pack(*packName)) : Option<Handle<RoomEditorPack>>());
    }
    static ResolvedEntriesGroups listOf(std::vector<std::shared_ptr<const SubCategoryEntriesGroupResolved>> groups) {
        return std::make_shared<const std::vector<std::shared_ptr<const SubCategoryEntriesGroupResolved>>>(
            std::move(groups));
    }
    // Selects by the index of the sub-category in the fixture's catalogue. The groups shown are
    // `_groups` whichever index is chosen; a different index only makes the list change over.
    void select(int subCategory) {
        _list->selectedCategoryRx.setValue(Some(SelectedCategory(
            _list->categories[0],
            Handle<RoomEditorSubCategoryData>(catalogue().categories()[0]->subCategories()[subCategory].get()))));
    }
    template <class C>
    std::vector<Handle<C>> shown() const {
        // Looks at the direct children of the list's content and passes over inactive ones, so
        // that a template or a button put away is not counted as shown.
        std::vector<Handle<C>> found;
        for (int i = 0; i < _content->childCount(); ++i) {
            const SceneObject& child = _content->child(i);
            if (child.isActiveSelf()) {
                if (C* component = child.component<C>()) {
                    found.push_back(Handle(component));
                }
            }
        }
        return found;
    }
    AppearState state() const { return _list->appearState().first; }

    // Members are destroyed in reverse order, so the list, declared after the settings, the data
    // and the palettes it works with, goes before them.
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
    DisposableTracker _tracker;
    SelectedPalettesDict _palettes;
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> _maker;
    Owned<RoomEditorItemsLayout> _list;
    Handle<SceneObject> _content;
    // Starts as an empty list, so the screen opens with nothing to show.
    RxRef<ResolvedEntriesGroups> _groups{listOf({})};
};

TEST_F(CatalogueListTest, ButtonsAndHeadersAppearOneAfterAnotherWithTheCountRunningOverAllGroups) {
    _groups.setValue(listOf({group(4, None), group(2, Some("Blue"))}));
    EXPECT_EQ(state(), AppearState::Hidden);
    select(0);
    // The buttons are already there after one step but still hidden: the list lays them out first
    // and starts to show them a few frames later.
    step(1);
    EXPECT_EQ(state(), AppearState::Hidden);
    EXPECT_EQ(shown<RoomEditorItemUI>().size(), 6u);
    step(3);
    ASSERT_EQ(state(), AppearState::Appearing);
    std::vector<float> times;
    for (const Handle<RoomEditorItemUI>& button : shown<RoomEditorItemUI>()) {
        times.push_back(button->stateChangeTime);
    }
    // The children's order is no promise of the order of appearing, so the times are sorted, and
    // taken relative to the first since the clock does not start at 0.
    std::ranges::sort(times);
    const std::vector<Handle<RoomEditorLayoutGroupUI>> headers = shown<RoomEditorLayoutGroupUI>();
    ASSERT_EQ(headers.size(), 1u);
    const float t0 = times.front();
    // The first group spreads its four buttons over 0.3 s, 0.075 apart. The second starts at 0.3
    // with its header, and its buttons follow at steps of 0.3 / 7: four buttons, one header and
    // two buttons counted so far. A count begun anew for the group would give 0.3 / 3.
    const std::vector<float> expected = {0, 0.075f, 0.15f, 0.225f, 0.3f + 0.3f / 7, 0.3f + 2 * 0.3f / 7};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - t0, expected[i], 1e-4f) << i;
    }
    EXPECT_NEAR(headers[0]->stateChangeTime - t0, 0.3f, 1e-4f);
    stepSeconds(1);
    EXPECT_EQ(state(), AppearState::Visible);
}

TEST_F(CatalogueListTest, ANewGroupListForTheShownSubCategoryRebuildsAtOnceShownAndWithOnlyItsOwnHeaders) {
    // Two groups of one pack, as a sub-category with two pages of that pack's items gives.
    _groups.setValue(listOf({group(1, Some("Blue")), group(2, Some("Blue"))}));
    select(0);
    stepSeconds(2);
    ASSERT_EQ(state(), AppearState::Visible);
    // The two groups belong to the same pack, and still each has a header of its own.
    EXPECT_EQ(shown<RoomEditorLayoutGroupUI>().size(), 2u);

    // Another sub-category starts to fade the list out, and a pack chosen meanwhile gives it new groups.
    select(1);
    step(1);
    ASSERT_EQ(state(), AppearState::Disappearing);
    // The fade is cut short: new groups for what is being shown go up at once, without hiding and
    // appearing again.
    _groups.setValue(listOf({group(1, Some("Blue")), group(1, Some("Blue")), group(1, Some("Red"))}));
    step(1);
    EXPECT_EQ(state(), AppearState::Visible);
    step(1);
    EXPECT_EQ(shown<RoomEditorLayoutGroupUI>().size(), 3u);
    // Three headers live, not five: the two of the earlier list are gone. The map of visible
    // groups holds two, since both blue groups fall under one pack.
    EXPECT_EQ(_list->headersAlive(), 3u);
    EXPECT_EQ(_list->visibleGroupUIs().size(), 2u);

    // A group of no pack has no header, so the headers of the earlier list must vanish and leave
    // just the two buttons.
    _groups.setValue(listOf({group(2, None)}));
    step(2);
    EXPECT_EQ(state(), AppearState::Visible);
    EXPECT_TRUE(shown<RoomEditorLayoutGroupUI>().empty());
    EXPECT_EQ(shown<RoomEditorItemUI>().size(), 2u);
}

TEST_F(CatalogueListTest, AnItemIsPicturedThenSpawnsAndWhatItsButtonLeavesInTheRoomCountsAsClicked) {
    Option<RoomEditorItemUI::DragSubjects> subjects;
    std::vector<RoomEditorItemUI::SpawnInitFunc> spawns;
    // Takes the place of the real dragging code and keeps what a button would hand to it: the
    // spawn function and the subjects it listens to. The hook is shared by all buttons, so it is
    // called once for each entry set up.
    RoomEditorItemUI::behaviours().wireDragging = [&](RoomEditorItemUI&, const RoomEditorItemUI::CommonArgs&,
                                                      const RoomEditorItemUI::DragArgs& drag,
                                                      const RoomEditorItemUI::DragSubjects& raised) {
        EXPECT_TRUE(drag.spawnOnClick);
        EXPECT_FALSE(drag.showPreviewAsScreenshotOfButtonWhenDragged);
        subjects = raised;
        spawns.push_back(drag.spawnInitFunc);
    };
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    std::vector<kit::IDynamicLayoutEntry::Ref> entries;
    for (const char* name : {"sofa", "chair"}) {
        const auto item = *(*memo)[InteractableObjectHolderBundleAssetRef(std::string("editor/") + name)];
        entries.push_back(_list->factories().furnitureToEntry(
            std::make_shared<const SpawnableItemEntry>(item->holderTemplate, item->templateAddress, None,
                                                       Handle<RoomEditorSubCategoryData>(), false),
            2));
    }
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(entries, None)}));
    std::vector<Handle<InteractableObjectBaseInit>> clicked;
    _list->onSimulateClickOnItem.Subscribe(
        _tracker, [&](const Handle<InteractableObjectBaseInit>& init) { clicked.push_back(init); });
    select(0);
    stepSeconds(1);
    // The hook refers to local variables of this test and must not stay behind for the next one.
    RoomEditorItemUI::behaviours().wireDragging = {};
    ASSERT_EQ(spawns.size(), 2u);
    ASSERT_TRUE(subjects);

    // Only an item of no pack is marked seen by being shown.
    const SeenItemsStorage seen;
    EXPECT_TRUE(seen.GetSeenItemRx("editor/sofa").value());
    EXPECT_FALSE(seen.GetSeenItemRx("editor/chair").value());

    // `None` means that no finger holds the thing. The result is either an error text on the left
    // or the spawned object on the right.
    const auto spawned = spawns[0](Vector3(1, 0, 0), None);
    ASSERT_TRUE(spawned.isRight()) << *spawned.ifLeft();
    const Handle<InteractableObjectBaseInit> sofa(&(*spawned.ifRight())->GetInit());
    // Reports the thing as spawned, the way the dragging code would, and the list must pass it on
    // as a click on that same object.
    subjects->onSpawned.Push(sofa);
    EXPECT_EQ(clicked, std::vector{sofa});
}

TEST_F(CatalogueListTest, AnEditorOnlyEntryIsPicturedUnderItsNameAsHiddenAndSpawnsOnAClick) {
    std::vector<std::shared_ptr<const RoomEditorItemUI::RegularItem>> shownData;
    std::vector<RoomEditorItemUI::SpawnInitFunc> spawns;
    Option<RoomEditorItemUI::DragSubjects> subjects;
    RoomEditorItemUI::behaviours().wireDragging = [&](RoomEditorItemUI&, const RoomEditorItemUI::CommonArgs& common,
                                                      const RoomEditorItemUI::DragArgs& drag,
                                                      const RoomEditorItemUI::DragSubjects& raised) {
        EXPECT_TRUE(drag.spawnOnClick);
        EXPECT_FALSE(drag.showPreviewAsScreenshotOfButtonWhenDragged);
        // The cast gives null for any other kind of icon, which the loop below checks before it
        // reads the picture.
        shownData.push_back(std::dynamic_pointer_cast<const RoomEditorItemUI::RegularItem>(common.icon));
        spawns.push_back(drag.spawnInitFunc);
        subjects = raised;
    };
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    std::vector<std::shared_ptr<const EditorAssetTemplateEntry>> editorEntries;
    std::vector<kit::IDynamicLayoutEntry::Ref> entries;
    // A template that draws itself before it is set up, twice: an editor entry pictures its copy as it comes.
    for (const char* name : {"bare", "bare"}) {
        const auto item = *(*memo)[InteractableObjectHolderBundleAssetRef(std::string("editor/") + name)];
        editorEntries.push_back(std::make_shared<const EditorAssetTemplateEntry>(
            item->holderTemplate, item->templateAddress, None, Handle<RoomEditorSubCategoryData>()));
        entries.push_back(_list->factories().setupEditorItemEntry(editorEntries.back(), 2));
    }
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(entries, None)}));
    std::vector<Handle<InteractableObjectBaseInit>> clicked;
    _list->onSimulateClickOnItem.Subscribe(
        _tracker, [&](const Handle<InteractableObjectBaseInit>& init) { clicked.push_back(init); });
    select(0);
    stepSeconds(1);
    RoomEditorItemUI::behaviours().wireDragging = {};
    ASSERT_EQ(shownData.size(), 2u);
    for (std::size_t i = 0; i < shownData.size(); ++i) {
        ASSERT_TRUE(shownData[i]) << i;
        EXPECT_TRUE(shownData[i]->texture) << i;
        // The text comes from the name of the template's scene object, not from its address.
        EXPECT_EQ(shownData[i]->textOnHover, Some(editorEntries[i]->holderTemplate->sceneObject().name())) << i;
        EXPECT_TRUE(shownData[i]->hiddenForUser) << i;
        EXPECT_FALSE(shownData[i]->isSelectedRx.value()) << i;
    }
    // A button is selected by any entry equal to its own, and by nothing once the choice is cleared.
    _list->selectedColorableThingRx.setValue(Some(SelectableItemDataPtr(editorEntries[0])));
    EXPECT_TRUE(shownData[0]->isSelectedRx.value());
    EXPECT_TRUE(shownData[1]->isSelectedRx.value());
    _list->selectedColorableThingRx.setValue(None);
    EXPECT_FALSE(shownData[0]->isSelectedRx.value());

    const auto spawned = spawns[0](Vector3(1, 0, 0), None);
    ASSERT_TRUE(spawned.isRight()) << *spawned.ifLeft();
    const Handle<InteractableObjectBaseInit> panel(&(*spawned.ifRight())->GetInit());
    subjects->onSpawned.Push(panel);
    EXPECT_EQ(clicked, std::vector{panel});
}

TEST_F(CatalogueListTest, WhatIsPulledOutGoesToTheFingerThatPullsItAndLandsWhereThatFingerLetsGo) {
    std::vector<RoomEditorItemUI::SpawnInitFunc> spawns;
    RoomEditorItemUI::behaviours().wireDragging =
        [&](RoomEditorItemUI&, const RoomEditorItemUI::CommonArgs&, const RoomEditorItemUI::DragArgs& drag,
            const RoomEditorItemUI::DragSubjects&) { spawns.push_back(drag.spawnInitFunc); };
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    const auto item = *(*memo)[InteractableObjectHolderBundleAssetRef(std::string("editor/chair"))];
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(
        std::vector<kit::IDynamicLayoutEntry::Ref>{_list->factories().furnitureToEntry(
            std::make_shared<const SpawnableItemEntry>(item->holderTemplate, item->templateAddress, None,
                                                       Handle<RoomEditorSubCategoryData>(), false),
            2)},
        None)}));
    select(0);
    stepSeconds(1);
    RoomEditorItemUI::behaviours().wireDragging = {};
    ASSERT_EQ(spawns.size(), 1u);

    // The finger that pulls need not be the first: the first may have lifted from the room just before.
    for (const int finger : {0, 1, 3}) {
        // Names the finger in a failure, since the checks are the same for all three.
        SCOPED_TRACE(finger);
        player.down(finger, screen(Vector2(1, 2)));
        step(2);
        // The thing is created under the finger already pressed there and is dragged from its
        // first moment, so the finger's next moves must carry it without a new press.
        const auto spawned = spawns[0](Vector3(1, 2, 0), Some(finger));
        ASSERT_TRUE(spawned.isRight()) << *spawned.ifLeft();
        const Handle<IDraggable> chair = *spawned.ifRight();
        InteractableObjectBaseInit& init = chair->GetInit();
        EXPECT_TRUE(chair->IsDragged());
        // Eight moves, the last to x = -2.5. The thing may lag behind the finger, so the check
        // asks only for less than -1.5.
        for (float x = 1; x > -3; x -= 0.5f) {
            player.move(finger, screen(Vector2(x, 2)));
        }
        step(10);
        EXPECT_LT(init.position2D().x, -1.5f);
        player.up(finger);
        settle();
        // It lies on the ground below, not in the air where it came out of the list.
        EXPECT_FALSE(chair->IsDragged());
        EXPECT_TRUE(init.IsSnappedToSurface());
        EXPECT_LT(init.position2D().y, 1.5f);
        // Removed so that the next finger starts in the same room, with no chair on the ground
        // that it might catch or land on.
        Spawning::Destroy(init, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
    }
}

TEST_F(CatalogueListTest, AnotherColourForAShownEntryMakesANewPictureAndSpawnsInThatColour) {
    std::vector<RoomEditorItemUI::SpawnInitFunc> spawns;
    RoomEditorItemUI::behaviours().wireDragging =
        [&](RoomEditorItemUI&, const RoomEditorItemUI::CommonArgs&, const RoomEditorItemUI::DragArgs& drag,
            const RoomEditorItemUI::DragSubjects&) { spawns.push_back(drag.spawnInitFunc); };
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    const auto panelItem = *(*memo)[InteractableObjectHolderBundleAssetRef("editor/panel")];
    // Unlike the sofa and the chair, this entry is given the template's paintable, and that is
    // what makes it store a colour.
    const auto entry = std::make_shared<const SpawnableItemEntry>(panelItem->holderTemplate, panelItem->templateAddress,
                                                                  panelItem->templatePaintableUsingSpinePaletteOpt,
                                                                  Handle<RoomEditorSubCategoryData>(), false);
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(
        std::vector{_list->factories().furnitureToEntry(entry, 2)}, None)}));
    select(0);
    stepSeconds(1);
    ASSERT_EQ(spawns.size(), 1u);

    // The showing stored a colour for the template, which the next opening of the entry finds.
    const SelectedPalettesKey key = entry->selectedPalettesKey();
    const Option<AssetPaintDataPtr> stored = _palettes.Get(key).value();
    ASSERT_TRUE(stored && *stored);
    const auto colours = Handle(assets().load<TovoAnimationColorsPalette>("editor/paints/colours"));
    const std::string first = (*stored)->palettes.find(colours)->paletteId();
    // The first colour may be any of the three, so the other one is picked to differ from it:
    // "sky" after "mint", and "mint" after the other two.
    const std::string other = first == "mint" ? "sky" : "mint";

    // Picking up what the entry spawns copies its colours into the same key: they are the ones stored, so the entry
    // is not set up again, which would end the drag that is pulling the thing out of the list.
    std::size_t pictures = _list->previewQueue().rendered();
    {
        const auto spawned = spawns[0](Vector3(-2, 0, 0), None);
        ASSERT_TRUE(spawned.isRight()) << *spawned.ifLeft();
        InteractableObjectBaseInit& panel = (*spawned.ifRight())->GetInit();
        // Built directly around the same list and palettes, so that picking up the panel runs the
        // real copying of its colours.
        const RoomEditorStateReducer reducer({.settings = _settings.handle(),
                                              .bundleCache = Handle(&commonArgs().bundleCache()),
                                              .allSpawnableItemsMemo = memo,
                                              .itemsLayout = _list.get(),
                                              .selectedPalettesRx = _palettes,
                                              .now = [] { return 0.f; }});
        int notified = 0;
        const DisposableTracker watching;
        // Subscribed without the present value, so any notification counted comes from the picking
        // up.
        _palettes.Get(key).SubscribeWithoutEmit(watching, [&](const auto&) { ++notified; });
        reducer.HandleStateChange(IStateEvent::HasPickedUpItem{Handle(&panel)}, reducer.InitialState());
        stepSeconds(0.5f);
        // Equal colours must not be published again: no notice, no new picture, and no second call
        // of the dragging hook.
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(_list->previewQueue().rendered(), pictures);
        EXPECT_EQ(spawns.size(), 1u);
        watching.Dispose();
        Spawning::Destroy(panel, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
    }

    // Counted anew, so the check below covers the change of colour alone.
    pictures = _list->previewQueue().rendered();
    RoomEditorAssetPaintData::Palettes chosen = (*stored)->palettes;
    chosen.set(colours, TovoAnimationColorsPaletteIndex(other));
    // The stored data is constant and may be shared, so a changed copy is set under the key and
    // not a changed original.
    _palettes.Set(key, std::make_shared<const RoomEditorAssetPaintData>(chosen, (*stored)->assets));
    stepSeconds(0.5f);
    RoomEditorItemUI::behaviours().wireDragging = {};
    EXPECT_EQ(_list->previewQueue().rendered(), pictures + 1);
    // The button was set up again and gave a second spawn function, which is the one that must
    // carry the new colour.
    ASSERT_EQ(spawns.size(), 2u);

    const auto spawned = spawns[1](Vector3(2, 0, 0), None);
    ASSERT_TRUE(spawned.isRight()) << *spawned.ifLeft();
    const auto& paintable = *(*spawned.ifRight())->GetInit().GetProperty<PaintableUsingSpinePalette>();
    // Face and Trim share the palette, so both have to be in the other colour.
    for (const auto& surface : paintable.entries()) {
        ASSERT_TRUE(surface->applied());
        EXPECT_EQ(surface->applied()->index, Some(TovoAnimationColorsPaletteIndex(other)));
    }
}

TEST_F(CatalogueListTest, AnEntryWithNothingToPaintStoresNoColoursAndAFootballIsPicturedWithoutAComplaint) {
    std::vector<std::shared_ptr<const RoomEditorItemUI::IData>> icons;
    RoomEditorItemUI::behaviours().wireDragging =
        [&](RoomEditorItemUI&, const RoomEditorItemUI::CommonArgs& common, const RoomEditorItemUI::DragArgs&,
            const RoomEditorItemUI::DragSubjects&) { icons.push_back(common.icon); };
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    std::vector<std::shared_ptr<const SpawnableItemEntry>> entries;
    std::vector<kit::IDynamicLayoutEntry::Ref> layoutEntries;
    // The first is the fixture's template with an empty list of surfaces; the other three are
    // shipped objects.
    for (const char* address : {"editor/bare", "ball_games/football", "snail_race/track", "locks/cabinet"}) {
        const auto item = (*memo)[InteractableObjectHolderBundleAssetRef(address)];
        ASSERT_TRUE(item) << address;
        entries.push_back(std::make_shared<const SpawnableItemEntry>((*item)->holderTemplate, (*item)->templateAddress,
                                                                     (*item)->templatePaintableUsingSpinePaletteOpt,
                                                                     Handle<RoomEditorSubCategoryData>(), false));
        layoutEntries.push_back(_list->factories().furnitureToEntry(entries.back(), 2));
    }
    // Makes sure that the first entry does have a paintable, so that nothing being stored is due
    // to its lack of surfaces.
    ASSERT_TRUE(entries[0]->templatePaintableUsingSpinePaletteOpt);
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(layoutEntries, None)}));
    select(0);
    stepSeconds(1);
    RoomEditorItemUI::behaviours().wireDragging = {};
    ASSERT_EQ(icons.size(), 4u);

    // A paintable without surfaces chooses no colour, so nothing is kept for it and its button shows no swatch.
    EXPECT_FALSE(_palettes.Get(entries[0]->selectedPalettesKey()).value());
    for (const auto& icon : icons) {
        const auto* item = dynamic_cast<const RoomEditorItemUI::RegularItem*>(icon.get());
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->texture);
        // Without a source of colours the button has no swatch to draw.
        EXPECT_FALSE(item->colorableDataRx);
    }
    // The football, the snail race and the cabinet are objects of their own kinds that take no paint: that is no fault
    // of their pictures.
    EXPECT_EQ(log.take("is not a `CustomInteractable`"), 0);
}

TEST_F(CatalogueListTest, APaintIsDraggedAsACopyOfItsButtonAndSpawnsInTheColourChosenAtThatMoment) {
    Option<RoomEditorItemUI::DragArgs> wired;
    RoomEditorItemUI::behaviours().wireDragging = [&](RoomEditorItemUI&, const RoomEditorItemUI::CommonArgs&,
                                                      const RoomEditorItemUI::DragArgs& drag,
                                                      const RoomEditorItemUI::DragSubjects&) { wired = drag; };
    const auto walls = Handle(assets().load<PaintableUsingSpinePaletteAssets>("editor/paints/walls"));
    const auto coral = Handle(assets().load<PaintableUsingSpinePaletteAsset>("editor/paints/coralPaint"));
    const auto colours = Handle(assets().load<TovoAnimationColorsPalette>("editor/paints/colours"));
    const auto entry = std::make_shared<const RoomEditorPaintAssetTemplateEntry>(
        Handle(assets().load<InteractableObjectHolder>("editor/panel")),
        BundleAssetRef<IDraggableForwarder>("editor/panel"),
        BundleAssetRef<RoomEditorPaintTransmitterForwarder>("editor/panel"), coral, walls, 0,
        Handle<RoomEditorSubCategoryData>(), false, nullptr);
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(
        std::vector{_list->factories().paintToEntry(entry, 3)}, None)}));
    select(0);
    stepSeconds(1);
    RoomEditorItemUI::behaviours().wireDragging = {};
    ASSERT_TRUE(wired);
    // A paint is not spawned by a mere click and drags a picture of its button, the opposite of
    // furniture on both counts.
    EXPECT_FALSE(wired->spawnOnClick);
    EXPECT_TRUE(wired->showPreviewAsScreenshotOfButtonWhenDragged);

    // The showing chose the paint's own default colour, under the paint's key.
    const SelectedPalettesKey key = entry->selectedPalettesKey();
    const Option<AssetPaintDataPtr> stored = _palettes.Get(key).value();
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ(*(*stored)->palettes.find(colours), TovoAnimationColorsPaletteIndex("coral"));

    // A colour chosen since reaches the next paint item at once.
    RoomEditorAssetPaintData::Palettes chosen;
    // The new data names the palette's colour and no paint at all. The spawned item must still get
    // the entry's own paint, coral, with the mint colour.
    chosen.set(colours, TovoAnimationColorsPaletteIndex("mint"));
    _palettes.Set(key, std::make_shared<const RoomEditorAssetPaintData>(chosen, RoomEditorAssetPaintData::Assets()));
    // This spawn function was captured before the colour was changed, so it has to read the stored
    // colour when it is called and not when the button was set up.
    const auto spawned = wired->spawnInitFunc(Vector3(3, 0, 0), None);
    ASSERT_TRUE(spawned.isRight()) << *spawned.ifLeft();
    const auto& paintable = *(*spawned.ifRight())->GetInit().GetProperty<PaintableUsingSpinePalette>();
    for (const auto& surface : paintable.entries()) {
        ASSERT_TRUE(surface->applied());
        EXPECT_EQ(surface->applied()->asset, coral);
        EXPECT_EQ(surface->applied()->index, Some(TovoAnimationColorsPaletteIndex("mint")));
    }
}

TEST_F(CatalogueListTest, NoCopyMadeForAPictureCanBeTouchedInTheFrameThatItLivesOn) {
    // Each kind of entry pictured from a copy of its template: a paint, a piece of furniture and a clickable one.
    const auto walls = Handle(assets().load<PaintableUsingSpinePaletteAssets>("editor/paints/walls"));
    const auto coral = Handle(assets().load<PaintableUsingSpinePaletteAsset>("editor/paints/coralPaint"));
    const auto panel = Handle(assets().load<InteractableObjectHolder>("editor/panel"));
    const auto paint = std::make_shared<const RoomEditorPaintAssetTemplateEntry>(
        panel, BundleAssetRef<IDraggableForwarder>("editor/panel"),
        BundleAssetRef<RoomEditorPaintTransmitterForwarder>("editor/panel"), coral, walls, 0,
        Handle<RoomEditorSubCategoryData>(), false, nullptr);
    const auto sofa =
        *(*CreteAssetLoadingMemo(commonArgs().bundleCache()))[InteractableObjectHolderBundleAssetRef("editor/sofa")];
    // The left side of `TemplateOrLabel` is a template, so this clickable entry needs a picture,
    // unlike the labels that `group` makes.
    const auto clickable = std::make_shared<const ClickableTemplateEntry>(
        TemplateOrLabel::Left({panel, InteractableObjectHolderBundleAssetRef("editor/panel")}), [] {},
        RxValStatic(false), Handle<RoomEditorSubCategoryData>());
    _groups.setValue(listOf({std::make_shared<const SubCategoryEntriesGroupResolved>(
        std::vector{_list->factories().paintToEntry(paint, 3),
                    _list->factories().furnitureToEntry(
                        std::make_shared<const SpawnableItemEntry>(sofa->holderTemplate, sofa->templateAddress, None,
                                                                   Handle<RoomEditorSubCategoryData>(), false),
                        3),
                    _list->factories().setupClickableEntry(clickable, 3)},
        None)}));

    // Until the frame's end a finger pressing where the templates stand meets whatever the pictures left there.
    const Vector2 home(panel->transform().position());
    // The single ray is cast at one place, so it covers the copies of both templates only if they
    // stand at the same point.
    ASSERT_EQ(home, Vector2(sofa->holderTemplate->transform().position()));
    int reachable = 0;
    // Looks in the last phase of each frame, by which time that frame's pictures are taken and a
    // copy awaiting its removal could still be hit.
    const engine::FrameHook look = app().addHook(engine::Phase::LastUpdate, [&] {
        for (const RayHit& hit : collisionWorld().rayCast(home, Vector2(), 1500, Layers::TOUCH_RAYCAST_MASK)) {
            const auto* forwarder = hit.collider->sceneObject().component<TriggerForwarder>();
            // A trigger without a parent object is one that no object of the room has claimed,
            // which is how a left-over copy is told apart.
            reachable += forwarder && !forwarder->parentObject() ? 1 : 0;
        }
    });
    const std::size_t before = _list->previewQueue().rendered();
    select(0);
    stepSeconds(1);
    // Three pictures must really have been taken, or finding nothing to touch would prove nothing.
    EXPECT_EQ(_list->previewQueue().rendered(), before + 3);
    EXPECT_EQ(reachable, 0);
}

TEST_F(CatalogueTest, LooseThingsOfferTheFlipButtonAndTheRoomsPartsDoNot) {
    open();
    // Reads the flag from the template itself, without spawning. A missing template or property
    // fails by its address and then counts as false, so the remaining addresses are still checked.
    const auto showsFlip = [&](const char* address) {
        const auto holder = assets().load<InteractableObjectHolder>(address);
        EXPECT_TRUE(holder && holder->hasInteractableObject()) << address;
        const auto* custom = holder ? dynamic_cast<const CustomInteractable*>(&holder->interactableObject()) : nullptr;
        const Handle<IDraggable> draggable =
            custom ? GetProperty<IDraggable>(custom->properties()) : Handle<IDraggable>();
        EXPECT_TRUE(draggable) << address;
        return draggable && draggable->showFlipButtonInRoomEditor();
    };
    // A toy that is tapped, a thing whose own template sets its drop sound, a stackable cup and the wheelchair.
    for (const char* address :
         {"playroom/teddy", "living_room/book_sky", "living_room/cup_pink", "clinic/wheelchair"}) {
        EXPECT_TRUE(showsFlip(address)) << address;
    }
    // A door belongs to the room's walls and is the counterexample: it can be dragged too, so
    // being draggable does not bring the button by itself.
    EXPECT_FALSE(showsFlip("room_editor/parts/door"));
}

TEST_F(CatalogueTest, AThingsPictureKeepsItsProportionsInAButtonOfTheThingsShape) {
    open();
    SceneObject& screen = engine::instantiate(*assets().load<SceneObject>("room_editor/screen"));
    SceneObject& button = *Handle(screen.find("Catalogue/Items/Content/Item"));
    button.setActive(true);
    const auto& item = button.requireComponent<RoomEditorItemUI>();
    ASSERT_FALSE(item.rawImages().empty());
    // Each picture is square, with the thing as wide as it across its middle: a rug's button is low and wide, a
    // dress's narrow and tall, and a stool's square.
    const auto picture = makeOwned<RenderTexture>(Vector2Int(64, 64), 1);
    // A square picture has to fill the longer side of its frame and overhang the shorter. In a
    // frame of 216 by 40 it is 216 by 216, centred; fitting it to both sides would squash the rug.
    for (const Vector2& size : {Vector2(216, 40), Vector2(56, 92), Vector2(70, 70)}) {
        UiRect::of(button).setSize(size);
        // The texture is set again for each size, and the two steps after it give the layout time
        // to follow.
        for (const Handle<RawImage>& image : item.rawImages()) {
            image->setTexture(Handle<Texture>(picture.get()));
        }
        step(2);
        for (const Handle<RawImage>& image : item.rawImages()) {
            const UiRect& shown = UiRect::of(image->sceneObject());
            // The frame is the picture's parent and may be smaller than the button, so the
            // expected side is taken from it and not from `size`.
            const UiRect* frame = shown.parentRect();
            ASSERT_NE(frame, nullptr);
            const float side = std::max(frame->width(), frame->height());
            EXPECT_NEAR(shown.width(), side, 0.01f) << size.x << "x" << size.y;
            EXPECT_NEAR(shown.height(), side, 0.01f) << size.x << "x" << size.y;
            EXPECT_NEAR(shown.anchoredPosition().x, 0, 0.01f);
            EXPECT_NEAR(shown.anchoredPosition().y, 0, 0.01f);
        }
    }
    // The screen goes first, as its images still show `picture`, which is freed at the end of the
    // test.
    screen.destroyNow();
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

/// How far, in the world's units, a thing may draw past its frame, as its shadow does.
constexpr float TOLERANCE = 0.12f;

// A catalogue button takes the shape of its thing's visual bounds, and its picture frames them, with a margin: what
// a thing draws beyond them, as a bed's headboard or the arrows above the picture book, pokes past the button.
TEST_F(CatalogueTest, EveryThingOfTheShippedCataloguesIsDrawnWithinItsPicturesFrame) {
    open();
    const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
    // The margin is read from the shipped screen, so the test follows the picture when that value
    // is changed.
    const float extra =
        assets().load<SceneObject>("room_editor/screen")->requireComponent<RoomEditorUI>().screenshotAddToScaleExtra();
    std::set<std::string> seen;
    for (const char* address : {"room_editor/catalogue", "room_editor/catalogue_demo"}) {
        for (const InteractableObjectHolderBundleAssetRef& item :
             assets().load<RoomEditorAssets>(address)->allAssets()) {
            const auto entry = (*memo)[item];
            // An address that stands in both catalogues is measured once. One that does not load
            // is passed over here; the test of what can be spawned reports it.
            if (!entry || !seen.insert(item.addressStr()).second) {
                continue;
            }
            SceneObject& copy = engine::instantiate((*entry)->holderTemplate->sceneObject());
            auto& holder = copy.requireComponent<InteractableObjectHolder>();
            // The picture is taken in the thing's colours, drawn first: a rug draws nothing but its painted cloth.
            DisposableTracker painting;
            // Objects of other kinds have no such property and are measured as they are.
            if (const auto* custom = dynamic_cast<CustomInteractable*>(&holder.interactableObject())) {
                if (const auto paintable = GetProperty<PaintableUsingSpinePalette>(custom->properties())) {
                    paintable->ForceApplySameState(commonArgs().bundleCache(), true, painting);
                }
            }
            // Brings the copy to the look it has when first placed, without setting it up as a
            // live object. This has to come before measuring, since it may change what is drawn.
            VisitAndRestoreObjectToInitialStateWithoutInitialization(
                holder.interactableObject(), copy.transform(),
                InitialLookArgs{&commonArgs(), commonArgs().bundleCache(), false, copy.transform(), true});
            const Bounds frame = holder.GetDefaultSortingData().ToRendererBounds(copy.transform());
            // As the picture is taken: the pictures and the shapes, and what shows on the thing's own canvases.
            auto renderers = copy.componentsInChildren<Renderer>(Inactive::Skip);
            // Other kinds of renderer are not counted, so what they draw may reach past the frame
            // without failing the test.
            std::erase_if(renderers, [](Renderer* renderer) {
                return !dynamic_cast<MeshRenderer*>(renderer) && !dynamic_cast<SpriteRenderer*>(renderer);
            });
            Option<Bounds> drawn = kit::CombinedBounds(renderers);
            // A thing that draws nothing has no bounds to compare, and its picture would be empty.
            ASSERT_TRUE(drawn) << item.addressStr();
            for (Graphic* graphic : copy.componentsInChildren<Graphic>(Inactive::Skip)) {
                // Canvas graphics are not renderers, so the bounds are widened by their corners
                // one at a time.
                for (const Vector3& corner : UiRect::of(graphic->sceneObject()).worldCorners()) {
                    drawn->enclose(corner);
                }
            }
            // The picture shows the square of the bounds' longer side and the margin, over the longer side of its
            // frame: the frame shows the bounds grown by the margin's share.
            const Vector2 size(frame.size());
            const float longer = std::max(size.x, size.y);
            // Both sides grow by the same factor. For bounds of 2 by 1 and a margin of 0.2 it is
            // 2.2 / 2 = 1.1, which gives halves of 1.1 and 0.55, and with the tolerance 1.22 and
            // 0.67.
            const Vector2 half = size * ((longer + extra) / longer) / 2.f + Vector2(TOLERANCE);
            // Measured from the frame's centre, so a thing that draws too far on one side fails
            // even if its whole width would fit.
            const Vector2 low = Vector2(drawn->min()) - Vector2(frame.center);
            const Vector2 high = Vector2(drawn->max()) - Vector2(frame.center);
            EXPECT_TRUE(low.x >= -half.x && high.x <= half.x && low.y >= -half.y && high.y <= half.y)
                << item.addressStr() << " draws " << ToString(low) << " to " << ToString(high) << " in a frame of "
                << ToString(half * 2.f);
            // The painting ends before the copy it was applied to, and the copy is destroyed at
            // once so that it does not pile up with those of the following things.
            painting.Dispose();
            copy.destroyNow();
        }
    }
}

} // namespace
} // namespace dv::game
