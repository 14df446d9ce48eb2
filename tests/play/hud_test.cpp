// The HUD of a location on screens of every shape a child's device has.

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/panel_in_sight.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

class HudShapesTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }
};

// Home's bar of presents stands whole on the screen along its top, clear of every button of the HUD beside it: on a
// screen of 5:4 it ran over the way back to the map, and on one of 4:3 it touched it.
TEST_P(HudShapesTest, HomesBarOfPresentsStandsClearOfTheButtonsBesideIt) {
    const Vector2 size(GetParam());
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    const engine::SceneObject* bar = engine::app().scenes().findObject("GiftBar");
    ASSERT_TRUE(bar && bar->isActiveInHierarchy());
    const Rect shown = screenRectOf(bar->requireComponent<engine::UiRect>());
    EXPECT_GE(shown.xMin(), 0) << shown.ToString();
    EXPECT_LE(shown.xMax(), size.x) << shown.ToString();
    EXPECT_LE(shown.yMax(), size.y) << shown.ToString();
    const std::vector<Handle<engine::UiRect>> buttons = commonArgs().uiManager->shownButtons();
    ASSERT_GE(buttons.size(), 3u);
    for (const Handle<engine::UiRect>& button : buttons) {
        const Rect place = screenRectOf(*button);
        EXPECT_FALSE(place.overlaps(shown))
            << button->sceneObject().name() << " at " << place.ToString() << " under the bar at " << shown.ToString();
    }
    leave();
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudShapesTest,
                         ::testing::Values(Vector2Int(1280, 1024), Vector2Int(800, 600), Vector2Int(1024, 768),
                                           Vector2Int(1280, 720), Vector2Int(2400, 1080), Vector2Int(2520, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
