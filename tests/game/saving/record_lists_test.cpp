// What a location makes of the lists of what its holders and surfaces hold, in a file that a child's game wrote and
// that has since been damaged: two records that list one thing, and a list that cannot be read.

#include "core/json/json.h"
#include "engine/storage/data_folder.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RecordListsTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("hook", R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {
            "properties": {"SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}],
                                             "snapParent": "Top"}}}},
            "children": {"Top": {"position": [0, 1]}}})");
        addTemplate("ball", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
            "properties": {"Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]}}}}})");
        // In the order of their names, which is the order of their records.
        open(R"({"AHook": {"extends": "hook", "position": [-6, -2.5]},
                 "BTable": {"extends": "test/table", "position": [-2, -2.5]},
                 "CTable": {"extends": "test/table", "position": [2, -2.5]},
                 "DHook": {"extends": "hook", "position": [6, -2.5]}})");
        spawn("ball", {0, 0});
        settle();
        save();
        file = Json::parse(savedText());
        ballId = object("ball").objectId().toJson();
        ball = ballId.write();
    }

    /// Opens the location in the next launch with the records of these holders and surfaces holding what they say.
    void relaunchWith(const std::map<std::string, Json>& lists) {
        Json damaged = file;
        for (Json& record : damaged["saveDatas"].elements()) {
            const std::string name = record["loc"]["id"].asString();
            // The ground that it fell onto lets go of it, so that only the lists of each case name it.
            if (name == "Ground") {
                Json& ground = record["prs"].elements().front()["srf"];
                Json::Array kept;
                const Json listed = Json::parse(ground.asString());
                for (const Json& id : listed.elements()) {
                    if (!(id == ballId)) {
                        kept.push_back(id);
                    }
                }
                ground = Json::array(std::move(kept)).write();
            }
            if (const auto list = lists.find(name); list != lists.end()) {
                const bool hook = name.ends_with("Hook");
                record["prs"] =
                    Json::array({Json::object({{"t", hook ? 3 : 12}, {hook ? "snp" : "srf", list->second}})});
            }
        }
        close();
        restart();
        engine::dataFolder().write("Save_TestRoom.dat", damaged.write());
        open();
    }

    /// Who of the four holds the ball now, by what each holds and by what the next save writes.
    std::vector<std::string> holdersOfTheBall() {
        std::vector<std::string> holders;
        for (const char* name : {"AHook", "BTable", "CTable", "DHook"}) {
            const auto& held = std::string_view(name).ends_with("Hook")
                                   ? object(name).GetProperty<ICustomSnapperHolder>()->TryGetSnappedInits()
                                   : object(name).GetProperty<ISurface>()->snappedObjects();
            if (std::ranges::count(held, Handle(object("ball"))) > 0) {
                holders.push_back(name);
            }
        }
        save();
        const Json saved = Json::parse(savedText());
        for (const Json& record : saved.at("saveDatas").elements()) {
            for (const Json& property : record.at("prs").elements()) {
                for (const char* key : {"snp", "srf"}) {
                    if (property.contains(key) && property.at(key).asString().find(ball) != std::string::npos) {
                        holders.push_back(record.at("loc").at("id").asString() + " saved");
                    }
                }
            }
        }
        return holders;
    }

    Json file;
    Json ballId;
    std::string ball;
};

// Of two records that list one thing, the first has it, with one warning, whatever kind of holder each is: it can be in
// one place only. A surface after a hook took it as well, and it was listed by both.
TEST_F(RecordListsTest, OfTwoRecordsThatListOneThingTheFirstHasIt) {
    struct Case {
        std::string first;
        std::string second;
    };
    for (const Case& c :
         std::vector<Case>{{"AHook", "BTable"}, {"BTable", "DHook"}, {"BTable", "CTable"}, {"AHook", "DHook"}}) {
        SCOPED_TRACE(c.first + " and " + c.second);
        const Json list = Json("[" + ball + "]");
        relaunchWith({{c.first, list}, {c.second, list}});
        EXPECT_EQ(log.take("is listed by"), 1);
        EXPECT_THAT(log.takeErrors(), IsEmpty());
        EXPECT_EQ(holdersOfTheBall(), (std::vector<std::string>{c.first, c.first + " saved"}));
        // The next launch finds it there, without a word.
        relaunch();
        EXPECT_EQ(holdersOfTheBall(), (std::vector<std::string>{c.first, c.first + " saved"}));
        EXPECT_EQ(log.take("is listed by"), 0);
    }
}

// A list that cannot be read costs only itself, with a warning that says whose record it was; the ball comes back
// where its own record puts it, and the list is written sound again.
TEST_F(RecordListsTest, AListThatCannotBeReadIsLostAloneAndTheWarningNamesWhoseItWas) {
    for (const Json& damaged : {Json(5), Json("{half"), Json("5"), Json("[5]")}) {
        SCOPED_TRACE(damaged.write());
        for (const char* holder : {"AHook", "BTable"}) {
            SCOPED_TRACE(holder);
            relaunchWith({{holder, damaged}});
            EXPECT_THAT(log.lines(LogT::Warning), Contains(HasSubstr(format(" of `{}`", holder))));
            log.take(format(" of `{}`", holder));
            EXPECT_THAT(log.takeErrors(), IsEmpty());
            // It comes down on the ground below where its record puts it.
            EXPECT_EQ(objects("ball").size(), 1U);
            EXPECT_EQ(holdersOfTheBall(), std::vector<std::string>{"Ground saved"});
        }
    }
}

} // namespace
} // namespace dv::game
