/*
 * Checks what cameras, clips, masks and textures put on the screen by drawing small pictures and
 * comparing pixels with expected colours. Tests place objects, then call capture() for the screen
 * or readPixels() for a texture, while step() runs frames where no picture of the screen is
 * needed. The expected numbers follow from one scale: on the usual 200 by 200 screen a world unit
 * takes 100 pixels, pixel (100, 100) lies at world (1, 1), and y counts upwards. Sprites, textures
 * and sketches belong to the test, so they must outlive the captures that show them.
 */
#include "core/text/base64.h"
#include "support/engine/picture_test.h"

namespace dv::test {
namespace {

using namespace engine;

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};

/// Draws whatever a test tells it to, in the overlay.
class Sketch final : public Drawable {
public:
    // Registers the object at once, so a test only has to keep it in scope. The callback runs
    // again in later captures, so whatever it captures by reference must live as long as the
    // sketch.
    explicit Sketch(std::function<void(DrawList&)> draw) : _draw(std::move(draw)) { renderSystem().add(*this); }
    // Ends the registration together with the object, so that no later frame calls a sketch that
    // is gone.
    ~Sketch() { renderSystem().remove(*this); }

    // Other views get None, so the callback draws in the overlay alone and its coordinates are
    // screen pixels, not world units.
    Option<DrawOrder> placeIn(const View& view) override { return view.isOverlay() ? Some(DrawOrder()) : None; }
    void draw(DrawList& list) override { _draw(list); }

private:
    std::function<void(DrawList&)> _draw;
};

using CameraTest = PictureTest;

// At 180 pixels for two units of height, a unit takes 90 pixels. Without a turn the spot lies
// (0.5, 0.4) units from the camera, which is 45 and 36 pixels from the centre (210, 90), so at
// (255, 126). The inked area of the captured picture is the independent measure.
TEST_F(CameraTest, ConversionsAgreeWithThePixelsAfterAMoveATurnAndAResize) {
    const Vector3 spot{7.5f, -2.6f, 3};
    show(whitePicture(6, 6), spot);
    screen().setSize({420, 180});
    camera->transform().setPosition({7, -3, -10});
    for (const float degrees : {0.f, 30.f}) {
        camera->transform().setEulerAngles({0, 0, degrees});
        const Vector3 onScreen = camera->worldToScreen(spot);
        EXPECT_LT(glm::distance(Vector2(onScreen), inkedArea(capture()).center()), 1);
        // The third number is the depth in world units, 3 - (-10) = 13. A turn about z leaves it
        // alone, and screenToWorld needs it to find the same spot again.
        EXPECT_FLOAT_EQ(onScreen.z, 13);
        EXPECT_LT(glm::distance(camera->screenToWorld(onScreen), spot), 1e-4f);
    }
    // The turn has to be undone first, or the corner would be turned too. Half the width is 420 /
    // 180 = 21 / 9 units and half the height 1, so the lower right corner is (7 + 21 / 9, -4), and
    // depth 0 stays at the camera's z.
    camera->transform().setEulerAngles({});
    EXPECT_LT(glm::distance(camera->viewportToWorld({1, 0, 0}), Vector3(7 + 21.f / 9, -4, -10)), 1e-4f);
}

TEST_F(CameraTest, LaterCamerasAndThenTheOverlayDrawOverEarlierOnes) {
    auto& second = spawn<Camera>();
    second.transform().setPosition({50, 0, -10});
    second.setOrthographicSize(1);
    // Clearing here would wipe out the first camera's red, which pixel 60 must still show.
    second.setClearMode(ClearMode::Keep);
    second.setOrder(1);
    // Red covers pixels 50 to 150, green 75 to 125 and the blue dot 95 to 105, so the three points
    // checked each have a different layer on top. Green lies deeper than red and still covers it:
    // the order of the cameras decides, not z.
    show(whitePicture(100, 100), {1, 1, -50}, RED);
    show(whitePicture(50, 50), {50, 0, 50}, GREEN);
    Sprite& dot = whitePicture(10, 10);
    const Sketch overlay(
        [&](DrawList& list) { drawSprite(list, dot, {.area = {95, 95, 10, 10}, .color = Color32::from(BLUE)}); });

    const Image image = capture();
    EXPECT_THAT(image.at(60, 100), Looks(RED));
    EXPECT_THAT(image.at(80, 100), Looks(GREEN));
    EXPECT_THAT(image.at(100, 100), Looks(BLUE));
    EXPECT_EQ(Camera::main(), camera);

    // Now the second camera draws first, and the main camera's red goes over its green.
    second.setOrder(-1);
    EXPECT_THAT(capture().at(80, 100), Looks(RED));
}

TEST_F(CameraTest, ClipsMasksAndCutOutsNestAndEndWhenPopped) {
    Sprite& sheet = whitePicture(4, 4);
    const Sketch overlay([&](DrawList& list) {
        const auto fill = [&](Rect area, Color color) {
            drawSprite(list, sheet, {.area = area, .color = Color32::from(color)});
        };
        // Nested clips intersect: x 20 to 180 comes from the outer one, y 20 to 150 from both.
        list.pushClip({20, 20, 160, 160});
        list.pushClip({0, 0, 200, 150});
        // The mask narrows x to 50 to 150, and the cut-out then removes the square from 90 to 110.
        // Only the cover of these shapes counts; their red does not appear in the picture.
        list.pushMask([&] { fill({50, 0, 100, 200}, RED); });
        list.pushCutOut([&] { fill({90, 90, 20, 20}, RED); });
        fill({0, 0, 200, 200}, GREEN);
        // A cut-out is ended by popMask as well, so two pops answer one mask and one cut-out.
        list.popMask();
        list.popMask();
        // The clips still hold, so the blue strip is left with x 20 to 30 only: 25 turns blue, 15
        // is clipped away and 60 keeps its green.
        list.pushMask([&] { fill({0, 0, 30, 200}, RED); });
        fill({0, 30, 200, 10}, BLUE);
        list.popMask();
        list.popClip();
        list.popClip();
        // With the stacks empty again, this strip shows at y 190, beyond the 180 where the outer
        // clip ended.
        fill({0, 190, 200, 10}, BLUE);
    });

    const Image image = capture();
    const Color nothing = Color::black();
    // Several points sit on both sides of an edge: column 50 is the first inside the mask and 49
    // is outside, while row 149 is the last inside the clip and 150 is outside.
    const std::tuple<int, int, Color> expected[] = {
        {50, 20, GREEN},     {149, 149, GREEN}, {49, 100, nothing}, {100, 19, nothing}, {100, 150, nothing},
        {100, 100, nothing}, {25, 35, BLUE},    {60, 35, GREEN},    {15, 35, nothing},  {100, 195, BLUE}};
    for (const auto& [x, y, color] : expected) {
        EXPECT_THAT(image.at(x, y), Looks(color)) << x << ", " << y;
    }
}

TEST_F(CameraTest, AFailingDrawableIsLoggedAndLeavesNoClipBehind) {
    const Sketch broken([](DrawList& list) {
        // This clip is still pushed when the next call fails, because index 2 has no vertex among
        // the two given. Left in force, it would hide the red square in the middle.
        list.pushClip({0, 0, 1, 1});
        list.addTriangles({}, std::array<Vertex, 2>(), std::array{0, 1, 2});
    });
    show(whitePicture(20, 20), {1, 1, 0}, RED);
    // The second frame shows that nothing was carried over from the first, and that the sketch is
    // still called and logged again.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(capture().at(100, 100), Looks(RED));
        EXPECT_TRUE(log.take("vertex that does not exist"));
    }
}

TEST_F(CameraTest, AFarCameraPhotographsIntoATextureThatCanBeReadSavedAndShown) {
    auto& photographer = spawn<Camera>();
    // A disabled camera stays out of ordinary frames, yet renderInto still draws with it on
    // request.
    photographer.setEnabled(false);
    photographer.setOrthographicSize(0.25f);
    photographer.setBackground({0.18f, 0.52f, 1, 0});
    // Half a unit of height on 64 pixels makes 128 pixels per unit. Floats near 10000 are about
    // 0.001 apart, an eighth of such a pixel, so edges still land where they should.
    photographer.transform().setPosition(Vector3(10000));
    show(whitePicture(50, 25), {10000, 10000.125f, 10050}, RED.withAlpha(0.5f));

    const auto photo = makeOwned<RenderTexture>(Vector2Int(128, 64), 4);
    photographer.renderInto(*photo);
    const Image pixels = photo->readPixels();
    // The picture is 0.5 by 0.25 units, so 64 by 32 pixels, and 0.125 units lift its centre 16
    // pixels to (64, 48). The background has no alpha and so counts as clear, whatever its colour.
    EXPECT_EQ(inkedArea(pixels, Color::clear()), (Rect{32, 32, 64, 32}));
    EXPECT_THAT(pixels.at(64, 48), Looks(RED.withAlpha(0.5f)));
    EXPECT_EQ(Image::decode(pixels.encodePng()), pixels);
    EXPECT_EQ(Image::decode(Image(pixels).encodePng()), pixels) << "Turned over in place, the right way up.";
    EXPECT_THROW(Image::decode(std::array<std::uint8_t, 4>{1, 2, 3, 4}), std::runtime_error);
    // A PNG cut short is refused: one whose chunk of transparency claims more bytes than are left kept the library
    // reading past the end for ever.
    const std::vector<std::uint8_t> png = pixels.encodePng();
    // The closing chunk of a PNG takes twelve bytes, so losing six spoils only the end, after the
    // pixel data.
    EXPECT_THROW(Image::decode(std::span(png).first(png.size() - 6)), std::runtime_error);
    EXPECT_THROW(
        Image::decode(decodeBase64("iVBORw0KGgoAAAANSUhEUgAAAAYAAAAFCAYAAABmWJ3mAAABBHRSTlNBVAjXY/zfv3EmAxbAU3Qx"
                                   "M3J1bkpKSkpKSkpKSkodAAAAAAAAAEpKVEpKSkpKSkpKSkpKSkpKSkpKSkpKSnRpbWVfAF9IBwwp"
                                   "7GxaAAAAAElFTkSuQmCC")),
        std::runtime_error);

    // With its pivot in the lower left corner and placed at the origin, the sprite puts photo
    // pixels on the same screen pixels. Half-transparent red over blue gives (0.5, 0, 0.5), and
    // the empty part lets the blue through.
    const auto print = makeOwned<Sprite>(photo.handle(), Rect{0, 0, 128, 64}, Vector2(0, 0));
    show(*print, {0, 0, 0});
    camera->setBackground(BLUE);
    const Image image = capture();
    EXPECT_THAT(image.at(64, 48), Looks({0.5f, 0, 0.5f}));
    EXPECT_THAT(image.at(64, 16), Looks(BLUE));

    // The sprite refers to the photo through a handle, so it shows the new content without being
    // made again.
    photo->clear(GREEN);
    EXPECT_THAT(capture().at(64, 16), Looks(GREEN));
}

TEST_F(CameraTest, ATextureThatKeepsOnlyItsAlphaShowsWhatItsWholeCopyShows) {
    // Black texels of sixteen alphas, each drawn ten pixels wide.
    Image pixels({4, 4});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The alphas run from 0 to 3 * 64 + 3 * 16 = 240 in steps of 16, with no value twice,
            // so a misplaced texel shows.
            pixels.set(x, y, {0, 0, 0, static_cast<std::uint8_t>(x * 64 + y * 16)});
        }
    }
    const TextureSettings whole{.filter = TextureFilter::Nearest, .verbatim = true};
    TextureSettings alone = whole;
    alone.alphaOnly = true;
    const auto full = makeOwned<Texture>(pixels, whole);
    const auto given = makeOwned<Texture>(pixels, alone);
    const auto banded = makeOwned<Texture>(
        pixels.size(), [pixels] { return pixels; },
        [pixels](int bandRows, const RowBand& band) {
            // The caller picks the height of a band and the last one may be shorter: with bandRows
            // 3 come rows 0 to 2, then row 3 alone. A row holds four pixels, hence the offset and
            // the length times 4.
            for (int first = 0; first < 4; first += bandRows) {
                const int rows = std::min(bandRows, 4 - first);
                band(first, pixels.pixels().subspan(static_cast<std::size_t>(first) * 4, rows * 4));
            }
        },
        alone);
    std::vector<Owned<Sprite>> sprites;
    float left = 0.1f;
    for (const Owned<Texture>* texture : {&full, &given, &banded}) {
        // Ten texels per unit make a sprite 40 pixels wide, and the three start at pixels 10, 70
        // and 130. The vector keeps them alive until the capture.
        sprites.push_back(makeOwned<Sprite>(texture->handle(), Rect{0, 0, 4, 4}, Vector2(0, 0), 10.f));
        show(*sprites.back(), {left, 0.1f, 0});
        left += 0.6f;
    }
    // Black over white leaves 255 minus the alpha, so differences in alpha become visible greys;
    // the texel of 240 shows as 15.
    camera->setBackground(Color::white());
    const Image image = capture();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Color32 expected = image.at(10 + x, 10 + y);
            ASSERT_EQ(image.at(70 + x, 10 + y), expected) << x << ", " << y;
            ASSERT_EQ(image.at(130 + x, 10 + y), expected) << x << ", " << y;
        }
    }
    EXPECT_THAT(image.at(15, 15), Looks(Color::white())) << "A texel of no alpha.";
    EXPECT_THAT(image.at(45, 45), Looks({15 / 255.f, 15 / 255.f, 15 / 255.f}, 4)) << "The most opaque texel.";
    EXPECT_EQ(given->readPixels(), pixels);

    // Only one setting is wrong at a time: this copy is taken before verbatim is switched off
    // below.
    TextureSettings reduced = alone;
    reduced.reductions = 1;
    EXPECT_THROW(makeOwned<Texture>(pixels, reduced), std::invalid_argument);
    alone.verbatim = false;
    EXPECT_THROW(makeOwned<Texture>(pixels, alone), std::invalid_argument);
}

TEST_F(CameraTest, ATextureThatLetsGoOfItsSamplesShowsWhatOneThatKeepsThemShows) {
    auto& photographer = spawn<Camera>();
    photographer.setEnabled(false);
    photographer.setOrthographicSize(0.25f);
    photographer.setBackground({0.18f, 0.52f, 1, 0});
    photographer.transform().setPosition(Vector3(10000));
    SpriteRenderer& subject = show(whitePicture(50, 25), {10000, 10000.125f, 10050}, RED.withAlpha(0.5f));
    // Slanted edges cut through pixels, so the two textures can only agree if both smooth them
    // alike.
    subject.transform().setLocalEulerAngles({0, 0, 20});

    const auto keeping = makeOwned<RenderTexture>(Vector2Int(128, 64), 4);
    const auto letting = makeOwned<RenderTexture>(Vector2Int(128, 64), 4);
    letting->setSamplesOnlyWhileDrawing(true);
    // Draws the same scene into both textures, demands equal pixels and returns the picture so
    // that two shots can be compared.
    const auto shoot = [&] {
        photographer.renderInto(*keeping);
        photographer.renderInto(*letting);
        const Image kept = keeping->readPixels();
        EXPECT_EQ(letting->readPixels(), kept);
        return kept;
    };
    const Image first = shoot();
    EXPECT_THAT(first.at(64, 48), Looks(RED.withAlpha(0.5f)));
    subject.transform().setLocalEulerAngles({0, 0, -35});
    subject.setColor(GREEN);
    EXPECT_NE(shoot(), first) << "Drawn again, it shows the new picture, smooth edges and all.";

    // Drawn without clearing, it starts from transparency rather than from the last picture.
    photographer.setClearMode(ClearMode::Keep);
    // A shift of 0.2 units is 25.6 pixels, which moves the centre from 64 to 89.6: pixel 40 is no
    // longer covered, pixel 100 is.
    subject.transform().setPosition({10000.2f, 10000.125f, 10050});
    photographer.renderInto(*letting);
    photographer.renderInto(*keeping);
    const Image over = letting->readPixels();
    EXPECT_THAT(over.at(40, 48), Looks(Color::clear()));
    EXPECT_THAT(over.at(100, 48), Looks(GREEN));
    EXPECT_THAT(keeping->readPixels().at(40, 48), Looks(GREEN)) << "Where the last picture lay.";

    // Another such texture of the same size draws through the same samples, and finds nothing of the first one's
    // picture there, even when nothing is drawn; the first one keeps its own.
    const auto another = makeOwned<RenderTexture>(Vector2Int(128, 64), 4);
    another->setSamplesOnlyWhileDrawing(true);
    subject.transform().setPosition({10005, 10000.125f, 10050});
    photographer.renderInto(*another);
    EXPECT_EQ(another->readPixels(), Image({128, 64}));
    EXPECT_EQ(letting->readPixels(), over);
}

TEST_F(CameraTest, ALiveCameraKeepsItsTargetUpToDateAndLeavesTheScreenAlone) {
    auto& live = spawn<Camera>();
    live.setOrthographicSize(0.5f);
    live.setBackground(GREEN);
    live.transform().setPosition({500, 0, -10});
    // Twenty pixels for one unit of height make the spot two pixels wide, around (20, 10).
    const auto target = makeOwned<RenderTexture>(Vector2Int(40, 20));
    live.setTargetTexture(target.handle());
    auto& spot = show(whitePicture(10, 10), {500, 0, 0}, RED);
    camera->setBackground(BLUE);

    EXPECT_THAT(capture().at(100, 100), Looks(BLUE)) << "It draws on its target only.";
    EXPECT_THAT(target->readPixels().at(20, 10), Looks(RED));
    spot.transform().setPosition({600, 0, 0});
    step();
    EXPECT_THAT(target->readPixels().at(20, 10), Looks(GREEN)) << "Read in a later frame, it shows that frame.";
    EXPECT_FLOAT_EQ(live.aspect(), 2) << "Its proportions are its target's.";
    EXPECT_LT(glm::distance(live.viewportToWorld({1, 1, 0}), Vector3(501, 0.5f, -10)), 1e-4f);

    // One that keeps its picture paints over what it drew before, every frame, headless too.
    live.setClearMode(ClearMode::Keep);
    renderSystem().blit(*makeOwned<Texture>(Image({2, 1}, std::vector<Color32>{{0, 0, 255, 255}, {255, 255, 0, 255}})),
                        *target);
    EXPECT_THAT(target->readPixels().at(5, 10), Looks(BLUE)) << "A blit stretches the texture over the target.";
    EXPECT_THAT(target->readPixels().at(35, 10), Looks({1, 1, 0}));
    // A shift of 0.3 units is 6 pixels, so the spots land at 14 and 26. The last step runs with
    // the spot disabled, so both can only be there because they were kept.
    spot.transform().setPosition({499.7f, 0, 0});
    step();
    spot.transform().setPosition({500.3f, 0, 0});
    step();
    spot.setEnabled(false);
    step();
    const Image kept = target->readPixels();
    EXPECT_THAT(kept.at(14, 10), Looks(RED));
    EXPECT_THAT(kept.at(26, 10), Looks(RED));
    EXPECT_THAT(kept.at(2, 10), Looks(BLUE));

    // The camera still keeps what is there, so the main camera's blue stays around the spot.
    live.setTargetTexture({});
    spot.setEnabled(true);
    spot.transform().setPosition({500, 0, 0});
    const Image screenAgain = capture();
    EXPECT_THAT(screenAgain.at(100, 100), Looks(RED)) << "Without a target it draws on the screen again.";
    EXPECT_THAT(screenAgain.at(10, 10), Looks(BLUE));
}

TEST_F(CameraTest, APictureBecomesAJpegTheRightWayUpAndAnythingElseIsRefused) {
    Image picture({64, 32}, Color32{255, 255, 255, 255});
    for (int x = 0; x < 64; ++x) {
        // Row 0 is the bottom, so this colours the lowest quarter. If only one of encoding and
        // decoding turned the picture over, the colour would come back at the top.
        for (int y = 0; y < 8; ++y) {
            picture.set(x, y, {200, 30, 40, 255});
        }
    }
    const std::vector<std::uint8_t> bytes = picture.encodeJpeg(80);
    ASSERT_GT(bytes.size(), 100u);
    const Image back = Image::decodeJpeg(bytes);
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_THAT(back.at(10, 2), Looks({200 / 255.f, 30 / 255.f, 40 / 255.f}, 12))
        << "The bottom rows stay at the bottom.";
    EXPECT_THAT(back.at(10, 28), Looks(Color::white(), 12));
    EXPECT_EQ(Image::decode(bytes).size(), picture.size());

    // The limit of 64 * 31 = 1984 pixels is one row less than the picture's 2048.
    EXPECT_THROW(Image::decodeJpeg(bytes, 64 * 31), std::invalid_argument) << "Too many pixels are refused unread.";
    EXPECT_THROW(Image::decodeJpeg(std::array<std::uint8_t, 4>{1, 2, 3, 4}), std::invalid_argument);
    // These bytes still begin as a JPEG does, so the failure is a runtime_error, where bytes of
    // another kind give invalid_argument.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 20);
    EXPECT_THROW(Image::decodeJpeg(cut), std::runtime_error);
    EXPECT_THROW(Image().encodeJpeg(80), std::invalid_argument);
}

TEST_F(CameraTest, NoticesComeEveryFrameWithoutAnyPicture) {
    // The camera sees x from 0 to 2, so the toy starts out of sight and the first step has no
    // change to report.
    auto& toy = show(whitePicture(20, 20), {5, 1, 0});
    std::vector<bool> seen;
    toy.onVisibilityChanged([&](bool visible) { seen.push_back(visible); });
    step();
    EXPECT_THAT(seen, testing::IsEmpty());

    SceneObject& follower = SceneObject::create("Follower");
    // Brings the toy to the camera before rendering. It then stays in sight for two frames, which
    // gives one notice, since only changes are reported.
    renderSystem().onBeforeRender(Handle(follower), [&](Camera& rendering) {
        toy.transform().setPosition(Vector3(Vector2(rendering.transform().position()), 0));
    });
    step(2);
    // The callback ends with its owner. Otherwise the toy would follow the camera to x 30 and the
    // notice of its leaving would not come.
    follower.destroyNow();
    camera->transform().setPosition({30, 1, -10});
    step();
    // The view now starts at x 1.05 and the toy, 0.2 wide around 1, reaches to 1.1, so a sliver is
    // enough to be visible. isVisible() already answers for the new place before the next step.
    camera->transform().setPosition({2.05f, 1, -10});
    EXPECT_TRUE(toy.isVisible());
    step();
    // Disabling gives the last notice at once, without another frame.
    toy.setEnabled(false);
    EXPECT_THAT(seen, testing::ElementsAre(true, false, true, false));
    EXPECT_FALSE(screen().hasDevice());
}

} // namespace
} // namespace dv::test
