// The texts that grown-ups read on the smallest screen that the game is played on.

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

using engine::Canvas;
using engine::Label;

/// The smallest size, in pixels, at which a text shown is set: its capitals stand about 13 pixels high there.
constexpr float SMALLEST_TEXT = 18;

class SmallScreenTextsTest : public test::PlayTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = {960, 540};
    }

    /// How many pixels of the screen one unit of the label's rectangle spans upwards, on an overlay or on a canvas in
    /// the world, such as the room editor's panel on a wall.
    static float pixelsPerUnit(const Label& label, const Canvas& canvas) {
        const auto& rect = label.sceneObject().requireComponent<engine::UiRect>();
        const std::array<Vector3, 4> corners = rect.worldCorners();
        const engine::Camera* camera = canvas.eventCamera();
        const float bottom = camera ? camera->worldToScreen(corners[0]).y : corners[0].y;
        const float top = camera ? camera->worldToScreen(corners[1]).y : corners[1].y;
        return rect.rect().height > 0 ? (top - bottom) / rect.rect().height : 0.f;
    }

    /// Expects every text on the screen now to be set at least that large.
    static void expectLegible(std::string_view where) {
        int shown = 0;
        for (const Label* label : app().scenes().components<Label>()) {
            const Canvas* canvas = label->sceneObject().componentInParents<Canvas>();
            if (!label->isActiveAndEnabled() || label->text().empty() || !canvas || !canvas->isShown() ||
                label->color().a == 0) {
                continue;
            }
            ++shown;
            const float pixels = label->layout().fontSize() * pixelsPerUnit(*label, *canvas);
            EXPECT_GE(pixels, SMALLEST_TEXT)
                << where << ": `" << label->text() << "` in " << label->sceneObject().name();
        }
        EXPECT_GT(shown, 0) << where;
    }
};

TEST_F(SmallScreenTextsTest, TheGrownUpsGateAndTheRoomEditorsWallPanelSetTheirTextsLargeEnoughToRead) {
    play("dismiss IntroPrivacyPopup/Window/Close \n until Play \n wait 150 \n tap GrownUpsIcon/Button \n wait 120");
    expectLegible("the gate");
    play("back \n wait 60 \n tap Play \n wait 70 \n tap HomeGroundFloor \n until BackToMap \n wait 60");
    play("tap RoomEditor \n wait 60 \n tap CategoryButton@4 \n wait 40 \n tap Walls \n wait 60");
    expectLegible("the wall panel");
}

} // namespace
} // namespace dv::game
