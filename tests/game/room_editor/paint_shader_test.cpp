/*
 * Draws sprites and meshes with the room editor's paint shaders and checks single pixels of the
 * captured picture: the spreading circle, the band, the repeating pattern and colours carried by
 * vertices. One world unit is 100 pixels, so the world point (1, 1) is the pixel (100, 100). The
 * shader sources are read from the content folder at run time, so an edit there is tested
 * directly. The spread is switched on globally and not per material, so a test that turns it on
 * has to turn it off again.
 */
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "game/house/room_editor_settings.h"
#include "support/engine/picture_test.h"

#include <fstream>
#include <sstream>

namespace dv::game {
namespace {

using namespace dv::test;

class PaintShaderTest : public PictureTest {
protected:
    // A file that cannot be opened gives an empty string here and no error, so a mistyped name
    // shows up only later, when the shader is used.
    static std::string shaderSource(std::string_view name = "paint") {
        std::ifstream file(std::string(DV_SOURCE_DIR) + "/content/room_editor/" + std::string(name) + ".glsl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    /// A white square painted in the two colours, in the middle of the picture.
    Material& showPainted(Color first, Color second) {
        // Sprite and material refer to these through handles, so the fixture keeps both alive
        // until the captures are done. The material returned is the one the sprite shares, so
        // properties set on it later show in the next capture.
        _shader = makeOwned<Shader>("room_editor/paint", shaderSource());
        _material = makeOwned<Material>(_shader.handle());
        _material->setColor("_Color1", first);
        _material->setColor("_Color2", second);
        show(whitePicture(200, 200), {1, 1, 0}).setSharedMaterial(_material.handle());
        return *_material;
    }

private:
    Owned<Shader> _shader;
    Owned<Material> _material;
};

TEST_F(PaintShaderTest, ASpreadingPaintShowsOnlyWithinItsCircleOnItsOwnSurface) {
    // With both colours the same red, a pixel's colour tells only whether the new paint is shown,
    // not which part of the pattern it falls on.
    showPainted(Color(1, 0, 0, 1), Color(1, 0, 0, 1)).setInt("_PaintId", 3);

    RoomEditorSettings::SetGlobalPaintEffectOff();
    EXPECT_THAT(capture().at(100, 100), Looks({1, 0, 0}));

    // Spreading over surface 3 from the middle: only the circle shows the new paint.
    RoomEditorSettings::SetGlobalPaintEffectOn(3, 0.4f, {1, 1});
    const Image spreading = capture();
    // A shader that failed to compile could satisfy the Not(...) check below for the wrong reason,
    // so that is ruled out first.
    EXPECT_FALSE(log.take("does not compile"));
    EXPECT_THAT(spreading.at(100, 100), Looks({1, 0, 0}));
    // Pixel (100, 10) is the world point (1, 0.1), which is 0.9 from the middle and so well
    // outside a circle of 0.4.
    EXPECT_THAT(spreading.at(100, 10), testing::Not(Looks({1, 0, 0})));

    // Another surface's spread leaves this one whole.
    RoomEditorSettings::SetGlobalPaintEffectOn(4, 0.4f, {1, 1});
    // This is the pixel that was outside the circle before. It is red again because the spread now
    // names surface 4 while the material's _PaintId is 3.
    EXPECT_THAT(capture().at(100, 10), Looks({1, 0, 0}));
    RoomEditorSettings::SetGlobalPaintEffectOff();
}

TEST_F(PaintShaderTest, ABandedPaintIsADeeperShadeOfItsSecondColourBelowItsBandLineOnly) {
    Material& material = showPainted(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    // The band line is set before _Banded, so the first capture shows that the line has no effect
    // by itself.
    material.setFloat("_BandV", 0.5f);

    // Unbanded, the white picture is the first colour all over, whatever the band line.
    EXPECT_THAT(capture().at(100, 180), Looks({1, 0, 0}));
    material.setInt("_Banded", 1);
    const Image banded = capture();
    EXPECT_FALSE(log.take("does not compile"));
    // The picture's rows count up from its foot.
    EXPECT_THAT(banded.at(100, 180), Looks({1, 0, 0}));
    // Row 20 is below the middle row, where a line of 0.5 falls, and row 180 above it, so only
    // this one takes the second colour.
    EXPECT_THAT(banded.at(100, 20), Looks({0, 0, 1}));
}

TEST_F(PaintShaderTest, ThePatternRepeatsInThePicturesOwnCoordinatesWhereverItLiesOnItsPage) {
    const Owned<Shader> shader = makeOwned<Shader>("room_editor/paint", shaderSource());
    // The picture is white on its left half and black on its right, among grey neighbours on pages of two sizes.
    for (const auto& [pageSize, corner] :
         {std::pair(Vector2Int(16, 16), Vector2Int(0, 0)), std::pair(Vector2Int(64, 32), Vector2Int(40, 16))}) {
        // Grey is neither of the pattern's colours, so a lookup that strays outside the 8 by 8
        // picture would spoil the pure red or blue expected below.
        Image page(pageSize, Color32{128, 128, 128, 255});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                page.set(corner.x + x, corner.y + y, x < 4 ? OPAQUE_WHITE : Color32{0, 0, 0, 255});
            }
        }
        // Nearest filtering keeps the texels from blending where white meets black and where the
        // picture meets its neighbours.
        const auto texture = makeOwned<Texture>(std::move(page), TextureSettings{.filter = TextureFilter::Nearest});
        const auto sprite = makeOwned<Sprite>(
            texture.handle(), Rect{static_cast<float>(corner.x), static_cast<float>(corner.y), 8, 8}, Vector2(0));
        const auto material = makeOwned<Material>(shader.handle());
        material->setColor("_Color1", Color(1, 0, 0, 1));
        material->setColor("_Color2", Color(0, 0, 1, 1));
        // The slot describes where the sprite lies on its page. The second picture takes up 8 of
        // 64 texels starting at 40, so wrapping over the whole page would run into the grey.
        material->properties().set(MAIN_TEXTURE, TextureSlot::of(*sprite));

        // Four repeats across 1.6 of the world, which is 160 pixels of the screen.
        const auto mesh = makeOwned<Mesh>();
        mesh->setPositions(
            std::array{Vector3(0.2f, 0.8f, 0), Vector3(1.8f, 0.8f, 0), Vector3(1.8f, 1.2f, 0), Vector3(0.2f, 1.2f, 0)});
        // The first coordinate runs to 4 over a width of 1.6, so a repeat is 0.4 wide, or 40
        // pixels.
        mesh->setChannel(0, std::array{Vector2(0, 0), Vector2(4, 0), Vector2(4, 1), Vector2(0, 1)});
        mesh->setTriangles(std::array{0, 1, 2, 0, 2, 3});
        auto& surface = spawn<MeshRenderer>();
        surface.setMesh(mesh.handle());
        surface.setSharedMaterial(material.handle());

        const Image image = capture();
        EXPECT_FALSE(log.take("does not compile"));
        // The surface starts at pixel 20. Repeat 0 is white from 20 to 40 and black from 40 to 60,
        // so 30 and 50 are the middles of its halves; repeat 3 is checked at 150 and 170.
        for (int repeat = 0; repeat < 4; ++repeat) {
            EXPECT_THAT(image.at(30 + 40 * repeat, 100), Looks({1, 0, 0})) << pageSize.x << " wide, repeat " << repeat;
            EXPECT_THAT(image.at(50 + 40 * repeat, 100), Looks({0, 0, 1})) << pageSize.x << " wide, repeat " << repeat;
        }
        // The surface is removed, and a step run, before its mesh and material go out of scope and
        // before the next page is drawn in the same place.
        surface.sceneObject().destroy();
        step();
    }
}

TEST_F(PaintShaderTest, SurfacesThatBringTheirColoursInTheirVerticesShareADrawCallAndEachShowsItsOwn) {
    // A paint takes its first colour on white and its second on black; a cloth its first on white, its second on
    // middle grey and the ink on black. Each picture lies beside a grey neighbour on its page.
    const Color grey(0.5f, 0.5f, 0.5f);
    // The stripes are listed from left to right; ink says whether there is a third one to check.
    struct Case {
        const char* shader;
        std::vector<Color> stripes;
        bool ink;
    };
    for (const Case& given : {Case{"paint", {Color::white(), Color::black()}, false},
                              Case{"paint_cloth", {Color::white(), grey, Color::black()}, true}}) {
        SCOPED_TRACE(given.shader);
        const auto shader = makeOwned<Shader>(std::string("room_editor/") + given.shader, shaderSource(given.shader));
        const int stripes = static_cast<int>(given.stripes.size());
        // The grey covers the full width and the stripes are drawn over it from the left, so what
        // they leave free is the neighbour: 20 of 40 for two stripes, 10 for three.
        std::string shapes = R"(<rect width="40" height="10" fill="#808080"/>)";
        for (int i = 0; i < stripes; ++i) {
            shapes += format(R"(<rect x="{}" width="10" height="10" fill="{}"/>)", 10 * i,
                             given.stripes[i] == grey             ? "#808080"
                             : given.stripes[i] == Color::white() ? "#fff"
                                                                  : "#000");
        }
        Sprite& page = picture(R"(width="40" height="10")", shapes);
        const Rect& whole = page.region();
        // Cuts the sprite down to its stripes, for example 2 / 4 of the width for the paint. It
        // starts from the region's own corner because the picture need not begin at the corner of
        // its texture.
        const Sprite part(page.texture(),
                          Rect{whole.x, whole.y, whole.width * static_cast<float>(stripes) / 4, whole.height},
                          Vector2(0));
        const TextureSlot slot = TextureSlot::of(part);
        const auto material = makeOwned<Material>(shader.handle());
        // Only the texture goes into the material. The picture's scale and offset travel in the
        // vertices, so the materials need not differ where the surfaces do.
        material->properties().set(MAIN_TEXTURE, TextureSlot{.texture = slot.texture});

        // Renderers hold meshes by handle, so the meshes are kept here until the renderers are
        // destroyed at the end of the round.
        std::vector<Owned<Mesh>> meshes;
        std::vector<Handle<MeshRenderer>> renderers;
        const auto paint = [&](float left, Color first, Color second) {
            auto& mesh = meshes.emplace_back(makeOwned<Mesh>());
            mesh->setPositions(std::array{Vector3(left, 0.8f, 0), Vector3(left + 0.6f, 0.8f, 0),
                                          Vector3(left + 0.6f, 1.2f, 0), Vector3(left, 1.2f, 0)});
            mesh->setChannel(
                0, std::array{Vector4(0, 0, 1, 0), Vector4(1, 0, 1, 0), Vector4(1, 1, 1, 0), Vector4(0, 1, 1, 0)});
            // All four corners get the same value, so interpolation leaves it constant across the
            // quad.
            mesh->setChannel(1, std::vector(4, Vector4(first.r, first.g, first.b, first.a)));
            mesh->setChannel(2, std::vector(4, Vector4(second.r, second.g, second.b, second.a)));
            mesh->setChannel(3, std::vector(4, Vector4(slot.scale, slot.offset)));
            mesh->setTriangles(std::array{0, 1, 2, 0, 2, 3});
            auto& renderer = spawn<MeshRenderer>();
            renderer.setMesh(mesh.handle());
            // Each has its own copy of the material, as a painted piece has.
            renderer.setSharedMaterial(material.handle());
            renderer.ownMaterial();
            renderers.emplace_back(renderer);
        };
        paint(0.2f, Color(1, 0, 0, 1), Color(0, 0, 1, 1));
        paint(1.2f, Color(0, 1, 0, 1), Color(1, 1, 0, 1));

        const Image image = capture();
        EXPECT_FALSE(log.take("does not compile"));
        // Two quads with separate material copies and different colours must still be merged into
        // one draw.
        EXPECT_EQ(renderSystem().stats().drawCalls, 1);
        // The expected ink is the default declared by the shader itself. Black merely fills in for
        // a shader without _Ink, where the value is not checked.
        const Color ink = std::get<Color>(shader->findProperty("_Ink") ? shader->findProperty("_Ink")->defaultValue
                                                                       : PropertyValue(Color::black()));
        // The quads are 60 pixels wide, a stripe of the picture to each 60 / stripes of them.
        const int width = 60 / stripes;
        // The left edges 0.2 and 1.2 are the pixels 20 and 120. For the first quad, two stripes of
        // 30 are checked at 35 and 65, and three of 20 at 30, 50 and 70.
        for (const auto& [x, first, second] :
             {std::tuple(20, Color(1, 0, 0), Color(0, 0, 1)), std::tuple(120, Color(0, 1, 0), Color(1, 1, 0))}) {
            EXPECT_THAT(image.at(x + width / 2, 100), Looks(first)) << x;
            EXPECT_THAT(image.at(x + width + width / 2, 100), Looks(second)) << x;
            if (given.ink) {
                EXPECT_THAT(image.at(x + 2 * width + width / 2, 100), Looks(ink)) << x;
            }
        }
        for (const Handle<MeshRenderer>& renderer : renderers) {
            renderer->sceneObject().destroy();
        }
        step();
    }
}

} // namespace
} // namespace dv::game
