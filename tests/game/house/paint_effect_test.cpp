/*
 * Changes a list of paint entries and checks what reaches the static paint globals: an id, a
 * radius and a world position. The first entry in the list spreads from its source, and once it is
 * gone its radius shrinks before the globals go off. Both curves in the settings are straight, so
 * a radius can be reckoned from the seconds that have passed. A test calls start() before it adds
 * or removes entries or asks what is running, as these all read _effect, which SetUp leaves empty.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/house/paint_effect.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/room_editor/paint_assets.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// The spread grows from 0 to 6 in a second, and shrinks from 6 to 0 in half a second.
constexpr auto SETTINGS = R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty",
    "paintEffectCurve": {"straight": [[0, 0], [1, 6]]}, "paintEffectDuration": 1,
    "paintEffectCurveBackwards": {"straight": [[0, 6], [1, 0]]}, "paintEffectDurationBackwards": 0.5}})";

class PaintEffectTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addFile("house/empty.asset.json", R"({"RoomEditorAssets": {}})");
        addFile("house/settings.asset.json", SETTINGS);
        addFile("house/paints.assets.json", R"({"red": {"PaintableUsingSpinePaletteAsset": {}},
            "blue": {"PaintableUsingSpinePaletteAsset": {}}})");
        open();
        auto& settings = *assets().load<RoomEditorSettings>("house/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        red = assets().load<PaintableUsingSpinePaletteAsset>("house/paints/red");
        blue = assets().load<PaintableUsingSpinePaletteAsset>("house/paints/blue");
    }

    // The effect is made from *_settings and _tracker, so the tracker is disposed while both still
    // exist, and the settings go after the effect. A test may have disposed the tracker already,
    // so this can be the second call.
    void TearDown() override {
        _tracker.Dispose();
        _effect = {};
        _settings = {};
        LocationTest::TearDown();
    }

    // Kept out of SetUp so that a test can set the globals before the effect exists.
    void start() { _effect = makeOwned<RoomEditorPaintEffectInit>(*_settings, _tracker); }

    static Transform& sourceAt(Vector2 at) {
        Transform& source = SceneObject::create("Paint item").transform();
        source.setPosition(Vector3(at, 0));
        return source;
    }

    // Changes a copy and sets the whole list at once. The entry goes to the back, so it is the
    // first only if the list was empty.
    void add(const RoomEditorPaintEffectEntry& entry) const {
        auto entries = _effect->paintStateOverTimeRx.value();
        entries.push_back(entry);
        _effect->paintStateOverTimeRx.setValue(entries);
    }
    // Erases the first entry equal to this one. It must be in the list, as erasing at the end
    // iterator is undefined.
    void remove(const RoomEditorPaintEffectEntry& entry) const {
        auto entries = _effect->paintStateOverTimeRx.value();
        entries.erase(std::ranges::find(entries, entry));
        _effect->paintStateOverTimeRx.setValue(entries);
    }

    std::vector<int> running() const {
        std::vector<int> ids;
        for (const auto& [id, paint] : _effect->currentlyRunningEntries.value()) {
            ids.push_back(id);
        }
        return ids;
    }
    static void expectOff() {
        EXPECT_EQ(RoomEditorSettings::_PaintIdGlobal(), -1);
        EXPECT_EQ(RoomEditorSettings::_PaintRadius(), 0);
        EXPECT_EQ(RoomEditorSettings::_PaintWorldPos(), Vector2(0, 0));
    }

    Handle<PaintableUsingSpinePaletteAsset> red;
    Handle<PaintableUsingSpinePaletteAsset> blue;
    DisposableTracker _tracker;
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorPaintEffectInit> _effect;
};

TEST_F(PaintEffectTest, APaintSpreadsFromItsItemAndShrinksBackWhereItWasLastSeen) {
    // Leaves values behind for the effect to clear; without them expectOff() could pass on globals
    // that nothing had touched.
    RoomEditorSettings::SetGlobalPaintEffectOn(9, 2, {1, 1});
    start();
    step();
    expectOff();
    EXPECT_TRUE(running().empty());

    Transform& item = sourceAt({2, -1});
    const RoomEditorPaintEffectEntry onWall(7, item, red, None);
    add(onWall);
    step(2);
    EXPECT_EQ(running(), std::vector{7});
    // Half of the one-second spread to 6 gives 3; the tolerance leaves room for the frames already
    // stepped.
    stepSeconds(0.5f);
    EXPECT_EQ(RoomEditorSettings::_PaintIdGlobal(), 7);
    EXPECT_NEAR(RoomEditorSettings::_PaintRadius(), 3, 0.25f);
    EXPECT_EQ(RoomEditorSettings::_PaintWorldPos(), Vector2(2, -1));
    // The spread follows the finger.
    item.setPosition({3, -1, 0});
    // About 1.2 seconds have now passed, longer than the spread lasts, so the radius rests at
    // exactly 6.
    stepSeconds(0.7f);
    EXPECT_EQ(RoomEditorSettings::_PaintRadius(), 6);
    EXPECT_EQ(RoomEditorSettings::_PaintWorldPos(), Vector2(3, -1));

    // The item goes; the spread shrinks where it was last seen, and the globals go off after it.
    remove(onWall);
    item.sceneObject().destroy();
    step(2);
    EXPECT_EQ(running(), std::vector{7});
    // Shrinking loses 12 a second, so after two frames more than half the radius is left.
    EXPECT_GT(RoomEditorSettings::_PaintRadius(), 3);
    EXPECT_EQ(RoomEditorSettings::_PaintWorldPos(), Vector2(3, -1));
    stepSeconds(0.6f);
    EXPECT_TRUE(running().empty());
    expectOff();
}

TEST_F(PaintEffectTest, AnEqualEntryOrOneBehindTheFirstChangesNothingAndAnotherFirstReplacesIt) {
    start();
    Transform& first = sourceAt({1, 0});
    Transform& second = sourceAt({5, 0});
    const RoomEditorPaintEffectEntry redOnWall(3, first, red, None);
    add(redOnWall);
    stepSeconds(1.2f);
    ASSERT_EQ(RoomEditorSettings::_PaintRadius(), 6);

    // The same paint on the same surface from another item, taking the first's place within one frame.
    add(RoomEditorPaintEffectEntry(3, second, red, None));
    add(RoomEditorPaintEffectEntry(4, second, blue, None));
    // Leaves the equal red entry in front and blue behind it. A radius still at 6 three frames
    // later shows that the spread neither began again nor started to shrink.
    remove(redOnWall);
    step(3);
    EXPECT_EQ(running(), std::vector{3});
    EXPECT_EQ(RoomEditorSettings::_PaintRadius(), 6);

    // Another paint becomes the first: the old one shrinks around the new source, then the new one grows.
    remove(RoomEditorPaintEffectEntry(3, second, red, None));
    step(2);
    EXPECT_EQ(running(), std::vector{3});
    EXPECT_EQ(RoomEditorSettings::_PaintIdGlobal(), 3);
    EXPECT_EQ(RoomEditorSettings::_PaintWorldPos(), Vector2(5, 0));
    // The shrinking takes 0.5 of these seconds, so blue has grown for only about 0.1 and is near
    // 0.6.
    stepSeconds(0.6f);
    EXPECT_EQ(running(), std::vector{4});
    EXPECT_EQ(RoomEditorSettings::_PaintIdGlobal(), 4);
    EXPECT_LT(RoomEditorSettings::_PaintRadius(), 3);

    // A change while it shrinks ends that shrinking at once.
    remove(RoomEditorPaintEffectEntry(4, second, blue, None));
    step(2);
    EXPECT_EQ(running(), std::vector{4});
    // Red comes back two frames into blue's half-second of shrinking, and its id runs without
    // waiting for the rest.
    add(redOnWall);
    step(2);
    EXPECT_EQ(running(), std::vector{3});

    // Ending the editor switches everything off.
    _tracker.Dispose();
    // Red was still running, and no frame is stepped here: disposing alone resets the globals,
    // with no shrinking first.
    expectOff();
}

} // namespace
} // namespace dv::game
