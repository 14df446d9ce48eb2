/*
 * Writes small asset files as text, loads them through the catalogue and checks either the pixels
 * of a captured picture or the errors logged. Materials name their shaders, pictures and meshes by
 * address, so a single load can pull in several of these files.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "support/engine/picture_test.h"

namespace dv::test {
namespace {

using namespace engine;

using AuthoredPictureTest = PictureTest;

TEST_F(AuthoredPictureTest, ATemplateShowsItsPictureMeshAndMaterials) {
    assets().addFile(
        "glass/glass.svg",
        R"(<svg width="40" height="100" data-pivot="0 100"><rect width="40" height="100" fill="#fff"/></svg>)");
    // The step gives 1 up to the cutoff and 0 above it, which blanks colour and alpha alike, so
    // the background shows there.
    assets().addFile("glass/fill.glsl", R"(
        uniform sampler2D _MainTex;
        uniform rgba _Color = (1, 1, 1, 1);
        uniform float _Cutoff = 0.5;
        vec4 shade() { return picture(_MainTex, v_uv) * premultiplied(_Color) * step(spriteUv().y, _Cutoff); })");
    // The 0.3 replaces the shader's default of 0.5: of a picture 100 pixels high, the lowest 30
    // stay red, hence the samples at heights 28 and 32.
    assets().addFile("glass/juice.material.json", R"({"_Color": "#ff0000", "shader": "fill", "_Cutoff": 0.3})");
    assets().addFile("glass/mat.material.json", R"({"_MainTex": "glass", "_Color": "#0000ff"})");
    assets().addFile("glass/mat.mesh.json", R"({"positions": [[1, 1], [2, 1], [2, 2]], "triangles": [0, 1, 2]})");
    assets().addFile("glass/glass.template.json", R"({"SpriteRenderer": {"sprite": "glass", "material": "juice"},
        "MeshRenderer": {"mesh": "mat", "material": "mat"}})");
    instantiate(*assets().load<SceneObject>("glass/glass"));

    const Image image = capture();
    EXPECT_THAT(image.at(20, 28), Looks({1, 0, 0}));
    EXPECT_THAT(image.at(20, 32), Looks(Color::black()));
    // At 100 pixels to a unit this is (1.8, 1.2), inside the triangle because y lies between 1 and
    // x.
    EXPECT_THAT(image.at(180, 120), Looks({0, 0, 1}));
    EXPECT_EQ(assets().load<Material>("glass/juice")->shader().name(), "glass/fill");
}

TEST_F(AuthoredPictureTest, ASpriteInAnAtlasKnowsItsOwnCoordinates) {
    const auto shader =
        makeOwned<Shader>("Where", "uniform sampler2D _MainTex;\nvec4 shade() { return vec4(spriteUv(), 0.0, 1.0); }");
    const auto material = makeOwned<Material>(shader);
    Sprite& packed = *assets().load<Sprite>("ui/panel");
    // The picture must fill only part of its page, or page coordinates could pass for its own.
    ASSERT_LT(packed.uvRect().width, 0.5f);
    auto& renderer = show(packed, {1, 1, 0});
    renderer.setSharedMaterial(material);
    // Stretched to 2 by 2 units around (1, 1), the picture covers pixels 0 to 200, so (50, 150)
    // reads as (0.25, 0.75).
    renderer.transform().setLocalScale(Vector3(2.f / packed.size(), 1));
    EXPECT_THAT(capture().at(50, 150), Looks({0.25f, 0.75f, 0}));
}

TEST_F(AuthoredPictureTest, MistakesAreReportedWithTheirFile) {
    const std::array<std::string, 3> cases[] = {
        {"a.material.json", R"({"_Colour": "#ffffff"})", "_Colour: shader `Sprites/Default` has no such property"},
        {"b.material.json", R"({"_MainTex": "lost"})", "_MainTex: nothing fit has the address `lost`"},
        {"c.material.json", R"({"shader": "lost"})", "nothing fit has the address `lost`"},
        {"d.mesh.json", R"({"positions": [[0, 0]], "triangles": [0, 1, 2]})", "triangles"},
        {"e.glsl", "uniform mat3 _Turn;", "Shader `e`: cannot read `uniform mat3 _Turn;`"},
    };
    for (const auto& [path, text, complaint] : cases) {
        assets().addFile(path, text);
        EXPECT_THAT(assets().loadFile(*assets().findFile(path)), testing::IsEmpty());
        // Exactly one error may be waiting, so each case must take its own before the next begins.
        EXPECT_THAT(log.takeErrors(),
                    testing::ElementsAre(testing::AllOf(testing::HasSubstr(path), testing::HasSubstr(complaint))));
    }
}

TEST_F(AuthoredPictureTest, EveryShaderOfTheContentCompiles) {
    Sprite& square = whitePicture(4, 4);
    for (const AssetFile* file : assets().files()) {
        if (file->path().ends_with(".glsl")) {
            show(square, {1, 1, 0}).ownMaterial().setShader(assets().load<Shader>(file->path()));
        }
    }
    // One capture after the loop draws with all the shaders set above.
    capture();
}

} // namespace
} // namespace dv::test
