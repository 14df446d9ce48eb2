#pragma once

#include "drive/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "support/engine/picture_test.h"

namespace dv::test {

/// For tests of the interface: a `PictureTest` with an event system and a touchable overlay canvas, on which one unit
/// is one pixel of the 200 by 200 screen.
class UiTest : public PictureTest {
protected:
    void SetUp() override;

    /// A further touchable canvas of the same scale.
    engine::Canvas& addCanvas(std::string name);
    /// A child that takes up `area`, counted from its parent's bottom left corner.
    engine::UiRect& addRect(const engine::Component& parent, std::string name, const Rect& area);
    /// The same with a plain image on it.
    engine::UiRect& addPanel(const engine::Component& parent, std::string name, const Rect& area,
                             const Color& color = Color::white());

    Handle<engine::Canvas> canvas;
    Handle<engine::EventSystem> eventSystem;
    drive::Player player;
};

/// The upright box around a rectangle in the world, which on an overlay is the screen.
Rect worldRect(const engine::UiRect& rect);

/// Whether a rectangle is this one, to a hundredth.
testing::Matcher<Rect> IsRect(float x, float y, float width, float height);

} // namespace dv::test
