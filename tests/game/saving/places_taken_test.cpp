// Where the Clinic's ambulance parks now, an older save may have somebody or something standing: it opens where the
// shipped file has it, or beside the ambulance, and nothing else of the save changes.

#include "core/json/json.h"
#include "core/text/strings.h"
#include "game/register_types.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/item_position.h"
#include "game/saving/object_location.h"
#include "game/saving/save_file.h"
#include "support/engine/app_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace GamePlaySaving;
using ::testing::ElementsAre;

const std::string NURSE = R"({"t":1,"id":"characters/grown_up%nurse"})";
const std::string BAG = R"({"t":1,"id":"clinic/blood_bag%blood_bag"})";
const std::string DOLL = R"({"t":1,"id":"characters/child%ana"})";
const std::string TEDDY = R"({"t":1,"id":"playroom/teddy%clinic_teddy"})";

std::string standing(const std::string& location, float x, float y, const std::string& held = "") {
    const std::string shelf = held.empty() ? "" : format(R"({{"t":12,"srf":"[{{\"t\":0,\"v\":\"{}\"}}]"}})", held);
    return format(R"({{"t":1,"loc":{},"pos":{{"x":{},"y":{},"z":-0.5}},"prs":[{}]}})", location, x, y, shelf);
}

SaveFile file(const std::vector<std::string>& records) {
    return SaveFile::ReadFromJsonSync(format(R"({{"saveDatas":[{}]}})", MkStr(records, ",")), "test");
}

Vector3 placeOf(const SaveFile& saved, const std::string& location) {
    const IObjectId id = IObjectLocation::read(Json::parse(location)).GetObjectId();
    for (const SaveDataPtr& record : saved.saveDatas) {
        if (record->GetLocation().GetObjectId() == id) {
            return *ItemPositionSaveData::ReadFromJObject(SaveDataConverter::WriteJson(*record)).AsRegularPosition();
        }
    }
    throw std::runtime_error("no record of " + location);
}

class PlacesTakenTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }
};

TEST_F(PlacesTakenTest, WhatStoodWhereTheAmbulanceParksOpensWhereItIsShippedOrBesideTheAmbulance) {
    // As shipped now: the nurse stands in the ward, the blood bag where the ambulance parks; the wards' ground lies
    // 5.1 up in the Clinic.
    const SaveFile shipped = file({standing(NURSE, -5.8f, 4.45f), standing(BAG, -10.35f, 4.9f)});
    // An older save, in the frame of the ground: the nurse, the bag, a doll and the drip stand where the ambulance
    // parks now, an apple in the ward, and a teddy on a shelf on the wall behind.
    const std::string ground = R"({"t":0,"id":"WardsGround"})";
    const std::string stand = R"({"t":0,"id":"DripStand"})";
    const std::string apple = R"({"t":1,"id":"food/apple%apple"})";
    const std::string shelf = R"({"t":0,"id":"Shelf"})";
    const std::string spot = R"({"t":0,"id":"WardsAmbulanceSpot"})";
    const std::vector<std::string> onGround{
        R"({\"t\":0,\"v\":\"characters/grown_up%nurse\"})", R"({\"t\":0,\"v\":\"clinic/blood_bag%blood_bag\"})",
        R"({\"t\":0,\"v\":\"characters/child%ana\"})",      R"({\"t\":1,\"v\":\"DripStand\"})",
        R"({\"t\":0,\"v\":\"food/apple%apple\"})",          R"({\"t\":1,\"v\":\"WardsAmbulanceSpot\"})"};
    SaveFile saved = file({format(R"({{"t":1,"loc":{},"pos":{{"x":0,"y":-2.7}},"prs":[{{"t":12,"srf":"[{}]"}}]}})",
                                  ground, MkStr(onGround, ",")),
                           standing(NURSE, -12, -0.65f), standing(BAG, -10.35f, -0.2f), standing(DOLL, -11, -0.7f),
                           standing(stand, -9.85f, 0.2f), standing(apple, 2, -0.65f),
                           standing(shelf, -12, 1, "playroom/teddy%clinic_teddy"), standing(TEDDY, 0.2f, -0.02f),
                           standing(spot, -11.6f, -0.7f)});
    EXPECT_THAT(
        MoveOutOfPlacesTakenSince(saved, shipped, "clinic"),
        ElementsAre("characters/grown_up%nurse", "clinic/blood_bag%blood_bag", "characters/child%ana", "DripStand"));
    const auto near = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < 1e-5f; };
    EXPECT_PRED2(near, placeOf(saved, NURSE), Vector3(-5.8f, -0.65f, -0.5f)) << "Where she is shipped, at her depth.";
    EXPECT_PRED2(near, placeOf(saved, BAG), Vector3(-7.85f, -0.2f, -0.5f)) << "Shipped where the ambulance parks too.";
    EXPECT_PRED2(near, placeOf(saved, DOLL), Vector3(-7.5f, -0.7f, -0.5f)) << "Shipped nowhere: beside the bag.";
    EXPECT_PRED2(near, placeOf(saved, stand), Vector3(-4.85f, 0.75f, -0.5f)) << "By the pink bed, as shipped now.";
    EXPECT_PRED2(near, placeOf(saved, apple), Vector3(2, -0.65f, -0.5f));
    EXPECT_PRED2(near, placeOf(saved, shelf), Vector3(-12, 1, -0.5f)) << "Only what stands on the ground moves.";
    EXPECT_PRED2(near, placeOf(saved, TEDDY), Vector3(0.2f, -0.02f, -0.5f)) << "What lies on something stays on it.";
    EXPECT_PRED2(near, placeOf(saved, spot), Vector3(-11.6f, -0.7f, -0.5f))
        << "The spot beneath the car, which keeps the floor clear of it, stays under it.";
    EXPECT_EQ(saved.saveDatas.size(), 9u);

    // Done once, there is nothing more to do; and another location is never touched.
    EXPECT_THAT(MoveOutOfPlacesTakenSince(saved, shipped, "clinic"), ElementsAre());
    // A save made since has the drip stand where it stands now, or where a child carried it: even carried to where
    // the ambulance parks, along with a suitcase, nothing moves when it opens.
    const std::string suitcase = R"({"t":1,"id":"visitors/suitcase%zoe_suitcase"})";
    const auto madeWith = [&](Vector2 dripStand) {
        return file({format(R"({{"t":1,"loc":{},"pos":{{"x":0,"y":-2.7}},"prs":[{{"t":12,"srf":"[{}]"}}]}})", ground,
                            R"({\"t\":1,\"v\":\"DripStand\"},{\"t\":0,\"v\":\"visitors/suitcase%zoe_suitcase\"})"),
                     standing(stand, dripStand.x, dripStand.y), standing(suitcase, -13.43f, -0.36f)});
    };
    // The last is let go on the floor at the depth that the stand takes there, five steps along the line that an
    // earlier opening left.
    for (const Vector2& dripStand : {Vector2(-4.858f, 0.736f), Vector2(-12.5f, 0.3f), Vector2(-9.9f, 0.2f),
                                     Vector2(-6.0f, 0.2f), Vector2(-7.7f, 0.745f), Vector2(-6.1f, 0.7361438f)}) {
        SaveFile now = madeWith(dripStand);
        EXPECT_THAT(MoveOutOfPlacesTakenSince(now, shipped, "clinic"), ElementsAre()) << dripStand.x;
        EXPECT_PRED2(near, placeOf(now, suitcase), Vector3(-13.43f, -0.36f, -0.5f));
        EXPECT_PRED2(near, placeOf(now, stand), Vector3(dripStand, -0.5f));
    }
    // One made while the ambulance parked nearer the wall has the drip stand where its bonnet is now, and what lay
    // behind it while it was away: the stand opens by the pink bed and the suitcase beside the car, once.
    SaveFile nearer = madeWith(Vector2(-8.75f, 0.745f));
    EXPECT_THAT(MoveOutOfPlacesTakenSince(nearer, shipped, "clinic"),
                ElementsAre("DripStand", "visitors/suitcase%zoe_suitcase"));
    EXPECT_PRED2(near, placeOf(nearer, stand), Vector3(-4.85f, 0.75f, -0.5f));
    EXPECT_PRED2(near, placeOf(nearer, suitcase), Vector3(-7.85f, -0.36f, -0.5f));
    EXPECT_THAT(MoveOutOfPlacesTakenSince(nearer, shipped, "clinic"), ElementsAre());
    // The drip stand carried down to the reception, where its place under that floor's ground falls on the line that
    // an earlier opening left in the ward: nothing moves, the spot beneath the car least of all.
    const std::string reception = R"({"t":0,"id":"GroundFloorGround"})";
    SaveFile carried = file(
        {format(R"({{"t":1,"loc":{},"pos":{{"x":0,"y":-2.7}},"prs":[{{"t":12,"srf":"[{}]"}}]}})", ground,
                R"({\"t\":1,\"v\":\"WardsAmbulanceSpot\"},{\"t\":0,\"v\":\"visitors/suitcase%zoe_suitcase\"})"),
         format(R"({{"t":1,"loc":{},"pos":{{"x":0,"y":-2.7}},"prs":[{{"t":12,"srf":"[{}]"}}]}})", reception,
                R"({\"t\":1,\"v\":\"DripStand\"})"),
         standing(stand, -5.054f, 0.7403588f), standing(spot, -10.7f, -0.7f), standing(suitcase, -13.43f, -0.36f)});
    EXPECT_THAT(MoveOutOfPlacesTakenSince(carried, shipped, "clinic"), ElementsAre());
    EXPECT_PRED2(near, placeOf(carried, spot), Vector3(-10.7f, -0.7f, -0.5f));
    EXPECT_PRED2(near, placeOf(carried, suitcase), Vector3(-13.43f, -0.36f, -0.5f));
    SaveFile home = file({standing(ground, 0, -2.7f, "characters/child%ana"), standing(DOLL, -11, -0.7f)});
    EXPECT_THAT(MoveOutOfPlacesTakenSince(home, shipped, "home"), ElementsAre());
}

// A save from before the ambulance parked in the ward that an earlier build has opened already: that opening lined up
// beside the car, as it parked then, what stood where it parks, so that some of it is under its bonnet now and the drip
// stand and its needle stand a little further along, in front of the medicine cabinet. It opens with nothing under the
// bonnet and the stand and its needle by the pink bed, and what a child put elsewhere, even on the same line, stays.
TEST_F(PlacesTakenTest, AnOldSaveThatAnEarlierBuildOpenedOpensWithNothingUnderTheBonnetAndTheDripStandByThePinkBed) {
    const SaveFile shipped = file({standing(NURSE, -5.8f, 4.45f), standing(BAG, -8, 4.9f)});
    const std::string ground = R"({"t":0,"id":"WardsGround"})";
    const std::string stand = R"({"t":0,"id":"DripStand"})";
    const std::string needle = R"({"t":0,"id":"DripNeedle"})";
    const std::string apple = R"({"t":1,"id":"food/apple%apple"})";
    const auto near = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < 1e-5f; };
    struct Opened {
        const char* how;
        float nurseX;
        float bagX;
        Vector2 needleAt;
        Vector2 standAt;
    };
    // Lined up from 8.6 short of the middle while the car parked nearer the wall, from 7.85 since; the shipped file
    // of the time gave some of them a place of their own.
    for (const Opened& opened : {
             Opened{"nothing had a place", -8.6f, -8.25f, {-7.9f, -0.4f}, {-7.55f, 0.2f}},
             Opened{"the nurse and the bag had theirs", -5.8f, -8, {-8.6f, -0.4f}, {-8.25f, 0.2f}},
             Opened{"a save from before the car parked, opened as it parks now",
                    -5.8f,
                    -8,
                    {-7.85f, -0.4f},
                    {-7.5f, 0.2f}},
             Opened{"a save from while it parked nearer, opened as it parks now",
                    -5.8f,
                    -8,
                    {-7.85f, -0.5f},
                    {-7.5f, 0.745f}},
         }) {
        SCOPED_TRACE(opened.how);
        const std::vector<std::string> onGround{
            R"({\"t\":0,\"v\":\"characters/grown_up%nurse\"})", R"({\"t\":0,\"v\":\"clinic/blood_bag%blood_bag\"})",
            R"({\"t\":0,\"v\":\"food/apple%apple\"})", R"({\"t\":1,\"v\":\"DripNeedle\"})",
            R"({\"t\":1,\"v\":\"DripStand\"})"};
        // The child has put the apple on the same line, one step past the stand.
        SaveFile saved = file({format(R"({{"t":1,"loc":{},"pos":{{"x":0,"y":-2.7}},"prs":[{{"t":12,"srf":"[{}]"}}]}})",
                                      ground, MkStr(onGround, ",")),
                               standing(NURSE, opened.nurseX, -0.65f), standing(BAG, opened.bagX, -0.2f),
                               standing(apple, opened.standAt.x + 0.35f, 0.2f),
                               standing(needle, opened.needleAt.x, opened.needleAt.y),
                               standing(stand, opened.standAt.x, opened.standAt.y)});
        const std::vector<std::string> moved = MoveOutOfPlacesTakenSince(saved, shipped, "clinic");
        EXPECT_THAT(moved, ::testing::IsSupersetOf({"DripNeedle", "DripStand"}));
        EXPECT_THAT(moved, ::testing::Not(::testing::Contains("food/apple%apple")));
        EXPECT_PRED2(near, placeOf(saved, stand), Vector3(-4.85f, 0.75f, -0.5f));
        EXPECT_PRED2(near, placeOf(saved, needle), Vector3(-4.3f, -0.5f, -0.5f));
        EXPECT_PRED2(near, placeOf(saved, NURSE), Vector3(-5.8f, -0.65f, -0.5f));
        EXPECT_PRED2(near, placeOf(saved, BAG), Vector3(-8, -0.2f, -0.5f));
        EXPECT_PRED2(near, placeOf(saved, apple), Vector3(opened.standAt.x + 0.35f, 0.2f, -0.5f));
        EXPECT_THAT(MoveOutOfPlacesTakenSince(saved, shipped, "clinic"), ElementsAre());
    }
}

// A drip stand that a child lets go behind the parked ambulance comes down beside its bonnet, where an earlier build
// lined up the stands of old saves, and at some depths as near to that line as they are. A save of the present game
// keeps a record of the ambulance's mask hook, which came after the ambulance parked in the ward, and is never taken
// for an old one: the elder who stands by the bonnet, inside the stretch, and the stand stay where they were left.
TEST_F(PlacesTakenTest, ASaveMadeSinceTheMasksHookIsNotTakenForAnOldOneWhereverTheDripStandWasLeft) {
    const SaveFile shipped = file({standing(NURSE, -5.8f, 4.45f), standing(BAG, -10.35f, 4.9f)});
    const std::string ground = R"({"t":0,"id":"WardsGround"})";
    const std::string stand = R"({"t":0,"id":"DripStand"})";
    const std::string elder = R"({"t":1,"id":"characters/elder%nana_rose"})";
    const std::string hook = R"({"t":0,"id":"Ambulance/MaskHook"})";
    const auto made = [&](bool withTheHook) {
        std::vector<std::string> records{
            format(R"({{"t":1,"loc":{},"pos":{{"x":0,"y":-2.7}},"prs":[{{"t":12,"srf":"[{}]"}}]}})", ground,
                   R"({\"t\":1,\"v\":\"DripStand\"},{\"t\":0,\"v\":\"characters/elder%nana_rose\"})"),
            // Where the stand comes down beside the bonnet, let go behind the ambulance.
            standing(stand, -7.8527775f, 0.20000005f), standing(elder, -8.15f, -0.64f)};
        if (withTheHook) {
            records.push_back(
                format(R"({{"t":1,"loc":{},"pos":{{"x":0.05,"y":2.97}},"prs":[{{"t":3,"snp":"[]"}}]}})", hook));
        }
        return file(records);
    };
    const auto near = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < 1e-5f; };
    SaveFile now = made(true);
    EXPECT_THAT(MoveOutOfPlacesTakenSince(now, shipped, "clinic"), ElementsAre());
    EXPECT_PRED2(near, placeOf(now, stand), Vector3(-7.8527775f, 0.20000005f, -0.5f));
    EXPECT_PRED2(near, placeOf(now, elder), Vector3(-8.15f, -0.64f, -0.5f));
    // Without that record the same stand tells an old save, as an earlier build's opening left it.
    SaveFile before = made(false);
    EXPECT_THAT(MoveOutOfPlacesTakenSince(before, shipped, "clinic"),
                ElementsAre("DripStand", "characters/elder%nana_rose"));
}

} // namespace
} // namespace dv::game
