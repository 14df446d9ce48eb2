// The ambulance's mask and defibrillator lay on its shelf in older saves, and hang on hooks of their own now: only a
// save from before the hooks, which has no record of them, is changed. The sun hat on Home's coat hooks was a thing to
// look at in older saves, and is a garment now.

#include "core/json/json.h"
#include "core/text/strings.h"
#include "game/register_types.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/save_file.h"
#include "support/engine/app_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace GamePlaySaving;
using ::testing::ElementsAre;

constexpr auto MASK = R"({"t":1,"loc":{"t":0,"id":"AmbulanceMask"},"pos":{"x":-0.25,"y":0.02,"z":-0.04},"prs":[]})";
constexpr auto DEFIBRILLATOR =
    R"({"t":1,"loc":{"t":0,"id":"AmbulanceDefibrillator"},"pos":{"x":0.25,"y":0.02,"z":-0.08},"prs":[]})";

std::string hook(const char* name, const char* holding) {
    const std::string held = *holding ? format(R"({{\"t\":1,\"v\":\"{}\"}})", holding) : "";
    return format(
        R"({{"t":1,"loc":{{"t":0,"id":"Ambulance/{}"}},"pos":{{"x":0,"y":2.97}},"prs":[{{"t":3,"snp":"[{}]"}}]}})",
        name, held);
}

std::string shelf(const std::vector<std::string>& lying) {
    std::vector<std::string> entries;
    for (const std::string& id : lying) {
        entries.push_back(format(R"({{\"t\":1,\"v\":\"{}\"}})", id));
    }
    return format(
        R"({{"t":1,"loc":{{"t":0,"id":"Ambulance/Shelf"}},"pos":{{"x":-1.55,"y":2.19}},"prs":[{{"t":12,"srf":"[{}]"}}]}})",
        MkStr(entries, ","));
}

SaveFile file(const std::vector<std::string>& records) {
    return SaveFile::ReadFromJsonSync(format(R"({{"saveDatas":[{}]}})", MkStr(records, ",")), "test");
}

std::string text(const SaveFile& saved) {
    std::vector<std::string> records;
    for (const SaveDataPtr& record : saved.saveDatas) {
        records.push_back(SaveDataConverter::WriteJson(*record).write());
    }
    return MkStr(records, "\n");
}

class HooksAddedSinceTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    /// Read once the types are known.
    static SaveFile shippedFile() {
        return file(
            {hook("MaskHook", "AmbulanceMask"), hook("DefibrillatorHook", "AmbulanceDefibrillator"), shelf({})});
    }
};

TEST_F(HooksAddedSinceTest, ASaveFromBeforeTheHooksHangsWhatItHasOnTheShelfOnThemAndLeavesTheRest) {
    const SaveFile shipped = shippedFile();
    // Both on the shelf, as such a save has them.
    SaveFile both = file({shelf({"AmbulanceMask", "AmbulanceDefibrillator"}), MASK, DEFIBRILLATOR});
    EXPECT_THAT(HangOnHoldersAddedSince(both, shipped, "clinic"),
                ElementsAre("AmbulanceMask", "AmbulanceDefibrillator"));
    EXPECT_EQ(text(both), text(file({shelf({}), hook("MaskHook", "AmbulanceMask"),
                                     hook("DefibrillatorHook", "AmbulanceDefibrillator")})));
    // Opened again, it is a save with hooks.
    EXPECT_THAT(HangOnHoldersAddedSince(both, shipped, "clinic"), ElementsAre());

    // The mask that a child left elsewhere stays there, with its record, and its hook has none.
    SaveFile one = file({shelf({"AmbulanceDefibrillator"}), MASK, DEFIBRILLATOR});
    EXPECT_THAT(HangOnHoldersAddedSince(one, shipped, "clinic"), ElementsAre("AmbulanceDefibrillator"));
    EXPECT_EQ(text(one), text(file({shelf({}), MASK, hook("DefibrillatorHook", "AmbulanceDefibrillator")})));

    // Another location's save is not the Clinic's.
    SaveFile home = file({shelf({"AmbulanceMask"}), MASK});
    EXPECT_THAT(HangOnHoldersAddedSince(home, shipped, "home"), ElementsAre());
}

// A save made since has a record of each hook, empty or not: a tool that a child laid on the shelf since stays there,
// even where older saves had it, to the float.
TEST_F(HooksAddedSinceTest, ASaveWithTheHooksIsNotChangedWhereverItsToolsLie) {
    const SaveFile shipped = shippedFile();
    SaveFile saved = file({hook("MaskHook", ""), hook("DefibrillatorHook", ""),
                           shelf({"AmbulanceMask", "AmbulanceDefibrillator"}), MASK, DEFIBRILLATOR});
    const std::string before = text(saved);
    EXPECT_THAT(HangOnHoldersAddedSince(saved, shipped, "clinic"), ElementsAre());
    EXPECT_EQ(text(saved), before);
}

/// A spawned thing's record at `x`, with these property records.
std::string thing(const std::string& id, float x, const std::string& properties = "") {
    return format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":{},"y":0}},"prs":[{}]}})", id, x, properties);
}

constexpr auto SUN_HAT = R"({"t":23,"p":{"dolls/palettes/cloth":"sun"},"a":"clothes/hats/sun_hat"})";

class ThingsNowClothesTest : public HooksAddedSinceTest {};

// The hooks' sun hat of an older save opens as the garment, where it was and under its own instance id, in whatever
// holds it; one that the catalogue made as a garment since, and what else the save has, stay as they are.
TEST_F(ThingsNowClothesTest, TheOldSunHatOpensAsTheGarmentOnItsHookAndOneMadeSinceStays) {
    const std::string made = thing("living_room/sun_hat%made-since", 2, SUN_HAT);
    SaveFile saved = file({
        R"({"t":1,"loc":{"t":2,"nid":"Right","sp":"CoatHooks"},"pos":{"x":0,"y":0},"prs":[{"t":3,"snp":)"
        R"("[{\"t\":0,\"v\":\"living_room/sun_hat%sun_hat\"}]"}]})",
        thing("living_room/sun_hat%sun_hat", 0.5f, R"({"t":24,"f":true})"),
        made,
        thing("living_room/bag%bag", 1),
    });

    EXPECT_THAT(DressThingsThatBecameClothes(saved), ElementsAre("living_room/sun_hat%sun_hat"));
    EXPECT_EQ(text(saved), text(file({
                               R"({"t":1,"loc":{"t":2,"nid":"Right","sp":"CoatHooks"},"pos":{"x":0,"y":0},"prs":[)"
                               R"({"t":3,"snp":"[{\"t\":0,\"v\":\"clothes/garment%sun_hat\"}]"}]})",
                               thing("clothes/garment%sun_hat", 0.5f, format(R"({{"t":24,"f":true}},{})", SUN_HAT)),
                               made,
                               thing("living_room/bag%bag", 1),
                           })));
    // Opened again, it is a save of the garment.
    EXPECT_THAT(DressThingsThatBecameClothes(saved), ElementsAre());
}

} // namespace
} // namespace dv::game
