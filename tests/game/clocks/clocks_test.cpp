/*
 * Checks a wall clock with turning hands and a digital clock with a blinking colon. The hand
 * angles are first tested as a plain function of hour and minute, then both clocks are opened in
 * one location and read back through their transforms, texts and active flags. Two times are in
 * play: the time source says what hour it is, while stepped game time decides when the clocks look
 * at it again. A new local time therefore shows only after enough seconds have been stepped.
 */
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "game/clocks/clocks.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace std::chrono;

class ClocksTest : public test::LocationTest {
protected:
    /// The device's local time of day, on an ordinary day.
    void setLocalTime(int hour, int minute, int second = 0) {
        timeSource().setUtcOffset(hours(2));
        // Local time is UTC plus two hours, so two are taken off here. Hour 0 gives 22:00 UTC on
        // 13 March, which is 00:00 local on the 14th.
        timeSource().setUtcNow(sys_days(year(2026) / 3 / 14) + hours(hour - 2) + minutes(minute) + seconds(second));
    }
    void openWithClocks(bool blinking = true) {
        open(format(R"({{
            "Wall": {{"position": [0, 1], "Clock": {{"_minuteHand": "Minutes", "_hourHand": "Hours"}},
                      "children": {{"Hours": {{}}, "Minutes": {{}}}}}},
            "Digits": {{"position": [3, 1],
                        "DigitalClock": {{"_textField": {{"TextMeshField": {{"_hours": "Hours", "_minutes": "Minutes"}}}}
                                          {}}},
                        "children": {{"Hours": {{"TextMesh": {{}}}}, "Minutes": {{"TextMesh": {{}}}}, "Colon": {{}}}}}}
        }})",
                    blinking ? R"(, "_maybeBlinkingObject": "Colon")" : ""));
    }
    // The path is a root object's name, a slash and a descendant's name. Both must exist, for the
    // results are dereferenced unchecked.
    SceneObject& part(const std::string& path) const {
        const auto slash = path.find('/');
        return *sceneObject(path.substr(0, slash)).findDescendant(path.substr(slash + 1));
    }
    float turnOf(const std::string& path) const { return toEuler(part(path).transform().localRotation()).z; }
    std::string textOf(const std::string& path) const { return part(path).requireComponent<TextMesh>().text(); }
    bool colonShows() const { return part("Digits/Colon").isActiveSelf(); }
};

TEST(ClockHandAngles, TurnClockwiseFromTwelve) {
    struct Case {
        int hour, minute;
        float hourHand, minuteHand;
    };
    // The hour hand turns 30 degrees an hour and half a degree a minute: 18:45 is 6 * 30 + 22.5 =
    // 202.5, negative for clockwise. The minute hand turns 6 a minute, so 45 gives 270.
    for (const Case& c : {Case{12, 30, -15, -180}, Case{0, 30, -15, -180}, Case{18, 45, -202.5f, -270},
                          Case{9, 0, -270, 0}, Case{23, 59, -359.5f, -354}}) {
        const ClockHandAngles angles = ClockHandAnglesAt(c.hour, c.minute);
        EXPECT_FLOAT_EQ(angles.hour, c.hourHand) << c.hour << ":" << c.minute;
        EXPECT_FLOAT_EQ(angles.minute, c.minuteHand) << c.hour << ":" << c.minute;
    }
}

TEST_F(ClocksTest, TellTheLocalTimeAndLookAgainEachMinute) {
    setLocalTime(18, 45, 30);
    openWithClocks();
    // -202.5 and -270 degrees, read back from 0 to 360.
    EXPECT_NEAR(turnOf("Wall/Hours"), 157.5f, 0.01f);
    EXPECT_NEAR(turnOf("Wall/Minutes"), 90, 0.01f);
    EXPECT_EQ(textOf("Digits/Hours"), "18");
    EXPECT_EQ(textOf("Digits/Minutes"), "45");

    // The colon blinks each second; the digits wait for their minute, which starts when the clock does.
    const bool colon = colonShows();
    stepSeconds(1.05f);
    EXPECT_NE(colonShows(), colon);
    stepSeconds(1);
    EXPECT_EQ(colonShows(), colon);
    setLocalTime(9, 5);
    // That makes 52.05 seconds since opening. The clock opened at 18:45:30, so a wait for the full
    // minute would have ended after 30; the next step passes 60.
    stepSeconds(50);
    EXPECT_EQ(textOf("Digits/Hours"), "18");
    stepSeconds(10);
    EXPECT_EQ(textOf("Digits/Hours"), "09");
    EXPECT_EQ(textOf("Digits/Minutes"), "05");
    EXPECT_NEAR(turnOf("Wall/Hours"), 360 - 272.5f, 0.01f);
    EXPECT_NEAR(turnOf("Wall/Minutes"), 360 - 30, 0.01f);

    setLocalTime(0, 0);
    stepSeconds(60);
    EXPECT_EQ(textOf("Digits/Hours"), "00");
    EXPECT_EQ(textOf("Digits/Minutes"), "00");
}

TEST_F(ClocksTest, StandStillWhileGameTimeDoesAndStopQuietlyWhenDestroyed) {
    setLocalTime(7, 10);
    openWithClocks(false);
    const bool colon = colonShows();
    clocks().setTimeScale(0);
    setLocalTime(8, 20);
    // With the scale at 0 these 61 seconds don't count towards the minute, so another 61 are
    // needed below.
    stepSeconds(61);
    EXPECT_EQ(textOf("Digits/Hours"), "07");
    EXPECT_EQ(colonShows(), colon);
    clocks().setTimeScale(1);
    stepSeconds(61);
    EXPECT_EQ(textOf("Digits/Hours"), "08");
    // Without a blinking object, only the digits run.
    EXPECT_EQ(colonShows(), colon);

    sceneObject("Wall").destroy();
    sceneObject("Digits").destroy();
    // Steps past the next minute, when the destroyed clocks would have looked at the time again.
    stepSeconds(61);
}

} // namespace
} // namespace dv::game
