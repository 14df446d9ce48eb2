/*
 * Checks a toggle that moves through a list of cases on a five-second timer and switches child
 * objects on and off to match. The fixture builds the scene's JSON from case names, then reads the
 * current case back as a name, so expected sequences can be written as plain lists. Timing matters
 * throughout: tests step to just before or just after a change, never exactly onto it.
 */
#include "game/clickables/clickable_interface.h"
#include "game/timed_toggle/timed_conditional_state_toggle.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class TimedToggleTest : public test::LocationTest {
protected:
    /// Cases by name: "Small" and "Food" are assets, "none" is the case without one.
    void openWithCases(const std::vector<std::string>& cases, bool hideNone) {
        std::string variants;
        // Builds the inside of a JSON array: {"Small", "none"} becomes "/snap/types/Small", null.
        // With no cases it stays empty and the array is [].
        for (const std::string& name : cases) {
            variants += (variants.empty() ? "" : ", ") +
                        (name == "none" ? std::string("null") : "\"/snap/types/" + name + "\"");
        }
        // Doubled braces come out of format as single ones. The inner text is formatted first and
        // passed in as an argument, so its braces are not read again.
        open(format(R"({{"Screen": {}}})",
                    objectWith("test/thing",
                               format(R"(
            "TimedConditionalStateToggle": {{
                "_delay": 5,
                "_hideNoneCaseIfThereAreOthers": {},
                "_stateToggle": {{"_stateToggle": {{"_variants": [{}], "elements": [
                    {{"ToggleSceneObject": ["Small", {{"Small": true, "else": false}}]}},
                    {{"ToggleSceneObject": ["Food", {{"Food": true, "else": false}}]}}
                ]}}}}
            }})",
                                      hideNone ? "true" : "false", variants),
                               R"("position": [0, -2.5], "children": {"Small": {}, "Food": {}})")));
    }
    TimedConditionalStateToggle& toggle() const { return property<TimedConditionalStateToggle>("Screen"); }
    // Both a missing variant and one that holds a null asset read as "none".
    std::string shown() const {
        const auto variant = toggle().currentVariant().value();
        return !variant || !*variant ? "none" : (*variant)->name();
    }
    /// What shows after each of `count` periods, the first included.
    std::vector<std::string> cycle(int count) {
        // The first reading is taken before any step, so a count of 4 waits three times, 15
        // seconds in all.
        std::vector<std::string> seen{shown()};
        for (int i = 1; i < count; ++i) {
            stepSeconds(5);
            seen.push_back(shown());
        }
        return seen;
    }
};

TEST_F(TimedToggleTest, CasesFollowEachOtherWithOrWithoutTheNoneCase) {
    struct Case {
        std::vector<std::string> cases;
        bool hideNone;
        std::vector<std::string> seen;
    };
    // With hiding on, the null between Small and Food is skipped; with it off, it takes a turn of
    // its own and the fourth reading is back at Small. A null that is the only case stays even
    // with hiding on.
    for (const Case& c : {Case{{"Small", "none", "Food"}, true, {"Small", "Food", "Small", "Food"}},
                          Case{{"Small", "none", "Food"}, false, {"Small", "none", "Food", "Small"}},
                          Case{{"none"}, true, {"none", "none"}}, Case{{"Food"}, false, {"Food", "Food", "Food"}}}) {
        openWithCases(c.cases, c.hideNone);
        // Moves the readings to 0.1, 5.1 and 10.1 seconds, clear of the moment of change.
        stepSeconds(0.1f);
        EXPECT_EQ(cycle(static_cast<int>(c.seen.size())), c.seen) << c.cases.front() << " " << c.hideNone;
        close();
    }
}

TEST_F(TimedToggleTest, TheSecondCaseComesAFullDelayLaterInRealTimeAndATapChangesNothing) {
    openWithCases({"Small", "Food"}, false);
    EXPECT_EQ(shown(), "Small");
    EXPECT_TRUE(sceneObject("Screen").findDescendant("Small")->isActiveSelf());
    EXPECT_FALSE(sceneObject("Screen").findDescendant("Food")->isActiveSelf());
    // With the scale at 0 only real time moves on, so the change below can't come from the game's
    // clock.
    clocks().setTimeScale(0);
    stepSeconds(4.8f);
    EXPECT_EQ(shown(), "Small") << "Not before its delay.";
    // Invoked at 4.8 seconds, with 5.2 reached by the next step. Had this restarted the wait,
    // Small would still be showing then.
    EXPECT_TRUE(finish(toggle().InvokeAction(TriggerActionsParams(commonArgs()))));
    stepSeconds(0.4f);
    EXPECT_EQ(shown(), "Food") << "Also while the game's time stands still.";
    EXPECT_TRUE(sceneObject("Screen").findDescendant("Food")->isActiveSelf());
    clocks().setTimeScale(1);

    // The call is answered with one log message and leaves no blocker behind.
    toggle().SetBlockedState("key", true);
    EXPECT_EQ(log.take("SetBlockedState is not supported on TimedConditionalStateToggle"), 1);
    EXPECT_TRUE(toggle().blockers().empty());
}

TEST_F(TimedToggleTest, AnEmptyToggleSaysSoAndRunsNothing) {
    openWithCases({}, false);
    EXPECT_EQ(log.take("No valid states found for TimedConditionalStateToggle. Stopping."), 1);
    // Longer than the delay of 5, so a timer that was still running would have fired by now.
    stepSeconds(6);
    // Each case has an "else" that switches a child off, so both being active shows that no case
    // was applied.
    EXPECT_TRUE(sceneObject("Screen").findDescendant("Small")->isActiveSelf()) << "It stays as it was authored.";
    EXPECT_TRUE(sceneObject("Screen").findDescendant("Food")->isActiveSelf());
}

} // namespace
} // namespace dv::game
