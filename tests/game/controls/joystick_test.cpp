/*
 * Drives a joystick with hand-made pointer events and checks which of its action lists run, in
 * what order, and where the knob ends up. Each list holds one action that appends its word to a
 * record kept in the app. The tests empty that record after each stage, so a stage sees only the
 * words it caused itself.
 */
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/ui/ui_rect.h"
#include "game/controls/joystick.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Notes {
    std::vector<std::string> words;
};

class Note final : public TriggeredAction {
public:
    static void describe(TypeBuilder<Note>& type) { type.field("word", &Note::_word); }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        app().local<Notes>().words.push_back(_word);
        return {};
    }

    std::string _word;
};

class JoystickTest : public test::LocationTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<Note>("Note");
    }

    /// Its bounds reach one unit from the middle of the view.
    Joystick& openWithStick() {
        open(R"({"Stick": {"UiRect": {"size": [2, 2]}, "children": {"Knob": {"UiRect": {"size": [0.5, 0.5]}}},
            "Joystick": {"joystick": "Knob", "bounds": ".", "clampVisualTo1": true, "returnToCenterMaxDistance": 0.5,
                "onStartDragActions": [{"Note": {"word": "start"}}], "onDragActions": [{"Note": {"word": "move"}}],
                "onEndDragActions": [{"Note": {"word": "end"}}], "onDefaultDirection": [{"Note": {"word": "rest"}}],
                "onNonDefaultDirection": [{"Note": {"word": "tilt"}}]}}})");
        return sceneObject("Stick").requireComponent<Joystick>();
    }

    PointerEvent at(Vector2 worldPosition) const {
        PointerEvent event;
        event.position = screen(worldPosition);
        return event;
    }

    std::vector<std::string> takeNotes() {
        // Frames pass before the words are read, so an empty result also rules out a list that
        // starts a frame late.
        step(2);
        return std::exchange(app().local<Notes>().words, {});
    }
};

TEST_F(JoystickTest, NoListRunsBeforeThePostLoadWhichRunsThatOfTheRestoredDirection) {
    Joystick& stick = openWithStick();
    stick.SetDataFromSave({0.5f, 0});
    EXPECT_THAT(takeNotes(), IsEmpty());
    stick.PostLoadInit(commonArgs());
    EXPECT_THAT(takeNotes(), ElementsAre("tilt"));
}

TEST_F(JoystickTest, ItFollowsAFingerInASquareAndSpringsBackOnlyFromNearTheMiddle) {
    Joystick& stick = openWithStick();
    stick.PostLoadInit(commonArgs());
    EXPECT_THAT(takeNotes(), ElementsAre("rest"));

    // The release is about 0.42 from the middle, within the 0.5 of returnToCenterMaxDistance, so
    // the stick is back at rest before the end list runs.
    stick.onPointerDown(at({0.25f, 0.3f}));
    stick.onDrag(at({0.3f, 0.3f}));
    stick.onDragEnd(at({0.3f, 0.3f}));
    EXPECT_THAT(takeNotes(), ElementsAre("start", "tilt", "rest", "end"));

    // No press comes first, hence no "start". Each axis is clamped by itself, so (3, 2) gives (1,
    // 1), which is 1.41 from the middle: too far to spring back, hence no "rest".
    stick.onDrag(at({3, 2}));
    stick.onDragEnd(at({3, 2}));
    EXPECT_THAT(takeNotes(), ElementsAre("tilt", "move", "end"));
    EXPECT_EQ(stick.direction().value(), Vector2(1, 1));
    // Only the knob's offset is shortened to length 1, which is 1 / 1.41 = 0.707 on each axis.
    EXPECT_NEAR(sceneObject("Knob").transform().position().x, 0.707f, 0.001f);
}

} // namespace
} // namespace dv::game
