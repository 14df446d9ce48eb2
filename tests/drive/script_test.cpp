/*
 * Plays short text scripts against a live scene and checks which touches, keys and pauses the game
 * saw, or which `PlayError` stopped the script. A case builds its buttons, panels and toys, spawns
 * a `TouchLog` to note the fingers or a `DraggedView` to let them move the camera, and then plays.
 * Scripts and the output of `list` count y from the top of the screen, while the engine counts it
 * from the bottom. The screen is 200 pixels square unless a case resizes it, and the camera shows
 * 2 units across it, so a toy at (0.5, 0.5) is at pixel 50,50, which a script calls 50,150.
 */
#include "drive/script.h"

#include "engine/collision/box_collider.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "support/engine/ui_test.h"

#include <filesystem>

namespace dv::drive {
namespace {

using namespace engine;
using testing::HasSubstr;

/// Notes where fingers come down and lift, as the game's own input would see it.
struct TouchLog : Component {
    // Moves leave no mark, so a whole drag reads as two entries: `+0@50,50 -0@180,180` is finger 0
    // coming down at one place and lifting at another.
    void onUpdate() override {
        for (const Touch& touch : input().touches()) {
            if (touch.phase == TouchPhase::Began || !touch.isDown()) {
                text += format("{}{}@{},{} ", touch.isDown() ? "+" : "-", touch.fingerId, touch.position.x,
                               touch.position.y);
            }
        }
        text += input().wasBackPressed() ? "back " : "";
    }
    void onPause(bool paused) override { text += paused ? "pause " : "resume "; }
    void onQuit() override { text += "quit "; }

    std::string text;
};

/// Drags the camera sideways with a finger that came down where nothing is, from where it starts to `way` units right.
struct DraggedView : Component {
    void onUpdate() override {
        Camera& camera = *Camera::main();
        // The left end is where the camera stands at the first update, and it is kept from then
        // on, however far the view has gone since.
        if (!_start) {
            _start = camera.transform().position().x;
        }
        for (const Touch& touch : input().touches()) {
            if (touch.phase == TouchPhase::Began) {
                // A finger that comes down on something empties `_finger`, so its later moves
                // leave the camera alone, as the pans around buttons and toys need.
                _finger = isBare(touch.position, [](Collider& collider) { return &collider.sceneObject(); })
                              ? Some(touch.fingerId)
                              : None;
            } else if (_finger == Some(touch.fingerId) && touch.isDown()) {
                // Both points are converted by the camera as it stands before this move, and the
                // camera then goes the opposite way, so that the background stays under the
                // finger. A finger that moves 50 pixels to the left gives -0.5 units, and the
                // camera goes 0.5 to the right unless the clamp stops it.
                const float units =
                    camera.screenToWorld(touch.position).x - camera.screenToWorld(touch.position - touch.delta).x;
                Vector3 position = camera.transform().position();
                position.x = Clamp(position.x - units, *_start, *_start + way);
                camera.transform().setPosition(position);
            }
        }
    }

    float way = 8;
    Option<int> _finger;
    Option<float> _start;
};

class ScriptTest : public test::UiTest {
protected:
    std::string play(std::string_view script) {
        std::ostringstream output;
        playScript(player, script, output);
        return output.str();
    }

    // Only a `PlayError` is caught, so another kind of exception still fails the test. A script
    // that succeeds gives `no failure`, which contains none of the messages that the cases look
    // for.
    std::string failureOf(std::string_view script) {
        try {
            play(script);
        } catch (const PlayError& error) {
            return error.what();
        }
        return "no failure";
    }

    // The collider is what a finger can hit. The default size of 0.4 units is 40 pixels on the
    // screen, so a toy at (0.5, 0.5) spans 30 to 70 both ways.
    static SceneObject& addToy(std::string name, Vector3 position, Vector2 size = {0.4f, 0.4f}) {
        SceneObject& toy = SceneObject::create(std::move(name));
        toy.transform().setPosition(position);
        toy.addComponent<BoxCollider>().setSize(size);
        return toy;
    }

    // The area is x, y, width and height from the bottom left, so {160, 160, 40, 40} has its
    // middle at 180,180. The `Button` sits on the panel's own object; a panel without one, such as
    // a Lid, only covers what is behind it.
    SceneObject& addButton(std::string name, const Rect& area) {
        return addPanel(*canvas, std::move(name), area).sceneObject().addComponent<Button>().sceneObject();
    }
};

TEST_F(ScriptTest, EveryCommandReachesTheGameAsRealInput) {
    addToy("Red apple", {0.5f, 0.5f, 0});
    addButton("Home", {160, 160, 40, 40});
    const auto& seen = spawn<TouchLog>();
    const std::filesystem::path file = scratchFolder() / "a shot.png";

    // Quotes hold a name with a space together where another point follows; at the end of a line
    // it needs none. The move of finger 3 is not logged itself, but shows in where the finger
    // lifts: 5,5 from the top is 5,195. `quit` has to come last, since a command after it fails.
    play(format(R"(
        # Points count from the top.
        tap 10,20   # so this is near it
        drag "Red apple" Canvas/Home
        down 3 Red apple
        move 3 5,5
        up 3
        back
        pause
        wait 5
        resume
        shot {}
        quit)",
                file.string()));
    EXPECT_EQ(seen.text, "+0@10,180 -0@10,180 +0@50,50 -0@180,180 +3@50,50 -3@5,195 back pause resume quit ");
    EXPECT_THAT(Image::load(file).at(180, 180), test::Looks(Color::white(), 10));
}

TEST_F(ScriptTest, ListsWhatAFingerCanReachAndAimsPastWhatIsInFront) {
    addButton("Covered", {0, 160, 40, 40});
    addPanel(*canvas, "Lid", {0, 150, 50, 50});
    addButton("Free", {160, 160, 40, 40});
    addToy("Table", {1, 0.5f, 1}, {1, 0.4f});
    addToy("Vase", {1, 0.5f, 0}, {0.3f, 0.5f});
    addToy("Half out", {2, 1, 0});
    addToy("Far away", {9, 1, 0});
    addToy("Under the lid", {0.25f, 1.75f, 0});
    // The Vase spans 85 to 115 and hides the middle of the Table at 100,150, so the Table is aimed
    // at beside it, at 80. Half out spans 180 to 220, of which the screen shows 180 to 200, so its
    // point is 190. What the Lid covers whole and what lies past the side are left out.
    EXPECT_EQ(play("list"), "180,20 Free\n80,150 Table\n100,150 Vase\n190,100 Half out\n");

    // Buttons get their touches through the event system, so with it off the list must not offer
    // them.
    eventSystem->setEnabled(false);
    EXPECT_THAT(play("list"), testing::Not(HasSubstr("Free")));
}

TEST_F(ScriptTest, ANumberAfterANameCountsThoseInReachRowByRowFromTheTopLeft) {
    // Made out of order: the count goes by where they are on the screen.
    addButton("Tab", {120, 150, 30, 30});
    addButton("Tab", {20, 40, 30, 30});
    addButton("Tab", {20, 155, 30, 30});
    addButton("Tab", {80, 40, 30, 30});
    addButton("Covered", {150, 0, 30, 30});
    addButton("Covered", {80, 0, 30, 30});
    addPanel(*canvas, "Lid", {140, 0, 60, 40});
    const auto& seen = spawn<TouchLog>();
    // The upper two have their middles at heights 170 and 165 and count as one row, read from the
    // left. The Covered button at 150 lies whole under the Lid, which spans 140 to 200, and takes
    // no number, so the one at 80 is number 1 and there is no number 2.
    play("tap Tab@1 \n tap Tab@2 \n tap Tab@3 \n tap Tab@4 \n tap Covered@1");
    EXPECT_EQ(seen.text, "+0@35,170 -0@35,170 +0@135,165 -0@135,165 +0@35,55 -0@35,55 +0@95,55 -0@95,55 "
                         "+0@95,15 -0@95,15 ");
    EXPECT_THAT(failureOf("tap Covered@2"), HasSubstr("out of reach"));
    EXPECT_THAT(failureOf("tap Tab@5"), HasSubstr("out of reach"));
}

TEST_F(ScriptTest, ARowIsTallerOnATallerScreen) {
    screen().setSize({200, 1080});
    // The first two are 30 pixels apart in height, in one row of a screen 1080 high, where a row is 36 tall; the
    // third is in the next row.
    addButton("Tab", {120, 150, 30, 30});
    addButton("Tab", {20, 120, 30, 30});
    addButton("Tab", {20, 70, 30, 30});
    // A name out of reach gives (-1, -1), where no button is, so the comparison fails instead of
    // an empty option being read.
    const auto at = [&](const std::string& name) { return player.reach(name).GetOrElse(Vector2(-1)); };
    EXPECT_EQ(at("Tab@1"), Vector2(35, 135));
    EXPECT_EQ(at("Tab@2"), Vector2(135, 165));
    EXPECT_EQ(at("Tab@3"), Vector2(35, 85));
    screen().setSize({200, 200});
}

TEST_F(ScriptTest, APointBesideANamedObjectIsCountedFromWhereTheObjectIsNow) {
    addButton("Home", {160, 160, 40, 40});
    SceneObject& apple = addToy("Red apple", {0.5f, 0.5f, 0});
    const auto& seen = spawn<TouchLog>();
    // An offset is in pixels and counts downwards, as a script's points do. Home is at 180,20 from
    // the top, so `+-10,5` gives 170,25, which the engine sees at height 200 - 25 = 175. For a
    // name with a space the offset goes inside the quotes.
    play("tap Home+-10,5 \n tap Home+0,-15 \n tap \"Red apple+3,0\"");
    apple.transform().setPosition({1, 1, 0});
    // The apple is now at 100,100, so 5 to the left and 10 down is 95,90; a place remembered from
    // the first script would give 45,40.
    play("drag \"Red apple+-5,10\" Home+0,0");
    EXPECT_EQ(seen.text, "+0@170,175 -0@170,175 +0@180,195 -0@180,195 +0@53,50 -0@53,50 +0@95,90 -0@180,180 ");
    EXPECT_THAT(failureOf("tap Ghost+1,1"), HasSubstr("no active object named `Ghost`"));
    EXPECT_THAT(failureOf("tap Home+30,0"), HasSubstr("off the screen"));
}

TEST_F(ScriptTest, APointMayBeAShareOfTheScreensWidthOrHeight) {
    addButton("Home", {160, 160, 40, 40});
    const auto& seen = spawn<TouchLog>();
    // Each share is of its own axis: 50%,10% is 100 across and 20 down, so height 180. In an
    // offset it is still a share of the screen, so 10% to the left of Home is 20 pixels, from 180
    // to 160.
    play("tap 50%,10% \n drag 25%,150 Home+-10%,0 \n tap 0%,100");
    EXPECT_EQ(seen.text, "+0@100,180 -0@100,180 +0@50,50 -0@160,180 +0@0,100 -0@0,100 ");
    EXPECT_THAT(failureOf("tap 120%,50%"), HasSubstr("off the screen"));
    // What does not read as a point is taken for a name, which is why the message speaks of an
    // object.
    EXPECT_THAT(failureOf("tap 50%%,5"), HasSubstr("no active object named `50%%,5`"));
}

TEST_F(ScriptTest, AViewGoesOneDragTowardsASideOrOnToThatEnd) {
    DraggedView& view = spawn<DraggedView>();
    const auto x = [] { return Camera::main()->transform().position().x; };
    const float start = x();
    play("view right");
    // The length of one drag is measured, within wide bounds, and used again below to check that a
    // drag to the left goes equally far.
    const float once = x() - start;
    EXPECT_GT(once, 0.5f);
    EXPECT_LT(once, 4);
    play("view right end");
    EXPECT_FLOAT_EQ(x(), start + 8);
    play("view left");
    EXPECT_NEAR(x(), start + 8 - once, 0.01f);
    play("view left end");
    EXPECT_FLOAT_EQ(x(), start);
    // At its end already, it stays there.
    play("view left");
    EXPECT_FLOAT_EQ(x(), start);

    for (const auto& [script, message] : {std::pair("view up", "`up` is neither left nor right"),
                                          {"view left soon", "`soon` is not `end`"},
                                          {"view left end now", "one word too many"},
                                          {"view", "incomplete"}}) {
        EXPECT_THAT(failureOf(script), HasSubstr(message)) << script;
    }
    // One drag goes less than 4 units, as checked above, so 16 of them stay under 64 and cannot
    // reach an end that is 1000 away.
    view.way = 1000;
    EXPECT_THAT(failureOf("view right end"), HasSubstr("The view came to no end in 16 drags."));
}

TEST_F(ScriptTest, APanDragsTheViewUntilTheObjectIsThereOrAsNearAsTheViewGoes) {
    spawn<DraggedView>();
    // A finger that comes down on a button takes no pan.
    addButton("Home", {0, 170, 200, 30});
    addToy("Sign", {0.5f, 1, 0});
    // One of the same name that is switched off on the screen, as a cup in a shut cupboard is, comes first and is not
    // what a pan is for.
    addToy("Far sign", {0.2f, 1, 0}).setActive(false);
    // The camera starts at x = 1, which is 5 units from this sign, and the hook switches the sign
    // on only within 3. It is therefore off for the first part of the pan and comes on once the
    // camera is past 3.
    SceneObject& far = addToy("Far sign", {6, 1, 0});
    addToy("Beyond", {20, 1, 0});
    // Switched off while it is far from the view, as the game does with what is far along a floor.
    const FrameHook hook = app().addHook(
        Phase::Update, [&] { far.setActive(std::abs(Camera::main()->transform().position().x - 6) < 3); });
    const auto x = [&](const std::string& name) { return player.reach(name).GetOrElse(Vector2(-1)).x; };

    play("pan 100 Far sign");
    EXPECT_NEAR(x("Far sign"), 100, 6);
    EXPECT_GT(Camera::main()->transform().position().x, 5);
    play("pan Sign");
    EXPECT_GE(x("Sign"), 40);
    EXPECT_LE(x("Sign"), 160);
    // The view goes no further left than where it started.
    play("pan 180 Sign");
    // To have the Sign at 180 the camera would have to be at -0.3, but it stops at 1, where the
    // Sign is at 50.
    EXPECT_FLOAT_EQ(x("Sign"), 50);
    play("pan 20 Sign");
    EXPECT_NEAR(x("Sign"), 20, 6);
    // Within reach and clear of the sides already, it takes no pan.
    play("pan 100 Far sign");
    const float before = Camera::main()->transform().position().x;
    play("pan Far sign");
    EXPECT_EQ(Camera::main()->transform().position().x, before);

    // Hidden near a side, it is brought on to the middle.
    play("pan 150 Far sign");
    // At 150 the sign spans 130 to 170 and is hidden whole by the Strip, which begins at 120. At
    // 100 it spans 80 to 120 and is clear again.
    addPanel(*canvas, "Strip", {120, 0, 80, 130});
    play("pan Far sign");
    EXPECT_NEAR(x("Far sign"), 100, 6);

    // The camera goes no further than 9, where the view ends at 10, so an object at 20 never comes
    // in.
    EXPECT_THAT(failureOf("pan 100 Beyond"), HasSubstr("`Beyond` is out of reach"));
    EXPECT_THAT(failureOf("pan Ghost"), HasSubstr("no active object named `Ghost`"));
    EXPECT_THAT(failureOf("pan -5 Sign"), HasSubstr("not a whole number"));
    EXPECT_THAT(failureOf("pan"), HasSubstr("incomplete"));
}

TEST_F(ScriptTest, APanStartsAFingertipClearOfWhatTakesAFingerOrSaysThatNothingIsClear) {
    spawn<DraggedView>();
    addToy("Far sign", {6, 1, 0});
    // It ends just left of where the first drag to the left would come down along the ceiling, and a finger there
    // could be on it.
    SceneObject& shelf = addToy("Shelf", {1.25f, 1.8f, 0}, {0.5f, 0.4f});
    const auto& seen = spawn<TouchLog>();
    play("pan 100 Far sign");
    // The Shelf ends at pixel 150, only 10 short of where the finger would come down, so the drag
    // starts at the same 160 but near the bottom, at height 12.
    EXPECT_THAT(seen.text, testing::StartsWith("+0@160,12 "));
    EXPECT_NEAR(player.reach("Far sign").GetOrElse(Vector2(-1)).x, 100, 6);

    // A box of 2 by 2 units around the camera fills the view. The sign stands near 100, so
    // bringing it to 20 needs a drag, and there is no bare place to begin one.
    shelf.transform().setPosition({Camera::main()->transform().position().x, 1, 0});
    shelf.component<BoxCollider>()->setSize({2, 2});
    EXPECT_THAT(failureOf("pan 20 Far sign"), HasSubstr("Nowhere on the screen does a finger come down on the "
                                                        "background to drag the view"));
}

TEST_F(ScriptTest, APanTakesShorterDragsWhereNoWholeDragHasRoomToStart) {
    spawn<DraggedView>();
    addToy("Sign", {2.5f, 1, 0});
    // Down the right of the screen, over every place where a whole drag to the left could start.
    addButton("Cover", {130, 0, 70, 200});
    const auto& seen = spawn<TouchLog>();
    // The Sign starts at 250 and has to go 230 pixels to the left. A finger that comes down at 100
    // has at most 100 pixels of screen on that side, so this takes three drags or more.
    play("pan 20 Sign");
    EXPECT_THAT(seen.text, testing::StartsWith("+0@100,"));
    EXPECT_NEAR(player.reach("Sign").GetOrElse(Vector2(-1)).x, 20, 6);
}

TEST_F(ScriptTest, UntilWaitsForAButtonToComeWithinReach) {
    addButton("Play", {0, 0, 50, 50});
    const Handle<SceneObject> splash = addPanel(*canvas, "Splash", {0, 0, 200, 200}).sceneObject();
    const FrameHook hook = app().addHook(Phase::Update, [&] { splash->setActive(clocks().frame() < 7); });
    // The Splash is in reach already, so no frame passes. Play lies under it and comes within
    // reach in frame 7, when the hook switches the Splash off.
    play("until Splash");
    EXPECT_EQ(clocks().frame(), 0);
    play("until Play");
    EXPECT_EQ(clocks().frame(), 7);
    EXPECT_THROW(player.until("Splash", 5), PlayError);
}

// A map as wide as five screens of 200, which slides sideways by a finger across the middle, as the house map does.
TEST_F(ScriptTest, TheMapSlidesByAShareOfTheScreenUntilAButtonPastEitherSideIsInReach) {
    auto& map = addPanel(*canvas, "Map", {0, 0, 200, 200}).sceneObject().addComponent<ScrollView>();
    map.setContent(addRect(map, "Houses", {0, 0, 1000, 200}));
    map.setScrollsVertically(false);
    for (const auto& [name, x] : {std::pair("Home", 20.f), {"Workshop", 620.f}}) {
        addPanel(*map.content(), name, {x, 150, 30, 30}).sceneObject().addComponent<Button>();
    }
    const float home = player.place("Home")->x;
    player.untilOnMap("Workshop");
    EXPECT_TRUE(player.reach("Workshop"));
    // `place` finds a button even where it is off the screen, which `reach` does not. Workshop's
    // left edge begins at 620 and has to come below 200, so the map, and Home with it, must slide
    // by more than 420.
    EXPECT_LT(player.place("Home")->x, home - 400) << "The map slid.";
    player.untilOnMap("Home");
    EXPECT_TRUE(player.reach("Home"));
    EXPECT_FALSE(player.reach("Workshop"));
}

TEST_F(ScriptTest, AFailureNamesItsLineAndCause) {
    addToy("Far away", {9, 1, 0});
    // One player and one scene serve all the rows, so the row that quits stands last. A name has
    // to match whole: `away` does not find `Far away`.
    for (const auto& [script, message] : {std::pair("wait 1\njump", "Line 2 (jump): `jump` is not a command."),
                                          {"wait soon", "not a whole number"},
                                          {"back twice", "one word too many"},
                                          {"drag 1,1", "incomplete"},
                                          {"tap Ghost", "no active object named `Ghost`"},
                                          {"tap away", "no active object"},
                                          {"tap Far away", "out of reach"},
                                          {"tap 500,1", "off the screen"},
                                          {"up 1", "Finger 1 is not down"},
                                          {"down 10 1,1", "no finger 10"},
                                          {"shot /no/such/folder/a.png", "a.png"},
                                          {"quit\ntap 1,1", "has quit"}}) {
        EXPECT_THAT(failureOf(script), HasSubstr(message));
    }
}

} // namespace
} // namespace dv::drive
