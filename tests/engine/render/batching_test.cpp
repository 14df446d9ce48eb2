#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_drawing.h"
#include "engine/text/font.h"
#include "support/engine/picture_test.h"

#include <bit>

namespace dv::test {
namespace {

using namespace engine;

/// Draws whatever a test tells it to, in the overlay, where positions are pixels of the screen.
class Sketch final : public Drawable {
public:
    explicit Sketch(std::function<void(DrawList&)> draw) : _draw(std::move(draw)) { renderSystem().add(*this); }
    ~Sketch() { renderSystem().remove(*this); }

    Option<DrawOrder> placeIn(const View& view) override { return view.isOverlay() ? Some(DrawOrder()) : None; }
    void draw(DrawList& list) override { _draw(list); }

private:
    std::function<void(DrawList&)> _draw;
};

std::array<Vertex, 4> corners(const Rect& area, const Rect& uv = {0, 0, 1, 1}, Color32 color = OPAQUE_WHITE) {
    return {Vertex{{area.xMin(), area.yMin(), 0}, {uv.xMin(), uv.yMin()}, color},
            Vertex{{area.xMax(), area.yMin(), 0}, {uv.xMax(), uv.yMin()}, color},
            Vertex{{area.xMax(), area.yMax(), 0}, {uv.xMax(), uv.yMax()}, color},
            Vertex{{area.xMin(), area.yMax(), 0}, {uv.xMin(), uv.yMax()}, color}};
}

Color shade(int i) {
    return Color::fromHex(0x3060a0u + 0x170b05u * i);
}

using BatchingTest = PictureTest;

TEST_F(BatchingTest, LabelsOnARowOfButtonsShareTheButtonsDrawCallAndLookAsIfDrawnApart) {
    Sprite& button = whitePicture(20, 20);
    const Font::Glyph& letter = font().glyph(U'W', true);
    ASSERT_TRUE(letter.page);
    bool together = true;
    const Sketch row([&](DrawList& list) {
        for (int i = 0; i < 8; ++i) {
            // Each label lies on its button, and the next button overlaps the label before it.
            const Rect place{8 + 18.f * i, 90, 20, 20};
            drawSprite(list, button, {.area = place, .color = Color32::from(shade(i))});
            const Paint text{.texture = letter.page, .material = &font().material(), .glyphs = together};
            list.addQuad(text,
                         corners({place.x + 2, place.y + 2, 18, 18}, letter.uv, Color32::from(Color(1, 1, 0.9f))));
        }
        // Underlines and other plain shapes have no texture at all, and join the buttons' call too.
        list.addQuad({}, corners({8, 60, 150, 2}, {}, Color32::from(shade(9))));
    });

    const Image joined = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    together = false;
    const Image apart = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 16) << "Eight buttons, the underline among them, and eight labels.";
    EXPECT_TRUE(joined == apart) << "Glyphs drawn among the pictures look exactly as they do drawn on their own.";
    EXPECT_GT(inkedArea(joined).width, 140) << "The row was drawn.";
}

TEST_F(BatchingTest, MaterialsOfTheEnginesShaderThatOnlyColourAndAlikeCopiesShareDrawCalls) {
    // A wall's strips, each with a material of its own that gives it its colour, overlapping the one before.
    std::vector<Owned<Material>> strips;
    for (int i = 0; i < 10; ++i) {
        strips.push_back(makeOwned<Material>());
        strips.back()->setColor(MAIN_COLOR, shade(i));
    }
    // Panels of a shader of the content, each with its own copy of one material.
    const auto panels = makeOwned<Shader>("Panels", "uniform rgba _Tint = (1, 1, 1, 1);\n"
                                                    "vec4 shade() { return premultiplied(_Tint) * v_color; }\n");
    const auto original = makeOwned<Material>(panels.handle());
    original->setColor("_Tint", Color(0.2f, 0.8f, 0.4f));
    std::vector<Owned<Material>> copies;
    for (int i = 0; i < 6; ++i) {
        copies.push_back(original->copy());
    }
    const Sketch wall([&](DrawList& list) {
        for (int i = 0; i < 10; ++i) {
            list.addQuad({.material = strips[i].get()}, corners({10 + 15.f * i, 20, 20, 30}));
        }
        for (int i = 0; i < 6; ++i) {
            list.addQuad({.material = copies[i].get()}, corners({10 + 25.f * i, 120, 30, 30}));
        }
    });

    Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_THAT(image.at(22 + 15 * i, 35), Looks(shade(i))) << "strip " << i;
    }
    EXPECT_THAT(image.at(160, 135), Looks(Color(0.2f, 0.8f, 0.4f)));

    // A copy that has been changed is no longer like the others, and a material with more than a colour keeps its own.
    copies[2]->setColor("_Tint", Color(1, 0, 0));
    strips[4]->setFloat("_Other", 1);
    image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 6);
    EXPECT_THAT(image.at(75, 135), Looks(Color(1, 0, 0)));
    EXPECT_THAT(image.at(100, 135), Looks(Color(0.2f, 0.8f, 0.4f)));
    EXPECT_THAT(image.at(82, 35), Looks(shade(4)));
    EXPECT_THAT(image.at(97, 35), Looks(shade(5)));
}

TEST_F(BatchingTest, WhatDrawsNothingNoLongerKeepsARowOfButtonsApart) {
    Sprite& button = whitePicture(20, 20);
    Sprite& ring = whitePicture(28, 28);
    Sprite& bar = whitePicture(4, 4);
    Color32 highlight = Color32::from(Color(1, 0.8f, 0.2f, 0));
    const Sketch row([&](DrawList& list) {
        for (int i = 0; i < 8; ++i) {
            // Each highlight reaches over the next button, which is drawn after it, and so does a bar of no width.
            drawSprite(list, button, {.area = {8 + 22.f * i, 90, 20, 20}, .color = Color32::from(shade(i))});
            list.addQuad({.texture = ring.texture().get()}, corners({4 + 22.f * i, 86, 28, 28}, {}, highlight));
            drawSprite(list, bar, {.area = {26 + 22.f * i, 80, 0, 40}});
        }
    });

    const Image faded = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 1);
    EXPECT_EQ(renderSystem().stats().triangles, 16);
    for (int i = 0; i < 8; ++i) {
        EXPECT_THAT(faded.at(18 + 22 * i, 100), Looks(shade(i))) << "button " << i;
    }
    // Barely seen, the highlights are drawn, and in their order.
    highlight.a = 1;
    const Image shown = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 16);
    EXPECT_FALSE(faded == shown);
    highlight.a = 0;
    EXPECT_TRUE(capture() == faded);
}

TEST_F(BatchingTest, PlainShapesWithoutAPictureJoinThePicturesOfAnyPageAndKeepTheirOwnColour) {
    // Two pages whose pictures are not white, so that a shape that took its colour from a page would show it.
    Sprite& red = picture(R"(width="20" height="20")", R"(<rect width="20" height="20" fill="#f00"/>)");
    Sprite& blue = picture(R"(width="20" height="20")", R"(<rect width="20" height="20" fill="#00f"/>)");
    ASSERT_NE(red.texture().get(), blue.texture().get());
    const Color rail(0.9f, 0.8f, 0.3f);
    const Sketch wall([&](DrawList& list) {
        for (int i = 0; i < 6; ++i) {
            // A panel of either page, a rail across its foot, and the next panel over the end of the rail.
            const Rect place{10 + 25.f * i, 50, 30, 40};
            drawSprite(list, i % 2 == 0 ? red : blue, {.area = place});
            list.addQuad({}, corners({place.x + 10, 45, 20, 10}, {}, Color32::from(rail)));
        }
        // A shape that overlaps nothing joins the call of the last panel, whichever page that is.
        list.addQuad({}, corners({10, 150, 180, 10}, {}, Color32::from(shade(3))));
    });

    const Image image = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 6) << "Each rail shares its panel's call; the order is kept.";
    for (int i = 0; i < 6; ++i) {
        EXPECT_THAT(image.at(30 + 25 * i, 52), Looks(rail)) << "rail " << i << " over its panel";
        EXPECT_THAT(image.at(20 + 25 * i, 70), Looks(i % 2 == 0 ? Color(1, 0, 0) : Color(0, 0, 1))) << "panel " << i;
    }
    EXPECT_THAT(image.at(37, 52), Looks(Color(0, 0, 1))) << "The second panel lies over the first rail.";
    EXPECT_THAT(image.at(100, 155), Looks(shade(3)));
}

TEST_F(BatchingTest, MeshesWithChannelsShareADrawCallAcrossPicturesDrawnBetweenThem) {
    // The shader takes its colour from the bits of a channel, as the figures' palette shaders do.
    const auto channelled = makeOwned<Shader>("Channelled", "vec4 shade() {\n"
                                                            "    return vec4(vec3(v_bits1.xyz & 255u) / 255.0, 1.0);\n"
                                                            "}\n");
    const auto material = makeOwned<Material>(channelled.handle());
    Sprite& tag = whitePicture(10, 10);
    bool overlaps = false;
    const Sketch row([&](DrawList& list) {
        for (int i = 0; i < 6; ++i) {
            const Color32 colour = Color32::from(shade(i));
            const Rect place{10 + 30.f * i, 50, 20, 40};
            const std::array<Vertex, 4> quad = corners(place);
            const VertexChannels bits{Vector4(0),
                                      Vector4(std::bit_cast<float>(std::uint32_t{colour.r}),
                                              std::bit_cast<float>(std::uint32_t{colour.g}),
                                              std::bit_cast<float>(std::uint32_t{colour.b}), 0.f),
                                      Vector4(0), Vector4(0)};
            const std::array channels{bits, bits, bits, bits};
            list.addTriangles({.material = material.get()}, quad, std::array{0, 1, 2, 0, 2, 3}, channels);
            // A plain picture beside each or, where the test asks, one that lies over it and under the next mesh.
            const Rect beside = overlaps ? Rect{place.xMax() - 3, 60, 16, 10} : Rect{place.xMax() + 2, 60, 5, 10};
            drawSprite(list, tag, {.area = beside, .color = Color32::from(shade(9))});
        }
    });

    const Image joined = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_THAT(joined.at(20 + 30 * i, 80), Looks(shade(i))) << "mesh " << i;
    }
    EXPECT_THAT(joined.at(34, 65), Looks(shade(9)));
    overlaps = true;
    const Image overlapping = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 12) << "Each picture lies between two meshes, so the order is kept.";
    for (int i = 0; i + 1 < 6; ++i) {
        EXPECT_THAT(overlapping.at(28 + 30 * i, 65), Looks(shade(9))) << "picture " << i << " over its mesh";
        EXPECT_THAT(overlapping.at(41 + 30 * i, 65), Looks(shade(i + 1))) << "mesh " << i + 1 << " over the picture";
    }
}

TEST_F(BatchingTest, ACallIsDrawnLaterToTakeInWhatComesAfterWhatItDoesNotOverlap) {
    // A thing on the floor, a figure in front of the room, and a present on the first one's page in front of the
    // figure: the thing is drawn after the figure, which it does not overlap, in the present's call.
    Sprite& red = picture(R"(width="20" height="20")", R"(<rect width="20" height="20" fill="#f00"/>)");
    Sprite& blue = picture(R"(width="20" height="20")", R"(<rect width="20" height="20" fill="#00f"/>)");
    ASSERT_NE(red.texture().get(), blue.texture().get());
    bool thingUnderFigure = false;
    const Sketch room([&](DrawList& list) {
        drawSprite(list, red, {.area = thingUnderFigure ? Rect{50, 40, 20, 20} : Rect{10, 40, 20, 20}});
        drawSprite(list, blue, {.area = {60, 30, 60, 60}});
        drawSprite(list, red, {.area = {110, 50, 30, 20}});
        // The figure's own page again, over the present, stays in a call after it.
        drawSprite(list, blue, {.area = {130, 55, 20, 10}});
    });

    const Image beside = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 3);
    EXPECT_THAT(beside.at(20, 50), Looks(Color(1, 0, 0))) << "the thing";
    EXPECT_THAT(beside.at(90, 60), Looks(Color(0, 0, 1))) << "the figure";
    EXPECT_THAT(beside.at(115, 60), Looks(Color(1, 0, 0))) << "the present over the figure";
    EXPECT_THAT(beside.at(135, 60), Looks(Color(0, 0, 1))) << "the figure's page over the present";

    // Under the figure, the thing keeps its place before it.
    thingUnderFigure = true;
    const Image under = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 4);
    EXPECT_THAT(under.at(55, 50), Looks(Color(1, 0, 0)));
    EXPECT_THAT(under.at(65, 50), Looks(Color(0, 0, 1))) << "the figure over the thing";
    EXPECT_THAT(under.at(115, 60), Looks(Color(1, 0, 0)));
}

TEST_F(BatchingTest, AnOpaqueFillOfTheWholeScreenHidesWhatCameBeforeItAndThePictureStaysTheSame) {
    Sprite& red = picture(R"(width="20" height="20")", R"(<rect width="20" height="20" fill="#f00"/>)");
    const Color back(0.2f, 0.6f, 0.9f);
    const Vector2 screen(capture().size());
    bool underneath = true;
    const Sketch splash([&](DrawList& list) {
        if (underneath) {
            drawSprite(list, red, {.area = {20, 20, 60, 60}});
            list.addQuad({}, corners({100, 20, 40, 40}, {}, Color32::from(shade(2))));
        }
        list.addQuad({}, corners({0, 0, screen.x, screen.y}, {}, Color32::from(back)));
        drawSprite(list, red, {.area = {50, 50, 20, 20}});
    });
    const Image covered = capture();
    underneath = false;
    EXPECT_EQ(capture(), covered);
    EXPECT_THAT(covered.at(30, 30), Looks(back));
    EXPECT_THAT(covered.at(60, 60), Looks(Color(1, 0, 0)));

    // Which fills hide the batches before them, and which batches they hide.
    const View view = View::overlay({64, 48});
    const Paint page{.texture = red.texture().get()};
    const auto batchesAfter = [&](const std::function<void(DrawList&)>& fill) {
        DrawList list;
        list.begin(view);
        list.addQuad(page, corners({4, 4, 10, 10}));
        list.addSpriteMask(0.5f, [&] { list.addQuad(page, corners({20, 4, 10, 10})); });
        list.addQuad({}, corners({40, 4, 10, 10}, {}, Color32::from(shade(1))));
        fill(list);
        std::vector<bool> hidden;
        for (const DrawList::Batch& batch : list.batches()) {
            hidden.push_back(batch.hidden);
        }
        return hidden;
    };
    const Color32 opaque = Color32::from(back);
    const auto whole = corners({0, 0, 64, 48}, {}, opaque);
    EXPECT_EQ(batchesAfter([&](DrawList& list) { list.addQuad({}, whole); }),
              (std::vector<bool>{true, false, true, false}))
        << "A mask's shape still counts for what comes after.";
    EXPECT_EQ(batchesAfter([&](DrawList& list) { list.addQuad({}, corners({-5, -5, 80, 60}, {}, opaque)); }),
              (std::vector<bool>{true, false, true, false}))
        << "larger than the screen";
    const std::vector<int> halves{0, 1, 2, 2, 3, 0};
    EXPECT_EQ(batchesAfter([&](DrawList& list) { list.addTriangles({}, whole, halves); }),
              (std::vector<bool>{true, false, true, false}))
        << "as two triangles of a mesh";
    const std::vector<std::pair<std::string, std::function<void(DrawList&)>>> notHiding{
        {"not opaque", [&](DrawList& list) { list.addQuad({}, corners({0, 0, 64, 48}, {}, {10, 20, 30, 254})); }},
        {"not the whole screen", [&](DrawList& list) { list.addQuad({}, corners({0, 0, 64, 47}, {}, opaque)); }},
        {"a picture", [&](DrawList& list) { list.addQuad(page, whole); }},
        {"clipped",
         [&](DrawList& list) {
             list.pushClip({0, 0, 32, 48});
             list.addQuad({}, whole);
         }},
        {"two triangles over one half",
         [&](DrawList& list) { list.addTriangles({}, whole, std::vector<int>{0, 1, 2, 0, 1, 2}); }},
        {"corners out of turn", [&](DrawList& list) { list.addQuad({}, {whole[0], whole[2], whole[1], whole[3]}); }},
    };
    for (const auto& [what, fill] : notHiding) {
        const std::vector<bool> hidden = batchesAfter(fill);
        EXPECT_TRUE(std::ranges::none_of(hidden, std::identity())) << what;
    }
}

/// The same picture, whose texels outside `opaque` (fractions of it) are all blank.
Owned<Sprite> opaqueWithin(const Sprite& sprite, const Rect& opaque) {
    return makeOwned<Sprite>(sprite.texture(), Sprite::Shape{.region = sprite.region(),
                                                             .pixelSize = sprite.pixelSize(),
                                                             .pivot = sprite.pivot(),
                                                             .opaque = opaque});
}

TEST_F(BatchingTest, PicturesOverlapOnlyWhereTheyAreOpaque) {
    // A red square in the bottom left quarter of one page's picture, and a blue one in the top right of another's,
    // of a whole number of the smallest reduction's texels.
    Sprite& red = picture(R"(width="24" height="24")", R"(<rect y="12" width="12" height="12" fill="#f00"/>)");
    Sprite& blue = picture(R"(width="24" height="24")", R"(<rect x="12" width="12" height="12" fill="#00f"/>)");
    ASSERT_NE(red.texture().get(), blue.texture().get());
    ASSERT_EQ(red.region().size(), Vector2(36));
    const Owned<Sprite> redCorner = opaqueWithin(red, {0, 0, 0.5f, 0.5f});
    const Owned<Sprite> blueCorner = opaqueWithin(blue, {0.5f, 0.5f, 0.5f, 0.5f});
    const Owned<Sprite> nowhere = opaqueWithin(red, {0, 0, -1, -1});
    bool narrowed = true;
    Vector2 first{10, 40};
    Vector2 last{40, 40};
    const Sketch things([&](DrawList& list) {
        // Each quad reaches over the one before it, on the other page.
        drawSprite(list, narrowed ? *redCorner : red, {.area = {first.x, first.y, 20, 20}});
        drawSprite(list, narrowed ? *blueCorner : blue, {.area = {24, 54, 20, 20}});
        drawSprite(list, narrowed ? *redCorner : red, {.area = {last.x, last.y, 20, 20}});
        // A picture that is transparent throughout, over all of them, is left out.
        drawSprite(list, *nowhere, {.area = {0, 30, 80, 60}});
    });

    // Only transparent texels overlap: the two red squares share a call, and it looks as if each had been drawn in
    // its turn.
    const Image joined = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 2);
    EXPECT_EQ(renderSystem().stats().triangles, 6);
    narrowed = false;
    const Image apart = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 3);
    EXPECT_TRUE(joined == apart);
    EXPECT_THAT(joined.at(15, 45), Looks(Color(1, 0, 0)));
    EXPECT_THAT(joined.at(40, 70), Looks(Color(0, 0, 1)));
    EXPECT_THAT(joined.at(45, 45), Looks(Color(1, 0, 0)));

    // The blue square now lies over the first red one, and the last red one over the blue one: the order is kept.
    narrowed = true;
    first = {26, 56};
    last = {38, 56};
    const Image over = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 3);
    EXPECT_THAT(over.at(35, 65), Looks(Color(0, 0, 1))) << "the blue square over the first red one";
    EXPECT_THAT(over.at(40, 65), Looks(Color(1, 0, 0))) << "the last red square over the blue one";
    EXPECT_THAT(over.at(42, 72), Looks(Color(0, 0, 1)));
    narrowed = false;
    EXPECT_TRUE(capture() == over);
}

} // namespace
} // namespace dv::test
