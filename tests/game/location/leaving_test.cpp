// A location that is being left starts nothing new: what its machines were about to bring out waits, and nothing asks
// for a thing that would be refused.

#include "core/collections/sequences.h"
#include "game/dna_editor/dna_editor.h"
#include "game/drinks_machines/liquid_machine.h"
#include "game/liquids/liquid_container.h"
#include "game/location/game_controller.h"
#include "game/photos/photo_camera.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/location_test.h"

#include <regex>
#include <set>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class LeavingTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("test/gift_ball", objectWith("test/toy", ""));
        // A tap brings out three balls, a second apart.
        addTemplate("test/gift_box", objectWith("test/thing", R"("Clickable": {"actions": [{"SpawnObjectsAtTransform": {
            "templates": ["test/gift_ball", "test/gift_ball", "test/gift_ball"], "targets": ["A", "B", "C"],
            "randomizeOrder": false, "delayBetweenSpawns": 1}}]})",
                                                R"("children": {"A": {"position": [-1, 2]}, "B": {"position": [0, 2]},
                                                                "C": {"position": [1, 2]}})"));
    }

    struct Case {
        std::string what;
        /// The name of what it brings out, and the address that its ids begin with in a save.
        std::string made;
        std::string address;
        /// Readies it, and starts what brings the thing out a little later.
        std::function<void(LeavingTest&)> arm;
        /// Ends what the child does, once the location has been left or not.
        std::function<void(LeavingTest&)> end = [](LeavingTest&) {};
        /// How many it brings out later.
        std::size_t later = 1;
    };

    void openAll() {
        open(R"({"Juice": {"extends": "drinks_machines/juice_machine", "position": [-5, -2.2]},
                 "Tickets": {"extends": "tickets/ticket_machine", "position": [-2, -2.5]},
                 "Editor": {"extends": "dna_editor/dna_editor", "position": [9, -2.5]},
                 "Gift": {"extends": "test/gift_box", "position": [4, -2.5]}})");
        spawn("photos/photo_camera", {1.5f, GROUND_Y});
    }

    /// Takes what a holder holds out of it and puts it down on the ground at that x.
    void takeOut(const SnapperHolder& holder, float x) {
        const std::vector<Handle<Init>> held = holder.TryGetSnappedInits();
        ASSERT_EQ(held.size(), 1U);
        Init& thing = *held[0];
        SnappingExts::UnsnapThisFromEverything(thing, true);
        thing.getTransform().SetPosition3D({x, GROUND_Y, 0});
        thing.TryFalling(Spawning::FALL_ANYWAY);
    }

    /// The distinct ids in the location's save that begin with that address.
    static std::size_t savedCount(const std::string& address) {
        const std::string text = savedText();
        const std::regex id(std::regex_replace(address, std::regex(R"([/.])"), R"(\$&)") + "%[A-Za-z0-9_-]+");
        std::set<std::string> found;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), id); match != std::sregex_iterator();
             ++match) {
            found.insert(match->str());
        }
        return found.size();
    }

    static std::vector<Case> cases() {
        return {
            {.what = "the juice machine's fresh cup, a frame after a finger takes its full cup",
             .made = "paper_cup",
             .address = "drinks_machines/paper_cup",
             .arm =
                 [](LeavingTest& test) {
                     auto& machine = dynamic_cast<LiquidMachineInit&>(test.object("Juice"));
                     ASSERT_TRUE(test.stepUntil([&] { return !machine.isPouring(); }, 600));
                     test.player.down(0, "paper_cup");
                 },
             .end = [](LeavingTest& test) { test.player.up(0); }},
            {.what = "the ticket machine's ticket, when the finger that tapped it lifts",
             .made = "ticket",
             .address = "tickets/ticket",
             .arm = [](LeavingTest& test) { test.player.down(0, "Tickets"); },
             .end = [](LeavingTest& test) { test.player.up(0); }},
            {.what = "the camera's photo, when the finger that tapped it lifts",
             .made = "photo",
             .address = "photos/photo",
             .arm = [](LeavingTest& test) { test.player.down(0, "photo_camera"); },
             .end = [](LeavingTest& test) { test.player.up(0); }},
            {.what = "the DNA editor's plant, a second after its stand is emptied",
             .made = "plant",
             .address = "dna_editor/plant",
             .arm =
                 [](LeavingTest& test) {
                     const SnapperHolder& stand = dynamic_cast<DnaEditorInit&>(test.object("Editor")).snapperHolder();
                     ASSERT_TRUE(test.stepUntil([&] { return !stand.TryGetSnappedInits().empty(); }, 120));
                     test.stepSeconds(1);
                     test.takeOut(stand, 6);
                 }},
            {.what = "the gift box's second and third balls, which come a second apart after the first",
             .made = "gift_ball",
             .address = "test/gift_ball",
             .arm = [](LeavingTest& test) { test.tap("Gift"); },
             .later = 2},
        };
    }
};

/// Which machine, and whether the map is tapped just after it was set going.
class LeavingMachinesTest : public LeavingTest, public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(LeavingMachinesTest, WhatAMachineWouldBringOutAfterTheMapIsTappedNeverComesAndOtherwiseDoes) {
    const auto [index, leaves] = GetParam();
    const Case machine = cases().at(static_cast<std::size_t>(index));
    SCOPED_TRACE(machine.what);
    openAll();
    machine.arm(*this);
    const std::size_t before = objects(machine.made).size();
    if (leaves) {
        controller().leave();
    }
    machine.end(*this);
    stepSeconds(3);
    EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
    const std::size_t expected = leaves ? before : before + machine.later;
    EXPECT_EQ(objects(machine.made).size(), expected);
    close();
    EXPECT_EQ(savedCount(machine.address), expected);
}

INSTANTIATE_TEST_SUITE_P(EachMachine, LeavingMachinesTest, testing::Combine(testing::Range(0, 5), testing::Bool()));

} // namespace
} // namespace dv::game
