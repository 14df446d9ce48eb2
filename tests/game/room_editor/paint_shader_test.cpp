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
};

TEST_F(PaintShaderTest, ASpreadingPaintShowsOnlyWithinItsCircleOnItsOwnSurface) {
    const auto shader = makeOwned<Shader>("room_editor/paint", shaderSource());
    const auto material = makeOwned<Material>(shader.handle());
    material->setColor("_Color1", Color(1, 0, 0, 1));
    material->setColor("_Color2", Color(1, 0, 0, 1));
    material->setInt("_PaintId", 3);
    show(whitePicture(200, 200), {1, 1, 0}).setSharedMaterial(material.handle());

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

} // namespace
} // namespace dv::game
