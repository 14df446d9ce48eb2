// The buttons beside the selected object, and the colours that they offer and paint with.

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/room_editor/color_button_data.h"
#include "game/room_editor/color_choices.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/selected_item_buttons.h"
#include "kit/buttons/ui_button.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace RoomEditorSelectedButtons;

TEST(SelectedButtonsTest, TheCanvasOfAFloorSeparatorTakesTouchesAsAWallsDoes) {
    // The first flag decides alone: with it set, both values of the second give WhileNotDragged.
    // The second counts when the first is false.
    EXPECT_EQ(RegistrationFor(true, false), RaycasterRegistration::WhileNotDragged);
    EXPECT_EQ(RegistrationFor(true, true), RaycasterRegistration::WhileNotDragged);
    // Walls, separators and paint receivers are all painted surfaces.
    EXPECT_EQ(RegistrationFor(false, true), RaycasterRegistration::Once);
    EXPECT_EQ(RegistrationFor(false, false), RaycasterRegistration::Never);
}

TEST(SelectedButtonsTest, OnlyWhatMayGoAndIsNoPartOfTheHouseOffersTheDeleteButton) {
    // One placement that is not hidden is enough for the button, even beside a hidden one. The
    // last case below holds nothing but a hidden placement and expects false.
    const std::vector<RoomEditorAssetPlacement> listed{{.hiddenMenu = true}, {.hiddenMenu = false}};
    // An empty list is not the same as no list. The first case leaves the placements unset and may
    // be deleted, while this one sets them to an empty vector and may not.
    const std::vector<RoomEditorAssetPlacement> onlyADoor{};
    struct Case {
        DeletionFacts facts;
        bool expected;
    };
    // Each row names just the facts that matter to it and leaves the others at their defaults. The
    // rows that expect false after the permission is given show that mayBeDeleted is necessary but
    // not sufficient.
    const Case cases[] = {
        {{.mayBeDeleted = true}, true},                              // not listed by the catalogue
        {{.mayBeDeleted = true, .placements = listed}, true},        // listed on a page
        {{.mayBeDeleted = true, .placements = onlyADoor}, false},    // a door of the settings only
        {{.mayBeDeleted = false}, false},                            // may not be deleted
        {{.mayBeDeleted = true, .isHouseOrSpot = true}, false},      // a wall, separator or spot
        {{.mayBeDeleted = true, .isTransportVehicle = true}, false}, // the transporter's vehicle
        {{.mayBeDeleted = true, .placements = std::vector{RoomEditorAssetPlacement{.hiddenMenu = true}}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanBeThrownIntoTrashCan(c.facts), c.expected);
    }
}

TEST(SelectedButtonsTest, TheGroupSitsAboveOrBelowTheObjectAndStaysInsideTheViewBelowTheTopBar) {
    // A view 8 high around y = 0, a top bar of 1, and rows of 1.2.
    const auto target = [](float y, bool below) { return TargetY(y, 0, 8, 1.2f, below, 1); };
    // The view runs from -4 to 4, so above an object the aim may lie between -3.95 and 4 - 0.05 -
    // 1 - 1.2 = 1.75. 0.5 is within that and comes back unchanged.
    EXPECT_FLOAT_EQ(target(0.5f, false), 0.5f);
    EXPECT_FLOAT_EQ(target(3.9f, false), 4 - 0.05f - 1 - 1.2f); // kept under the top bar
    EXPECT_FLOAT_EQ(target(-3.99f, false), -4 + 0.05f);         // 0.05 above the bottom
    // Below a picture on a wall, its rows lie under the aim.
    EXPECT_FLOAT_EQ(target(-3.99f, true), -4 + 0.05f + 1.2f);
    // The rows hang down from the aim here, so their height is taken off at the bottom instead of
    // the top. The range becomes -2.75 to 2.95, and 3.9 is cut to 2.95.
    EXPECT_FLOAT_EQ(target(3.9f, true), 4 - 0.05f - 1);
    // It closes half of the distance each frame.
    EXPECT_FLOAT_EQ(NextY(0, 1), 0.5f);
    // The step depends on the distance that is left, so the group slows as it nears its aim: 0,
    // 0.5, 0.75, 0.875. Code that needs the final height has to let several frames pass.
    EXPECT_FLOAT_EQ(NextY(0.5f, 1), 0.75f);
}

TEST(SelectedButtonsTest, ATouchedPartsButtonsStayInsideTheViewAndClearOfTheOpenCatalogue) {
    // A view 20 wide around x = 10.
    EXPECT_FLOAT_EQ(ClampedTriggerX(12, 10, 20, false), 12);
    // The view spans 0 to 20 and keeps a margin of 1.6 at both sides, so -5 is raised to 1.6 and
    // 30 on the next line is lowered to 18.4.
    EXPECT_FLOAT_EQ(ClampedTriggerX(-5, 10, 20, false), 1.6f);
    EXPECT_FLOAT_EQ(ClampedTriggerX(30, 10, 20, false), 20 - 1.6f);
    // The last flag stands for the open catalogue, which takes a further 3.5 from the right: the
    // limit falls from 18.4 to 14.9. The left limit is not tested with it.
    EXPECT_FLOAT_EQ(ClampedTriggerX(30, 10, 20, true), 20 - 1.6f - 3.5f);
    // 16 would be left alone with the catalogue closed, as it is below 18.4. It moves to 14.9
    // because the catalogue is open, not because it is outside the view.
    EXPECT_FLOAT_EQ(ClampedTriggerX(16, 10, 20, true), 20 - 1.6f - 3.5f);
}

TEST(SelectedButtonsTest, TheWholeGroupStaysClearOfTheButtonsOnTheLeftAndOfTheCatalogue) {
    // A view 20 wide around x = 10: the buttons on the left cover 1.6 of it, the catalogue 4.75.
    const auto kept = [](float x, float halfWidth) { return KeptInViewX(x, 10, 20, halfWidth, 1.6f, 4.75f); };
    // The half width counts on both sides, as x is the middle of the group. With a half width of 1
    // the middle may lie between 1.6 + 1 = 2.6 and 20 - 4.75 - 1 = 14.25, and with 2.3 the upper
    // limit falls to 12.95.
    struct Case {
        float x;
        float halfWidth;
        float expected;
    };
    for (const auto& [x, halfWidth, expected] : {
             Case{8, 1, 8},                     // well inside, it stays with its thing
             Case{0.5f, 1, 1.6f + 1},           // a thing under the buttons on the left
             Case{19, 1, 20 - 4.75f - 1},       // a thing under the catalogue
             Case{30, 2.3f, 20 - 4.75f - 2.3f}, // the middle of a long wall, far past the view
         }) {
        EXPECT_FLOAT_EQ(kept(x, halfWidth), expected) << x << " " << halfWidth;
    }
    // Too narrow for both, it lies halfway between them, and comes no nearer the left edge than its half width.
    EXPECT_FLOAT_EQ(KeptInViewX(5, 4.8f, 9.6f, 2.3f, 1.6f, 4.75f), (1.6f + 2.3f + 9.6f - 4.75f - 2.3f) / 2);
    // The limits cross here too: at least 3.5, at most 9.6 - 4.75 - 3.5 = 1.35. Halfway would be
    // 2.425, which would push the group past the left edge, so the half width of 3.5 wins and the
    // group reaches under the catalogue instead.
    EXPECT_FLOAT_EQ(KeptInViewX(5, 4.8f, 9.6f, 3.5f, 0, 4.75f), 3.5f);
    // Below the buttons on the left, no margin is kept from the left edge.
    EXPECT_FLOAT_EQ(KeptInViewX(0, 4.8f, 9.6f, 2.3f, 0, 4.75f), 2.3f);
}

TEST(SelectedButtonsTest, TheGroupGoesUpDownOrAsideUntilItLeavesTheFacesAndHairClear) {
    // The buttons' row, 2 wide and 1 high, above the group's aim of 0, or below it for a thing on a wall, which may
    // lie between -5 and 5 either way.
    const std::vector<Rect> row{Rect{-1, 0, 2, 1}};
    // The same row for a thing on a wall: its top edge lies at the aim instead of its bottom edge,
    // so moving down has to bring the aim itself below a head.
    const std::vector<Rect> hanging{Rect{-1, -1, 2, 1}};
    const std::pair<float, float> band{-5, 5};
    const std::vector<Rect> face{Rect{0.5f, 0.5f, 1, 1}};
    // This face starts at x 1.5, past the row's right edge at 1, so nothing is covered and the aim
    // of 0 is kept.
    const std::vector<Rect> besideIt{Rect{1.5f, 0.5f, 1, 1}};
    // A face and the hair over it, and a bun beside that.
    const std::vector<Rect> withHair{Rect{0.5f, 0.5f, 1, 1}, Rect{0.3f, 1.2f, 1.4f, 0.8f}, Rect{-1.5f, 1.5f, 1, 2.5f}};
    // The top of this one is at 5.5, so a row above it would need an aim over 5, outside the band.
    // Sideways it can still be passed: the row's right edge must come left of 0.5, which puts the
    // aim at -0.5 less the gap.
    const std::vector<Rect> tall{Rect{0.5f, 0.5f, 1, 5}};
    const std::vector<Rect> low{Rect{0.5f, -0.5f, 1, 1}};
    // A face, and a smaller one left of it, at the row's height.
    const std::vector<Rect> sideBySide{Rect{0.5f, 0.5f, 1, 1}, Rect{-1.5f, 0.2f, 0.6f, 0.6f}};
    struct Case {
        const char* what;
        // The parts and heads are references, so the vectors above must be named locals that live
        // as long as the loop. A vector written straight into a case as a temporary would be gone
        // by the time it is read.
        const std::vector<Rect>& parts;
        const std::vector<Rect>& heads;
        Away away;
        std::pair<float, float> range;
        Option<float> expected;
    };
    // One move can bring the row onto another head, so the result must be clear of them all. For
    // the hair and the bun, passing the face at 1.5 lands the row in the hair, which ends at 2,
    // and in the bun, which ends at 4, and so the answer is 4 plus the gap.
    for (const auto& [what, parts, heads, away, range, expected] : {
             Case{"a face behind the row", row, face, Away::Up, band, Some(1.5f + FACE_GAP)},
             Case{"a face beside the row", row, besideIt, Away::Up, band, Some(0.f)},
             Case{"past the hair and the bun over it", row, withHair, Away::Up, band, Some(4 + FACE_GAP)},
             Case{"no room over the face", row, tall, Away::Up, band, None},
             Case{"below a wall thing", hanging, low, Away::Down, band, Some(-0.5f - FACE_GAP)},
             Case{"under the face", row, face, Away::Down, band, Some(-0.5f - FACE_GAP)},
             Case{"left of the face", row, tall, Away::Left, band, Some(-0.5f - FACE_GAP)},
             Case{"right of the face", row, tall, Away::Right, band, Some(2.5f + FACE_GAP)},
             Case{"no room right of it", row, tall, Away::Right, std::pair(-5.f, 2.f), None},
             Case{"left of the face and the one beside it", row, sideBySide, Away::Left, band, Some(-2.5f - FACE_GAP)},
         }) {
        const Option<float> found = ClearOfHeads(0, parts, heads, away, range);
        // Whether there is an answer is compared first, and a mismatch ends the test here. Past
        // this line both options are filled or both are empty, so the check of one is enough to
        // read both.
        ASSERT_EQ(static_cast<bool>(found), static_cast<bool>(expected)) << what;
        if (found) {
            EXPECT_NEAR(*found, *expected, 1e-5f) << what;
        }
    }
}

TEST(SelectedButtonsTest, BesideTheHeadsThatItCoversTheGroupHasTheRoomUpToTheEdge) {
    // The group, 4 wide, over a face from 0.5 to 1.5 and beside another farther right, with the view's edges at -6
    // and 6.
    const std::vector<Rect> group{Rect{-2, 0, 4, 1}};
    // The group spans -2 to 2, so it covers the first face but not the second, which starts at 3.
    // The second therefore has no say: to the right there is 6 - 1.5 = 4.5 less the gap, measured
    // from the first.
    const std::vector<Rect> faces{Rect{0.5f, 0.5f, 1, 1}, Rect{3, 0.5f, 1, 1}};
    // Both of these are covered, and the outermost edge counts on either side: -1.5 towards the
    // left edge at -6 and 1.5 towards the right edge at 6. Both come to 4.5 less the gap.
    const std::vector<Rect> two{Rect{0.5f, 0.5f, 1, 1}, Rect{-1.5f, 0.2f, 0.6f, 0.6f}};
    const std::vector<Rect> farther{Rect{3, 0.5f, 1, 1}};
    struct Case {
        const char* what;
        const std::vector<Rect>& heads;
        Away away;
        float edge;
        Option<float> expected;
    };
    // No room and no answer are different results. With the edge at 1, left of the face would give
    // 0.5 - 1, which is raised to 0, while None means that no head is covered or that the
    // direction is not sideways.
    for (const auto& [what, heads, away, edge, expected] : {
             Case{"left of the face", faces, Away::Left, -6, Some(6.5f - FACE_GAP)},
             Case{"right of the face that it covers", faces, Away::Right, 6, Some(4.5f - FACE_GAP)},
             Case{"left of the nearer of two that it covers", two, Away::Left, -6, Some(4.5f - FACE_GAP)},
             Case{"right of the farther of two that it covers", two, Away::Right, 6, Some(4.5f - FACE_GAP)},
             Case{"no room between them and the edge", faces, Away::Left, 1, Some(0.f)},
             Case{"nothing covered", farther, Away::Left, -6, None},
             Case{"not up or down", faces, Away::Up, 6, None},
         }) {
        const Option<float> found = RoomBesideHeads(group, heads, away, edge);
        ASSERT_EQ(static_cast<bool>(found), static_cast<bool>(expected)) << what;
        if (found) {
            EXPECT_NEAR(*found, *expected, 1e-5f) << what;
        }
    }
}

/// Paints "blue", whose palette has four colours of which "mint" is hidden, and "red" of another palette.
constexpr auto PAINTS = R"({
    "wall": "PaintableUsingSpinePaletteUseTypeAsset",
    "colours": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "defaultPaletteIndex": "sky", "colors": {
        "sky": ["#8ecbea"], "mint": {"color1": "#a8e6cf", "hideInProduction": true}, "coral": ["#f47c6a"],
        "sand": ["#f2d7a0"]}}},
    "reds": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "defaultPaletteIndex": "rose", "colors": {
        "rose": ["#e0607e"], "wine": ["#7b2d3b"]}}},
    "walls": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "blue"}},
    "trims": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "red"}},
    "blue": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours"}},
    "red": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["trims"], "palette": "reds"}}
})";

// Gives each test a chest with two sets that draw on different palettes: Front is blue by default,
// with the palette "colours", and Trim is red, with "reds". A colour of one palette can thus be
// seen to leave the other set alone.
class ColorChoicesTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The entries of this file are loaded by its path without the extension, followed by their
        // key, as in "house/paints/blue".
        addFile("house/paints.assets.json", PAINTS);
        addTemplate("editor/chest",
                    objectWith("test/toy", R"("PaintableUsingSpinePalette": {"entries": ["Front", "Trim"]})",
                               R"("children": {
            "Front": {"PaintableUsingSpinePaletteEntry": {"assets": "house/paints/walls", "useType": "house/paints/wall"}},
            "Trim": {"PaintableUsingSpinePaletteEntry": {"assets": "house/paints/trims", "useType": "house/paints/wall"}}})"));
        open();
    }

    Handle<TovoAnimationColorsPalette> palette(const std::string& name) const {
        return assets().load<TovoAnimationColorsPalette>("house/paints/" + name);
    }
    // Searches what the bar would offer, so a hidden colour such as "mint" is not found either and
    // throws. A mistyped id fails the test at once instead of passing on a default colour.
    RoomEditorColorEntryData entry(const std::string& palette, const std::string& id) const {
        // The parameter has the same name as the method and hides it, hence the explicit this.
        for (const RoomEditorColorEntryData& e : RoomEditorColorChoices::Entries(this->palette(palette))) {
            if (e.idx == TovoAnimationColorsPaletteIndex(id)) {
                return e;
            }
        }
        throw std::runtime_error("no such colour: " + id);
    }
    /// "front/trim": the colour of each set of the chest.
    std::string chestColours() const {
        // The state is computed anew at each call, so the text shows the paint that the chest has
        // now, not the choice stored for its template. A set without a colour index reads "none".
        auto& paintable = property<PaintableUsingSpinePalette>("chest");
        const auto state =
            paintable.GetCurrentState(object("chest").bundleCache(), false, object("chest").sceneObjectTracker());
        std::string text;
        for (const auto& [set, e] : state->states) {
            text += (text.empty() ? "" : "/") + (e.index ? e.index->paletteId() : std::string("none"));
        }
        return text;
    }
    /// The shipped buttons above a selection, following `selected` until `tracker` ends.
    RoomEditorSelectedItemButtons& selectedItemButtons(RxRef<Option<SelectedAssetInScene>>& selected,
                                                       DisposableTracker& tracker) {
        const auto buttonsTemplate = engine::assets().load<SceneObject>("room_editor/selected_item_buttons");
        // A function that returns a value cannot use ASSERT_TRUE, so a failed load is reported by
        // throwing before the template is dereferenced.
        if (!buttonsTemplate) {
            throw std::runtime_error("no selected item buttons");
        }
        auto& buttons = engine::instantiate(*buttonsTemplate, {}).requireComponent<RoomEditorSelectedItemButtons>();
        // The sidebar's flag is a constant here, so tests with these buttons do not cover it
        // opening or closing. The stored choices are those of the fixture, shared with the rest of
        // the test.
        buttons.Init({.tracker = tracker,
                      .commonArgs = CommonArgs(&commonArgs()),
                      .roomEditorSideBarExpandedRx = RxValStatic(true),
                      .maybeSelectedAssetInScene = selected,
                      .selectedPalettesRx = palettes});
        return buttons;
    }
    SelectableItemDataPtr entryOf(const std::string& address) const {
        const auto memo = CreteAssetLoadingMemo(commonArgs().bundleCache());
        return *(*memo)[InteractableObjectHolderBundleAssetRef(address)];
    }

    // The stored choices, keyed by template through selectedPalettesKey and not by object.
    // GoogleTest builds a new fixture for each test, so nothing picked in one carries over into
    // the next.
    SelectedPalettesDict palettes;
};

TEST_F(ColorChoicesTest, TheBarLeavesOutHiddenColoursButCountsThemInItsOrder) {
    const auto entries = RoomEditorColorChoices::Entries(palette("colours"));
    // The indexing below would run past the end of a shorter list, so the size is asserted and not
    // just expected.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].indexInList, 0);
    // The palette's order is sky 0, mint 1, coral 2, sand 3. Leaving out mint keeps the numbers of
    // the others, so indexInList must not be used as a position in the returned list.
    EXPECT_EQ(entries[1].indexInList, 2);
    EXPECT_EQ(entries[2].indexInList, 3);
    EXPECT_EQ(entries[1].idx, TovoAnimationColorsPaletteIndex("coral"));
}

TEST_F(ColorChoicesTest, AColourRepaintsTheSelectedObjectsSetsOfThatPaletteAndIsRememberedForItsTemplate) {
    spawn("editor/chest", {0, GROUND_Y});
    EXPECT_EQ(chestColours(), "sky/rose");
    const SelectableItemDataPtr thing = entryOf("editor/chest");
    const SelectedAssetInScene selected(Handle(&object("chest")), None);
    const auto coral = entry("colours", "coral");

    // Nothing has been stored for this template yet. Reading its key gives an empty option, which
    // IsChosen accepts and answers with false.
    EXPECT_FALSE(RoomEditorColorChoices::IsChosen(palettes.Get(thing->selectedPalettesKey()).value(), coral));
    RoomEditorColorChoices::Pick(coral, thing, selected, palettes, commonArgs().bundleCache());
    // Front changes because its paint uses the palette of the picked colour. Trim, painted from
    // "reds", keeps rose.
    EXPECT_EQ(chestColours(), "coral/rose");
    const auto stored = palettes.Get(thing->selectedPalettesKey()).value();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(RoomEditorColorChoices::IsChosen(stored, coral));
    // A picked colour is recorded under its palette, and the separate choice of paint assets stays
    // empty.
    EXPECT_EQ((*stored)->palettes.size(), 1u);
    EXPECT_TRUE((*stored)->assets.empty());

    // A second palette joins the first in the stored choice.
    RoomEditorColorChoices::Pick(entry("reds", "wine"), thing, selected, palettes, commonArgs().bundleCache());
    EXPECT_EQ(chestColours(), "coral/wine");
    // The choice is read again because the object in "stored" was taken before the second pick.
    EXPECT_EQ((*palettes.Get(thing->selectedPalettesKey()).value())->palettes.size(), 2u);
}

TEST_F(ColorChoicesTest, APickWithoutAThingOrForAnotherTemplateStoresOrPaintsNothingWrong) {
    spawn("editor/chest", {0, GROUND_Y});
    const SelectedAssetInScene selected(Handle(&object("chest")), None);
    const auto coral = entry("colours", "coral");

    // The chest is still the selected object here, yet without a thing there is no template to
    // store the colour for. The pick logs one message and does not paint.
    RoomEditorColorChoices::Pick(coral, None, selected, palettes, commonArgs().bundleCache());
    EXPECT_EQ(log.take("Selected thing is not valid!"), 1);
    EXPECT_EQ(chestColours(), "sky/rose");

    addTemplate("editor/other", objectWith("test/toy", R"("PaintableUsingSpinePalette": {"entries": []})"));
    const SelectableItemDataPtr other = entryOf("editor/other");
    // The thing and the selected object disagree on purpose. The colour is stored for the other
    // template, but the chest stays as it was although its Front set could take coral.
    RoomEditorColorChoices::Pick(coral, other, selected, palettes, commonArgs().bundleCache());
    EXPECT_EQ(chestColours(), "sky/rose");
    EXPECT_TRUE(palettes.Get(other->selectedPalettesKey()).value());
}

TEST_F(ColorChoicesTest, TheBarShowsThePaletteOfThePaintStoredForTheTemplatesFirstSet) {
    const SelectableItemDataPtr thing = entryOf("editor/chest");
    auto& cache = commonArgs().bundleCache();
    EXPECT_FALSE(RoomEditorColorChoices::PaletteSource(thing, false, palettes, None, cache));
    // With the flag set there is a source even before anything is stored, and it is its value that
    // is empty. A caller has to tell no source from a source without a palette.
    const auto source = RoomEditorColorChoices::PaletteSource(thing, true, palettes, None, cache);
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->value());

    RoomEditorAssetPaintData::Assets assets;
    assets.set(engine::assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls"),
               engine::assets().load<PaintableUsingSpinePaletteAsset>("house/paints/blue"));
    // The palettes are left empty, so the answer must come from the paint: "blue" is stored for
    // "walls", the group of the first set, and its palette is "colours".
    palettes.Set(thing->selectedPalettesKey(), std::make_shared<const RoomEditorAssetPaintData>(
                                                   RoomEditorAssetPaintData::Palettes(), std::move(assets)));
    // This is the source obtained before the paint was stored, so it follows later changes and
    // need not be asked for again.
    EXPECT_EQ(source->value(), Some(palette("colours")));
}

TEST_F(ColorChoicesTest, TheBarOffersTheSelectedThingsColoursMarksTheChosenOneAndPaintsWithAPick) {
    spawn("editor/chest", {0, GROUND_Y});
    // A small canvas built by hand in place of the shipped one. The object names matter, as the
    // lines below find the bar, the strip and the button template by their paths.
    SceneObject& canvas = test::makeObject(R"({"Canvas": {"sortingOrder": 50}, "RayCaster": {}, "children": {
        "Bar": {"UiRect": {"anchor": "BottomEdge", "pivot": [0.5, 0], "size": [0, 100]}, "CanvasGroup": {},
                "FlowTweenManagerV2": {"timeline": [{"CanvasGroupAlpha": [".", 0, 1, 0.2]}]}, "children": {
            "Strip": {"UiRect": {"anchor": "Fill"}, "TouchArea": {}, "Mask": {},
                      "ScrollView": {"content": "Content", "vertical": false},
                      "DynamicLayout": {"scrollView": ".", "spacingX": 10, "placementLogic": "Simple"},
                      "children": {"Content": {"UiRect": {"anchor": "LeftEdge", "pivot": [0, 0.5]}, "children": {
                "Color": {"UiRect": {"size": 80}, "TouchArea": {}, "UIButton": {},
                          "ColorButton": {"image": "Face", "button": "."},
                          "children": {"Face": {"UiRect": {"anchor": "Fill"}, "UiImage": {"touchTarget": false}}}}}}}}}}}})");
    const SelectableItemDataPtr thing = entryOf("editor/chest");
    RoomEditorAssetPaintData::Assets assets;
    assets.set(engine::assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls"),
               engine::assets().load<PaintableUsingSpinePaletteAsset>("house/paints/blue"));
    // The bar takes its palette from this stored paint. No colour is stored with it, which is why
    // no button is marked at first.
    palettes.Set(thing->selectedPalettesKey(), std::make_shared<const RoomEditorAssetPaintData>(
                                                   RoomEditorAssetPaintData::Palettes(), std::move(assets)));
    RxRef<Option<SelectableItemDataPtr>> thingRx{Some(thing)};
    RxRef<Option<SelectedAssetInScene>> selected{Some(SelectedAssetInScene(Handle(&object("chest")), None))};
    RxRef<bool> expanded{true};
    // Locals are destroyed in reverse order, so the tracker, declared after the values that the
    // bar follows, goes before them even when a failed assertion leaves the test early.
    DisposableTracker tracker;
    auto& strip = *canvas.find("Bar/Strip");
    RoomEditorUIInit::SetupColorButtons({
        .colorButtonTemplate = Handle(&canvas.find("Bar/Strip/Content/Color")->requireComponent<ColorButton>()),
        .selectedColorableThingRx = thingRx,
        .selectedPalettesRx = palettes,
        .maybeSelectedAssetInScene = selected,
        .bundleCache = &commonArgs().bundleCache(),
        .tracker = tracker,
        .colorsLayout = Handle(&strip.requireComponent<kit::DynamicLayout>()),
        .expandedRx = expanded,
        .expandCollapseColorsTween = Handle(&canvas.find("Bar")->requireComponent<kit::FlowTweenManagerV2>()),
        .showColorPaletteOnTopOfItemOnly = true,
        .scrollRect = Handle(&strip.requireComponent<ScrollView>()),
    });
    step(3);
    const auto shown = [&] {
        // By the red of their colours: 0x8e sky, 0xf4 coral, 0xf2 sand.
        std::map<int, Handle<ColorButton>> buttons;
        const SceneObject& content = *canvas.find("Bar/Strip/Content");
        for (int i = 0; i < content.childCount(); ++i) {
            // Inactive children are skipped, so buttons that exist under the content but are
            // switched off do not count as offered.
            if (auto* button = content.child(i).component<ColorButton>(); button && content.child(i).isActiveSelf()) {
                // Colours are fractions, and 244 / 255 times 255 may come out just under 244, so
                // it is rounded and not cut off. The map holds one button per red value, which
                // works because the three reds differ.
                buttons[RoundToInt(button->image()->color().r * 255)] = Handle(button);
            }
        }
        return buttons;
    };
    const auto state = [](const Handle<ColorButton>& button) {
        return button->sceneObject().requireComponent<kit::UIButton>().currentState();
    };
    // The palette of the paint stored for the chest's first set, without its hidden colour, and nothing chosen yet.
    auto buttons = shown();
    ASSERT_EQ(buttons.size(), 3u);
    ASSERT_TRUE(buttons.contains(0xf4));
    EXPECT_EQ(state(buttons.at(0xf4)), kit::UIButton::State::Normal);
    EXPECT_TRUE(strip.requireComponent<ScrollView>().isEnabled());

    // A tap on coral stores it for the template, paints the chest and marks it.
    player.tap(UiRect::of(buttons.at(0xf4)->sceneObject()).localToScreen(Vector2(0), nullptr));
    step(15);
    EXPECT_EQ(chestColours(), "coral/rose");
    EXPECT_TRUE(RoomEditorColorChoices::IsChosen(palettes.Get(thing->selectedPalettesKey()).value(),
                                                 entry("colours", "coral")));
    // These handles were taken before the tap, so the mark must appear on the existing button. A
    // bar that replaced its buttons on a pick would not pass here.
    EXPECT_EQ(state(buttons.at(0xf4)), kit::UIButton::State::Alternative);
    EXPECT_EQ(state(buttons.at(0x8e)), kit::UIButton::State::Normal);

    // Held by a finger, the bar folds away; with nothing selected it is empty.
    expanded.setValue(false);
    // Checked without a step in between: scrolling must stop as soon as the flag changes, not when
    // the folding has finished.
    EXPECT_FALSE(strip.requireComponent<ScrollView>().isEnabled());
    // The selected object is left set, so it is the thing alone that empties the bar.
    thingRx.setValue(None);
    step(3);
    EXPECT_TRUE(shown().empty());
    // The bindings end while the buttons they work on still exist, and after that the canvas is
    // destroyed.
    tracker.Dispose();
    canvas.destroy();
}

TEST_F(ColorChoicesTest, TheButtonsFollowAThingChosenWhileItIsStillHiddenOverTheCatalogue) {
    // Far enough from the open catalogue for its colour bar to fit beside it.
    InteractableObjectBaseInit& chest = spawn("editor/chest", {-2, GROUND_Y});
    RxRef<Option<SelectedAssetInScene>> selected{None};
    DisposableTracker tracker;
    RoomEditorSelectedItemButtons& buttons = selectedItemButtons(selected, tracker);
    SceneObject& remove = *buttons.sceneObject().find("Canvas/Buttons/Delete");
    // With nothing selected the group is hidden as soon as it has been set up.
    EXPECT_FALSE(buttons.sceneObject().isActiveSelf());

    // A thing pulled out of the list is chosen as it is spawned, hidden until it leaves the list.
    chest.holder().sceneObject().setActive(false);
    // The choice is published while the chest is inactive, and activating it afterwards publishes
    // nothing new. Buttons that looked at the chest just once, at this moment, would stay hidden.
    selected.setValue(Some(SelectedAssetInScene(Handle(&chest), None)));
    chest.holder().sceneObject().setActive(true);
    step(3);
    EXPECT_TRUE(buttons.sceneObject().isActiveSelf());
    // This also requires the parents to be active, so the button is really on show and not merely
    // switched on inside a hidden group.
    EXPECT_TRUE(remove.isActiveInHierarchy());
    EXPECT_NEAR(buttons.transform().position().x, chest.position2D().x, 0.05f);

    selected.setValue(None);
    // Hiding needs no step, unlike showing, which is given three above.
    EXPECT_FALSE(buttons.sceneObject().isActiveSelf());
    tracker.Dispose();
}

TEST_F(ColorChoicesTest, AThingThatHangsOnAWallHasItsButtonsBelowIt) {
    InteractableObjectBaseInit& chest = spawn("editor/chest", {0, GROUND_Y});
    InteractableObjectBaseInit& lightSwitch = spawn("room_editor/parts/room_switch", {3, 0});
    RxRef<Option<SelectedAssetInScene>> selected{None};
    DisposableTracker tracker;
    RoomEditorSelectedItemButtons& buttons = selectedItemButtons(selected, tracker);
    selected.setValue(Some(SelectedAssetInScene(Handle(&lightSwitch), None)));
    // The group closes half of the remaining distance each frame, so it gets far more steps than
    // the other test, which compares only x. Too few could leave it on its way and on the wrong
    // side.
    step(30);
    EXPECT_LT(buttons.transform().position().y, lightSwitch.position2D().y);
    // The selection goes straight from the switch to the chest, with no empty value between them,
    // so the side has to be worked out anew for each thing and not just when the group appears.
    selected.setValue(Some(SelectedAssetInScene(Handle(&chest), None)));
    step(30);
    EXPECT_GT(buttons.transform().position().y, chest.position2D().y);
    tracker.Dispose();
}

} // namespace
} // namespace dv::game
