/*
 * Builds a small display scene in JSON, gives it five pictures and scrolls past both ends of the
 * row. An ObjectsDisplayInit works the scene's ObjectsDisplay: it sets the sprite of the moving
 * part and the text of the counter, and the test reads both back from the scene. A scroll changes
 * the index and the counter as soon as it is called, while the picture is compared only once the
 * returned task is done.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "game/objects_display/objects_display.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;

class ObjectsDisplayTest : public LocationTest {
protected:
    // The counter is inactive at the start, so that the test can see the display turn it on. Its
    // template is filled with the index and then the number of pictures, as in 0 of 5.
    ObjectsDisplay& openDisplay() {
        open(R"({"Display": {"position": [0, 0], "children": {
                     "Left": {"position": [-1, 0]}, "Right": {"position": [1, 0]}, "Centre": {"position": [0, 0]},
                     "Picture": {"SpriteRenderer": {}},
                     "PictureCounter": {"active": false, "UiRect": {"size": [100, 40]}, "Label": {}}},
                 "ObjectsDisplay": {"leftPosition": "Left", "rightPosition": "Right", "centerPosition": "Centre",
                     "movingPart": "Picture", "maybeCounterDisplay": {"text": "PictureCounter", "template": "{0} of {1}"}}}})");
        return sceneObject("Display").requireComponent<ObjectsDisplay>();
    }
    std::string counter() const { return sceneObject("PictureCounter").requireComponent<engine::Label>().text(); }
};

TEST_F(ObjectsDisplayTest, ScrollingWrapsRoundAndTheCounterCountsFromZero) {
    ObjectsDisplay& display = openDisplay();
    std::vector<ObjectsDisplaySpawnObject> objects;
    for (const char* picture : {"football", "boot", "reset_button", "scoreboard", "goal_red"}) {
        objects.push_back({"", engine::assets().load<engine::Sprite>(std::string("ball_games/") + picture)});
        ASSERT_TRUE(objects.back().picture) << picture;
    }
    // Disposes of the tracker on the way out of the test, even when a failed ASSERT returns early.
    // It is declared before init, so init is destroyed first.
    struct Tracker {
        DisposableTracker tracker;
        ~Tracker() { tracker.Dispose(); }
    } owner;
    const DisposableTracker& tracker = owner.tracker;
    ObjectsDisplayInit init(display, objects, tracker);
    EXPECT_TRUE(sceneObject("PictureCounter").isActiveSelf());
    EXPECT_EQ(counter(), "0 of 5");
    EXPECT_EQ(display.movingPart().sprite(), objects[0].picture);

    Task<> scroll = init.ScrollToTheLeft();
    EXPECT_EQ(init.currentIndex().value(), 4) << "Left of the first is the last, at once.";
    EXPECT_EQ(counter(), "4 of 5");
    ASSERT_TRUE(stepUntil([&] { return scroll.isDone(); }, 60));
    EXPECT_EQ(display.movingPart().sprite(), objects[4].picture);
    // The middle of the picture, and not its pivot, stands on the centre.
    const Vector2 middle = objects[4].picture->localRect().center();
    // The picture's position is off by its own middle: with a middle of (0, 0.5) it has to stand
    // at (0, -0.5).
    EXPECT_TRUE(near(XY(display.movingPart().transform().position()) + middle, {0, 0}, 1e-4f));

    scroll = init.ScrollToTheRight();
    EXPECT_EQ(init.currentIndex().value(), 0) << "Right of the last is the first.";
    ASSERT_TRUE(stepUntil([&] { return scroll.isDone(); }, 60));
    EXPECT_EQ(display.movingPart().sprite(), objects[0].picture);
}

} // namespace
} // namespace dv::game
