#include "engine/render/material.h"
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

} // namespace
} // namespace dv::game
