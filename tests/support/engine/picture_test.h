#pragma once

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine/app_test.h"

#include <gmock/gmock.h>

namespace dv::test {

/// Whether a pixel is that colour, but for rounding and filtering.
testing::Matcher<Color32> Looks(const Color& expected, int tolerance = 3);

/// The smallest rectangle around the pixels that differ from the background; empty when none does.
Rect inkedArea(const engine::Image& image, const Color& background = Color::black());

/// For tests that look at pixels. The screen is 200 by 200, and a black main camera shows the world from (0, 0) to
/// (2, 2) on it: one authored pixel is one pixel of the screen.
class PictureTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void configure(engine::ApplicationOptions& options) override;

    /// A picture of the test's own, from the attributes and the content of its SVG root.
    engine::Sprite& picture(std::string_view attributes, std::string_view shapes);
    /// A plain white one, for tinting.
    engine::Sprite& whitePicture(int width, int height);
    engine::SpriteRenderer& show(engine::Sprite& sprite, Vector3 position, const Color& color = Color::white());

    /// The screen as it is now. With DV_PICTURES set to a folder, it is also saved there under the test's name.
    engine::Image capture();

    Handle<engine::Camera> camera;

private:
    std::vector<Owned<engine::Sprite>> _pictures;
};

} // namespace dv::test
