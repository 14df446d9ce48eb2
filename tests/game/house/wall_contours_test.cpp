/*
 * Checks that a wall face trades its own contour line for one line per colour band when its paint
 * defines bands, and gets its own line back under a paint without them. The fixture builds a
 * single face from small test assets and wires it once through
 * RoomEditorWall::SetupCustomContours. After that the tests act from outside: they paint the face,
 * push a size change or set values on the paint effect, then step and read the contour lines from
 * the scene again. A paint id ties the painted state to the effect's running entries.
 */
#include "core/reactive/subject.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/house/paint_effect.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/wall.h"
#include "game/polygons/line_renderer_contours.h"
#include "game/room_editor/paint_assets.h"
#include "game/room_editor/paintable.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// "banded" has a lower band up to v 0.5 in its palette's first colour and an upper one in black; "stripes" has its
/// lower band up to v 1.5; "plain" has none.
constexpr auto PAINTS = R"({
    "wall": "PaintableUsingSpinePaletteUseTypeAsset",
    "colours": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "defaultPaletteIndex": "sky", "colors": {
        "sky": ["#8ecbea", "#ffd45e"], "coral": ["#f47c6a", "#fffaf0"]}}},
    "walls": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "plain"}},
    "plain": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "outlineColor": "#204060",
        "entries": [{"useType": "wall", "texture": "stripe", "sourceMaterial": "paint"}]}},
    "banded": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours",
        "entries": [{"useType": "wall", "texture": "stripe", "sourceMaterial": "paint", "customContourSegments": [
            {"endUvY": 0.5, "paletteChannelId": "Color1"},
            {"endUvY": 1, "useOutlineColor": true, "outlineColor": "#000000"}]}]}},
    "stripes": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours",
        "entries": [{"useType": "wall", "texture": "stripe", "sourceMaterial": "paint", "customContourSegments": [
            {"endUvY": 1.5, "paletteChannelId": "Color2"}, {"endUvY": 2, "paletteChannelId": "Color2"}]}]}}
})";

/// A wall face two high, from -1 to 1, whose contour is 0.09 wide.
constexpr auto FACE = R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {"properties": {
        "PaintableUsingSpinePalette": {"entries": ["Face"]}}}},
    "children": {"Face": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall",
            "vertices": [{"transform": "LB"}, {"transform": "RB"}, {"transform": "RT"}, {"transform": "LT"}],
            "contours": [{"contour": "Line", "lineWidth": 0.09, "verticesIndices": [0, 1, 2, 3],
                          "colorChannelId": {"Right": "#ffffff"}}]},
        "children": {"LB": {"position": [-1, 0]}, "RB": {"position": [1, 0]}, "RT": {"position": [1, 2]},
                     "LT": {"position": [-1, 2]}, "Line": {"LineRendererContours": {}}}}}})";

// No whole wall is built: the contour code gets a lone face object, a baseboard value and a size
// signal, so a test decides when the size counts as changed.
class WallContoursTest : public LocationTest {
protected:
    // The order matters. Files and templates must be in place before open builds the face from
    // them, the effect is constructed from the settings, and the contours are wired last because
    // they need the face in the scene.
    void SetUp() override {
        LocationTest::SetUp();
        addFile("house/stripe_picture.svg", R"(<svg width="10" height="10"><rect width="10" height="10"/></svg>)");
        addFile("house/stripe.asset.json", R"({"TexturesProviderForTovo": {"sprite": "stripe_picture",
            "splitResultTextures": true, "widthRatio": 1, "heightRatio": 1, "regionSizeV2": [10, 10]}})");
        addFile("house/paint.glsl", "uniform int _PaintId = -2;\nvec4 shade() { return v_color; }");
        addFile("house/paint.material.json", R"({"shader": "house/paint"})");
        addFile("house/paints.assets.json", PAINTS);
        addTemplate("house/face", FACE);
        addFile("house/empty.asset.json", R"({"RoomEditorAssets": {}})");
        // Both entries name the same empty asset, so it makes no difference to the tests which of
        // them assetsToUse returns.
        addFile("house/settings.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty"}})");
        open(R"({"Face": {"extends": "house/face", "position": [0, 0]}})");
        auto& settings = *assets().load<RoomEditorSettings>("house/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        _effect = makeOwned<RoomEditorPaintEffectInit>(*_settings, _tracker);
        // Called once for the whole test: the later paints, size changes and effect values must
        // reach the bands through what is set up here.
        RoomEditorWall::SetupCustomContours(face(), object("Face"), baseboard, sizeChanged, {}, 1);
    }

    // Takes things down in reverse order of need: first what was registered with the tracker, then
    // the effect, then the settings it was built from, and the location last, while nothing of the
    // fixture still refers to it.
    void TearDown() override {
        _tracker.Dispose();
        _effect = {};
        _settings = {};
        LocationTest::TearDown();
    }

    // The template lists "Face" as its single paintable entry, hence index 0.
    PaintableUsingSpinePaletteEntry& face() const { return *property<PaintableUsingSpinePalette>("Face").entries()[0]; }
    SceneObject& faceObject() const { return face().sceneObject(); }

    // Builds a complete paint state for the face: the set of wall paints maps to a colour index, a
    // paint asset, a paint id and an effect handle. Without the effect, the id is None and the
    // handle empty, so the face shows the chosen paint alone. With it, the id is 5, the key under
    // which the spreading test enters its running paint. An index of None is fine for "plain",
    // which has no palette, but is an error for "banded".
    void paint(const std::string& name, Option<TovoAnimationColorsPaletteIndex> index, bool withEffect = false) {
        const auto set = assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls");
        const auto asset = assets().load<PaintableUsingSpinePaletteAsset>("house/paints/" + name);
        property<PaintableUsingSpinePalette>("Face").SetStateAndApplyIfDifferent(
            std::make_shared<const PaintableUsingSpinePaletteEntriesState>(PaintableUsingSpinePaletteEntriesState{
                {{set,
                  {std::move(index), asset, withEffect ? Some(5) : None,
                   withEffect ? _effect.handle() : Handle<RoomEditorPaintEffectInit>()}}}}),
            false, object("Face").sceneObjectTracker());
    }

    /// The template first, then each band.
    std::vector<LineRenderer*> lines() const {
        // The pointers are borrowed from the scene. A change of paint can take bands away, so a
        // list fetched before a step should not be used after it.
        std::vector<LineRenderer*> found;
        for (int i = 0; i < faceObject().childCount(); ++i) {
            // The face's corner objects LB, RB, RT and LT are children too; they carry no contour
            // component and are skipped.
            if (auto* contours = faceObject().child(i).component<LineRendererContours>()) {
                found.push_back(&contours->contour());
            }
        }
        return found;
    }
    // Gives the height of each point in drawing order. A band is a closed loop that starts at its
    // lower left corner, so it yields five heights: bottom, bottom, top, top and the bottom again.
    static std::vector<float> heightsOf(const LineRenderer& line) {
        std::vector<float> heights;
        for (const Vector3& point : line.points()) {
            // Adds the line's own position to the point's, so the result doesn't depend on how a
            // band splits its height between the two. Rounding to thousandths lets the tests
            // compare floats exactly.
            heights.push_back(std::round((point.y + line.transform().position().y) * 1000) / 1000);
        }
        return heights;
    }

    // Stays empty in these tests, so no baseboard height plays a part in the expected numbers.
    RxRef<Option<int>> baseboard;
    Subject2<Unit> sizeChanged;
    DisposableTracker _tracker;
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorPaintEffectInit> _effect;
};

TEST_F(WallContoursTest, ABandedPaintDrawsItsBandsInItsColoursAndAPlainOneTheWallsOwnContour) {
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0]->isEnabled());

    // Up to v 0.5 of a wall 2 high, a line 0.09 wide: the lower band ends at 0.24 of the way up, the upper starts at
    // 0.26.
    paint("banded", Some(TovoAnimationColorsPaletteIndex("coral")));
    step();
    std::vector<LineRenderer*> bands = lines();
    // The template plus one line for each of the paint's two segments. The template stays in the
    // scene, switched off, so that it can come back.
    ASSERT_EQ(bands.size(), 3);
    EXPECT_FALSE(bands[0]->isEnabled());
    EXPECT_THAT(heightsOf(*bands[1]), testing::ElementsAre(0, 0, 0.48f, 0.48f, 0));
    // The upper band runs to the wall's top at 2 although its segment ends at v 1: the last band
    // takes the rest of the wall.
    EXPECT_THAT(heightsOf(*bands[2]), testing::ElementsAre(0.52f, 0.52f, 2, 2, 0.52f));
    EXPECT_EQ(bands[1]->startColor(), Color::fromHex(0xf47c6a));
    EXPECT_EQ(bands[2]->startColor(), Color(0, 0, 0, 1));

    // A taller wall moves the bands on the next size change.
    faceObject().find("LT")->transform().setPosition({-1, 4, 0});
    faceObject().find("RT")->transform().setPosition({1, 4, 0});
    // Moving the corners is not enough by itself here; the signal tells the contour code to
    // measure the wall again.
    sizeChanged.Push({});
    step();
    bands = lines();
    ASSERT_EQ(bands.size(), 3);
    // The band's edge lies at v divided by the wall's height, less 0.01 of that height. For a
    // height of 4 that is 0.5 / 4 - 0.01 = 0.115 of the way up, or 0.46; for a height of 2 it was
    // 0.24, or 0.48.
    EXPECT_THAT(heightsOf(*bands[1]), testing::ElementsAre(0, 0, 0.46f, 0.46f, 0));

    // A wall of no height keeps its bands at its foot.
    faceObject().find("LT")->transform().setPosition({-1, 0, 0});
    faceObject().find("RT")->transform().setPosition({1, 0, 0});
    sizeChanged.Push({});
    step();
    bands = lines();
    ASSERT_EQ(bands.size(), 3);
    // With a height of zero there is nothing to divide the band's end by, yet the points must
    // remain finite numbers.
    EXPECT_THAT(heightsOf(*bands[1]), testing::ElementsAre(0, 0, 0, 0, 0));

    // A banded paint without a colour to take its band's colour from.
    paint("banded", None);
    // The message may come more than once for a single paint, so the count has a lower bound only.
    EXPECT_GE(log.take("No palette index provided to PaintableUsingSpinePaletteEntry"), 1);
    log.takeErrors();
    step();
    ASSERT_EQ(lines().size(), 3);
    // The lower band takes its colour from the palette, so without an index it falls back to
    // magenta and is still drawn.
    EXPECT_EQ(lines()[1]->startColor(), Color(1, 0, 1, 1));

    paint("plain", None);
    step();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0]->isEnabled());
}

TEST_F(WallContoursTest, TheBandsOfASpreadingPaintShowOnceItsRadiusExceedsThree) {
    paint("banded", Some(TovoAnimationColorsPaletteIndex("sky")), true);
    _effect->currentlyRunningEntries.setValue({{5,
                                                {assets().load<PaintableUsingSpinePaletteAsset>("house/paints/stripes"),
                                                 Some(TovoAnimationColorsPaletteIndex("coral"))}}});
    // Exactly 3 is the edge case: the spreading paint is already entered under id 5, but the
    // chosen paint's bands must still show.
    _effect->paintRadiusRx.setValue(3);
    step();
    std::vector<LineRenderer*> bands = lines();
    ASSERT_EQ(bands.size(), 3);
    EXPECT_EQ(bands[1]->startColor(), Color::fromHex(0x8ecbea));
    const float chosenDepth = bands[1]->points().front().z;

    _effect->paintRadiusRx.setValue(3.01f);
    step();
    bands = lines();
    ASSERT_EQ(bands.size(), 3);
    // "stripes" uses Color2, the second colour of "coral", so this colour can't be mistaken for
    // one of the chosen paint's.
    EXPECT_EQ(bands[1]->startColor(), Color::fromHex(0xfffaf0));
    // The spreading paint brings its own band edges as well: 1.5 / 2 - 0.01 = 0.74 of the way up,
    // which is 1.48.
    EXPECT_THAT(heightsOf(*bands[1]), testing::ElementsAre(0, 0, 1.48f, 1.48f, 0));
    // A hair nearer than the chosen paint's, in front of the spread and behind the wall's wainscot, rail and skirting.
    EXPECT_NEAR(bands[1]->points().front().z, chosenDepth - 0.00225f, 1e-5f);

    // The spread is over: the chosen paint's bands again.
    _effect->currentlyRunningEntries.setValue({});
    step();
    bands = lines();
    ASSERT_EQ(bands.size(), 3);
    EXPECT_EQ(bands[1]->startColor(), Color::fromHex(0x8ecbea));
}

} // namespace
} // namespace dv::game
