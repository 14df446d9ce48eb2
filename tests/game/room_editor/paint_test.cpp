/*
 * Checks how an object is painted: from a saved or chosen state, through the paints and palettes
 * of its sets, to the mesh, material and contours its surfaces draw with. The tests write small
 * asset files under "house", open a location with an object built from them, change the choice
 * through SetStateAndApplyIfDifferent, and read back the record, the log or the renderer. Assets
 * have to be added before anything loads or opens them. Log messages are taken out as they are
 * checked, so a later check in the same test does not meet them.
 */
#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/content_validator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/figures/textures_provider.h"
#include "game/polygons/line_renderer_contours.h"
#include "game/room_editor/paint_assets.h"
#include "game/room_editor/paintable.h"
#include "support/game/location_test.h"

#include <fstream>
#include <set>
#include <sstream>

namespace dv::game {
namespace {

using namespace dv::test;

/// Wall paints: "blue", in a palette of two colours whose default is "sky", and "plain", without a palette. "stray"
/// belongs to the floors' set, which no object of these tests uses.
constexpr auto PAINTS = R"({
    "wall": "PaintableUsingSpinePaletteUseTypeAsset",
    "colours": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "defaultPaletteIndex": "sky", "colors": {
        "sky": ["#8ecbea", "#ffd45e"], "coral": ["#f47c6a", "#fffaf0"]}}},
    "walls": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "blue"}},
    "floors": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "stray"}},
    "blue": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours"}},
    "plain": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "outlineColor": "#204060"}},
    "stray": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["floors"], "palette": "colours"}}
})";

/// A panel whose face and trim both wear a wall paint.
constexpr auto PANEL = R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {"properties": {
        "PaintableUsingSpinePalette": {"entries": ["Face", "Trim"]}}}},
    "children": {
        "Face": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}},
        "Trim": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}}}})";

// The name "Panel" is the one by which panel() and object("Panel") find the object, so the tests
// that use them have to place an object of that name.
constexpr auto PLACED_PANEL = R"({"Panel": {"extends": "house/panel"}})";

// SetUp only writes the paints and the panel's template. Nothing is placed until a test calls
// open(), which leaves room to add further files first.
class PaintTest : public LocationTest {
protected:
    /// A grey stripe: the picture of a paint and its mask side by side, so that one area is half the sprite's width.
    void addTheStripe() {
        // The picture is 20 by 10 and the region below 10 by 10, so a region takes 10 / 20 = 0.5
        // of the width.
        addFile("house/stripe_picture.svg",
                R"(<svg width="20" height="10"><rect width="20" height="10" fill="#808080"/></svg>)");
        addFile("house/stripe.asset.json", R"({"TexturesProviderForTovo": {"sprite": "stripe_picture",
            "splitResultTextures": true, "details": [0, 0], "firstFourPalettes": [0, 0.5], "widthRatio": 1,
            "heightRatio": 1, "regionSizeV2": [10, 10]}})");
    }
    // The base fixture is set up first, as the files and templates are added through it.
    void SetUp() override {
        LocationTest::SetUp();
        // An address is the file's path without its endings plus the key in it: "blue" in this
        // file is loaded as "house/paints/blue".
        addFile("house/paints.assets.json", PAINTS);
        // The template sits in "house" too, so its "paints/walls" means "house/paints/walls", the
        // key that the saved records carry.
        addTemplate("house/panel", PANEL);
    }

    // Looks the property up on every call, so a test can go on using panel() after reopen()
    // without holding a reference to the object from before it.
    PaintableUsingSpinePalette& panel() const { return property<PaintableUsingSpinePalette>("Panel"); }

    /// The one choice of the wall paints, as "paint/colour".
    std::string wallChoice() const {
        // The state is keyed by set and not by surface: Face and Trim both name the walls, which
        // makes one element out of two entries.
        const auto state =
            panel().GetCurrentState(object("Panel").bundleCache(), false, object("Panel").sceneObjectTracker());
        // Any other count is returned as text, such as "2 sets". The comparison in the test then
        // fails readably, and begin() is not dereferenced on an empty map.
        if (state->states.size() != 1) {
            return format("{} sets", state->states.size());
        }
        // The key of the element is the set, and its value is the choice made for that set.
        const PaintableUsingSpinePaletteEntryState& entry = state->states.begin()->second;
        // A choice without a colour index ends in the slash: "blue/sky" for a paint with a
        // palette, "plain/" for one without.
        return entry.asset->name() + "/" + (entry.index ? entry.index->paletteId() : "");
    }

    // Gives the record as JSON text. The tests parse it again before comparing, so its spacing
    // does not count.
    static std::string recordOf(const ISerializedInteractable& property) {
        return SerializedInteractableConverter::WriteJson(property.CreateSaveData()).write();
    }
    // The way back from recordOf: makes a record from JSON text, for a test to restore an object
    // with.
    static PropertySaveDataPtr read(std::string_view json) {
        return SerializedInteractableConverter::ReadJson(Json::parse(json));
    }
};

// Follows one choice all the way: from the set's default to the record, then to another colour,
// and through a reload back onto the surfaces.
TEST_F(PaintTest, AnObjectStartsInItsSetsDefaultPaintAndComesBackInTheChosenOneAfterAReload) {
    open(PLACED_PANEL);
    // Nothing was chosen yet, so both parts are defaults: "blue" from the set's defaultAsset and
    // "sky" from the defaultPaletteIndex of that paint's palette.
    EXPECT_EQ(wallChoice(), "blue/sky");
    // Both surfaces of the set wear the one choice, and the record holds it once.
    for (const auto& entry : panel().entries()) {
        // Stops the test when nothing was applied, since the next line reads through the value.
        ASSERT_TRUE(entry->applied());
        EXPECT_EQ(entry->applied()->asset->name(), "blue");
    }
    // In an element "Key" is the address of the set, "i" that of the paint and "p" the id of the
    // colour. There is one element although the panel has two surfaces.
    EXPECT_EQ(Json::parse(recordOf(panel())), Json::parse(R"({"t": 29, "d": [{"Key": "house/paints/walls",
        "Value": {"p": "sky", "i": "house/paints/blue"}}]})"));

    const auto set = assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls");
    // A state is built whole and handed over as a shared const object. This one maps the wall set
    // to the colour "coral" in the paint "blue".
    const auto coral = std::make_shared<const PaintableUsingSpinePaletteEntriesState>(
        PaintableUsingSpinePaletteEntriesState{{{set,
                                                 {Some(TovoAnimationColorsPaletteIndex("coral")),
                                                  assets().load<PaintableUsingSpinePaletteAsset>("house/paints/blue"),
                                                  None,
                                                  {}}}}});
    panel().SetStateAndApplyIfDifferent(coral, false, object("Panel").sceneObjectTracker());
    // After this the choice can only come from what was saved, so the next lines test the writing
    // and the reading of the record together.
    reopen();
    EXPECT_EQ(wallChoice(), "blue/coral");
    // Entry 1 is Trim, the second name in the panel's list. The one element of the record has to
    // reach it as well as Face.
    EXPECT_EQ(panel().entries()[1]->applied()->index, Some(TovoAnimationColorsPaletteIndex("coral")));
}

// Sameness is decided by the pointer and not by the content. A caller that passes on the state it
// was given causes no work, while an equal copy counts as a change.
TEST_F(PaintTest, AStateIsNewByIdentityAndEachNewOneIsPublishedAndApplied) {
    open(PLACED_PANEL);
    const ITracker& tracker = object("Panel").sceneObjectTracker();
    const auto current = panel().GetCurrentState(object("Panel").bundleCache(), false, tracker);
    int published = 0;
    // The subscription is tied to the object's tracker and writes to a local of this test, which
    // is still alive at each push below.
    panel().onEntriesStateChanged().Subscribe(tracker, [&](const auto&) { ++published; });

    panel().SetStateAndApplyIfDifferent(current, false, tracker);
    EXPECT_EQ(published, 0);
    // The copy has the same set, paint and colour as the current state and differs from it in
    // address alone, which is enough for one notification.
    panel().SetStateAndApplyIfDifferent(std::make_shared<const PaintableUsingSpinePaletteEntriesState>(*current), false,
                                        tracker);
    EXPECT_EQ(published, 1);
    // Compares pointers: the state in force is now the copy and no longer the object read at the
    // start.
    EXPECT_NE(panel().GetCurrentState(object("Panel").bundleCache(), false, tracker), current);
}

// The record is made once for a state and handed out again by later saves. A new state gets a new
// record, and the old one is not rewritten.
TEST_F(PaintTest, EverySaveHandsOnTheRecordOfTheStateUntilAnotherIsChosen) {
    open(PLACED_PANEL);
    const ITracker& tracker = object("Panel").sceneObjectTracker();
    const PropertySaveDataPtr first = panel().CreateSaveData();
    // Pointers are compared here, so an equal record made afresh would fail.
    EXPECT_EQ(panel().CreateSaveData(), first);

    const auto current = panel().GetCurrentState(object("Panel").bundleCache(), false, tracker);
    // The current state is shared and const, so the change is made on a copy. Changing it in place
    // would also leave the pointer the same, and the new colour would not be applied.
    auto coral = *current;
    // Only the colour is replaced; the set and the paint "blue" stay, as the record below shows.
    coral.states.begin()->second.index = Some(TovoAnimationColorsPaletteIndex("coral"));
    panel().SetStateAndApplyIfDifferent(std::make_shared<const PaintableUsingSpinePaletteEntriesState>(coral), false,
                                        tracker);
    const PropertySaveDataPtr second = panel().CreateSaveData();
    // The new choice ends the reuse of the first record, and the next line shows that the second
    // is then reused in the same way.
    EXPECT_NE(second, first);
    EXPECT_EQ(panel().CreateSaveData(), second);
    EXPECT_EQ(Json::parse(recordOf(panel())), Json::parse(R"({"t": 29, "d": [{"Key": "house/paints/walls",
        "Value": {"p": "coral", "i": "house/paints/blue"}}]})"));
    // The one that a save took first still says what was chosen then.
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(first), Json::parse(R"({"t": 29, "d": [{
        "Key": "house/paints/walls", "Value": {"p": "sky", "i": "house/paints/blue"}}]})"));
}

// The sets are searched in order. A choice with no colour index is passed over, and the first one
// that has an index gives the tint.
TEST_F(PaintTest, TheTintOfASnapIsTheMainColourOfTheFirstSetPaintedFromAPalette) {
    // A paint for the second set with an outline and no palette, so that a case can leave both
    // sets without a palette colour.
    addFile("house/rims.assets.json", R"({"dull": {"PaintableUsingSpinePaletteAsset": {
        "belongsToGroups": ["paints/floors"], "outlineColor": "#102030"}}})");
    // Unlike the panel, the two surfaces name different sets, so the state has two elements that
    // can be painted apart.
    addTemplate("house/two_sets", R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {
        "properties": {"PaintableUsingSpinePalette": {"entries": ["Face", "Rim"]}}}},
        "children": {
            "Face": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}},
            "Rim": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/floors", "useType": "paints/wall"}}}})");
    open(R"({"Panel": {"extends": "house/two_sets"}})");
    const auto paint = [&](const char* address) {
        return assets().load<PaintableUsingSpinePaletteAsset>(format("house/{}", address));
    };
    const auto coral = Some(TovoAnimationColorsPaletteIndex("coral"));
    const auto sky = Some(TovoAnimationColorsPaletteIndex("sky"));
    // The expected tints are asked of the palette instead of being written as numbers, so this
    // test does not settle which colour of a pair is the main one.
    const Color coralMain = paint("paints/blue")->palette()->GetMainColor(*coral);
    const Color skyMain = paint("paints/blue")->palette()->GetMainColor(*sky);
    using Choice = std::pair<Option<TovoAnimationColorsPaletteIndex>, const char*>;
    // In the first row both sets have a colour and the wall's coral wins over the rim's sky. The
    // last two rows share their paints and differ in the wall's index: without one there is no
    // tint, and with one the paint that has no palette gives its outline colour.
    const struct {
        const char* name;
        Choice wall, rim;
        Option<Color> tint;
    } cases[] = {
        {"the first set's colour", {coral, "paints/blue"}, {sky, "paints/stray"}, coralMain},
        {"past a paint that has no colour of a palette", {None, "paints/plain"}, {sky, "paints/stray"}, skyMain},
        {"no colour of a palette anywhere", {None, "paints/plain"}, {None, "rims/dull"}, None},
        {"a colour, in a paint without a palette",
         {coral, "paints/plain"},
         {None, "rims/dull"},
         paint("paints/plain")->outlineColor()},
    };
    const ITracker& tracker = object("Panel").sceneObjectTracker();
    // Taken by value, because the loop replaces the state that these sets were read from.
    const auto sets = panel().GetCurrentState(object("Panel").bundleCache(), false, tracker)->states;
    // The loop reads the first key and the one after it, so exactly two have to be there.
    ASSERT_EQ(sets.size(), 2U);
    for (const auto& row : cases) {
        PaintableUsingSpinePaletteEntriesState state;
        // The choices go in under the object's own sets: the wall's under the first key, the rim's
        // under the second.
        state.states.set(sets.begin()->first, {row.wall.first, paint(row.wall.second), None, {}});
        state.states.set(std::next(sets.begin())->first, {row.rim.first, paint(row.rim.second), None, {}});
        panel().SetStateAndApplyIfDifferent(std::make_shared<const PaintableUsingSpinePaletteEntriesState>(state),
                                            false, tracker);
        // The row's name goes into the failure message, as all rows share this line.
        EXPECT_EQ(panel().mainPaintColor(commonArgs(), tracker), row.tint) << row.name;
    }
}

// Restores records that the paints no longer match and checks both the repaired choice and what
// was logged. The choice is kept as far as it still makes sense: first the paint, then the colour.
TEST_F(PaintTest, ARecordThatNoLongerFitsThePaintsIsRepairedWithOneMessage) {
    // An error of nullptr means that the restore has to be silent. The choice is written in the
    // form that wallChoice() returns.
    struct Case {
        const char* name;
        const char* value;
        const char* error;
        const char* choice;
    };
    // "mint" is not in the palette, so the paint stays and the colour falls back to "sky". With
    // "stray" the paint is replaced by "blue" but "coral" is kept, as its palette has that colour.
    // With "gone" the paint cannot be loaded at all, and the colour is lost with it.
    const Case cases[] = {
        {"kept", R"({"p": "coral", "i": "house/paints/blue"})", nullptr, "blue/coral"},
        {"lost colour", R"({"p": "mint", "i": "house/paints/blue"})",
         "Saved index PaletteIdx(mint) for asset blue is out of range, picking random one.", "blue/sky"},
        {"no colour", R"({"p": "", "i": "house/paints/blue"})",
         "No index found for asset blue in saved data, picking random one.", "blue/sky"},
        {"no colour needed", R"({"p": "", "i": "house/paints/plain"})", nullptr, "plain/"},
        // The set's default takes the saved colour when its palette still has it.
        {"paint of another set", R"({"p": "coral", "i": "house/paints/stray"})",
         "Asset with id house/paints/stray not found in assets picking default one.", "blue/coral"},
        {"paint that is gone", R"({"p": "coral", "i": "house/paints/gone"})",
         "Failed to load PaintableUsingSpinePaletteAsset with id BundleAssetRef(_address: house/paints/gone)",
         "blue/sky"},
        // A damaged element is dropped alone, rather than the record with everything else of the object.
        {"no paint", R"({"p": "coral"})", "Failed to load PaintableUsingSpinePaletteAsset with id", "blue/sky"},
    };
    // The location is opened once for all cases, so each restore also has to replace what the case
    // before it left.
    open(PLACED_PANEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Doubled braces in the format text stand for single ones, and the lone pair takes the
        // value of the case: one element for the wall set, whatever the state of its content.
        restoreWith("Panel",
                    {read(format(R"({{"t": 29, "d": [{{"Key": "house/paints/walls", "Value": {}}}]}})", c.value))});
        EXPECT_EQ(wallChoice(), c.choice);
        // Takes the messages out of the log, so that a case that must be silent is not charged
        // with those of the case before.
        const std::vector<std::string> errors = log.takeErrors();
        if (c.error) {
            // back() needs at least one message, so an empty list ends the test here.
            ASSERT_FALSE(errors.empty());
            // The last message is the one compared, and as a part of the text, so a case can give
            // just the beginning.
            EXPECT_THAT(errors.back(), testing::HasSubstr(c.error));
        } else {
            EXPECT_THAT(errors, testing::IsEmpty());
        }
    }

    // A set that the object does not use is left out; one that the record lacks gets its default without a word.
    restoreWith("Panel", {read(R"({"t": 29, "d": [{"Key": "house/paints/floors",
        "Value": {"p": "coral", "i": "house/paints/stray"}}]})")});
    // The record has the floors alone. The walls therefore start from their default again, and the
    // "coral" of the floors does not pass over to them.
    EXPECT_EQ(wallChoice(), "blue/sky");
    EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
    restoreWith("Panel", {read(R"({"t": 29, "d": [{"Key": "house/paints/nowhere",
        "Value": {"p": "", "i": "house/paints/blue"}}]})")});
    // Here the set itself cannot be loaded, which is reported, unlike a set that exists and that
    // the object simply does not use.
    EXPECT_EQ(log.take("Failed to load PaintableUsingSpinePaletteAssets with id house/paints/nowhere"), 1);
    // Clears whatever else was logged along with that message before the choice is checked.
    log.takeErrors();
    EXPECT_EQ(wallChoice(), "blue/sky");
}

TEST_F(PaintTest, APaintNeedsAPaletteOrAnOutlineAndOnePaletteForAllItsPictures) {
    // "bare" has neither a palette nor an outline. "clear" has a palette beside an outline whose
    // alpha is zero.
    addFile("house/checks.assets.json", R"({
        "bare": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["paints/walls"]}},
        "clear": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["paints/walls"], "palette": "paints/colours",
                                                      "outlineColor": "#00000000"}}
    })");
    // Loads a paint and reduces its validation errors to their texts, so that the checks below
    // compare plain strings.
    const auto errorsOf = [&](const std::string& address) {
        return ToVector(assets().load<PaintableUsingSpinePaletteAsset>(address)->Validate(),
                        [](const CustomError& error) { return error.error; });
    };
    EXPECT_THAT(errorsOf("house/checks/bare"),
                testing::ElementsAre("Neither palette nor outline color is assigned to this "
                                     "PaintableUsingSpinePaletteAsset. At least one of them must be assigned."));
    // The palette is enough here; the fully transparent outline beside it raises no error.
    EXPECT_THAT(errorsOf("house/checks/clear"), testing::IsEmpty());
    // The other half of the rule: an outline without a palette is enough as well.
    EXPECT_THAT(errorsOf("house/paints/plain"), testing::IsEmpty());

    const auto& blue = *assets().load<PaintableUsingSpinePaletteAsset>("house/paints/blue");
    // "blue" lists the walls alone in belongsToGroups, so it belongs to that set and not to the
    // floors, although "stray" of the floors shares its palette.
    EXPECT_TRUE(blue.BelongsToGroup(*assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls")));
    EXPECT_FALSE(blue.BelongsToGroup(*assets().load<PaintableUsingSpinePaletteAssets>("house/paints/floors")));
}

// A painted surface is drawn by its renderer through its vertices and triangles: authored without them it is named.
TEST_F(PaintTest, TheValidatorNamesASurfaceWithoutItsRendererVerticesOrTriangles) {
    // The entry has its set and its use type, and leaves out just the three fields that the test
    // expects to be named.
    addTemplate("house/bare", R"({"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls",
        "useType": "paints/wall"}})");
    std::vector<std::string> found;
    // The validator goes over the content as a whole, so its findings are narrowed to those whose
    // text starts with this template's address.
    for (const engine::ContentFinding& finding : engine::validateContent()) {
        if (finding.ToString().starts_with("house/bare")) {
            found.push_back(finding.problem.ToString());
        }
    }
    log.takeErrors();
    // The count shows that nothing beyond the expected is reported; the loop shows which fields
    // the findings name.
    ASSERT_EQ(found.size(), 3u) << testing::PrintToString(found);
    for (const char* field : {"meshRenderer", "vertices", "triangles"}) {
        EXPECT_TRUE(std::ranges::any_of(found,
                                        [&](const std::string& problem) {
                                            // The field is looked for between a dot and a colon,
                                            // as ".vertices:", so that a longer name such as
                                            // verticesIndices would not match.
                                            return problem.find(std::string(".") + field + ":") != std::string::npos;
                                        }))
            << field << " in " << testing::PrintToString(found);
    }
}

// Two use types are compared by name, which lets paints and surfaces from different files fit each
// other.
TEST_F(PaintTest, UseTypesOfOneNameAreOneKindOfSurface) {
    // This "wall" has the same key as the one in the paints but lies at another address, so it is
    // a separate asset.
    addFile("house/other.assets.json", R"({"wall": "PaintableUsingSpinePaletteUseTypeAsset",
                                           "floor": "PaintableUsingSpinePaletteUseTypeAsset"})");
    const auto load = [&](const char* address) {
        return assets().load<PaintableUsingSpinePaletteUseTypeAsset>(address);
    };
    // "house/paints/wall" and "house/other/wall" are two assets with one name, and count as the
    // same kind.
    EXPECT_TRUE(sameUseType(load("house/paints/wall"), load("house/other/wall")));
    EXPECT_FALSE(sameUseType(load("house/paints/wall"), load("house/other/floor")));
    // A missing use type matches no existing one, while two missing ones match each other.
    EXPECT_FALSE(sameUseType(load("house/paints/wall"), {}));
    EXPECT_TRUE(sameUseType({}, {}));
}

/// A face drawn through four corners, with a contour in the second colour of its paint.
constexpr auto FACE = R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {"properties": {
        "PaintableUsingSpinePalette": {"entries": ["Face"]}}}},
    "children": {
        "Face": {"MeshRenderer": {}, "PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall",
            "meshRenderer": ".", "zOffset": 0.5,
            "vertices": [{"transform": "LB", "uvX": {"Right": 0}, "uvY": {"Right": 0}}, {"transform": "RB", "uvX": {"Right": 2}, "uvY": {"Right": 0}},
                         {"transform": "RT", "uvX": {"Right": 2}, "uvY": {"Right": 1}}, {"transform": "LT", "uvX": {"Right": 0}, "uvY": {"Left": "LB"}}],
            "triangles": [{"a": 0, "b": 1, "c": 2}, {"a": 0, "b": 2, "c": 3}],
            "contours": [{"contour": "Line", "lineWidth": 0.05, "verticesIndices": [0, 1, 2, 3],
                          "colorChannelId": {"Left": "Color2"}}]},
            "children": {"LB": {"position": [-1, -1]}, "RB": {"position": [1, -1]}, "RT": {"position": [1, 1]},
                         "LT": {"position": [-1, 1]}, "Line": {"LineRendererContours": {}}}}}})";

// Goes from a chosen paint to what the renderer gets: corners, triangles, texture coordinates,
// colours and the contour. Then a passing overlay is set and taken away again.
TEST_F(PaintTest, ASurfaceIsDrawnThroughItsCornersInItsColoursAndAnOverlayComesAndGoesOverIt) {
    addTheStripe();
    // The colours, _UvMulti and _PaintId have defaults that differ from the paint's values. A
    // value that changed was therefore set by the painting, and a _PaintId of -2 was left alone.
    addFile("house/paint.glsl", R"(uniform sampler2D _MainTex;
uniform rgba _Color1 = (0, 0, 0, 0);
uniform rgba _Color2 = (0, 0, 0, 0);
uniform float _UvMulti = 1;
uniform float _AspectRatio = 1;
uniform int _PaintId = -2;
vec4 shade() { return picture(_MainTex, v_uv) * _Color1; })");
    addFile("house/paint.material.json", R"({"shader": "house/paint"})");
    // "striped" has an entry for the use type of the surface, which "blue" lacks. Its uvMulti of 2
    // doubles the texture coordinates.
    addFile("house/drawn.assets.json", R"({
        "striped": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["paints/walls"], "palette": "paints/colours",
            "uvMulti": 2, "entries": [{"useType": "paints/wall", "texture": "stripe", "sourceMaterial": "paint"}]}}})");
    // A corner's coordinate is either a number under "Right" or a transform under "Left". RB has
    // the number 2, and 2 * 2 = 4 is its u in the mesh. LT names LB, which lies 2 below it, so its
    // v is 2 * 2 = 4 too, while the 1 of RT gives 2.
    addTemplate("house/face", FACE);
    open(R"({"Face": {"extends": "house/face"}})");
    auto& paintable = property<PaintableUsingSpinePalette>("Face");
    const auto& entry = *paintable.entries()[0];
    const auto set = assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls");
    const auto striped = assets().load<PaintableUsingSpinePaletteAsset>("house/drawn/striped");
    const ITracker& tracker = object("Face").sceneObjectTracker();
    // The state also carries a 4 as its third value. It must not turn up in the material, which is
    // checked through _PaintId below.
    paintable.SetStateAndApplyIfDifferent(
        std::make_shared<const PaintableUsingSpinePaletteEntriesState>(PaintableUsingSpinePaletteEntriesState{
            {{set, {Some(TovoAnimationColorsPaletteIndex("coral")), striped, Some(4), {}}}}}),
        false, tracker);

    // The message comes from opening: the object first wears the set's default "blue", which has
    // no entries. The change to "striped" adds no second one.
    EXPECT_EQ(log.take("Asset `blue` does not have an entry for use type `wall`"), 1);
    const MeshRenderer& renderer = *entry.meshRenderer();
    ASSERT_TRUE(renderer.mesh());
    const Mesh& mesh = *renderer.mesh();
    // The corners follow the order of the vertices, LB, RB, RT and LT. Their x and y are the
    // positions of those transforms, and z is the zOffset of 0.5.
    EXPECT_THAT(mesh.positions(), testing::ElementsAre(Vector3(-1, -1, 0.5f), Vector3(1, -1, 0.5f), Vector3(1, 1, 0.5f),
                                                       Vector3(-1, 1, 0.5f)));
    // The two triangles are laid out as one flat list of corner indices, three to a triangle.
    EXPECT_THAT(mesh.triangles(), testing::ElementsAre(0, 1, 2, 0, 2, 3));
    const Material& material = renderer.sharedMaterial();
    // The surface draws with a material of its own, so setting its colours does not change the
    // loaded asset.
    EXPECT_NE(&material, assets().load<Material>("house/paint").get());
    // "coral" is a pair of colours: the first, #f47c6a, goes to _Color1, and the second is what
    // the contour shows further down.
    EXPECT_EQ(material.color("_Color1"), Color::fromHex(0xf47c6a));
    EXPECT_EQ(material.number("_UvMulti"), 2);
    EXPECT_EQ(material.number("_AspectRatio"), 1);
    // Two areas across a sprite twice as wide as high: v keeps the scale of u.
    EXPECT_THAT(mesh.channel(0), testing::ElementsAre(Vector4(0, 0, 0, 0), Vector4(4, 0, 0, 0), Vector4(4, 2, 0, 0),
                                                      Vector4(0, 4, 0, 0)));
    // The regular look never carries the surface id.
    EXPECT_EQ(material.integer("_PaintId"), -2);
    const LineRenderer& line =
        const_cast<SceneObject&>(entry.sceneObject()).find("Line")->component<LineRendererContours>()->contour();
    // The contour asks for the channel "Color2", so it takes the second colour of "coral",
    // #fffaf0.
    EXPECT_EQ(line.startColor(), Color::fromHex(0xfffaf0));

    // A passing single colour draws over it, and the contour darkens; then everything is as before.
    auto& face = const_cast<PaintableUsingSpinePaletteEntry&>(entry);
    // The overlay is a paint together with one colour. Setting it makes the child "TempEffect" at
    // once, with no step in between.
    face.tempOverlayRx.setValue(std::pair(striped, Color{0.5f, 0.5f, 0.5f, 1}));
    SceneObject* overlay = entry.sceneObject().find("TempEffect");
    ASSERT_TRUE(overlay);
    // The single colour of the overlay arrives in _Color2 of the child's own renderer.
    EXPECT_EQ(overlay->component<MeshRenderer>()->sharedMaterial().color("_Color2"), Color(0.5f, 0.5f, 0.5f, 1));
    // 0.35 is 0.7 times the overlay's 0.5, and the alpha stays 1.
    EXPECT_EQ(line.startColor(), Color(0.35f, 0.35f, 0.35f, 1));
    face.tempOverlayRx.setValue(None);
    // The child is looked for after a step, which gives its removal the time to finish.
    step();
    EXPECT_FALSE(entry.sceneObject().find("TempEffect"));
    // The contour is back at the colour of the paint, so the darkening did not overwrite the
    // choice.
    EXPECT_EQ(line.startColor(), Color::fromHex(0xfffaf0));
}

TEST_F(PaintTest, WhatASurfacesPaintSetUpEndsWithTheSurfaceWhileTheItemStays) {
    addTemplate("house/face", FACE);
    open(R"({"Face": {"extends": "house/face"}})");
    // The default paint has no entry for this use type, which is logged at opening. The message is
    // expected and taken away; the watch on overlays does not depend on it.
    EXPECT_EQ(log.take("Asset `blue` does not have an entry for use type `wall`"), 1);
    const auto& paintable = property<PaintableUsingSpinePalette>("Face");
    // The item's tracker holds the surface's paint as a tracker of its own, which watches the passing overlays.
    const ITracker& item = object("Face").sceneObjectTracker();
    // Collects the trackers held by the item that still have something to end. A tracker that was
    // ended but is still held has a count of 0 and is left out.
    const auto heldTrackersStillWatching = [&item] {
        std::set<const IDisposable*> watching;
        for (const Disposable& held : item.trackedDisposables()) {
            // The item holds other kinds of disposables too; the cast picks out the trackers among
            // them.
            const auto* state = dynamic_cast<const dv::detail::TrackerState*>(held.identity());
            if (state && state->count() > 0) {
                watching.insert(state);
            }
        }
        return watching;
    };
    // Taken before the surface is destroyed, as the check at the end is a difference and not a
    // fixed number.
    const std::set<const IDisposable*> before = heldTrackersStillWatching();
    ASSERT_FALSE(before.empty());
    // The surface goes on its own; had its paint's tracker kept its watches, the item letting it go later without
    // ending it would be reported as an error.
    const_cast<SceneObject&>(paintable.entries()[0]->sceneObject()).destroy();
    // Lets the destruction run its course before the trackers are counted again.
    step();
    // Exactly one tracker fewer is watching: the one of the destroyed surface. The item itself is
    // still there, and its other trackers must not be touched.
    EXPECT_EQ(heldTrackersStillWatching().size() + 1, before.size());
}

// With this shader the colours and the place of the picture travel in the vertices and not in the
// material, so that differently coloured surfaces can be drawn together.
TEST_F(PaintTest, ASurfaceInAnyColourDrawsWithOneMaterialAndBringsItsColoursAndPlaceOnThePageInItsVertices) {
    addTheStripe();
    // Reads the shader from the content folder of the source tree, so the test follows the one the
    // game uses and not a short one written for the test.
    std::ifstream shipped(std::string(DV_SOURCE_DIR) + "/content/room_editor/paint_cloth.glsl");
    std::stringstream source;
    source << shipped.rdbuf();
    addFile("house/paint.glsl", source.str());
    addFile("house/paint.material.json", R"({"shader": "house/paint"})");
    addFile("house/drawn.assets.json", R"({
        "striped": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["paints/walls"], "palette": "paints/colours",
            "uvMulti": 2, "entries": [{"useType": "paints/wall", "texture": "stripe", "sourceMaterial": "paint"}]}}})");
    addTemplate("house/face", FACE);
    // Two objects of one template, set apart by 3 so that they do not cover each other.
    open(R"({"Sky": {"extends": "house/face"}, "Coral": {"extends": "house/face", "position": [3, 0]}})");
    const auto set = assets().load<PaintableUsingSpinePaletteAssets>("house/paints/walls");
    const auto striped = assets().load<PaintableUsingSpinePaletteAsset>("house/drawn/striped");
    // Paints the named object with "striped" in the given colour and returns its renderer. The
    // return type is written out because a deduced one would drop the reference and copy the
    // renderer.
    const auto paint = [&](const char* name, const char* colour) -> const MeshRenderer& {
        auto& paintable = property<PaintableUsingSpinePalette>(name);
        paintable.SetStateAndApplyIfDifferent(
            std::make_shared<const PaintableUsingSpinePaletteEntriesState>(PaintableUsingSpinePaletteEntriesState{
                {{set, {Some(TovoAnimationColorsPaletteIndex(colour)), striped, None, {}}}}}),
            false, object(name).sceneObjectTracker());
        return *paintable.entries()[0]->meshRenderer();
    };
    const MeshRenderer& sky = paint("Sky", "sky");
    const MeshRenderer& coral = paint("Coral", "coral");
    // Both objects opened in the default "blue", which has no entry for their use type. The number
    // of these messages is not checked here.
    log.take("does not have an entry for use type");

    // The colours differ, and the materials do not: the two draw in one call.
    EXPECT_TRUE(sky.sharedMaterial().drawsLike(coral.sharedMaterial()));
    // They are still two material objects. Drawing alike rests on equal content and not on sharing
    // one instance.
    EXPECT_NE(&sky.sharedMaterial(), &coral.sharedMaterial());
    // Turns a colour into the four numbers in which a vertex channel holds it.
    const auto colour = [](std::uint32_t hex) {
        const Color color = Color::fromHex(hex);
        return Vector4(color.r, color.g, color.b, color.a);
    };
    // Each row has a renderer with the first and the second colour of the pair that it was painted
    // in.
    for (const auto& [renderer, first, second] : {std::tuple(&sky, colour(0x8ecbea), colour(0xffd45e)),
                                                  std::tuple(&coral, colour(0xf47c6a), colour(0xfffaf0))}) {
        const Mesh& mesh = *renderer->mesh();
        // Channel 1 holds the first colour and channel 2 the second, the same at every vertex, so
        // a surface is evenly coloured.
        EXPECT_THAT(mesh.channel(1), testing::Each(first));
        EXPECT_THAT(mesh.channel(2), testing::Each(second));
    }

    // The material draws from the whole page, and the vertices say where on it the picture lies.
    const auto provider = assets().load<TexturesProviderForTovo>("house/stripe");
    // The slot says which part of a texture the sprite covers, as a scale and an offset.
    const TextureSlot slot = TextureSlot::of(*provider->sprite());
    const TextureSlot drawn = sky.sharedMaterial().textureSlot(MAIN_TEXTURE);
    EXPECT_EQ(drawn.texture, slot.texture);
    // A scale of 1 and an offset of 0 cover the whole page. With the sprite's own part here,
    // surfaces with different pictures on one page could not share a draw.
    EXPECT_EQ(drawn.scale, Vector2(1, 1));
    EXPECT_EQ(drawn.offset, Vector2(0, 0));
    // The place on the page is packed into one vector: the scale in its first two numbers, the
    // offset in the last two.
    EXPECT_THAT(sky.mesh()->channel(3), testing::Each(Vector4(slot.scale, slot.offset)));
    // u and v are the same as with the short shader, such as 2 * 2 = 4 at the second corner. They
    // still count in areas of the paint; the place on the page is kept apart in channel 3.
    EXPECT_THAT(sky.mesh()->channel(0), testing::ElementsAre(Vector4(0, 0, 1, 0), Vector4(4, 0, 1, 0),
                                                             Vector4(4, 2, 1, 0), Vector4(0, 4, 1, 0)));
}

} // namespace
} // namespace dv::game
