/*
 * Tests the developer console from the outside: a finger draws a series across the screen's
 * quadrants, a keypad asks for the PIN, and the console's options and message boxes then answer to
 * taps. The fixture puts the series and the PIN into the settings before it starts the services.
 * The last tests need no series: they create the two overlays or show a message directly, and
 * measure where the text lies and how it scrolls.
 */
#include "drive/player.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/preferences.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "services/console/dev_console.h"
#include "services/console/overlays.h"
#include "services/settings/settings.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

using namespace dv::test;

constexpr std::string_view SERIES = "0132013201";

class ConsoleTest : public ServicesTest {
protected:
    void onStarted() override {
        settings().set(DevConsole::SWIPE_SETTING, std::string(SERIES));
        settings().set(DevConsole::PIN_SETTING, "2580");
        startServices();
    }

    void swipe(std::string_view quadrants, int framesEach) {
        // The finger goes down in a corner and then jumps to the middle of each quadrant. The
        // digit's remainder by 2 gives the column and its half the row, so '0' is (320, 180), '1'
        // is (960, 180) and '3' is (960, 540).
        input().press(0, {1270, 710});
        for (const char quadrant : quadrants) {
            input().move(0, {(quadrant - '0') % 2 * 640 + 320, (quadrant - '0') / 2 * 360 + 180});
            step(framesEach);
        }
        input().release(0);
        step(2);
    }
    void type(std::string_view pin) {
        for (const char digit : pin) {
            player.tap(format("Keys/{}", digit));
        }
    }
    bool isKeypadShown() const { return player.reach("Keys/5").isSome(); }
    static bool isOpen() { return DevConsole::Instance().isOpenRx().value().isSome(); }

    drive::Player player;
};

TEST_F(ConsoleTest, ItOpensOnlyForTheSeriesInTimeAndThenTheRightPin) {
    // At 15 frames a quadrant the ten quadrants take 150 frames, which is too slow to count. At 5
    // frames they take 50.
    swipe(SERIES, 15);
    EXPECT_FALSE(isKeypadShown());
    // Three stray quadrants come before the series, which must still be recognised at the end of a
    // longer swipe. The keypad then takes a wrong PIN and goes away without opening the console.
    swipe(format("232{}", SERIES), 5);
    type("2581");
    EXPECT_FALSE(isKeypadShown());
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(DevConsole::Instance().onFirstOpen().isCompleted());

    swipe(SERIES, 5);
    type("2580");
    EXPECT_TRUE(isOpen());
    // Two of the three swipes were in time, the second and the third, but only the third was
    // followed by the right PIN.
    EXPECT_EQ(analyticsEvents("DevConsole_SwipeComplete").size(), 2U);
    EXPECT_EQ(analyticsEvents("DevConsole_PinComplete").size(), 1U);
    player.tap("Options/Panel/Close");
    EXPECT_FALSE(isOpen());

    settings().set(DevConsole::PIN_SETTING, "");
    swipe(SERIES, 5);
    EXPECT_FALSE(isKeypadShown());
}

TEST_F(ConsoleTest, ItsButtonsAndSwitchesWorkAndTheFrameRateComesBackAfterARestart) {
    bool isOn = false;
    DevConsole& console = DevConsole::Instance();
    // The switch keeps no state of its own here: it reads and writes isOn through the two
    // functions, so a tap shows in the local variable.
    console.CreateOption("Lamp", "A", [&] { return isOn; }, [&](bool value) { isOn = value; });
    console.CreateButton("Greet", "A", [&] { console.ShowMessage("Hello", "", PopupMessage::MessageStyle::Success); });
    swipe(SERIES, 5);
    type("2580");
    player.tap("Lamp");
    EXPECT_TRUE(isOn);
    player.tap("Greet");
    player.tap("OK");
    EXPECT_FALSE(player.reach("OK"));

    preferences().SetBool("fpsCounter", true);
    restart();
    const Handle<FpsCounter> counter = FpsCounter::Instantiate();
    stepSeconds(1.1f);
    EXPECT_EQ(counter->text(), "60");
}

// Each line of text starts where its place says, counted in pixels from the screen's top left corner, so that the two
// can be shown together: the frame rate's at 70 across and 10 down, the memory's at 10 across and 100 down.
TEST_F(ConsoleTest, TheOverlaysStartFromTheirPlacesAtTheTopLeftOfTheScreen) {
    const auto topLeftOf = [](const Component& overlay) {
        // The corners are searched for the smallest x and the largest y, so their order does not
        // matter. World y grows upwards, hence the subtraction from the height: on a screen 720
        // high, a top edge at 710 is 10 down.
        const std::array<Vector3, 4> corners =
            overlay.sceneObject().find("Text")->requireComponent<UiRect>().worldCorners();
        float left = corners[0].x;
        float top = corners[0].y;
        for (const Vector3& corner : corners) {
            left = std::min(left, corner.x);
            top = std::max(top, corner.y);
        }
        return Vector2(left, static_cast<float>(screen().height()) - top);
    };
    const FpsCounter& fps = FpsCounter::Instantiate();
    const MemoryCounter& memory = MemoryCounter::Instantiate();
    stepSeconds(1.1f);
    EXPECT_EQ(topLeftOf(fps), Vector2(70, 10)) << ToString(topLeftOf(fps));
    EXPECT_EQ(topLeftOf(memory), Vector2(10, 100)) << ToString(topLeftOf(memory));
    EXPECT_EQ(fps.text(), "60");
    EXPECT_TRUE(memory.text().starts_with("t:")) << memory.text();
}

// A report longer than the box, such as the list of what the remote settings lack, scrolls inside it under the title,
// and OK still closes it.
TEST_F(ConsoleTest, ALongMessageScrollsInsideItsBox) {
    std::string description;
    for (int line = 1; line <= 80; ++line) {
        description += format("Missing setting {}\n", line);
    }
    DevConsole::Instance().ShowMessage("Contact developer!", description, PopupMessage::MessageStyle::Error);
    step(2);
    const std::vector<PopupMessage*> boxes = app().scenes().components<PopupMessage>();
    ASSERT_EQ(boxes.size(), 1u);
    const ScrollView* scroll = boxes[0]->sceneObject().componentInChildren<ScrollView>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->content()->sceneObject().requireComponent<Label>().text(), description);
    // With more than twice the box's height of text, more than one whole box is left to scroll, so
    // the drag below does not run out of text.
    EXPECT_GT(scroll->content()->rect().height, 2 * scroll->viewport().rect().height);
    const Vector2 middle = scroll->viewport().localToScreen(scroll->viewport().rect().center(), nullptr);
    const float top = scroll->normalizedPosition().y;
    // Dragging upwards brings up later lines, which lowers the normalized position.
    player.drag(middle, middle + Vector2(0, 150));
    step(30);
    EXPECT_LT(scroll->normalizedPosition().y, top);
    player.tap("OK");
    EXPECT_FALSE(player.reach("OK"));
}
} // namespace
} // namespace dv::services
