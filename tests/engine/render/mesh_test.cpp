/*
 * Checks how meshes, materials, shaders and lines reach the screen, by capturing frames and
 * comparing pixels. Most tests stretch one square mesh over the whole screen, so a pixel's
 * position tells which triangle and which texture coordinate it shows. Meshes, materials and
 * textures are owned by the test and handed to renderers, so they have to stay in scope until the
 * last capture.
 */
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "support/engine/picture_test.h"

namespace dv::test {
namespace {

using namespace engine;

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};

/// Fills the screen.
Owned<Mesh> makeSquare() {
    Owned<Mesh> mesh = makeOwned<Mesh>();
    mesh->setPositions(std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    mesh->setChannel(0, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The two triangles wind in opposite directions, so one of them faces away whichever side
    // counts as the front. The first covers the lower right half, the second the upper left.
    mesh->setTriangles(std::array{0, 1, 2, 0, 3, 2});
    return mesh;
}

Owned<Texture> makeTexture(const Color& color) {
    return makeOwned<Texture>(Image({2, 2}, Color32::from(color)));
}

class MeshTest : public PictureTest {
protected:
    // Without a material the renderer gets an empty handle, and the mesh is still drawn.
    MeshRenderer& showMesh(Mesh& mesh, Handle<Material> material = {}) {
        auto& renderer = spawn<MeshRenderer>();
        renderer.setMesh(mesh);
        renderer.setSharedMaterial(material);
        return renderer;
    }
};

// Red is 1 only if the bit patterns arrive unchanged. Green is the interpolated x of channel 0, so
// about 0.75 at pixel 150 of 200, and blue is the constant 0.5 of channel 1.
TEST_F(MeshTest, ChannelsReachTheShaderBitForBit) {
    // A quiet and a signalling NaN, a denormal and a negative zero.
    const auto shader = makeOwned<Shader>("Bits", R"(
        vec4 shade() {
            bool exact = v_bits2 == uvec4(0xffffffffu, 0x7f800001u, 1u, 0x80000000u) && v_bits3.x == 0x00400800u;
            return vec4(exact ? 1.0 : 0.0, v_channel0.x, v_channel1.w, 1.0);
        })");
    const auto material = makeOwned<Material>(shader);
    const auto mesh = makeSquare();
    const auto bits = [](std::uint32_t pattern) { return std::bit_cast<float>(pattern); };
    mesh->setChannel(1, std::vector(4, Vector4(0, 0, 0, 0.5f)));
    mesh->setChannel(2, std::vector(4, Vector4(bits(0xffffffff), bits(0x7f800001), bits(1), bits(0x80000000))));
    mesh->setChannel(3, std::vector(4, Vector4(bits(0x00400800), 0, 0, 0)));
    showMesh(*mesh, material);
    // Triangles without channels come before and after it in the same frame.
    show(whitePicture(4, 4), {0, 0, 1});
    show(whitePicture(4, 4), {0, 0, -1});

    const Image image = capture();
    EXPECT_THAT(image.at(150, 20), Looks({1, 0.75f, 0.5f}));
    EXPECT_THAT(image.at(50, 180), Looks({1, 0.25f, 0.5f})) << "The triangle that faces away is drawn too.";
}

// Each step sets _Level one layer higher while the lower values stay in place: 0.2 from the
// shader, 0.4 from the globals, 0.6 from the renderer's own material and 1 from its block. The
// brightness of the pixel tells which layer won.
TEST_F(MeshTest, APropertyComesFromTheBlockThenTheMaterialThenTheGlobalsThenTheShader) {
    const auto shader = makeOwned<Shader>("Layers", R"(
        uniform sampler2D _MainTex;
        uniform sampler2D _MainTex2;
        uniform int _Which;
        uniform float _Level = 0.2; // How bright it is.
        vec4 shade() { return vec4((_Which == 0 ? texture(_MainTex, v_uv) : texture(_MainTex2, v_uv)).rgb * _Level, 1.0); })");
    const auto red = makeTexture(RED);
    const auto green = makeTexture(GREEN);
    const auto material = makeOwned<Material>(shader);
    material->setTexture("_MainTex", red);
    material->setTexture("_MainTex2", green);
    const auto mesh = makeSquare();
    auto& renderer = showMesh(*mesh, material);

    EXPECT_EQ(shader->findProperty("_Which")->type(), PropertyType::Int);
    EXPECT_FALSE(material->hasProperty("_Color"));
    EXPECT_EQ(material->number("_Level"), 0.2f);
    EXPECT_THAT(capture().at(9, 9), Looks({0.2f, 0, 0}));
    renderSystem().globals().setFloat("_Level", 0.4f);
    EXPECT_THAT(capture().at(9, 9), Looks({0.4f, 0, 0}));
    // The renderer's own material keeps the textures of the shared one, so switching _Which is
    // enough to show green.
    renderer.ownMaterial().setFloat("_Level", 0.6f);
    renderer.ownMaterial().setInt("_Which", 1);
    EXPECT_THAT(capture().at(9, 9), Looks({0, 0.6f, 0}));
    EXPECT_EQ(material->integer("_Which"), 0) << "The shared material is left alone.";
    renderer.properties().setFloat("_Level", 1);
    // The new picture also has another size, and the material shows it without being given the
    // texture again.
    green->setPixels(Image({1, 1}, Color32::from(BLUE)));
    EXPECT_THAT(capture().at(9, 9), Looks(BLUE));
}

TEST_F(MeshTest, SubmeshesTakeTheirOwnMaterialsAndOneWithMissingVerticesIsLeftOut) {
    const auto mesh = makeSquare();
    mesh->setTriangles(std::array{0, 1, 2}, 0);
    mesh->setTriangles(std::array{0, 2, 3}, 1);
    // Vertex 4 does not exist, as the square has 0 to 3. This must not keep the other two
    // submeshes from being drawn.
    mesh->setTriangles(std::array{0, 1, 4}, 2);
    // The colours of the vertices multiply the material's: red stays (1, 0, 0), while blue becomes
    // (0, 0, 0.5).
    mesh->setColors(std::vector(4, Color(1, 1, 0.5f)));
    const auto first = makeOwned<Material>();
    first->setColor(MAIN_COLOR, RED);
    // A copy can be coloured without changing the first material, which must still draw red.
    const auto second = first->copy();
    second->setColor(MAIN_COLOR, BLUE);
    showMesh(*mesh).setSharedMaterials(std::array{first.handle(), second.handle()});

    const Image image = capture();
    EXPECT_THAT(image.at(150, 50), Looks(RED));
    EXPECT_THAT(image.at(50, 150), Looks({0, 0, 0.5f}));
}

TEST_F(MeshTest, ABrokenShaderIsReportedOnceAndTheDefaultStandsIn) {
    // Declarations are read when the shader is made, so an unknown type or a colour of two numbers
    // throws at once. A body that does not compile throws nothing there; its report is taken from
    // the log after a capture.
    EXPECT_THROW(makeOwned<Shader>("Odd", "uniform mat4 _Matrix;"), std::runtime_error);
    EXPECT_THROW(makeOwned<Shader>("Odd", "uniform rgba _Color = (1, 1);"), std::runtime_error);

    const auto shader = makeOwned<Shader>("Broken", "vec4 shade() { return nonsense; }");
    const auto material = makeOwned<Material>(shader);
    show(whitePicture(20, 20), {1, 1, 0}, RED).setSharedMaterial(material);
    capture();
    EXPECT_TRUE(log.take("Shader `Broken` does not compile"));
    EXPECT_THAT(capture().at(100, 100), Looks(RED));
}

TEST_F(MeshTest, ATextureOffsetScrollsATile) {
    auto& belt =
        show(picture(R"(width="200" height="200" data-tile="true")", R"(<rect width="20" height="200" fill="#fff"/>)"),
             {1, 1, 0});
    // An offset of a quarter moves the lookup 50 of 200 pixels to the right, so the strip at the
    // left edge of the picture wraps round and appears at 150.
    belt.ownMaterial().setTextureOffset(MAIN_TEXTURE, {0.25f, 0});
    EXPECT_EQ(inkedArea(capture()), (Rect{150, 0, 20, 200}));
}

TEST_F(MeshTest, ALoopedLineHasSquareCornersAndBakesToTheSameShape) {
    auto& line = spawn<LineRenderer>();
    // The point given twice makes a piece of no length, which must spoil neither the corner nor
    // the colours along the line.
    line.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    line.transform().setPosition({0.5f, 0.5f, 0});
    line.setStartWidth(0.1f);
    line.setStartColor(RED);
    line.setEndColor(BLUE);
    // An open line has no left side yet; the loop adds it.
    EXPECT_THAT(capture().at(50, 100), Looks(Color::black()));

    line.setLoop(true);
    // The sides lie at pixels 50 and 150, and a width of 10 reaches 5 further out, hence 45 to
    // 155. Colour follows the length of 4 units: the far corner is 2 along, so half and half, and
    // the middle of the left side 3.5 along, so 0.875 blue.
    const auto expectFrame = [&] {
        const Image image = capture();
        EXPECT_EQ(inkedArea(image), (Rect{45, 45, 110, 110}));
        EXPECT_THAT(image.at(100, 100), Looks(Color::black()));
        EXPECT_THAT(image.at(153, 153), Looks({0.5f, 0, 0.5f}));
        EXPECT_THAT(image.at(50, 100), Looks({0.125f, 0, 0.875f}));
    };
    expectFrame();

    const auto mesh = makeOwned<Mesh>();
    line.bake(*mesh);
    // With the line off, only the baked mesh is drawn. It needs the same position again, because
    // baking leaves the line's own place out of the vertices.
    line.setEnabled(false);
    showMesh(*mesh).transform().setPosition({0.5f, 0.5f, 0});
    expectFrame();
}

} // namespace
} // namespace dv::test
