/*
 * Plays a board with two projections, space and sea, through taps, drops, saves and reloads. The
 * fixture finds the board by name on each call, so its helpers still work after a reload has
 * rebuilt the location. Most checks pair the state of a hologram with the part drawn under
 * "Projection", since the two must agree. State is also read as a JSON record, either written from
 * the open board or damaged in the saved text and loaded again. The last test needs no location
 * and covers the record of a single hologram.
 */
#include "core/json/json.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/data_folder.h"
#include "game/clickables/toggle_clickable.h"
#include "game/holograms/hologram_board.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

constexpr auto BOARD = R"({"Board": {"extends": "holograms/board", "position": [0, -2.0]}})";

class HologramBoardTest : public LocationTest {
protected:
    // A cast to a reference throws when the object is of another kind, so a wrong template ends
    // the test here and not in a later check.
    HologramBoardInit& board() const { return dynamic_cast<HologramBoardInit&>(object("Board")); }
    // Index 0 is space and index 1 is sea, the same order as in the record's "arr".
    HologramInit& space() const { return board().hologram(0); }
    HologramInit& sea() const { return board().hologram(1); }
    engine::SceneObject& part(std::string_view path) const { return *object("Board").sceneObject().find(path); }
    bool shows(std::string_view projection) const {
        return part(std::string("Projection/") + std::string(projection)).isActiveSelf();
    }
    void tapPower() { tapSwitch("Power"); }
    // The tap lands on the screen point over the switch, so an object lying there can take it
    // instead.
    void tapSwitch(std::string_view name) { player.tap(screen(Vector2(part(name).transform().position()))); }
    Vector2 projectionCentre() const { return Vector2(part("Projection").transform().position()); }
    // Builds the record from the board as it stands, without closing the location.
    Json record() const { return SaveDataConverter::WriteJson(*board().CreateSaveData()); }
};

// One board is carried through all the steps, each starting from the state that the last one left:
// off, sea, space, off, space again, then a reload.
TEST_F(HologramBoardTest, TheSwitchesPickOneProjectionAndThePowerButtonShowsOrHidesIt) {
    open(BOARD);
    settle();
    ASSERT_EQ(board().hologramCount(), 2U);
    EXPECT_FALSE(board().isOn());
    EXPECT_FALSE(space().isEnabled() || sea().isEnabled());
    EXPECT_FALSE(shows("Space") || shows("Sea"));

    // Off, a switch turns the board on first, and then shows only its own projection.
    tapSwitch("SeaSwitch");
    ASSERT_TRUE(stepUntil([&] { return sea().isEnabled(); }, 60));
    EXPECT_TRUE(board().isOn());
    EXPECT_FALSE(space().isEnabled());
    EXPECT_TRUE(shows("Sea") && !shows("Space"));

    // On, another switch hides the current projection and shows its own.
    tapSwitch("SpaceSwitch");
    ASSERT_TRUE(stepUntil([&] { return space().isEnabled(); }, 60));
    EXPECT_FALSE(sea().isEnabled());
    EXPECT_EQ(board().currentHologram(), Handle(space()));
    // The switch of the projection that shows takes no taps.
    tapSwitch("SpaceSwitch");
    // That nothing happens cannot be waited for, so time passes before the check that space still
    // shows.
    stepSeconds(0.5f);
    EXPECT_TRUE(space().isEnabled());

    tapPower();
    ASSERT_TRUE(stepUntil([&] { return !board().isOn(); }, 60));
    EXPECT_FALSE(space().isEnabled() || sea().isEnabled());
    tapPower();
    ASSERT_TRUE(stepUntil([&] { return board().isOn(); }, 60));
    // Switching off keeps the choice: space returns, though neither hologram was enabled in
    // between.
    EXPECT_TRUE(space().isEnabled());
    EXPECT_FALSE(sea().isEnabled());

    const Json saved = record();
    EXPECT_EQ(saved.at("t").asInt(), 6);
    EXPECT_EQ(saved.at("act").asString(), "space");
    EXPECT_TRUE(saved.at("tgl").at("tgl").asBool());
    ASSERT_EQ(saved.at("arr").size(), 2U);
    EXPECT_EQ(saved.at("arr").at(0).at("Key").asString(), "space");
    EXPECT_EQ(saved.at("arr").at(1).at("Key").asString(), "sea");

    reopen();
    EXPECT_TRUE(board().isOn());
    EXPECT_EQ(board().currentHologram(), Handle(space()));
    EXPECT_TRUE(space().isEnabled() && shows("Space"));
    EXPECT_FALSE(sea().isEnabled() || shows("Sea"));
}

TEST_F(HologramBoardTest, ARecordThatNamesNoHologramOrLacksPartsRestoresTheFirstHologramWithTheBoardOff) {
    open(BOARD);
    settle();
    // Three things are wrong at once: "moon" names no hologram, "fish" is the only entry in the
    // list, and the "tgl" part is absent.
    const Json saved = Json::parse(R"({"t": 6, "loc": {"t": 0, "id": "Board"}, "act": "moon",
                                       "arr": [{"Key": "fish", "Value": {"spwn": []}}]})");
    const SaveDataPtr read = SaveDataConverter::ReadFromJObject(saved);
    const auto& typed = dynamic_cast<const HologramBoardSaveData&>(*read);
    // Reading keeps the unknown name as it is; only the restore below, which has the board's
    // holograms, falls back to space.
    EXPECT_EQ(typed.activeHologram, "moon");
    SetStateFromSaveResult results;
    const SaveDataLookup none = [](const IObjectId&) { return SaveDataPtr(); };
    read->restore({board(), commonArgs(), none, results});
    EXPECT_EQ(log.take("Hologram with name fish not found in the scene."), 1);
    step(2);
    EXPECT_EQ(board().currentHologram(), Handle(space()));
    EXPECT_FALSE(board().isOn());
    EXPECT_FALSE(space().isEnabled() || sea().isEnabled());
    // What the record left out is written out in full again.
    const Json again = record();
    EXPECT_EQ(again.at("act").asString(), "space");
    EXPECT_FALSE(again.at("tgl").at("tgl").asBool());
    // The ids are JSON text inside a string, so an empty list reads "[]" and a filled one has to
    // be parsed a second time.
    EXPECT_EQ(again.at("arr").at(1).at("Value").at("ids").asString(), "[]");
}

// A hologram whose record cannot be read, or the list of them, is lost alone with a warning, and starts afresh: the
// board opens on, showing the projection that it showed.
TEST_F(HologramBoardTest, AHologramWhoseRecordCannotBeReadIsLostAlone) {
    open(BOARD);
    settle();
    tapSwitch("SeaSwitch");
    ASSERT_TRUE(stepUntil([&] { return sea().isEnabled(); }, 60));
    close();
    const std::string sound = savedText();
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> damages{
        {"a hologram", [](Json& board) { board["arr"].elements()[0]["Key"] = 5; }},
        {"the list", [](Json& board) { board["arr"] = "both"; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Parsed afresh in each round, so that the second damage does not come on top of the
        // first.
        Json saved = Json::parse(sound);
        for (Json& record : saved["saveDatas"].elements()) {
            if (record.at("t").asInt() == 6) {
                damage(record);
            }
        }
        // The damaged text must be in place before the restart, for the next open to read it.
        engine::dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved.write());
        restart();
        open();
        settle();
        EXPECT_THAT(log.lines(LogT::Warning), ::testing::Contains(::testing::HasSubstr("cannot be read")));
        EXPECT_TRUE(board().isOn());
        EXPECT_EQ(board().currentHologram(), Handle(sea()));
        EXPECT_TRUE(sea().isEnabled() && shows("Sea"));
        log.take("cannot be read");
        close();
    }
}

TEST_F(HologramBoardTest, WhatIsDroppedOnTheBoardGoesIntoTheProjectionThatShowsAndStaysThereAfterAReload) {
    open(BOARD);
    spawn("holograms/planet", {3, -2.5});
    settle();
    // Off, the board takes nothing: the planet falls to the floor in front of the console, and not behind it.
    drag("planet", projectionCentre());
    EXPECT_FALSE(holderObjectOf(object("planet")));
    EXPECT_LE(object("planet").position2D().y, object("Board").position2D().y);
    // The smaller z is nearer the viewer.
    EXPECT_LT(object("planet").transform().position().z, object("Board").transform().position().z);
    // Lying there, it covers the sea switch; taken aside, it leaves the switch to the finger.
    drag("planet", {3, -2.5});

    tapSwitch("SeaSwitch");
    ASSERT_TRUE(stepUntil([&] { return sea().isEnabled(); }, 60));
    drag("planet", projectionCentre());
    // The holder is the board as a whole; which projection has the planet shows only in each
    // hologram's own snapped list.
    ASSERT_EQ(holderObjectOf(object("planet")), Handle<InteractableObjectBaseInit>(board()));
    EXPECT_TRUE(sea().currentlySnapped().value().find(object("planet")));
    EXPECT_TRUE(space().currentlySnapped().value().empty());
    const Json saved = record();
    EXPECT_EQ(Json::parse(saved.at("arr").at(1).at("Value").at("ids").asString()).size(), 1U);
    // Angles run parallel to the ids, one for each object held.
    EXPECT_EQ(saved.at("arr").at(1).at("Value").at("ang").size(), 1U);

    reopen();
    EXPECT_TRUE(sea().currentlySnapped().value().find(object("planet")));
    EXPECT_TRUE(shows("Sea"));
}

TEST(HologramSaveDataTest, IdsPairWithAnglesAsFarAsBothGoAndMissingKeysMeanNothing) {
    const Json three = Json::parse(R"({
        "ids": "[{\"t\":0,\"v\":\"holograms/star%a\"},{\"t\":0,\"v\":\"holograms/star%b\"},{\"t\":0,\"v\":\"holograms/star%c\"}]",
        "ang": [{"x": 0, "y": 0, "z": 30}, {"x": 0, "y": 0, "z": 60}]})");
    const HologramSaveData read = HologramSaveData::ReadFromJObject(three);
    // Three ids meet two angles, so two pairs remain and star%c is dropped; writing them out again
    // gives two ids.
    ASSERT_EQ(read.snappedObjects.size(), 2U);
    EXPECT_EQ(read.snappedObjects[1].second.z, 60);
    EXPECT_TRUE(read.blackHoleSpawnerDatas.empty());
    const Json written = read.WriteToJObject();
    EXPECT_EQ(Json::parse(written.at("ids").asString()).size(), 2U);
    EXPECT_TRUE(written.at("spwn").isArray());

    const HologramSaveData empty = HologramSaveData::ReadFromJObject(Json::object());
    EXPECT_TRUE(empty.snappedObjects.empty());
    EXPECT_TRUE(empty.blackHoleSpawnerDatas.empty());
}

} // namespace
} // namespace dv::game
