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
    static std::string shaderSource() {
        std::ifstream file(std::string(DV_SOURCE_DIR) + "/content/room_editor/paint.glsl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    /// A white square painted in the two colours, in the middle of the picture.
    Material& showPainted(Color first, Color second) {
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
    showPainted(Color(1, 0, 0, 1), Color(1, 0, 0, 1)).setInt("_PaintId", 3);

    RoomEditorSettings::SetGlobalPaintEffectOff();
    EXPECT_THAT(capture().at(100, 100), Looks({1, 0, 0}));

    // Spreading over surface 3 from the middle: only the circle shows the new paint.
    RoomEditorSettings::SetGlobalPaintEffectOn(3, 0.4f, {1, 1});
    const Image spreading = capture();
    EXPECT_FALSE(log.take("does not compile"));
    EXPECT_THAT(spreading.at(100, 100), Looks({1, 0, 0}));
    EXPECT_THAT(spreading.at(100, 10), testing::Not(Looks({1, 0, 0})));

    // Another surface's spread leaves this one whole.
    RoomEditorSettings::SetGlobalPaintEffectOn(4, 0.4f, {1, 1});
    EXPECT_THAT(capture().at(100, 10), Looks({1, 0, 0}));
    RoomEditorSettings::SetGlobalPaintEffectOff();
}

TEST_F(PaintShaderTest, ABandedPaintIsADeeperShadeOfItsSecondColourBelowItsBandLineOnly) {
    Material& material = showPainted(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    material.setFloat("_BandV", 0.5f);

    // Unbanded, the white picture is the first colour all over, whatever the band line.
    EXPECT_THAT(capture().at(100, 180), Looks({1, 0, 0}));
    material.setInt("_Banded", 1);
    const Image banded = capture();
    EXPECT_FALSE(log.take("does not compile"));
    // The picture's rows count up from its foot.
    EXPECT_THAT(banded.at(100, 180), Looks({1, 0, 0}));
    EXPECT_THAT(banded.at(100, 20), Looks({0, 0, 1}));
}

TEST_F(PaintShaderTest, ThePatternRepeatsInThePicturesOwnCoordinatesWhereverItLiesOnItsPage) {
    const Owned<Shader> shader = makeOwned<Shader>("room_editor/paint", shaderSource());
    // The picture is white on its left half and black on its right, among grey neighbours on pages of two sizes.
    for (const auto& [pageSize, corner] :
         {std::pair(Vector2Int(16, 16), Vector2Int(0, 0)), std::pair(Vector2Int(64, 32), Vector2Int(40, 16))}) {
        Image page(pageSize, Color32{128, 128, 128, 255});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                page.set(corner.x + x, corner.y + y, x < 4 ? OPAQUE_WHITE : Color32{0, 0, 0, 255});
            }
        }
        const auto texture = makeOwned<Texture>(std::move(page), TextureSettings{.filter = TextureFilter::Nearest});
        const auto sprite = makeOwned<Sprite>(
            texture.handle(), Rect{static_cast<float>(corner.x), static_cast<float>(corner.y), 8, 8}, Vector2(0));
        const auto material = makeOwned<Material>(shader.handle());
        material->setColor("_Color1", Color(1, 0, 0, 1));
        material->setColor("_Color2", Color(0, 0, 1, 1));
        material->properties().set(MAIN_TEXTURE, TextureSlot::of(*sprite));

        // Four repeats across 1.6 of the world, which is 160 pixels of the screen.
        const auto mesh = makeOwned<Mesh>();
        mesh->setPositions(
            std::array{Vector3(0.2f, 0.8f, 0), Vector3(1.8f, 0.8f, 0), Vector3(1.8f, 1.2f, 0), Vector3(0.2f, 1.2f, 0)});
        mesh->setChannel(0, std::array{Vector2(0, 0), Vector2(4, 0), Vector2(4, 1), Vector2(0, 1)});
        mesh->setTriangles(std::array{0, 1, 2, 0, 2, 3});
        auto& surface = spawn<MeshRenderer>();
        surface.setMesh(mesh.handle());
        surface.setSharedMaterial(material.handle());

        const Image image = capture();
        EXPECT_FALSE(log.take("does not compile"));
        for (int repeat = 0; repeat < 4; ++repeat) {
            EXPECT_THAT(image.at(30 + 40 * repeat, 100), Looks({1, 0, 0})) << pageSize.x << " wide, repeat " << repeat;
            EXPECT_THAT(image.at(50 + 40 * repeat, 100), Looks({0, 0, 1})) << pageSize.x << " wide, repeat " << repeat;
        }
        surface.sceneObject().destroy();
        step();
    }
}

} // namespace
} // namespace dv::game
