/*
 * Draws sprites into small pictures and compares their pixels, along with the counts of draw calls
 * and of textures held on the device. show() puts a sprite into the scene, step() advances frames
 * without taking a picture, and capture() draws one, so statistics are read right after a capture.
 * The picture is 200 by 200 pixels and spans the world from (0, 0) to (2, 2), at 100 pixels to a
 * unit and with row 0 at the bottom. Tests of the device's memory alternate step() and capture()
 * to control how long a texture goes undrawn.
 */
#include "engine/assets/free_memory.h"
#include "engine/collision/box_collider.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/picture_box.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "support/engine/inline_content.h"
#include "support/engine/picture_test.h"

#include <functional>
#include <random>

namespace dv::test {
namespace {

using namespace engine;

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};
// Also what capture() shows where nothing is drawn, unless a test sets another background.
constexpr Color BLACK = Color::black();

using SpriteTest = PictureTest;

// Smaller z is nearer. Floats near 750 lie about 0.00006 apart, so a difference of 0.001 spans
// some sixteen steps and survives; if depth were rounded more coarsely, the two squares would tie
// and the later, green one would win.
TEST_F(SpriteTest, NearerIsInFrontByAThousandthUnlessOrderOrLayerSayOtherwise) {
    Sprite& square = whitePicture(40, 40);
    auto& nearer = show(square, {1, 1, 750.001f}, RED);
    auto& farther = show(square, {1, 1, 750.002f}, GREEN);
    EXPECT_THAT(capture().at(100, 100), Looks(RED));

    farther.setSortingOrder(1);
    EXPECT_THAT(capture().at(100, 100), Looks(GREEN));
    // The nearer square now has layer 1 and order 0, the farther one layer 0 and order 1, so red
    // in front means that the layer is compared before the order.
    nearer.setSortingLayer(1);
    EXPECT_THAT(capture().at(100, 100), Looks(RED));

    // Layer, order and depth all equal those of the red square. Half blue over red gives (0.5, 0,
    // 0.5); drawn the other way round, the opaque red would leave (1, 0, 0).
    show(square, {1, 1, 750.001f}, BLUE.withAlpha(0.5f)).setSortingLayer(1);
    EXPECT_THAT(capture().at(100, 100), Looks({0.5f, 0, 0.5f})) << "Of equals, the later is in front.";
}

// The pivot is given in pixels from the upper left with y downwards, so "10 20" is a point on the
// lower edge, ten pixels in. It stays on (1, 1), which is pixel (100, 100), through every flip,
// turn and scale below.
TEST_F(SpriteTest, PivotFlipsAndTransformPlaceThePictureAndItsBounds) {
    auto& flag =
        show(picture(R"(width="60" height="20" data-pivot="10 20")",
                     R"(<rect width="60" height="20" fill="#00f"/><rect width="20" height="10" fill="#f00"/>)"),
             {1, 1, 0});
    // Compares the inked rectangle with the expected one and then bounds() times 100 with the
    // same, so the drawing and the reported bounds have to agree. The red patch tells apart flips
    // that would leave the same outline.
    const auto expectAt = [&](Rect area, Vector2Int redCorner) {
        const Image image = capture();
        EXPECT_EQ(inkedArea(image), area);
        EXPECT_THAT(image.at(redCorner.x, redCorner.y), Looks(RED));
        EXPECT_LT(glm::distance(Vector2(flag.bounds().min()) * 100.f, area.min()), 0.01f);
        EXPECT_LT(glm::distance(Vector2(flag.bounds().max()) * 100.f, area.max()), 0.01f);
    };
    // Ten pixels lie left of the pivot and fifty right of it, x 90 to 150; the lower edge is on
    // the pivot, y 100 to 120.
    expectAt({90, 100, 60, 20}, {92, 117});
    flag.setFlipX(true);
    flag.setFlipY(true);
    // The flips go about the pivot and not about the middle: fifty pixels now lie left of it and
    // ten right, x 50 to 110, and the picture hangs below it, y 80 to 100.
    expectAt({50, 80, 60, 20}, {107, 82});
    // Scale applies before rotation. Measured from the pivot, the flipped picture spans x -50 to
    // 10 and y -20 to 0; scaling makes that -10 to 50 and -40 to 0, and the quarter turn takes (x,
    // y) to (-y, x), giving x 0 to 40 and y -10 to 50.
    flag.transform().setLocalEulerAngles({0, 0, 90});
    flag.transform().setLocalScale({-1, 2, 1});
    expectAt({100, 90, 40, 60}, {137, 92});
}

// A box lies over the part of a picture that is not blank, mirrored with the picture, and is off while nothing is
// shown; one that something else switched off stays off.
TEST_F(SpriteTest, ABoxLiesOverWhatAPictureShows) {
    // Of a picture two units by one, with its pivot at the middle of its foot, only the lower middle is drawn.
    Sprite::Shape shape{.region = {0, 0, 200, 100}, .pixelSize = {200, 100}, .pivot = {0.5f, 0}};
    // Fractions of the picture, from its lower left: x runs from 0.5 to 0.75 of two units and y
    // from 0 to 0.5 of one. Less the pivot at x = 1, that is 0 to 0.5 both ways, so the box is 0.5
    // square with its middle at (0.25, 0.25).
    shape.opaque = {0.5f, 0, 0.25f, 0.5f};
    const Owned<Sprite> sprite = makeOwned<Sprite>(whitePicture(200, 100).texture(), shape);
    SceneObject& object = makeObject(R"({"SpriteRenderer": {}, "BoxCollider": {}, "PictureBox": {}})");
    auto& renderer = object.requireComponent<SpriteRenderer>();
    auto& box = object.requireComponent<BoxCollider>();
    renderer.setSprite(sprite.get());
    step();
    EXPECT_TRUE(box.isEnabled());
    EXPECT_LT(glm::distance(box.size(), Vector2(0.5f, 0.5f)), 1e-4f);
    EXPECT_LT(glm::distance(box.offset(), Vector2(0.25f, 0.25f)), 1e-4f);
    renderer.setFlipX(true);
    step();
    EXPECT_LT(glm::distance(box.offset(), Vector2(-0.25f, 0.25f)), 1e-4f) << "mirrored";

    renderer.setEnabled(false);
    step();
    EXPECT_FALSE(box.isEnabled()) << "nothing is shown";
    renderer.setEnabled(true);
    step();
    EXPECT_TRUE(box.isEnabled()) << "shown again";
    box.setEnabled(false);
    // The picture is still shown, so PictureBox has to tell its own switching off, as above, from
    // this one. Two frames make sure that the box is not switched on again a frame late.
    step(2);
    EXPECT_FALSE(box.isEnabled()) << "switched off by something else";
}

// A finger in the box counts only where the picture is seen: on the square of its left half and the round of its right,
// not in the corners beside the round nor past the picture, mirrored with it.
TEST_F(SpriteTest, ABoxOverAPictureCountsOnlyWhereItIsSeen) {
    // The pivot is the middle of the foot, so at (1, 2) the picture covers x 0.5 to 1.5 and y 2 to
    // 2.5.
    Sprite& sprite =
        picture(R"(width="100" height="50" data-pivot="50 50")",
                R"(<rect width="50" height="50" fill="#000"/><circle cx="75" cy="25" r="25" fill="#000"/>)");
    SceneObject& object =
        makeObject(R"({"position": [1, 2], "SpriteRenderer": {}, "BoxCollider": {}, "PictureBox": {}})");
    auto& renderer = object.requireComponent<SpriteRenderer>();
    renderer.setSprite(&sprite);
    step();
    const auto& box = object.requireComponent<PictureBox>();
    // In units from the middle of the picture's foot: the square's corner, the round's middle, a corner beside the
    // round, the round's foot and a point past the picture.
    const auto expectSeen = [&](const std::string& when, std::array<bool, 5> seen) {
        // The round has a radius of 0.25 about (0.25, 0.25). The point (0.48, 0.02) is 0.23 away
        // in both directions, about 0.33 in all, and so outside; (0.25, 0.02) is 0.23 straight
        // below the middle and inside. The last point passes the half width of 0.5.
        const std::array<Vector2, 5> points = {Vector2(-0.48f, 0.02f), Vector2(0.25f, 0.25f), Vector2(0.48f, 0.02f),
                                               Vector2(0.25f, 0.02f), Vector2(0.55f, 0.25f)};
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(box.drawsAt(Vector2(1, 2) + points[i]), seen[i]) << when << " at " << i;
        }
    };
    expectSeen("as drawn", {true, true, false, true, false});
    renderer.setFlipX(true);
    step();
    // Mirroring swaps the halves: the point at -0.48 now falls on the clear corner that was at
    // 0.48, and the next three all fall on the square.
    expectSeen("mirrored", {false, true, true, true, false});
}

// A picture drawn in front of another hides it from a finger where it is all but opaque: on the square of its left
// half and not beside it, not while it is tinted faint, not once it is drawn behind, and not for an asker who counts
// it as part of the same thing.
TEST_F(SpriteTest, APictureInFrontHidesTheOneBehindWhereItIsSolid) {
    Sprite& round =
        picture(R"(width="100" height="50" data-pivot="50 50")",
                R"(<rect width="50" height="50" fill="#000"/><circle cx="75" cy="25" r="25" fill="#000"/>)");
    Sprite& square = picture(R"(width="100" height="50" data-pivot="50 50")",
                             R"(<rect width="50" height="50" fill="#000"/><rect x="50" width="50" height="50"
                                 fill="#000" fill-opacity="0.2"/>)");
    SceneObject& back =
        makeObject(R"({"position": [1, 2, 0], "SpriteRenderer": {}, "BoxCollider": {}, "PictureBox": {}})");
    // The one in front has neither a collider nor a PictureBox; a SpriteRenderer is enough to hide
    // what is behind it.
    SceneObject& front = makeObject(R"({"position": [1, 2, -1], "SpriteRenderer": {}})");
    auto& behind = back.requireComponent<SpriteRenderer>();
    auto& before = front.requireComponent<SpriteRenderer>();
    behind.setSprite(&round);
    before.setSprite(&square);
    step();
    const auto& box = back.requireComponent<PictureBox>();
    // Both pictures cover the same area, so this point lies on the opaque square of each, and the
    // next one on the round behind and the faint half in front.
    const Vector2 onSquare(1 - 0.25f, 2.25f);
    const Vector2 onRound(1 + 0.25f, 2.25f);
    EXPECT_EQ(box.drawerAt(onSquare), &behind);
    EXPECT_EQ(box.drawerAt(Vector2(1 + 0.48f, 2.02f)), nullptr) << "beside the round";
    EXPECT_TRUE(renderSystem().isHiddenAt(onSquare, behind)) << "under the square";
    EXPECT_FALSE(renderSystem().isHiddenAt(onRound, behind)) << "under the faint half";
    EXPECT_FALSE(renderSystem().isHiddenAt(onSquare, before)) << "what is in front is not hidden by what is behind";
    // The predicate names renderers to pass over. The only one in front is passed over, so nothing
    // is left to hide the point.
    EXPECT_FALSE(renderSystem().isHiddenAt(onSquare, behind, [&](const Renderer& other) { return &other == &before; }))
        << "ignored";
    // The picture's own pixels are opaque here, so the answer has to take the tint's alpha into
    // account as well as theirs.
    before.setColor(Color(1, 1, 1, 0.3f));
    EXPECT_FALSE(renderSystem().isHiddenAt(onSquare, behind)) << "tinted faint";
    // The tint is restored first, so that only the move behind can account for the next answer.
    before.setColor(Color::white());
    front.transform().setPosition(Vector3(1, 2, 1));
    EXPECT_FALSE(renderSystem().isHiddenAt(onSquare, behind)) << "drawn behind";
}

// The slice borders come in the order left, top, right, bottom: 10, 4, 6 and 14 leave the green
// middle, 24 by 22 pixels.
TEST_F(SpriteTest, SlicingKeepsTheBordersAndShrinksThemWhenTheyDoNotFit) {
    auto& frame = show(picture(R"(width="40" height="40" data-pivot="0 40" data-slice="10 4 6 14")",
                               R"(<rect width="40" height="40" fill="#000"/>
                                  <rect x="10" y="4" width="24" height="22" fill="#0f0"/>)"),
                       {0, 0, 0});
    frame.setDrawMode(SpriteDrawMode::Sliced);
    frame.setSize({1.8f, 1.2f});
    // The black borders do not show on the black background, so the inked area is the stretched
    // middle alone: of 180 by 120 pixels, x from 10 to 180 - 6 = 174 and y from 14 to 120 - 4 =
    // 116.
    EXPECT_EQ(inkedArea(capture()), Rect::fromMinMax({10, 14}, {174, 116}));

    // Eight pixels cannot hold side borders of 10 and 6. On a red background the black borders
    // count as ink, so the area shows that they shrink to fill exactly 8 pixels and do not spill
    // over to 16.
    frame.setSize({0.08f, 1.2f});
    camera->setBackground(RED);
    EXPECT_EQ(inkedArea(capture(), RED), (Rect{0, 0, 8, 120}));
}

TEST_F(SpriteTest, TilesOfOddSizeMeetWithoutSeamsAndTheLastIsCut) {
    auto& wall =
        show(picture(R"(width="25" height="25" data-pivot="0 25" data-tile="true")",
                     R"(<rect width="25" height="25" fill="#0f0"/><rect y="15" width="25" height="10" fill="#f00"/>)"),
             {0.003f, 0, 0});
    wall.setDrawMode(SpriteDrawMode::Tiled);
    wall.setSize({1.9f, 0.57f});
    const Image image = capture();
    EXPECT_EQ(inkedArea(image), (Rect{0, 0, 190, 57}));
    for (int x = 0; x < 190; ++x) {
        // Row 24 is the green top row of the lowest tiles, right below the seam at 25. Row 56 is
        // the seventh row of the cut tiles, within their ten red rows; a tile squeezed into 7 rows
        // instead of cut would be green there.
        ASSERT_THAT(image.at(x, 24), Looks(GREEN)) << x;
        ASSERT_THAT(image.at(x, 56), Looks(RED)) << x;
    }
}

TEST_F(SpriteTest, SoftEdgesHaveNoDarkFringeAtAnyScale) {
    camera->setBackground(Color::white());
    auto& disc =
        show(picture(R"(width="40" height="40")", R"(<circle cx="20" cy="20" r="17" fill="#fff"/>)"), {1, 1, 0});
    for (const float scale : {0.2f, 1.f, 4.3f}) {
        disc.transform().setLocalScale(Vector3(scale));
        const Image image = capture();
        // White on white has to vanish. If the clear texels around the disc darkened its edge, the
        // lowest red value would fall below 253. The three scales draw the 40 pixel picture at 8,
        // 40 and 172 pixels.
        EXPECT_GE(std::ranges::min(image.pixels(), {}, &Color32::r).r, 253) << scale;
    }
}

TEST_F(SpriteTest, DrawnSmallStripesBlendIntoGreyWhetherOrNotTheirReductionsAreExactHalves) {
    EXPECT_EQ(Image({4, 2}, {10, 21, 30, 255}).halved(), Image({2, 1}, {10, 21, 30, 255}));
    // Red adds up to 2 in the block of four and green to 3; with (sum + 2) / 4 both become 1,
    // where plain division would give 0.
    EXPECT_EQ(
        Image({2, 2}, std::vector<Color32>{{0, 0, 0, 255}, {1, 0, 0, 255}, {1, 3, 0, 255}, {0, 0, 0, 255}}).halved(),
        Image({1, 1}, {1, 1, 0, 255}))
        << "Halves round up.";
    // A side of odd length cannot be paired up and is refused.
    EXPECT_THROW(Image({3, 2}).halved(), std::invalid_argument);
    // Every channel of every texel by itself, with sums of four full channels, which must not carry into the next.
    Image noise({8, 6});
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            // Eight full texels make two blocks whose channels each add up to 1020, and (1020 + 2)
            // / 4 is 255 again.
            const bool full = y < 2 && x < 4;
            const auto pick = [&] { return static_cast<std::uint8_t>(full ? 255 : channel(random)); };
            noise.set(x, y, {pick(), pick(), pick(), pick()});
        }
    }
    const Image halved = noise.halved();
    for (int y = 0; y < halved.height(); ++y) {
        for (int x = 0; x < halved.width(); ++x) {
            const auto average = [&](std::uint8_t Color32::* of) {
                const int sum = noise.at(2 * x, 2 * y).*of + noise.at(2 * x + 1, 2 * y).*of +
                                noise.at(2 * x, 2 * y + 1).*of + noise.at(2 * x + 1, 2 * y + 1).*of;
                return static_cast<std::uint8_t>((sum + 2) / 4);
            };
            EXPECT_EQ(halved.at(x, y),
                      (Color32{average(&Color32::r), average(&Color32::g), average(&Color32::b), average(&Color32::a)}))
                << x << ", " << y;
        }
    }

    // 64 texels halve exactly twice, 66 do not.
    std::vector<Owned<Texture>> textures;
    // Held outside the loop, since the picture that needs them is taken after it.
    std::vector<Owned<Sprite>> sprites;
    // 64 goes to 32 and 16. 66 goes to 33, which halved() would refuse, so its second reduction
    // has to be made in another way.
    for (const int side : {64, 66}) {
        Image stripes({side, side});
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                stripes.set(x, y, x % 2 ? OPAQUE_WHITE : Color32{0, 0, 0, 255});
            }
        }
        textures.push_back(makeOwned<Texture>(std::move(stripes), TextureSettings{.reductions = 2, .verbatim = true}));
        sprites.push_back(makeOwned<Sprite>(
            textures.back().handle(), Rect{0, 0, static_cast<float>(side), static_cast<float>(side)}, Vector2(0.5f)));
        // At a quarter of its size, a pixel spans about four stripes, two black and two white, and
        // must come out near the middle grey. Reading single texels of the full picture could hit
        // one colour only.
        show(*sprites.back(), {side == 64 ? 0.5f : 1.5f, 1, 0}).transform().setLocalScale(Vector3(0.25f));
    }
    const Image image = capture();
    EXPECT_THAT(image.at(50, 100), Looks({0.5f, 0.5f, 0.5f}, 8));
    EXPECT_THAT(image.at(150, 100), Looks({0.5f, 0.5f, 0.5f}, 8));
}

TEST_F(SpriteTest, MasksConfineOnlyTheRenderersThatAskForIt) {
    auto& mask = spawn<SpriteMask>();
    mask.setSprite(picture(R"(width="100" height="100")", R"(<circle cx="50" cy="50" r="50"/>)"));
    // The round has a radius of 50 pixels about (100, 100). The mask is nearer than the sheets but
    // is not itself drawn over them.
    mask.transform().setPosition({1, 1, -5});
    Sprite& sheet = whitePicture(200, 200);
    // Red is nearer than green, so it covers green wherever the mask lets it show.
    show(sheet, {1, 1, 0}, RED).setMaskInteraction(MaskInteraction::VisibleInside);
    show(sheet, {1, 1, 1}, GREEN).setMaskInteraction(MaskInteraction::VisibleOutside);
    show(whitePicture(200, 10), {1, 1, -1}, BLUE);

    const Image image = capture();
    EXPECT_THAT(image.at(100, 140), Looks(RED));
    EXPECT_THAT(image.at(145, 145), Looks(GREEN)) << "The mask's clear corner is outside it.";
    EXPECT_THAT(image.at(100, 100), Looks(BLUE));
    // Blue shows at the middle of the mask and far outside it: a renderer that asks for no
    // interaction ignores masks.
    EXPECT_THAT(image.at(5, 100), Looks(BLUE));

    mask.setEnabled(false);
    // Without a mask nothing counts as inside, so the red sheet disappears and the green one shows
    // everywhere.
    EXPECT_THAT(capture().at(100, 140), Looks(GREEN));
}

TEST_F(SpriteTest, OneTextureIsOneDrawCallAndWhatIsOutOfSightIsSkipped) {
    Sprite& square = whitePicture(10, 10);
    // Each square reaches 0.05 to either side. The one with i = 20, at x = 2, still overlaps the
    // right edge; the next begins at 2.05, past it. That leaves 21 of the 30.
    for (int i = 0; i < 30; ++i) {
        show(square, {0.1f * i, 1, -0.01f * i}, Color(i / 30.f, 1, 1));
    }
    // Four more squares, each left out for a reason of its own: its depth, an inactive object, a
    // layer the camera does not draw, and destruction. Were one of them drawn, the count would
    // pass 21 or the pixel at (100, 50) would not be black.
    show(square, {1, 0.5f, -200});
    show(square, {1, 0.5f, 0}).sceneObject().setActive(false);
    show(square, {1, 0.5f, 0}).sceneObject().setLayer(5);
    show(square, {1, 0.5f, 0}).sceneObject().destroy();
    camera->setCullingMask(~(1u << 5));
    step();
    EXPECT_FALSE(screen().hasDevice()) << "Frames without a picture need no graphics.";

    EXPECT_THAT(capture().at(100, 50), Looks(BLACK));
    EXPECT_EQ(renderSystem().stats().drawables, 21);
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
}

TEST_F(SpriteTest, AlternatingTexturesShareDrawCallsWithoutChangingThePicture) {
    const std::array pictures{&whitePicture(20, 20), &whitePicture(30, 10), &whitePicture(10, 30)};
    std::vector<Color32> expected(200 * 200, Color32::from(BLACK));
    std::minstd_rand random(7);
    for (int i = 0; i < 90; ++i) {
        Sprite& sprite = *pictures[i % 3];
        // Centres run from 15 to 184 and half sizes go up to 15, so each square stays inside the
        // picture and the fill below never runs over the end of a row.
        const Vector2Int center(15 + random() % 170, 15 + random() % 170);
        const Color color = Color::fromHex(random());
        show(sprite, Vector3(Vector2(center) / 100.f, -0.01f * i), color);
        // Each square is nearer than the one before, so painting them in this order, later over
        // earlier, gives the expected picture without comparing depths.
        const Vector2Int half(sprite.pixelSize() / 2.f);
        for (int y = center.y - half.y; y < center.y + half.y; ++y) {
            std::fill_n(&expected[y * 200 + center.x - half.x], half.x * 2, Color32::from(color));
        }
    }
    EXPECT_TRUE(capture() == Image({200, 200}, expected));
    // Squares next to each other in depth never share a texture, so a new call at each change
    // would make 90. Staying below 30 means joining squares across others in between, which keeps
    // the picture only where they do not overlap.
    EXPECT_LT(renderSystem().stats().drawCalls, 30);
}

TEST_F(SpriteTest, AMaterialsTextureOffsetScrollsThePictureWithinItsSpriteAndKeepsItsDrawCall) {
    // Red and green halves, with blue on either side in the texture as an atlas has the neighbours of a sprite.
    Image sheet({40, 40});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            // Of the sprite's 20 by 20 texels, the lower left and upper right quarters are red and
            // the other two green. Blue in the picture would mean that the offset had run past the
            // sprite's edge.
            sheet.set(x, y, Color32::from(!inside ? BLUE : (x < 20) == (y < 20) ? RED : GREEN));
        }
    }
    const auto texture = makeOwned<Texture>(std::move(sheet), TextureSettings{.verbatim = true});
    const auto square = makeOwned<Sprite>(texture.handle(), Rect{10, 10, 20, 20}, Vector2(0));
    const auto material = makeOwned<Material>();
    auto& single = show(*square, {0.2f, 0.2f, 0});
    auto& belt = show(*square, {0.2f, 1.2f, 0});
    belt.setDrawMode(SpriteDrawMode::Tiled);
    // 120 by 20 pixels, which is six tiles of the 20 pixel sprite.
    belt.setSize({1.2f, 0.2f});
    single.setSharedMaterial(material);
    belt.setSharedMaterial(material);

    const auto text = [](Vector2 point) { return fmt::format("({}, {})", point.x, point.y); };
    // The colour of the picture at a point of the sprite, in its own coordinates, moved by the offset.
    const auto expected = [](Vector2 at, Vector2 offset) {
        // glm::fract is x - floor(x), so negative sums wrap as well: 0.1 - 0.75 = -0.65 gives
        // 0.35, the same as 0.1 + 0.25. At 0.9 an offset of 0.25 gives 1.15 and so 0.15, back in
        // the left half.
        const Vector2 moved = glm::fract(at + offset);
        return (moved.x < 0.5f) == (moved.y < 0.5f) ? RED : GREEN;
    };
    for (const Vector2& offset : {Vector2(0.25f, 0), Vector2(-0.75f, 0), Vector2(1.25f, 0.5f), Vector2(0, -0.25f)}) {
        material->setTextureOffset(MAIN_TEXTURE, offset);
        const Image image = capture();
        EXPECT_EQ(renderSystem().stats().drawCalls, 1) << "The belt's six tiles and the single sprite share one call.";
        // With the offsets above, none of these points comes nearer than a tenth of the sprite,
        // two pixels, to a change of colour, so filtering and rounding cannot tip the result.
        for (const float u : {0.1f, 0.35f, 0.65f, 0.9f}) {
            for (const float v : {0.1f, 0.35f, 0.65f, 0.9f}) {
                const Vector2 at(u, v);
                EXPECT_THAT(image.at(20 + RoundToInt(20 * u), 20 + RoundToInt(20 * v)), Looks(expected(at, offset)))
                    << text(offset) << " at " << text(at);
                for (const int tile : {0, 3, 5}) {
                    EXPECT_THAT(image.at(20 + 20 * tile + RoundToInt(20 * u), 120 + RoundToInt(20 * v)),
                                Looks(expected(at, offset)))
                        << text(offset) << " in tile " << tile << " at " << text(at);
                }
            }
        }
    }

    // A block of the renderer's own overrides the material, and a slot with a picture of its own moves nothing here.
    single.properties().set(MAIN_TEXTURE, TextureSlot{.offset = {0.5f, 0}});
    material->setTexture(MAIN_TEXTURE, texture.handle());
    material->setTextureOffset(MAIN_TEXTURE, {0.25f, 0});
    const Image image = capture();
    // This point is at 0.1 of the sprite. The renderer's own 0.5 moves it to 0.6, which is green;
    // the material's 0.25 would move it to 0.35, which is red.
    EXPECT_THAT(image.at(22, 22), Looks(GREEN));
    EXPECT_THAT(image.at(22, 122), Looks(RED));
}

TEST_F(SpriteTest, ARowOfButtonsCloseTogetherButApartTakesOneDrawCallForEachTexture) {
    // Each button lies a pixel from the next, nearer than the cells of the coverage are wide.
    const std::array pictures{&whitePicture(8, 8), &whitePicture(8, 6)};
    std::vector<Color32> expected(200 * 200, Color32::from(BLACK));
    for (int i = 0; i < 20; ++i) {
        Sprite& sprite = *pictures[i % 2];
        const Vector2Int center(10 + 9 * i, 100);
        // Even at i = 19 the channels only reach 241, 235 and 229, so none carries into the next
        // and each button has a colour of its own.
        const Color color = Color::fromHex(0x204060u + 0x0b0907u * i);
        show(sprite, Vector3(Vector2(center) / 100.f, -0.01f * i), color);
        const Vector2Int half(sprite.pixelSize() / 2.f);
        for (int y = center.y - half.y; y < center.y + half.y; ++y) {
            std::fill_n(&expected[y * 200 + center.x - half.x], half.x * 2, Color32::from(color));
        }
    }
    // And one over two of them, which must stay in front of both.
    show(*pictures[0], {0.15f, 1, -1}, RED);
    // Centred on 15, the red button covers columns 11 to 18, over the first button's 6 to 13 and
    // the second's 15 to 22. Its depth of -1 is nearer than the last button's -0.19.
    for (int y = 96; y < 104; ++y) {
        std::fill_n(&expected[y * 200 + 11], 8, Color32::from(RED));
    }
    EXPECT_TRUE(capture() == Image({200, 200}, expected));
    // One call for each of the two textures in the row, and one for the red button on top.
    EXPECT_EQ(renderSystem().stats().drawCalls, 3);
}

TEST_F(SpriteTest, PicturesLongUnseenComeBackAndPicturesDrawnIntoAreKept) {
    Sprite& square = whitePicture(20, 20);
    SpriteRenderer& shown = show(square, {0.5f, 1, 0}, GREEN);
    // A picture that was drawn into once: it has nothing to load its pixels from again.
    Owned<RenderTexture> target = makeOwned<RenderTexture>(Vector2Int(20, 20));
    Owned<Texture> blue = makeOwned<Texture>(Image({20, 20}, Color32::from(BLUE)));
    renderSystem().blit(*blue, *target);
    Sprite drawnInto(target.handle(), Rect{0, 0, 20, 20}, Vector2(0.5f, 0.5f));
    SpriteRenderer& fromTarget = show(drawnInto, {1.5f, 1, 0});
    EXPECT_THAT(capture().at(50, 100), Looks(GREEN));

    // Out of sight for longer than the device keeps what is not drawn, with pictures taken meanwhile.
    shown.sceneObject().setActive(false);
    fromTarget.sceneObject().setActive(false);
    for (int i = 0; i < 3; ++i) {
        // Each round is more than half the limit however the division rounds, so three rounds pass
        // it. The captures in between draw without the two sprites.
        step(GlDevice::RELEASE_AFTER_FRAMES / 2 + 1);
        capture();
    }
    shown.sceneObject().setActive(true);
    fromTarget.sceneObject().setActive(true);
    const Image image = capture();
    EXPECT_THAT(image.at(50, 100), Looks(GREEN));
    // Only the blit above ever put blue into the target, so it could not have come back had the
    // device let it go.
    EXPECT_THAT(image.at(150, 100), Looks(BLUE));
}

TEST_F(SpriteTest, PicturesLeftUndrawnWhenASceneOrAScreenWentAreLetGoSoonAfterAndComeBackWhenShown) {
    SpriteRenderer& left = show(whitePicture(20, 20), {0.5f, 1, 0}, GREEN);
    show(whitePicture(30, 30), {1.5f, 1, 0}, BLUE);
    capture();
    GlDevice& device = screen().device();
    const std::size_t both = device.reloadableCount();

    // The scene made here is empty and the sprites are not in it. Its going is only the signal;
    // what is left undrawn is the sprite switched off below.
    const std::pair<const char*, std::function<void()>> leavings[]{
        {"a scene unloaded", [] { app().scenes().unloadNow(app().scenes().create("Left")); }},
        {"a screen of its own closed", [] { renderSystem().releaseSoonWhatIsLeft(); }},
        {"memory freed", [] { app().tasks().run(FreeUpMemory).forget(); }},
    };
    for (const auto& [what, leave] : leavings) {
        SCOPED_TRACE(what);
        left.sceneObject().setActive(false);
        step();
        leave();
        step(GlDevice::RELEASE_AFTER_UNLOAD_FRAMES / 2);
        capture();
        EXPECT_EQ(device.reloadableCount(), both) << "Too soon after it went.";

        // Together with the half waited already, this passes the shorter limit that holds after
        // something went.
        step(GlDevice::RELEASE_AFTER_UNLOAD_FRAMES);
        const Image shownOnly = capture();
        EXPECT_EQ(device.reloadableCount(), both - 1)
            << "The one still shown is drawn again at once; the other stays away.";
        EXPECT_THAT(shownOnly.at(150, 100), Looks(BLUE));
        capture();
        EXPECT_EQ(device.reloadableCount(), both - 1);

        left.sceneObject().setActive(true);
        const Image again = capture();
        EXPECT_THAT(again.at(50, 100), Looks(GREEN));
        EXPECT_THAT(again.at(150, 100), Looks(BLUE));
        // Both are on the device again, so the next round starts from the same count.
        EXPECT_EQ(device.reloadableCount(), both);
    }
}

TEST_F(SpriteTest, APictureStillShownWhenTheOthersAreLetGoIsNotReadAgain) {
    int reads = 0;
    const std::function<Image()> read = [&reads] {
        ++reads;
        return Image({20, 20}, Color32::from(Color::white()));
    };
    const Owned<Texture> page = makeOwned<Texture>(Vector2Int(20, 20), read);
    Sprite onPage(page.handle(), Rect{0, 0, 20, 20}, Vector2(0.5f, 0.5f));
    show(onPage, {1.5f, 1, 0}, BLUE);
    SpriteRenderer& left = show(whitePicture(30, 30), {0.5f, 1, 0}, GREEN);
    capture();
    GlDevice& device = screen().device();
    const std::size_t both = device.reloadableCount();
    ASSERT_EQ(reads, 1);

    // Nothing is drawn between the scene going and the next picture, which lets go of all that it does not draw.
    left.sceneObject().setActive(false);
    step();
    app().scenes().unloadNow(app().scenes().create("Left"));
    step(GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 1);
    const Image shown = capture();
    EXPECT_EQ(device.reloadableCount(), both - 1);
    // Letting go of both textures and reading this one again would give the same count and the
    // same picture; only the number of reads tells the difference.
    EXPECT_EQ(reads, 1) << "What the picture draws stays on the device.";
    EXPECT_THAT(shown.at(150, 100), Looks(BLUE));
    EXPECT_THAT(shown.at(50, 100), Looks(BLACK));
}

// A camera that draws into a texture is drawn before the screen, but what the place left behind drew goes before the
// pictures of the next one come, whichever camera sees them first.
TEST_F(SpriteTest, WhatAPlaceLeftDrewGoesBeforeALiveCameraBringsThePicturesOfTheNext) {
    GlDevice& device = screen().device();
    SpriteRenderer& left = show(whitePicture(30, 30), {0.5f, 1, 0}, GREEN);
    capture();
    const std::size_t before = device.reloadableCount();

    // Stays empty until the texture is read, which keeps "never read" apart from a count of zero.
    Option<std::size_t> onDeviceAsRead;
    const std::function<Image()> read = [&] {
        // Counts in the middle of loading, because the order shows only then: once the picture is
        // finished, one texture has gone and one has come in either order.
        onDeviceAsRead = device.reloadableCount();
        return Image({20, 20}, Color32::from(Color::white()));
    };
    const Owned<Texture> page = makeOwned<Texture>(Vector2Int(20, 20), read);
    Sprite onPage(page.handle(), Rect{0, 0, 20, 20}, Vector2(0.5f, 0.5f));
    // Far outside the two units that the main camera sees, so that only the camera made below
    // draws it.
    show(onPage, {500, 0, 0}, RED);
    auto& live = spawn<Camera>();
    live.setOrthographicSize(0.5f);
    live.transform().setPosition({500, 0, -10});
    const auto target = makeOwned<RenderTexture>(Vector2Int(40, 20));
    live.setTargetTexture(target.handle());
    left.sceneObject().setActive(false);
    step();
    app().scenes().unloadNow(app().scenes().create("Left"));
    step(GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 1);

    capture();
    ASSERT_TRUE(onDeviceAsRead);
    // The one coming is counted as it is read.
    EXPECT_EQ(*onDeviceAsRead, before) << "The picture left behind was still held as the next one came.";
    EXPECT_THAT(target->readPixels().at(20, 10), Looks(RED));
}

TEST_F(SpriteTest, MalformedRootsAreRefused) {
    // In turn: nothing at all, a tag cut off, no size, no height, a size in percent, a pivot of
    // one number, and side borders of 5 + 5 = 10 in a width of 9.
    for (const char* document :
         {"", "<svg", "<svg/>", R"(<svg width="10" height="0"/>)", R"(<svg width="100%" height="10"/>)",
          R"(<svg width="9" height="9" data-pivot="3"/>)", R"(<svg width="9" height="9" data-slice="5 0 5 0"/>)"}) {
        EXPECT_THROW(Sprite::fromSvg(document), std::runtime_error) << document;
    }
    // The root is found behind a comment that contains the name of one, and the view box gives the
    // size where width and height are missing.
    EXPECT_EQ(Sprite::fromSvg(R"(<!-- <svg> --><svg viewBox="0 0 30 20"/>)")->pixelSize(), Vector2(30, 20));
}

} // namespace
} // namespace dv::test
