#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_drawing.h"
#include "engine/text/font.h"
#include "support/engine/picture_test.h"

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
        // Underlines and other plain shapes have no texture at all, and stay apart from the page of glyphs.
        list.addQuad({}, corners({8, 60, 150, 2}, {}, Color32::from(shade(9))));
    });

    const Image joined = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 2);
    together = false;
    const Image apart = capture();
    EXPECT_EQ(renderSystem().stats().drawCalls, 17);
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

} // namespace
} // namespace dv::test
