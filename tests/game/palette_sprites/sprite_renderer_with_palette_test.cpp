#include "engine/assets/asset_catalogue.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/palette_sprites/sprite_renderer_with_palette.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class SpriteRendererWithPaletteTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        open(R"({
            "Dress": {"position": [0, 0], "MeshRenderer": {}, "SpriteRendererWithPalette": {
                "texture": "/dolls/dresses/party_dress_loose",
                "colorsPalette": ["/dolls/palettes/cloth", "mint"],
                "sourceMaterial": "/figures/palette_preview",
                "meshRenderer": "."
            }},
            "Plain": {"position": [3, 0], "MeshRenderer": {}, "SpriteRendererWithPalette": {
                "texture": "/dolls/dresses/party_dress_loose",
                "sourceMaterial": "/figures/palette_preview",
                "meshRenderer": "."
            }}
        })");
    }
    SpriteRendererWithPalette& painter(std::string_view name) const {
        return sceneObject(name).requireComponent<SpriteRendererWithPalette>();
    }
    MeshRenderer& renderer(std::string_view name) const { return sceneObject(name).requireComponent<MeshRenderer>(); }
    static Color channel(const Material& material, int index) {
        return material.color("_Color" + std::to_string(index));
    }
};

TEST_F(SpriteRendererWithPaletteTest, StartingShowsThePictureInTheEntrysColoursAndEachApplyReplacesItsMaterial) {
    const Handle<Material> first = painter("Dress").material();
    ASSERT_TRUE(first);
    EXPECT_EQ(Handle(renderer("Dress").sharedMaterial()), first);
    EXPECT_EQ(renderer("Dress").mesh()->vertexCount(), 4U) << "One quad for the picture.";
    EXPECT_EQ(channel(*first, 1), Color::fromHex(0x7fd0bb)) << "Mint's first colour.";

    painter("Dress").setColorsPalette(
        {assets().load<TovoAnimationColorsPalette>("dolls/palettes/cloth"), TovoAnimationColorsPaletteIndex("coral")});
    painter("Dress").Apply();
    const Handle<Material> second = painter("Dress").material();
    EXPECT_FALSE(first) << "The old material is destroyed.";
    ASSERT_TRUE(second);
    EXPECT_EQ(Handle(renderer("Dress").sharedMaterial()), second);
    EXPECT_EQ(channel(*second, 1), Color::fromHex(0xf47c6a));

    sceneObject("Dress").destroyNow();
    EXPECT_FALSE(second) << "Its material goes with it.";
}

TEST_F(SpriteRendererWithPaletteTest, WithoutAPaletteOrAPictureItDropsItsMaterialAndLeavesTheRenderersAlone) {
    EXPECT_FALSE(painter("Plain").material());
    EXPECT_FALSE(painter("Plain").hasPalette());
    EXPECT_FALSE(renderer("Plain").mesh()) << "Nothing was made.";

    const Handle<Material> own = painter("Dress").material();
    const Handle<Material> other = Handle(renderer("Plain").ownMaterial());
    painter("Dress").setTexture({});
    EXPECT_TRUE(painter("Dress").hasNoTextureButHasPalette());
    painter("Dress").Apply();
    EXPECT_FALSE(own) << "What it made before is destroyed all the same.";
    EXPECT_FALSE(painter("Dress").material());

    painter("Plain").Apply();
    EXPECT_EQ(Handle(renderer("Plain").sharedMaterial()), other);
}

} // namespace
} // namespace dv::game
