/*
 * Sets up a fixed camera, turns SVG text into sprites, shows them and reads the rendered screen
 * back as an image. Pixels are compared by their largest difference in any one channel, both in
 * the colour matcher and in the search for inked pixels.
 */
#include "support/engine/picture_test.h"

#include <filesystem>

namespace dv::test {

using namespace engine;

namespace {

int difference(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

MATCHER_P2(IsWithin, expected, tolerance, "looks like " + expected.ToString()) {
    return difference(arg, expected) <= tolerance;
}

} // namespace

testing::Matcher<Color32> Looks(const Color& expected, int tolerance) {
    return IsWithin(Color32::from(expected), tolerance);
}

Rect inkedArea(const Image& image, const Color& background) {
    const Color32 paper = Color32::from(background);
    // Starts at the far corner, so that the first inked pixel pulls it in.
    Vector2Int min = image.size();
    Vector2Int max;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Differences of up to 32 still count as background, so faint edges do not widen the
            // area.
            if (difference(image.at(x, y), paper) > 32) {
                min = glm::min(min, {x, y});
                // The maximum is exclusive: a single inked pixel at (3, 4) gives (3, 4) to (4, 5),
                // a rectangle of 1 by 1.
                max = glm::max(max, {x + 1, y + 1});
            }
        }
    }
    return max.x == 0 ? Rect() : Rect::fromMinMax(Vector2(min), Vector2(max));
}

void PictureTest::configure(ApplicationOptions& options) {
    options.screenSize = {200, 200};
}

void PictureTest::SetUp() {
    AppTest::SetUp();
    camera = spawn<Camera>();
    camera->setMain(true);
    // This is half the visible height: 2 units fill 200 pixels, so one unit is 100 pixels.
    camera->setOrthographicSize(1);
    camera->transform().setPosition({1, 1, -100});
}

void PictureTest::TearDown() {
    // The test's sprites are released before the base class tears down the rest.
    _pictures.clear();
    AppTest::TearDown();
}

Sprite& PictureTest::picture(std::string_view attributes, std::string_view shapes) {
    // The fixture owns the sprite, so the reference holds until TearDown.
    return *_pictures.emplace_back(Sprite::fromSvg(fmt::format("<svg {}>{}</svg>", attributes, shapes)));
}

Sprite& PictureTest::whitePicture(int width, int height) {
    const std::string size = fmt::format(R"(width="{}" height="{}")", width, height);
    return picture(size, fmt::format(R"(<rect {} fill="#fff"/>)", size));
}

SpriteRenderer& PictureTest::show(Sprite& sprite, Vector3 position, const Color& color) {
    auto& renderer = spawn<SpriteRenderer>();
    renderer.setSprite(sprite);
    renderer.setColor(color);
    renderer.transform().setPosition(position);
    return renderer;
}

Image PictureTest::capture() {
    Image image = renderSystem().capture();
    if (const char* folder = std::getenv("DV_PICTURES")) {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        image.savePng(std::filesystem::path(folder) / (name + ".png"));
    }
    return image;
}

} // namespace dv::test
