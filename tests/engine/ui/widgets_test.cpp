/*
 * Drives a drop-down, a slider and a text field through taps, drags and keys, and checks their
 * values, their events and the objects they control. Each widget is built from JSON that names its
 * parts, and the tests reach those parts by child index, so the order of the children in the JSON
 * matters. Subscriptions go through the fixture's tracker, which ends them in TearDown.
 * TextFieldTest builds on the same fixture and adds a ready field and helpers for typing.
 */
#include "engine/input/keyboard.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_field.h"
#include "support/engine/inline_content.h"
#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

/// A drop-down 100 wide at the top of the screen, whose rows, 20 high, open downwards from y = 160.
constexpr auto DROPDOWN = R"({
    "name": "Choice", "UiRect": {"anchor": "BottomLeft", "pivot": [0, 0], "position": [0, 160], "size": [100, 40]},
    "TouchArea": {},
    "Dropdown": {"caption": "Caption", "list": "List", "row": "List/Row", "options": ["a", "b"]},
    "children": {
        "Caption": {"UiRect": {"anchor": "Fill"}, "Label": {}},
        "List": {
            "UiRect": {"anchor": "BottomLeft", "pivot": [0, 1], "position": [0, 0], "size": [100, 20]},
            "UiImage": {},
            "children": {
                "Row": {"UiRect": {"anchor": "TopLeft", "pivot": [0, 1], "size": [100, 20]}, "TouchArea": {},
                        "Toggle": {}, "children": {"Text": {"UiRect": {"anchor": "Fill"}, "Label": {}}}}
            }
        }
    }
})";

class WidgetsTest : public test::UiTest {
protected:
    template <class T>
    T& place(const std::string& json) {
        return test::makeObject(json, {.parent = &canvas->sceneObject()}).requireComponent<T>();
    }

    void TearDown() override {
        // This comes first so that nothing in the base teardown reaches a handler. The slider
        // test's handler refers to a local list that is already gone by now.
        tracker.Dispose();
        UiTest::TearDown();
    }

    DisposableTracker tracker;
    std::vector<int> heardValues;
};

TEST_F(WidgetsTest, ADropdownOffersItsOptionsBelowItAndClosesOnAChoiceOrAPressElsewhere) {
    Dropdown& dropdown = place<Dropdown>(DROPDOWN);
    dropdown.onValueChanged().Subscribe(tracker, [this](int value) { heardValues.push_back(value); });
    // The new options replace the authored "a" and "b", and the caption follows at once.
    dropdown.setOptions({"edge", "none", "group 1", "new"});
    const auto caption = [&] { return dropdown.sceneObject().child(0).requireComponent<Label>().text(); };
    EXPECT_EQ(caption(), "edge");

    player.tap(Vector2(50, 180));
    ASSERT_TRUE(dropdown.isOpen());
    // Rows of 20 from y = 160 down: the third lies between 100 and 120.
    player.tap(Vector2(50, 110));
    EXPECT_FALSE(dropdown.isOpen());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption(), "group 1");
    EXPECT_EQ(heardValues, std::vector{2});

    // Choosing the chosen row again, and a press beside the list, change nothing.
    player.tap(Vector2(50, 180));
    player.tap(Vector2(50, 110));
    player.tap(Vector2(50, 180));
    player.tap(Vector2(180, 20));
    EXPECT_FALSE(dropdown.isOpen());
    EXPECT_EQ(heardValues, std::vector{2});

    // A quiet change is not heard, and fewer options keep the value inside them.
    dropdown.setValueSilently(3);
    // Value 3 no longer exists, so it drops to 0. The list of heard values shows that this
    // correction is not reported either.
    dropdown.setOptions({"only"});
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption(), "only");
    EXPECT_EQ(heardValues, std::vector{2});
    // Without options there is nothing to offer, so a tap does not open the list.
    dropdown.setOptions({});
    player.tap(Vector2(50, 180));
    EXPECT_FALSE(dropdown.isOpen());
}

TEST_F(WidgetsTest, ADropdownThatIsSwitchedOffClosesAndForgetsItsRows) {
    Dropdown& dropdown = place<Dropdown>(DROPDOWN);
    player.tap(Vector2(50, 180));
    ASSERT_TRUE(dropdown.isOpen());
    // Switching off while open is the hard case: rows made for this opening must not be there
    // beside new ones at the next.
    dropdown.sceneObject().setActive(false);
    player.wait(1);
    EXPECT_FALSE(dropdown.isOpen());
    dropdown.sceneObject().setActive(true);
    player.tap(Vector2(50, 180));
    player.wait(1);
    // The list holds its authored row and one copy for each option, no more.
    EXPECT_EQ(dropdown.sceneObject().child(1).childCount(), 3);
}

TEST_F(WidgetsTest, ASliderFollowsTheFingerAlongItsTrackInsideItsRange) {
    Slider& slider = place<Slider>(R"({
        "UiRect": {"anchor": "BottomLeft", "pivot": [0, 0], "position": [0, 0], "size": [200, 40]}, "TouchArea": {},
        "Slider": {"handle": "Handle", "fill": "Fill", "minValue": 10, "maxValue": 20},
        "children": {"Handle": {"UiRect": {"size": 20}}, "Fill": {"UiRect": {"anchor": "Fill"}}}
    })");
    std::vector<float> heard;
    slider.onValueChanged().Subscribe(tracker, [&](float value) { heard.push_back(value); });
    player.down(0, Vector2(50, 20));
    player.wait(1);
    // A press alone sets the value: 50 of 200 is a quarter of the way from 10 to 20.
    EXPECT_FLOAT_EQ(slider.value(), 12.5f);
    player.move(0, Vector2(150, 20));
    // The finger runs well past the track's end at 200, and the value stops at the maximum.
    player.move(0, Vector2(400, 20));
    player.up(0);
    EXPECT_FLOAT_EQ(slider.value(), 20);
    const UiRect& handle = UiRect::of(slider.sceneObject().child(0));
    // The handle is centred on the value's place, so at the maximum it sticks out of the track by
    // half its width.
    EXPECT_THAT(test::worldRect(handle), test::IsRect(190, 10, 20, 20));
    EXPECT_THAT(test::worldRect(UiRect::of(slider.sceneObject().child(1))), test::IsRect(0, 0, 200, 40));

    slider.setWholeNumbers(true);
    // Not a number has no place on the track and must leave no trace. If it were reported, the
    // range check at the end would fail, since comparisons with it are false.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    slider.setValue(13.4f);
    EXPECT_EQ(slider.value(), 13);
    // 13 is 0.3 of the way, so the handle's centre is at 60 and its left edge at 50.
    EXPECT_THAT(test::worldRect(handle), test::IsRect(50, 10, 20, 20));
    EXPECT_EQ(heard.back(), 13);
    EXPECT_TRUE(std::ranges::all_of(heard, [](float value) { return value >= 10 && value <= 20; }));
}

class TextFieldTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        field = place<TextField>(R"({
            "UiRect": {"anchor": "BottomLeft", "pivot": [0, 0], "position": [0, 0], "size": [200, 40]}, "TouchArea": {},
            "TextField": {"textLabel": "Text", "placeholder": "Hint", "caret": "Caret"},
            "children": {"Text": {"UiRect": {"anchor": "Fill"}, "Label": {}}, "Hint": {}, "Caret": {"UiRect": {}}}
        })");
        field->onEndEdit().Subscribe(tracker, [this](const std::string& text) { ended.push_back(text); });
    }

    void type(std::string_view text) {
        keyboard().type(text);
        // The frame lets the field take in the input before a test reads the text.
        player.wait(1);
    }
    void press(EditKey key) {
        keyboard().pressKey(key);
        player.wait(1);
    }

    Handle<TextField> field;
    std::vector<std::string> ended;
};

TEST_F(TextFieldTest, TypingGoesInOnlyAfterATapAndEndsWithEnterOrAPressElsewhere) {
    type("lost");
    EXPECT_EQ(field->text(), "");
    // Child 1 is the placeholder, which shows while the field is empty.
    EXPECT_TRUE(field->sceneObject().child(1).isActiveSelf());

    player.tap(Vector2(100, 20));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(keyboard().isTextWanted());
    type("Olá");
    // Backspace removes the whole accented letter, although it takes two bytes in UTF-8, and
    // leaves "Ol". The tab in the next input is dropped.
    press(EditKey::Backspace);
    type("a\tb");
    EXPECT_EQ(field->text(), "Olab");
    EXPECT_EQ(field->sceneObject().child(0).requireComponent<Label>().text(), "Olab");
    EXPECT_FALSE(field->sceneObject().child(1).isActiveSelf());
    press(EditKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(keyboard().isTextWanted());

    player.tap(Vector2(100, 20));
    player.tap(Vector2(100, 150));
    EXPECT_FALSE(field->isFocused());
    // Both ways of ending report the text, even the second time, when nothing was typed.
    EXPECT_EQ(ended, (std::vector<std::string>{"Olab", "Olab"}));
}

TEST_F(TextFieldTest, ANumberFieldKeepsToItsCharactersAndItsLimitAlsoWhenPasting) {
    field->setContentType(TextField::ContentType::DecimalNumber);
    field->setCharacterLimit(6);
    field->setText("-1.5x.2");
    // The letter and the second decimal point are dropped; the digit after them stays.
    EXPECT_EQ(field->text(), "-1.52");

    field->setText("");
    player.tap(Vector2(100, 20));
    clipboard().setText(" +2,50.75e3 ");
    press(EditKey::Paste);
    // Spaces, the comma and the "e" are filtered out first, which gives "+250.753", and the limit
    // then cuts that to six characters.
    EXPECT_EQ(field->text(), "+250.7");
    // Nothing was selected, and Copy takes the whole text.
    press(EditKey::Copy);
    EXPECT_EQ(clipboard().text(), "+250.7");
    field->setCharacterLimit(2);
    // A lower limit also shortens text that is already there.
    EXPECT_EQ(field->text(), "+2");
}

} // namespace
} // namespace dv::engine
